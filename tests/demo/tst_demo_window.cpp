// The demo window driven offscreen on a copy of the sample data: a classification edit typed into its
// cell editor, applied on a page change and stored by Save; soldering edits at a level, a row dragged at
// one level and stored for all three, Discard; the DPRS page with tab marks, a classification edit reaching
// it and its Test and Highlight on the Results page; closing with the editors' question; the units switch;
// the Test results; the design page.
#include <testfiles.h>
#include <testhost.h>

#include <QDir>
#include <QMenu>
#include <QStatusBar>
#include <QToolBar>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <cmpclasseditor.h>
#include <cmpclassmanager.h>
#include <datadef_design.h>
#include <demowindow.h>
#include <designpage.h>
#include <editoractions.h>
#include <dprseditor.h>
#include <ruletablemodel.h>
#include <resultspage.h>
#include <singletone_manager.h>
#include <ruletablesortfilterproxymodel.h>
#include <ruletableview.h>
#include <solderingeditor.h>
#include <solderingmanager.h>
#include <supplierselector.h>

#include <brimel_condition.h>
#include <brimel_lead_rule.h>
#include <brimel_lead_rule_table.h>
#include <brimel_lead_rules_set.h>
#include <brimel_term.h>
#include <gen_gui.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QTabWidget>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
#include <memory>

using KVX4RuleTable::CmpClassManager;
using KVX4RuleTable::SolderingEditor;
using KVX4RuleTable::SolderingManager;
using TestSupport::BoxAnswerer;

namespace {

// Holds an operator code and a value in inches. Both start at -1, so a missing rule set, condition
// or term reads as -1 and fails every comparison with a real thickness such as 0.022.
struct StoredTerm
{
    int op = -1;
    double value = -1;
};

// Must be the second name the service lists; init() checks this. One Down key in the selector then
// moves from the first supplier to this one.
const QString SecondSupplier = QStringLiteral("Turnkey Proto");

// A file that cannot be opened gives a marker text, so it is never mistaken for an empty file when
// bytes are compared.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

} // namespace

// Each private slot is a test run by Qt Test, and a slot ending in _data supplies the rows for the
// test of the same name. The service is shared by all tests, while the data root is a fresh copy
// for every run. Three states are told apart throughout: an edit still in an editor, a change
// applied to the service, and a change saved to the file.
class TestDemoWindow : public QObject
{
    Q_OBJECT
private slots:
    // Runs once before the first test; init() and cleanup() run around every test function and
    // every data row.
    void initTestCase();
    void init();
    void cleanup();
    void editAppliedOnPageChangeAndSaved();
    void everyOtherPageApplies_data();
    void everyOtherPageApplies();
    void closeAsksOnce_data();
    void closeAsksOnce();
    void revert_data();
    void revert();
    void changedOnDiskOnSave_data();
    void changedOnDiskOnSave();
    void failedSaveKeepsChanges();
    void resetSampleData();
    void closeWithoutEditsAsksNothing();
    void unitsSwitch_data();
    void unitsSwitch();
    void testResultsOnResultsPage();
    void solderingPageFitsRows();
    void solderingEditAtLevelCApplied();
    void solderingDragAtLevelBSaved();
    void solderingDiscardStoresNothing();
    void editMenuUndoesDeletionAtEveryLevel();
    void dprsPageEndToEnd();

private:
    // Returns null when the window never becomes exposed, so each test verifies the pointer before
    // it uses the window.
    std::unique_ptr<DemoWindow> openWindow();
    QTableView* classView(DemoWindow& window) const;
    // The Thickness cell of the chip 0402 row of the supplier shown.
    QModelIndex thicknessCell(DemoWindow& window) const;
    // Opens the cell's editor, replaces its text by typing and commits with Return.
    bool typeIntoCell(QTableView* view, const QModelIndex& index, const QString& text) const;
    // Picks the second supplier with a key press in the selector, then shows the classification page.
    void pickSecondSupplier(DemoWindow& window) const;
    // What a new service over the data root reads for chip0402's Thickness; what the demo's service holds.
    StoredTerm storedThickness(const QString& supplier) const;
    // Sees changes that were applied but not saved, unlike storedThickness(), which sees only what
    // is in the files. Comparing the two shows whether a step stopped at the service or reached
    // the disk.
    StoredTerm appliedThickness(const QString& supplier) const;
    static StoredTerm thicknessIn(const BrimelGenerics::LeadRulesSet* ruleSet);
    // An edit of SecondSupplier's chip0402 Thickness, applied by a page change: unsaved in the service.
    void applyThicknessEdit(DemoWindow& window, const QString& text);
    // The soldering page shown with a level tab current; its view.
    QTableView* showSolderingLevel(DemoWindow& window, int level) const;
    // What a new service over the data root reads: a soldering rule's value ("<none>" without one), the
    // conditions in priority order, a level's rules as "condition.rule=value" sorted by condition order.
    QString storedSolderingRule(const QString& supplier, const QString& level, const QString& condition,
                                const QString& rule) const;
    // The names alone, since the order of the conditions belongs to the rule set and is shared by
    // the three level tables.
    QStringList storedSolderingRows(const QString& supplier) const;
    QStringList storedLevelRules(const QString& supplier, const QString& level) const;
    // Raw bytes, for tests that demand a file is left exactly as it was, formatting included.
    QByteArray solderingFile(const QString& supplier) const;

    // Not owned here. The windows under test work on this same object, so a test can check what
    // they applied without going through the user interface.
    KVX4DataDef::SingleToneManager* mService = nullptr;
    // Owns the directory below which mRoot lies. Assigning the next one in init() destroys the old
    // object and removes its files.
    std::unique_ptr<QTemporaryDir> mDir;
    QString mRoot;
};

void TestDemoWindow::initTestCase()
{
    // Error boxes never wait; the close question is a plain box and still asks.
    gui__x_windows_set_off(true);
    // Taken once and kept for all tests; init() only points it at another data root.
    mService = KVX4DataDef::SingleToneManager::GetInstance();
}

// Gives each run its own copy of the sample data, so edits and saves never touch the source
// directory and one test's files do not reach the next.
void TestDemoWindow::init()
{
    mDir = std::make_unique<QTemporaryDir>();
    QVERIFY(mDir->isValid());
    mRoot = mDir->filePath("data");
    QVERIFY(TestSupport::copyDataRoot(QStringLiteral(KVX4_TEST_SOURCE_DATA_DIR), mRoot));
    // The service outlives the tests, so it has to be moved to the new root before any window is
    // opened on it; 0 means success.
    QCOMPARE(mService->setDataRoot(mRoot), 0);
    QVERIFY(mService->getSupplierNames(1).value(1) == SecondSupplier);
}

// Removes message boxes a test left behind, so that the next test does not find them among the
// top-level windows.
void TestDemoWindow::cleanup()
{
    // topLevelWidgets() returns a list of its own, and deleteLater() only posts an event, so the
    // pointers stay valid while the loop runs.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (qobject_cast<QMessageBox*>(widget))
            widget->deleteLater();
    // No event loop runs between tests, so the deferred deletions are delivered here by hand;
    // otherwise the boxes would live on into the next test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Opens a window on the shared service and waits until it is on screen, because typing into cells
// depends on visible editor widgets.
std::unique_ptr<DemoWindow> TestDemoWindow::openWindow()
{
    auto window = std::make_unique<DemoWindow>(mService);
    window->resize(1400, 900);
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()))
        return nullptr;
    return window;
}

// Finds the table by its object name inside the editor; renaming the widget makes this return null
// and the tests that use it fail.
QTableView* TestDemoWindow::classView(DemoWindow& window) const
{
    return window.classificationEditor() ? window.classificationEditor()->findChild<QTableView*>("cmpClassTableView")
                                         : nullptr;
}

// Searches the view's own model, so the index returned fits the view as it is sorted or filtered
// at that moment. An invalid index means there is no view, no model or no such row.
QModelIndex TestDemoWindow::thicknessCell(DemoWindow& window) const
{
    QTableView* view = classView(window);
    if (!view || !view->model())
        return QModelIndex();
    QAbstractItemModel* model = view->model();
    // Asks for one hit only, starting at row 0, and compares the whole text, so a longer package
    // name that merely contains CHIP-0402 does not match.
    const QModelIndexList rows = model->match(model->index(0, CmpClassManager::PackageTypeColumn), Qt::DisplayRole,
                                              QStringLiteral("CHIP-0402"), 1, Qt::MatchExactly);
    return rows.isEmpty() ? QModelIndex() : model->index(rows.first().row(), CmpClassManager::ThicknessColumn);
}

// Goes through the real cell editor instead of setData(), so the delegate's parsing and commit are
// tested too. True means that the text was typed and Return was sent; whether the model took the
// value is for the caller to check.
bool TestDemoWindow::typeIntoCell(QTableView* view, const QModelIndex& index, const QString& text) const
{
    // The cell is scrolled into view and made current before editing, so that its editor opens
    // inside the visible viewport.
    view->scrollTo(index);
    view->setCurrentIndex(index);
    view->edit(index);
    // An editor that was closed earlier may still be a child of the viewport until its deletion is
    // processed, so only a visible line edit counts as the one just opened.
    QLineEdit* line = nullptr;
    for (QLineEdit* candidate : view->viewport()->findChildren<QLineEdit*>())
        if (candidate->isVisible())
            line = candidate;
    if (!line)
        return false;
    // Select all and Backspace clear the old content first; without this the new text could be
    // added to the value already there.
    QTest::keyClick(line, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(line, Qt::Key_Backspace);
    QTest::keyClicks(line, text);
    // A validator or completer can refuse or change keys. The text is compared before Return, so a
    // wrong value is never committed.
    if (line->text() != text)
        return false;
    QTest::keyClick(line, Qt::Key_Return);
    return true;
}

// A failed QCOMPARE leaves only this function, not the test that called it. Callers therefore
// check QTest::currentTestFailed() right after the call and return.
void TestDemoWindow::pickSecondSupplier(DemoWindow& window) const
{
    QComboBox* box = window.supplierSelector()->supplierBox();
    // The key press below moves by one entry, so it reaches the second supplier only when the
    // selector starts at the first.
    QCOMPARE(box->currentText(), mService->getSupplierNames(1).value(0));
    QTest::keyClick(box, Qt::Key_Down);
    QCOMPARE(window.supplierSelector()->currentSupplier(), SecondSupplier);
    window.setCurrentPage(DemoWindow::ClassificationPageIndex);
    QCOMPARE(window.currentPage(), int(DemoWindow::ClassificationPageIndex));
}

// Uses a service of its own that knows nothing of changes held in mService, so the result is what
// the files say. The values are copied into the StoredTerm before that service is destroyed.
StoredTerm TestDemoWindow::storedThickness(const QString& supplier) const
{
    KVX4DataDef::SingleToneManager fresh(mRoot);
    return thicknessIn(fresh.getClassificationRuleSet(supplier));
}

// Asks the service the window works on, so a change shows up here as soon as it is applied, before
// any save.
StoredTerm TestDemoWindow::appliedThickness(const QString& supplier) const
{
    return thicknessIn(mService->getClassificationRuleSet(supplier));
}

// Every step of the lookup allows for null: with no rule set there is no condition, with no
// condition there is no term, and the result keeps its -1 defaults.
StoredTerm TestDemoWindow::thicknessIn(const BrimelGenerics::LeadRulesSet* ruleSet)
{
    StoredTerm stored;
    const BrimelGenerics::Condition* condition = ruleSet ? ruleSet->getConditionByName("chip0402") : nullptr;
    const BrimelGenerics::Term* term = condition ? condition->getTerm("Thickness") : nullptr;
    if (term) {
        // The codes the tests rely on are 5 for a term typed with <= and 3 for one typed with >.
        stored.op = term->getOpCode();
        // The term keeps its value as text in inches. A cell typed as 30 in mils is stored as
        // 0.03, since 30 / 1000 = 0.03.
        stored.value = term->getStrValue().toDouble();
    }
    return stored;
}

// Follows one edit through all three states: in the editor, applied by a page change, written by
// Save. At each step both the service and the file are checked, along with the mark, the title and
// the status line.
void TestDemoWindow::editAppliedOnPageChangeAndSaved()
{
    auto window = openWindow();
    QVERIFY(window);
    KVX4RuleTable::CmpClassEditor* editor = window->classificationEditor();
    QVERIFY(editor);
    SupplierSelector* selector = window->supplierSelector();
    pickSecondSupplier(*window);
    if (QTest::currentTestFailed())
        return;
    // The service's active supplier and the editor follow the selector.
    QCOMPARE(mService->getActiveSupplierName(), SecondSupplier);
    QCOMPARE(editor->getCurrentSupplier(), SecondSupplier);

    // Attached after the supplier was picked and before anything is typed, so whatever the
    // selection emitted is not counted.
    QSignalSpy completed(editor, SIGNAL(editCompleted(QString)));
    const QModelIndex cell = thicknessCell(*window);
    QVERIFY(cell.isValid());
    // The cell shows mils, so this means at most 30 mil, which the service must later hold as
    // operator 5 and value 0.03.
    QVERIFY(typeIntoCell(classView(*window), cell, "<=30"));
    QVERIFY2(cell.data().toString().contains("30"), qPrintable(cell.data().toString()));
    QVERIFY(selector->isMarked(SecondSupplier));
    // Only the edited supplier may carry the mark, not the first one in the list.
    QVERIFY(!selector->isMarked(mService->getSupplierNames(1).value(0)));
    QVERIFY(window->windowTitle().endsWith("*"));
    // Nothing is stored while the page stays.
    QCOMPARE(storedThickness(SecondSupplier).value, 0.022);
    QVERIFY(completed.isEmpty());

    // Leaving the classification page is what applies the edit; the editor reports it once, with
    // the supplier's name.
    window->setCurrentPage(DemoWindow::DesignPageIndex);
    QCOMPARE(completed.size(), 1);
    QCOMPARE(completed.first().first().toString(), SecondSupplier);
    StoredTerm stored = appliedThickness(SecondSupplier);
    QCOMPARE(stored.op, 5);
    QCOMPARE(stored.value, 0.03);
    // Applied, not yet saved: the file is as it was, the supplier stays marked.
    QCOMPARE(storedThickness(SecondSupplier).value, 0.022);
    QVERIFY(mService->hasUnsavedData(SecondSupplier));
    QVERIFY(selector->isMarked(SecondSupplier));
    QVERIFY(window->windowTitle().endsWith("*"));

    // Save is the step that reaches the disk. After it the mark, the unsaved state and the
    // asterisk in the title must all be gone together.
    QTest::mouseClick(selector->saveButton(), Qt::LeftButton);
    QVERIFY(!selector->isMarked(SecondSupplier));
    QVERIFY(!mService->hasUnsavedData(SecondSupplier));
    QVERIFY(!window->windowTitle().endsWith("*"));
    QCOMPARE(window->statusBar()->currentMessage(), QString("Turnkey Proto: saved classification.json"));
    // Read through a new service, so this proves the file was written and not merely that the
    // shared service remembers the value.
    stored = storedThickness(SecondSupplier);
    QCOMPARE(stored.op, 5);
    QCOMPARE(stored.value, 0.03);
    // The other suppliers keep their rules.
    QCOMPARE(storedThickness(mService->getSupplierNames(1).value(0)).value, 0.022);
    // Saved again: nothing to store, and the status line says so.
    QTest::mouseClick(selector->saveButton(), Qt::LeftButton);
    QCOMPARE(window->statusBar()->currentMessage(), QString("Nothing had changed in Turnkey Proto"));
}

// Leaves the window on the design page with the second supplier selected and its change in the
// service but not in the file. The text is typed in mils. Its checks return only from here, so
// callers test QTest::currentTestFailed() afterwards.
void TestDemoWindow::applyThicknessEdit(DemoWindow& window, const QString& text)
{
    pickSecondSupplier(window);
    if (QTest::currentTestFailed())
        return;
    // An invalid index from thicknessCell() opens no editor, so typeIntoCell() returns false and
    // the failure shows here.
    QVERIFY(typeIntoCell(classView(window), thicknessCell(window), text));
    window.setCurrentPage(DemoWindow::DesignPageIndex);
    QVERIFY(mService->hasUnsavedData(SecondSupplier));
    QVERIFY(window.supplierSelector()->isMarked(SecondSupplier));
}

// The edit is typed on the classification page, and each row names a page to switch to from there.
// The page's name serves as the row name, so a failure tells which page did not apply the edit.
void TestDemoWindow::everyOtherPageApplies_data()
{
    QTest::addColumn<int>("page");
    for (int page : {0, 1, 2, 4, 5})
        QTest::addRow("%s", qPrintable(DemoWindow::pageName(page))) << page;
}

void TestDemoWindow::everyOtherPageApplies()
{
    QFETCH(int, page);
    auto window = openWindow();
    QVERIFY(window);
    pickSecondSupplier(*window);
    if (QTest::currentTestFailed())
        return;
    // Typed in mils with another operator than the sample data has: > 10 becomes operator 3 and 10
    // / 1000 = 0.01 inch.
    QVERIFY(typeIntoCell(classView(*window), thicknessCell(*window), ">10"));
    QCOMPARE(storedThickness(SecondSupplier).value, 0.022);
    window->setCurrentPage(page);
    QCOMPARE(window->currentPage(), page);
    const StoredTerm stored = appliedThickness(SecondSupplier);
    QCOMPARE(stored.op, 3);
    QCOMPARE(stored.value, 0.01);
    // Whatever page comes next, the change stops at the service; the file still holds 0.022.
    QCOMPARE(storedThickness(SecondSupplier).value, 0.022);
    QVERIFY(window->supplierSelector()->isMarked(SecondSupplier));
}

// The edit typed is <= 40, so Save leaves 0.04 in the file, while Discard and Cancel leave the
// original 0.022. Only Cancel keeps the window open.
void TestDemoWindow::closeAsksOnce_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<double>("onDisk");
    QTest::newRow("save") << int(QMessageBox::Save) << true << 0.04;
    QTest::newRow("discard") << int(QMessageBox::Discard) << true << 0.022;
    QTest::newRow("cancel") << int(QMessageBox::Cancel) << false << 0.022;
}

// One question names the suppliers with unsaved changes: applied ones and edits still in an editor.
void TestDemoWindow::closeAsksOnce()
{
    QFETCH(int, answer);
    QFETCH(bool, closed);
    QFETCH(double, onDisk);
    auto window = openWindow();
    QVERIFY(window);
    // The first of two kinds of unsaved change: the second supplier's edit, already applied to the
    // service by a page change.
    applyThicknessEdit(*window, "<=40");
    if (QTest::currentTestFailed())
        return;
    const QString first = mService->getSupplierNames(1).value(0);
    // The second kind: an edit of the first supplier that stays in the classification editor,
    // because the page is not left before the window closes.
    window->supplierSelector()->selectSupplier(first);
    window->setCurrentPage(DemoWindow::ClassificationPageIndex);
    QTableView* view = classView(*window);
    QVERIFY(typeIntoCell(view, view->model()->index(0, CmpClassManager::PackageTypeColumn), "ZZFIRST-1"));
    // Makes sure the edit is still pending in the editor; otherwise the question would be tested
    // with applied changes only.
    QVERIFY(window->classificationEditor()->dataHasChanged(first));
    const QString firstFile = mService->getSupplierFilePath(first, KVX4DataDef::ClassificationRules);

    // Has to exist before close() is called, since the question is asked inside that call and
    // would wait for an answer.
    BoxAnswerer answerer(answer);
    QCOMPARE(window->close(), closed);
    // The whole list is compared, so a second box, a missing name or another order of the two
    // suppliers fails.
    QCOMPARE(answerer.texts(),
             QStringList{QString("Save the changes of %1, %2 before closing?").arg(first, SecondSupplier)});
    QCOMPARE(window->isVisible(), !closed);
    QCOMPARE(storedThickness(SecondSupplier).value, onDisk);
    // The edit that was never applied by a page change must reach the file on Save too, and must
    // not on the other two answers.
    QCOMPARE(fileBytes(firstFile).contains("ZZFIRST-1"), answer == QMessageBox::Save);
    // Cancelled, the edits are kept: applied to the service, still marked.
    QCOMPARE(mService->hasUnsavedData(SecondSupplier), answer == QMessageBox::Cancel);
    if (!closed) {
        // The first supplier's edit was only in the editor before close(). After Cancel it is held
        // by the service, so the refused close has applied it without saving it.
        QVERIFY(mService->hasUnsavedData(first));
        QVERIFY(window->supplierSelector()->isMarked(first) && window->supplierSelector()->isMarked(SecondSupplier));
    }
}

void TestDemoWindow::revert_data()
{
    QTest::addColumn<int>("answer");
    QTest::newRow("yes") << int(QMessageBox::Yes);
    QTest::newRow("no") << int(QMessageBox::No);
}

// File > Revert asks, then drops the applied change and the editor's edit, and shows the file's rules.
void TestDemoWindow::revert()
{
    QFETCH(int, answer);
    auto window = openWindow();
    QVERIFY(window);
    // Two layers are built for the same cell: 40 mil applied to the service here, then 45 mil
    // typed below and left in the editor.
    applyThicknessEdit(*window, "<=40");
    if (QTest::currentTestFailed())
        return;
    window->setCurrentPage(DemoWindow::ClassificationPageIndex);
    QVERIFY(typeIntoCell(classView(*window), thicknessCell(*window), "<=45"));
    // Kept to show at the end that neither answer writes the file; Revert reads from disk and
    // never saves.
    const QByteArray before = fileBytes(mService->getSupplierFilePath(SecondSupplier, 7));

    auto* revert = window->findChild<QAction*>("revertAction");
    QVERIFY(revert);
    BoxAnswerer answerer(answer);
    revert->trigger();
    QCOMPARE(answerer.asked(), 1);
    QVERIFY2(answerer.texts().at(0).contains(SecondSupplier), qPrintable(answerer.texts().at(0)));
    const bool reverted = answer == QMessageBox::Yes;
    QCOMPARE(window->supplierSelector()->isMarked(SecondSupplier), !reverted);
    QCOMPARE(mService->hasUnsavedData(SecondSupplier), !reverted);
    QCOMPARE(window->classificationEditor()->dataHasChanged(SecondSupplier), !reverted);
    // After No the service still holds 0.04 and not 0.045: refusing the question must not apply
    // the pending edit as a side effect.
    QCOMPARE(appliedThickness(SecondSupplier).value, reverted ? 0.022 : 0.04);
    // The cell shows the editor's layer, so it keeps 45 after No and loses it after Yes.
    QCOMPARE(thicknessCell(*window).data().toString().contains("45"), !reverted);
    QCOMPARE(fileBytes(mService->getSupplierFilePath(SecondSupplier, 7)), before);
}

void TestDemoWindow::changedOnDiskOnSave_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<double>("onDisk");
    QTest::addColumn<double>("shown");
    QTest::addColumn<bool>("marked");
    QTest::addColumn<QString>("status");
    QTest::newRow("reload") << int(QMessageBox::Reset) << 0.07 << 0.07 << false
                            << "Turnkey Proto: read classification.json again from disk";
    QTest::newRow("overwrite") << int(QMessageBox::Save) << 0.04 << 0.04 << false
                               << "Turnkey Proto: saved classification.json";
    QTest::newRow("cancel") << int(QMessageBox::Cancel) << 0.07 << 0.04 << true
                            << "Turnkey Proto: not saved: classification.json";
}

// Another window saved the supplier meanwhile: Save asks to reload or overwrite, and loses nothing unasked.
void TestDemoWindow::changedOnDiskOnSave()
{
    QFETCH(int, answer);
    QFETCH(double, onDisk);
    QFETCH(double, shown);
    QFETCH(bool, marked);
    QFETCH(QString, status);
    auto window = openWindow();
    QVERIFY(window);
    applyThicknessEdit(*window, "<=40");
    if (QTest::currentTestFailed())
        return;
    {
        // A second service over the same root stands for another window. It lives only in this
        // block and is gone before Save is clicked.
        KVX4DataDef::SingleToneManager other(mRoot);
        // The getter gives a const rule set, so the change is made on a copy. The copy is then
        // released to storeRuleSet(), and this function no longer deletes it.
        auto edited = std::make_unique<BrimelGenerics::LeadRulesSet>(*other.getClassificationRuleSet(SecondSupplier));
        edited->getConditionByName("chip0402")->getTerm("Thickness")->setValue("0.07");
        // Storing only hands the rules to that service; the call to saveSupplierData() after it is
        // what changes the file.
        QCOMPARE(other.storeRuleSet(SecondSupplier, edited.release(), KVX4DataDef::ClassificationRules), 0);
        QCOMPARE(other.saveSupplierData(SecondSupplier, KVX4DataDef::SaveClassification), 0);
    }

    BoxAnswerer answerer(answer);
    QTest::mouseClick(window->supplierSelector()->saveButton(), Qt::LeftButton);
    QCOMPARE(answerer.asked(), 1);
    QCOMPARE(answerer.texts().at(0), QString("Files of Turnkey Proto changed on disk since they were read, or were "
                                             "read as broken: classification.json."));
    // File, service and mark are checked separately, because Cancel is the one answer for which
    // file and service must differ.
    QCOMPARE(storedThickness(SecondSupplier).value, onDisk);
    QCOMPARE(appliedThickness(SecondSupplier).value, shown);
    QCOMPARE(window->supplierSelector()->isMarked(SecondSupplier), marked);
    QCOMPARE(window->statusBar()->currentMessage(), status);
    window->setCurrentPage(DemoWindow::ClassificationPageIndex);
    // The cell is in mils and the column in inches: 0.07 * 1000 is looked for as 70, and 0.04 *
    // 1000 as 40.
    QVERIFY2(thicknessCell(*window).data().toString().contains(QString::number(shown * 1000)),
             qPrintable(thicknessCell(*window).data().toString()));
}

// A file that cannot be written: one box, the changes and the mark kept; once it can, Save goes through.
void TestDemoWindow::failedSaveKeepsChanges()
{
    auto window = openWindow();
    QVERIFY(window);
    applyThicknessEdit(*window, "<=40");
    if (QTest::currentTestFailed())
        return;
    // A directory takes the file's place under the same name, so saving has nowhere to write. This
    // works without changing any file permissions.
    const QString file = mService->getSupplierFilePath(SecondSupplier, KVX4DataDef::ClassificationRules);
    const QByteArray original = fileBytes(file);
    QVERIFY(QFile::remove(file));
    // The inner directory keeps the blocking one from being empty, so it cannot simply be removed
    // or replaced by a rename.
    QVERIFY(QDir().mkpath(file + "/inner"));

    {
        BoxAnswerer ok(QMessageBox::Ok);
        QTest::mouseClick(window->supplierSelector()->saveButton(), Qt::LeftButton);
        QCOMPARE(ok.asked(), 1);
        QVERIFY2(ok.texts().at(0).contains("classification.json could not be saved"), qPrintable(ok.texts().at(0)));
    }
    // The failed save must not have cleared away what stood in its place.
    QVERIFY(QFileInfo(file + "/inner").isDir());
    QVERIFY(window->supplierSelector()->isMarked(SecondSupplier));
    QCOMPARE(appliedThickness(SecondSupplier).value, 0.04);
    QCOMPARE(window->statusBar()->currentMessage(), QString("Turnkey Proto: not saved: classification.json"));

    QVERIFY(QDir(file).removeRecursively());
    // The original bytes are put back, so the next Save finds the content the service read and not
    // a file changed on disk, which would raise the reload or overwrite question.
    QVERIFY(TestSupport::writeFile(file, original));
    QTest::mouseClick(window->supplierSelector()->saveButton(), Qt::LeftButton);
    QVERIFY(!window->supplierSelector()->isMarked(SecondSupplier));
    QCOMPARE(storedThickness(SecondSupplier).value, 0.04);
}

// The working copy made afresh from the bundled data, after a question; the Settings page names the root.
void TestDemoWindow::resetSampleData()
{
    // The window is opened on a root that is not yet declared a working copy, so both states of
    // the reset action can be checked.
    auto window = openWindow();
    QVERIFY(window);
    auto* reset = window->findChild<QAction*>("resetDataAction");
    QVERIFY(reset);
    QVERIFY(!reset->isEnabled()); // a root opened in place is never reset
    auto* settings = window->page(DemoWindow::SettingsPageIndex);
    auto* root = settings->findChild<QLabel*>("dataRootLabel");
    auto* note = settings->findChild<QLabel*>("rootNoteLabel");
    QVERIFY(root && note);
    QCOMPARE(root->text(), QDir::toNativeSeparators(mRoot));

    const QString bundled = QStringLiteral(KVX4_TEST_SOURCE_DATA_DIR);
    // Names the root as a copy of the bundled data; from here on the action is enabled and the
    // note on the Settings page changes.
    window->setWorkingCopy(mRoot, bundled);
    QVERIFY(reset->isEnabled());
    QVERIFY2(note->text().contains("working copy"), qPrintable(note->text()));
    const QString file = mService->getSupplierFilePath(SecondSupplier, KVX4DataDef::ClassificationRules);
    const QByteArray original = fileBytes(file);
    // Alters the file behind the service's back, so the reset has something on disk to undo
    // besides the unsaved edit. The window is already open on the earlier rules, so the row is
    // still found as CHIP-0402.
    QVERIFY(TestSupport::writeFile(file, fileBytes(file).replace("CHIP-0402", "CHIP-SAVED")));
    applyThicknessEdit(*window, "<=40");
    if (QTest::currentTestFailed())
        return;

    {
        // Refusing must leave both changes alone: the unsaved one in the service and the altered
        // package name in the file.
        BoxAnswerer no(QMessageBox::No);
        reset->trigger();
        QCOMPARE(no.asked(), 1);
        QVERIFY2(no.texts().at(0).contains(SecondSupplier), qPrintable(no.texts().at(0)));
    }
    QVERIFY(mService->hasUnsavedData(SecondSupplier));
    QVERIFY(fileBytes(file).contains("CHIP-SAVED"));

    BoxAnswerer yes(QMessageBox::Yes);
    reset->trigger();
    QCOMPARE(yes.asked(), 1);
    // The root was copied from the bundled data in init(), so a fresh copy has to equal the bytes
    // taken before the file was altered.
    QCOMPARE(fileBytes(file), original);
    QVERIFY(!mService->hasUnsavedData(SecondSupplier));
    QVERIFY(!window->supplierSelector()->isMarked(SecondSupplier));
    QCOMPARE(appliedThickness(SecondSupplier).value, 0.022);
    // The service is read anew, but the user's place in the selector is kept.
    QCOMPARE(window->supplierSelector()->currentSupplier(), SecondSupplier);
    window->setCurrentPage(DemoWindow::ClassificationPageIndex);
    QVERIFY(thicknessCell(*window).isValid());
}

void TestDemoWindow::closeWithoutEditsAsksNothing()
{
    auto window = openWindow();
    QVERIFY(window);
    pickSecondSupplier(*window);
    if (QTest::currentTestFailed())
        return;
    // Cancel is the answer that would keep the window open, so an unwanted question makes close()
    // fail as well as being counted.
    BoxAnswerer answerer(QMessageBox::Cancel);
    QVERIFY(window->close());
    QVERIFY(!answerer.asked());
}

// The thickness is looked for as a part of the cell's text, because the cell also shows the
// operator; the pitch must match its cell exactly.
void TestDemoWindow::unitsSwitch_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("editorUnits");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("thickness");
    QTest::addColumn<QString>("pitch");
    // chip0402: Thickness <= 0.022 in; U1 has a pitch of 0.05 in.
    QTest::newRow("imperial") << "imperialButton" << 0 << "Imperial" << "22" << "50.0";
    // 0.022 * 25.4 = 0.5588 mm, which contains 0.55 whether shown in full or rounded to 0.559. The
    // pitch is 0.05 * 25.4 = 1.270 mm.
    QTest::newRow("metric") << "metricButton" << 1 << "Metric" << "0.55" << "1.270";
}

void TestDemoWindow::unitsSwitch()
{
    QFETCH(QString, button);
    QFETCH(int, editorUnits);
    QFETCH(QString, label);
    QFETCH(QString, thickness);
    QFETCH(QString, pitch);
    auto window = openWindow();
    QVERIFY(window);
    pickSecondSupplier(*window);
    if (QTest::currentTestFailed())
        return;
    // Start from the other units, so that the click is a change.
    window->setUnits(editorUnits == 0 ? GEN_UNITS_METRIC : GEN_UNITS_IMPERIAL);
    // The two units are numbered 0 and 1, so 1 - editorUnits is the other one. This confirms that
    // the starting point differs from what the button will set.
    QCOMPARE(int(window->classificationEditor()->getUnits()), 1 - editorUnits);
    QVERIFY(!window->unitsLabel()->text().contains(label));

    auto* toolButton = window->findChild<QToolButton*>(button);
    QVERIFY(toolButton);
    QTest::mouseClick(toolButton, Qt::LeftButton);
    // One click must reach the window, the classification editor, the status label and the design
    // table; each is checked on its own.
    QCOMPARE(int(window->units()), editorUnits);
    QCOMPARE(int(window->classificationEditor()->getUnits()), editorUnits);
    QVERIFY2(window->unitsLabel()->text().contains(label), qPrintable(window->unitsLabel()->text()));
    const QString shown = thicknessCell(*window).data().toString();
    QVERIFY2(shown.contains(thickness), qPrintable(shown));

    QTableWidget* components = window->designPage()->componentTable();
    const QList<QTableWidgetItem*> u1 = components->findItems("U1", Qt::MatchExactly);
    QVERIFY(!u1.isEmpty());
    // The column is found by the start of its header, so the test depends neither on its position
    // nor on what follows the word.
    int pitchColumn = -1;
    for (int column = 0; column < components->columnCount(); ++column)
        if (components->horizontalHeaderItem(column)->text().startsWith("Pitch"))
            pitchColumn = column;
    QVERIFY(pitchColumn >= 0);
    QCOMPARE(components->item(u1.first()->row(), pitchColumn)->text(), pitch);
}

// Runs the Test button of the classification page and checks that it leads to the Results page
// with one row for each component of the design.
void TestDemoWindow::testResultsOnResultsPage()
{
    auto window = openWindow();
    QVERIFY(window);
    window->setCurrentPage(DemoWindow::ClassificationPageIndex);
    auto* testButton = window->classificationEditor()->findChild<QPushButton*>("testButton");
    QVERIFY(testButton);
    QTest::mouseClick(testButton, Qt::LeftButton);
    QCOMPARE(window->currentPage(), int(DemoWindow::ResultsPageIndex));

    QString error;
    // The design is read here directly from its file, so the expected count does not come from the
    // window being tested.
    const auto design = KVX4DataDef::Design::read(mRoot + "/designs/sensor_board.json", &error);
    QVERIFY2(design, qPrintable(error));
    int components = 0;
    // The comparison counts as 1 or 0, so the sum is the number of components; items of other
    // kinds add nothing.
    for (const KVX4DataDef::DesignItem& item : design->items)
        components += item.kind == "component";
    QTableWidget* results = window->resultsPage()->resultTable();
    QCOMPARE(results->rowCount(), components);
    QCOMPARE(window->designPage()->componentTable()->rowCount(), components);

    const QList<QTableWidgetItem*> u1 = results->findItems("U1", Qt::MatchExactly);
    QCOMPARE(u1.size(), 1);
    QCOMPARE(results->item(u1.first()->row(), 1)->text(), QString("soic8"));
    QCOMPARE(results->item(u1.first()->row(), 2)->text(), QString("SOIC-8"));
}

// Levels are tab indexes: 0 is Level A, 1 is Level B and 2 is Level C. Returns null when there is
// no editor or the page did not change.
QTableView* TestDemoWindow::showSolderingLevel(DemoWindow& window, int level) const
{
    window.setCurrentPage(DemoWindow::SolderingPageIndex);
    SolderingEditor* editor = window.solderingEditor();
    if (!editor || window.currentPage() != DemoWindow::SolderingPageIndex)
        return nullptr;
    // The tab has to be switched first, because getCurrentView() answers for the tab that is
    // current.
    editor->tabWidget()->setCurrentIndex(level);
    return editor->getCurrentView();
}

QString TestDemoWindow::storedSolderingRule(const QString& supplier, const QString& level, const QString& condition,
                                            const QString& rule) const
{
    KVX4DataDef::SingleToneManager fresh(mRoot);
    const BrimelGenerics::LeadRulesSet* ruleSet = fresh.getSolderingRuleSet(supplier);
    const BrimelGenerics::LeadRuleTable* table = ruleSet ? ruleSet->getLeadRuleTable(level) : nullptr;
    // The table pointer is part of the loop condition, so a missing rule set or level skips the
    // loop and falls through to the marker text.
    for (int i = 0; table && i < table->getRuleCount(); ++i) {
        const BrimelGenerics::LeadRule* found = table->getRule(i);
        if (found->getCondition() == condition && found->getName() == rule)
            return found->getStrValue();
    }
    return QStringLiteral("<none>");
}

QStringList TestDemoWindow::storedSolderingRows(const QString& supplier) const
{
    KVX4DataDef::SingleToneManager fresh(mRoot);
    const BrimelGenerics::LeadRulesSet* ruleSet = fresh.getSolderingRuleSet(supplier);
    return ruleSet ? ruleSet->orderedConditionNames() : QStringList();
}

// Gives one text per rule, with the rows in priority order. Two results are equal only when the
// rows, their order and all their values are equal.
QStringList TestDemoWindow::storedLevelRules(const QString& supplier, const QString& level) const
{
    KVX4DataDef::SingleToneManager fresh(mRoot);
    const BrimelGenerics::LeadRulesSet* ruleSet = fresh.getSolderingRuleSet(supplier);
    const BrimelGenerics::LeadRuleTable* table = ruleSet ? ruleSet->getLeadRuleTable(level) : nullptr;
    if (!table)
        return QStringList();
    // The order is taken from the rule set and not from the table, so moving a row changes the
    // list even if the table's own sequence stays the same.
    const QStringList rows = ruleSet->orderedConditionNames();
    QStringList rules;
    for (const QString& row : rows) {
        QStringList ofRow;
        for (int i = 0; i < table->getRuleCount(); ++i) {
            const BrimelGenerics::LeadRule* rule = table->getRule(i);
            if (rule->getCondition() == row)
                ofRow << QStringLiteral("%1.%2=%3").arg(row, rule->getName(), rule->getStrValue());
        }
        // Sorted within the row, so the sequence in which the table keeps a row's rules has no
        // influence on the comparison.
        ofRow.sort();
        rules << ofRow;
    }
    return rules;
}

QByteArray TestDemoWindow::solderingFile(const QString& supplier) const
{
    QFile file(mService->getSupplierFilePath(supplier, KVX4DataDef::SolderingRules));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Counts the editor's supplierSelected signal, which must come once when the page is shown and
// once more when the supplier changes.
void TestDemoWindow::solderingPageFitsRows()
{
    auto window = openWindow();
    QVERIFY(window);
    SolderingEditor* editor = window->solderingEditor();
    QVERIFY(editor);
    QCOMPARE(editor->parentWidget(), window->page(DemoWindow::SolderingPageIndex));
    // Attached before the page is first shown, since showing it emits the first signal.
    QSignalSpy selected(editor, SIGNAL(supplierSelected(QString)));
    // Showing the page, and a supplier switch while it is shown, re-fit the rows.
    QTableView* view = showSolderingLevel(*window, 0);
    QVERIFY(view && view->model());
    QCOMPARE(selected.size(), 1);
    QVERIFY(view->model()->rowCount() > 0);
    QTest::keyClick(window->supplierSelector()->supplierBox(), Qt::Key_Down);
    QCOMPARE(selected.size(), 2);
    QCOMPARE(selected.last().first().toString(), SecondSupplier);
    QCOMPARE(editor->getCurrentSupplier(), SecondSupplier);
    // The view stays the same object; the switch only gives it the proxy model of the new
    // supplier.
    QCOMPARE(view->model(), editor->getProxyTableModel(SecondSupplier));
    // No Test button on this page.
    QVERIFY(!editor->findChild<QPushButton*>("testButton"));
}

void TestDemoWindow::solderingEditAtLevelCApplied()
{
    auto window = openWindow();
    QVERIFY(window);
    const QString supplier = mService->getSupplierNames(1).value(0);
    // Level C is the tab with index 2.
    QTableView* view = showSolderingLevel(*window, 2);
    QVERIFY(view && view->model());
    const QString row = view->model()->index(0, SolderingManager::NameColumn).data().toString();
    // Remembered so that the end of the test can show that an edit at one level leaves another
    // level's value alone.
    const QString levelA = storedSolderingRule(supplier, "LevelA", row, "Toe");
    // -3 mil is stored as the text -0.003 in inches.
    QVERIFY(typeIntoCell(view, view->model()->index(0, SolderingManager::ToeColumn), "-3"));
    QVERIFY(window->supplierSelector()->isMarked(supplier));
    // Also proves that the value was not there to begin with; otherwise the check after Save would
    // mean nothing.
    QVERIFY(storedSolderingRule(supplier, "LevelC", row, "Toe") != "-0.003");

    window->setCurrentPage(DemoWindow::DesignPageIndex);
    QVERIFY(window->supplierSelector()->isMarked(supplier));
    // Asks for the soldering part alone, so unsaved data of another kind could not make this pass.
    QVERIFY(mService->hasUnsavedData(supplier, KVX4DataDef::SaveSoldering));
    QVERIFY(storedSolderingRule(supplier, "LevelC", row, "Toe") != "-0.003");
    QTest::mouseClick(window->supplierSelector()->saveButton(), Qt::LeftButton);
    QVERIFY(!window->supplierSelector()->isMarked(supplier));
    QCOMPARE(storedSolderingRule(supplier, "LevelC", row, "Toe"), QString("-0.003"));
    QCOMPARE(storedSolderingRule(supplier, "LevelA", row, "Toe"), levelA);
}

// The order of the rows is common to all levels, so a drag at Level B must show up at A and C as
// well, while each row keeps its own values at each level.
void TestDemoWindow::solderingDragAtLevelBSaved()
{
    auto window = openWindow();
    QVERIFY(window);
    const QString first = mService->getSupplierNames(1).value(0);
    // The first supplier is never touched here, and its file must come out byte for byte the same.
    const QByteArray firstFile = solderingFile(first);
    QTest::keyClick(window->supplierSelector()->supplierBox(), Qt::Key_Down);
    QTableView* view = showSolderingLevel(*window, 1);
    QVERIFY(view && view->model());
    QCOMPARE(window->solderingEditor()->getCurrentSupplier(), SecondSupplier);

    QStringList rows = storedSolderingRows(SecondSupplier);
    // The third row is going to be moved, so there must be at least three.
    QVERIFY(rows.size() >= 3);
    // A snapshot of every level before the drag, from which the expected lists are built
    // afterwards.
    QMap<QString, QStringList> levels;
    for (const QString& level : SolderingManager::levelTableNames())
        levels[level] = storedLevelRules(SecondSupplier, level);
    // The third row dragged to the top at Level B.
    view->verticalHeader()->moveSection(2, 0);
    // The same move on the expected names: a, b, c becomes c, a, b.
    rows.move(2, 0);
    // The model itself has to report the moved row as its first; a header that only draws the
    // sections in another order would not pass.
    QCOMPARE(view->model()->index(0, SolderingManager::NameColumn).data().toString(), rows.first());

    // Save is clicked without leaving the page, so it has to apply the editor's pending order
    // before it writes.
    QTest::mouseClick(window->supplierSelector()->saveButton(), Qt::LeftButton);
    QCOMPARE(storedSolderingRows(SecondSupplier), rows);
    // Every level keeps each row's fillets, in the new order.
    for (const QString& level : SolderingManager::levelTableNames()) {
        QStringList expected;
        // Collects the old lines of each row in the new order. The anchor and the escaped dot stop
        // a row name from also matching a longer name that begins with it, and escape() makes
        // special characters in the name literal.
        for (const QString& row : rows)
            expected << levels[level].filter(QRegularExpression("^" + QRegularExpression::escape(row) + "\\."));
        QCOMPARE(storedLevelRules(SecondSupplier, level), expected);
    }
    QCOMPARE(solderingFile(first), firstFile);

    // A new window reads the new order at every level.
    window.reset();
    // The old window is destroyed first, so the new one has to build its tables from the service
    // rather than from anything the old one kept.
    window = openWindow();
    QVERIFY(window);
    window->supplierSelector()->selectSupplier(SecondSupplier);
    QCOMPARE(window->solderingEditor()->getCurrentSupplier(), SecondSupplier);
    for (int level = 0; level < 3; ++level) {
        QTableView* shown = showSolderingLevel(*window, level);
        QVERIFY(shown && shown->model());
        QCOMPARE(shown->model()->index(0, SolderingManager::NameColumn).data().toString(), rows.first());
    }
}

void TestDemoWindow::editMenuUndoesDeletionAtEveryLevel()
{
    auto window = openWindow();
    QVERIFY(window);
    const QString supplier = mService->getSupplierNames(1).value(0);
    const QByteArray stored = solderingFile(supplier);
    // The deletion is made at Level B; the cast gives null if the view is not a RuleTableView, and
    // the check below catches that.
    auto* view = qobject_cast<RuleTableView*>(showSolderingLevel(*window, 1));
    QVERIFY(view && view->model());
    // The actions follow the tab shown from the event loop.
    QCoreApplication::processEvents();
    SolderingEditor* editor = window->solderingEditor();
    KVX4RuleTable::EditorActions* actions = editor->editorActions();
    // The Edit menu and the toolbar hold the soldering editor's actions, the toolbar's with icons.
    auto* menu = window->findChild<QMenu*>("editMenu");
    auto* toolBar = window->findChild<QToolBar*>("editToolBar");
    QVERIFY(menu && toolBar);
    QVERIFY(menu->actions().contains(actions->action(KVX4RuleTable::EditorActions::Undo)));
    int buttons = 0;
    // Separators are actions as well, so they are skipped; every real button must have an icon and
    // belong to the editor's own set of actions.
    for (QAction* action : toolBar->actions()) {
        if (action->isSeparator())
            continue;
        ++buttons;
        QVERIFY2(!action->icon().isNull(), qPrintable(action->text()));
        QVERIFY(actions->actions().contains(action));
    }
    QCOMPARE(buttons, 7);

    const std::shared_ptr<KVX4RuleTable::RuleTableManager> manager = editor->getSolderingRuleTableManager(supplier);
    QVERIFY(manager);
    // One line per level and row, made of the Toe text and the name found at that position in the
    // level's own list. Comparing two such lists shows a lost value, a lost row or a wrong
    // position at any level.
    const auto levels = [&] {
        QStringList lines;
        for (const QString& level : SolderingManager::levelTableNames())
            for (int row = 0; row < manager->getConditions().size(); ++row)
                lines << level + ": " + manager->getCellText(view->getRuleTableModel()->index(row, SolderingManager::ToeColumn), level, manager->getConditions())
                             + " " + manager->getLeadRuleConditions(level).at(row)->getName();
        return lines;
    };
    const QStringList before = levels();
    int row = 0;
    // Looks for the first row that may be edited; the sample data has to contain one, as nothing
    // else ends the loop.
    while (!manager->getConditions().at(row)->isEditable())
        ++row;
    const QString name = manager->getConditions().at(row)->getName();
    view->setFocus();
    // The row number found is one of the source model, while the view shows a proxy that may sort
    // or filter, so it is mapped before it is selected.
    view->selectRow(static_cast<QAbstractProxyModel*>(view->model())->mapFromSource(view->getRuleTableModel()->index(row, 0)).row());
    // Created before the Delete key is sent, because the deletion asks for confirmation while the
    // key is handled.
    BoxAnswerer answer(QMessageBox::Ok);
    QTest::keyClick(view, Qt::Key_Delete);
    QVERIFY(answer.asked());
    // The snapshot has three lines per row, one for each level, so its size divided by 3 is the
    // number of rows before the deletion.
    QCOMPARE(manager->getConditions().size() + 1, before.size() / 3);
    QVERIFY(window->statusBar()->currentMessage().startsWith("Deleted"));

    // Ctrl+Z is a shortcut, and Qt delivers shortcuts only in the active window, so the window is
    // made active and the focus returned to the table.
    QApplication::setActiveWindow(window.get());
    view->setFocus();
    QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
    // One undo has to bring back the row at its old place with its values at all three levels.
    QCOMPARE(levels(), before);
    QCOMPARE(window->statusBar()->currentMessage(), QString("Undone: delete row %1").arg(name));
    // Nothing is left to store: the file stays as it was.
    QTest::mouseClick(window->supplierSelector()->saveButton(), Qt::LeftButton);
    // Deleting and undoing must leave the same bytes after Save, not just equal rules.
    QCOMPARE(solderingFile(supplier), stored);

    // Another page, another editor's actions.
    window->setCurrentPage(DemoWindow::ClassificationPageIndex);
    QVERIFY(menu->actions().contains(window->classificationEditor()->editorActions()->action(KVX4RuleTable::EditorActions::Undo)));
    // The former editor's Undo must be gone from the menu, or the user could undo changes on a
    // page that is not shown.
    QVERIFY(!menu->actions().contains(actions->action(KVX4RuleTable::EditorActions::Undo)));
}

void TestDemoWindow::solderingDiscardStoresNothing()
{
    auto window = openWindow();
    QVERIFY(window);
    const QString supplier = mService->getSupplierNames(1).value(0);
    const QByteArray before = solderingFile(supplier);
    QTableView* view = showSolderingLevel(*window, 0);
    QVERIFY(view && view->model());
    const QString row = view->model()->index(0, SolderingManager::NameColumn).data().toString();
    const QString toe = storedSolderingRule(supplier, "LevelA", row, "Toe");
    // The page is not left, so the edit is pending in the editor and has not been applied to the
    // service when the window closes.
    QVERIFY(typeIntoCell(view, view->model()->index(0, SolderingManager::ToeColumn), "9"));
    QVERIFY(window->solderingEditor()->editorDataChanged());

    BoxAnswerer discard(QMessageBox::Discard);
    QVERIFY(window->close());
    QVERIFY(discard.asked());
    QCOMPARE(storedSolderingRule(supplier, "LevelA", row, "Toe"), toe);
    QCOMPARE(solderingFile(supplier), before);
    // The service lives longer than the window, so a discarded edit must not remain in it as an
    // unsaved change.
    QVERIFY(!mService->hasUnsavedData(supplier));
}

// One long path through the page: a new package type arriving from the classification page, an
// edit and its tab mark up to Save, then Test and Highlight with their results.
void TestDemoWindow::dprsPageEndToEnd()
{
    auto window = openWindow();
    QVERIFY(window);
    KVX4RuleTable::DprsEditor* editor = window->dprsEditor();
    QVERIFY(editor);
    QCOMPARE(window->page(DemoWindow::DprsPageIndex)->findChild<KVX4RuleTable::DprsEditor*>(), editor);
    SupplierSelector* selector = window->supplierSelector();
    const QString supplier = selector->currentSupplier();
    // Gives empty bytes for a file that cannot be read, so a check that a text is contained then
    // fails.
    auto fileOf = [&](const QString& name, KVX4DataDef::RuleType type) {
        QFile file(mService->getSupplierFilePath(name, type));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    // Lists the tabs that have an icon, which is how the editor marks a changed table. The tabs
    // are numbered like the rule types, so the result can be compared with those constants.
    auto marked = [&] {
        QList<int> tabs;
        for (int index = 0; index < editor->tabWidget()->count(); ++index)
            if (!editor->tabWidget()->tabIcon(index).isNull())
                tabs << index;
        return tabs;
    };

    // A package type typed on the classification page is offered by the DPRS tables once it is applied.
    window->setCurrentPage(DemoWindow::ClassificationPageIndex);
    QTableView* classification = classView(*window);
    QVERIFY(typeIntoCell(classification, classification->model()->index(0, CmpClassManager::PackageTypeColumn),
                         "ZZDEMO-1"));
    // This page change applies the new package type; the DPRS tables must then offer it without a
    // save or a reload.
    window->setCurrentPage(DemoWindow::DprsPageIndex);
    const auto components = editor->getTableManager(supplier, KVX4DataDef::ComponentRules);
    QVERIFY(components);
    QVERIFY(components->getRuleSet().getTermOptionsByName("Package Type").contains("ZZDEMO-1"));
    QVERIFY(editor->getCurrentView()->model()->rowCount() > 0);

    // An edit in Fiducials marks that tab; leaving the tab stores the table, the mark stays until Save.
    editor->tabWidget()->setCurrentIndex(KVX4DataDef::FiducialRules);
    // Fetched after the tab was switched, as it belongs to the current tab; the pointer is used
    // again for Highlight at the end.
    RuleTableView* fiducials = editor->getCurrentView();
    // The column is looked up by its name, so the test does not depend on the column order; a
    // negative result means there is no such column.
    const int refdes = editor->getTableManager(supplier, KVX4DataDef::FiducialRules)->getColumnIndex("Refdes");
    QVERIFY(refdes >= 0);
    QVERIFY(typeIntoCell(fiducials, fiducials->model()->index(0, refdes), "FIDDEMO*"));
    // Pending events are processed first, so the tab icons are up to date when they are read.
    QCoreApplication::processEvents();
    QCOMPARE(marked(), QList<int>{KVX4DataDef::FiducialRules});
    QVERIFY(selector->isMarked(supplier));
    QVERIFY(!fileOf(supplier, KVX4DataDef::FiducialRules).contains("FIDDEMO*"));
    // Leaving the tab passes the table to the service only, which the unchanged file and the
    // unsaved state below confirm together.
    editor->tabWidget()->setCurrentIndex(KVX4DataDef::HoleRules);
    QVERIFY(!fileOf(supplier, KVX4DataDef::FiducialRules).contains("FIDDEMO*"));
    QVERIFY(mService->hasUnsavedData(supplier, KVX4DataDef::SaveDprs));
    QCOMPARE(marked(), QList<int>{KVX4DataDef::FiducialRules});

    // The marks are the supplier's on show.
    selector->selectSupplier(SecondSupplier);
    QCOMPARE(editor->getCurrentSupplier(), SecondSupplier);
    // The second supplier has no edits, so the mark disappears with the switch and must come back
    // when the first supplier is shown again.
    QCOMPARE(marked(), QList<int>());
    selector->selectSupplier(supplier);
    QCOMPARE(marked(), QList<int>{KVX4DataDef::FiducialRules});
    QTest::mouseClick(selector->saveButton(), Qt::LeftButton);
    QCOMPARE(marked(), QList<int>());
    QVERIFY(!selector->isMarked(supplier));
    QVERIFY(!editor->dataHasChanged(supplier));
    QVERIFY(fileOf(supplier, KVX4DataDef::FiducialRules).contains("FIDDEMO*"));
    QVERIFY(!fileOf(SecondSupplier, KVX4DataDef::FiducialRules).contains("FIDDEMO*"));

    // Test: the Fiducial rules on the design, on the Results page.
    editor->tabWidget()->setCurrentIndex(KVX4DataDef::FiducialRules);
    QTest::mouseClick(editor->findChild<QPushButton*>("testButton"), Qt::LeftButton);
    QCOMPARE(window->currentPage(), int(DemoWindow::ResultsPageIndex));
    // The kind of the test follows the tab that was current when the button was clicked.
    QCOMPARE(mService->lastTestKind(), KVX4DataDef::FiducialRules);
    QString error;
    const auto design = KVX4DataDef::Design::read(mRoot + "/designs/sensor_board.json", &error);
    QVERIFY2(design, qPrintable(error));
    int items = 0;
    // Counts the fiducials of the design, which is the total the summary line must give.
    for (const KVX4DataDef::DesignItem& item : design->items)
        items += item.kind == "fiducial";
    QTableWidget* results = window->resultsPage()->resultTable();
    // Here the table lists only items that a rule matched, so its row count is compared with the
    // service's results and not with the total.
    const int matched = mService->lastTestResults().size();
    QVERIFY(matched > 0);
    QCOMPARE(results->rowCount(), matched);
    QCOMPARE(results->item(0, 1)->text(), QStringLiteral("fiducial"));
    const QLabel* summary = window->resultsPage()->findChild<QLabel*>("resultsSummary");
    QVERIFY2(summary->text().startsWith(QStringLiteral("%1 of %2 items").arg(matched).arg(items)),
             qPrintable(summary->text()));
    QVERIFY(window->resultsPage()->findChild<QLabel*>("pageSubtitle")->text().contains("Fiducial"));

    // Lengths among the rule values are shown in the display units, with the unit.
    editor->tabWidget()->setCurrentIndex(KVX4DataDef::ComponentRules);
    QTest::mouseClick(editor->findChild<QPushButton*>("testButton"), Qt::LeftButton);
    QStringList distances;
    for (int row = 0; row < results->rowCount(); ++row) {
        // Column 3 holds all rule values of a match in one text, each as name, colon and value,
        // joined by a semicolon and a space.
        for (const QString& value : results->item(row, 3)->text().split("; ")) {
            if (value.startsWith("Fiducial Distance: "))
                distances << value;
        }
    }
    // Without this check the loop below would pass on an empty list and prove nothing.
    QVERIFY2(!distances.isEmpty(), "no Component rule with a Fiducial Distance matched");
    for (const QString& distance : qAsConst(distances))
        QVERIFY2(distance.endsWith(" mil"), qPrintable(distance));
    // Highlight works on the current tab, so the Fiducial table has to be current again before one
    // of its rules is selected.
    editor->tabWidget()->setCurrentIndex(KVX4DataDef::FiducialRules);

    // Highlight: the items the selected rule matches, the rule named.
    window->setCurrentPage(DemoWindow::DprsPageIndex);
    fiducials->selectRow(0);
    // The model hands out its condition as an untyped pointer through this role, so the cast must
    // name the right type. The object stays the model's and is only read here.
    const auto* condition = static_cast<const BrimelGenerics::Condition*>(
        fiducials->model()->index(0, 0).data(KVX4RuleTable::RuleTableModel::ConditionRole).value<void*>());
    QVERIFY(condition);
    QTest::mouseClick(editor->findChild<QPushButton*>("highLightButton"), Qt::LeftButton);
    QCOMPARE(window->currentPage(), int(DemoWindow::ResultsPageIndex));
    // Only the selected rule was run, so every result must carry its name.
    for (const KVX4DataDef::TestResult& result : mService->lastTestResults())
        QCOMPARE(result.condition, condition->getName());
    QVERIFY(window->resultsPage()->findChild<QLabel*>("pageSubtitle")->text().contains(condition->getName()));
}

// Supplies main() with a QApplication and runs the private slots. The class is declared in this
// source file, so the moc output has to be included below it.
QTEST_MAIN(TestDemoWindow)
#include "tst_demo_window.moc"
