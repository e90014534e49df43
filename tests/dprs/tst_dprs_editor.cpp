// The DPRS editor: its form and tabs over the bundled data, tab names and views, leaving a tab with and
// without edits, save requests, classification notices, Test and Highlight, the close question with
// edits in a supplier not on show, a supplier with missing tables, models made behind the host's back,
// deleting and renaming suppliers, tab marks and the units.
#include "dprs_fixture.h"
#include <testhost.h>

#include <testfiles.h>

#include <gen_services.h>
#include <kvx4_datadef.h>
#include <lineedit.h>
#include <suppliermodels.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>
#include <QUndoStack>
#include <shownpixels.h>

using namespace DprsFixture;
using TestSupport::BoxAnswerer;
using TestSupport::Host;
using TestSupport::storedFile;

namespace {

// One service is shared by all tests and outlives each editor, so its data root and test results
// carry over until a test sets them anew.
KVX4DataDef::SingleToneManager* service()
{
    return KVX4DataDef::SingleToneManager::GetInstance();
}

const QString kAlphaName = QString::fromLatin1(kAlpha);
const QString kSparseName = QString::fromLatin1(kSparse);

// The bytes of every DPRS file of a supplier, by type.
QList<QByteArray> allBytes(const QString& supplier)
{
    // Read from disk, so a change shows up here only after a save. The list is indexed by rule
    // type, which needs dprsTypes() to run in numeric order from 0.
    QList<QByteArray> bytes;
    for (RuleType type : dprsTypes())
        bytes << storedFile(supplier, type);
    return bytes;
}

// The set of a type the service holds for a supplier (applied, saved or not), as it would be written.
QByteArray appliedBytes(const QString& supplier, RuleType type)
{
    // Serialises the set in memory in the same form as a file, so edits that are applied but not
    // yet saved are visible here and not in storedFile. A type the supplier lacks gives the marker
    // instead of a null access.
    const BrimelGenerics::LeadRulesSet* ruleSet = service()->getDprsRuleSet(type, supplier);
    return ruleSet ? BrimelGenerics::RuleSetJson::toJson(*ruleSet) : QByteArray("<none>");
}

QList<QByteArray> allApplied(const QString& supplier)
{
    QList<QByteArray> bytes;
    for (RuleType type : dprsTypes())
        bytes << appliedBytes(supplier, type);
    return bytes;
}

// Fiducials the tests run against: F1 matches Parts, F2 Parts0, F3 only Bare.
QByteArray boardDesign()
{
    auto item = [](const QString& name, const QString& kind, const QJsonObject& properties) {
        return QJsonObject{{"name", name}, {"kind", kind}, {"properties", properties}};
    };
    // C1 is a component with the same package type as F1. It must not turn up in a fiducial run,
    // and the expected results below list just F1 to F3.
    const QJsonArray items{
        item("F1", "fiducial", {{"Package Type", "A"}, {"Refdes", "U1"}, {"Padstack", "U9"}, {"EDA Name", "Ux"}}),
        item("F2", "fiducial", {{"Package Type", "B"}, {"Refdes", "X1"}}),
        item("F3", "fiducial", {{"Package Type", "C"}}),
        item("C1", "component", {{"Package Type", "A"}})};
    return QJsonDocument(QJsonObject{{"format", "kvx4-design"}, {"version", 1}, {"name", "board"}, {"items", items}})
        .toJson();
}

// item -> matched condition of the last test run.
QMap<QString, QString> lastMatches()
{
    // Keyed by item, so the order in which the service reports its results does not matter to the
    // comparisons.
    QMap<QString, QString> matches;
    for (const KVX4DataDef::TestResult& result : service()->lastTestResults())
        matches.insert(result.item, result.condition);
    return matches;
}

} // namespace

// Each test calls makeFixture() or makeEditor() to build the host, the editor and the model
// testers on a fresh data root, and cleanup() takes them down. Edits can be in three places that
// the tests keep apart: the editor's models, the sets applied to the service, and the files on
// disk. Leaving a tab, Test or Apply moves them from the first to the second; a save request moves
// them on to the third.
class TstDprsEditor : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { gui__x_windows_set_off(true); }
    void cleanup();

    void startUpOnBundledData();
    void startUpWithoutSuppliers();
    void activeTabName_data();
    void activeTabName();
    void leavingATab_data();
    void leavingATab();
    void saveRequestLeavesNoMarks();
    void marksGoWhenClean_data();
    void marksGoWhenClean();
    void classificationNotice_data();
    void classificationNotice();
    void testAndHighlight();
    void highlightWithoutSelection();
    void testAppliesEditsFirst();
    void testFailureShowsOneBox();
    void closeApplyStoresEachSuppliersOwnTables();
    void supplierWithMissingTables();
    void modelsMadeQuietly_data();
    void modelsMadeQuietly();
    void deleteAndRename();
    void markRuleTab_data();
    void markRuleTab();
    void unitsAndCount();

private:
    // The host and the editor on the service's current root, shown.
    void makeEditor();
    void makeFixture(bool withDesign = true);
    RuleTableView* view(RuleType type) const;
    // Uses the rule type as the tab index, so the order of the tabs has to follow the enum;
    // startUpOnBundledData checks that.
    void showTab(RuleType type) { mEditor->tabWidget()->setCurrentIndex(type); }
    // Types text into the cell of the current view through its cell editor and commits it with Return.
    bool typeIntoCell(int row, const QString& column, const QString& text);
    int column(const QString& name) const
    {
        return qobject_cast<RuleTableModel*>(mEditor->getCurrentView()->getSourceModel())
            ->getRuleTableManager()
            ->getColumnIndex(name);
    }

    // The data roots are declared before the host and the testers last, so even without cleanup()
    // the members would be destroyed in the needed order: testers, editor with its host, then the
    // data. mEditor does not own the editor; the host does.
    std::unique_ptr<FixtureRoot> mFixture;
    std::unique_ptr<BundledRoot> mBundled;
    std::unique_ptr<Host> mHost;
    DprsEditor* mEditor = nullptr;
    std::vector<std::unique_ptr<QAbstractItemModelTester>> mTesters;
};

void TstDprsEditor::cleanup()
{
    // Closing asks nothing once every edit is applied.
    if (mEditor)
        mEditor->applyEditorData();
    // The testers go first, so none of them is listening while the models are torn down.
    mTesters.clear();
    // Deleting the host deletes the editor as its child. The pointer is cleared next, because the
    // check at the top of this method relies on null when a later test has made no editor.
    mHost.reset();
    mEditor = nullptr;
    mFixture.reset();
    mBundled.reset();
    QApplication::closeAllWindows();
}

void TstDprsEditor::makeFixture(bool withDesign)
{
    mFixture = std::make_unique<FixtureRoot>();
    QVERIFY(mFixture->isValid());
    if (withDesign) {
        QVERIFY(TestSupport::writeFile(mFixture->path() + "/designs/board.json", boardDesign()));
        // The design is written after the fixture was set up, so the root is set again with the
        // file in place. A result of 0 means success.
        QCOMPARE(service()->setDataRoot(mFixture->path()), 0);
    }
    makeEditor();
}

void TstDprsEditor::makeEditor()
{
    mHost = std::make_unique<Host>();
    auto* layout = new QVBoxLayout(mHost.get());
    mEditor = new DprsEditor(mHost.get());
    layout->addWidget(mEditor);
    // With the host as its parent the editor is deleted together with it, so nothing here deletes
    // mEditor.
    mEditor->setParent(static_cast<QWidget*>(mHost.get()));
    // Signal and slot are given as text and matched at run time, so a wrong signature would
    // compile. The check on the result is what catches it.
    QVERIFY(connect(mHost.get(), SIGNAL(unitsChanged(gen_units_enum)), mEditor,
                    SLOT(parentViewer_unitsChanged(gen_units_enum))));
    // Every model and proxy the editor has made or makes gets a tester.
    auto watch = [this](QAbstractItemModel* proxy) {
        using Mode = QAbstractItemModelTester::FailureReportingMode;
        // Two testers for each proxy, one on the proxy and one on the source model below it. In
        // QtTest mode a broken model rule, such as a row count that changes without its signals,
        // fails the running test.
        mTesters.push_back(std::make_unique<QAbstractItemModelTester>(proxy, Mode::QtTest));
        mTesters.push_back(
            std::make_unique<QAbstractItemModelTester>(static_cast<QSortFilterProxyModel*>(proxy)->sourceModel(), Mode::QtTest));
    };
    // The editor may make models in its constructor, before a signal could be connected, so the
    // existing ones are collected here. The connection below picks up those made later on request.
    for (RuleType type : dprsTypes()) {
        for (RuleTableSortFilterProxyModel* proxy : *mEditor->getTableModelMap(type))
            watch(proxy);
    }
    connect(mEditor->findChild<SupplierModels*>(), &SupplierModels::proxyCreated, this,
            [watch](RuleTableSortFilterProxyModel* proxy) { watch(proxy); });
    mHost->resize(1280, 800);
    mHost->show();
    // Clicks, cell editors and the pixel checks work on a window that is really on screen.
    QVERIFY(QTest::qWaitForWindowExposed(mHost.get()));
}

RuleTableView* TstDprsEditor::view(RuleType type) const
{
    // Indexed by rule type, so the names must stay in enum order and the type must be from 0 to 6.
    // Callers that may have no type, like activeTabName, test for a negative one first.
    const char* names[] = {"dprsTableViewComponents", "dprsTableViewFiducials", "dprsTableViewRestrictions",
                           "dprsTableViewTestPoints", "dprsTableViewHoles",     "dprsTableViewIgnore",
                           "dprsTableViewLabels"};
    return mEditor->findChild<RuleTableView*>(names[type]);
}

bool TstDprsEditor::typeIntoCell(int row, const QString& columnName, const QString& text)
{
    RuleTableView* current = mEditor->getCurrentView();
    // The row is a row of the view's proxy, not of the source model. It equals PartsRow and the
    // like only as long as the view is neither sorted nor filtered.
    const QModelIndex index = current->model()->index(row, column(columnName));
    if (!index.isValid())
        return false;
    current->setCurrentIndex(index);
    current->edit(index);
    QLineEdit* lineEdit = nullptr;
    // A closed editor can linger, hidden, until it is deleted, so only a visible line edit is
    // taken as the open one.
    for (QLineEdit* candidate : current->viewport()->findChildren<QLineEdit*>()) {
        if (candidate->isVisible())
            lineEdit = candidate;
    }
    if (!lineEdit)
        return false;
    lineEdit->selectAll();
    QTest::keyClick(lineEdit, Qt::Key_Delete);
    QTest::keyClicks(lineEdit, text);
    QTest::keyClick(lineEdit, Qt::Key_Return);
    QCoreApplication::processEvents();
    // Success means the same view row now shows exactly the typed text. That suits text cells such
    // as Refdes; a length gains a unit, and a row that moves through sorting would be read at the
    // wrong place.
    return current->model()->index(row, index.column()).data().toString() == text;
}

void TstDprsEditor::startUpOnBundledData()
{
    mBundled = std::make_unique<BundledRoot>();
    QVERIFY(mBundled->isValid());
    makeEditor();
    const QString supplier = service()->getSupplierNames(1).first();
    QCOMPARE(mEditor->objectName(), QStringLiteral("DprsTableEditor"));
    QCOMPARE(mEditor->windowTitle(), QStringLiteral("Form"));
    QCOMPARE(mEditor->getCurrentSupplier(), supplier);
    QCOMPARE(mEditor->getActiveTabName(), QStringLiteral("Component"));
    QCOMPARE(mEditor->findChild<QLabel*>("rulesInfoLabel")->text(), QString());
    QCOMPARE(mEditor->findChild<QPushButton*>("testButton")->maximumSize(), QSize(84, 24));
    QCOMPARE(mEditor->findChild<QPushButton*>("testButton")->text(), QStringLiteral("Test"));
    QCOMPARE(mEditor->findChild<QPushButton*>("highLightButton")->text(), QStringLiteral("Highlight"));
    QCOMPARE(mEditor->findChild<QToolButton*>("clearFilterToolButton")->toolTip(),
             QStringLiteral("Clear filter in current table"));

    QTabWidget* tabs = mEditor->tabWidget();
    // The tab titles, the page object names and the type names are three separate spellings: "Test
    // Points", "TestPoints" and "Testpoint" stand for one type. All three follow the enum order.
    const QStringList titles{"Components", "Fiducials", "Restrictions", "Test Points", "Holes", "Ignore", "Labels"};
    const QStringList pages{"Components", "Fiducials", "Restrictions", "TestPoints", "Holes", "Ignore", "Label"};
    QCOMPARE(tabs->count(), 7);
    QCOMPARE(tabs->currentIndex(), 0);
    for (RuleType type : dprsTypes()) {
        QCOMPARE(tabs->tabText(type), titles.at(type));
        QCOMPARE(tabs->widget(type)->objectName(), pages.at(type));
        showTab(type);
        QCOMPARE(mEditor->getCurrentType(), type);
        QCOMPARE(mEditor->getActiveTabName(), typeName(type));
        RuleTableView* shown = mEditor->getCurrentView();
        QCOMPARE(shown, view(type));
        QCOMPARE(shown->getName(), QStringLiteral("STANDARD"));
        QVERIFY(qobject_cast<DprsTableItemDelegate*>(shown->itemDelegate()));
        QCOMPARE(shown->toolTip(), QStringLiteral("Press arrow up/down to edit next row value, Tab to edit next cell value"));
        // Every condition of the file is a row.
        const int conditions = service()->getDprsRuleSet(type, supplier)->orderedConditionNames().size();
        QVERIFY(conditions > 0);
        QCOMPARE(shown->model()->rowCount(), conditions);
        // Both places are filled by the one arg() call, since it replaces each %1: 12 conditions
        // read "12  rows (out of  12)". An unfiltered table shows as many rows as it has.
        QCOMPARE(mEditor->countLabel()->text(), QStringLiteral("%1  rows (out of  %1)").arg(conditions));
    }
    // Every known supplier has its seven tables.
    for (RuleType type : dprsTypes())
        QCOMPARE(mEditor->getTableModelMap(type)->keys(), service()->getSupplierNames(1));
    QVERIFY(!mEditor->editorDataChanged());
}

void TstDprsEditor::startUpWithoutSuppliers()
{
    QTemporaryDir empty;
    // The service is shared, so the root in use is kept and set back at the end. The inner block
    // makes sure the editor is gone before that happens.
    const QString previous = service()->getDataRoot();
    QCOMPARE(service()->setDataRoot(empty.path()), 0);
    {
        Capture capture;
        DprsEditor editor;
        QCOMPARE(editor.tabWidget()->currentIndex(), 0);
        // Without suppliers the view is still there but has no model, and starting this way must
        // not raise a message box.
        QCOMPARE(editor.getCurrentView()->model(), nullptr);
        for (RuleType type : dprsTypes())
            QVERIFY(editor.getTableModelMap(type)->isEmpty());
        QVERIFY(capture.boxes().isEmpty());
    }
    service()->setDataRoot(previous);
}

void TstDprsEditor::activeTabName_data()
{
    // The names are the singular type names, matched with case: "Testpoint" is type 3, while
    // "component" and the empty name give -1.
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("type");
    QTest::newRow("Holes") << "Holes" << 4;
    QTest::newRow("Testpoint") << "Testpoint" << 3;
    QTest::newRow("other case") << "component" << -1;
    QTest::newRow("empty") << "" << -1;
}

void TstDprsEditor::activeTabName()
{
    QFETCH(QString, name);
    QFETCH(int, type);
    makeFixture();
    mEditor->setActiveTabName(name);
    QCOMPARE(int(mEditor->getCurrentType()), type);
    // An unknown name leaves the editor with neither a current view nor a current model, so code
    // that uses them has to cope with null.
    QCOMPARE(mEditor->getCurrentView(), type < 0 ? nullptr : view(RuleType(type)));
    QCOMPARE(mEditor->getCurrentModel(), type < 0 ? nullptr : mEditor->getTableModelMap(RuleType(type))->value(kAlphaName));
    // The tab shown stays.
    QCOMPARE(mEditor->tabWidget()->currentIndex(), 0);
    // Puts a known type back, so that cleanup() does not apply the edits with no current table.
    mEditor->setActiveTabName("Component");
}

void TstDprsEditor::leavingATab_data()
{
    QTest::addColumn<bool>("edited");
    QTest::newRow("with an edit") << true;
    QTest::newRow("without edits") << false;
}

void TstDprsEditor::leavingATab()
{
    QFETCH(bool, edited);
    makeFixture();
    // The files and the applied sets are both recorded, because leaving a tab must update the
    // second and leave the first alone.
    const QList<QByteArray> files = allBytes(kAlphaName);
    const QList<QByteArray> before = allApplied(kAlphaName);
    QSignalSpy completed(mEditor, SIGNAL(editCompleted(QString)));
    if (edited)
        QVERIFY(typeIntoCell(PartsRow, "Refdes", "TABLEFT*"));
    // Switching the tab is what applies the edits of the table being left. There is no question
    // and no call to apply.
    showTab(KVX4DataDef::FiducialRules);

    const QList<QByteArray> after = allApplied(kAlphaName);
    // Only the Components set may differ, and only after an edit. The other six must stay byte for
    // byte the same, so an untouched table is not rewritten in another form.
    for (RuleType type : dprsTypes()) {
        if (edited && type == KVX4DataDef::ComponentRules)
            QVERIFY(after.at(type).contains("TABLEFT*"));
        else
            QCOMPARE(after.at(type), before.at(type));
    }
    QCOMPARE(allBytes(kAlphaName), files); // applied, not saved
    // Applying on a tab change is silent. Applying from the close question does send
    // editCompleted, as closeApplyStoresEachSuppliersOwnTables expects.
    QCOMPARE(completed.size(), 0);
    // The view left stays bound to its table.
    QCOMPARE(view(KVX4DataDef::ComponentRules)->model()->rowCount(), int(RowCount));
}

void TstDprsEditor::saveRequestLeavesNoMarks()
{
    makeFixture();
    QVERIFY(typeIntoCell(PartsRow, "Refdes", "SAVED*"));
    // A rule cell: its rule's own mark.
    RuleTableSortFilterProxyModel* proxy = mEditor->getCurrentModel();
    // Set through the proxy with the edit role and not typed, since Shield is a combo box cell and
    // typeIntoCell handles line edits.
    QVERIFY(proxy->setStringDataAt(proxy->index(Parts0Row, column("Shield")), "Yes", Qt::EditRole));
    QVERIFY(mEditor->dataHasChanged(kAlphaName));
    Capture capture;
    emit mHost->saveSupplierRequest(kAlphaName);
    QVERIFY(capture.boxes().isEmpty());
    QVERIFY(storedFile(kAlphaName, KVX4DataDef::ComponentRules).contains("SAVED*"));
    QVERIFY(!mEditor->dataHasChanged(kAlphaName));
    QVERIFY(!mEditor->editorDataChanged());
    const auto manager = mEditor->getTableManager(kAlphaName, KVX4DataDef::ComponentRules);
    // The editor's flags sum up the state of whole tables. The conditions carry marks of their
    // own, which have to be cleared as well, or the rows would still count as changed.
    for (const LeadRuleConditionPtr& lrc : manager->getLeadRuleConditions("STANDARD"))
        QVERIFY(!lrc->dataChanged());
    QVERIFY(!service()->hasUnsavedData(kAlphaName));
}

void TstDprsEditor::marksGoWhenClean_data()
{
    QTest::addColumn<bool>("undo");
    QTest::newRow("save request") << false;
    QTest::newRow("undo to the loaded rows") << true;
}

// Saved, or undone back to the loaded rows: the marks leave the screen, and only an undo announces a row.
void TstDprsEditor::marksGoWhenClean()
{
    // Both paths must end with no marks on screen, but they differ in how: an undo changes data,
    // so its rows are announced, while a save changes only the state and has to repaint without
    // dataChanged.
    QFETCH(bool, undo);
    makeFixture();
    QVERIFY(typeIntoCell(PartsRow, "Refdes", "SAVED*"));
    RuleTableView* shown = mEditor->getCurrentView();
    TestSupport::settle();
    // The mark must be visible first, or finding no mark pixels at the end would prove nothing.
    QVERIFY(TestSupport::markPixels(TestSupport::shownViewport(shown)) > 0);

    // The spies are made after the edit, so they count only what the undo or the save sends.
    QSignalSpy announced(shown->getSourceModel(), &QAbstractItemModel::dataChanged);
    QSignalSpy relaid(shown->model(), &QAbstractItemModel::layoutChanged);
    if (undo)
        mEditor->undoStack()->undo();
    else
        emit mHost->saveSupplierRequest(kAlphaName);
    QVERIFY(!mEditor->dataHasChanged(kAlphaName));
    TestSupport::settle();

    QCOMPARE(TestSupport::markPixels(TestSupport::shownViewport(shown)), 0);
    QCOMPARE(announced.isEmpty(), !undo);
    // Each announcement has to cover one row: last row minus first row is 0. A range over the
    // whole table would be more than the undo changed.
    for (const QList<QVariant>& range : qAsConst(announced))
        QCOMPARE(range.at(1).toModelIndex().row() - range.at(0).toModelIndex().row(), 0);
    // A layout change would make the view rebuild everything for a change in marks alone.
    QCOMPARE(relaid.count(), 0);
}

void TstDprsEditor::classificationNotice_data()
{
    QTest::addColumn<bool>("known");
    QTest::newRow("supplier with classification") << true;
    QTest::newRow("lookup fails") << false;
}

void TstDprsEditor::classificationNotice()
{
    QFETCH(bool, known);
    mBundled = std::make_unique<BundledRoot>();
    QVERIFY(mBundled->isValid());
    // The edited file has to be in place before the editor and the service read the
    // classification, so the supplier is looked up and its file rewritten ahead of makeEditor().
    const QString supplier = service()->getSupplierNames(1).first();
    // A new package type in the supplier's classification, before anything reads it.
    const QString path = service()->getSupplierFilePath(supplier, KVX4DataDef::ClassificationRules);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QJsonObject classification = QJsonDocument::fromJson(file.readAll()).object();
    file.close();
    // The Qt JSON types are copied on reading, so a change to the inner rule does not reach the
    // document by itself. Each level is put back into the one above: rule, STANDARD, tables,
    // classification.
    QJsonObject tables = classification["tables"].toObject();
    QJsonArray standard = tables["STANDARD"].toArray();
    QJsonObject rule = standard.first().toObject();
    rule["value"] = "ZZNEW-1";
    standard[0] = rule;
    tables["STANDARD"] = standard;
    classification["tables"] = tables;
    QVERIFY(TestSupport::writeFile(path, QJsonDocument(classification).toJson()));
    makeEditor();

    const QList<QByteArray> before = allApplied(supplier);
    Capture capture;
    // The slot is called by name. invokeMethod returns false when there is no slot with this name
    // and argument, so a renamed slot fails here and does not go unnoticed.
    QVERIFY(QMetaObject::invokeMethod(mEditor, "onParentEditor_cmpClassificationDataChanged",
                                      Q_ARG(QString, known ? supplier : QStringLiteral("Nobody"))));
    QVERIFY(capture.boxes().isEmpty());
    for (RuleType type : dprsTypes()) {
        const auto manager = mEditor->getTableManager(supplier, type);
        QVERIFY(manager);
        const QStringList options = manager->getRuleSet().getTermOptionsByName("Package Type");
        const bool hasColumn = manager->getColumnIndex("Package Type") >= 0;
        // The new package type may appear only if the lookup succeeded and the table has a Package
        // Type column. A table without the column must not be given options for it, which the next
        // check confirms.
        QCOMPARE(options.contains("ZZNEW-1"), known && hasColumn);
        if (!hasColumn)
            QVERIFY(options.isEmpty());
    }
    // Applying stores the tables whose options changed; Holes and Labels stay as they were.
    mEditor->applyEditorData();
    const QList<QByteArray> after = allApplied(supplier);
    QCOMPARE(after.at(KVX4DataDef::HoleRules), before.at(KVX4DataDef::HoleRules));
    QCOMPARE(after.at(KVX4DataDef::LabelRules), before.at(KVX4DataDef::LabelRules));
    QCOMPARE(after.at(KVX4DataDef::ComponentRules).contains("ZZNEW-1"), known);
    // A failed lookup must not mark a table as changed, so applying afterwards leaves all seven
    // sets as they were.
    if (!known)
        QCOMPARE(after, before);
}

void TstDprsEditor::testAndHighlight()
{
    makeFixture();
    showTab(KVX4DataDef::FiducialRules);
    const QByteArray before = storedFile(kAlphaName, KVX4DataDef::FiducialRules);
    QTest::mouseClick(mEditor->findChild<QPushButton*>("testButton"), Qt::LeftButton);
    QCOMPARE(service()->lastTestKind(), KVX4DataDef::FiducialRules);
    // In a full run each fiducial goes to one condition. F1 would also fit Parts0, but Parts takes
    // it; F3 fits neither and falls to Bare.
    QCOMPARE(lastMatches(), (QMap<QString, QString>{{"F1", "Parts"}, {"F2", "Parts0"}, {"F3", "Bare"}}));

    // Ascending by the rule column: Bare (""), Parts0 ("No"), Parts ("Yes"). The third row shown is Parts.
    RuleTableView* fiducials = mEditor->getCurrentView();
    mEditor->sort(0, Qt::AscendingOrder);
    QCOMPARE(shownNames(fiducials->model()), (QStringList{"Bare", "Parts0", "Parts"}));
    // Row 2 is a row of the sorted view. Highlight has to translate it to the condition the user
    // sees, Parts, and run that one alone, so F1 is the single match.
    fiducials->selectRow(2);
    Capture capture;
    QTest::mouseClick(mEditor->findChild<QPushButton*>("highLightButton"), Qt::LeftButton);
    QVERIFY(capture.boxes().isEmpty());
    QCOMPARE(lastMatches(), (QMap<QString, QString>{{"F1", "Parts"}}));
    fiducials->selectRow(1);
    QTest::mouseClick(mEditor->findChild<QPushButton*>("highLightButton"), Qt::LeftButton);
    // With Parts0 run alone there is no Parts to take F1, so F1 is matched here besides F2. This
    // tells a run of one condition from a filtered view of the full result.
    QCOMPARE(lastMatches(), (QMap<QString, QString>{{"F1", "Parts0"}, {"F2", "Parts0"}}));
    // Nothing was modified: nothing stored.
    QCOMPARE(storedFile(kAlphaName, KVX4DataDef::FiducialRules), before);
}

void TstDprsEditor::highlightWithoutSelection()
{
    makeFixture();
    showTab(KVX4DataDef::FiducialRules);
    mEditor->getCurrentView()->clearSelection();
    Capture capture;
    QTest::mouseClick(mEditor->findChild<QPushButton*>("highLightButton"), Qt::LeftButton);
    // An earlier test may have run on the same service, so this also needs the results to be reset
    // along with the data root. With no row selected, Highlight must not start a run or show a
    // box.
    QCOMPARE(service()->lastTestKind(), KVX4DataDef::UnknownRuleType);
    QVERIFY(service()->lastTestResults().isEmpty());
    QVERIFY(capture.boxes().isEmpty());
}

void TstDprsEditor::testAppliesEditsFirst()
{
    makeFixture();
    showTab(KVX4DataDef::FiducialRules);
    // F1 no longer matches Parts: Parts0 takes it.
    QVERIFY(typeIntoCell(PartsRow, "Refdes", "Z*"));
    QVERIFY(mEditor->editorDataChanged());
    QTest::mouseClick(mEditor->findChild<QPushButton*>("testButton"), Qt::LeftButton);
    // The run works on the sets held by the service, so pressing Test has to apply the edits
    // first. That also leaves the editor without pending changes.
    QVERIFY(appliedBytes(kAlphaName, KVX4DataDef::FiducialRules).contains("Z*"));
    QVERIFY(!mEditor->editorDataChanged());
    QCOMPARE(lastMatches(), (QMap<QString, QString>{{"F1", "Parts0"}, {"F2", "Parts0"}, {"F3", "Bare"}}));
}

void TstDprsEditor::testFailureShowsOneBox()
{
    // No design to run against.
    makeFixture(false);
    // Confirms that there is no design to test, so the failure below comes from the run itself.
    QVERIFY(service()->getTestArgument(QString()).isEmpty());
    const QStringList rows = shownNames(mEditor->getCurrentView()->model());
    Capture capture;
    QTest::mouseClick(mEditor->findChild<QPushButton*>("testButton"), Qt::LeftButton);
    QCOMPARE(capture.boxes().size(), 1);
    // The box has to name the status, so its number is looked for in the text.
    QVERIFY2(capture.boxes().first().contains(QString::number(KVX4DataDef::StatusUnknownDesign)),
             qPrintable(capture.boxes().first()));
    QCOMPARE(shownNames(mEditor->getCurrentView()->model()), rows);
    // The cursor must be restored after a failed run too, or the application would go on looking
    // busy.
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
}

void TstDprsEditor::closeApplyStoresEachSuppliersOwnTables()
{
    makeFixture();
    const QList<QByteArray> files = allBytes(kAlphaName);
    const QList<QByteArray> alphaBefore = allApplied(kAlphaName);
    // An edit in Sparse's Fiducials, left unapplied: the host switches back to Alpha.
    emit mHost->setSupplierRequest(kSparseName);
    showTab(KVX4DataDef::FiducialRules);
    QCOMPARE(mEditor->getCurrentSupplier(), kSparseName);
    QVERIFY(typeIntoCell(0, "Refdes", "SPARSE*"));
    emit mHost->setSupplierRequest(kAlphaName);
    // Switching the supplier does not apply edits, unlike leaving a tab. Sparse's change stays in
    // its model and has to be found again on closing, although Sparse is no longer shown.
    QCOMPARE(appliedBytes(kSparseName, KVX4DataDef::FiducialRules).contains("SPARSE*"), false);
    // And one in Alpha's Holes, whose tab is not shown.
    RuleTableModel* holes = mEditor->getTableModel(kAlphaName, KVX4DataDef::HoleRules);
    const QModelIndex refdes = holes->index(PartsRow, holes->getRuleTableManager()->getColumnIndex("Refdes"));
    // Written straight to the model, so the edit belongs to a table whose tab was not opened for
    // it.
    QVERIFY(holes->setTermData(refdes, "HOLE*", BrimelGenerics::EQ, Qt::EditRole));
    QSignalSpy completed(mEditor, SIGNAL(editCompleted(QString)));

    // Must exist before the close event is sent: sendEvent does not return until the editor has
    // dealt with its question, so there would be no later moment to answer it.
    BoxAnswerer answerer(QMessageBox::Apply);
    QCloseEvent close;
    QCoreApplication::sendEvent(mEditor, &close);
    QCOMPARE(answerer.texts(), QStringList{"Changes have been made.\nClick 'Apply' to apply data before closing."});
    QVERIFY(close.isAccepted());
    QVERIFY(appliedBytes(kSparseName, KVX4DataDef::FiducialRules).contains("SPARSE*"));
    const QList<QByteArray> alphaAfter = allApplied(kAlphaName);
    for (RuleType type : dprsTypes()) {
        if (type == KVX4DataDef::HoleRules)
            QVERIFY(alphaAfter.at(type).contains("HOLE*"));
        else
            QCOMPARE(alphaAfter.at(type), alphaBefore.at(type));
    }
    // Alpha's Fiducials is the table on show while Sparse's Fiducials is applied. Storing by tab
    // alone, without the supplier, would put the edit into the wrong set.
    QVERIFY(!appliedBytes(kAlphaName, KVX4DataDef::FiducialRules).contains("SPARSE*"));
    // Two tables were edited, one in each supplier, and two completions are announced.
    QCOMPARE(completed.size(), 2);
    QVERIFY(!mEditor->editorDataChanged());
    QCOMPARE(mEditor->getCurrentSupplier(), kAlphaName);
    QCOMPARE(allBytes(kAlphaName), files); // applied, not saved
    QVERIFY(service()->hasUnsavedData(kAlphaName, KVX4DataDef::SaveDprs));
}

void TstDprsEditor::supplierWithMissingTables()
{
    makeFixture();
    Capture capture;
    emit mHost->setSupplierRequest(kSparseName);
    for (RuleType type : dprsTypes()) {
        showTab(type);
        // Sparse has just these two tables. For the others the view must have no model, the label
        // must say so and the count must be 0 of 0, all without a message box.
        const bool loaded = type == KVX4DataDef::FiducialRules || type == KVX4DataDef::LabelRules;
        QCOMPARE(mEditor->getCurrentView()->model() != nullptr, loaded);
        if (!loaded) {
            QVERIFY2(mEditor->findChild<QLabel*>("rulesInfoLabel")->text().contains("could not be loaded"),
                     qPrintable(mEditor->findChild<QLabel*>("rulesInfoLabel")->text()));
            QCOMPARE(mEditor->countLabel()->text(), QStringLiteral("0  rows (out of  0)"));
        }
    }
    // Visiting tabs whose tables are missing must not count as an edit, or closing would ask about
    // changes nobody made.
    QVERIFY(!mEditor->editorDataChanged());
    QVERIFY(capture.boxes().isEmpty());

    // Test runs for the supplier active in the host.
    QCOMPARE(service()->setActiveSupplierName(kSparseName), 0);
    showTab(KVX4DataDef::FiducialRules);
    QCOMPARE(mEditor->findChild<QLabel*>("rulesInfoLabel")->text(), QString());
    QTest::mouseClick(mEditor->findChild<QPushButton*>("testButton"), Qt::LeftButton);
    QVERIFY(capture.boxes().isEmpty());
    // Sparse is now the active supplier, so F1 is matched by its condition Lone and not by Alpha's
    // Parts.
    QCOMPARE(lastMatches().value("F1"), QStringLiteral("Lone"));

    // The close question comes once and stores the one table with edits.
    QVERIFY(typeIntoCell(0, "Refdes", "LONE*"));
    BoxAnswerer answerer(QMessageBox::Apply);
    QCloseEvent close;
    QCoreApplication::sendEvent(mEditor, &close);
    // The five missing tables must not bring up questions or errors of their own while the one
    // edited table is stored.
    QCOMPARE(answerer.texts().size(), 1);
    QVERIFY(capture.boxes().isEmpty());
    QVERIFY(appliedBytes(kSparseName, KVX4DataDef::FiducialRules).contains("LONE*"));
}

void TstDprsEditor::modelsMadeQuietly_data()
{
    QTest::addColumn<QString>("action");
    QTest::newRow("change test") << "change test";
    QTest::newRow("highlight of another supplier") << "highlight";
    QTest::newRow("rename") << "rename";
    QTest::newRow("classification notice") << "notice";
    QTest::newRow("discard") << "discard";
    QTest::newRow("delete") << "delete";
}

void TstDprsEditor::modelsMadeQuietly()
{
    QFETCH(QString, action);
    makeFixture();
    // The model on show is kept for comparison at the end. Whatever is made, renamed or dropped
    // for Sparse, the view and the current supplier must stay on Alpha.
    RuleTableSortFilterProxyModel* shown = mEditor->getCurrentModel();
    QVERIFY(shown);
    // Sparse's models are made on request below (rename, highlight) or edited.
    mEditor->deleteSupplier(kSparseName);
    Capture capture;
    if (action == "change test") {
        // Asking whether a supplier has changes must not create its models: a table that was not
        // loaded cannot have been edited, so the answer is false.
        QVERIFY(!mEditor->dataHasChanged(kSparseName));
        for (RuleType type : dprsTypes())
            QVERIFY(!mEditor->containTableModel(kSparseName, type));
    } else if (action == "highlight") {
        QCOMPARE(service()->setActiveSupplierName(kSparseName), 0);
        showTab(KVX4DataDef::FiducialRules);
        // The tab was changed on purpose, so the model expected at the end is now the Fiducials
        // one.
        shown = mEditor->getCurrentModel();
        // Without a selected row nothing runs, but the active supplier's table is made (to be saved).
        mEditor->getCurrentView()->clearSelection();
        QTest::mouseClick(mEditor->findChild<QPushButton*>("highLightButton"), Qt::LeftButton);
        QVERIFY(mEditor->containTableModel(kSparseName, KVX4DataDef::FiducialRules));
        QCOMPARE(service()->lastTestKind(), KVX4DataDef::UnknownRuleType);
    } else if (action == "rename") {
        mEditor->renameSupplierInEditors(kSparseName, "Sparse2");
        // Sparse had no models when it was renamed, yet the table must be found under the new name
        // afterwards.
        QVERIFY(mEditor->containTableModel("Sparse2", KVX4DataDef::FiducialRules));
    } else if (action == "notice") {
        QVERIFY(QMetaObject::invokeMethod(mEditor, "onParentEditor_cmpClassificationDataChanged",
                                          Q_ARG(QString, kSparseName)));
    } else if (action == "discard" || action == "delete") {
        // Asking for the model makes it, though Sparse is not shown. The edit below then belongs
        // to a supplier off screen.
        RuleTableModel* model = mEditor->getTableModel(kSparseName, KVX4DataDef::FiducialRules);
        QVERIFY(model->setTermData(model->index(0, model->getRuleTableManager()->getColumnIndex("Refdes")), "D*",
                                   BrimelGenerics::EQ, Qt::EditRole));
        if (action == "delete") {
            mEditor->deleteSupplier(kSparseName);
            QVERIFY(!mEditor->getTableModelMap(KVX4DataDef::FiducialRules)->contains(kSparseName));
            // Asked for again, it comes from the stored data: without the edit.
            RuleTableModel* again = mEditor->getTableModel(kSparseName, KVX4DataDef::FiducialRules);
            QVERIFY(again && again != model);
            // The edit lived only in the deleted model. The new one is filled from the service's
            // data, so an edit that was not applied must not come back.
            QVERIFY(!again->index(0, again->getRuleTableManager()->getColumnIndex("Refdes")).data().toString().contains("D*"));
        } else {
            BoxAnswerer answerer(QMessageBox::Discard);
            QCloseEvent close;
            QCoreApplication::sendEvent(mEditor, &close);
            QCOMPARE(answerer.texts().size(), 1);
            // Discard has to clear the pending changes as well as close, so a later check finds
            // nothing left to apply.
            QVERIFY(!mEditor->dataHasChanged(kSparseName));
        }
        QVERIFY(!storedFile(kSparseName, KVX4DataDef::FiducialRules).contains("D*"));
    }
    QVERIFY(capture.boxes().isEmpty());
    QCOMPARE(mEditor->getCurrentSupplier(), kAlphaName);
    QCOMPARE(mEditor->getCurrentView()->model(), shown);
    QCOMPARE(mEditor->getCurrentModel(), shown);
}

void TstDprsEditor::deleteAndRename()
{
    makeFixture();
    RuleTableSortFilterProxyModel* shown = mEditor->getCurrentModel();
    // A rename has to move the existing proxies to the new name and not build new ones. The view
    // keeps its model that way, along with any edits not yet applied.
    QList<RuleTableSortFilterProxyModel*> proxies;
    for (RuleType type : dprsTypes())
        proxies << mEditor->getTableModelMap(type)->value(kAlphaName);
    mEditor->renameSupplierInEditors(kAlphaName, "Omega");
    QCOMPARE(mEditor->getCurrentSupplier(), QStringLiteral("Omega"));
    for (RuleType type : dprsTypes()) {
        const DprsEditor::TableModelMap* map = mEditor->getTableModelMap(type);
        QVERIFY(!map->contains(kAlphaName));
        QCOMPARE(map->value("Omega"), proxies.at(type));
    }
    QCOMPARE(mEditor->getCurrentView()->model(), shown);

    mEditor->deleteSupplier("Omega");
    for (RuleType type : dprsTypes())
        QVERIFY(!mEditor->getTableModelMap(type)->contains("Omega"));
    // Deleting the supplier on show must take its model off the view, which would otherwise be
    // left on a table that no longer belongs to a supplier.
    QCOMPARE(mEditor->getCurrentView()->model(), nullptr);
}

void TstDprsEditor::markRuleTab_data()
{
    QTest::addColumn<bool>("resource");
    QTest::newRow("icon in the resources") << true;
    QTest::newRow("no icon") << false;
}

void TstDprsEditor::markRuleTab()
{
    QFETCH(bool, resource);
    if (resource)
        Q_INIT_RESOURCE(tst_dprs_editor);
    else
        Q_CLEANUP_RESOURCE(tst_dprs_editor);
    // Makes sure the icon is really present or absent, as the data row asks, before the tabs are
    // judged by it.
    QCOMPARE(QFile::exists(":/Resources/Resources/editTable.png"), resource);
    makeFixture();
    QTabWidget* tabs = mEditor->tabWidget();
    mEditor->markRuleTab(KVX4DataDef::RestrictionRules);
    // Type 9 lies outside the seven tabs, 0 to 6, and must be ignored without touching one of
    // them.
    mEditor->markRuleTab(KVX4DataDef::RuleType(9));
    for (int index = 0; index < tabs->count(); ++index)
        QCOMPARE(!tabs->tabIcon(index).isNull(), resource && index == KVX4DataDef::RestrictionRules);
    mEditor->unmarkAllRuleTabs();
    for (int index = 0; index < tabs->count(); ++index)
        QVERIFY(tabs->tabIcon(index).isNull());
    // Registers the resources again after the row that removed them, so that later tests find the
    // icon.
    Q_INIT_RESOURCE(tst_dprs_editor);
}

void TstDprsEditor::unitsAndCount()
{
    makeFixture();
    QCOMPARE(mEditor->countLabel()->text(), QStringLiteral("3  rows (out of  3)"));
    QCOMPARE(mEditor->unitsLabel()->text(), QStringLiteral(" Units: Imperial    "));
    RuleTableView* components = mEditor->getCurrentView();
    QCOMPARE(components->model()->index(PartsRow, column("Height")).data().toString(), QStringLiteral("50 mil"));
    // Travels through the connection made in makeEditor(). The cells are converted for display: 50
    // mil is 0.05 inch, and 0.05 * 25.4 gives 1.27 mm.
    emit mHost->unitsChanged(GEN_UNITS_METRIC);
    QCOMPARE(mEditor->getUnits(), BrimelGenerics::Units::UnitsEnum(1));
    QCOMPARE(mEditor->unitsLabel()->text(), QStringLiteral(" Units: Metric    "));
    QCOMPARE(components->model()->index(PartsRow, column("Height")).data().toString(), QStringLiteral("1.27 mm"));
    // Another tab shows the new units too.
    showTab(KVX4DataDef::RestrictionRules);
    QCOMPARE(mEditor->getCurrentView()->model()->index(PartsRow, column("Height")).data().toString(),
             QStringLiteral("1.27 mm"));
    // The filter line narrows the count.
    mEditor->getCurrentModel()->setColumnFilter(column("Refdes"), {"U*"});
    mEditor->getCurrentModel()->invalidate();
    // The filter was set on the proxy directly, so the count text is refreshed by hand. One row
    // passes, and the total stays 3.
    mEditor->setCountText();
    QCOMPARE(mEditor->countLabel()->text(), QStringLiteral("1  rows (out of  3)"));
}

QTEST_MAIN(TstDprsEditor)
#include "tst_dprs_editor.moc"
