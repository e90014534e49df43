// The shared editor behaviour: the close question and its three answers, discarding (edits are gone and
// never stored later), page changes, save requests, supplier requests, units, the filter slots and the
// labels, through the fixture's minimal concrete editor.
#include "editor_fixture.h"

#include <gen_services.h>
#include <kvx4_datadef.h>

#include <QMessageBox>
#include <QSignalSpy>
#include <QtTest>

using namespace EditorFixture;

namespace {

// The shared behaviour over the fixture's editor with other constants, as the other editors use it.
class VariantBehaviour : public EditorBehaviour
{
public:
    // Works on the editor's own models, so edits made through the editor are visible to this
    // behaviour too. The this pointer is handed out before the object is complete: applied is
    // constructed after the base, so the hooks may store the pointer but must not run until the
    // constructor has finished. The editor has to outlive this object.
    VariantBehaviour(TestEditor* editor, const EditorConstants& constants)
        : EditorBehaviour(editor, constants, &editor->models(), hooksOf(editor, this))
    {
    }
    // Suppliers passed to the applySupplier hook, in call order. The editor's own appliedSuppliers
    // list is not touched by this hook.
    QStringList applied;

private:
    // Static because it runs while the base is still being initialised, when no member may be used
    // yet.
    static EditorHooks hooksOf(TestEditor* editor, VariantBehaviour* self)
    {
        EditorHooks hooks;
        hooks.applySupplier = [editor, self](const QString& supplier, bool reset) {
            // The name is recorded before the model is looked up, so an attempt that fails the
            // check below still shows.
            self->applied << supplier;
            RuleTableModel* model = editor->registerModel(supplier);
            KVX4_CHECK(Module::RuleTableWidgets, model != NULL);
            // The caller's reset flag is passed on to save(), so the caller decides whether the
            // change marks are to be cleared.
            model->save(KVX4DataDef::ClassificationRules, reset, supplier);
        };
        hooks.reloadTable = [editor](const QString& supplier) { editor->updateTable(supplier); };
        return hooks;
    }
};

} // namespace

// Takes the editor through what a host does to it: closing, leaving the page, asking for a save,
// switching supplier and changing units or filters. Edits travel from a supplier's table to the
// service when applied, and from there to disk on a save, and the tests check at which of these
// stages an edit stands. A message box is answered by a BoxAnswerer, and reported failures are
// collected by a Capture, both of which must be alive before the action they watch. Tests of
// optional behaviour copy the editor's constants, change one, and run a VariantBehaviour over the
// same models.
class TstEditorClose : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void closeWithoutChangesAsksNothing_data();
    void closeWithoutChangesAsksNothing();
    void closeWithChanges_data();
    void closeWithChanges();
    void questionText();
    void discardThenPageChangeStoresNothing();
    void applyOnCloseWritesNothing();
    void focusLost_data();
    void focusLost();
    void saveSupplierRequest();
    void saveSupplierRequestReportsFailure();
    void supplierRequestClearsFiltersAndLoads();
    void unitsChanged_data();
    void unitsChanged();
    void unitsChangeRedrawsCells();
    void columnFilterSlots();
    void filterLineAndCount();
    void infoText();
    void editThroughLineEdit();
    void saveRequestWithoutEdits_data();
    void saveRequestWithoutEdits();
    void unitsWithoutView_data();
    void unitsWithoutView();
    void unitsProviderWithoutModel_data();
    void unitsProviderWithoutModel();
    void filterLineWithoutProxy_data();
    void filterLineWithoutProxy();

private:
    void editPitch(const QString& supplier, const QString& value);
    // Declared before mEditor so that the editor is destroyed first.
    std::unique_ptr<DataRoot> mRoot;
    std::unique_ptr<TestEditor> mEditor;
};

// Three suppliers let a test edit two and still have one that must stay untouched. The editor is
// shown because the close tests look at its visibility.
void TstEditorClose::init()
{
    gui__x_windows_set_off(true);
    mRoot = std::make_unique<DataRoot>(QStringList{"Alpha", "Beta", "Gamma"});
    QVERIFY(mRoot->isValid());
    mEditor = std::make_unique<TestEditor>();
    mEditor->resize(700, 400);
    mEditor->show();
}

void TstEditorClose::cleanup()
{
    // A test that replaces the editor may have left this null.
    if (mEditor) {
        // Whatever is left unapplied is dropped so that closing asks nothing.
        BoxAnswerer discard(QMessageBox::Discard);
        mEditor->close();
    }
    mEditor.reset();
    mRoot.reset();
}

// Changes the Pitch of a supplier's first row, condition c1, and makes sure the edit was noticed.
// The stored value is 0.05, so callers pass something else. A failed check returns from this
// helper alone, and the calling test runs on, already marked as failed.
void TstEditorClose::editPitch(const QString& supplier, const QString& value)
{
    RuleTableSortFilterProxyModel* proxy = mEditor->getProxyTableModel(supplier);
    QVERIFY(proxy);
    QVERIFY(proxy->setTermDataAt(proxy->index(0, PitchCol), value, 8, Qt::EditRole));
    QVERIFY(mEditor->dataHasChanged(supplier));
}

void TstEditorClose::closeWithoutChangesAsksNothing_data()
{
    QTest::addColumn<QStringList>("suppliers");
    QTest::newRow("no suppliers") << QStringList();
    QTest::newRow("no changed supplier") << QStringList{"Alpha", "Beta"};
}

void TstEditorClose::closeWithoutChangesAsksNothing()
{
    QFETCH(QStringList, suppliers);
    // The editor is dropped before its root, and the old root before the new one is made.
    mEditor.reset();
    mRoot.reset(); // the old root restores its predecessor when it goes
    mRoot = std::make_unique<DataRoot>(suppliers);
    mEditor = std::make_unique<TestEditor>();
    mEditor->show();
    // Cancel is the telling answer here: an unexpected question would also keep the editor open,
    // so both close() and the count would fail.
    BoxAnswerer answerer(QMessageBox::Cancel);
    QVERIFY(mEditor->close());
    QCOMPARE(answerer.asked(), 0);
    QVERIFY(!mEditor->isVisible());
}

void TstEditorClose::closeWithChanges_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<bool>("stored");
    QTest::addColumn<bool>("stillChanged");
    // Applying on close stores the edits but leaves the model's modified flag to the next save request.
    QTest::newRow("apply") << int(QMessageBox::Apply) << true << true << true;
    // Discard and Cancel both leave the service as it was. They differ in that Discard closes and
    // clears the change marks, while Cancel keeps the editor open with its edits.
    QTest::newRow("discard") << int(QMessageBox::Discard) << true << false << false;
    QTest::newRow("cancel") << int(QMessageBox::Cancel) << false << false << true;
}

// Edits two suppliers and closes once. A single question covers both, and the answer decides
// whether both are stored or neither is.
void TstEditorClose::closeWithChanges()
{
    QFETCH(int, button);
    QFETCH(bool, closes);
    QFETCH(bool, stored);
    QFETCH(bool, stillChanged);
    const QByteArray gammaBefore = mRoot->fileContent("Gamma");
    editPitch("Alpha", "0.07");
    editPitch("Beta", "0.08");
    // Created after the edits, so it counts signals from closing alone.
    QSignalSpy completed(mEditor.get(), SIGNAL(editCompleted(QString)));

    BoxAnswerer answerer(button);
    QCOMPARE(mEditor->close(), closes);
    QCOMPARE(answerer.asked(), 1);
    QCOMPARE(mEditor->isVisible(), !closes);

    // With Apply the service holds 0.07, otherwise the original 0.05. Beta is checked the same way
    // with 0.08.
    QCOMPARE(storedCondition("Alpha", "c1")->getTerm("Pitch")->getNumericValues().value(0), stored ? 0.07 : 0.05);
    QCOMPARE(storedCondition("Beta", "c1")->getTerm("Pitch")->getNumericValues().value(0), stored ? 0.08 : 0.05);
    // The outer brackets are needed: QCOMPARE is a macro, and the comma inside the braces would
    // otherwise split the argument. The list also fixes the order, Alpha before Beta.
    QCOMPARE(mEditor->appliedSuppliers, (stored ? QStringList{"Alpha", "Beta"} : QStringList()));
    // One editCompleted signal for each of the two stored suppliers.
    QCOMPARE(completed.count(), stored ? 2 : 0);
    QCOMPARE(mEditor->editorDataChanged(), stillChanged);
    QCOMPARE(mEditor->dataHasChanged("Alpha"), stillChanged);
    // Gamma had no edits, so its file must be the same whichever button was pressed.
    QCOMPARE(mRoot->fileContent("Gamma"), gammaBefore);
}

void TstEditorClose::questionText()
{
    editPitch("Beta", "0.08");
    BoxAnswerer answerer(QMessageBox::Cancel);
    QVERIFY(!mEditor->close());
    QCOMPARE(answerer.asked(), 1);
    // value(0) gives an empty string when nothing was asked, so the comparison fails cleanly where
    // an index would go out of range.
    QCOMPARE(answerer.titles().value(0), QStringLiteral("Trelliset"));
    QCOMPARE(answerer.texts().value(0),
             QStringLiteral("Changes have been made.\nClick 'Apply' to apply data before closing."));
}

void TstEditorClose::discardThenPageChangeStoresNothing()
{
    const QByteArray alphaBefore = mRoot->fileContent("Alpha");
    const QByteArray betaBefore = mRoot->fileContent("Beta");
    editPitch("Alpha", "0.07");
    editPitch("Beta", "0.08");
    {
        // The answerer is confined to this block, so it covers the first close and nothing after
        // it.
        BoxAnswerer answerer(QMessageBox::Discard);
        QVERIFY(mEditor->close());
        QCOMPARE(answerer.asked(), 1);
    }
    QVERIFY(!mEditor->editorDataChanged());

    // The host shows the editor again and changes pages: nothing discarded comes back or is stored.
    mEditor->show();
    // Page 0 is not the editor's own page, so this call would store pending edits if there were
    // any. applyEditorData() then tries the apply-all route as well.
    mEditor->focusLost(0);
    mEditor->applyEditorData();
    // An empty list shows that neither route found anything to store.
    QVERIFY(mEditor->appliedSuppliers.isEmpty());
    QCOMPARE(mRoot->fileContent("Alpha"), alphaBefore);
    QCOMPARE(mRoot->fileContent("Beta"), betaBefore);
    QCOMPARE(storedCondition("Alpha", "c1")->getTerm("Pitch")->getNumericValues().value(0), 0.05);

    // The supplier on show has its stored table again.
    QAbstractItemModel* shown = mEditor->getCurrentView()->model();
    QVERIFY(shown);
    QCOMPARE(shown, mEditor->getProxyTableModel("Alpha"));
    auto* model = qobject_cast<RuleTableModel*>(mEditor->getProxyTableModel("Alpha")->sourceModel());
    // Reads the table in memory, not the service: the discarded 0.07 must be gone from the model
    // too, or a later edit could store it along with its own value.
    QCOMPARE(termValue(*model->getRuleTableManager(), 0, "Pitch"), QStringLiteral("0.05"));
}

// Apply on close hands the edits to the service and writes nothing: a folder that cannot be written
// does not stop it, and the edits wait there, unsaved, for the host's save.
void TstEditorClose::applyOnCloseWritesNothing()
{
    Capture capture;
    editPitch("Beta", "0.08");
    // The folder is replaced by a plain file of the same name. Nothing can be created below a
    // file, so writing there fails whatever rights the user running the test has.
    QVERIFY(QDir(mRoot->path() + "/suppliers/Beta").removeRecursively());
    QFile blocker(mRoot->path() + "/suppliers/Beta");
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    BoxAnswerer answerer(QMessageBox::Apply);
    QVERIFY(mEditor->close());
    QCOMPARE(answerer.asked(), 1);
    QVERIFY(capture.boxes().isEmpty());
    KVX4DataDef::SingleToneManager* service = KVX4DataDef::SingleToneManager::GetInstance();
    // The edit has reached the service but not the disk, which is what hasUnsavedData() reports.
    QVERIFY(service->hasUnsavedData("Beta"));
    QCOMPARE(storedCondition("Beta", "c1")->getTerm("Pitch")->getNumericValues().value(0), 0.08);
    // The file went with the folder: a change on disk; overwriting it fails on the blocked folder.
    QCOMPARE(service->saveSupplierData("Beta", KVX4DataDef::SaveClassification), int(KVX4DataDef::StatusChangedOnDisk));
    // Overwriting gets past the changed-on-disk answer and tries the actual write, which is why
    // the status differs from the one above.
    QCOMPARE(service->saveSupplierData("Beta", KVX4DataDef::SaveClassification, KVX4DataDef::SaveOverwrite),
             int(KVX4DataDef::StatusWriteFailed));
    // Two failed saves must not drop the data, so that a later attempt can still write it.
    QVERIFY(service->hasUnsavedData("Beta"));
}

// The page number is the page being shown. The editor's own page means that it has not been left,
// so nothing is applied, while another page or -1 applies the edits.
void TstEditorClose::focusLost_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<bool>("applies");
    QTest::newRow("own page") << int(TestEditor::OwnPage) << false;
    QTest::newRow("other page") << 0 << true;
    QTest::newRow("apply all") << -1 << true;
}

void TstEditorClose::focusLost()
{
    QFETCH(int, page);
    QFETCH(bool, applies);
    editPitch("Alpha", "0.09");
    QSignalSpy completed(mEditor.get(), SIGNAL(editCompleted(QString)));
    mEditor->focusLost(page);
    // The store changes to 0.09 when the page counts as left and otherwise keeps 0.05.
    QCOMPARE(storedCondition("Alpha", "c1")->getTerm("Pitch")->getNumericValues().value(0), applies ? 0.09 : 0.05);
    // One supplier was edited, so one signal is expected, and the next check makes sure that it
    // names Alpha.
    QCOMPARE(completed.count(), applies ? 1 : 0);
    if (applies)
        QCOMPARE(completed.at(0).at(0).toString(), QStringLiteral("Alpha"));
}

void TstEditorClose::saveSupplierRequest()
{
    editPitch("Beta", "0.06");
    mEditor->saveSupplierRequestSlot("Alpha"); // no edits: nothing happens
    QVERIFY(mEditor->appliedSuppliers.isEmpty());

    mEditor->saveSupplierRequestSlot("Beta");
    QCOMPARE(mEditor->appliedSuppliers, QStringList{"Beta"});
    QCOMPARE(storedCondition("Beta", "c1")->getTerm("Pitch")->getNumericValues().value(0), 0.06);
    // A save request clears the change marks, unlike Apply on close, which leaves them set.
    QVERIFY(!mEditor->dataHasChanged("Beta"));
    // The service has nothing left to write, so the request went through to disk and did not stop
    // at the service.
    QVERIFY(!KVX4DataDef::SingleToneManager::GetInstance()->hasUnsavedData("Beta"));
}

void TstEditorClose::saveSupplierRequestReportsFailure()
{
    Capture capture;
    // A supplier without a table has no edits: the change test builds no model and nothing is stored.
    mEditor->saveSupplierRequestSlot("Nope");
    QVERIFY(capture.boxes().isEmpty());
    QVERIFY(mEditor->appliedSuppliers.isEmpty());
    QVERIFY(!mEditor->hasModel("Nope"));

    // A store that fails is reported and keeps the edits marked for the next attempt.
    editPitch("Beta", "0.06");
    // Puts a file where the folder was, so that the save has to fail.
    QVERIFY(QDir(mRoot->path() + "/suppliers/Beta").removeRecursively());
    QFile blocker(mRoot->path() + "/suppliers/Beta");
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // Remembers how many boxes there are, so that the check after the save counts the new one
    // alone.
    const int boxes = capture.boxes().size();
    mEditor->saveSupplierRequestSlot("Beta");
    QCOMPARE(capture.boxes().size(), boxes + 1);
    // The file went with the folder: the box says why nothing was saved.
    QVERIFY2(capture.boxes().last().contains("changed on disk since it was read (code 877010)"),
             qPrintable(capture.boxes().last()));
    // The marks are cleared on success only. With them still set, the next save request takes Beta
    // up again.
    QVERIFY(mEditor->dataHasChanged("Beta"));
    QVERIFY(KVX4DataDef::SingleToneManager::GetInstance()->hasUnsavedData("Beta"));
}

void TstEditorClose::supplierRequestClearsFiltersAndLoads()
{
    QStringList items{"so"};
    // One of Alpha's three rows has the base type "so", so the filter leaves a single row.
    mEditor->onRuleTableView_filterChangedNotification(BaseTypeCol, items);
    QCOMPARE(mEditor->getProxyTableModel("Alpha")->rowCount(), 1);

    mEditor->onParentEditor_setSupplierRequest("Gamma");
    QCOMPARE(mEditor->getCurrentSupplier(), QStringLiteral("Gamma"));
    QCOMPARE(mEditor->getCurrentView()->model(), mEditor->getProxyTableModel("Gamma"));
    // Back to three rows: the switch to Gamma dropped the filter on the supplier that was left.
    QCOMPARE(mEditor->getProxyTableModel("Alpha")->rowCount(), 3);

    // Switching applies nothing and asks nothing: the edits wait in their own supplier.
    editPitch("Gamma", "0.01");
    mEditor->onParentEditor_setSupplierRequest("Alpha");
    QVERIFY(mEditor->dataHasChanged("Gamma"));
    QVERIFY(mEditor->appliedSuppliers.isEmpty());
}

// Host units of 0 stay 0. The values 1 and 2 both end as 1, so an unfamiliar host value is treated
// like metric.
void TstEditorClose::unitsChanged_data()
{
    QTest::addColumn<int>("hostUnits");
    QTest::addColumn<int>("units");
    QTest::newRow("imperial") << 0 << 0;
    QTest::newRow("metric") << 1 << 1;
    QTest::newRow("other") << 2 << 1;
}

void TstEditorClose::unitsChanged()
{
    QFETCH(int, hostUnits);
    QFETCH(int, units);
    // Starts from 4, which no row expects, so a notification that did nothing would be caught.
    mEditor->setUnits(BrimelGenerics::Units::UnitsEnum(4));
    // Calling by name also proves that the method is known to the meta-object with this exact
    // argument type. invokeMethod returns false if it is not.
    QVERIFY(QMetaObject::invokeMethod(mEditor.get(), "parentViewer_unitsChanged",
                                      Q_ARG(gen_units_enum, gen_units_enum(hostUnits))));
    QCOMPARE(int(mEditor->getUnits()), units);
}

void TstEditorClose::unitsChangeRedrawsCells()
{
    RuleTableSortFilterProxyModel* proxy = mEditor->getProxyTableModel("Alpha");
    mEditor->parentViewer_unitsChanged(GEN_UNITS_IMPERIAL);
    const QString imperial = proxy->index(0, PitchCol).data().toString();
    // Attached after the first units change, so just the switch to metric is counted.
    QSignalSpy redraw(proxy, SIGNAL(dataChanged(QModelIndex, QModelIndex, QVector<int>)));
    mEditor->parentViewer_unitsChanged(GEN_UNITS_METRIC);
    // One signal covers the whole table, from the first cell to row 2 and the last column, instead
    // of one signal for each cell.
    QCOMPARE(redraw.count(), 1);
    QCOMPARE(redraw.at(0).at(0).value<QModelIndex>(), proxy->index(0, 0));
    QCOMPARE(redraw.at(0).at(1).value<QModelIndex>(), proxy->index(2, ColumnCount - 1));
    const QString metric = proxy->index(0, PitchCol).data().toString();
    // 0.05 in is 50 mil or 1.27 mm.
    QVERIFY2(imperial.contains("50"), qPrintable(imperial));
    QVERIFY2(metric.contains("1.27"), qPrintable(metric));
}

void TstEditorClose::columnFilterSlots()
{
    RuleTableSortFilterProxyModel* proxy = mEditor->getProxyTableModel("Alpha");
    RuleTableView* view = mEditor->getCurrentView();
    QStringList values;
    // The slot fills the list passed in, here with the three different base types of the column.
    mEditor->onRuleTableView_filterableItemListRequest(BaseTypeCol, values);
    QCOMPARE(values.size(), 3);
    QVERIFY(values.contains("so") && values.contains("qfp") && values.contains("bga"));

    // Two of three values are selected, so the qfp row is hidden and two rows remain.
    QStringList selected{"so", "bga"};
    mEditor->onRuleTableView_filterChangedNotification(BaseTypeCol, selected);
    QCOMPARE(proxy->rowCount(), 2);
    QVERIFY(!proxy->getColumnFilterItems(BaseTypeCol).isEmpty());
    // The slot updates the header mark as well as the proxy, so no separate redraw is needed.
    QVERIFY(view->isColumnFiltered(BaseTypeCol));

    mEditor->onRuleTableView_sortColumnRequest(BaseTypeCol, 0);
    // Sorting acts on the filtered rows: of so and bga, ascending order puts bga first.
    QCOMPARE(proxy->index(0, BaseTypeCol).data().toString(), QStringLiteral("bga"));

    mEditor->onRuleTableView_filterClearedNotification(BaseTypeCol);
    QCOMPARE(proxy->rowCount(), 3);
    QVERIFY(proxy->getColumnFilterItems(BaseTypeCol).isEmpty());
}

// The column filter and the text line both let the qfp row through, so the label has to read 1 of
// 3. The second number counts the rows before filtering. The double spaces belong to the expected
// text.
void TstEditorClose::filterLineAndCount()
{
    QStringList selected{"qfp"};
    mEditor->onRuleTableView_filterChangedNotification(BaseTypeCol, selected);
    mEditor->onFilterLineEdit_textChanged("qfp");
    QCOMPARE(mEditor->countLabel()->text(), QStringLiteral("1  rows (out of  3)"));
    // Painting must be back on after the filter has been applied, or the view would stop
    // refreshing.
    QVERIFY(mEditor->getCurrentView()->updatesEnabled());

    // The clear button drops every column filter.
    mEditor->on_clearFilterToolButton_clicked();
    QCOMPARE(mEditor->getProxyTableModel("Alpha")->rowCount(), 3);
    mEditor->setCountText();
    QCOMPARE(mEditor->countLabel()->text(), QStringLiteral("3  rows (out of  3)"));
}

void TstEditorClose::infoText()
{
    mEditor->infoText("Enter number ");
    // The trailing space must survive, since the text is passed to the label unaltered.
    QCOMPARE(mEditor->infoLabel()->text(), QStringLiteral("Enter number "));
}

// Enters a value as a user would: open the cell editor, type, commit, close, leave the page. The
// input "<= 30 mil" carries an operator and a unit, so it has to end up as operator code 5 and the
// value 0.03 in inches.
void TstEditorClose::editThroughLineEdit()
{
    QVERIFY(QTest::qWaitForWindowExposed(mEditor.get()));
    mEditor->parentViewer_unitsChanged(GEN_UNITS_IMPERIAL);
    RuleTableView* view = mEditor->getCurrentView();
    const QModelIndex pitch = view->model()->index(1, PitchCol);
    view->setCurrentIndex(pitch);
    view->edit(pitch);
    // Item views create their cell editors as children of the viewport, so the line edit is looked
    // up there.
    auto* lineEdit = view->viewport()->findChild<LineEdit*>();
    QVERIFY(lineEdit);
    lineEdit->setText("<= 30 mil");
    QCOMPARE(lineEdit->mOpCode, 5);
    // commitData and closeEditor are protected slots of the view, so they are called by name. The
    // commit has to come first, while the editor still holds the text.
    QVERIFY(QMetaObject::invokeMethod(view, "commitData", Q_ARG(QWidget*, lineEdit)));
    QVERIFY(QMetaObject::invokeMethod(view, "closeEditor", Q_ARG(QWidget*, lineEdit),
                                      Q_ARG(QAbstractItemDelegate::EndEditHint, QAbstractItemDelegate::NoHint)));

    // The proxy is neither sorted nor filtered here, so row 1 in the view is also row 1 of the
    // source model.
    auto* model = qobject_cast<RuleTableModel*>(mEditor->getProxyTableModel("Alpha")->sourceModel());
    QCOMPARE(termValue(*model->getRuleTableManager(), 1, "Pitch"), QStringLiteral("0.03"));
    QVERIFY(model->isRowChanged(model->index(1, 0)));

    // Leaving the page stores it.
    mEditor->focusLost(0);
    const BrimelGenerics::Term* stored = storedCondition("Alpha", "c2")->getTerm("Pitch");
    QCOMPARE(stored->getNumericValues().value(0), 0.03);
    // The operator must be stored together with the number, as 0.03 alone would be a different
    // rule.
    QCOMPARE(int(stored->getOpCode()), 5);
}

void TstEditorClose::saveRequestWithoutEdits_data()
{
    QTest::addColumn<bool>("onlyWhenChanged");
    QTest::newRow("only when changed") << true;
    QTest::newRow("always") << false;
}

void TstEditorClose::saveRequestWithoutEdits()
{
    QFETCH(bool, onlyWhenChanged);
    // This is a copy, so changing a constant affects the variant below and not the editor's own
    // behaviour.
    EditorConstants constants = mEditor->behaviour().constants();
    constants.saveOnlyWhenChanged = onlyWhenChanged;
    VariantBehaviour behaviour(mEditor.get(), constants);
    behaviour.saveSupplierRequestSlot("Beta");
    // Beta has no edits. With the flag on, the request ends at the change test, and with it off,
    // Beta is applied all the same.
    QCOMPARE(behaviour.applied, onlyWhenChanged ? QStringList() : QStringList{"Beta"});
    QVERIFY(!mEditor->dataHasChanged("Beta"));
}

void TstEditorClose::unitsWithoutView_data()
{
    QTest::addColumn<bool>("needView");
    QTest::newRow("view required") << true;
    QTest::newRow("view optional") << false;
}

// Sets the units while there is no current view. When the view is required, the call logs the
// failed check and throws, and when it is optional, it returns normally.
void TstEditorClose::unitsWithoutView()
{
    QFETCH(bool, needView);
    Capture capture;
    EditorConstants constants = mEditor->behaviour().constants();
    constants.unitsNeedView = needView;
    VariantBehaviour behaviour(mEditor.get(), constants);
    mEditor->viewHidden = true;
    bool thrown = false;
    try {
        behaviour.setUnits(BrimelGenerics::Units::UnitsEnum(1));
    } catch (const InternalException& e) {
        // The code is compared too, so an InternalException for some other reason leaves thrown
        // false and fails the test.
        thrown = e.getCode() == 876001;
    }
    QCOMPARE(thrown, needView);
    QCOMPARE(capture.logged("(currentView != NULL) at kvx4_ruletablewidgets"), needView);
    // The units are stored before the view is asked for.
    QCOMPARE(int(mEditor->getUnits()), 1);

    // The host's notification reports the failure of the editor's own setUnits (a view required)
    // instead of passing it on.
    QVERIFY(capture.boxes().isEmpty());
    mEditor->parentViewer_unitsChanged(GEN_UNITS_IMPERIAL);
    // The units were 1 after the call above, so 0 shows that the new value was stored although the
    // notification then failed.
    QCOMPARE(int(mEditor->getUnits()), 0);
    // The exception ended in one message box and did not reach the host.
    QCOMPARE(capture.boxes().size(), 1);
}

void TstEditorClose::unitsProviderWithoutModel_data()
{
    QTest::addColumn<bool>("lenient");
    QTest::newRow("lenient") << true;
    QTest::newRow("strict") << false;
}

// A view without a model has nothing that could take the units provider. The lenient setting
// accepts that, while the strict one logs the failed check and throws.
void TstEditorClose::unitsProviderWithoutModel()
{
    QFETCH(bool, lenient);
    Capture capture;
    EditorConstants constants = mEditor->behaviour().constants();
    constants.lenientUnitsProvider = lenient;
    VariantBehaviour behaviour(mEditor.get(), constants);
    RuleTableView bare;
    bool thrown = false;
    try {
        behaviour.setUnitsProvider(&bare, mEditor.get());
    } catch (const InternalException&) {
        thrown = true;
    }
    QCOMPARE(thrown, !lenient);
    QCOMPARE(capture.logged("(model != NULL)"), !lenient);
    // Holds in both rows: the provider is remembered before the model is checked, so it is set
    // even when the call throws.
    QCOMPARE(behaviour.unitsProvider(), static_cast<BrimelGenerics::UnitsSensitiveEntity_Interface*>(mEditor.get()));
}

// The flag decides whether a missing proxy is logged as a failed check or passed over silently.
// The view must stay usable either way.
void TstEditorClose::filterLineWithoutProxy_data()
{
    QTest::addColumn<bool>("checksProxy");
    QTest::newRow("proxy checked") << true;
    QTest::newRow("proxy not checked") << false;
}

void TstEditorClose::filterLineWithoutProxy()
{
    QFETCH(bool, checksProxy);
    EditorConstants constants = mEditor->behaviour().constants();
    constants.filterLineChecksProxy = checksProxy;
    VariantBehaviour behaviour(mEditor.get(), constants);
    // A current supplier without a table has no proxy (its load is reported).
    mEditor->onParentEditor_setSupplierRequest("Nope");
    // Created after the switch to "Nope", so the report about that failed load is not mixed with
    // the messages checked here.
    Capture capture;
    behaviour.onFilterLineEdit_textChanged("so");
    QCOMPARE(capture.logged("(proxyModel != 0) at kvx4_ruletablewidgets"), checksProxy);
    // The early way out must leave painting enabled as well, or the view would stay frozen.
    QVERIFY(mEditor->getCurrentView()->updatesEnabled());
    // The proxies of the other suppliers are left alone.
    QCOMPARE(mEditor->getProxyTableModel("Alpha")->rowCount(), 3);

    mEditor->viewHidden = true;
    behaviour.onFilterLineEdit_textChanged("so");
    // A missing view is logged in both rows, as the flag concerns the proxy alone.
    QVERIFY(capture.logged("(currentView != 0) at kvx4_ruletablewidgets"));
    // Gives the editor its view back before cleanup() closes it.
    mEditor->viewHidden = false;
}

// This file and the base tests each have their own main(), so they have to be built as separate
// programs.
QTEST_MAIN(TstEditorClose)
#include "tst_editor_close.moc"
