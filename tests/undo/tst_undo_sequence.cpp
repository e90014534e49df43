// Random sequences (fixed seeds) of cell edits, new, copied, deleted and dragged rows, undo and redo in
// the classification, soldering and DPRS editors, through their views, keys and actions. After every
// step the rows of every table of the manager (names, priorities, cells, each table's list in step with
// the rows) are compared with the copy the test keeps; back at the loaded state no change mark is left;
// at the end the supplier is saved and read back from its file.
#include "undo_fixture.h"
#include <testhost.h>

#include <editoractions.h>
#include <kvx4_componentclassificationwidgets.h>
#include <kvx4_datadef.h>
#include <kvx4_dprstablewidgets.h>
#include <kvx4_solderingwidgets.h>
#include <ruletablemanager.h>
#include <ruletablemodel.h>
#include <ruletablesortfilterproxymodel.h>
#include <ruletableview.h>

#include <gen_services.h>

#include <QAction>
#include <QHeaderView>
#include <QMessageBox>
#include <QRandomGenerator>
#include <QTabWidget>
#include <QUndoStack>
#include <QtTest>

using namespace KVX4RuleTable;
using TestSupport::BoxAnswerer;
using TestSupport::BundledRoot;
using TestSupport::Host;
using namespace UndoFixture;

namespace {

KVX4DataDef::SingleToneManager* service()
{
    return KVX4DataDef::SingleToneManager::GetInstance();
}

using TestSupport::EditorKind;

} // namespace

Q_DECLARE_METATYPE(EditorKind)

class TstUndoSequence : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { gui__x_windows_set_off(true); }
    void init();
    void cleanup();

    void randomSequence_data();
    void randomSequence();

private:
    RuleTableView* view() const { return mEditor->getCurrentView(); }
    RuleTableModel* model() const { return view()->getRuleTableModel(); }
    RuleTableManager& manager() const { return *model()->getRuleTableManager(); }
    QString supplier() const { return model()->getSupplier(); }
    QModelIndex shown(int sourceRow, int column = 0) const;
    Rows currentRows() const;
    // The model, the proxy and every table's list have the manager's rows, priorities follow them.
    bool rowsInStep() const;
    // The keys go to the view of the editor's active window.
    void focusView();
    void selectRows(const QList<int>& sourceRows);
    // A value another than the cell's among the options its column offers, through the proxy as a cell
    // editor commits it; false when the cell has no such option.
    bool editCell(QRandomGenerator& random, int row);
    void makeEditor(EditorKind kind, int tab);

    std::unique_ptr<BundledRoot> mRoot;
    std::unique_ptr<Host> mHost;
    std::unique_ptr<RuleTableEditor> mEditor;
};

void TstUndoSequence::init()
{
    mRoot = std::make_unique<BundledRoot>();
    QVERIFY(mRoot->isValid());
    mHost = std::make_unique<Host>();
}

void TstUndoSequence::cleanup()
{
    if (mEditor)
        mEditor->applyEditorData();
    mEditor.reset();
    mHost.reset();
    mRoot.reset();
}

void TstUndoSequence::makeEditor(EditorKind kind, int tab)
{
    mEditor = TestSupport::makeEditor(kind);
    mEditor->setParent(mHost.get());
    mEditor->resize(1280, 800);
    mEditor->show();
    QVERIFY(QTest::qWaitForWindowExposed(mEditor.get()));
    if (auto* tabs = mEditor->findChild<QTabWidget*>(); tabs && tab > 0)
        tabs->setCurrentIndex(tab);
    QCoreApplication::processEvents();
    QVERIFY(view() && model());
}

QModelIndex TstUndoSequence::shown(int sourceRow, int column) const
{
    auto* proxy = static_cast<QAbstractProxyModel*>(view()->model());
    return proxy->mapFromSource(model()->index(sourceRow, column));
}

Rows TstUndoSequence::currentRows() const
{
    return tableRows(manager(), *model());
}

bool TstUndoSequence::rowsInStep() const
{
    const int rows = manager().getConditions().size();
    return model()->rowCount() == rows && view()->model()->rowCount() == rows && listsInStep(manager());
}

void TstUndoSequence::focusView()
{
    // A question box answered takes the activation along.
    QApplication::setActiveWindow(mEditor.get());
    view()->setFocus();
}

void TstUndoSequence::selectRows(const QList<int>& sourceRows)
{
    focusView();
    view()->clearSelection();
    for (int row : sourceRows)
        view()->selectionModel()->select(shown(row), QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

bool TstUndoSequence::editCell(QRandomGenerator& random, int row)
{
    RuleTableManager& rules = manager();
    auto* proxy = static_cast<RuleTableSortFilterProxyModel*>(view()->model());
    QList<int> columns;
    for (int column = 0; column < model()->columnCount(); ++column)
        columns << column;
    while (!columns.isEmpty()) {
        const int column = columns.takeAt(random.bounded(columns.size()));
        const QModelIndex cell = model()->index(row, column);
        const int type = rules.getColumnTermType(cell);
        const bool ruleColumn = column < rules.getRuleColumnCount();
        if (type == BrimelGenerics::TermList) {
            if (setOtherOption(*view(), row, {column}, int(random.bounded(8))))
                return true;
            continue;
        }
        // A length (or percentage) of a rule: the value in inches as the delegate stores it.
        const bool number = type == BrimelGenerics::TermLength || type == BrimelGenerics::TermLengthInch
                            || type == BrimelGenerics::TermLengthOrPercent;
        if (ruleColumn && number && model()->flags(shown(row, column)) & Qt::ItemIsEnabled) {
            const QString value = QString::number(0.001 * (1 + random.bounded(60)), 'f', 3);
            if (rules.getRuleValueText(model()->getTableName(), cell).contains(value))
                continue;
            return proxy->setTermDataAt(shown(row, column), value, BrimelGenerics::EQ, Qt::EditRole);
        }
    }
    return false;
}

void TstUndoSequence::randomSequence_data()
{
    QTest::addColumn<EditorKind>("kind");
    QTest::addColumn<int>("tab");
    QTest::addColumn<quint32>("seed");
    QTest::newRow("classification 1") << EditorKind::Classification << 0 << 1u;
    QTest::newRow("classification 2") << EditorKind::Classification << 0 << 2u;
    QTest::newRow("soldering level A") << EditorKind::Soldering << 0 << 3u;
    QTest::newRow("soldering level C") << EditorKind::Soldering << 2 << 4u;
    QTest::newRow("dprs component") << EditorKind::Dprs << 0 << 5u;
    QTest::newRow("dprs testpoint") << EditorKind::Dprs << 3 << 6u;
}

void TstUndoSequence::randomSequence()
{
    QFETCH(EditorKind, kind);
    QFETCH(int, tab);
    QFETCH(quint32, seed);
    makeEditor(kind, tab);
    BoxAnswerer answerer(QMessageBox::Ok); // the soldering editor asks before deleting
    QRandomGenerator random(seed);
    EditorActions* actions = mEditor->editorActions();
    QUndoStack* stack = mEditor->undoStack();
    QVERIFY(stack);
    QCOMPARE(stack->count(), 0);

    // The test's own undo history: the rows after each step, and where the stack stands in it.
    QList<Rows> history;
    history << currentRows();
    int position = 0;
    const auto stepped = [&](const Rows& rows) {
        history.erase(history.begin() + position + 1, history.end());
        history << rows;
        ++position;
    };

    int shownEdits = 0;
    enum Op { Edit, Add, Copy, Delete, DeleteTwo, Drag, Undo, Redo, OpCount };
    const char* const opNames[OpCount] = {"edit", "add", "copy", "delete", "delete two", "drag", "undo", "redo"};
    // Edits, undo and redo come more often than the row operations.
    const Op weighted[] = {Edit, Edit, Edit, Add, Copy, Delete, DeleteTwo, Drag, Undo, Undo, Undo, Redo, Redo};
    for (int step = 0; step < 60; ++step) {
        const Rows before = currentRows();
        const int rowCount = before.size();
        const int row = random.bounded(rowCount);
        const Op op = weighted[random.bounded(int(sizeof(weighted) / sizeof(weighted[0])))];
        const QString where = QStringLiteral("step %1 (%2, row %3)").arg(step).arg(opNames[op]).arg(row);
        Rows expected = before;
        bool changes = true;
        switch (op) {
        case Edit:
            changes = editCell(random, row);
            break;
        case Add:
        case Copy:
            selectRows({row});
            QTest::keyClick(view(), op == Add ? Qt::Key_Insert : Qt::Key_D, op == Add ? Qt::NoModifier : Qt::ControlModifier);
            QVERIFY2(view()->selectionModel()->isRowSelected(shown(row + 1).row(), QModelIndex()), qPrintable(where));
            break;
        case Delete:
        case DeleteTwo: {
            QList<int> rows{row};
            if (op == DeleteTwo && rowCount > 2)
                rows << (row + 1 + random.bounded(rowCount - 1)) % rowCount;
            std::sort(rows.begin(), rows.end());
            bool locked = false;
            for (int r : rows)
                locked = locked || !manager().getConditions().at(r)->isEditable();
            selectRows(rows);
            QTest::keyClick(view(), Qt::Key_Delete);
            changes = !locked;
            if (changes) {
                for (int i = rows.size() - 1; i >= 0; --i)
                    expected.removeAt(rows.at(i));
            }
            break;
        }
        case Drag: {
            const int to = random.bounded(rowCount);
            changes = to != row && model()->canMoveRow(row, to);
            view()->verticalHeader()->moveSection(shown(row).row(), shown(to).row());
            expected.move(row, to);
            if (!changes)
                expected = before;
            break;
        }
        case Undo:
            focusView();
            changes = false;
            QCOMPARE(actions->action(EditorActions::Undo)->isEnabled(), position > 0);
            if (position > 0)
                QCOMPARE(actions->action(EditorActions::Undo)->text(), QStringLiteral("Undo ") + stack->undoText());
            QTest::keyClick(view(), Qt::Key_Z, Qt::ControlModifier);
            if (position > 0)
                expected = history.at(--position);
            break;
        case Redo:
            focusView();
            changes = false;
            QCOMPARE(actions->action(EditorActions::Redo)->isEnabled(), position + 1 < history.size());
            if (random.bounded(2))
                QTest::keyClick(view(), Qt::Key_Y, Qt::ControlModifier);
            else
                QTest::keyClick(view(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
            if (position + 1 < history.size())
                expected = history.at(++position);
            break;
        case OpCount:
            break;
        }
        QCoreApplication::processEvents();
        const Rows after = currentRows();
        QVERIFY2(rowsInStep(), qPrintable(where));
        if (op == Edit || op == Add || op == Copy) {
            // Everything but the edited or new row stays as it was.
            const int changed = op == Edit ? row : row + 1;
            QCOMPARE(after.size(), op == Edit ? rowCount : rowCount + 1);
            Rows others = after;
            others.removeAt(changed);
            Rows unchanged = before;
            if (op == Edit)
                unchanged.removeAt(row);
            QVERIFY2(others == unchanged, qPrintable(where + "\n" + describe(others) + "\n---\n" + describe(unchanged)));
            if (op == Edit && changes && !(after.at(row) == before.at(row)))
                ++shownEdits;
            expected = after;
        }
        QVERIFY2(after == expected, qPrintable(where + "\n" + describe(after) + "\n---\n" + describe(expected)));
        if (changes)
            stepped(after);
        QCOMPARE(stack->index(), position);
        // Back at the loaded rows no change mark is left; away from them the editor has edits.
        QCOMPARE(mEditor->dataHasChanged(supplier()), position != 0);
    }

    // Edits that left the cells as they were are steps too; the sequence had others.
    QVERIFY(shownEdits > 0);

    // Saved, and read back from the file.
    const Rows saved = currentRows();
    const QString name = supplier();
    QMetaObject::invokeMethod(mEditor.get(), "saveSupplierRequestSlot", Q_ARG(QString, name));
    QVERIFY(!mEditor->dataHasChanged(name));
    QVERIFY(stack->isClean());
    service()->removeSupplierData(name);
    mEditor->deleteSupplier(name);
    emit mHost->setSupplierRequest(name);
    QCoreApplication::processEvents();
    QVERIFY(view() && model());
    QCOMPARE(describe(currentRows()), describe(saved));
    QVERIFY(rowsInStep());
    QCOMPARE(mEditor->undoStack()->count(), 0);
}

QTEST_MAIN(TstUndoSequence)
#include "tst_undo_sequence.moc"
