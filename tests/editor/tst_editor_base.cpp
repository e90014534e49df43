// The editor base: change detection, applying and resetting, sorting, column widths, filter headers,
// the parent editor and the host signal, through the fixture's minimal concrete editor.
#include "editor_fixture.h"

#include <gen_services.h>
#include <kvx4_datadef.h>

#include <QHeaderView>
#include <QMessageBox>
#include <QSignalSpy>
#include <QtTest>

using namespace EditorFixture;

// Drives a TestEditor, the fixture's concrete editor, over two suppliers, Alpha and Beta, and
// compares what the editor, its proxies, its view and the data service say afterwards. QtTest runs
// init() before and cleanup() after each test function and each data row, so a test starts with a
// fresh DataRoot and an unedited editor. Edits enter through a supplier's proxy table, show up as
// change marks, and reach the service when the editor applies them. The editor depends on the
// root, so the root is built first and destroyed last, also where a test swaps both.
class TstEditorBase : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void unitsInterfaceMetaCast();
    void changeDetection_data();
    void changeDetection();
    void editorDataChangedSkipsUndefinedSuppliers();
    void applyEditorDataWithoutSuppliers();
    void applyEditorDataAppliesChangedSuppliers();
    void applyTableForSupplier();
    void sortOrders_data();
    void sortOrders();
    void updateFilterWidgetWidths();
    void updateFilterWidgetOff();
    void redrawFilterHeaders();
    void redrawFilterHeadersWithoutModel();
    void dataChangedRequestAlwaysTrue();
    void setParentConnectsSupplierRequests();

private:
    std::shared_ptr<TestManager> managerOf(const QString& supplier);
    // Declared before mEditor: members are destroyed in reverse order, so the editor goes while
    // its data root still exists.
    std::unique_ptr<DataRoot> mRoot;
    std::unique_ptr<TestEditor> mEditor;
};

void TstEditorBase::init()
{
    gui__x_windows_set_off(true);
    mRoot = std::make_unique<DataRoot>(QStringList{"Alpha", "Beta"});
    // QVERIFY returns from init() on failure, which leaves mEditor null.
    QVERIFY(mRoot->isValid());
    mEditor = std::make_unique<TestEditor>();
    mEditor->resize(700, 400);
}

void TstEditorBase::cleanup()
{
    // The editor can be null here, for example when a test dropped it and then failed before
    // building the next one.
    if (mEditor) {
        // Whatever is left unapplied is dropped so that closing asks nothing.
        BoxAnswerer discard(QMessageBox::Discard);
        mEditor->close();
    }
    // The editor goes before the root, in the opposite order to init(), so that its models don't
    // outlive the data they were loaded from.
    mEditor.reset();
    mRoot.reset();
}

// Gives the table manager behind a supplier's model as the fixture's own type. The result is null
// when there is no model or when the manager is of another type, so callers check it before use.
std::shared_ptr<TestManager> TstEditorBase::managerOf(const QString& supplier)
{
    RuleTableModel* model = mEditor->registerModel(supplier);
    return model ? std::dynamic_pointer_cast<TestManager>(model->getRuleTableManager()) : nullptr;
}

// The editor inherits the units interface beside its QObject base, so the two pointers may hold
// different addresses. qt_metacast returns an untyped pointer and must therefore give the address
// of the interface part, which the static_cast supplies for comparison. An editor address returned
// instead would make calls through the interface go wrong.
void TstEditorBase::unitsInterfaceMetaCast()
{
    RuleTableEditor* editor = mEditor.get();
    auto* units = static_cast<BrimelGenerics::UnitsSensitiveEntity_Interface*>(editor);
    QCOMPARE(editor->qt_metacast("UnitsSensitiveEntity_Interface"), static_cast<void*>(units));
    // qobject_cast to an interface goes through qt_metacast, so this checks the same answer by the
    // route that normal callers take.
    QCOMPARE(qobject_cast<BrimelGenerics::UnitsSensitiveEntity_Interface*>(editor), units);
    QVERIFY(editor->qt_metacast("SomethingElse_Interface") == nullptr);
}

// The three marks are independent ways for a supplier to count as changed. The "nothing" row
// passes an empty mark, which matches no branch of the test and serves as the control.
void TstEditorBase::changeDetection_data()
{
    QTest::addColumn<QString>("mark");
    QTest::newRow("nothing") << "";
    QTest::newRow("model flag") << "model";
    QTest::newRow("row flag") << "row";
    QTest::newRow("rule set state") << "ruleset";
}

// Marks Beta in one way and asks three questions: is Beta changed, is Alpha changed, is the editor
// as a whole changed. Alpha must stay unchanged in all four rows, which shows that a mark belongs
// to its own supplier.
void TstEditorBase::changeDetection()
{
    QFETCH(QString, mark);
    RuleTableModel* model = mEditor->registerModel("Beta");
    QVERIFY(model);
    std::shared_ptr<TestManager> manager = managerOf("Beta");
    QVERIFY(manager);
    // Loading a model must not count as an edit, or the checks below would prove nothing.
    QVERIFY(!mEditor->editorDataChanged());

    if (mark == "model") {
        model->setModified(true);
    } else if (mark == "row") {
        manager->getConditions().at(1)->dataChanged(true);
    } else if (mark == "ruleset") {
        // Adds the condition straight to the working set, past the model, so the manager itself
        // has to notice that its rules differ.
        manager->workingSet().addCondition(BrimelGenerics::Condition(QStringLiteral("extra"), 9));
        QVERIFY(manager->isChanged());
    }
    // An empty mark gives false, while "model", "row" and "ruleset" give true.
    const bool changed = !mark.isEmpty();
    QCOMPARE(mEditor->dataHasChanged("Beta"), changed);
    QCOMPARE(mEditor->dataHasChanged("Alpha"), false);
    QCOMPARE(mEditor->editorDataChanged(), changed);

    // Reset as saved clears all three marks, and says false although it worked.
    QCOMPARE(mEditor->resetAsSaved(model), false);
    QVERIFY(!model->isModified());
    // Looks at row 1 again because that is the row the "row" case marked.
    QVERIFY(!manager->getConditions().at(1)->dataChanged());
    QVERIFY(!manager->isChanged());
    QCOMPARE(mEditor->dataHasChanged("Beta"), false);
    QCOMPARE(mEditor->editorDataChanged(), false);
}

void TstEditorBase::editorDataChangedSkipsUndefinedSuppliers()
{
    // A name the service does not define is never asked about (it would fail to get a model).
    Capture capture;
    mEditor->registerModel("Alpha")->setModified(true);
    QVERIFY(mEditor->editorDataChanged());
    // Applying an unknown name must return quietly: no model is created for it and no message box
    // appears.
    mEditor->applyTableForSupplier("Nope");
    QVERIFY(!mEditor->hasModel("Nope"));
    QVERIFY(capture.boxes().isEmpty());
}

void TstEditorBase::applyEditorDataWithoutSuppliers()
{
    // Both are dropped by hand, editor first. Assigning a new root directly would construct it
    // before the old one was destroyed, and the old one would then restore its predecessor over
    // the new root.
    mEditor.reset();
    mRoot.reset(); // the old root restores its predecessor when it goes
    mRoot = std::make_unique<DataRoot>(QStringList());
    QVERIFY(mRoot->isValid());
    mEditor = std::make_unique<TestEditor>();
    // Building the editor may already ask for models, so the counter starts again here and covers
    // just the calls below.
    mEditor->tableModelRequests = 0;

    QVERIFY(!mEditor->editorDataChanged());
    mEditor->applyEditorData();
    // applyEditorData() works by calling focusLost(-1), once, even when there is no supplier to
    // apply.
    QCOMPARE(mEditor->focusLostCalls, QList<int>{-1});
    QCOMPARE(mEditor->tableModelRequests, 0);
    QVERIFY(mEditor->appliedSuppliers.isEmpty());
}

// Follows one edit the whole way: proxy cell, change mark, applyEditorData(), then the condition
// held by the service. Alpha's file is read beforehand to show that an unchanged supplier is
// skipped.
void TstEditorBase::applyEditorDataAppliesChangedSuppliers()
{
    const QByteArray alphaBefore = mRoot->fileContent("Alpha");
    RuleTableSortFilterProxyModel* proxy = mEditor->getProxyTableModel("Beta");
    QVERIFY(proxy);
    QVERIFY(proxy->setTermDataAt(proxy->index(0, PitchCol), QStringLiteral("0.07"), 8, Qt::EditRole));
    QVERIFY(mEditor->dataHasChanged("Beta"));

    mEditor->applyEditorData();
    QCOMPARE(mEditor->focusLostCalls, QList<int>{-1});
    // Row 0 of the table is condition c1, so the edit made through the proxy has to turn up there.
    const BrimelGenerics::Condition* stored = storedCondition("Beta", "c1");
    QVERIFY(stored);
    // Checked separately because the next line dereferences the term.
    QVERIFY(stored->getTerm("Pitch"));
    QCOMPARE(stored->getTerm("Pitch")->getNumericValues().value(0), 0.07);
    // Applied and reset: nothing left to apply, and Alpha was not written.
    QVERIFY(!mEditor->dataHasChanged("Beta"));
    QVERIFY(!mEditor->editorDataChanged());
    QCOMPARE(mRoot->fileContent("Alpha"), alphaBefore);
}

// Applies one named supplier directly. Unlike applyEditorData(), this path stores the value but
// does not reset the marks, so the supplier still counts as changed.
void TstEditorBase::applyTableForSupplier()
{
    RuleTableSortFilterProxyModel* proxy = mEditor->getProxyTableModel("Alpha");
    QVERIFY(proxy->setTermDataAt(proxy->index(1, LeadsCol), QStringLiteral("44"), 8, Qt::EditRole));
    mEditor->applyTableForSupplier("Alpha");
    const BrimelGenerics::Condition* stored = storedCondition("Alpha", "c2");
    // The && keeps getTerm() from being called on a null condition.
    QVERIFY(stored && stored->getTerm("#Leads"));
    QCOMPARE(stored->getTerm("#Leads")->getNumericValues().value(0), 44.0);
    // Applied without clearing the change marks.
    QVERIFY(mEditor->dataHasChanged("Alpha"));
}

// Alpha's rows are stored as so, qfp, bga, which is also their descending order. The "descending"
// and "unsorted" rows therefore expect the same list, and the dynamic column is what tells them
// apart. An order of 7 must behave like 2.
void TstEditorBase::sortOrders_data()
{
    QTest::addColumn<int>("order");
    QTest::addColumn<bool>("dynamic");
    QTest::addColumn<QStringList>("baseTypes");
    QTest::newRow("ascending") << 0 << true << QStringList{"bga", "qfp", "so"};
    QTest::newRow("descending") << 1 << true << QStringList{"so", "qfp", "bga"};
    QTest::newRow("unsorted") << 2 << false << QStringList{"so", "qfp", "bga"};
    QTest::newRow("other value") << 7 << false << QStringList{"so", "qfp", "bga"};
}

void TstEditorBase::sortOrders()
{
    QFETCH(int, order);
    QFETCH(bool, dynamic);
    QFETCH(QStringList, baseTypes);
    RuleTableSortFilterProxyModel* proxy = mEditor->getProxyTableModel("Alpha");
    // Start from a sorted state so that "unsorted" has something to undo.
    mEditor->sort(BaseTypeCol, 0);
    mEditor->sort(BaseTypeCol, order);
    // Dynamic sorting has to be switched off for the unsorted cases, as the proxy would otherwise
    // go on re-sorting when data changes.
    QCOMPARE(proxy->dynamicSortFilter(), dynamic);
    QStringList shown;
    for (int row = 0; row < proxy->rowCount(); ++row)
        shown << proxy->index(row, BaseTypeCol).data().toString();
    QCOMPARE(shown, baseTypes);
}

void TstEditorBase::updateFilterWidgetWidths()
{
    RuleTableView* view = mEditor->getCurrentView();
    QHeaderView* header = view->horizontalHeader();
    // Fixed mode and widths of 5 are deliberately wrong starting values, so that both the mode
    // change and the new widths are visible.
    header->setSectionResizeMode(QHeaderView::Fixed);
    for (int column = 0; column < header->count(); ++column)
        view->setColumnWidth(column, 5);
    mEditor->updateFilterWidget(view);
    // The second run would add another 20 if the padding were put on top of the current width: a
    // content width of 48 must end as 68, not 88.
    mEditor->updateFilterWidget(view);
    QCOMPARE(header->count(), int(ColumnCount));
    QCOMPARE(header->sectionResizeMode(0), QHeaderView::Interactive);
    // The widths are copied now because resizeSections() below overwrites them.
    QList<int> widths;
    for (int column = 0; column < header->count(); ++column)
        widths << view->columnWidth(column);

    // Each column is its content width plus 20, however often it runs.
    header->resizeSections(QHeaderView::ResizeToContents);
    for (int column = 0; column < header->count(); ++column) {
        // A column needs room for the wider of its cells and its header text.
        const int content = qMax(view->columnWidth(column), header->sectionSizeHint(column));
        QVERIFY(content > 5);
        QCOMPARE(widths.at(column), content + 20);
    }
}

void TstEditorBase::updateFilterWidgetOff()
{
    RuleTableView* view = mEditor->getCurrentView();
    // Gives the columns 60, 67, 74 and so on. As no two are equal, a width that was reset or moved
    // to another column would be noticed.
    for (int column = 0; column < ColumnCount; ++column)
        view->setColumnWidth(column, 60 + 7 * column);
    mEditor->setAlignColumns(false);
    mEditor->updateFilterWidget(view);
    for (int column = 0; column < ColumnCount; ++column)
        QCOMPARE(view->columnWidth(column), 60 + 7 * column);
}

void TstEditorBase::redrawFilterHeaders()
{
    RuleTableView* view = mEditor->getCurrentView();
    RuleTableSortFilterProxyModel* proxy = mEditor->getProxyTableModel("Alpha");
    // The filter is set on the proxy behind the view's back, so the header mark stays off until
    // redrawFilterHeaders() copies the state across.
    proxy->setColumnFilterItems(BaseTypeCol, QStringList{"so", "qfp"});
    QVERIFY(!view->isColumnFiltered(BaseTypeCol));
    // A header redraw asks for no model (it could build one).
    const int requests = mEditor->tableModelRequests;
    mEditor->redrawFilterHeaders(view);
    QCOMPARE(mEditor->tableModelRequests, requests);
    QVERIFY(view->isColumnFiltered(BaseTypeCol));
    QVERIFY(!view->isColumnFiltered(PitchCol));

    // Removal takes the same route: the mark disappears with the next redraw.
    proxy->removeColumnFilterItems(BaseTypeCol);
    mEditor->redrawFilterHeaders(view);
    QVERIFY(!view->isColumnFiltered(BaseTypeCol));
}

void TstEditorBase::redrawFilterHeadersWithoutModel()
{
    Capture capture;
    RuleTableView* view = mEditor->getCurrentView();
    mEditor->getProxyTableModel("Alpha")->setColumnFilterItems(BaseTypeCol, QStringList{"so"});
    // The current supplier is one without a model: nothing is redrawn.
    mEditor->onParentEditor_setSupplierRequest("Nope");
    mEditor->redrawFilterHeaders(view);
    QVERIFY(!view->isColumnFiltered(BaseTypeCol));
    QVERIFY(!mEditor->hasModel("Nope"));
    // The failed load was reported, not thrown.
    QVERIFY(!capture.boxes().isEmpty());
}

void TstEditorBase::dataChangedRequestAlwaysTrue()
{
    // The spy has to exist before the first emission, since it records just what comes after it.
    QSignalSpy spy(mEditor.get(), SIGNAL(dataChangedRequest(QString, bool)));
    mEditor->dataChangedRequestEmit("Beta");
    RuleTableSortFilterProxyModel* proxy = mEditor->getProxyTableModel("Alpha");
    QVERIFY(proxy->setTermDataAt(proxy->index(0, LeadsCol), QStringLiteral("9"), 8, Qt::EditRole));
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.at(0).at(0).toString(), QStringLiteral("Beta"));
    const QString active = KVX4DataDef::SingleToneManager::GetInstance()->getActiveSupplierName();
    // The edit itself passes no supplier name. The signal carries the active supplier's name, so
    // the expected value is asked from the service and not written out here.
    QCOMPARE(spy.at(1).at(0).toString(), active);
    for (const QList<QVariant>& arguments : spy)
        QCOMPARE(arguments.at(1).toBool(), true);
}

// The editor keeps the host as its parent editor without becoming its child widget, so ownership
// stays with mEditor when the local host goes out of scope.
void TstEditorBase::setParentConnectsSupplierRequests()
{
    ParentEditor host;
    mEditor->setParent(&host);
    QCOMPARE(mEditor->parentEditor(), &host);
    QVERIFY(mEditor->parentWidget() == nullptr);

    // The connection made by setParent() runs in the same thread, so the slot has finished when
    // emit returns and the checks can follow directly.
    emit host.setSupplierRequest("Beta");
    QCOMPARE(mEditor->getCurrentSupplier(), QStringLiteral("Beta"));
    QCOMPARE(mEditor->getCurrentView()->model(), mEditor->getProxyTableModel("Beta"));
    // The alias of the first row comes from Beta's own data, which proves that the table was
    // loaded and not just the name switched.
    QCOMPARE(mEditor->getCurrentView()->model()->index(0, AliasCol).data().toString(), QStringLiteral("Beta-SOIC"));
}

// Supplies main() with a QApplication, which widgets need. The moc output is included after it
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TstEditorBase)
#include "tst_editor_base.moc"
