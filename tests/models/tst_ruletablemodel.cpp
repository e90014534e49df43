// The rule table model: cells, roles and headers from the manager, edits and row operations with
// their notifications, moves, saving.
#include "models_fixture.h"

#include <gen_services.h>
#include <kvx4_datadef.h>

#include <QSignalSpy>
#include <QtTest>

using namespace ModelsFixture;

namespace {

KVX4DataDef::SingleToneManager* service()
{
    return KVX4DataDef::SingleToneManager::GetInstance();
}

// Returns the pointer behind a row, so a test can check identity and not just the name. A row
// without a condition gives null, because an invalid variant converts to a null pointer.
const BrimelGenerics::Condition* conditionAt(const QAbstractItemModel* model, int row)
{
    return static_cast<const BrimelGenerics::Condition*>(
        model->index(row, 0).data(RuleTableModel::ConditionRole).value<void*>());
}

// Reads a term from the manager's row, past the model, so the result is the stored text with |
// between list entries. The two markers keep a missing row apart from a row that lacks the term.
QString termValue(RuleTableManager& manager, const QString& condition, const QString& term)
{
    for (const ConditionPtr& row : manager.getConditions()) {
        if (row && row->getName() == condition) {
            const BrimelGenerics::Term* found = row->getTerm(term);
            return found ? found->getStrValue() : QStringLiteral("<no term>");
        }
    }
    return QStringLiteral("<no row>");
}

// Collects priorities in row order; a null row counts as -1, which cannot match an expected
// priority.
QList<int> priorities(RuleTableManager& manager)
{
    QList<int> result;
    for (const ConditionPtr& row : manager.getConditions())
        result << (row ? row->getPriority() : -1);
    return result;
}

} // namespace

// Tests create a DataRoot first and check it, then the Bench or model that loads from it. Locals
// are destroyed in reverse, so the root outlives what was built on it. A fresh root per data row
// also keeps edits of one case out of the next.
class TstRuleTableModel : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls this once before the first test, so the switch applies to the whole run.
    void initTestCase() { gui__x_windows_set_off(true); }

    void cellRoles_data();
    void cellRoles();
    void conditionRoleNamesEveryRow();
    void surplusListEntriesShowEmptyRows();
    void headerData_data();
    void headerData();
    void headerSectionOutOfRangeIsReported();
    void restrictedEmptyOptionsDisableCell_data();
    void restrictedEmptyOptionsDisableCell();
    void setStringData_data();
    void setStringData();
    void setTermData_data();
    void setTermData();
    void setTermDataWithoutConditionFails();
    void insertRowsThroughSortedProxy_data();
    void insertRowsThroughSortedProxy();
    void deleteRowThroughSortedProxy_data();
    void deleteRowThroughSortedProxy();
    void failedInsertionKeepsModelInStep();
    void moveRowAnnouncesWholeTable();
    void moveRowOutOfRangeIsReported();
    void saveStoresAndClearsMarks();
    void setSupplierWithoutManagerIsReported();
    void setSupplierUnknownSupplierStillLoads();
    void setSupplierWithoutEditorResets();
};

// An expected QVariant() stands for an invalid value, not for an empty string.
void TstRuleTableModel::cellRoles_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("role");
    QTest::addColumn<QVariant>("expected");

    QTest::newRow("alias of first row") << 0 << int(AliasCol) << int(Qt::DisplayRole) << QVariant(QStringLiteral("so8"));
    QTest::newRow("alias of last row") << 4 << int(AliasCol) << int(Qt::DisplayRole) << QVariant(QStringLiteral("so16"));
    QTest::newRow("base type") << 1 << int(BaseTypeCol) << int(Qt::DisplayRole) << QVariant(QStringLiteral("qfp"));
    // The same cell gives so8 for the display role, so the empty result here comes from the role
    // and not from the cell.
    QTest::newRow("edit role is empty") << 0 << int(AliasCol) << int(Qt::EditRole) << QVariant();
    QTest::newRow("decoration role is empty") << 0 << int(BaseTypeCol) << int(Qt::DecorationRole) << QVariant();
    QTest::newRow("tool tip role is empty") << 2 << int(AliasCol) << int(Qt::ToolTipRole) << QVariant();
}

void TstRuleTableModel::cellRoles()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(int, role);
    QFETCH(QVariant, expected);
    DataRoot root;
    QVERIFY(root.isValid());
    Bench bench;

    // The sizes are checked first, so that the index calls below are known to address existing
    // cells.
    QCOMPARE(bench.model->rowCount(), fixtureRows().size());
    QCOMPARE(bench.model->columnCount(), int(ColumnCount));
    QCOMPARE(bench.model->index(row, column).data(role), expected);
    // The proxy shows the same cell.
    QCOMPARE(bench.proxy->index(row, column).data(role), expected);
}

// The model must hand out the manager's own condition objects in the manager's order.
void TstRuleTableModel::conditionRoleNamesEveryRow()
{
    DataRoot root;
    QVERIFY(root.isValid());
    Bench bench;
    // The list holds shared pointers, which keeps the conditions alive while their addresses are
    // compared.
    const ConditionList rows = bench.model->manager()->getConditions();
    QCOMPARE(rows.size(), bench.model->rowCount());
    for (int row = 0; row < rows.size(); ++row)
        QCOMPARE(conditionAt(bench.model, row), rows.at(row).get());
    QCOMPARE(shownNames(bench.model), fixtureRows());
}

// The row count follows the table's condition list, which can be longer than the manager's rows.
// Here the list has six entries and the manager five rows, so row 5 exists in the model but has
// nothing behind it.
void TstRuleTableModel::surplusListEntriesShowEmptyRows()
{
    DataRoot root(true);
    QVERIFY(root.isValid());
    Bench bench;
    // "bare" is named only by a BaseType rule: the list holds it, the manager has no row for it.
    QCOMPARE(bench.model->manager()->getConditions().size(), fixtureRows().size());
    QCOMPARE(bench.model->rowCount(), fixtureRows().size() + 1);
    const int surplus = fixtureRows().size();
    // Asks for an invalid variant, which is stricter than a null pointer inside a valid one.
    QVERIFY(!bench.model->index(surplus, 0).data(RuleTableModel::ConditionRole).isValid());
    for (int column = 0; column < ColumnCount; ++column)
        QVERIFY(bench.model->index(surplus, column).data(Qt::DisplayRole).toString().isEmpty());
    // Row 4 is the last one with a condition, so the gap starts exactly at the surplus row.
    QVERIFY(conditionAt(bench.model, surplus - 1) != nullptr);
}

// Row headers are one-based and padded to three characters: section 0 gives two blanks and 1,
// section 9 gives one blank and 10.
void TstRuleTableModel::headerData_data()
{
    QTest::addColumn<int>("orientation");
    QTest::addColumn<int>("section");
    QTest::addColumn<int>("role");
    QTest::addColumn<QVariant>("expected");

    const int vertical = Qt::Vertical;
    const int horizontal = Qt::Horizontal;
    QTest::newRow("row 1") << vertical << 0 << int(Qt::DisplayRole) << QVariant(QStringLiteral("  1"));
    QTest::newRow("row 10") << vertical << 9 << int(Qt::DisplayRole) << QVariant(QStringLiteral(" 10"));
    QTest::newRow("row 42") << vertical << 41 << int(Qt::DisplayRole) << QVariant(QStringLiteral(" 42"));
    // Three digits fill the width, so no blank is added.
    QTest::newRow("row 100") << vertical << 99 << int(Qt::DisplayRole) << QVariant(QStringLiteral("100"));
    QTest::newRow("row tool tip") << vertical << 2 << int(Qt::ToolTipRole) << QVariant(QStringLiteral("  3"));
    // The header would read a text as size, colour or alignment.
    QTest::newRow("row size hint") << vertical << 0 << int(Qt::SizeHintRole) << QVariant();
    QTest::newRow("row foreground") << vertical << 0 << int(Qt::ForegroundRole) << QVariant();
    QTest::newRow("row alignment") << vertical << 0 << int(Qt::TextAlignmentRole) << QVariant();
    // A negative section yields an invalid value in both orientations; a column section past the
    // end has its own test because it is also reported.
    QTest::newRow("negative row") << vertical << -1 << int(Qt::DisplayRole) << QVariant();
    QTest::newRow("column name") << horizontal << int(AliasCol) << int(Qt::DisplayRole)
                                 << QVariant(QStringLiteral("Alias"));
    // The text comes from the columns.json that DataRoot writes. Alias has no entry there and
    // keeps its own name.
    QTest::newRow("translated column name") << horizontal << int(LeadsCol) << int(Qt::DisplayRole)
                                            << QVariant(QStringLiteral("Lead count"));
    QTest::newRow("column tool tip") << horizontal << int(LeadsCol) << int(Qt::ToolTipRole)
                                     << QVariant(QStringLiteral("Lead count"));
    QTest::newRow("column decoration") << horizontal << int(AliasCol) << int(Qt::DecorationRole) << QVariant();
    QTest::newRow("column edit role") << horizontal << int(BaseTypeCol) << int(Qt::EditRole) << QVariant();
    QTest::newRow("negative column") << horizontal << -1 << int(Qt::DisplayRole) << QVariant();
}

void TstRuleTableModel::headerData()
{
    QFETCH(int, orientation);
    QFETCH(int, section);
    QFETCH(int, role);
    QFETCH(QVariant, expected);
    DataRoot root;
    QVERIFY(root.isValid());
    Bench bench;
    // Orientation travels through the data table as int and is converted back here.
    QCOMPARE(bench.model->headerData(section, Qt::Orientation(orientation), role), expected);
}

// Uses ColumnCount, the first section past the last column, to pin the upper bound.
void TstRuleTableModel::headerSectionOutOfRangeIsReported()
{
    DataRoot root;
    QVERIFY(root.isValid());
    Bench bench;
    // Must exist before the call, since it records only what is reported while it is alive.
    Capture capture;
    QVERIFY(!bench.model->headerData(ColumnCount, Qt::Horizontal, Qt::DisplayRole).isValid());
    QVERIFY(capture.logged(QStringLiteral("(section < headerList.size()) at kvx4_ruletablewidgets")));
    // One bad request must raise one box, not several.
    QCOMPARE(capture.boxes().size(), 1);
}

void TstRuleTableModel::restrictedEmptyOptionsDisableCell_data()
{
    QTest::addColumn<QString>("condition");
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("enabled");

    // Pitch is governed by BaseType: nothing for qfp, two pitches for so, no answer otherwise.
    QTest::newRow("restricted to nothing") << "qfp32" << int(PitchCol) << false;
    QTest::newRow("restricted to options") << "so8" << int(PitchCol) << true;
    QTest::newRow("not handled") << "bga100" << int(PitchCol) << true;
    QTest::newRow("other column") << "qfp32" << int(LeadsCol) << true;
}

// A cell is disabled when the permitted options for its column come out as an empty list for that
// row. When no rule covers the row's value, the cell stays enabled.
void TstRuleTableModel::restrictedEmptyOptionsDisableCell()
{
    QFETCH(QString, condition);
    QFETCH(int, column);
    QFETCH(bool, enabled);
    DataRoot root;
    QVERIFY(root.isValid());
    Bench bench;
    auto options = std::make_unique<BrimelGenerics::PermittedOptions>();
    // The first pair names the restricted column and the column that governs it. The following
    // pairs map a governing value to its options: so allows 0.05 and 0.065, and the dash leaves
    // qfp with none. There is no pair for bga.
    const BrimelGenerics::OptionRule rule(
        {qMakePair(QStringLiteral("Pitch"), QStringLiteral("BaseType")), qMakePair(QStringLiteral("qfp"), QStringLiteral("-")),
         qMakePair(QStringLiteral("so"), QStringLiteral("0.05|0.065"))},
        false);
    options->addRule(&rule);
    // Ownership passes to the manager. The options arrive after the table was loaded, so flags has
    // to take them into account at the time it is asked.
    bench.model->manager()->setPermittedOptions(std::move(options));

    // The row is found by name; the check below stops the test if the name is absent, as -1 would
    // give an invalid index.
    const int row = shownNames(bench.model).indexOf(condition);
    QVERIFY(row >= 0);
    const Qt::ItemFlags flags = bench.model->flags(bench.model->index(row, column));
    QCOMPARE(flags.testFlag(Qt::ItemIsEnabled), enabled);
    // A disabled cell must still be selectable.
    QVERIFY(flags.testFlag(Qt::ItemIsSelectable));
}

// cellText is what the edited column shows afterwards, while stored is the BaseType term of so14
// in every case. An Alias edit therefore expects so there, which shows that a rule value does not
// spill into the terms.
void TstRuleTableModel::setStringData_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("role");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("cellText");
    QTest::addColumn<QString>("stored");

    // A list is stored with "|" between its entries and shown with ";".
    QTest::newRow("list entries ; become |") << int(BaseTypeCol) << int(Qt::EditRole) << "so;qfp" << true << "so;qfp"
                                             << "so|qfp";
    QTest::newRow("rule value") << int(AliasCol) << int(Qt::EditRole) << "SOIC-X" << true << "SOIC-X" << "so";
    // A refused edit expects the old values, so14 having base type so.
    QTest::newRow("display role refused") << int(BaseTypeCol) << int(Qt::DisplayRole) << "qfp" << false << "so"
                                          << "so";
    QTest::newRow("rule with display role refused") << int(AliasCol) << int(Qt::DisplayRole) << "X" << false << "so14"
                                                    << "so";
}

// Edits a cell through the proxy and checks that the text reaches the right source row, that one
// cell is announced, and that the editor is asked once to handle the change.
void TstRuleTableModel::setStringData()
{
    QFETCH(int, column);
    QFETCH(int, role);
    QFETCH(QString, text);
    QFETCH(bool, accepted);
    QFETCH(QString, cellText);
    QFETCH(QString, stored);
    DataRoot root;
    QVERIFY(root.isValid());
    Bench bench;
    // Through a descending sort, so that proxy and source rows differ.
    bench.proxy->sort(AliasCol, Qt::DescendingOrder);
    const int proxyRow = proxyRowOf(bench.proxy, QStringLiteral("so14"));
    QVERIFY(proxyRow >= 0);
    const QModelIndex source = bench.proxy->mapToSource(bench.proxy->index(proxyRow, column));
    // If both rows were equal, the test would also pass with a proxy that forgot to map the index.
    QVERIFY(source.row() != proxyRow);
    // The spies are set up after the sort and before the edit, so they count only signals caused
    // by the edit.
    QSignalSpy cells(bench.model, &QAbstractItemModel::dataChanged);
    QSignalSpy requests(bench.editor.get(), &RuleTableEditor::dataChangedRequest);

    QCOMPARE(bench.proxy->setStringDataAt(bench.proxy->index(proxyRow, column), text, role), accepted);

    // Read through the source index, because an Alias edit changes the sort key and proxyRow may
    // then show another condition.
    QCOMPARE(bench.model->index(source.row(), column).data().toString(), cellText);
    QCOMPARE(bench.model->isModified(), accepted);
    QCOMPARE(termValue(*bench.model->manager(), QStringLiteral("so14"), QStringLiteral("BaseType")), stored);
    // A refused edit must be silent: no cell signal and no request to the editor.
    if (!accepted) {
        QCOMPARE(cells.size(), 0);
        QCOMPARE(requests.size(), 0);
        return;
    }
    QCOMPARE(cells.size(), 1);
    // Both corners are the edited cell, so views refresh one cell and not the row.
    QCOMPARE(cells.at(0).at(0).value<QModelIndex>(), source);
    QCOMPARE(cells.at(0).at(1).value<QModelIndex>(), source);
    QCOMPARE(requests.size(), 1);
    // The request names the model's supplier, followed by a flag that is true for this edit.
    QCOMPARE(requests.at(0).at(0).toString(), QString::fromLatin1(kSupplier));
    QCOMPARE(requests.at(0).at(1).toBool(), true);
    // Only the edited row changed.
    QCOMPARE(termValue(*bench.model->manager(), QStringLiteral("so8"), QStringLiteral("BaseType")), QStringLiteral("so"));
}

// The same text is set once with EQ and once with GE, so a lost comparison code shows up. Alias is
// a rule value without a comparison and passes OpNone.
void TstRuleTableModel::setTermData_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("role");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("opCode");
    QTest::addColumn<bool>("accepted");

    QTest::newRow("term value") << int(LeadsCol) << int(Qt::EditRole) << "20" << int(BrimelGenerics::EQ) << true;
    QTest::newRow("term comparison") << int(LeadsCol) << int(Qt::EditRole) << "20" << int(BrimelGenerics::GE) << true;
    QTest::newRow("rule value") << int(AliasCol) << int(Qt::EditRole) << "SO-20" << int(BrimelGenerics::OpNone) << true;
    QTest::newRow("display role refused") << int(LeadsCol) << int(Qt::DisplayRole) << "20" << int(BrimelGenerics::EQ)
                                          << false;
}

// Same path as setStringData, but with a comparison code, and with the change mark of the
// condition itself checked as well.
void TstRuleTableModel::setTermData()
{
    QFETCH(int, column);
    QFETCH(int, role);
    QFETCH(QString, text);
    QFETCH(int, opCode);
    QFETCH(bool, accepted);
    DataRoot root;
    QVERIFY(root.isValid());
    Bench bench;
    bench.proxy->sort(AliasCol, Qt::AscendingOrder);
    const int proxyRow = proxyRowOf(bench.proxy, QStringLiteral("so16"));
    const QModelIndex proxyIndex = bench.proxy->index(proxyRow, column);
    const QModelIndex source = bench.proxy->mapToSource(proxyIndex);
    // Kept so that a refused edit can be compared with the exact earlier text.
    const QString before = source.data().toString();
    // Shares the manager's condition object, so its mark and term can be read again after the edit
    // without another lookup.
    const ConditionPtr condition = bench.model->manager()->getConditions().at(source.row());
    // A mark that was already set would make the check after the edit meaningless.
    QVERIFY(!condition->dataChanged());
    QSignalSpy cells(bench.model, &QAbstractItemModel::dataChanged);
    QSignalSpy requests(bench.editor.get(), &RuleTableEditor::dataChangedRequest);

    QCOMPARE(bench.proxy->setTermDataAt(proxyIndex, text, opCode, role), accepted);

    QCOMPARE(condition->dataChanged(), accepted);
    QCOMPARE(cells.size(), accepted ? 1 : 0);
    QCOMPARE(requests.size(), accepted ? 1 : 0);
    QCOMPARE(bench.model->isModified(), accepted);
    if (!accepted) {
        QCOMPARE(source.data().toString(), before);
        return;
    }
    QCOMPARE(cells.at(0).at(0).value<QModelIndex>(), source);
    // An Alias cell must show the text as given. For a term only the stored code is compared
    // exactly; the cell just has to contain the text, which leaves the rendering of a comparison
    // open.
    if (column == AliasCol) {
        QCOMPARE(source.data().toString(), text);
    } else {
        const BrimelGenerics::Term* term = condition->getTerm(QStringLiteral("#Leads"));
        QVERIFY(term);
        QCOMPARE(int(term->getOpCode()), opCode);
        QVERIFY(source.data().toString().contains(text));
    }
    // The cell text is the manager's.
    QCOMPARE(source.data().toString(), bench.model->getCellText(source));
}

// On a row without a condition the edit throws instead of returning false, and the model must not
// count as modified afterwards.
void TstRuleTableModel::setTermDataWithoutConditionFails()
{
    DataRoot root(true);
    QVERIFY(root.isValid());
    Bench bench;
    Capture capture;
    // The bare root gives six model rows, and the last of them is the surplus one.
    const QModelIndex surplus = bench.model->index(bench.model->rowCount() - 1, AliasCol);
    QVERIFY_EXCEPTION_THROWN(bench.model->setTermData(surplus, QStringLiteral("X"), BrimelGenerics::OpNone, Qt::EditRole),
                             InternalException);
    QVERIFY(capture.logged(QStringLiteral("(condition != NULL) at kvx4_ruletablewidgets")));
    QVERIFY(!bench.model->isModified());
}

// rows is the expected source order, not the sorted one. leads tells adding from copying: a copy
// of so14 takes over its 14, an added row has no #Leads term. The row picked in each case has base
// type so, hence the new name so_0.
void TstRuleTableModel::insertRowsThroughSortedProxy_data()
{
    QTest::addColumn<bool>("copy");
    QTest::addColumn<QString>("at");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("leads");

    QTest::newRow("add after so14") << false << "so14"
                                    << QStringList{"so8", "qfp32", "so14", "so_0", "bga100", "so16"} << "<no term>";
    QTest::newRow("copy of so14") << true << "so14" << QStringList{"so8", "qfp32", "so14", "so_0", "bga100", "so16"}
                                  << "14";
    QTest::newRow("add after the last row") << false << "so16"
                                            << QStringList{"so8", "qfp32", "so14", "bga100", "so16", "so_0"} << "<no term>";
    QTest::newRow("copy of the first row") << true << "so8"
                                           << QStringList{"so8", "so_0", "qfp32", "so14", "bga100", "so16"} << "8";
}

// The model's row operations take proxy indexes and map them themselves. The new row must land
// directly after the source row, whatever the proxy's order is.
void TstRuleTableModel::insertRowsThroughSortedProxy()
{
    QFETCH(bool, copy);
    QFETCH(QString, at);
    QFETCH(QStringList, rows);
    QFETCH(QString, leads);
    DataRoot root;
    QVERIFY(root.isValid());
    Bench bench;
    bench.proxy->sort(AliasCol, Qt::DescendingOrder);
    const QModelIndex proxyIndex = bench.proxy->index(proxyRowOf(bench.proxy, at), 0);
    // Taken before the insertion, while the proxy index still refers to the original layout.
    const int sourceRow = bench.proxy->mapToSource(proxyIndex).row();
    QSignalSpy inserted(bench.model, &QAbstractItemModel::rowsInserted);

    // Only the edit role is accepted.
    QVERIFY(!(copy ? bench.model->copyRow(proxyIndex, Qt::DisplayRole) : bench.model->addRow(proxyIndex, Qt::DisplayRole)));
    // An invalid index is refused even with the accepted role.
    QVERIFY(!bench.model->addRow(QModelIndex(), Qt::EditRole));
    // Confirms that the refused calls announced nothing, so the count of one below belongs to the
    // accepted call alone.
    QCOMPARE(inserted.size(), 0);
    QCOMPARE(bench.model->rowCount(), fixtureRows().size());

    QVERIFY(copy ? bench.model->copyRow(proxyIndex, Qt::EditRole) : bench.model->addRow(proxyIndex, Qt::EditRole));

    QCOMPARE(inserted.size(), 1);
    // First and last inserted row are the same, so one row was added. For so14 at source row 2
    // that is row 3.
    QCOMPARE(inserted.at(0).at(1).toInt(), sourceRow + 1);
    QCOMPARE(inserted.at(0).at(2).toInt(), sourceRow + 1);
    QCOMPARE(bench.model->rowCount(), rows.size());
    // The manager's rows, the model's rows and the STANDARD list are separate views of the order
    // and must agree after the insertion.
    QCOMPARE(managerRows(*bench.model->manager()), rows);
    QCOMPARE(shownNames(bench.model), rows);
    QCOMPARE(listNames(*bench.model->manager(), QStringLiteral("STANDARD")), rows);
    QCOMPARE(termValue(*bench.model->manager(), QStringLiteral("so_0"), QStringLiteral("#Leads")), leads);
    // Priorities follow the position without gaps. When so_0 goes in after so14 it takes 4, and
    // bga100 moves from 4 to 5.
    QList<int> expected;
    for (int row = 1; row <= rows.size(); ++row)
        expected << row;
    QCOMPARE(priorities(*bench.model->manager()), expected);
    // The proxy shows the new row too.
    QCOMPARE(bench.proxy->rowCount(), rows.size());
    QVERIFY(proxyRowOf(bench.proxy, QStringLiteral("so_0")) >= 0);
}

// A refused deletion expects the full fixture list. The empty name stands for a call with an
// invalid index.
void TstRuleTableModel::deleteRowThroughSortedProxy_data()
{
    QTest::addColumn<QString>("at");
    QTest::addColumn<bool>("deleted");
    QTest::addColumn<QStringList>("rows");

    QTest::newRow("editable row") << "so14" << true << QStringList{"so8", "qfp32", "bga100", "so16"};
    QTest::newRow("first row") << "so8" << true << QStringList{"qfp32", "so14", "bga100", "so16"};
    QTest::newRow("not editable row") << "bga100" << false << fixtureRows();
    QTest::newRow("no row") << "" << false << fixtureRows();
}

// Deletes through a proxy index and compares the announced row with the source row. Refusals must
// leave rows and signals alone.
void TstRuleTableModel::deleteRowThroughSortedProxy()
{
    QFETCH(QString, at);
    QFETCH(bool, deleted);
    QFETCH(QStringList, rows);
    DataRoot root;
    QVERIFY(root.isValid());
    Bench bench;
    bench.proxy->sort(AliasCol, Qt::AscendingOrder);
    const QModelIndex proxyIndex = at.isEmpty() ? QModelIndex() : bench.proxy->index(proxyRowOf(bench.proxy, at), 0);
    // Mapped before the deletion, since the row has no source position afterwards. For an invalid
    // index the value is not used, because that case expects no deletion.
    const int sourceRow = bench.proxy->mapToSource(proxyIndex).row();
    QSignalSpy removed(bench.model, &QAbstractItemModel::rowsRemoved);

    QCOMPARE(bench.model->deleteRow(proxyIndex), deleted);

    QCOMPARE(removed.size(), deleted ? 1 : 0);
    if (deleted) {
        // First and last removed row are equal, so only this one row went.
        QCOMPARE(removed.at(0).at(1).toInt(), sourceRow);
        QCOMPARE(removed.at(0).at(2).toInt(), sourceRow);
    }
    QCOMPARE(bench.model->rowCount(), rows.size());
    QCOMPARE(shownNames(bench.model), rows);
    QCOMPARE(managerRows(*bench.model->manager()), rows);
    QCOMPARE(bench.proxy->rowCount(), rows.size());
    // The name may be found only if the row was kept. The empty name matches no condition and must
    // not be found either.
    QCOMPARE(proxyRowOf(bench.proxy, at) >= 0, !deleted && !at.isEmpty());
}

// If an insertion throws halfway, the manager already has six rows while the model has announced
// none. A model reset brings both back together and the exception still reaches the caller.
void TstRuleTableModel::failedInsertionKeepsModelInStep()
{
    DataRoot root;
    QVERIFY(root.isValid());
    Bench bench;
    // Set after the Bench is built, so loading is not affected and only the insertion below fails.
    bench.model->manager()->failAfterInsert = true;
    QSignalSpy resets(bench.model, &QAbstractItemModel::modelReset);
    QVERIFY_EXCEPTION_THROWN(bench.model->addRow(bench.proxy->index(0, 0), Qt::EditRole), InternalException);
    // The manager made the row before failing; the model follows it.
    QCOMPARE(managerRows(*bench.model->manager()).size(), fixtureRows().size() + 1);
    QCOMPARE(resets.size(), 1);
    QCOMPARE(bench.model->rowCount(), fixtureRows().size() + 1);
    // The proxy is not sorted in this test, so its order can be compared directly with the
    // manager's.
    QCOMPARE(shownNames(bench.proxy), managerRows(*bench.model->manager()));
}

// The target is the row's final position: moving row 0 to 2 shifts qfp32 and so14 up by one and
// puts so8 at row 2.
void TstRuleTableModel::moveRowAnnouncesWholeTable()
{
    DataRoot root;
    QVERIFY(root.isValid());
    Bench bench;
    QSignalSpy cells(bench.model, &QAbstractItemModel::dataChanged);
    bench.model->moveRow(0, 2);
    const QStringList rows{"qfp32", "so14", "so8", "bga100", "so16"};
    QCOMPARE(managerRows(*bench.model->manager()), rows);
    QCOMPARE(listNames(*bench.model->manager(), QStringLiteral("STANDARD")), rows);
    QCOMPARE(shownNames(bench.model), rows);
    QCOMPARE(bench.model->index(2, AliasCol).data().toString(), QStringLiteral("so8"));
    // Priorities are renumbered by position, so so8 now has 3 and the sequence has no gap.
    QCOMPARE(priorities(*bench.model->manager()), (QList<int>{1, 2, 3, 4, 5}));
    // One signal spans the first to the last cell, because a move changes the content of several
    // rows at once while the row count stays the same.
    QCOMPARE(cells.size(), 1);
    QCOMPARE(cells.at(0).at(0).value<QModelIndex>(), bench.model->index(0, 0));
    QCOMPARE(cells.at(0).at(1).value<QModelIndex>(), bench.model->index(rows.size() - 1, ColumnCount - 1));
}

// With five rows the last valid target is 4, so 5 is the nearest invalid one. The move is reported
// in one box, announces nothing and leaves the order as it was.
void TstRuleTableModel::moveRowOutOfRangeIsReported()
{
    DataRoot root;
    QVERIFY(root.isValid());
    Bench bench;
    Capture capture;
    QSignalSpy cells(bench.model, &QAbstractItemModel::dataChanged);
    bench.model->moveRow(0, fixtureRows().size());
    QCOMPARE(capture.boxes().size(), 1);
    QCOMPARE(cells.size(), 0);
    QCOMPARE(managerRows(*bench.model->manager()), fixtureRows());
}

// Follows one edit, qfp32 from qfp to bga, through save into the service's rule set, and checks
// that the change marks are gone afterwards.
void TstRuleTableModel::saveStoresAndClearsMarks()
{
    DataRoot root;
    QVERIFY(root.isValid());
    Bench bench;
    const QModelIndex cell = bench.model->index(1, BaseTypeCol);
    QVERIFY(bench.model->setStringData(cell, QStringLiteral("bga"), Qt::EditRole));
    // The mark has to be there first, or its absence after saving would prove nothing.
    QVERIFY(bench.model->isRowChanged(cell));

    bench.model->save(KVX4DataDef::ClassificationRules, true, QString::fromLatin1(kSupplier));

    QVERIFY(!bench.model->isRowChanged(cell));
    QVERIFY(!bench.model->manager()->isChanged());
    // Read from the service and not from the manager, which would hold the new value even without
    // saving.
    const BrimelGenerics::LeadRulesSet* stored =
        service()->getRuleSet(QString::fromLatin1(kSupplier), KVX4DataDef::ClassificationRules);
    QVERIFY(stored);
    const BrimelGenerics::Condition* condition = stored->getConditionByName(QStringLiteral("qfp32"));
    QVERIFY(condition);
    QCOMPARE(const_cast<BrimelGenerics::Condition*>(condition)->getTerm(QStringLiteral("BaseType"))->getStrValue(),
             QStringLiteral("bga"));
    // The other supplier is untouched.
    const BrimelGenerics::LeadRulesSet* other =
        service()->getRuleSet(QString::fromLatin1(kOther), KVX4DataDef::ClassificationRules);
    // Both suppliers start from the same rule set, so qfp here shows that save wrote only to the
    // named one.
    QVERIFY(other);
    QCOMPARE(const_cast<BrimelGenerics::Condition*>(other->getConditionByName(QStringLiteral("qfp32")))
                 ->getTerm(QStringLiteral("BaseType"))
                 ->getStrValue(),
             QStringLiteral("qfp"));
}

// The model is built by hand because a Bench would give it a manager. Loading is then reported
// without an exception, and the table name stays empty, so the call stops before it takes over its
// arguments.
void TstRuleTableModel::setSupplierWithoutManagerIsReported()
{
    DataRoot root;
    QVERIFY(root.isValid());
    TestEditor editor;
    TestModel model(&editor);
    // Watches the model for broken item-model rules during the rest of the test.
    QAbstractItemModelTester tester(&model);
    Capture capture;
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    model.setSupplier(QString::fromLatin1(kSupplier), QStringLiteral("STANDARD"), false, false);
    QVERIFY(capture.logged(QStringLiteral("(mRuleTableManager != NULL) at kvx4_ruletablewidgets")));
    QCOMPARE(capture.boxes().size(), 1);
    QCOMPARE(resets.size(), 0);
    QCOMPARE(model.rowCount(), 0);
    QVERIFY(model.getTableName().isEmpty());
}

// An unknown supplier is reported once, but the call carries on: the name is taken over and the
// table is loaded from the manager the model already has.
void TstRuleTableModel::setSupplierUnknownSupplierStillLoads()
{
    DataRoot root;
    QVERIFY(root.isValid());
    Bench bench;
    Capture capture;
    QSignalSpy resets(bench.model, &QAbstractItemModel::modelReset);
    bench.model->setSupplier(QStringLiteral("Nobody"), QStringLiteral("LevelA"), false, false);
    QVERIFY(capture.logged(QStringLiteral("(supplierDef != NULL) at kvx4_ruletablewidgets")));
    QCOMPARE(capture.boxes().size(), 1);
    QCOMPARE(resets.size(), 1);
    QCOMPARE(bench.model->getSupplier(), QStringLiteral("Nobody"));
    QCOMPARE(bench.model->rowCount(), fixtureRows().size());
    // The prefix proves that the table was switched, as STANDARD would show just so8.
    QCOMPARE(bench.model->index(0, AliasCol).data().toString(), QStringLiteral("LevelA:so8"));
}

// Loading works with a null editor as long as a manager exists, while an edit throws because it
// has to notify the editor.
void TstRuleTableModel::setSupplierWithoutEditorResets()
{
    DataRoot root;
    QVERIFY(root.isValid());
    TestModel model(nullptr);
    // Needed before setSupplier, which does not load without a manager.
    QVERIFY(model.createManager(QString::fromLatin1(kSupplier)));
    QAbstractItemModelTester tester(&model);
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    Capture capture;
    model.setSupplier(QString::fromLatin1(kSupplier), QStringLiteral("STANDARD"), false, true);
    QCOMPARE(resets.size(), 1);
    QCOMPARE(model.rowCount(), fixtureRows().size());
    // Without an editor there is no rule filter to ask: every row is shown.
    QCOMPARE(shownNames(&model), fixtureRows());
    for (int row = 0; row < model.rowCount(); ++row)
        QVERIFY(model.isRowShownByRuleFilter(row));
    // Checked before the edit below, which is expected to be reported.
    QVERIFY(capture.boxes().isEmpty());
    // Edits need the editor to notify.
    QVERIFY_EXCEPTION_THROWN(model.setStringData(model.index(0, AliasCol), QStringLiteral("X"), Qt::EditRole),
                             InternalException);
    QVERIFY(capture.logged(QStringLiteral("(editor != NULL) at kvx4_ruletablewidgets")));
}

// The test class is declared in this .cpp, so its moc file has to be included after it for the
// Q_OBJECT code.
QTEST_MAIN(TstRuleTableModel)
#include "tst_ruletablemodel.moc"
