// The rule table view: row menu, row actions, dragging rows (refused under a column filter, kept in
// step across the level views), the current cell, the filter-header answers, row heights and the
// separator line.
#include "models_fixture.h"

#include <gen_services.h>

#include <QAction>
#include <QHeaderView>
#include <QSignalSpy>
#include <QTableView>
#include <QtTest>

using namespace ModelsFixture;

namespace {

// Shows the editor at a fixed size and waits until its window is exposed, since cell rectangles,
// header widths and grabbed images depend on a finished layout. A failing QVERIFY in here marks
// the test as failed but returns from this helper only, so the caller carries on.
void showBench(Bench& bench)
{
    bench.editor->resize(700, 400);
    bench.view->setGeometry(0, 0, 700, 400);
    bench.editor->show();
    QVERIFY(QTest::qWaitForWindowExposed(bench.editor.get()));
}

QStringList actionTexts(const QWidget& widget)
{
    QStringList texts;
    for (const QAction* action : widget.actions())
        texts << action->text();
    return texts;
}

// Returns the first action with exactly this text, or nullptr. Callers check the result before
// they use it, so a renamed menu entry fails the test instead of crashing it.
QAction* actionNamed(const QWidget& widget, const QString& text)
{
    for (QAction* action : widget.actions()) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

// Clicks the centre of the row's BaseTypeCol cell. The row is a proxy row, and the view has to be
// on screen or visualRect() has no useful place to give. The click goes to the viewport because
// that is the widget which receives mouse events over the cells.
void rightClick(RuleTableView& view, int proxyRow)
{
    const QRect cell = view.visualRect(view.model()->index(proxyRow, BaseTypeCol));
    QTest::mouseClick(view.viewport(), Qt::RightButton, Qt::NoModifier, cell.center());
}

// True when no section is displaced. A drag shifts the header's sections, while the new row order
// belongs in the model. The view therefore has to put the header back after every drag, accepted
// or refused, or the rows would appear moved twice.
bool headerInLogicalOrder(const QHeaderView* header)
{
    for (int section = 0; section < header->count(); ++section) {
        if (header->visualIndex(section) != section)
            return false;
    }
    return true;
}

} // namespace

// Works the rule table view the way a user does: it triggers menu actions, clicks cells and moves
// sections of the vertical header, then compares the proxy, the manager and the level lists. The
// bench joins model, proxy, view and editor; two tests wire these by hand because they need a
// special model or several level views. A drag starts as a header move, is checked against the
// column filter and the model's canMoveRow, and then either changes the manager's rows and the
// level lists or leaves them alone. In both cases the header has to return to its logical order.
// Tests that need geometry show the bench first.
class TstRuleTableView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { gui__x_windows_set_off(true); }
    void cleanup();

    void constructionDefaults();
    void contextMenuActions();
    void rightClickShowsDeleteOnlyForEditableRows_data();
    void rightClickShowsDeleteOnlyForEditableRows();
    void rowActions_data();
    void rowActions();
    void dragRow_data();
    void dragRow();
    void dragRefusedByModelSnapsBack_data();
    void dragRefusedByModelSnapsBack();
    void dragInLevelViewMovesOtherLevels_data();
    void dragInLevelViewMovesOtherLevels();
    void verticalHeaderShowsRowNumbers();
    void currentCellIsForwarded();
    void filterHeaderAnswers_data();
    void filterHeaderAnswers();
    void sourceModelHelpers();
    void forceResizeRowsToContentsFitsText();
    void separatorLineAfterRuleColumns_data();
    void separatorLineAfterRuleColumns();
};

// Qt Test calls this after every test function and every data row, also when a check has ended the
// test early. Closing what is left keeps a window of one test from disturbing the focus or
// exposure of the next.
void TstRuleTableView::cleanup()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        widget->close();
}

// Looks at a bare view with no editor, model or menu. Asking such a view for its source model has
// to throw and log the failed condition, so callers never receive a null model.
void TstRuleTableView::constructionDefaults()
{
    RuleTableView view;
    QVERIFY(view.wordWrap());
    QVERIFY(!view.model());
    QCOMPARE(view.selectionMode(), QAbstractItemView::ExtendedSelection);
    QVERIFY(view.verticalHeader()->sectionsMovable());
    QVERIFY(!view.dragDropOverwriteMode());
    QVERIFY(view.actions().isEmpty());
    QVERIFY(!view.appliesFiltersItself());
    Capture capture;
    QVERIFY_EXCEPTION_THROWN(view.getSourceModel(), InternalException);
    QVERIFY(capture.logged(QStringLiteral("(model != NULL) at kvx4_ruletablewidgets")));
}

void TstRuleTableView::contextMenuActions()
{
    DataRoot root;
    QVERIFY(root.isValid());
    Bench bench;
    bench.view->createContextMenu();
    // The whole list is compared, so a doubled entry or another order fails as well.
    QCOMPARE(actionTexts(*bench.view), (QStringList{"Create entry", "Copy entry", "Delete entry"}));
    // With this policy Qt builds the popup from the widget's own actions, so adding an action to
    // the view is enough to put it in the menu.
    QCOMPARE(bench.view->contextMenuPolicy(), Qt::ActionsContextMenu);
    QCOMPARE(bench.view->selectionBehavior(), QAbstractItemView::SelectRows);
    QCOMPARE(bench.view->selectionMode(), QAbstractItemView::ExtendedSelection);
    for (const QAction* action : bench.view->actions())
        QVERIFY(action->isIconVisibleInMenu());
}

void TstRuleTableView::rightClickShowsDeleteOnlyForEditableRows_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<bool>("visible");

    // so8 can be edited and bga100 cannot. Each data row begins with a click that gives the
    // opposite state, so the second click has to change the entry in both directions: hide it
    // here, bring it back in the next row.
    QTest::newRow("not editable hides") << "so8" << "bga100" << false;
    QTest::newRow("editable shows again") << "bga100" << "qfp32" << true;
}

void TstRuleTableView::rightClickShowsDeleteOnlyForEditableRows()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(bool, visible);
    DataRoot root;
    QVERIFY(root.isValid());
    Bench bench;
    // Sorting makes the view's rows differ from the manager's. Shown descending, bga100 is row 4,
    // while manager row 4 is so16, so a click handler that forgot to map would ask about the wrong
    // condition.
    bench.proxy->sort(AliasCol, Qt::DescendingOrder);
    showBench(bench);
    QAction* deleteAction = actionNamed(*bench.view, QStringLiteral("Delete entry"));
    QVERIFY(deleteAction);

    rightClick(*bench.view, proxyRowOf(bench.proxy, first));
    // Confirms the starting state. Without it, an entry that never changes could pass one of the
    // two data rows.
    QCOMPARE(deleteAction->isVisible(), !visible);
    rightClick(*bench.view, proxyRowOf(bench.proxy, second));
    QCOMPARE(deleteAction->isVisible(), visible);
    // The clicked row is selected.
    const QModelIndexList selected = bench.view->selectionModel()->selectedRows();
    QCOMPARE(selected.size(), 1);
    QCOMPARE(selected.first().row(), proxyRowOf(bench.proxy, second));
}

void TstRuleTableView::rowActions_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QString>("ruleFilter");
    QTest::addColumn<bool>("done");
    QTest::addColumn<QStringList>("shown");

    // An empty selection is valid input. The action is still triggered, and it has to do nothing:
    // no request, no modified flag, no row signal.
    QTest::newRow("create without selection") << "Create entry" << "" << "" << false << fixtureRows();
    QTest::newRow("copy without selection") << "Copy entry" << "" << "" << false << fixtureRows();
    QTest::newRow("delete without selection") << "Delete entry" << "" << "" << false << fixtureRows();
    QTest::newRow("create after so14") << "Create entry" << "so14" << "" << true
                                       << QStringList{"so8", "qfp32", "so14", "so_0", "bga100", "so16"};
    QTest::newRow("copy so8") << "Copy entry" << "so8" << "" << true
                              << QStringList{"so8", "so_0", "qfp32", "so14", "bga100", "so16"};
    QTest::newRow("delete so14") << "Delete entry" << "so14" << "" << true
                                 << QStringList{"so8", "qfp32", "bga100", "so16"};
    // bga100 is selected and the action is triggered directly, so hiding the menu entry is not
    // enough. The delete itself has to leave the row in place.
    QTest::newRow("delete not editable") << "Delete entry" << "bga100" << "" << false << fixtureRows();
    // so14 is shown row 1 but manager row 2. The hidden qfp32 at manager row 1 is the one that
    // would be lost if the selection were not mapped.
    QTest::newRow("delete seen row under rule filter") << "Delete entry" << "so14" << "so*" << true
                                                       << QStringList{"so8", "so16"};
    QTest::newRow("copy seen row under rule filter") << "Copy entry" << "so14" << "so*" << true
                                                     << QStringList{"so8", "so14", "so_0", "so16"};
}

void TstRuleTableView::rowActions()
{
    QFETCH(QString, action);
    QFETCH(QString, selected);
    QFETCH(QString, ruleFilter);
    QFETCH(bool, done);
    QFETCH(QStringList, shown);
    DataRoot root;
    QVERIFY(root.isValid());
    Bench bench(QStringLiteral("STANDARD"), ruleFilter);
    showBench(bench);
    if (!selected.isEmpty())
        bench.view->selectRow(proxyRowOf(bench.proxy, selected));
    // The spies are set up after the selection, so they count what the action causes and nothing
    // from the setup.
    QSignalSpy requests(bench.editor.get(), &RuleTableEditor::dataChangedRequest);
    QSignalSpy inserted(bench.model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(bench.model, &QAbstractItemModel::rowsRemoved);

    QAction* menuAction = actionNamed(*bench.view, action);
    QVERIFY(menuAction);
    menuAction->trigger();

    QCOMPARE(shownNames(bench.proxy), shown);
    // A successful action asks for exactly one data change, with the supplier as its first
    // argument. Without an effect there must be no request, or the editor would treat untouched
    // data as changed.
    QCOMPARE(requests.size(), done ? 1 : 0);
    if (done)
        QCOMPARE(requests.at(0).at(0).toString(), QString::fromLatin1(kSupplier));
    QCOMPARE(bench.model->isModified(), done);
    // Create and copy insert one row, delete removes one, so the sum is 1 for each of them. A row
    // that arrived by a model reset would leave the sum at 0 and fail.
    QCOMPARE(inserted.size() + removed.size(), done ? 1 : 0);
}

void TstRuleTableView::dragRow_data()
{
    QTest::addColumn<QString>("ruleFilter");
    QTest::addColumn<bool>("columnFilter");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QStringList>("rows");

    // so8 is taken out of row 0 and put back at row 2, so it ends behind so14. Compare this with
    // the rule filter case at the end, where the same numbers 0 and 2 mean so8 and so16 and carry
    // the row to the manager's last place.
    QTest::newRow("down") << "" << false << 0 << 2 << QStringList{"qfp32", "so14", "so8", "bga100", "so16"};
    QTest::newRow("up") << "" << false << 4 << 1 << QStringList{"so8", "so16", "qfp32", "so14", "bga100"};
    // With bga100 filtered out, the place between two shown rows is not a clear place in the full
    // list. The view refuses the drag as a whole and keeps the order.
    QTest::newRow("column filter refuses") << "" << true << 0 << 1 << fixtureRows();
    // Shown so8, so14, so16: dragging the first below the last.
    QTest::newRow("seen rows under rule filter") << "so*" << false << 0 << 2
                                                 << QStringList{"qfp32", "so14", "bga100", "so16", "so8"};
}

void TstRuleTableView::dragRow()
{
    QFETCH(QString, ruleFilter);
    QFETCH(bool, columnFilter);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QStringList, rows);
    DataRoot root;
    QVERIFY(root.isValid());
    Bench bench(QStringLiteral("STANDARD"), ruleFilter);
    if (columnFilter)
        bench.proxy->setColumnFilter(BaseTypeCol, {"so", "qfp"});
    showBench(bench);
    // Showing the bench may already have updated the filter widget, so the difference is compared,
    // not the total.
    const int updatesBefore = bench.editor->updateFilterWidgetCalls;
    Capture capture;

    // moveSection() emits the same sectionMoved signal as a drag with the mouse, so the view's
    // handling runs without simulated mouse events.
    bench.view->verticalHeader()->moveSection(from, to);

    QCOMPARE(managerRows(*bench.model->manager()), rows);
    QCOMPARE(listNames(*bench.model->manager(), QStringLiteral("STANDARD")), rows);
    QVERIFY(headerInLogicalOrder(bench.view->verticalHeader()));
    QVERIFY(capture.boxes().isEmpty());
    // An accepted drag refreshes the filter widget once. The header move that restores the logical
    // order must not count as a second drag.
    QCOMPARE(bench.editor->updateFilterWidgetCalls - updatesBefore, columnFilter ? 0 : 1);
    QList<int> expected;
    for (int row = 1; row <= rows.size(); ++row)
        expected << row;
    QList<int> priorities;
    // Priorities have to be 1 to 5 in the manager's order after the move. A condition that kept
    // its old number would break the sequence: so8 moved from row 0 to row 2 must now have
    // priority 3.
    for (const ConditionPtr& condition : bench.model->manager()->getConditions())
        priorities << condition->getPriority();
    QCOMPARE(priorities, expected);
    // A later drag is not swallowed by the snap-back of a refused one.
    if (columnFilter) {
        // Restoring the header is itself a section move, which the view has to ignore. Once the
        // filter is gone, moving 0 to 1 has to swap so8 and qfp32; if the view were still ignoring
        // moves, the fixture order would remain.
        bench.proxy->resetColumnFilter(BaseTypeCol);
        bench.view->verticalHeader()->moveSection(0, 1);
        QCOMPARE(managerRows(*bench.model->manager()), (QStringList{"qfp32", "so8", "so14", "bga100", "so16"}));
    }
}

namespace {

// A model that refuses every row move, or whose check of the move fails (as the classification model's
// does for a row without a base type).
class FixedOrderModel : public TestModel
{
public:
    using TestModel::TestModel;
    bool canMoveRow(int, int) override
    {
        // Counted before the throw, so a refused check and a failing one both leave a count of 1.
        ++asked;
        if (checkFails)
            throw InternalException(876001);
        return false;
    }
    int asked = 0;
    bool checkFails = false;
};

} // namespace

void TstRuleTableView::dragRefusedByModelSnapsBack_data()
{
    QTest::addColumn<bool>("checkFails");
    QTest::newRow("refused") << false;
    // The failed check is reported once; the rows still show in their order.
    QTest::newRow("check fails") << true;
}

void TstRuleTableView::dragRefusedByModelSnapsBack()
{
    QFETCH(bool, checkFails);
    DataRoot root;
    QVERIFY(root.isValid());
    TestEditor editor;
    // Wired by hand because the model has to be a FixedOrderModel. The order is model with manager
    // and supplier, then proxy, then view, and the editor learns of the current set last.
    auto* model = new FixedOrderModel(&editor);
    QVERIFY(model->createManager(QString::fromLatin1(kSupplier)));
    model->setSupplier(QString::fromLatin1(kSupplier), QStringLiteral("STANDARD"), false, false);
    QAbstractItemModelTester modelTester(model);
    auto* proxy = new RuleTableSortFilterProxyModel(&editor);
    proxy->setModel(model);
    QAbstractItemModelTester proxyTester(proxy);
    auto* view = new RuleTableView(&editor);
    view->setEditor(&editor);
    view->setModel(proxy);
    editor.setCurrent(QString::fromLatin1(kSupplier), model, proxy, view);
    // Switched on after the wiring, so the drag is the first call that can throw.
    model->checkFails = checkFails;
    Capture capture;

    view->verticalHeader()->moveSection(3, 0);
    // Asked once per drag. A second question would mean that the header move which puts the row
    // back had been taken for a new drag.
    QCOMPARE(model->asked, 1);
    // A plain refusal stays silent, while a failed check ends in one error box. The exception has
    // to be caught within the view's slot, as Qt does not support exceptions that leave a slot
    // through a signal.
    QCOMPARE(capture.boxes().size(), checkFails ? 1 : 0);
    QCOMPARE(managerRows(*model->manager()), fixtureRows());
    QVERIFY(headerInLogicalOrder(view->verticalHeader()));
}

void TstRuleTableView::dragInLevelViewMovesOtherLevels_data()
{
    QTest::addColumn<QString>("dragged");
    QTest::addColumn<bool>("sharedProxy");
    QTest::addColumn<QString>("filteredLevel");
    QTest::addColumn<QString>("ruleFilter");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QStringList>("moved");
    QTest::addColumn<QStringList>("movedLevels");

    const QStringList all{"LevelA", "LevelB", "LevelC"};
    // Row 1 to row 3: qfp32 leaves its place, so14 and bga100 move up, and qfp32 lands behind
    // bga100. The expected order is the same whichever level view is dragged.
    const QStringList secondToFourth{"so8", "so14", "bga100", "qfp32", "so16"};
    QTest::newRow("LevelB moves A and C") << "LevelB" << false << "" << "" << 1 << 3 << secondToFourth << all;
    QTest::newRow("LevelA moves B and C") << "LevelA" << false << "" << "" << 1 << 3 << secondToFourth << all;
    // Three views on one proxy must still give one move per level. Moving 1 to 3 a second time
    // would take so14 along and give so8, bga100, qfp32, so14, so16.
    QTest::newRow("one proxy for all levels") << "LevelC" << true << "" << "" << 1 << 3 << secondToFourth << all;
    // A column filter on another level's view does not stop the drag. That level alone keeps its
    // order, while LevelA, LevelB and the manager's rows move.
    QTest::newRow("filtered LevelC stays") << "LevelB" << false << "LevelC" << "" << 1 << 3 << secondToFourth
                                           << QStringList{"LevelA", "LevelB"};
    // On the dragged level itself the filter refuses the drag, so no other level may move either.
    QTest::newRow("filtered own level refuses") << "LevelC" << false << "LevelC" << "" << 1 << 3 << fixtureRows()
                                                << QStringList{};
    // Shown so8, so14, so16: every level moves the seen rows.
    const QStringList seenFirstToLast{"qfp32", "so14", "bga100", "so16", "so8"};
    // The proxy rows 0 and 2 stand for manager rows 0 and 4, and each level's list has to be moved
    // between those. Using 0 and 2 directly in the other levels would put so8 behind so14 there.
    QTest::newRow("rule filter") << "LevelB" << false << "" << "so*" << 0 << 2 << seenFirstToLast << all;
    QTest::newRow("rule filter, one proxy") << "LevelA" << true << "" << "so*" << 0 << 2 << seenFirstToLast << all;
}

// Builds three level views on one model, each with its own proxy or all on a shared one, drags a
// row in one of them and compares every level's list. The model shows the dragged level, and the
// view for that level is the editor's current one.
void TstRuleTableView::dragInLevelViewMovesOtherLevels()
{
    QFETCH(QString, dragged);
    QFETCH(bool, sharedProxy);
    QFETCH(QString, filteredLevel);
    QFETCH(QString, ruleFilter);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QStringList, moved);
    QFETCH(QStringList, movedLevels);
    DataRoot root;
    QVERIFY(root.isValid());
    TestEditor editor;
    // Set before the model is filled, because applyToModel() below is what brings the filter to
    // the model.
    editor.setRuleFilter(ruleFilter);
    auto* model = new TestModel(&editor);
    QVERIFY(model->createManager(QString::fromLatin1(kSupplier)));
    editor.getFilter()->applyToModel(model, QString::fromLatin1(kSupplier), dragged, false);
    QAbstractItemModelTester modelTester(model);
    std::vector<std::unique_ptr<QAbstractItemModelTester>> testers;
    RuleTableSortFilterProxyModel* proxy = nullptr;
    RuleTableView* draggedView = nullptr;
    for (const QString& level : {QStringLiteral("LevelA"), QStringLiteral("LevelB"), QStringLiteral("LevelC")}) {
        // A new proxy for every level, or just the first one when it is shared. Each proxy gets
        // one tester, which watches that its row signals stay consistent during the move.
        if (!proxy || !sharedProxy) {
            proxy = new RuleTableSortFilterProxyModel(&editor);
            proxy->setModel(model);
            testers.push_back(std::make_unique<QAbstractItemModelTester>(proxy));
        }
        auto* view = new RuleTableView(&editor);
        // The name ties the view to its level. It is set before the editor and the model, so they
        // meet a view that already knows which list it stands for.
        view->setName(level);
        view->setEditor(&editor);
        view->setModel(proxy);
        // so, qfp and bga are the beginnings of all five row names. What holds this level back is
        // that a filter is set, not that a row is hidden.
        if (level == filteredLevel)
            proxy->setColumnFilter(BaseTypeCol, {"so", "qfp", "bga"});
        if (level == dragged) {
            draggedView = view;
            editor.setCurrent(QString::fromLatin1(kSupplier), model, proxy, view);
        }
    }
    QVERIFY(draggedView);
    Capture capture;

    draggedView->verticalHeader()->moveSection(from, to);

    // A level listed in movedLevels has to show the new order, any other the untouched fixture
    // order. This catches a level that was missed as well as one that was moved by mistake.
    for (const QString& level : {QStringLiteral("LevelA"), QStringLiteral("LevelB"), QStringLiteral("LevelC")})
        QCOMPARE(listNames(*model->manager(), level), movedLevels.contains(level) ? moved : fixtureRows());
    QCOMPARE(managerRows(*model->manager()), moved);
    QVERIFY(capture.boxes().isEmpty());
}

void TstRuleTableView::verticalHeaderShowsRowNumbers()
{
    DataRoot root;
    QVERIFY(root.isValid());
    Bench bench;
    showBench(bench);
    const QHeaderView* header = bench.view->verticalHeader();
    QVERIFY(header->isVisible());
    // Wide enough for the number of the last row.
    const QString last = bench.proxy->headerData(bench.proxy->rowCount() - 1, Qt::Vertical).toString();
    // Row numbers start at 1 and are padded with blanks to three characters. The padding is
    // trimmed below, so the width check asks for room for the digits alone.
    QCOMPARE(last, QStringLiteral("  5"));
    QVERIFY(header->width() >= header->fontMetrics().horizontalAdvance(last.trimmed()));
    // The column titles have to begin to the right of the row numbers, otherwise the two headers
    // would overlap.
    QVERIFY(bench.view->horizontalHeader()->x() >= header->width());
}

void TstRuleTableView::currentCellIsForwarded()
{
    DataRoot root;
    QVERIFY(root.isValid());
    Bench bench;
    showBench(bench);
    // The text form names the signal with its QModelIndex argument. QAbstractItemView has a slot
    // of the same name that takes two selections, and the argument list keeps the two apart.
    QSignalSpy selections(bench.view, SIGNAL(selectionChanged(QModelIndex)));
    const QModelIndex cell = bench.proxy->index(3, LeadsCol);
    bench.view->setCurrentIndex(cell);
    QCOMPARE(selections.size(), 1);
    QCOMPARE(selections.at(0).at(0).value<QModelIndex>(), cell);
    // Clearing the current cell must not be forwarded, so the count stays at 1 and listeners are
    // not handed an invalid index.
    bench.view->setCurrentIndex(QModelIndex());
    QCOMPARE(selections.size(), 1);

    QSignalSpy forwarded(bench.view, SIGNAL(modelDataChanged(QModelIndex)));
    // Calls the slot directly. The view passes the same index on through its own signal, without
    // mapping it to the source.
    bench.view->onModelDataChanged(cell);
    QCOMPARE(forwarded.size(), 1);
    QCOMPARE(forwarded.at(0).at(0).value<QModelIndex>(), cell);
}

void TstRuleTableView::filterHeaderAnswers_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("term");

    // The casts are needed because the column is declared as int, and Qt Test stops when the
    // streamed type differs from the declared one.
    QTest::newRow("rule column") << int(AliasCol) << false;
    QTest::newRow("first term column") << int(BaseTypeCol) << true;
    QTest::newRow("last term column") << int(LeadsCol) << true;
}

void TstRuleTableView::filterHeaderAnswers()
{
    QFETCH(int, column);
    QFETCH(bool, term);
    DataRoot root;
    QVERIFY(root.isValid());
    Bench bench;
    QCOMPARE(bench.view->isTermColumn(column), term);
    QVERIFY(!bench.view->appliesFiltersItself());
}

void TstRuleTableView::sourceModelHelpers()
{
    DataRoot root;
    QVERIFY(root.isValid());
    Bench bench;
    // Without a sort the proxy row and the source row would be equal and a missing mapping would
    // go unseen. Descending, shown row 0 is so16, source row 4.
    bench.proxy->sort(AliasCol, Qt::DescendingOrder);
    QCOMPARE(bench.view->getSourceModel(), static_cast<QAbstractItemModel*>(bench.model));
    QCOMPARE(bench.view->getRuleTableModel(), static_cast<RuleTableModel*>(bench.model));
    const QModelIndex shown = bench.proxy->index(0, AliasCol);
    QCOMPARE(bench.view->mapToSource(shown), bench.proxy->mapToSource(shown));
    QCOMPARE(bench.view->mapToSource(shown).row(), fixtureRows().indexOf(QStringLiteral("so16")));

    // Without a proxy the view's model is the source model.
    RuleTableView plain;
    // Here the model is set directly. mapToSource() then has nothing to map and has to return the
    // index as it came.
    plain.setModel(bench.model);
    QCOMPARE(plain.getSourceModel(), static_cast<QAbstractItemModel*>(bench.model));
    const QModelIndex cell = bench.model->index(2, 1);
    QCOMPARE(plain.mapToSource(cell), cell);
}

// Compares the view's own row measuring with that of a plain QTableView on the same proxy, so no
// pixel heights are written down that would depend on font or style.
void TstRuleTableView::forceResizeRowsToContentsFitsText()
{
    DataRoot root;
    QVERIFY(root.isValid());
    Bench bench;
    showBench(bench);
    const QString longText = QStringLiteral("a long alias that wraps over several lines in a narrow column");
    QVERIFY(bench.model->setStringData(bench.model->index(2, AliasCol), longText, Qt::EditRole));
    // Narrow on purpose: at 60 pixels the long alias has to wrap, which makes row 2 the tallest.
    bench.view->setColumnWidth(AliasCol, 60);

    // The same table in a plain view measures the rows as Qt does.
    QTableView reference;
    reference.setWordWrap(true);
    reference.setModel(bench.proxy);
    reference.resize(bench.view->size());
    reference.show();
    QVERIFY(QTest::qWaitForWindowExposed(&reference));
    // Wrapping depends on the width, so every column of the reference gets the width it has in the
    // view. A single differing column could change a row's height.
    for (int column = 0; column < ColumnCount; ++column)
        reference.setColumnWidth(column, bench.view->columnWidth(column));

    // Both tables are measured anew on each call. A failed QCOMPARE leaves the lambda only; the
    // failure is still recorded for the test.
    const auto compareRows = [&] {
        bench.view->forceResizeRowsToContents();
        reference.resizeRowsToContents();
        for (int row = 0; row < bench.proxy->rowCount(); ++row)
            QCOMPARE(bench.view->rowHeight(row), reference.rowHeight(row));
    };
    compareRows();
    // Makes sure the text really wrapped. If both tables ignored wrapping, their heights would
    // agree and the comparison above would prove nothing.
    QVERIFY(bench.view->rowHeight(2) > 2 * bench.view->rowHeight(1));
    // Resizing must not leave painting switched off, or the table would stop showing changes from
    // then on.
    QVERIFY(bench.view->updatesEnabled());

    // A changed text is measured anew.
    QVERIFY(bench.model->setStringData(bench.model->index(2, AliasCol), QStringLiteral("short"), Qt::EditRole));
    compareRows();
    // A height remembered for the long text would still be found here. The short alias has to
    // bring row 2 back to the height of its neighbour.
    QCOMPARE(bench.view->rowHeight(2), bench.view->rowHeight(1));

    // So is a wider column.
    QVERIFY(bench.model->setStringData(bench.model->index(2, AliasCol), longText, Qt::EditRole));
    bench.view->setColumnWidth(AliasCol, 600);
    // The reference has to follow the new width, otherwise it would still wrap and the comparison
    // would fail for the wrong reason.
    reference.setColumnWidth(AliasCol, 600);
    compareRows();
    QCOMPARE(bench.view->rowHeight(2), bench.view->rowHeight(1));
}

void TstRuleTableView::separatorLineAfterRuleColumns_data()
{
    QTest::addColumn<bool>("columnFilter");
    QTest::newRow("no filter") << false;
    QTest::newRow("column filter") << true;
}

void TstRuleTableView::separatorLineAfterRuleColumns()
{
    QFETCH(bool, columnFilter);
    DataRoot root;
    QVERIFY(root.isValid());
    Bench bench;
    if (columnFilter)
        bench.proxy->setColumnFilter(BaseTypeCol, {"so"});
    showBench(bench);
    const int rows = bench.proxy->rowCount();
    QCOMPARE(rows, columnFilter ? 3 : 5);
    // A row counts as 30 pixels here, so three filtered rows end at 90. Without a filter, the end
    // is taken from the position of the last row.
    const int bottom = columnFilter ? rows * 30 : bench.view->rowViewportPosition(rows - 1) + 30;
    // There must be free space below the last row, because the final check reads a pixel there to
    // see that the line has ended.
    QVERIFY(bottom + 10 < bench.view->viewport()->height());

    // Only the viewport is grabbed, without the headers, so y = 0 is the top of the first row and
    // the x below fits the same coordinates.
    const QImage image = bench.view->viewport()->grab().toImage();
    // The last pixel column before BaseTypeCol, which is where the rule columns end.
    const int x = bench.view->horizontalHeader()->sectionViewportPosition(BaseTypeCol) - 1;
    const auto blackAt = [&](int y) {
        // Allows the line to be one pixel to the left or right, so the grid and the rounding of a
        // line's position do not decide the result.
        for (int dx = -1; dx <= 1; ++dx) {
            if (image.pixelColor(x + dx, y) == QColor(Qt::black))
                return true;
        }
        return false;
    };
    QVERIFY(blackAt(2));
    // For three rows the samples are at y = 2, 87 and 96: black near the top and near the end of
    // the last row, not black below it. A line drawn down the whole viewport would fail the last
    // check.
    QVERIFY(blackAt(bottom - 3));
    QVERIFY(!blackAt(bottom + 6));
}

QTEST_MAIN(TstRuleTableView)
#include "tst_ruletableview.moc"
