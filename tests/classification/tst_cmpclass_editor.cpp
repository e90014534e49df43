// The classification editor over a copy of the bundled data root: its form and start-up, supplier
// requests of the host, the package-family strip filtering the "JEDEC" column, an edit typed into a cell
// and applied or saved, the close question with its three answers, the display units and the Test.
#include "classification_fixture.h"
#include <testhost.h>

#include <testfiles.h>
#include <shownpixels.h>

#include <cmpclasseditor.h>
#include <kvx4_datadef.h>
#include <kvx4_listfilter.h>
#include <bcheckboxlist.h>

#include <gen_services.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QSortFilterProxyModel>
#include <QUndoStack>
#include <QAbstractItemModelTester>
#include <QToolButton>
#include <QScrollBar>
#include <QAction>
#include <QtTest>

using namespace ClassificationFixture;
using TestSupport::BoxAnswerer;
using TestSupport::Host;

namespace {

// The service is a single object for the whole process, so the data root and the rule sets it
// holds outlive an editor; that is why the tests replace the root around the editors and never
// rely on what an earlier test left behind.
KVX4DataDef::SingleToneManager* service()
{
    return KVX4DataDef::SingleToneManager::GetInstance();
}

// Reads what is on disk. An edit passes three stages that the tests keep apart: it sits in the
// editor's model (dataHasChanged), then in the service once applied (appliedSet, hasUnsavedData),
// and reaches this file only after a save request.
QByteArray storedFile(const QString& supplier)
{
    return TestSupport::storedFile(supplier, KVX4DataDef::ClassificationRules);
}

// The supplier's classification set the service holds (applied, saved or not), as it would be written.
QByteArray appliedSet(const QString& supplier)
{
    // A supplier may have no rule set; the marker text then stands in for it, so a contains()
    // check on the result is simply false instead of reading through a null pointer.
    const BrimelGenerics::LeadRulesSet* ruleSet = service()->getClassificationRuleSet(supplier);
    return ruleSet ? BrimelGenerics::RuleSetJson::toJson(*ruleSet) : QByteArray("<none>");
}

// Button texts of the family strip in their order on screen; startUp compares texts and order, the
// test of unloadable rules only the number. The part before the dash is the key the other helpers
// use: "SO-Small Outline" is found as "SO".
const QStringList kFamilies{"AT-Array",       "CC-Chip Carrier", "CY-Cylinder",       "DB-Disc Button",
                            "FM-Flange Mount", "FP-Flat Pack",    "GA-Grid Array",     "IP-In Line",
                            "LF-Long Form",    "MA-Micro Assembly", "PM-Post Mount",   "SO-Small Outline",
                            "XC-Connector",    "XD-Discrete",     "XH-Hardware",       "XS-Switch",
                            "XX-Other"};

} // namespace

// Qt Test calls init() and cleanup() around each data row, not once per function, so every row
// starts with a new copy of the data root, a new host and a new editor. A slot ending in _data
// only fills the table that the slot of the same name reads with QFETCH.
class TstCmpClassEditor : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void startUp();
    void startUpWithoutSuppliers();
    void supplierRequest_data();
    void supplierRequest();
    void supplierSwitchKeepsEdits();
    void otherSupplierModelKeepsView();
    void renameAndMoveSupplier();
    void ruleFilter_data();
    void ruleFilter();
    void familyFilter_data();
    void familyFilter();
    void familyButtonFollowsHeader();
    void editAndPageChange_data();
    void editAndPageChange();
    void entryHint();
    void saveRequest();
    void marksGoWhenClean_data();
    void marksGoWhenClean();
    void closeQuestion_data();
    void closeQuestion();
    void closeAsksOnceForTwoSuppliers();
    void discardReallyDiscards();
    void unitsSwitch();
    void testStart();
    void testAppliesEditsFirst();
    void testFailureShowsStatus();
    void layoutAt1280x800();
    void supplierWithoutLoadableRules_data();
    void supplierWithoutLoadableRules();
    void columnWidthsLimited_data();
    void columnWidthsLimited();
    void rowsFitWrappedText();
    void rowsBroughtIntoViewFit_data();
    void rowsBroughtIntoViewFit();
    void showingFitsRowsNearView();
    void countAfterDeleteEntry();
    void listCellsKeepTheirEntries_data();
    void listCellsKeepTheirEntries();

private:
    // Rows in the viewport too low for their text, as "row: height < fitting".
    QStringList unfittedRowsInView() const;
    void makeEditor();
    RuleTableView* view() const { return mEditor->getCurrentView(); }
    QAbstractItemModel* proxy() const { return view()->model(); }
    // Types text into a cell through its cell editor and commits it with Return.
    bool typeIntoCell(int row, int column, const QString& text);
    QToolButton* familyButton(const QString& key) const;
    int sourceRowsOfFamily(const QString& family) const;

    // Restores the service's previous root when it goes, so it has to outlive the editors that
    // read the service. cleanup() resets the members explicitly in the order needed instead of
    // leaving it to their destruction.
    std::unique_ptr<BundledRoot> mRoot;
    // A data root of the test's own, the service's root until cleanup.
    std::unique_ptr<QTemporaryDir> mOwnRoot;
    // Stands for the application around the editor: the tests emit its signals to request
    // suppliers, saves and units. Declared before the editor so that the editor is destroyed
    // first.
    std::unique_ptr<Host> mHost;
    std::unique_ptr<CmpClassEditor> mEditor;
};

// A failed check here keeps the test function from running, while cleanup() still does; cleanup()
// therefore has to cope with an editor that was never made.
void TstCmpClassEditor::init()
{
    mRoot = std::make_unique<BundledRoot>();
    QVERIFY(mRoot->isValid());
    // Tests that switch suppliers need a second one to switch to.
    QVERIFY(service()->getSupplierNames(1).size() >= 2);
    makeEditor();
}

// Kept apart from init() so that a test can first put another data root in place and then start
// the editor on it. The caller must have dropped the old editor by then, because the first line
// replaces the host that editor is connected to. A failed check leaves only this function, not the
// calling test.
void TstCmpClassEditor::makeEditor()
{
    mHost = std::make_unique<Host>();
    mEditor = std::make_unique<CmpClassEditor>();
    QVERIFY(TestSupport::connectToHost(*mHost, *mEditor));
    // The layout and column width tests measure against this size; the column limit, for instance,
    // is a third of the viewport width.
    mEditor->resize(1280, 800);
    mEditor->show();
    // Widgets report isVisible() and useful geometry only in a shown window, and typeIntoCell
    // picks its cell editor by visibility.
    QVERIFY(QTest::qWaitForWindowExposed(mEditor.get()));
}

void TstCmpClassEditor::cleanup()
{
    // Closing asks nothing once every edit is applied or dropped.
    if (mEditor)
        mEditor->applyEditorData();
    // The editor goes before the host it is connected to, and both before the roots. The test's
    // own folder comes last, so it is deleted only after resetting mRoot has taken the service
    // away from it. Tests that reset the editor themselves arrive here with a null pointer, which
    // reset() accepts.
    mEditor.reset();
    mHost.reset();
    mRoot.reset();
    mOwnRoot.reset();
}

// Row and column are those of the proxy, as seen on screen. The result is true only if the same
// position shows the text afterwards, so it is false for an invalid cell, for a cell without a
// line edit, and also for a good edit whose row moved away because the table is sorted or filtered
// by that column.
bool TstCmpClassEditor::typeIntoCell(int row, int column, const QString& text)
{
    const QModelIndex index = proxy()->index(row, column);
    if (!index.isValid())
        return false;
    view()->setCurrentIndex(index);
    view()->edit(index);
    QLineEdit* lineEdit = nullptr;
    // A cell editor closed earlier can remain a hidden child of the viewport until the event loop
    // deletes it, so the first line edit found may be a stale one; only the visible one belongs to
    // this cell.
    for (QLineEdit* candidate : view()->viewport()->findChildren<QLineEdit*>()) {
        if (candidate->isVisible())
            lineEdit = candidate;
    }
    if (!lineEdit)
        return false;
    lineEdit->selectAll();
    // Clears the old text explicitly, so that the result does not depend on whether typing
    // replaces the selection.
    QTest::keyClick(lineEdit, Qt::Key_Delete);
    QTest::keyClicks(lineEdit, text);
    QTest::keyClick(lineEdit, Qt::Key_Return);
    return proxy()->index(row, column).data().toString() == text;
}

// Compares keys, not whole button texts, so "GA" finds "GA-Grid Array". Returns null for an
// unknown key; callers that use the result directly rely on the key being one of kFamilies and on
// a strip that has its buttons.
QToolButton* TstCmpClassEditor::familyButton(const QString& key) const
{
    for (QToolButton* button : mEditor->listFilter()->buttons()) {
        if (ListFilterForFilterableTable::buttonKey(button->text()) == key)
            return button;
    }
    return nullptr;
}

// Counts in the source model, so filters that are on do not change the result and it can serve as
// the expected row count of a filtered proxy. Case is ignored because the cells hold "so" where
// the buttons say "SO". The view must have a model, or there is nothing to read from.
int TstCmpClassEditor::sourceRowsOfFamily(const QString& family) const
{
    QAbstractItemModel* source = view()->getSourceModel();
    int rows = 0;
    for (int row = 0; row < source->rowCount(); ++row)
        rows += source->index(row, CmpClassManager::JedecColumn).data().toString().compare(family, Qt::CaseInsensitive) == 0;
    return rows;
}

void TstCmpClassEditor::startUp()
{
    const QStringList names = service()->getSupplierNames(1);
    // Without a request from the host the editor opens on the first supplier in the service's
    // order; many tests below take names[0] for the supplier on show because of this.
    QCOMPARE(mEditor->getCurrentSupplier(), names.first());
    QCOMPARE(mEditor->getCurrentType(), KVX4DataDef::ClassificationRules);
    for (const QString& name : names)
        QVERIFY2(mEditor->containCmpClassificationTableModel(name), qPrintable(name));
    QCOMPARE(view()->model(), mEditor->getProxyTableModel(names.first()));
    QCOMPARE(view()->getName(), QString("STANDARD"));
    QCOMPARE(mEditor->getActiveTabName(), QString("STANDARD"));
    // One row per condition of the rule set, and no filter on at start, so proxy and rule set
    // agree in number.
    QCOMPARE(proxy()->rowCount(), service()->getClassificationRuleSet(names.first())->getConditionCount());
    QCOMPARE(proxy()->columnCount(), int(CmpClassManager::ColumnCount));

    // The package-family strip on the JEDEC column, one button per family with a picture and a tip.
    ListFilterForFilterableTable* strip = mEditor->listFilter();
    QCOMPARE(strip->view(), view());
    QCOMPARE(strip->column(), int(CmpClassManager::JedecColumn));
    QStringList texts;
    for (QToolButton* button : strip->buttons()) {
        texts << button->text();
        QVERIFY2(!button->icon().isNull(), qPrintable(button->text()));
        QVERIFY2(!button->toolTip().isEmpty(), qPrintable(button->text()));
        // Enabled exactly when the family occurs in the table.
        QCOMPARE(button->isEnabled(), sourceRowsOfFamily(ListFilterForFilterableTable::buttonKey(button->text())) > 0);
    }
    // Compared as a whole list, so a missing, additional or reordered button fails as well.
    QCOMPARE(texts, kFamilies);
    QVERIFY(familyButton("SO")->isEnabled());

    // The form.
    auto* info = mEditor->findChild<QLabel*>("rulesInfoLabel");
    auto* test = mEditor->findChild<QPushButton*>("testButton");
    auto* clear = mEditor->findChild<QToolButton*>("clearFilterToolButton");
    QVERIFY(info && test && clear);
    QCOMPARE(info->text(), QString());
    QCOMPARE(test->text(), QString("Test"));
    QCOMPARE(test->maximumSize(), QSize(84, 24));
    QCOMPARE(clear->toolTip(), QString("Clear all filters"));
    QCOMPARE(mEditor->windowTitle(), QString("Form"));
    QCOMPARE(view()->toolTip(),
             QString("Press arrow up/down to edit next row value, Tab to edit next cell value"));
    QCOMPARE(view()->itemDelegate(), mEditor->delegate());
    // Row numbers fit the row header.
    QVERIFY(view()->verticalHeader()->width() >= 25);
    // The highest row number has the most digits, so its width decides: with 250 rows the header
    // must be wider than the text "250".
    QVERIFY(view()->verticalHeader()->width()
            > view()->verticalHeader()->fontMetrics().horizontalAdvance(QString::number(proxy()->rowCount())));
    // One arg() call fills both places marked %1, so 250 unfiltered rows read "250  rows (out of
    // 250)".
    QCOMPARE(mEditor->countLabel()->text(),
             QString("%1  rows (out of  %1)").arg(proxy()->rowCount()));
    QCOMPARE(mEditor->unitsLabel()->text(), QString(" Units: Imperial    "));
}

void TstCmpClassEditor::startUpWithoutSuppliers()
{
    // The member editor shows tables of the root that is about to be replaced, so it goes first.
    // The test then uses a local editor, declared after the temporary folder so that it is
    // destroyed while the folder still exists.
    mEditor.reset();
    QTemporaryDir empty;
    QVERIFY(QDir().mkpath(empty.path() + "/suppliers"));
    // An existing but empty suppliers folder is a valid root: the call reports 0, and the editor
    // has to start without a model, buttons or count text. The service stays on this folder until
    // cleanup() resets mRoot.
    QCOMPARE(service()->setDataRoot(empty.path()), 0);
    CmpClassEditor editor;
    QCOMPARE(editor.getCurrentSupplier(), QString());
    QVERIFY(!editor.getCurrentView()->model());
    QVERIFY(editor.listFilter()->buttons().isEmpty());
    QVERIFY(!editor.editorDataChanged());
    QCOMPARE(editor.countLabel()->text(), QString());
}

void TstCmpClassEditor::supplierRequest_data()
{
    // Position in the service's supplier list. The row with 0 requests the supplier that is on
    // show already, which has to clear the filter just like a real switch.
    QTest::addColumn<int>("supplier");
    QTest::newRow("second") << 1;
    QTest::newRow("third") << 2;
    QTest::newRow("first again") << 0;
}

void TstCmpClassEditor::supplierRequest()
{
    QFETCH(int, supplier);
    // value() gives an empty text for a position past the end, so a root with too few suppliers
    // fails at the next check instead of reading out of range.
    const QString name = service()->getSupplierNames(1).value(supplier);
    QVERIFY(!name.isEmpty());
    // A family filter is on; the switch clears it.
    familyButton("SO")->click();
    QVERIFY(view()->isColumnFiltered(CmpClassManager::JedecColumn));

    // The checks follow without a turn of the event loop, so the editor has to finish the switch
    // inside the emit.
    emit mHost->setSupplierRequest(name);
    QCOMPARE(mEditor->getCurrentSupplier(), name);
    QCOMPARE(view()->model(), mEditor->getProxyTableModel(name));
    QCOMPARE(proxy()->rowCount(), service()->getClassificationRuleSet(name)->getConditionCount());
    QVERIFY(!view()->isColumnFiltered(CmpClassManager::JedecColumn));
    QVERIFY(!familyButton("SO")->isChecked());
    QCOMPARE(mEditor->countLabel()->text(), QString("%1  rows (out of  %1)").arg(proxy()->rowCount()));
}

// Each supplier has its own model, and a switch only changes which one the view shows. The edit
// therefore waits in the first supplier's model, counted as changed there and not for the second
// supplier, and is on screen again after switching back.
void TstCmpClassEditor::supplierSwitchKeepsEdits()
{
    const QStringList names = service()->getSupplierNames(1);
    const QByteArray before = storedFile(names[0]);
    QSignalSpy applied(mEditor.get(), SIGNAL(editCompleted(QString)));
    QVERIFY(typeIntoCell(0, CmpClassManager::PackageTypeColumn, "ZZEDIT-1"));

    emit mHost->setSupplierRequest(names[1]);
    QVERIFY(mEditor->dataHasChanged(names[0]));
    QVERIFY(!mEditor->dataHasChanged(names[1]));
    emit mHost->setSupplierRequest(names[0]);
    QCOMPARE(proxy()->index(0, CmpClassManager::PackageTypeColumn).data().toString(), QString("ZZEDIT-1"));
    // Switching applied and stored nothing.
    QCOMPARE(applied.count(), 0);
    QCOMPARE(storedFile(names[0]), before);
}

void TstCmpClassEditor::otherSupplierModelKeepsView()
{
    const QStringList names = service()->getSupplierNames(1);
    // Models are made for every supplier at start-up, so the model has to be dropped first to
    // reach the case of a supplier without one.
    mEditor->deleteSupplier(names[2]);
    QVERIFY(!mEditor->containCmpClassificationTableModel(names[2]));
    QVERIFY(!mEditor->getProxyTableModel(names[2]));
    // Kept to compare the pointer later: the view must still show the very same proxy, not just an
    // equal table.
    QAbstractItemModel* shown = proxy();

    // Without a model the supplier has no edits, and asking builds none.
    QVERIFY(!mEditor->dataHasChanged(names[2]));
    QVERIFY(!mEditor->containCmpClassificationTableModel(names[2]));
    // Asking for its model builds it without taking the view away.
    RuleTableModel* model = mEditor->getTableModel(names[2], KVX4DataDef::ClassificationRules);
    QVERIFY(model);
    QVERIFY(mEditor->containCmpClassificationTableModel(names[2]));
    QCOMPARE(mEditor->getCurrentSupplier(), names[0]);
    QCOMPARE(proxy(), shown);
    // The model made on request is filled at once with one row per condition, although it is not
    // shown.
    QCOMPARE(model->rowCount(), service()->getClassificationRuleSet(names[2])->getConditionCount());
    QVERIFY(!mEditor->dataHasChanged(names[2]));
}

void TstCmpClassEditor::renameAndMoveSupplier()
{
    const QStringList names = service()->getSupplierNames(1);
    // Read before the supplier is renamed, because the row count is how the test recognises the
    // model under its new names.
    const int rows = service()->getClassificationRuleSet(names[2])->getConditionCount();
    mEditor->deleteSupplier(names[2]);

    // A supplier without a model gets one under its old name, which then moves to the new name.
    mEditor->renameSupplierInEditors(names[2], "Renamed");
    QVERIFY(!mEditor->containCmpClassificationTableModel(names[2]));
    QVERIFY(mEditor->containCmpClassificationTableModel("Renamed"));
    // The count matches the old supplier's rules, which shows that the model was filled under the
    // old name before it moved.
    QCOMPARE(mEditor->getProxyTableModel("Renamed")->rowCount(), rows);

    // updateSupplier moves nothing onto a name that has a model, and moves a model to a free name.
    RuleTableSortFilterProxyModel* first = mEditor->getProxyTableModel(names[0]);
    // Pointers are compared below, since a swap or an overwrite of the two models could go
    // unnoticed if only their row counts were looked at.
    RuleTableSortFilterProxyModel* second = mEditor->getProxyTableModel(names[1]);
    mEditor->updateSupplier(names[0], names[1]);
    QCOMPARE(mEditor->getProxyTableModel(names[0]), first);
    QCOMPARE(mEditor->getProxyTableModel(names[1]), second);
    mEditor->updateSupplier("Renamed", "Moved");
    QVERIFY(!mEditor->containCmpClassificationTableModel("Renamed"));
    QCOMPARE(mEditor->getProxyTableModel("Moved")->rowCount(), rows);
}

void TstCmpClassEditor::ruleFilter_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("one pattern") << "SOIC*";
    QTest::newRow("two patterns") << "SOIC*, TANT*";
}

// The expected count comes from running the same pattern class over the condition names in the
// service, so the test does not depend on the contents of the sample data.
void TstCmpClassEditor::ruleFilter()
{
    QFETCH(QString, text);
    const int all = proxy()->rowCount();
    // The condition names the patterns accept.
    BrimelGenerics::StringListFilter patterns(text);
    int accepted = 0;
    // accepts() adds 0 or 1 per name, so a condition matched by both patterns of a list still
    // counts once, as it takes one row in the table.
    for (const QString& name : service()->getClassificationRuleSet(mEditor->getCurrentSupplier())->conditionNames())
        accepted += patterns.accepts(QStringList{name});
    // With no accepted name, or with all of them, a filter that hides everything or does nothing
    // would pass the checks below.
    QVERIFY(accepted > 0 && accepted < all);

    mEditor->setFilter(text);
    QCOMPARE(proxy()->rowCount(), accepted);
    for (int row = 0; row < proxy()->rowCount(); ++row) {
        // The role hands the condition out as an untyped pointer, so the cast must name the type
        // the model put in. The pointer is checked before use because a row could come without
        // one.
        const auto* condition = static_cast<const BrimelGenerics::Condition*>(
            proxy()->index(row, 0).data(RuleTableModel::ConditionRole).value<void*>());
        QVERIFY(condition && patterns.accepts(QStringList{condition->getName()}));
    }
    mEditor->setFilter(QString());
    QCOMPARE(proxy()->rowCount(), all);
}

void TstCmpClassEditor::familyFilter_data()
{
    QTest::addColumn<QStringList>("families");
    QTest::newRow("small outline") << QStringList{"SO"};
    QTest::newRow("two families") << QStringList{"SO", "GA"};
}

// Checked buttons add up instead of replacing each other. A row has one family, so the expected
// counts can be summed: 40 rows of SO and 12 of GA must leave 52 rows.
void TstCmpClassEditor::familyFilter()
{
    QFETCH(QStringList, families);
    const int all = proxy()->rowCount();
    int expected = 0;
    for (const QString& family : families) {
        QToolButton* button = familyButton(family);
        QVERIFY2(button && button->isEnabled(), qPrintable(family));
        expected += sourceRowsOfFamily(family);
        QTest::mouseClick(button, Qt::LeftButton);
    }
    QVERIFY(expected > 0);
    QCOMPARE(proxy()->rowCount(), expected);
    for (int row = 0; row < proxy()->rowCount(); ++row) {
        const QString family = proxy()->index(row, CmpClassManager::JedecColumn).data().toString().toUpper();
        QVERIFY2(families.contains(family), qPrintable(family));
    }
    // Here the two numbers differ, shown rows first and then all rows of the table: "52  rows (out
    // of  300)" when 52 of 300 match.
    QCOMPARE(mEditor->countLabel()->text(), QString("%1  rows (out of  %2)").arg(expected).arg(all));

    // The clear-filter button gives every row back and unchecks the strip.
    QTest::mouseClick(mEditor->findChild<QToolButton*>("clearFilterToolButton"), Qt::LeftButton);
    // The clear button has to reset both sides: the filter in the proxy and the checked state of
    // the strip. Buttons left checked would claim a filter that is off.
    QCOMPARE(proxy()->rowCount(), all);
    for (QToolButton* button : mEditor->listFilter()->buttons())
        QVERIFY2(!button->isChecked(), qPrintable(button->text()));
    QCOMPARE(mEditor->countLabel()->text(), QString("%1  rows (out of  %1)").arg(all));
}

void TstCmpClassEditor::familyButtonFollowsHeader()
{
    // The header's filter box of the JEDEC column picks "ga".
    view()->filterChanged(CmpClassManager::JedecColumn, {"ga"});
    // The filter was set through the view and not through the strip, so the strip has to follow
    // the view's filter state; the lower-case cell value "ga" must find the button with key "GA".
    QVERIFY(familyButton("GA")->isChecked());
    QVERIFY(!familyButton("SO")->isChecked());
    QCOMPARE(proxy()->rowCount(), sourceRowsOfFamily("ga"));

    // A filter on another column that leaves only small-outline rows disables the other families at once.
    QAbstractItemModel* source = view()->getSourceModel();
    int soRow = -1;
    for (int row = 0; row < source->rowCount() && soRow < 0; ++row) {
        if (source->index(row, CmpClassManager::JedecColumn).data().toString() == "so")
            soRow = row;
    }
    QVERIFY(soRow >= 0);
    const QString alias = source->index(soRow, CmpClassManager::PackageTypeColumn).data().toString();
    // Removes the "ga" filter first; together with the package type filter it would leave no row,
    // and the SO button could not be enabled. The check on GA also relies on no grid-array row
    // sharing this package type.
    mEditor->clearAllFilters();
    view()->filterChanged(CmpClassManager::PackageTypeColumn, {alias});
    QVERIFY(!familyButton("GA")->isEnabled());
    QVERIFY(familyButton("SO")->isEnabled());
}

void TstCmpClassEditor::editAndPageChange_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<bool>("applied");
    // Leaving for the editor's own page is no leaving at all, so the edit stays in the model. The
    // other rows name foreign pages, where the edit is applied to the service.
    QTest::newRow("own page") << int(CmpClassEditor::OwnPageIndex) << false;
    QTest::newRow("design page") << 0 << true;
    QTest::newRow("dprs page") << 5 << true;
}

void TstCmpClassEditor::editAndPageChange()
{
    QFETCH(int, page);
    QFETCH(bool, applied);
    const QString supplier = mEditor->getCurrentSupplier();
    QSignalSpy changed(mEditor.get(), SIGNAL(dataChangedRequest(QString, bool)));
    QSignalSpy completed(mEditor.get(), SIGNAL(editCompleted(QString)));
    // Makes sure the marker text is not in the file to begin with, so that finding or missing it
    // later says something about this edit.
    QVERIFY(!storedFile(supplier).contains("ZZPAGE-7"));

    QVERIFY(typeIntoCell(1, CmpClassManager::PackageTypeColumn, "ZZPAGE-7"));
    // The entry hint went with the cell editor.
    QCOMPARE(mEditor->findChild<QLabel*>("rulesInfoLabel")->text(), QString());
    QVERIFY(mEditor->dataHasChanged(supplier));
    QVERIFY(!changed.isEmpty());
    // The signal names the service's active supplier and comes with true as soon as there is an
    // edit, which lets a host mark its data as changed.
    QCOMPARE(changed.last().value(0).toString(), service()->getActiveSupplierName());
    QCOMPARE(changed.last().value(1).toBool(), true);

    mEditor->focusLost(page);
    QCOMPARE(completed.count(), applied ? 1 : 0);
    if (applied)
        QCOMPARE(completed.first().value(0).toString(), supplier);
    // An applied edit is in the service's rule set and makes the supplier count as unsaved there;
    // an edit kept back is in neither place.
    QCOMPARE(appliedSet(supplier).contains("ZZPAGE-7"), applied);
    QCOMPARE(service()->hasUnsavedData(supplier), applied);
    QVERIFY(!storedFile(supplier).contains("ZZPAGE-7")); // applied is not saved
    QCOMPARE(proxy()->index(1, CmpClassManager::PackageTypeColumn).data().toString(), QString("ZZPAGE-7"));
}

void TstCmpClassEditor::entryHint()
{
    auto* info = mEditor->findChild<QLabel*>("rulesInfoLabel");
    const QModelIndex index = proxy()->index(0, CmpClassManager::EdaNameColumn);
    view()->setCurrentIndex(index);
    view()->edit(index);
    // Opening the cell editor is enough to show the hint; no key has been pressed yet.
    QCOMPARE(info->text(), QString("Enter text up to 255 symbols long"));
    QLineEdit* lineEdit = nullptr;
    for (QLineEdit* candidate : view()->viewport()->findChildren<QLineEdit*>()) {
        if (candidate->isVisible())
            lineEdit = candidate;
    }
    QVERIFY(lineEdit);
    QTest::keyClicks(lineEdit, "X");
    QTest::keyClick(lineEdit, Qt::Key_Return);
    // The committed value clears the hint.
    QCOMPARE(info->text(), QString());
}

void TstCmpClassEditor::saveRequest()
{
    const QStringList names = service()->getSupplierNames(1);
    // Compared byte by byte, so even rewriting the file with equal rules in another format would
    // be noticed.
    const QByteArray untouched = storedFile(names[1]);
    QVERIFY(typeIntoCell(0, CmpClassManager::PackageTypeColumn, "ZZSAVE-2"));

    // A supplier without edits is not written.
    emit mHost->saveSupplierRequest(names[1]);
    QCOMPARE(storedFile(names[1]), untouched);

    emit mHost->saveSupplierRequest(names[0]);
    QVERIFY(storedFile(names[0]).contains("ZZSAVE-2"));
    // After a save all three stages agree: no edit is left in the model and nothing waits in the
    // service.
    QVERIFY(!mEditor->dataHasChanged(names[0]));
    QVERIFY(!mEditor->editorDataChanged());
    QVERIFY(!service()->hasUnsavedData(names[0]));

    // Edits the host applied wait in the service; the supplier's save request writes them.
    QVERIFY(typeIntoCell(0, CmpClassManager::PackageTypeColumn, "ZZSAVE-3"));
    // Moves the edit from the model to the service only. The supplier's model then counts as
    // unchanged, so a save request that looked at the model alone would lose this edit; it has to
    // ask the service too.
    mEditor->applyEditorData();
    QVERIFY(!mEditor->dataHasChanged(names[0]));
    QVERIFY(service()->hasUnsavedData(names[0]));
    QVERIFY(!storedFile(names[0]).contains("ZZSAVE-3"));
    emit mHost->saveSupplierRequest(names[0]);
    QVERIFY(storedFile(names[0]).contains("ZZSAVE-3"));
    QVERIFY(!service()->hasUnsavedData(names[0]));
}

void TstCmpClassEditor::marksGoWhenClean_data()
{
    QTest::addColumn<int>("action");
    // Whether the action leaves the rows as they are. Saving and applying change only what counts
    // as saved, while an undo changes a cell and so may announce and re-sort its row.
    QTest::addColumn<bool>("orderStays");
    QTest::newRow("save request") << 0 << true;
    QTest::newRow("apply") << 1 << true;
    QTest::newRow("undo to the loaded rows") << 2 << false;
}

// A stack back at its saved state takes the change marks off the screen without announcing the table
// as changed: the sorted order and the cached cell texts stay.
void TstCmpClassEditor::marksGoWhenClean()
{
    QFETCH(int, action);
    QFETCH(bool, orderStays);
    const QString supplier = mEditor->getCurrentSupplier();
    auto* sorted = qobject_cast<QSortFilterProxyModel*>(proxy());
    QVERIFY(sorted);
    QAbstractItemModel* source = sorted->sourceModel();
    // The testers watch both models for the rest of the function and fail the test if rows,
    // indexes or signals contradict each other.
    QAbstractItemModelTester sourceTester(source);
    QAbstractItemModelTester proxyTester(sorted);
    mEditor->sort(CmpClassManager::PackageTypeColumn, Qt::AscendingOrder);
    // The source row stays the same when sorting moves the row in the proxy, so it is what
    // identifies the edited row from here on.
    const int sourceRow = sorted->mapToSource(sorted->index(0, 0)).row();
    // The edited row sorts to the end (typeIntoCell's reading at row 0 finds another row there now).
    typeIntoCell(0, CmpClassManager::PackageTypeColumn, "ZZZZMARK");
    const QModelIndex edited = sorted->mapFromSource(source->index(sourceRow, CmpClassManager::PackageTypeColumn));
    QCOMPARE(edited.data().toString(), QString("ZZZZMARK"));
    QCOMPARE(edited.row(), sorted->rowCount() - 1);
    // Rows fitted on the way down can push it out again: scroll until it is in view.
    for (int tries = 0; tries < 3 && !view()->viewport()->rect().contains(view()->visualRect(edited)); ++tries) {
        view()->scrollTo(edited);
        TestSupport::settle();
    }
    QVERIFY(view()->viewport()->rect().contains(view()->visualRect(edited)));
    // There must be marks to begin with, or their absence at the end would prove nothing.
    QVERIFY(TestSupport::markPixels(TestSupport::shownViewport(view())) > 0);

    // Lists the source row behind each row on screen, so two equal lists mean that no row changed
    // its place, even where texts are alike.
    const auto order = [&] {
        QVector<int> rows;
        for (int row = 0; row < sorted->rowCount(); ++row)
            rows << sorted->mapToSource(sorted->index(row, 0)).row();
        return rows;
    };
    const QVector<int> before = order();
    // The spies start after the edit, so they record only what the save, apply or undo sends out.
    QSignalSpy announced(source, &QAbstractItemModel::dataChanged);
    QSignalSpy relaid(sorted, &QAbstractItemModel::layoutChanged);
    if (action == 0)
        emit mHost->saveSupplierRequest(supplier);
    else if (action == 1)
        mEditor->applyEditorData();
    else
        mEditor->undoStack()->undo();
    QVERIFY(!mEditor->dataHasChanged(supplier));
    TestSupport::settle();

    // Looks at pixels because the marks must vanish on screen without a dataChanged signal: the
    // view has to be repainted by some other way, which no model check would show.
    QCOMPARE(TestSupport::markPixels(TestSupport::shownViewport(view())), 0);
    // Only the row an undo restores is announced.
    for (const QList<QVariant>& range : qAsConst(announced)) {
        // Both corners of an announced range must lie in the edited row; a range over the whole
        // table would make the view and the proxy work through every row.
        QCOMPARE(range.at(0).toModelIndex().row(), sourceRow);
        QCOMPARE(range.at(1).toModelIndex().row(), sourceRow);
    }
    QCOMPARE(announced.isEmpty(), orderStays);
    if (orderStays) {
        QCOMPARE(relaid.count(), 0);
        QCOMPARE(order(), before);
    }
}

void TstCmpClassEditor::closeQuestion_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closed");
    // Means applied to the service, not written to disk: the test checks this flag against
    // appliedSet(), and the file stays unchanged for all three answers.
    QTest::addColumn<bool>("stored");
    QTest::addColumn<bool>("stillChanged");
    QTest::newRow("apply") << int(QMessageBox::Apply) << true << true << false;
    QTest::newRow("discard") << int(QMessageBox::Discard) << true << false << false;
    QTest::newRow("cancel") << int(QMessageBox::Cancel) << false << false << true;
}

void TstCmpClassEditor::closeQuestion()
{
    QFETCH(int, answer);
    QFETCH(bool, closed);
    QFETCH(bool, stored);
    QFETCH(bool, stillChanged);
    const QString supplier = mEditor->getCurrentSupplier();
    QVERIFY(typeIntoCell(0, CmpClassManager::PackageTypeColumn, "ZZCLOSE-3"));
    QSignalSpy completed(mEditor.get(), SIGNAL(editCompleted(QString)));

    // The question box blocks inside close(), so whatever answers it has to be in place before the
    // call.
    BoxAnswerer answerer(static_cast<QMessageBox::StandardButton>(answer));
    mEditor->close();
    // Comparing with a list of one entry also checks that the question came just once.
    QCOMPARE(answerer.texts(), QStringList{"Changes have been made.\nClick 'Apply' to apply data before closing."});
    QCOMPARE(answerer.titles(), QStringList{"Trelliset"});
    QCOMPARE(!mEditor->isVisible(), closed);
    QCOMPARE(appliedSet(supplier).contains("ZZCLOSE-3"), stored);
    QVERIFY(!storedFile(supplier).contains("ZZCLOSE-3")); // the host saves
    QCOMPARE(completed.count(), stored ? 1 : 0);
    // After Cancel the edit is still waiting and the window stays open; after Discard nothing is
    // left to ask about, although nothing was applied.
    QCOMPARE(mEditor->editorDataChanged(), stillChanged);
}

void TstCmpClassEditor::closeAsksOnceForTwoSuppliers()
{
    const QStringList names = service()->getSupplierNames(1);
    QVERIFY(typeIntoCell(0, CmpClassManager::PackageTypeColumn, "ZZTWO-A"));
    // The first supplier's edit now sits in a model that is not on show. Closing has to find it
    // too, ask once for both suppliers and apply both.
    emit mHost->setSupplierRequest(names[1]);
    QVERIFY(typeIntoCell(0, CmpClassManager::PackageTypeColumn, "ZZTWO-B"));

    BoxAnswerer answerer(QMessageBox::Apply);
    mEditor->close();
    QCOMPARE(answerer.texts().size(), 1);
    QVERIFY(!mEditor->isVisible());
    QVERIFY(appliedSet(names[0]).contains("ZZTWO-A"));
    QVERIFY(appliedSet(names[1]).contains("ZZTWO-B"));
    QVERIFY(!mEditor->editorDataChanged());
}

void TstCmpClassEditor::discardReallyDiscards()
{
    const QStringList names = service()->getSupplierNames(1);
    // Read before any edit, as the text the cell must return to after discarding.
    const QString original = proxy()->index(0, CmpClassManager::PackageTypeColumn).data().toString();
    const QByteArray before0 = storedFile(names[0]);
    const QByteArray before1 = storedFile(names[1]);
    // Edits in the supplier on show and in one that is not.
    emit mHost->setSupplierRequest(names[1]);
    QVERIFY(typeIntoCell(0, CmpClassManager::PackageTypeColumn, "ZZGONE-B"));
    // Back to the first supplier, so that the discard meets one edited table on show and one
    // hidden, and the view has to be given the restored rows.
    emit mHost->setSupplierRequest(names[0]);
    QVERIFY(typeIntoCell(0, CmpClassManager::PackageTypeColumn, "ZZGONE-A"));

    BoxAnswerer answerer(QMessageBox::Discard);
    mEditor->close();
    QCOMPARE(answerer.texts().size(), 1);
    QVERIFY(!mEditor->editorDataChanged());
    // The table on show is the stored one again, and nothing discarded is ever stored.
    QCOMPARE(mEditor->getCurrentSupplier(), names[0]);
    QCOMPARE(proxy()->index(0, CmpClassManager::PackageTypeColumn).data().toString(), original);
    // Goes through each way by which a leftover edit could reach the file: page change, apply and
    // save request. The files must be the same to the byte afterwards.
    mEditor->focusLost(0);
    mEditor->applyEditorData();
    emit mHost->saveSupplierRequest(names[0]);
    emit mHost->saveSupplierRequest(names[1]);
    QCOMPARE(storedFile(names[0]), before0);
    QCOMPARE(storedFile(names[1]), before1);
    emit mHost->setSupplierRequest(names[1]);
    QVERIFY(proxy()->index(0, CmpClassManager::PackageTypeColumn).data().toString() != "ZZGONE-B");
}

void TstCmpClassEditor::unitsSwitch()
{
    // A Thickness cell holding one number (with its operator), in mil.
    static const QRegularExpression number(QStringLiteral("\\d+(\\.\\d+)?"));
    int row = -1;
    QString milText;
    // The row condition ends the loop before milText is read again, so milText still holds the
    // text of the row found. A text with two numbers, such as a range, is passed over because the
    // checks below compare a single value.
    for (int candidate = 0; candidate < proxy()->rowCount() && row < 0; ++candidate) {
        milText = proxy()->index(candidate, CmpClassManager::ThicknessColumn).data().toString();
        int numbers = 0;
        for (auto it = number.globalMatch(milText); it.hasNext(); it.next())
            ++numbers;
        if (numbers == 1)
            row = candidate;
    }
    QVERIFY(row >= 0);
    const double mil = number.match(milText).captured().toDouble();
    // Zero is the same in both units and would hide a missing conversion.
    QVERIFY(mil > 0);
    QSignalSpy cellsChanged(proxy(), &QAbstractItemModel::dataChanged);

    emit mHost->unitsChanged(GEN_UNITS_METRIC);
    QCOMPARE(int(mEditor->getUnits()), 1);
    QVERIFY(!cellsChanged.isEmpty());
    const QString mmText = proxy()->index(row, CmpClassManager::ThicknessColumn).data().toString();
    const double mm = number.match(mmText).captured().toDouble();
    // One mil is 0.0254 mm: a cell of 40 mil must show about 1.016 mm. The tolerance of 0.01
    // leaves room for rounding to two decimals, 1.02.
    QVERIFY2(qAbs(mm - mil * 0.0254) < 0.01, qPrintable(milText + " shown as " + mmText));
    // With the numbers taken out only operator and unit remain, so this checks that the operator
    // survived and the unit changed: "<= mil" must become "<= mm".
    QCOMPARE(QString(mmText).remove(number), QString(milText).remove(number).replace("mil", "mm"));
    QCOMPARE(mEditor->unitsLabel()->text(), QString(" Units: Metric    "));

    // Any other value than 0 is metric too; 0 gives mil back.
    emit mHost->unitsChanged(static_cast<gen_units_enum>(2));
    QCOMPARE(int(mEditor->getUnits()), 1);
    emit mHost->unitsChanged(GEN_UNITS_IMPERIAL);
    QCOMPARE(int(mEditor->getUnits()), 0);
    // The text must return exactly, which works only if the display converts the stored value each
    // time and does not write a rounded one back.
    QCOMPARE(proxy()->index(row, CmpClassManager::ThicknessColumn).data().toString(), milText);
    QCOMPARE(mEditor->unitsLabel()->text(), QString(" Units: Imperial    "));
}

void TstCmpClassEditor::testStart()
{
    QTest::mouseClick(mEditor->findChild<QPushButton*>("testButton"), Qt::LeftButton);
    QCOMPARE(service()->lastTestKind(), KVX4DataDef::ClassificationRules);
    const QList<KVX4DataDef::TestResult> results = service()->lastTestResults();
    QVERIFY(!results.isEmpty());
    // A result with an empty condition is one that no row matched. At least one match is needed to
    // show that the rules were really used in the run.
    int matched = 0;
    for (const KVX4DataDef::TestResult& result : results)
        matched += !result.condition.isEmpty();
    QVERIFY(matched > 0);
}

void TstCmpClassEditor::testAppliesEditsFirst()
{
    const QString supplier = service()->getActiveSupplierName();
    // The edit below goes into the table on show while the run is judged by the active supplier's
    // rules, so the two must be the same.
    QCOMPARE(mEditor->getCurrentSupplier(), supplier);
    QTest::mouseClick(mEditor->findChild<QPushButton*>("testButton"), Qt::LeftButton);
    QString condition;
    // The first run only finds a condition that some component really hits; an edit in a row that
    // matches nothing would never show up in the results.
    for (const KVX4DataDef::TestResult& result : service()->lastTestResults()) {
        if (!result.condition.isEmpty()) {
            condition = result.condition;
            break;
        }
    }
    QVERIFY(!condition.isEmpty());
    // The row of that condition gets a new package type, not applied yet.
    int row = -1;
    for (int candidate = 0; candidate < proxy()->rowCount() && row < 0; ++candidate) {
        const auto* rowCondition = static_cast<const BrimelGenerics::Condition*>(
            proxy()->index(candidate, 0).data(RuleTableModel::ConditionRole).value<void*>());
        // Condition names link a test result to its table row. The edit changes the package type
        // and not this name, so the second run can be searched with the same text.
        if (rowCondition && rowCondition->getName() == condition)
            row = candidate;
    }
    QVERIFY(row >= 0);
    QVERIFY(typeIntoCell(row, CmpClassManager::PackageTypeColumn, "ZZTEST-9"));
    QSignalSpy completed(mEditor.get(), SIGNAL(editCompleted(QString)));

    QTest::mouseClick(mEditor->findChild<QPushButton*>("testButton"), Qt::LeftButton);
    QVERIFY(!completed.isEmpty());
    QVERIFY(!mEditor->editorDataChanged());
    QVERIFY(appliedSet(supplier).contains("ZZTEST-9"));
    bool seen = false;
    for (const KVX4DataDef::TestResult& result : service()->lastTestResults()) {
        // The package type cell is the rule "Alias" in the results. Only results of the edited
        // condition count, since finding the text there proves that the edit was applied before
        // the run.
        if (result.condition != condition)
            continue;
        for (const auto& value : result.ruleValues)
            seen = seen || (value.first == "Alias" && value.second == "ZZTEST-9");
    }
    QVERIFY(seen);
}

void TstCmpClassEditor::testFailureShowsStatus()
{
    // The fixture root has no design to run against.
    mEditor.reset();
    // Reset before the fixture root is made: a fixture root brings back the root it found, which
    // must not be the temporary copy that is gone by then.
    mRoot.reset();
    FixtureRoot fixture;
    QVERIFY(fixture.isValid());
    QVERIFY(service()->getTestArgument(QString()).isEmpty());
    CmpClassEditor editor;
    QCOMPARE(editor.getCurrentSupplier(), QString(kAlpha));
    // Starts after the editor is up, so the single box counted below can come only from the click.
    Capture capture;
    QTest::mouseClick(editor.findChild<QPushButton*>("testButton"), Qt::LeftButton);
    QCOMPARE(capture.boxes().size(), 1);
    QVERIFY2(capture.boxes().first().contains(QString::number(KVX4DataDef::StatusUnknownDesign)),
             qPrintable(capture.boxes().first()));
    QVERIFY(capture.logged("kvx4_ruletablewidgets"));
    // A wait cursor set for the run has to be taken back on the failing path too; a leftover one
    // would stay over the whole application.
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
}

void TstCmpClassEditor::layoutAt1280x800()
{
    // With the host's icons registered, as a host provides them.
    QCOMPARE(mEditor->size(), QSize(1280, 800));
    auto* test = mEditor->findChild<QPushButton*>("testButton");
    auto* clear = mEditor->findChild<QToolButton*>("clearFilterToolButton");
    QVERIFY(!test->icon().isNull());
    QVERIFY(!clear->icon().isNull());
    ListFilterForFilterableTable* strip = mEditor->listFilter();
    // The strip has a fixed height, which the check of the table's height below counts on: 800 -
    // 100 - 2 * 24 - 60 asks for more than 592 pixels.
    QCOMPARE(strip->height(), 100);
    // Every family button lies inside the strip's view, side by side.
    const QRect stripArea = strip->listWidget()->viewport()->rect();
    int lastRight = -1;
    for (QToolButton* button : strip->buttons()) {
        // A button's own geometry is relative to its parent, so it is mapped into the viewport
        // before it is compared with the strip's area.
        const QRect area(button->mapTo(strip->listWidget()->viewport(), QPoint(0, 0)), button->size());
        QVERIFY2(area.top() >= 0 && area.bottom() <= stripArea.bottom(), qPrintable(button->text()));
        // Starts from -1 so that the first button may begin at 0. QRect::right() is the last pixel
        // inside, so a button covering 0 to 79 allows the next one to begin at 80.
        QVERIFY2(area.left() > lastRight, qPrintable(button->text()));
        lastRight = area.right();
    }
    // The table takes the rest of the height; labels and buttons keep their place above and below.
    QVERIFY(view()->height() > 800 - 100 - 2 * 24 - 60);
    QVERIFY(view()->geometry().top() >= strip->geometry().bottom());
    QVERIFY(mEditor->countLabel()->geometry().top() >= view()->geometry().bottom());
    QVERIFY(mEditor->countLabel()->isVisible());
    QVERIFY(test->geometry().bottom() < strip->geometry().top());

    QVERIFY(mEditor->grab().save("/tmp/cmpclass_editor.png"));
    familyButton("SO")->click();
    // The family filter is on, but the edit is in another column, so the row stays in place and
    // typeIntoCell finds its text.
    QVERIFY(typeIntoCell(0, CmpClassManager::PackageTypeColumn, "SOIC-8N"));
    QVERIFY(mEditor->grab().save("/tmp/cmpclass_editor_filtered.png"));
}

void TstCmpClassEditor::supplierWithoutLoadableRules_data()
{
    QTest::addColumn<int>("broken");
    QTest::newRow("supplier shown at start") << 0;
    QTest::newRow("supplier picked later") << 1;
}

void TstCmpClassEditor::supplierWithoutLoadableRules()
{
    QFETCH(int, broken);
    const QStringList names = service()->getSupplierNames(1);
    const QString bad = names.value(broken);
    // Picks a supplier other than the broken one: the third when the first is broken, the first
    // when the second is.
    const QString good = names.value(broken == 0 ? 2 : 0);
    QVERIFY(!bad.isEmpty() && !good.isEmpty());
    // Taken from the intact root, before the service moves to the copy with the broken file.
    const int goodRows = service()->getClassificationRuleSet(good)->getConditionCount();

    // A copy of the data root in which the supplier's classification file is cut short.
    mEditor.reset();
    mOwnRoot = std::make_unique<QTemporaryDir>();
    QVERIFY(TestSupport::copyDataRoot(TestSupport::bundledDataDir(), mOwnRoot->path()));
    const QString file = mOwnRoot->path() + "/suppliers/" + bad + "/classification.json";
    const QByteArray cut("{ \"broken\": \n");
    QVERIFY(TestSupport::writeFile(file, cut));
    // Has to be in place before the root is set, so that messages are caught whenever the service
    // reads the file.
    Capture capture;
    // One unreadable file does not make the root fail: the call still reports 0, and the other
    // suppliers stay usable.
    QCOMPARE(service()->setDataRoot(mOwnRoot->path()), 0);
    makeEditor();
    // The log names the file and the position.
    QVERIFY(capture.logged(file + ": JSON parse error at line 2, column 1"));
    QCOMPARE(mEditor->getCurrentSupplier(), names.first());

    auto* info = mEditor->findChild<QLabel*>("rulesInfoLabel");
    // The state expected whenever the broken supplier is on show: no model at all instead of an
    // empty one, a count of zero, the reason in the label, and the complete strip with every
    // button off.
    const auto checkEmpty = [&] {
        QCOMPARE(mEditor->getCurrentSupplier(), bad);
        QVERIFY(!mEditor->containCmpClassificationTableModel(bad));
        QCOMPARE(view()->model(), nullptr);
        QCOMPARE(mEditor->countLabel()->text(), QString("0  rows (out of  0)"));
        QCOMPARE(info->text(), QString("The classification rules of supplier \"%1\" could not be loaded; the log "
                                       "names the file and the position")
                                   .arg(bad));
        QCOMPARE(mEditor->listFilter()->buttons().size(), kFamilies.size());
        for (QToolButton* button : mEditor->listFilter()->buttons())
            QVERIFY2(!button->isEnabled() && !button->isChecked(), qPrintable(button->text()));
    };
    // The state expected after switching to a readable supplier. The message must be gone and the
    // buttons enabled by this supplier's rows, so nothing of the empty state may remain.
    const auto checkGood = [&] {
        QCOMPARE(mEditor->getCurrentSupplier(), good);
        QCOMPARE(view()->model(), mEditor->getProxyTableModel(good));
        QCOMPARE(proxy()->rowCount(), goodRows);
        QCOMPARE(mEditor->countLabel()->text(), QString("%1  rows (out of  %1)").arg(goodRows));
        QCOMPARE(info->text(), QString());
        for (QToolButton* button : mEditor->listFilter()->buttons()) {
            const QString key = ListFilterForFilterableTable::buttonKey(button->text());
            QCOMPARE(button->isEnabled(), sourceRowsOfFamily(key) > 0);
        }
        QVERIFY(familyButton("SO")->isEnabled());
    };

    // A failed check of a step ends the test.
#define STEP(check)                                                                                                    \
    do {                                                                                                               \
        check();                                                                                                       \
        if (QTest::currentTestFailed())                                                                                \
            return;                                                                                                    \
    } while (false)

    // The checks run in lambdas, where a failed QCOMPARE returns from the lambda only; STEP looks
    // at the test's state afterwards and leaves the test itself.
    if (broken == 0) {
        STEP(checkEmpty);
        // A host clearing the label leaves the message in place.
        mEditor->infoText(QString());
        STEP(checkEmpty);
    }
    emit mHost->setSupplierRequest(bad);
    STEP(checkEmpty);
    emit mHost->setSupplierRequest(good);
    STEP(checkGood);
    familyButton("SO")->click();
    // Leaves a family filter on before going to the broken supplier, so the next step also checks
    // that the strip is unchecked without a model to filter.
    QVERIFY(proxy()->rowCount() < goodRows);
    emit mHost->setSupplierRequest(bad);
    STEP(checkEmpty);

    // Page changes, save requests, units and filters store nothing and leave the view empty.
    mEditor->focusLost(0);
    emit mHost->saveSupplierRequest(bad);
    emit mHost->unitsChanged(GEN_UNITS_METRIC);
    mEditor->setFilter("SO*");
    QTest::mouseClick(mEditor->findChild<QToolButton*>("clearFilterToolButton"), Qt::LeftButton);
    QVERIFY(!mEditor->editorDataChanged());
    QVERIFY(!service()->hasUnsavedData(bad));
    STEP(checkEmpty);
    // The broken file must remain exactly as it was, so that its owner can still repair it;
    // writing an empty rule set over it would destroy the rules.
    QCOMPARE(storedFile(bad), cut);

    // Takes back the rule filter set above, because checkGood expects every row of the supplier it
    // switches to.
    mEditor->setFilter(QString());
    STEP(checkEmpty);
    emit mHost->setSupplierRequest(good);
    STEP(checkGood);
#undef STEP
}

void TstCmpClassEditor::columnWidthsLimited_data()
{
    QTest::addColumn<QString>("reload");
    QTest::newRow("start-up") << "";
    QTest::newRow("supplier request") << "supplier";
    QTest::newRow("rule filter") << "filter";
    QTest::newRow("model data") << "model data";
}

void TstCmpClassEditor::columnWidthsLimited()
{
    QFETCH(QString, reload);
    const QStringList names = service()->getSupplierNames(1);
    // Each way of loading a table may set the column widths anew and has to respect the limit. The
    // start-up row takes no branch and checks the widths as the editor opened.
    if (reload == "supplier")
        emit mHost->setSupplierRequest(names[1]);
    else if (reload == "filter")
        mEditor->setFilter("*");
    else if (reload == "model data")
        mEditor->setModelData(QString());

    const int limit = mEditor->maxColumnWidth();
    // A third of the viewport, but never below the minimum: 1200 pixels give 400. The next check
    // makes sure the third decides here and not the minimum.
    QCOMPARE(limit, qMax(int(CmpClassEditor::MinColumnWidthLimit), view()->viewport()->width() / 3));
    QVERIFY(limit > int(CmpClassEditor::MinColumnWidthLimit));
    // The titles are longer than the limit: their column stops at it.
    const QString title = proxy()->index(0, CmpClassManager::TitleColumn).data().toString();
    // Only a text wider than the limit shows that the limit cuts the column; a shorter one would
    // fit anyway.
    QVERIFY(view()->fontMetrics().horizontalAdvance(title) > limit);
    QCOMPARE(view()->columnWidth(CmpClassManager::TitleColumn), limit);
    for (int column = 0; column < proxy()->columnCount(); ++column)
        QVERIFY2(view()->columnWidth(column) <= limit, qPrintable(QString::number(column)));
    // The first term columns are in sight.
    for (int column : {int(CmpClassManager::JedecColumn), int(CmpClassManager::LengthColumn)})
        QVERIFY2(view()->columnViewportPosition(column) + view()->columnWidth(column) <= view()->viewport()->width(),
                 qPrintable(QString::number(column)));
}

void TstCmpClassEditor::rowsFitWrappedText()
{
    const QModelIndex index = proxy()->index(0, CmpClassManager::TitleColumn);
    const QFontMetrics metrics(view()->font());
    // Works out the height the title needs when wrapped to its column, with 6 pixels less than the
    // column width. The very tall rectangle keeps the height from limiting the result.
    const QRect wrapped = metrics.boundingRect(QRect(0, 0, view()->columnWidth(index.column()) - 6, 100000),
                                               Qt::TextWordWrap, index.data().toString());
    // The title takes more than one line.
    QVERIFY(wrapped.height() > metrics.height());
    // Whoever emits supplierSelected has the rows fit their texts.
    emit mEditor->supplierSelected(mEditor->getCurrentSupplier());
    QVERIFY2(view()->rowHeight(0) >= wrapped.height(),
             qPrintable(QString("%1 < %2").arg(view()->rowHeight(0)).arg(wrapped.height())));
}

// Goes down the rows by their position in the viewport and stops at the first one below it. A row
// at -40 with height 30 ends at -10 and is skipped; one at -20 ends at 10, is partly visible and
// is checked. Rows higher than needed are accepted.
QStringList TstCmpClassEditor::unfittedRowsInView() const
{
    QStringList unfitted;
    QHeaderView* header = view()->verticalHeader();
    for (int row = 0; row < proxy()->rowCount(); ++row) {
        if (header->sectionViewportPosition(row) >= view()->viewport()->height())
            break;
        if (header->sectionViewportPosition(row) + header->sectionSize(row) < 0)
            continue;
        if (view()->rowHeight(row) < view()->sizeHintForRow(row))
            unfitted << QString("%1: %2 < %3").arg(row).arg(view()->rowHeight(row)).arg(view()->sizeHintForRow(row));
    }
    return unfitted;
}

void TstCmpClassEditor::rowsBroughtIntoViewFit_data()
{
    QTest::addColumn<QString>("action");
    QTest::newRow("family button") << "family";
    QTest::newRow("column filter") << "column filter";
    QTest::newRow("sort") << "sort";
    QTest::newRow("edit") << "edit";
    QTest::newRow("scroll") << "scroll";
}

void TstCmpClassEditor::rowsBroughtIntoViewFit()
{
    QFETCH(QString, action);
    // Hide every row but one family, then fit the rows on show, as a host does when the page is shown.
    QToolButton* chips = familyButton("CC");
    QVERIFY(chips && chips->isEnabled());
    QTest::mouseClick(chips, Qt::LeftButton);
    emit mEditor->supplierSelected(mEditor->getCurrentSupplier());
    // The rows of this one family fit now, while the hidden rows have not been on show since the
    // filter. Each action below brings rows into view or changes one, and the view has to fit them
    // without another supplierSelected.
    QVERIFY(unfittedRowsInView().isEmpty());

    if (action == "family") {
        // The second click on the same button takes its filter off; the other family then comes in
        // with rows that were hidden during the fitting.
        QTest::mouseClick(chips, Qt::LeftButton);
        QTest::mouseClick(familyButton("SO"), Qt::LeftButton);
    } else if (action == "column filter") {
        QTest::mouseClick(chips, Qt::LeftButton);
        QStringList items;
        mEditor->getProxyTableModel(mEditor->getCurrentSupplier())->filterableItemList(CmpClassManager::JedecColumn, items);
        // Leaves out the family that was fitted already, so that the filter brings in other rows.
        items.removeAll("cc");
        QVERIFY(!items.isEmpty());
        // Called by name with the list passed by reference, the way the view's filter notification
        // is declared, so the change goes through the view and not straight to the proxy.
        QMetaObject::invokeMethod(view(), "filterChangedNotification", Q_ARG(int, CmpClassManager::JedecColumn),
                                  Q_ARG(QStringList&, items));
    } else if (action == "sort") {
        QTest::mouseClick(chips, Qt::LeftButton);
        mEditor->sort(CmpClassManager::TitleColumn, Qt::DescendingOrder);
    } else if (action == "edit") {
        // Six times 31 characters without the last space make 185, long enough to wrap and still
        // within the 255 the entry hint allows.
        const QString longName = QString("a long package name that wraps ").repeated(6).trimmed();
        QVERIFY(typeIntoCell(0, CmpClassManager::EdaNameColumn, longName));
    } else {
        QTest::mouseClick(chips, Qt::LeftButton);
        // Jumps to the middle at once, so rows appear that scrolling in small steps would have
        // fitted on the way.
        view()->verticalScrollBar()->setValue(view()->verticalScrollBar()->maximum() / 2);
    }
    const QStringList unfitted = unfittedRowsInView();
    QVERIFY2(unfitted.isEmpty(), qPrintable(unfitted.join(", ")));
}

void TstCmpClassEditor::showingFitsRowsNearView()
{
    emit mHost->setSupplierRequest(QStringLiteral("Volume Production"));
    QCOMPARE(mEditor->getCurrentSupplier(), QStringLiteral("Volume Production"));
    // The test needs a table much longer than the few screens it looks at.
    QVERIFY(proxy()->rowCount() >= 300);
    emit mEditor->supplierSelected(mEditor->getCurrentSupplier());
    QVERIFY(unfittedRowsInView().isEmpty());

    // The screen below the view fits already, so that paging down shows no row changing its height.
    QHeaderView* header = view()->verticalHeader();
    const int screen = view()->viewport()->height();
    int below = 0;
    // Covers the one screen below the view: with a height of 500 these are the rows starting from
    // 500 up to 999. Here the height must be exactly the fitting one.
    for (int row = 0; row < proxy()->rowCount() && header->sectionViewportPosition(row) < 2 * screen; ++row) {
        if (header->sectionViewportPosition(row) < screen)
            continue;
        ++below;
        QVERIFY2(view()->rowHeight(row) == view()->sizeHintForRow(row), qPrintable(QString::number(row)));
    }
    // Guards against a table that ends inside the view, where the loop would have checked nothing.
    QVERIFY(below > 0);
    // Rows far from the view keep the default height until they are shown.
    int far = proxy()->rowCount() - 1;
    // Goes up from the last row to one whose fitting height differs from the default; with any
    // other row, fitted and not fitted would look the same.
    while (far > 0 && view()->sizeHintForRow(far) == header->defaultSectionSize())
        --far;
    QVERIFY(header->sectionViewportPosition(far) > 3 * screen);
    QCOMPARE(view()->rowHeight(far), header->defaultSectionSize());
    // Bringing the row into view must be enough to fit it. Together with the check before, this
    // shows that heights are worked out when needed and not for the whole table.
    view()->scrollTo(proxy()->index(far, 0));
    QCOMPARE(view()->rowHeight(far), view()->sizeHintForRow(far));
}

void TstCmpClassEditor::countAfterDeleteEntry()
{
    const int all = proxy()->rowCount();
    int row = 0;
    // Locked rows cannot be deleted, so an editable one is searched for. The number is a source
    // row but is used as a view row below, which holds only while the table is neither sorted nor
    // filtered.
    while (row < all && !view()->getRuleTableModel()->getRuleTableManager()->isRowEditable(
               view()->getSourceModel()->index(row, 0)))
        ++row;
    QVERIFY(row < all);
    view()->selectRow(row);
    QAction* remove = nullptr;
    for (QAction* candidate : view()->actions()) {
        if (candidate->text() == "Delete entry")
            remove = candidate;
    }
    // The action may belong to a child of the view, such as a menu, instead of being added to the
    // view itself.
    if (!remove) {
        for (QAction* candidate : view()->findChildren<QAction*>()) {
            if (candidate->text() == "Delete entry")
                remove = candidate;
        }
    }
    QVERIFY(remove);
    remove->trigger();
    QCOMPARE(proxy()->rowCount(), all - 1);
    // Both numbers must drop, as the row is gone from the table and not merely hidden by a filter.
    QCOMPARE(mEditor->countLabel()->text(), QString("%1  rows (out of  %1)").arg(all - 1));
}

void TstCmpClassEditor::listCellsKeepTheirEntries_data()
{
    QTest::addColumn<int>("column");
    QTest::newRow("term list LeadForm") << int(CmpClassManager::LeadFormColumn);
    QTest::newRow("term list SubType") << int(CmpClassManager::SubTypeColumn);
}

// A check-box list cell stores its entries joined by "|" and shows them joined by ";": opened again it
// offers each entry once, checked, and leaving it so stores nothing.
void TstCmpClassEditor::listCellsKeepTheirEntries()
{
    QFETCH(int, column);
    auto* model = view()->getRuleTableModel();
    const std::shared_ptr<RuleTableManager> manager = model->getRuleTableManager();
    // Reads the raw text from the manager, because the cell's display text uses another separator.
    // Rule and term columns are kept in different places, so the column decides which one is
    // asked.
    const auto stored = [&](const QModelIndex& index) {
        const QModelIndex source = view()->mapToSource(index);
        return manager->isRuleColumn(source) ? manager->getRuleValueText(model->getTableName(), source)
                                             : manager->getTermValueText(source);
    };
    // Gives null when the cell does not open a check-box list, so callers must test the result.
    const auto open = [&](const QModelIndex& index) {
        view()->setCurrentIndex(index);
        view()->edit(index);
        return qobject_cast<BCheckBoxList*>(view()->indexWidget(index));
    };
    // Plays the delegate's part by sending its own signals. The commit has to come before the
    // close, since closing gives up the editor the value is read from; without the commit the cell
    // keeps its old value.
    const auto close = [&](QWidget* editor, bool commit) {
        QAbstractItemDelegate* delegate = view()->itemDelegate();
        if (commit)
            QMetaObject::invokeMethod(delegate, "commitData", Q_ARG(QWidget*, editor));
        QMetaObject::invokeMethod(delegate, "closeEditor", Q_ARG(QWidget*, editor),
                                  Q_ARG(QAbstractItemDelegate::EndEditHint, QAbstractItemDelegate::NoHint));
    };

    // A persistent index follows its cell if the commit moves rows, so the checks afterwards read
    // the cell that was edited.
    QPersistentModelIndex index;
    QStringList items;
    for (int row = 0; row < proxy()->rowCount() && items.isEmpty(); ++row) {
        BCheckBoxList* list = open(proxy()->index(row, column));
        // Two entries are the least that shows a separator. Shorter lists are closed without a
        // commit, so the search leaves their cells unchanged.
        if (list && list->count() >= 2) {
            index = proxy()->index(row, column);
            for (int item = 0; item < list->count(); ++item)
                items << list->itemText(item);
            list->setAllChecked(true);
            list->updateDisplayText();
            close(list, true);
        } else if (list) {
            close(list, false);
        }
    }
    QVERIFY2(!items.isEmpty(), "no list cell with two options");
    // With the entries A and B the cell must store "A|B" and show "A;B".
    QCOMPARE(stored(index), items.join('|'));
    QCOMPARE(index.data().toString(), items.join(';'));

    QUndoStack* stack = model->undoStack();
    const int steps = stack->index();
    // The first round leaves the list as it opened, the second ticks everything again. Both commit
    // the value the cell already has, so neither may add a step to the undo stack.
    for (bool retick : {false, true}) {
        BCheckBoxList* list = open(index);
        QVERIFY(list);
        QCOMPARE(list->count(), items.size());
        // Were the stored text not split at its separator, the cell would come back as one long
        // entry, or with entries added or unchecked.
        QCOMPARE(list->checkedItems(), items);
        if (retick) {
            list->setAllChecked(true);
            list->updateDisplayText();
        }
        close(list, true);
        QCOMPARE(stored(index), items.join('|'));
        QCOMPARE(stack->index(), steps);
    }
}

// Creates the QApplication the widgets need and runs the slots. As the Q_OBJECT class is defined
// in this source file, its moc output has to be included after it.
QTEST_MAIN(TstCmpClassEditor)
#include "tst_cmpclass_editor.moc"
