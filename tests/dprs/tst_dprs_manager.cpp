// The DPRS manager: columns per rule type, cell texts, rule lookup, term edits, new-row names, loading.
#include "dprs_fixture.h"

#include <brimel_rule_set_json.h>
#include <gen_services.h>
#include <kvx4_datadef.h>

#include <QAbstractItemModelTester>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QtTest>

using namespace DprsFixture;
using BrimelGenerics::Term;

// Exercises the rule table manager directly and through its model. A slot ending in _data supplies
// rows to the slot of the same name, which QtTest runs once per row. Tests that read supplier data
// build a FixtureRoot first and then a Table, whose ok flag must be checked before use. Several
// tests take a snapshot of a row's rules, call a getter and compare again, because a lookup must
// not create what it fails to find.
class TstDprsManager : public QObject
{
    Q_OBJECT

private:
    // A model over a supplier's table of one type (no editor) and its manager.
    struct Table
    {
        // An early return leaves manager and tester null, so callers have to verify ok before
        // touching either. The units value is 0 for mil and 1 for mm.
        explicit Table(RuleType type, const QString& supplier = QString::fromLatin1(kAlpha), int displayUnits = 0)
            : units(displayUnits), model(DprsTableModel::create(type, nullptr))
        {
            ok = model && model->createManager(supplier);
            if (!ok)
                return;
            // The supplier is set before the manager is fetched and cast. If the cast yields null,
            // ok turns false and no units provider is attached.
            model->setSupplier(supplier, DprsTableManager::tableName(), false, false);
            manager = std::dynamic_pointer_cast<DprsTableManager>(model->getRuleTableManager());
            ok = manager != nullptr;
            if (ok)
                manager->setUnitsProvider(&units);
            // The tester stays attached for the life of the Table, so a model signal or index
            // inconsistency during a later edit is reported as a failure of the running test.
            tester = std::make_unique<QAbstractItemModelTester>(model.get(),
                                                                QAbstractItemModelTester::FailureReportingMode::QtTest);
        }
        // Finds the column by name, so tests don't depend on the column order of a rule type.
        QModelIndex index(int row, const QString& column) const
        {
            return model->index(row, manager->getColumnIndex(column));
        }

        // The manager holds a raw pointer to this member. Members are destroyed in reverse order,
        // so being declared first keeps it alive until the tester, manager reference and model are
        // gone.
        UnitsProvider units;
        std::unique_ptr<DprsTableModel> model;
        std::shared_ptr<DprsTableManager> manager;
        std::unique_ptr<QAbstractItemModelTester> tester;
        bool ok = false;
    };

    // Flattens a column to one string, so that comparing two lists checks name, term type and kind
    // together and a mismatch prints readably. A column X with term type 3 and kind 1 becomes
    // "X:3:1".
    static QString columnText(const Column& column)
    {
        return QStringLiteral("%1:%2:%3").arg(column.name).arg(column.termType).arg(column.kind);
    }

private slots:
    // QtTest calls this once before the first test, so the switch is set before any model exists.
    void initTestCase() { gui__x_windows_set_off(true); }

    void columns_data();
    void columns();
    void cellTexts_data();
    void cellTexts();
    void ruleByNameIgnoresCase_data();
    void ruleByNameIgnoresCase();
    void cellTextFailures();
    void setTermValue_data();
    void setTermValue();
    void setTermValueOutOfRange();
    void rowsWithoutRulesOrTable();
    void newRowNames_data();
    void newRowNames();
    void newRowNameFailures_data();
    void newRowNameFailures();
};

void TstDprsManager::columns_data()
{
    QTest::addColumn<int>("type");
    for (RuleType type : dprsTypes())
        QTest::newRow(qPrintable(typeName(type))) << int(type);
    // These two values are added by hand after the loop over dprsTypes(). They are kept as plain
    // int and cast to RuleType in the test, which checks that the manager still reports the
    // columns expected for them.
    QTest::newRow("classification kind 7") << 7;
    QTest::newRow("unknown -1") << -1;
}

// The manager is created from an empty rule set without a model, so the columns must follow from
// the rule type alone.
void TstDprsManager::columns()
{
    QFETCH(int, type);
    const BrimelGenerics::LeadRulesSet empty;
    const auto manager = DprsTableManager::create(empty, RuleType(type));
    // Only supplies valid indexes to ask about columns; its cells are never read. A layout of more
    // than 20 columns would need a wider grid, since index() returns an invalid index past the
    // last column.
    QStandardItemModel grid(1, 20);

    QStringList expected;
    int expectedRuleColumns = 0;
    for (const Column& column : expectedColumns(type)) {
        expected << columnText(column);
        // Kind 0 marks a rule column; other kinds count as term columns. The running total is also
        // the boundary that isRuleColumn() is checked against below.
        expectedRuleColumns += column.kind == 0 ? 1 : 0;
    }
    QStringList actual;
    for (int c = 0; c < manager->getColumnCount(); ++c) {
        const QModelIndex index = grid.index(0, c);
        actual << columnText(Column{manager->getColumnName(index), manager->getColumnTermType(index),
                                    manager->getColumnKind(index)});
        // Rule columns come first.
        QCOMPARE(manager->isRuleColumn(index), c < expectedRuleColumns);
    }
    // List equality covers count and order as well as content, so a swapped pair of columns fails
    // too.
    QCOMPARE(actual, expected);
    QCOMPARE(manager->getRuleColumnCount(), expectedRuleColumns);
    QCOMPARE(manager->getRuleColumnNameCount(), expectedRuleColumns);
    QCOMPARE(manager->getTermColumnCount(), expected.size() - expectedRuleColumns);
}

void TstDprsManager::cellTexts_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("units");
    for (RuleType type : dprsTypes()) {
        QTest::addRow("%s, mil", qPrintable(typeName(type))) << int(type) << 0;
        QTest::addRow("%s, mm", qPrintable(typeName(type))) << int(type) << 1;
    }
}

void TstDprsManager::cellTexts()
{
    QFETCH(int, type);
    QFETCH(int, units);
    FixtureRoot root;
    QVERIFY(root.isValid());
    Table table{RuleType(type), QString::fromLatin1(kAlpha), units};
    QVERIFY(table.ok);
    DprsTableManager& manager = *table.manager;
    QCOMPARE(rowNames(manager), (QStringList{"Parts", "Parts0", "Bare"}));
    // Taken before any cell is read, to be compared after all three rows have been rendered.
    const QList<QStringList> rulesBefore{rowRules(manager, PartsRow), rowRules(manager, Parts0Row),
                                         rowRules(manager, BareRow)};

    QStringList parts;
    QStringList parts0;
    bool firstTerm = true;
    for (const Column& column : expectedColumns(type)) {
        parts << expectedText(PartsRow, column, units);
        // Parts0 is only partly filled: a rule cell has text where the fixture gives it that rule,
        // and of the term columns only the first one does. The remaining cells are expected empty.
        const bool shown = column.kind == 0 ? parts0HasRule(RuleType(type), column) : firstTerm;
        if (column.kind != 0)
            firstTerm = false;
        parts0 << (shown ? expectedText(Parts0Row, column, units) : QString());
    }
    QCOMPARE(rowTexts(table.model.get(), PartsRow), parts);
    QCOMPARE(rowTexts(table.model.get(), Parts0Row), parts0);
    // Builds a list of null strings as long as the column list. QString treats null and empty as
    // equal, so this demands an empty text in each cell of Bare, not a shorter row.
    QCOMPARE(rowTexts(table.model.get(), BareRow), QVector<QString>(parts.size()).toList());

    // Showing the cells, empty rule cells included, created no rule anywhere.
    const QList<QStringList> rulesAfter{rowRules(manager, PartsRow), rowRules(manager, Parts0Row),
                                        rowRules(manager, BareRow)};
    QCOMPARE(rulesAfter, rulesBefore);
    QVERIFY(rulesAfter.at(BareRow).isEmpty());
    // Compares the manager's set with the one held by the singleton for the same type and
    // supplier, so a change made while showing cells would be found even outside the three rows'
    // rules. On a mismatch, difference carries the explanation.
    const BrimelGenerics::LeadRulesSet* stored =
        KVX4DataDef::SingleToneManager::GetInstance()->getDprsRuleSet(RuleType(type), QString::fromLatin1(kAlpha));
    QVERIFY(stored);
    QString difference;
    QVERIFY2(manager.getRuleSet().sameContent(*stored, &difference), qPrintable(difference));
    QVERIFY(!manager.isChanged());
}

void TstDprsManager::ruleByNameIgnoresCase_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value"); // null: no rule
    // Parts0's rules are stored in lower case.
    QTest::newRow("column name, stored in lower case") << int(Parts0Row) << "Fiducial#" << "2";
    QTest::newRow("upper case") << int(Parts0Row) << "FIDUCIAL DISTANCE" << "0.2";
    QTest::newRow("exact") << int(PartsRow) << "Shield" << "Yes";
    QTest::newRow("absent rule") << int(Parts0Row) << "Shield" << QString();
    QTest::newRow("row without rules") << int(BareRow) << "Fiducial#" << QString();
    // "Fiducial" is only the beginning of "Fiducial#", so this row requires the whole name to
    // match, not a prefix.
    QTest::newRow("no such column") << int(PartsRow) << "Fiducial" << QString();
}

void TstDprsManager::ruleByNameIgnoresCase()
{
    QFETCH(int, row);
    QFETCH(QString, name);
    QFETCH(QString, value);
    FixtureRoot root;
    QVERIFY(root.isValid());
    Table table(KVX4DataDef::ComponentRules);
    QVERIFY(table.ok);
    const QStringList before = rowRules(*table.manager, row);
    // The index only selects the row, so column 0 serves for all cases; the rule is chosen by the
    // name argument.
    const LeadRulePtr rule = table.manager->getRuleByName(table.model->index(row, 0), DprsTableManager::tableName(), name);
    if (value.isNull()) {
        QVERIFY(!rule);
    } else {
        QVERIFY(rule);
        QCOMPARE(rule->getStrValue(), value);
    }
    // Holds for the absent cases too: asking for a missing rule returns null and must not add one
    // to the row.
    QCOMPARE(rowRules(*table.manager, row), before);
}

void TstDprsManager::cellTextFailures()
{
    FixtureRoot root;
    QVERIFY(root.isValid());
    Table table(KVX4DataDef::FiducialRules);
    QVERIFY(table.ok);
    DprsTableManager& manager = *table.manager;
    // createIndex() skips the range check of index(), which would return an invalid index here.
    // RowCount is one past the last row, so the lookup finds no condition.
    const QModelIndex beyond = table.model->createIndex(RowCount, 0);
    const QModelIndex first = table.model->index(PartsRow, 0);
    const QString standard = DprsTableManager::tableName();
    Capture capture;
    QVERIFY_EXCEPTION_THROWN(manager.getCellText(beyond, standard, manager.getConditions()), InternalException);
    QVERIFY(capture.logged("(condition != NULL) at kvx4_dprstable"));
    QVERIFY_EXCEPTION_THROWN(manager.getCellText(first, QStringLiteral("LevelA"), manager.getConditions()),
                             InternalException);
    QVERIFY_EXCEPTION_THROWN(manager.getRuleByName(first, QStringLiteral("LevelA"), QStringLiteral("Fiducial")),
                             InternalException);
    // One line comes from getCellText and one from getRuleByName, both given an unknown table
    // name. The earlier failure logs "(condition != NULL)", which this filter does not match.
    QCOMPARE(capture.lines().filter("(lrCondition != NULL) at kvx4_dprstable").size(), 2);
}

void TstDprsManager::setTermValue_data()
{
    // When present is false, termType and defaultValue are not compared, so the 0 and "" in those
    // rows are fillers. The value is in inches: "0.2" with operator 2 shows as "< 200 mil", as 0.2
    // times 1000 is 200.
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("opCode");
    QTest::addColumn<bool>("present");
    QTest::addColumn<int>("termType");
    QTest::addColumn<QString>("defaultValue");
    QTest::addColumn<bool>("marked");
    QTest::addColumn<QString>("text");
    // The manager leaves marking a removal to the model.
    QTest::newRow("empty removes the term") << int(PartsRow) << "Refdes" << "" << 1 << false << 0 << "" << false
                                            << "";
    // Clearing a term that isn't there must not create an empty one, nor mark the condition as
    // changed.
    QTest::newRow("empty on a missing term") << int(BareRow) << "Height" << "" << 1 << false << 0 << "" << false
                                             << "";
    QTest::newRow("sets an existing term") << int(PartsRow) << "Height" << "0.1" << 4 << true << 3 << ""
                                           << true << ">= 100 mil";
    // A term created by the edit receives a default, here "d:Height", whereas the existing term in
    // the row above keeps its empty default.
    QTest::newRow("creates a length") << int(BareRow) << "Height" << "0.2" << 2 << true << 3 << "d:Height" << true
                                      << "< 200 mil";
    QTest::newRow("creates a count") << int(BareRow) << "#Leads" << "14" << 1 << true << 2 << "d:#Leads" << true
                                     << "14 ";
    QTest::newRow("creates a text") << int(Parts0Row) << "EDA Name" << "*QFP*" << 1 << true << 5 << "d:EDA Name"
                                    << true << "*QFP*";
}

void TstDprsManager::setTermValue()
{
    QFETCH(int, row);
    QFETCH(QString, column);
    QFETCH(QString, value);
    QFETCH(int, opCode);
    QFETCH(bool, present);
    QFETCH(int, termType);
    QFETCH(QString, defaultValue);
    QFETCH(bool, marked);
    QFETCH(QString, text);
    FixtureRoot root;
    QVERIFY(root.isValid());
    Table table(KVX4DataDef::ComponentRules);
    QVERIFY(table.ok);
    const QModelIndex index = table.index(row, column);
    QVERIFY(index.isValid());

    // The table name passed here matches no table, yet the edit must work: terms belong to the
    // condition and are found through the index.
    table.manager->setTermValue(QStringLiteral("ignored"), index, value, BrimelGenerics::OpCode(opCode));
    const ConditionPtr condition = table.manager->getConditions().at(row);
    const Term* term = condition->getTerm(column);
    QCOMPARE(term != nullptr, present);
    if (term) {
        QCOMPARE(term->getTermType(), termType);
        QCOMPARE(term->getDefault(), defaultValue);
        QCOMPARE(term->getStrValue(), value);
        QCOMPARE(int(term->getOpCode()), opCode);
    }
    QCOMPARE(condition->dataChanged(), marked);
    // Reads back through the model, so the edit must be visible in the cell without a reload.
    QCOMPARE(index.data().toString(), text);
    // Adding or removing a term must leave the number of rows alone, even when the edit clears a
    // term.
    QCOMPARE(table.manager->getConditions().size(), int(RowCount));
}

// In a table that has rows, a term edit one past the last row throws. An edit on a table without
// rows is ignored instead, as rowsWithoutRulesOrTable() checks.
void TstDprsManager::setTermValueOutOfRange()
{
    FixtureRoot root;
    QVERIFY(root.isValid());
    Table table(KVX4DataDef::LabelRules);
    QVERIFY(table.ok);
    Capture capture;
    QVERIFY_EXCEPTION_THROWN(table.manager->setTermValue(QString(), table.model->createIndex(RowCount, 1),
                                                         QStringLiteral("R1"), BrimelGenerics::EQ),
                             InternalException);
    QVERIFY(capture.logged("(index.row() < mConditionOrigData.size()) at kvx4_dprstable"));
}

void TstDprsManager::rowsWithoutRulesOrTable()
{
    FixtureRoot root;
    QVERIFY(root.isValid());
    // Declared before the tables so that the final check covers loading, saving and the ignored
    // edit: none of them may log a line.
    Capture capture;
    // No rule table at all: the condition is still a row, its rule cell empty.
    Table fiducials(KVX4DataDef::FiducialRules, QString::fromLatin1(kSparse));
    QVERIFY(fiducials.ok);
    QCOMPARE(rowNames(*fiducials.manager), QStringList{"Lone"});
    QCOMPARE(fiducials.model->rowCount(), 1);
    QCOMPARE(rowTexts(fiducials.model.get(), 0), (QStringList{"", "", "U*", "", ""}));
    QCOMPARE(rowRules(*fiducials.manager, 0), QStringList());
    // Saved, the condition stays and the table's rules (none) are written.
    fiducials.model->save(KVX4DataDef::FiducialRules, true, QString::fromLatin1(kSparse));
    // The model's save comes first, then the supplier's data is saved, with 0 as the expected
    // result. Reading the file back afterwards checks what was really written.
    QCOMPARE(KVX4DataDef::SingleToneManager::GetInstance()->saveSupplierData(QString::fromLatin1(kSparse),
                                                                            KVX4DataDef::SaveDprs),
             0);
    const auto written = BrimelGenerics::RuleSetJson::read(root.filePath(QString::fromLatin1(kSparse),
                                                                         KVX4DataDef::FiducialRules));
    QVERIFY(written);
    QCOMPARE(written->orderedConditionNames(), QStringList{"Lone"});
    // The table was absent when loaded but must exist in the written file, even with no rules in
    // it.
    QVERIFY(written->getLeadRuleTable(DprsTableManager::tableName()));

    // No rows: a term edit changes nothing.
    Table labels(KVX4DataDef::LabelRules, QString::fromLatin1(kSparse));
    QVERIFY(labels.ok);
    QCOMPARE(labels.model->rowCount(), 0);
    // The model has no rows, so the index is made by hand. The edit must return without throwing,
    // unlike the out-of-range edit on a filled table.
    labels.manager->setTermValue(QString(), labels.model->createIndex(0, 1), QStringLiteral("R1"), BrimelGenerics::EQ);
    QVERIFY(labels.manager->getConditions().isEmpty());
    QVERIFY(!labels.manager->isChanged());
    QVERIFY2(capture.lines().isEmpty(), qPrintable(capture.lines().join('\n')));
}

void TstDprsManager::newRowNames_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("row");
    QTest::addColumn<QStringList>("names");
    // The list holds the value of the row's first rule, then the row's name with the first free
    // number. "Parts0" already exists, so Parts gets "Parts1", while Parts0 gets "Parts00".
    QTest::newRow("name taken with 0") << int(KVX4DataDef::ComponentRules) << int(PartsRow)
                                       << QStringList{"Yes", "Parts1"};
    // A row's rules come back latest first: Parts0's first rule is "fiducial distance".
    QTest::newRow("first rule is a length") << int(KVX4DataDef::ComponentRules) << int(Parts0Row)
                                            << QStringList{"0.2", "Parts00"};
    // Without rules the first entry is an empty string; the list still has two entries, so the
    // name stays at position 1.
    QTest::newRow("row without rules") << int(KVX4DataDef::ComponentRules) << int(BareRow)
                                       << QStringList{"", "Bare0"};
    QTest::newRow("labels") << int(KVX4DataDef::LabelRules) << int(Parts0Row) << QStringList{"No", "Parts00"};
}

void TstDprsManager::newRowNames()
{
    QFETCH(int, type);
    QFETCH(int, row);
    QFETCH(QStringList, names);
    FixtureRoot root;
    QVERIFY(root.isValid());
    Table table{RuleType(type)};
    QVERIFY(table.ok);
    // A sorted proxy: the proxy rows are not the source rows.
    QSortFilterProxyModel proxy;
    proxy.setSourceModel(table.model.get());
    QAbstractItemModelTester proxyTester(&proxy, QAbstractItemModelTester::FailureReportingMode::QtTest);
    proxy.sort(0, Qt::AscendingOrder);
    QCOMPARE(shownNames(&proxy).size(), int(RowCount));
    // Guards the test itself: if sorting left the order unchanged, code that mistook proxy rows
    // for source rows could pass unnoticed.
    QVERIFY(shownNames(&proxy) != rowNames(*table.manager));
    // The manager is handed an index of the proxy and has to map it back to the source row itself.
    const QModelIndex proxyIndex = proxy.mapFromSource(table.model->index(row, 0));

    const QStringList before = rowRules(*table.manager, row);
    QCOMPARE(table.manager->getNewRowNames(proxyIndex), names);
    QCOMPARE(rowNames(*table.manager).size(), int(RowCount)); // asking creates nothing

    // "Create entry": a row of that name right below, without terms, with the source row's rules.
    QVERIFY(table.model->addRow(proxyIndex, Qt::EditRole));
    QStringList expectedRows{"Parts", "Parts0", "Bare"};
    // For row 0 the expected order becomes Parts, Parts1, Parts0, Bare: the new row goes below its
    // source in the table's own order, not the sorted one.
    expectedRows.insert(row + 1, names.at(1));
    QCOMPARE(rowNames(*table.manager), expectedRows);
    QCOMPARE(table.manager->getConditions().at(row + 1)->getTermCount(), 0);
    QCOMPARE(rowRules(*table.manager, row + 1), before);
    // Priorities must stay consecutive from 1 after the insertion. With a row added below Parts,
    // Parts0 moves to position 2 and must carry priority 3.
    for (int r = 0; r < expectedRows.size(); ++r)
        QCOMPARE(table.manager->getConditions().at(r)->getPriority(), r + 1);
}

void TstDprsManager::newRowNameFailures_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("check");
    QTest::newRow("no model") << 0 << "(proxyModel != NULL) at kvx4_dprstable";
    QTest::newRow("not a rule table model") << 1 << "(dprsTableModel != NULL) at kvx4_dprstable";
    QTest::newRow("a row without condition") << 2 << "(condition != NULL) at kvx4_dprstable";
}

void TstDprsManager::newRowNameFailures()
{
    QFETCH(int, kind);
    QFETCH(QString, check);
    FixtureRoot root;
    QVERIFY(root.isValid());
    // The Sparse label table has no rows; Alpha's has three.
    Table sparse(KVX4DataDef::LabelRules, QString::fromLatin1(kSparse));
    QVERIFY(sparse.ok);
    Table alpha(KVX4DataDef::LabelRules);
    QVERIFY(alpha.ok);
    QStandardItemModel other(3, 3);
    QSortFilterProxyModel proxy;
    // The cast gives both branches a common type, since the two model pointers are of unrelated
    // classes and would not compile in one conditional expression.
    proxy.setSourceModel(kind == 1 ? static_cast<QAbstractItemModel*>(&other) : alpha.model.get());
    // Kind 0 passes an invalid index, which has no model. Kind 2 passes a valid row of Alpha's
    // three-row table to the Sparse manager, which has no condition at that position.
    const QModelIndex index = kind == 0 ? QModelIndex() : proxy.index(Parts0Row, 0);

    Capture capture;
    QVERIFY_EXCEPTION_THROWN(sparse.manager->getNewRowNames(index), InternalException);
    // Checked before addRow() is called, so the logged message must come from getNewRowNames().
    QVERIFY2(capture.logged(check), qPrintable(capture.lines().join('\n')));
    QVERIFY_EXCEPTION_THROWN(sparse.manager->addRow(index), InternalException);
    // A refused addRow() must leave nothing behind, neither a condition nor an entry in the rule
    // table.
    QVERIFY(sparse.manager->getConditions().isEmpty());
    QVERIFY(sparse.manager->getLeadRuleConditions(DprsTableManager::tableName()).isEmpty());
}

// The Q_OBJECT class is defined in this source file, so moc's output has to be included below;
// without it the class's meta-object would be missing at link time.
QTEST_MAIN(TstDprsManager)
#include "tst_dprs_manager.moc"
