// The soldering editor over the fixture root: start-up with and without rules, the level tabs sharing
// one proxy, the lead-type strip, cell editors refused by the option rules, values typed into fillet
// and periphery cells, a name another row has refused, the lead-type change with its dependent cells,
// row deletion and dragging at every level, units, and the supplier models behind the host's back.
#include "soldering_fixture.h"
#include <testhost.h>

#include <kvx4_datadef.h>
#include <kvx4_listfilter.h>
#include <lineedit.h>
#include <shownpixels.h>
#include <suppliermodels.h>

#include <gen_services.h>

#include <QAbstractItemModelTester>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QUndoStack>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

using namespace SolderingFixture;
using TestSupport::BoxAnswerer;
using TestSupport::Host;

namespace {

// Looks the singleton up on each call instead of keeping the pointer. The tests use it to read
// stored rule sets behind the editor's back.
KVX4DataDef::SingleToneManager* service()
{
    return KVX4DataDef::SingleToneManager::GetInstance();
}

// What the ok == true check of a supplier without soldering rules writes.
const QString kNoModelCheck = QStringLiteral("(ok == true)");

} // namespace

// The editor with the members a host reaches through signals or the close question opened up.
class ShownEditor : public SolderingEditor
{
public:
    using RuleTableEditor::on_clearFilterToolButton_clicked;
    using RuleTableEditor::saveSupplierRequestSlot;
    using SolderingEditor::applyAndReset;
};

// Qt Test runs init() before and cleanup() after each test row, so a test starts from a freshly
// written data root and a new editor, and edits made by one never reach the next. A slot whose
// name ends in _data fills the table for the test of the same name, which then runs once per row.
class TstSolderingEditor : public QObject
{
    Q_OBJECT

private slots:
    // Set once for the whole run, before the first init() builds a host and an editor.
    void initTestCase() { gui__x_windows_set_off(true); }
    void init();
    void cleanup();

    void startUp();
    void ruleTableViewByName_data();
    void ruleTableViewByName();
    void startUpWithoutSuppliers();
    void supplierWithoutRules();
    void levelTabs();
    void editorsByOptionRules_data();
    void editorsByOptionRules();
    void typedValues_data();
    void typedValues();
    void refusedTyping_data();
    void refusedTyping();
    void leadsTyped_data();
    void leadsTyped();
    void takenNameRefused_data();
    void takenNameRefused();
    void leadTypeChange_data();
    void leadTypeChange();
    void comboKeepsValueNotOffered();
    void deleteAsksOnce_data();
    void deleteAsksOnce();
    void dragAtLevelMovesEveryLevel();
    void shownTextsFollowRowChanges_data();
    void shownTextsFollowRowChanges();
    void unitsRoundTrip();
    void otherSupplierModelKeepsViews();
    void renameAndDeleteSupplier();
    void applyAndResetSavesAllLevels();
    void marksGoWhenClean_data();
    void marksGoWhenClean();

private:
    // Builds the capture, the host and the editor, in that order, on the data root init() has
    // already opened.
    void makeEditor();
    // Model testers on every model and proxy the editor has now and makes later.
    void watchModels();
    // Follows the tab: after setCurrentIndex() this is another view, so a test that needs the
    // earlier one must keep its pointer.
    RuleTableView* view() const { return mEditor->getCurrentView(); }
    // Null while the current supplier has no rules. The helpers below dereference it, so they may
    // be used only while a supplier with a model is shown.
    QAbstractItemModel* proxy() const { return view()->model(); }
    // The manager of the current supplier, which supplierWithoutRules() and
    // renameAndDeleteSupplier() switch. It is dereferenced unchecked, so that supplier must have
    // rules.
    RuleTableManager& manager() const { return *mEditor->getRuleTableManager(mEditor->getCurrentSupplier()); }
    // The proxy row that shows a row of Beta.
    int shownRow(int row) const;
    // Takes a row of the source table and gives an index of the proxy. For a row the filter hides,
    // shownRow() is -1, the index is invalid, openEditor() returns null and text() returns an
    // empty string.
    QModelIndex cell(int row, int column) const { return proxy()->index(shownRow(row), column); }
    QString text(int row, int column) const { return cell(row, column).data().toString(); }
    // The cell editor the view opens for the cell; null when it opens none.
    QWidget* openEditor(const QModelIndex& index) const;
    // Return in an open cell editor; true once the view has committed its value and closed it.
    static bool commit(QWidget* editor);
    // Types text into the cell's line edit and commits it with Return; false without a line edit.
    bool typeIntoCell(const QModelIndex& index, const QString& typed) const;
    // Null when the strip has no such button. Callers use the result at once, so the key must be
    // one that startUp() lists.
    QToolButton* stripButton(const QString& key) const;
    // The rule texts of a row's entry at each level, "A: ... | B: ... | C: ...".
    QString allLevels(int managerRow) const;

    // The members are declared in the order they depend on each other, since C++ destroys them in
    // reverse: testers, editor, host, capture, root. cleanup() releases them in that same reverse
    // order.
    std::unique_ptr<FixtureRoot> mRoot;
    std::unique_ptr<Capture> mCapture;
    std::unique_ptr<Host> mHost;
    // Owned here and also a child of mHost. It has to be deleted first, which takes it off the
    // host's child list; a host deleted earlier would delete it too, and this pointer would delete
    // it a second time.
    std::unique_ptr<ShownEditor> mEditor;
    // A tester watches its model for as long as it lives and reports a broken model rule as a
    // failure of the running test.
    std::vector<std::unique_ptr<QAbstractItemModelTester>> mTesters;
};

// A QVERIFY or QCOMPARE that fails returns from the function, so without a valid root no editor is
// built.
void TstSolderingEditor::init()
{
    mRoot = std::make_unique<FixtureRoot>();
    QVERIFY(mRoot->isValid());
    // The comparison includes the order, which is alphabetical here. The first name is the one
    // startUp() expects the editor to open with.
    QCOMPARE(service()->getSupplierNames(1), QStringList({kBeta, kNoRules, kOnlyA}));
    makeEditor();
}

void TstSolderingEditor::makeEditor()
{
    // The capture must exist before the editor is built, because the report about the supplier
    // without rules is made during start-up and startUp() counts it.
    mCapture = std::make_unique<Capture>();
    mHost = std::make_unique<Host>();
    mEditor = std::make_unique<ShownEditor>();
    mEditor->setParent(mHost.get());
    // Connecting by SIGNAL and SLOT text is checked only at run time, where a wrong signature
    // merely yields an invalid connection. QVERIFY turns that into a failure, since otherwise the
    // unit tests would run with an editor that never hears of the change.
    QVERIFY(connect(mHost.get(), SIGNAL(unitsChanged(gen_units_enum)), mEditor.get(),
                    SLOT(parentViewer_unitsChanged(gen_units_enum))));
    // The testers go on before the window is shown, so the first layout and painting are already
    // watched.
    watchModels();
    mEditor->resize(1280, 800);
    mEditor->show();
    QVERIFY(QTest::qWaitForWindowExposed(mEditor.get()));
}

// Covers the models that exist now by walking the supplier names, and later ones through
// proxyCreated. Without the second part, a model rebuilt after deleteSupplier() would go
// unwatched.
void TstSolderingEditor::watchModels()
{
    // Takes a proxy and watches both it and its source, so a fault in the row mapping shows apart
    // from one in the table itself. The proxy must already have its source model, as a tester
    // cannot be made on null.
    auto watch = [this](RuleTableSortFilterProxyModel* proxy) {
        mTesters.push_back(std::make_unique<QAbstractItemModelTester>(proxy->sourceModel()));
        mTesters.push_back(std::make_unique<QAbstractItemModelTester>(proxy));
    };
    // A supplier without soldering rules has no proxy and is skipped. With the fixture that leaves
    // Beta and OnlyA, four testers in all.
    for (const QString& supplier : service()->getSupplierNames(1)) {
        if (RuleTableSortFilterProxyModel* proxy = mEditor->getProxyTableModel(supplier))
            watch(proxy);
    }
    auto* models = mEditor->findChild<SupplierModels*>();
    QVERIFY(models);
    // The lambda holds a copy of watch, so it stays valid after this function returns. The
    // connection ends with the SupplierModels object, which goes with the editor.
    connect(models, &SupplierModels::proxyCreated, this, [watch](RuleTableSortFilterProxyModel* proxy) { watch(proxy); });
}

// Runs after failed tests too. The editor can already be gone, as startUpWithoutSuppliers() drops
// it, hence the null check.
void TstSolderingEditor::cleanup()
{
    // Closing asks nothing once every edit is applied.
    if (mEditor)
        mEditor->applyEditorData();
    // Testers go before the models they watch, the editor before its parent host, and the root
    // last, so that whatever the editor does while closing still finds the fixture's data folder.
    mTesters.clear();
    mEditor.reset();
    mHost.reset();
    mCapture.reset();
    mRoot.reset();
}

// Maps a source row through the current filter and sort order. With the strip on N only nc0
// (source row 5) and nq0 (source row 7) are shown; unsorted they are proxy rows 0 and 1, and gw
// gives -1.
int TstSolderingEditor::shownRow(int row) const
{
    const QModelIndex source = view()->getRuleTableModel()->index(row, 0);
    return static_cast<QAbstractProxyModel*>(proxy())->mapFromSource(source).row();
}

// Opens the editor the way a user's edit does and then looks for it among the viewport's children,
// since edit() does not hand the widget back. Only line edits and combo boxes count as editors.
QWidget* TstSolderingEditor::openEditor(const QModelIndex& index) const
{
    // A hidden row arrives here as an invalid index and is reported like a cell that refuses
    // editing.
    if (!index.isValid())
        return nullptr;
    // The cell is brought into view first, so that its editor lies inside the viewport.
    view()->scrollTo(index);
    view()->setCurrentIndex(index);
    view()->edit(index);
    QWidget* found = nullptr;
    // findChildren() searches all depths, so it also finds the line edit inside an editable combo
    // box, which is why the result is corrected below.
    for (QWidget* candidate : view()->viewport()->findChildren<QWidget*>()) {
        // Visibility matters because an editor closed a moment ago is hidden but stays a child
        // until its deferred deletion runs. Without the test, a stale editor of another cell could
        // be returned.
        if (candidate->isVisible() && (qobject_cast<QLineEdit*>(candidate) || qobject_cast<QComboBox*>(candidate)))
            found = candidate;
    }
    // A combo box's own line edit is no editor of its own.
    if (found && qobject_cast<QComboBox*>(found->parentWidget()))
        found = found->parentWidget();
    return found;
}

// Returns false when the delegate refuses the value, since the editor then stays open. The refusal
// tests rely on that as much as the others rely on true.
bool TstSolderingEditor::commit(QWidget* editor)
{
    // A closed editor is either deleted or still hidden and waiting for deletion. The QPointer
    // turns null in the first case, so both can be tested without touching freed memory.
    QPointer<QWidget> open = editor;
    QTest::keyClick(editor, Qt::Key_Return);
    // The delegate commits and closes from the event loop's next turn.
    QCoreApplication::sendPostedEvents();
    return open.isNull() || !open->isVisible();
}

// Returns false when the cell opens no editor, opens a combo box, changes the typed text or
// refuses the value. A test that must tell these apart does the steps itself, as refusedTyping()
// does.
bool TstSolderingEditor::typeIntoCell(const QModelIndex& index, const QString& typed) const
{
    auto* lineEdit = qobject_cast<QLineEdit*>(openEditor(index));
    if (!lineEdit)
        return false;
    // The old text is removed by keys instead of setText(), so the line edit sees the same input
    // as from a user.
    lineEdit->selectAll();
    QTest::keyClick(lineEdit, Qt::Key_Delete);
    QTest::keyClicks(lineEdit, typed);
    // A key dropped by the validator would leave another value than the one asked for. Stopping
    // here keeps that value from being committed.
    if (lineEdit->text() != typed)
        return false;
    return commit(lineEdit);
}

// Compares the key taken from the button's text, not the raw text, so a caller can pass just the
// lead type letter.
QToolButton* TstSolderingEditor::stripButton(const QString& key) const
{
    for (QToolButton* button : mEditor->listFilter()->buttons()) {
        if (ListFilterForFilterableTable::buttonKey(button->text()) == key)
            return button;
    }
    return nullptr;
}

// Gives one line of text that can be taken before and after a row operation to see whether the row
// kept its fillets at each level. The row is the manager's, not the shown one, so filters and
// sorting play no part.
QString TstSolderingEditor::allLevels(int managerRow) const
{
    QStringList levels;
    // The last letter of the table name labels the level: "LevelB" gives "B". A level without
    // rules for the row still contributes its label, so the three parts stay in place.
    for (const QString& level : SolderingManager::levelTableNames())
        levels << level.right(1) + QStringLiteral(": ") + levelRules(manager(), level, managerRow).join(QLatin1Char(' '));
    return levels.join(QStringLiteral(" | "));
}

// ---- start-up

void TstSolderingEditor::startUp()
{
    // Beta is the first of the supplier names, and nothing has asked for it yet, so this is the
    // editor's own choice.
    QCOMPARE(mEditor->getCurrentSupplier(), QString(kBeta));
    QCOMPARE(mEditor->getCurrentType(), KVX4DataDef::SolderingRules);
    // Models of both suppliers with rules exist after start-up, not just that of the supplier
    // shown.
    QVERIFY(mEditor->containSolderingTableModel(kBeta));
    QVERIFY(mEditor->containSolderingTableModel(kOnlyA));
    QVERIFY(!mEditor->containSolderingTableModel(kNoRules));
    // The supplier without soldering rules is reported once, in the log and one error box.
    QCOMPARE(mCapture->lines().filter(kNoModelCheck).size(), 1);
    qDebug() << mCapture->lines() << mCapture->boxes() << rowNames(manager()) << mEditor->editorDataChanged();
    // The log line and the box are counted separately: a second attempt to load NoRules would add
    // to one or the other.
    QCOMPARE(mCapture->boxes().size(), 1);

    // Level A shown; all three views show Beta's one proxy; the model is bound to "LevelA".
    QCOMPARE(mEditor->tabWidget()->currentIndex(), int(LevelA));
    // The tab index and the table name are both checked, since a tab is chosen by number while
    // rules are looked up by name.
    QCOMPARE(mEditor->getActiveTabName(), QString("LevelA"));
    QCOMPARE(mEditor->tabWidget()->count(), 3);
    QStringList tabTexts;
    // The level number serves as tab index and as index into levelTableNames(), so the enum, the
    // tabs and the name list must keep the same order.
    for (int level = LevelA; level <= LevelC; ++level) {
        tabTexts << mEditor->tabWidget()->tabText(level);
        RuleTableView* levelView = mEditor->getRuleTableView(SolderingManager::levelTableNames().at(level));
        QVERIFY(levelView);
        QCOMPARE(levelView->model(), mEditor->getProxyTableModel(kBeta));
        // The views share one proxy but not one delegate: each level has its own.
        QCOMPARE(levelView->itemDelegate(), mEditor->delegate(IPCLevel(level)));
        QCOMPARE(levelView->toolTip(), QString("Press arrow up/down to edit next row value, Tab to edit next cell value"));
    }
    QCOMPARE(tabTexts, QStringList({"Level A", "Level B", "Level C"}));
    // There is a single model behind the three views. It holds one level's fillets at a time,
    // which is why a tab change has to load it again.
    QCOMPARE(view()->getRuleTableModel()->getTableName(), QString("LevelA"));
    QCOMPARE(proxy()->rowCount(), int(RowCount));
    QCOMPARE(proxy()->columnCount(), int(S::ColumnCount));
    QCOMPARE(text(Gw, S::NameColumn), QString("gw"));

    // The strip: the twelve lead types on the "LeadType" column, enabled exactly for those in the table.
    ListFilterForFilterableTable* strip = mEditor->listFilter();
    QCOMPARE(strip->view(), mEditor->getRuleTableView("LevelA"));
    QCOMPARE(strip->column(), int(S::LeadTypeColumn));
    QStringList keys;
    QStringList enabled;
    for (QToolButton* button : strip->buttons()) {
        keys << ListFilterForFilterableTable::buttonKey(button->text());
        QVERIFY2(!button->icon().isNull(), qPrintable(button->text()));
        if (button->isEnabled())
            enabled << keys.last();
    }
    // All twelve buttons are present even for types the supplier does not use; those are disabled,
    // not left out.
    QCOMPARE(keys, QStringList({"A", "B", "C", "F", "G", "J", "L", "M", "N", "R", "S", "U"}));
    // The fixture rows have the lead types G, G, G, A, F, N, R, N and J, which makes these six
    // distinct ones.
    QCOMPARE(enabled, QStringList({"A", "F", "G", "J", "N", "R"}));

    // The form and the labels below the tabs.
    QCOMPARE(mEditor->windowTitle(), QString("Form"));
    QCOMPARE(mEditor->findChild<QToolButton*>("clearFilterToolButton")->toolTip(), QString("Clear all filters"));
    QCOMPARE(mEditor->findChild<QLabel*>("rulesInfoLabel")->text(), QString());
    // arg() replaces both places of %1, so this reads "9  rows (out of  9)": with no filter the
    // shown count equals the total.
    QCOMPARE(mEditor->countLabel()->text(), QString("%1  rows (out of  %1)").arg(int(RowCount)));
    QCOMPARE(mEditor->unitsLabel()->text(), QString(" Units: Imperial    "));
    QVERIFY(mEditor->countLabel()->geometry().top() > mEditor->tabWidget()->geometry().bottom());
    QVERIFY(view()->verticalHeader()->width() >= 25);
    // Start-up and showing the window must not count as an edit, or closing an untouched editor
    // would ask to save.
    QVERIFY(!mEditor->editorDataChanged());
}

void TstSolderingEditor::ruleTableViewByName_data()
{
    // The level is the tab the view must sit on; -1 marks a name that must find no view.
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("level");
    QTest::newRow("LevelA") << "LevelA" << int(LevelA);
    QTest::newRow("LevelC") << "LevelC" << int(LevelC);
    QTest::newRow("lower case") << "levela" << -1;
    QTest::newRow("upper case") << "LEVELB" << -1;
    QTest::newRow("STANDARD") << "STANDARD" << -1;
}

// The lookup takes the exact table name. Another case gives null, not the nearest level.
void TstSolderingEditor::ruleTableViewByName()
{
    QFETCH(QString, name);
    QFETCH(int, level);
    RuleTableView* found = mEditor->getRuleTableView(name);
    if (level < 0) {
        QVERIFY(!found);
        return;
    }
    QVERIFY(found);
    // Name and parent are checked together, so a view that has the right name but sits on another
    // tab's page fails.
    QCOMPARE(found->getName(), name);
    QCOMPARE(found->parentWidget(), mEditor->tabWidget()->widget(level));
}

// Replaces the fixture editor by one built over a data root whose suppliers folder exists but is
// empty.
void TstSolderingEditor::startUpWithoutSuppliers()
{
    // The testers go before the editor that owns the watched models, as in cleanup().
    mTesters.clear();
    mEditor.reset();
    // Declared before the local editor and so removed after it. The folder is still there while
    // that editor is destroyed.
    QTemporaryDir empty;
    QVERIFY(QDir().mkpath(empty.path() + "/suppliers"));
    QCOMPARE(service()->setDataRoot(empty.path()), 0);
    SolderingEditor editor;
    QCOMPARE(editor.getCurrentSupplier(), QString());
    QCOMPARE(editor.tabWidget()->currentIndex(), int(LevelA));
    for (const QString& level : SolderingManager::levelTableNames())
        QVERIFY(!editor.getRuleTableView(level)->model());
    QVERIFY(editor.listFilter()->buttons().isEmpty());
    // With no supplier at all there is nothing to edit, and the question must be answered without
    // a model.
    QVERIFY(!editor.editorDataChanged());
    // Tab changes and a host's request find nothing to load.
    QMetaObject::invokeMethod(editor.tabWidget(), "setCurrentIndex", Q_ARG(int, LevelC));
    QCOMPARE(editor.getActiveTabName(), QString("LevelC"));
    QVERIFY(!editor.getCurrentView()->model());
    // Asking about a supplier that is not there is answered with false, and the next line checks
    // that the question did not create a model.
    QVERIFY(!editor.dataHasChanged(kBeta));
    QVERIFY(!editor.containSolderingTableModel(kBeta));
}

void TstSolderingEditor::supplierWithoutRules()
{
    auto* info = mEditor->findChild<QLabel*>("rulesInfoLabel");
    // Collects change announcements over the whole visit to NoRules. It must still be empty at the
    // end, since nothing was edited.
    QSignalSpy changed(mEditor.get(), SIGNAL(dataChangedRequest(QString, bool)));
    // Start-up has already reported NoRules in the earlier capture. A fresh one lets the checks
    // below expect zero lines and boxes.
    mCapture = std::make_unique<Capture>();

    emit mHost->setSupplierRequest(kNoRules);
    QCOMPARE(mEditor->getCurrentSupplier(), QString(kNoRules));
    for (const QString& level : SolderingManager::levelTableNames())
        QVERIFY2(!mEditor->getRuleTableView(level)->model(), qPrintable(level));
    // The message replaces the missing table and must name the supplier, as the views themselves
    // are empty.
    QVERIFY2(info->text().contains("could not be loaded") && info->text().contains(kNoRules), qPrintable(info->text()));
    QCOMPARE(mEditor->countLabel()->text(), QString("0  rows (out of  0)"));
    // With no rows there is no lead type to filter by, so each button is disabled.
    for (QToolButton* button : mEditor->listFilter()->buttons())
        QVERIFY2(!button->isEnabled(), qPrintable(button->text()));

    // Tab changes, a save request, page changes and change tests neither throw nor build a model, and
    // the supplier is not reported again.
    mEditor->tabWidget()->setCurrentIndex(LevelC);
    // Ends on Level B on purpose: the return to Beta below must show the level chosen while there
    // was no table.
    mEditor->tabWidget()->setCurrentIndex(LevelB);
    QVERIFY(!mEditor->getCurrentView()->model());
    // Page changes to another page and to the editor's own page are both tried, because they take
    // different paths; applyAndResetSavesAllLevels() shows that the own page applies nothing.
    mEditor->focusLost(0);
    mEditor->focusLost(SolderingEditor::OwnPageIndex);
    QVERIFY(!mEditor->dataHasChanged(kNoRules));
    QVERIFY(!mEditor->editorDataChanged());
    QVERIFY(!mEditor->containSolderingTableModel(kNoRules));
    // Asking again for the supplier already shown must not load or report it a second time.
    emit mHost->setSupplierRequest(kNoRules);
    QCOMPARE(mCapture->lines().filter(kNoModelCheck).size(), 0);
    QVERIFY2(mCapture->boxes().isEmpty(), qPrintable(mCapture->boxes().join('\n')));
    QVERIFY(changed.isEmpty());

    // Back to a supplier with rules: its rows at the level shown, no message left.
    emit mHost->setSupplierRequest(kBeta);
    // The views get back Beta's existing proxy, not an empty or stale one.
    QCOMPARE(view()->model(), mEditor->getProxyTableModel(kBeta));
    QCOMPARE(view()->getRuleTableModel()->getTableName(), QString("LevelB"));
    QCOMPARE(proxy()->rowCount(), int(RowCount));
    QCOMPARE(info->text(), QString());
    // The strip has to recover as well, having been disabled for NoRules.
    QVERIFY(stripButton("G")->isEnabled());

    // Every switch gives all three levels the supplier's proxy, so a drag at one moves the others.
    emit mHost->setSupplierRequest(kOnlyA);
    for (const QString& level : SolderingManager::levelTableNames())
        QCOMPARE(mEditor->getRuleTableView(level)->model(), mEditor->getProxyTableModel(kOnlyA));
    // The new supplier is bound to the tab on show. OnlyA stores rules for "LevelA" only, and its
    // model still works at Level B.
    QCOMPARE(view()->getRuleTableModel()->getTableName(), QString("LevelB"));
}

// ---- levels

void TstSolderingEditor::levelTabs()
{
    // Taken once and used after each tab change: the same model is bound to another level, never
    // replaced.
    auto* model = view()->getRuleTableModel();
    // A reset stands for one load of a level's fillets, so the count shows whether a tab change
    // loads more often than needed.
    QSignalSpy resets(model, &QAbstractItemModel::modelReset);
    // Toe of gw at A, B, C: 0.0217, 0.0138, 0.0059 in.
    const QStringList toe{"21.7 mil", "13.8 mil", "5.9 mil"};
    QCOMPARE(text(Gw, S::ToeColumn), toe[LevelA]);

    // A column filter set at Level A on the lead type: G rows only.
    view()->filterChanged(S::LeadTypeColumn, QStringList{"G"});
    // The three are gw, GW and gw0.
    QCOMPARE(proxy()->rowCount(), 3);

    // Starts from Level A, so going to C, B and back to A makes each step a real tab change.
    // Repeating the current tab would cause no reset.
    for (int level : {int(LevelC), int(LevelB), int(LevelA)}) {
        // Cleared before each step so that the count belongs to that step alone.
        resets.clear();
        mEditor->tabWidget()->setCurrentIndex(level);
        const QString name = SolderingManager::levelTableNames().at(level);
        QCOMPARE(mEditor->getActiveTabName(), name);
        QCOMPARE(view(), mEditor->getRuleTableView(name));
        // Loaded once, bound to the level shown.
        QCOMPARE(resets.size(), 1);
        QCOMPARE(model->getTableName(), name);
        QCOMPARE(text(Gw, S::ToeColumn), toe[level]);
        // The shared proxy keeps the filter, and the shown view's header says so.
        QCOMPARE(proxy()->rowCount(), 3);
        // The filter was set through Level A's view, yet the header mark belongs to each view.
        // Without this a user could miss that rows are hidden.
        QVERIFY2(view()->isColumnFiltered(S::LeadTypeColumn), qPrintable(name));
    }
    mEditor->on_clearFilterToolButton_clicked();
    // Clearing at the last shown level removes the filter from the shared proxy, so all nine rows
    // return.
    QCOMPARE(proxy()->rowCount(), int(RowCount));
}

// ---- cell editors

void TstSolderingEditor::editorsByOptionRules_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    // -1: no editor; else the hint kind shown while it is open.
    QTest::addColumn<int>("hint");
    QTest::addColumn<bool>("grey");
    // nc0 stores Periphery 50%, Inner 0.01 and Outer 0.012 at Level A, yet its option values rule
    // these columns out. Stored values that must stay hidden make these three rows stronger cases
    // than empty cells would be.
    QTest::newRow("N Concave: Periphery") << int(Nc0) << int(S::PeripheryColumn) << -1 << true;
    QTest::newRow("N Concave: Outer") << int(Nc0) << int(S::OuterColumn) << -1 << true;
    QTest::newRow("N Concave: Inner") << int(Nc0) << int(S::InnerColumn) << -1 << true;
    QTest::newRow("G: ExtLeadForm") << int(Gw) << int(S::ExtLeadFormColumn) << -1 << true;
    // A locked row refuses both a fillet and a term, whatever its lead type allows.
    QTest::newRow("locked row: Toe") << int(Jl0) << int(S::ToeColumn) << -1 << true;
    QTest::newRow("locked row: LeadType") << int(Jl0) << int(S::LeadTypeColumn) << -1 << true;
    // From here on the cells can be edited. G allows a toe, and the Corner formation of rc0 allows
    // the Inner that nc0 is refused.
    QTest::newRow("G: Toe") << int(Gw) << int(S::ToeColumn) << 0 << false;
    QTest::newRow("R Corner: Inner") << int(Rc0) << int(S::InnerColumn) << 10 << false;
    QTest::newRow("Post: Periphery") << int(Pt0) << int(S::PeripheryColumn) << 10 << false;
    QTest::newRow("G: LeadType") << int(Gw) << int(S::LeadTypeColumn) << 9 << false;
    QTest::newRow("G: #Leads") << int(Gw) << int(S::LeadsColumn) << 1 << false;
    QTest::newRow("G: Pitch") << int(Gw) << int(S::PitchColumn) << 1 << false;
    QTest::newRow("G: Name") << int(Gw) << int(S::NameColumn) << 6 << false;
}

void TstSolderingEditor::editorsByOptionRules()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(int, hint);
    QFETCH(bool, grey);
    auto* info = mEditor->findChild<QLabel*>("rulesInfoLabel");
    const QModelIndex index = cell(row, column);
    // Level A's delegate is the right one because the test stays on the start-up tab.
    const QBrush background = mEditor->delegate(LevelA)->cellBackground(index);
    QCOMPARE(background.color() == RuleTableItemDelegate::notEditableColor(), grey);
    // Fillet columns come before NameColumn. A fillet the options rule out is shown empty even
    // when a value is stored. The locked row is left out because its grey cells still show their
    // values.
    if (grey && column < S::NameColumn && row != Jl0)
        QCOMPARE(index.data().toString(), QString());

    // A hint of another cell is left on the label.
    mEditor->infoText("hint of another cell");
    // For a refused cell the attempt to open it must also clear the label, or the hint of another
    // cell would seem to belong to this one.
    QWidget* editor = openEditor(index);
    if (hint < 0) {
        QVERIFY(!editor);
        QCOMPARE(info->text(), QString());
        return;
    }
    QVERIFY(editor);
    // The expected text comes from the same builder the editors use, so the test fixes which kind
    // of hint is shown and not its wording.
    QCOMPARE(info->text(), LineEdit::buildHintText(hint, 0, 0, QString()));
    // Escape gives up the editor: the hint goes, and nothing counts as changed.
    QTest::keyClick(editor, Qt::Key_Escape);
    QCOMPARE(info->text(), QString());
    QVERIFY(!mEditor->editorDataChanged());
}

void TstSolderingEditor::typedValues_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("hostUnits");
    QTest::addColumn<QString>("typed");
    // The rule stored at Level A, in inches or as a percentage; empty: no rule.
    QTest::addColumn<QString>("stored");
    // 0.5 mm divided by 25.4 is 0.019685 in. A unit in the text counts for more than the host's,
    // here imperial (0).
    QTest::newRow("Periphery 0.5mm") << int(Pt0) << int(S::PeripheryColumn) << 0 << "0.5mm" << "0.019685";
    // "ml" is taken like "mil": 20 thousandths of an inch, 0.02.
    QTest::newRow("Periphery 20ml") << int(Pt0) << int(S::PeripheryColumn) << 0 << "20ml" << "0.02";
    QTest::newRow("Periphery 20mil, metric") << int(Pt0) << int(S::PeripheryColumn) << 1 << "20mil" << "0.02";
    // Without a unit the host's decides: 0.5 under metric (1) is 0.5 mm, while 5 under imperial in
    // the next row is 5 mil, 0.005 in.
    QTest::newRow("Periphery 0.5, metric") << int(Pt0) << int(S::PeripheryColumn) << 1 << "0.5" << "0.019685";
    QTest::newRow("Periphery 5, imperial") << int(Pt0) << int(S::PeripheryColumn) << 0 << "5" << "0.005";
    QTest::newRow("Periphery 15%") << int(Pt0) << int(S::PeripheryColumn) << 0 << "15%" << "15%";
    // The blank before the sign is dropped in storage, and a percentage is not converted whatever
    // the units.
    QTest::newRow("Periphery 30 %") << int(Pt0) << int(S::PeripheryColumn) << 1 << "30 %" << "30%";
    QTest::newRow("Inner 0.1mm") << int(Rc0) << int(S::InnerColumn) << 0 << "0.1mm" << "0.003937";
    // A toe may be negative: -2 mil is stored as -0.002 in.
    QTest::newRow("Toe -2 in mil") << int(Gw) << int(S::ToeColumn) << 0 << "-2" << "-0.002";
    QTest::newRow("Toe -0.1mm") << int(Gw) << int(S::ToeColumn) << 0 << "-0.1mm" << "-0.003937";
    // "N/A" removes the rule instead of storing a zero, so the cell must be empty afterwards.
    QTest::newRow("Toe N/A empties") << int(Gw) << int(S::ToeColumn) << 0 << "N/A" << "";
    QTest::newRow("Periphery N/A empties") << int(Pt0) << int(S::PeripheryColumn) << 0 << "N/A" << "";
}

void TstSolderingEditor::typedValues()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(int, hostUnits);
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    // The units are switched before the cell is opened, as the editor reads the typed number in
    // the units of the host.
    emit mHost->unitsChanged(gen_units_enum(hostUnits));
    // Taken before typing, to prove below that an edit at Level A leaves the other two levels
    // alone.
    const QStringList otherLevels{levelRules(manager(), "LevelB", row).join(' '),
                                  levelRules(manager(), "LevelC", row).join(' ')};
    QVERIFY(typeIntoCell(cell(row, column), typed));
    const QModelIndex source = view()->getRuleTableModel()->index(row, column);
    QCOMPARE(manager().getRuleValueText("LevelA", source), stored);
    // The cell is blank exactly when the rule is gone, so a value that is stored but not shown
    // fails too.
    QCOMPARE(cell(row, column).data().toString().isEmpty(), stored.isEmpty());
    QVERIFY(mEditor->dataHasChanged(kBeta));
    // Only the level shown changes.
    QCOMPARE(levelRules(manager(), "LevelB", row).join(' '), otherLevels[0]);
    QCOMPARE(levelRules(manager(), "LevelC", row).join(' '), otherLevels[1]);

    // Applied and read back from the file.
    mEditor->saveSupplierRequestSlot(kBeta);
    const BrimelGenerics::LeadRulesSet* ruleSet = reread(kBeta);
    QVERIFY(ruleSet);
    // The name is read from the manager by row, because the stored file identifies a rule by row
    // name and not by position.
    const QString name = rowNames(manager()).value(row);
    const QString ruleName = manager().getColumnName(source);
    // Keeps the dump lines that contain, say, "LevelA gw.Toe ". The dot after the name keeps gw0
    // out, the match is case-sensitive and so keeps GW out, and the trailing blank ends the rule
    // name.
    const QStringList rules = dump(*ruleSet).filter(QStringLiteral("LevelA %1.%2 ").arg(name, ruleName));
    if (stored.isEmpty())
        QVERIFY2(rules.isEmpty(), qPrintable(rules.join('\n')));
    else
        QVERIFY2(rules.size() == 1 && rules.first().endsWith(" = " + stored), qPrintable(rules.join('\n')));
}

void TstSolderingEditor::refusedTyping_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("typed");
    // What the cell editor shows after the keys.
    QTest::addColumn<QString>("shown");
    // Kept as typed, never another value ("50%" as 50 mil); Return refuses it.
    QTest::newRow("Toe 50%") << int(Gw) << int(S::ToeColumn) << "50%" << "50%";
    // A unit without a number, and two units together in the next row, can both be typed, so it is
    // the commit that has to refuse them.
    QTest::newRow("Periphery unit alone") << int(Pt0) << int(S::PeripheryColumn) << "mm" << "mm";
    QTest::newRow("Periphery two units") << int(Pt0) << int(S::PeripheryColumn) << "5mm%" << "5mm%";
}

// Does the typing itself instead of calling typeIntoCell(), whose false would not say whether the
// keys or the commit were refused.
void TstSolderingEditor::refusedTyping()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    auto* lineEdit = qobject_cast<QLineEdit*>(openEditor(cell(row, column)));
    QVERIFY(lineEdit);
    lineEdit->selectAll();
    QTest::keyClick(lineEdit, Qt::Key_Delete);
    QTest::keyClicks(lineEdit, typed);
    QCOMPARE(lineEdit->text(), shown);
    // The refused editor must stay open so the user can correct the text. A commit that closed it
    // could have stored another value.
    QVERIFY(!commit(lineEdit));
    // The reason for the refusal has to be on the label while the editor is still open.
    QVERIFY(!mEditor->findChild<QLabel*>("rulesInfoLabel")->text().isEmpty());
    // Leaves by Escape, so that the check after it sees the effect of the refused Return alone.
    QTest::keyClick(lineEdit, Qt::Key_Escape);
    QVERIFY(!mEditor->editorDataChanged());
}

void TstSolderingEditor::leadsTyped_data()
{
    QTest::addColumn<QString>("typed");
    // The term stored ("OP values"); empty: refused with the hint, nothing stored.
    QTest::addColumn<QString>("stored");
    QTest::newRow("count") << "12" << "VAL 12";
    // The two letters give the ends, C for closed and O for open: "[3, 48]" is CC and "(1,100]" is
    // OC. The blank after the comma is not stored.
    QTest::newRow("closed interval") << "[3, 48]" << "CC 3,48";
    QTest::newRow("half-open interval") << "(1,100]" << "OC 1,100";
    QTest::newRow("greater than") << ">5" << "GT 5";
    QTest::newRow("at most") << "<=20" << "LE 20";
    QTest::newRow("seven digits") << "1234567" << "";
    // The lower end is above the upper one. It is refused, not turned round into [2,8].
    QTest::newRow("reversed interval") << "[8,2]" << "";
}

// A "#Leads" cell takes what it shows, operators and intervals too, or refuses with the hint: never
// another number than the one typed.
void TstSolderingEditor::leadsTyped()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    // Reads the operator and value straight from the row's condition, since the cell's text alone
    // could hide a wrongly stored operator. A missing term gives an empty string.
    const auto termText = [this] {
        const BrimelGenerics::Term* term = qAsConst(*manager().getConditions().at(Gw)).getTerm("#Leads");
        return term ? term->getOpCodeAsString() + QLatin1Char(' ') + term->getValueAsString(false) : QString();
    };
    const QString before = termText();
    auto* lineEdit = qobject_cast<QLineEdit*>(openEditor(cell(Gw, S::LeadsColumn)));
    QVERIFY(lineEdit);
    lineEdit->selectAll();
    QTest::keyClick(lineEdit, Qt::Key_Delete);
    QTest::keyClicks(lineEdit, typed);
    // Even the values to be refused must appear as typed; cutting 1234567 to fewer digits would
    // store a number nobody entered.
    QCOMPARE(lineEdit->text(), typed);
    if (stored.isEmpty()) {
        QVERIFY(!commit(lineEdit));
        QVERIFY(!mEditor->findChild<QLabel*>("rulesInfoLabel")->text().isEmpty());
        QTest::keyClick(lineEdit, Qt::Key_Escape);
        // Compared with the term read before, because a refusal must leave the old count in place,
        // not merely skip the new one.
        QCOMPARE(termText(), before);
        QVERIFY(!mEditor->editorDataChanged());
        return;
    }
    QVERIFY(commit(lineEdit));
    QCOMPARE(termText(), stored);
    // What the cell shows types back to the same value.
    const QString shown = text(Gw, S::LeadsColumn).trimmed();
    // Typing back what the cell shows must lead to the same term. If display and input used
    // different notations, opening a cell and confirming it would change the rule.
    QVERIFY(typeIntoCell(cell(Gw, S::LeadsColumn), shown));
    QCOMPARE(termText(), stored);
}

void TstSolderingEditor::takenNameRefused_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("commitKey");
    QTest::newRow("another row's name, Return") << "gw0" << int(Qt::Key_Return);
    // Tab commits as Return does but also moves on to another cell, so the refusal has to work on
    // that path too, and against a row that is locked.
    QTest::newRow("a locked row's name, Tab") << "jl0" << int(Qt::Key_Tab);
}

// A name another row has is refused where it is typed: one box naming it, nothing changed.
void TstSolderingEditor::takenNameRefused()
{
    QFETCH(QString, typed);
    QFETCH(int, commitKey);
    const QStringList names = rowNames(manager());
    // setFocus() below takes effect only in the active window, so the editor's window is made
    // active first.
    QApplication::setActiveWindow(mEditor.get());
    auto* lineEdit = qobject_cast<QLineEdit*>(openEditor(cell(Gw, S::NameColumn)));
    QVERIFY(lineEdit);
    lineEdit->setFocus();
    lineEdit->selectAll();
    QTest::keyClicks(lineEdit, typed);
    QCOMPARE(lineEdit->text(), typed);
    // The long-lived capture ends before the local one starts, so the box is taken by the local
    // one, whose counts start at zero.
    mCapture.reset();
    Capture capture;
    QPointer<QLineEdit> open = lineEdit;
    QTest::keyClick(lineEdit, Qt::Key(commitKey));
    QCoreApplication::sendPostedEvents();
    // Unlike a refused fillet, a taken name closes the editor; the box has already told the user
    // why.
    QVERIFY(open.isNull() || !open->isVisible());
    QCOMPARE(capture.boxes().size(), 1);
    const QString box = capture.boxes().first();
    QVERIFY2(box.contains(QStringLiteral("\"%1\"").arg(typed)) && box.contains(QStringLiteral("taken")),
             qPrintable(box));
    // The refusal must come from the check of the typed name, not from a failure deeper down that
    // logs an internal error.
    QVERIFY2(capture.lines().filter(QStringLiteral("INTERNAL")).isEmpty(), qPrintable(capture.lines().join('\n')));
    QCOMPARE(rowNames(manager()), names);
    // The cell must show the old name again, not the refused text.
    QCOMPARE(text(Gw, S::NameColumn), names.at(Gw));
    QVERIFY(!mEditor->editorDataChanged());
}

void TstSolderingEditor::leadTypeChange_data()
{
    QTest::addColumn<bool>("strip");
    QTest::addColumn<int>("sortColumn");
    // In these cases the edited row moves while its commit is still running: the filter on N drops
    // it once it becomes R, or the sort places it elsewhere. A sort column of -1 leaves the rows
    // unsorted.
    QTest::newRow("strip on N") << true << -1;
    QTest::newRow("sorted by ExtLeadForm") << false << int(S::ExtLeadFormColumn);
    QTest::newRow("sorted by LeadType, strip on N") << true << int(S::LeadTypeColumn);
}

// The lead-type change also empties the dependent choices. If those writes used the proxy row
// after it had moved, they would land in a neighbour, so all rows are compared before and after.
void TstSolderingEditor::leadTypeChange()
{
    QFETCH(bool, strip);
    QFETCH(int, sortColumn);
    // Texts of a source row from NameColumn on, so a column's text is at position column -
    // NameColumn.
    auto termTexts = [this](int row) {
        QStringList texts;
        for (int column = S::NameColumn; column < S::ColumnCount; ++column)
            texts << manager().getTermValueText(view()->getRuleTableModel()->index(row, column));
        return texts;
    };
    QList<QStringList> before;
    for (int row = 0; row < RowCount; ++row)
        before << termTexts(row);
    if (strip) {
        stripButton("N")->click();
        // nc0 and nq0.
        QCOMPARE(proxy()->rowCount(), 2);
    }
    if (sortColumn >= 0)
        mEditor->sort(sortColumn, 0);

    // Found through cell(), as filter and sort may have changed nq0's place in the view.
    auto* combo = qobject_cast<QComboBox*>(openEditor(cell(Nq0, S::LeadTypeColumn)));
    QVERIFY(combo);
    QCOMPARE(combo->currentText(), QString("N"));
    QStringList offered;
    for (int i = 0; i < combo->count(); ++i)
        offered << combo->itemText(i);
    // The empty entry and seven types. The strip also has C, L, M, S and U, which cannot be chosen
    // here.
    QCOMPARE(offered, QStringList({"", "A", "B", "F", "G", "J", "N", "R"}));
    combo->setCurrentIndex(combo->findText("R"));
    QVERIFY(commit(combo));

    // nq0 becomes R with its choices emptied, dimensions, number of leads and name kept.
    QStringList expected = before[Nq0];
    // For nq0 this empties Open-ring, Quad, GA and the pull-back. FlatLug and SubTypes have
    // nothing stored in this row and stay empty.
    for (int column : {S::ExtLeadFormColumn, S::FlatLugColumn, S::SubTypeColumn, S::LeadFormationColumn,
                       S::PackageTypeColumn, S::PullBackColumn})
        expected[column - S::NameColumn].clear();
    expected[S::LeadTypeColumn - S::NameColumn] = "R";
    // Read by source row, so it works even though the strip on N no longer shows the row.
    QCOMPARE(termTexts(Nq0), expected);
    // No other row changes.
    for (int row = 0; row < RowCount; ++row) {
        if (row != Nq0)
            QCOMPARE(termTexts(row), before[row]);
    }
    QVERIFY(mEditor->dataHasChanged(kBeta));
}

// Opening and confirming a cell must not change it, even when its value is missing from the combo
// box's list.
void TstSolderingEditor::comboKeepsValueNotOffered()
{
    auto* model = view()->getRuleTableModel();
    // GW stores a pull-back, which the lead type G hides; a lower-case lead type is not offered.
    QVERIFY(model->setStringData(model->index(GwUpper, S::LeadTypeColumn), "g", Qt::EditRole));
    const QString pullBack = manager().getTermValueText(model->index(GwUpper, S::PullBackColumn));
    QCOMPARE(pullBack, QString("Yes"));
    // Created after the preparation, so it counts only what the commit below does.
    QSignalSpy changes(model, &QAbstractItemModel::dataChanged);

    auto* combo = qobject_cast<QComboBox*>(openEditor(cell(GwUpper, S::LeadTypeColumn)));
    QVERIFY(combo);
    // The combo box has to show the stored text. Falling back to an offered entry would replace
    // "g" on Return.
    QCOMPARE(combo->currentText(), QString("g"));
    QVERIFY(commit(combo));
    // No write at all is expected. Storing even the same lead type could set off the emptying of
    // dependent choices and lose the hidden pull-back.
    QCOMPARE(changes.size(), 0);
    QCOMPARE(manager().getTermValueText(model->index(GwUpper, S::LeadTypeColumn)), QString("g"));
    QCOMPARE(manager().getTermValueText(model->index(GwUpper, S::PullBackColumn)), pullBack);
}

// ---- rows at every level

void TstSolderingEditor::deleteAsksOnce_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<bool>("deleted");
    QTest::newRow("cancel") << int(QMessageBox::Cancel) << false;
    QTest::newRow("ok") << int(QMessageBox::Ok) << true;
}

// Deletes at Level B, so the test also shows that the effect does not depend on the level on show.
void TstSolderingEditor::deleteAsksOnce()
{
    QFETCH(int, button);
    QFETCH(bool, deleted);
    mEditor->tabWidget()->setCurrentIndex(LevelB);
    const QStringList rowsBefore = rowNames(manager());
    const QString pt0Rules = allLevels(Pt0);
    // The next row, flat0, has no fillets, while pt0 has a periphery at each level. Rules left
    // behind in pt0's place would therefore show up at once.
    const QString nextRules = allLevels(Pt0 + 1);

    view()->selectRow(shownRow(Pt0));
    // Must exist before the slot is called, since the modal box holds the slot until it is
    // answered.
    BoxAnswerer answerer(button);
    view()->deleteAppletClickedSlot();
    // One question covers three levels; a separate deletion per level would ask three times.
    QCOMPARE(answerer.asked(), 1);
    QVERIFY2(answerer.texts().first().contains("deleted for all the levels"), qPrintable(answerer.texts().first()));

    QStringList rowsAfter = rowsBefore;
    // The expected order is the old one without pt0. After Cancel it stays as it was.
    if (deleted)
        rowsAfter.removeAt(Pt0);
    QCOMPARE(rowNames(manager()), rowsAfter);
    QCOMPARE(proxy()->rowCount(), rowsAfter.size());
    // The row after it keeps its fillets at every level, now at the deleted row's place.
    QCOMPARE(allLevels(deleted ? Pt0 : Pt0 + 1), nextRules);
    if (!deleted)
        QCOMPARE(allLevels(Pt0), pt0Rules);
    // Each level keeps its own list of entries, and these must match the rows in number and order,
    // or fillets would be shown against the wrong row.
    for (const QString& level : SolderingManager::levelTableNames())
        QCOMPARE(listNames(manager(), level), rowsAfter);
    QCOMPARE(mEditor->countLabel()->text(), QString("%1  rows (out of  %1)").arg(rowsAfter.size()));
}

void TstSolderingEditor::dragAtLevelMovesEveryLevel()
{
    // The drag is made at a level other than the first, to show that the other two follow.
    mEditor->tabWidget()->setCurrentIndex(LevelB);
    QStringList rows = rowNames(manager());
    QStringList levels;
    for (int row = 0; row < RowCount; ++row)
        levels << allLevels(row);

    // gw0 dragged to the top at Level B.
    view()->verticalHeader()->moveSection(Gw0, 0);
    // The same move on the expected lists turns gw, GW, gw0 into gw0, gw, GW and leaves the rows
    // after them in place.
    rows.move(Gw0, 0);
    levels.move(Gw0, 0);
    QCOMPARE(rowNames(manager()), rows);
    for (int row = 0; row < RowCount; ++row)
        QCOMPARE(allLevels(row), levels[row]);
    for (const QString& level : SolderingManager::levelTableNames()) {
        QCOMPARE(listNames(manager(), level), rows);
        QCOMPARE(mEditor->getRuleTableView(level)->model()->index(0, S::NameColumn).data().toString(), QString("gw0"));
    }

    // Stored and read back: the order and every level's fillets.
    mEditor->saveSupplierRequestSlot(kBeta);
    const BrimelGenerics::LeadRulesSet* ruleSet = reread(kBeta);
    QVERIFY(ruleSet);
    // Checks the order in the file itself, independent of the editor's model.
    QCOMPARE(ruleSet->orderedConditionNames(), rows);
    // Drops the editor's model of Beta, so the request below has to build a new one. Otherwise the
    // rows would only be compared with themselves.
    mEditor->deleteSupplier(kBeta);
    emit mHost->setSupplierRequest(kBeta);
    QCOMPARE(rowNames(manager()), rows);
    for (int row = 0; row < RowCount; ++row)
        QCOMPARE(allLevels(row), levels[row]);
}

void TstSolderingEditor::shownTextsFollowRowChanges_data()
{
    QTest::addColumn<QString>("change");
    // Each name selects a branch in the test. The names ending in "undone" also choose the
    // comparison at the end.
    for (const char* change : {"drag down", "drag up", "drag undone", "create", "delete", "create undone"})
        QTest::newRow(change) << QString::fromLatin1(change);
}

// The texts the model hands out (kept between reads) against texts worked out afresh, after row changes
// made while every cell's text was known.
void TstSolderingEditor::shownTextsFollowRowChanges()
{
    QFETCH(QString, change);
    mEditor->tabWidget()->setCurrentIndex(LevelB);
    RuleTableModel* model = view()->getRuleTableModel();
    QVERIFY(model);
    // Goes through data(), the way a view reads, so it returns the kept texts and also fills them.
    const auto readAll = [model] {
        QStringList texts;
        for (int row = 0; row < model->rowCount(); ++row)
            for (int column = 0; column < model->columnCount(); ++column)
                texts << model->index(row, column).data().toString();
        return texts;
    };
    // Asks getCellText() for the same cells in the same order, so the two lists can be compared
    // directly.
    const auto workedOut = [model] {
        QStringList texts;
        for (int row = 0; row < model->rowCount(); ++row)
            for (int column = 0; column < model->columnCount(); ++column)
                texts << model->getCellText(model->index(row, column));
        return texts;
    };
    // Each cell is read before the change on purpose: a text that is never asked for is not kept
    // and could not turn out stale.
    const QStringList before = readAll();
    QCOMPARE(before, workedOut());

    if (change == "drag down") {
        // Moves gw from row 0 to row 2, so GW and gw0 each go up one. The opposite drag shifts the
        // rows the other way.
        view()->verticalHeader()->moveSection(0, Gw0);
    } else if (change == "drag up" || change == "drag undone") {
        view()->verticalHeader()->moveSection(Gw0, 0);
        if (change == "drag undone")
            mEditor->undoStack()->undo();
    } else if (change == "create" || change == "create undone") {
        view()->selectRow(shownRow(Pt0));
        view()->newAppletClickedSlot();
        // Undo is a row change of its own and must refresh the kept texts just as the first change
        // does.
        if (change == "create undone")
            mEditor->undoStack()->undo();
    } else {
        view()->selectRow(shownRow(Pt0));
        BoxAnswerer answerer(QMessageBox::Ok);
        view()->deleteAppletClickedSlot();
        QCOMPARE(answerer.asked(), 1);
    }
    // Lets work that the change has queued run before the texts are read again.
    QApplication::processEvents();

    const QStringList after = readAll();
    QCOMPARE(after, workedOut());
    // An undone change must give back the first texts exactly. The others must differ, or a drag
    // or click without effect would pass unnoticed.
    if (change.endsWith("undone"))
        QCOMPARE(after, before);
    else
        QVERIFY(after != before);
}

// ---- units

void TstSolderingEditor::unitsRoundTrip()
{
    // The rules before any cell is opened, to be compared with both the rule set in memory and the
    // file at the end.
    const QStringList stored = dump(*service()->getSolderingRuleSet(kBeta));
    // Every numeric cell of every row opened and left unchanged, in both units and at two levels.
    for (int units : {1, 0}) {
        emit mHost->unitsChanged(gen_units_enum(units));
        // Metric comes first because the editor starts in imperial, so both passes are real
        // changes of unit.
        QCOMPARE(int(mEditor->getUnits()), units);
        QCOMPARE(mEditor->unitsLabel()->text(), QString(" Units: %1    ").arg(units ? "Metric" : "Imperial"));
        // The levels hold different numbers, so this adds values to the round trip: 0.0217 in at
        // Level A is 0.55118 mm and 0.0059 in at Level C is 0.14986 mm. Writing back a rounded
        // display of these would alter the rule.
        for (int level : {int(LevelA), int(LevelC)}) {
            mEditor->tabWidget()->setCurrentIndex(level);
            for (int row = 0; row < RowCount; ++row) {
                for (int column : {S::ToeColumn, S::HeelColumn, S::SideColumn, S::PeripheryColumn, S::InnerColumn,
                                   S::LengthColumn, S::PitchColumn, S::LeadsColumn}) {
                    // Null for locked rows and for cells the options rule out; these are passed
                    // over, and the others are confirmed unchanged.
                    QWidget* editor = openEditor(cell(row, column));
                    if (editor)
                        QVERIFY(commit(editor));
                }
            }
        }
    }
    // Return on an untouched value must not mark the supplier as changed, whatever the units.
    QVERIFY(!mEditor->editorDataChanged());
    // Applies anyway, so that a small shift the change flag had missed would still show in the
    // comparison.
    mEditor->applyAndReset(kBeta, true);
    QCOMPARE(dump(*service()->getSolderingRuleSet(kBeta)), stored);
    mEditor->saveSupplierRequestSlot(kBeta);
    QCOMPARE(dump(*reread(kBeta)), stored);
}

// ---- supplier models

void TstSolderingEditor::otherSupplierModelKeepsViews()
{
    // OnlyA's model exists from start-up, so it is removed first to have the request below build
    // it again.
    mEditor->deleteSupplier(kOnlyA);
    QVERIFY(!mEditor->containSolderingTableModel(kOnlyA));
    // The question is answered without a model, and the next line makes sure it did not bring one
    // back.
    QVERIFY(!mEditor->dataHasChanged(kOnlyA));
    QVERIFY(!mEditor->containSolderingTableModel(kOnlyA));
    mEditor->tabWidget()->setCurrentIndex(LevelC);
    // Beta's shared proxy, kept by pointer to recognise it after the other model has been built.
    QAbstractItemModel* shown = proxy();

    // Asking for its model builds it without taking the views away from Beta.
    QVERIFY(mEditor->getTableModel(kOnlyA, KVX4DataDef::SolderingRules));
    // Supplier, tab, proxies and bound level are checked one by one, since building a model could
    // disturb any of them.
    QCOMPARE(mEditor->getCurrentSupplier(), QString(kBeta));
    QCOMPARE(mEditor->tabWidget()->currentIndex(), int(LevelC));
    for (const QString& level : SolderingManager::levelTableNames())
        QCOMPARE(mEditor->getRuleTableView(level)->model(), shown);
    QCOMPARE(view()->getRuleTableModel()->getTableName(), QString("LevelC"));

    // An edit of Beta at Level C applied on a page change lands in Beta's rules only.
    const QByteArray onlyA = storedFile(kOnlyA);
    // Imperial units: 7 means 7 mil, stored as 0.007.
    QVERIFY(typeIntoCell(cell(Gw, S::ToeColumn), "7"));
    // Leaving for another page applies the pending edit to the service's rules.
    mEditor->focusLost(0);
    const QStringList beta = dump(*service()->getSolderingRuleSet(kBeta));
    QVERIFY2(beta.contains("LevelC gw.Toe t3 = 0.007"), qPrintable(beta.join('\n')));
    // OnlyA is checked in the service and byte by byte in its file, because its model was the last
    // one built and a mix-up would write there.
    QVERIFY(!service()->hasUnsavedData(kOnlyA));
    QCOMPARE(storedFile(kOnlyA), onlyA);
}

void TstSolderingEditor::renameAndDeleteSupplier()
{
    // Kept to follow the model through the renames: a rename must move this proxy, not build a new
    // one.
    RuleTableSortFilterProxyModel* betaProxy = mEditor->getProxyTableModel(kBeta);
    // updateSupplier changes nothing; a supplier without a model has nothing to rename.
    mEditor->updateSupplier(kBeta, "Gamma");
    QCOMPARE(mEditor->getProxyTableModel(kBeta), betaProxy);
    mEditor->renameSupplierInEditors(kNoRules, "Gamma");
    QVERIFY(!mEditor->containSolderingTableModel("Gamma"));

    // The shown supplier's model moves, and the current supplier follows; a model the new name had goes.
    mEditor->renameSupplierInEditors(kOnlyA, "Gamma");
    QVERIFY(mEditor->containSolderingTableModel("Gamma"));
    // A guarded pointer, since this proxy is to be deleted when Beta takes over its name.
    QPointer<RuleTableSortFilterProxyModel> gammaProxy = mEditor->getProxyTableModel("Gamma");
    mEditor->renameSupplierInEditors(kBeta, "Gamma");
    QVERIFY(!mEditor->containSolderingTableModel(kBeta));
    QCOMPARE(mEditor->getProxyTableModel("Gamma"), betaProxy);
    QCOMPARE(mEditor->getCurrentSupplier(), QString("Gamma"));
    // Deferred deletions are not carried out by an ordinary round of posted events here, so they
    // are asked for by type before the pointer is tested.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!gammaProxy);
    // The views keep the proxy they had. A rename that cleared them would leave the user with an
    // empty table.
    for (const QString& level : SolderingManager::levelTableNames())
        QCOMPARE(mEditor->getRuleTableView(level)->model(), betaProxy);

    // Deleting the shown supplier leaves the views empty.
    QPointer<RuleTableSortFilterProxyModel> deleted = betaProxy;
    // Uses the new name, as the editor no longer knows the supplier as Beta.
    mEditor->deleteSupplier("Gamma");
    QVERIFY(!mEditor->containSolderingTableModel("Gamma"));
    for (const QString& level : SolderingManager::levelTableNames())
        QVERIFY(!mEditor->getRuleTableView(level)->model());
    // The views have let go of the proxy by now, and this shows that it is really freed, not just
    // detached.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!deleted);
}

void TstSolderingEditor::applyAndResetSavesAllLevels()
{
    QSignalSpy completed(mEditor.get(), SIGNAL(editCompleted(QString)));
    // 11 mil at Level A, 0.011 in. The 3 mil typed at Level C below is 0.003 in, so the two levels
    // can be told apart.
    QVERIFY(typeIntoCell(cell(Gw, S::HeelColumn), "11"));
    mEditor->tabWidget()->setCurrentIndex(LevelC);
    QVERIFY(typeIntoCell(cell(Gw, S::HeelColumn), "3"));
    // A page change at the editor's own page applies nothing.
    mEditor->focusLost(SolderingEditor::OwnPageIndex);
    // The Level C edit is still held by the editor alone and has not reached the service's rule
    // set.
    QVERIFY(!dump(*service()->getSolderingRuleSet(kBeta)).contains("LevelC gw.Heel t3 = 0.003"));

    mEditor->applyAndReset(kBeta, true);
    // One announcement for the supplier, even though two levels were changed.
    QCOMPARE(completed.size(), 1);
    QCOMPARE(completed.first().first().toString(), QString(kBeta));
    const QStringList stored = dump(*service()->getSolderingRuleSet(kBeta));
    // Level A was not on show when the edits were applied, so its value proves that the levels in
    // the background are saved too.
    QVERIFY2(stored.contains("LevelA gw.Heel t3 = 0.011"), qPrintable(stored.join('\n')));
    QVERIFY2(stored.contains("LevelC gw.Heel t3 = 0.003"), qPrintable(stored.join('\n')));
    // The rows keep their change marks.
    QVERIFY(view()->getRuleTableModel()->isRowChanged(view()->getRuleTableModel()->index(Gw, 0)));
}

void TstSolderingEditor::marksGoWhenClean_data()
{
    QTest::addColumn<int>("level");
    // True takes the edit back through the undo stack; false saves it.
    QTest::addColumn<bool>("undo");
    QTest::newRow("save at level A") << int(LevelA) << false;
    QTest::newRow("save at level C") << int(LevelC) << false;
    QTest::newRow("undo at level C") << int(LevelC) << true;
}

// Saved, or undone back to the loaded rows: the marks leave the level on show, and only an undo
// announces a row.
void TstSolderingEditor::marksGoWhenClean()
{
    QFETCH(int, level);
    QFETCH(bool, undo);
    // Chosen before the edit, so the changed cell is at the level whose marks are looked at.
    mEditor->tabWidget()->setCurrentIndex(level);
    QVERIFY(typeIntoCell(cell(Gw, S::HeelColumn), "11"));
    TestSupport::settle();
    // Proves that the mark is painted to begin with; otherwise finding none later would prove
    // nothing.
    QVERIFY(TestSupport::markPixels(TestSupport::shownViewport(view())) > 0);

    // Both spies start after the edit, so they record only what the save or the undo announces.
    QSignalSpy announced(view()->getRuleTableModel(), &QAbstractItemModel::dataChanged);
    QSignalSpy relaid(proxy(), &QAbstractItemModel::layoutChanged);
    if (undo)
        mEditor->undoStack()->undo();
    else
        mEditor->saveSupplierRequestSlot(kBeta);
    // Both ways must leave the supplier unchanged in the editor's eyes, since the marks are tied
    // to that.
    QVERIFY(!mEditor->dataHasChanged(kBeta));
    TestSupport::settle();

    // Counts painted pixels, not model state: a save announces no data change, so a view that was
    // not repainted would keep the old mark on screen.
    QCOMPARE(TestSupport::markPixels(TestSupport::shownViewport(view())), 0);
    // A save must announce no row, an undo at least one.
    QCOMPARE(announced.isEmpty(), !undo);
    // The first two arguments of dataChanged are the top left and bottom right index. Equal rows
    // mean that a single row was announced, not the whole table.
    for (const QList<QVariant>& range : qAsConst(announced))
        QCOMPARE(range.at(1).toModelIndex().row() - range.at(0).toModelIndex().row(), 0);
    // A layout change would make the view lay out its rows again for what is only a change of
    // marks.
    QCOMPARE(relaid.count(), 0);
}

// Supplies main() with the application object that widgets need. The moc output is included below
// it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TstSolderingEditor)
#include "tst_soldering_editor.moc"
