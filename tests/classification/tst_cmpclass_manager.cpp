// The classification manager: columns, cell texts, new rows, saving rules and the alias check.
#include "classification_fixture.h"

#include <datadef_translators.h>
#include <gen_services.h>
#include <kvx4_datadef.h>

#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QtTest>

using namespace ClassificationFixture;
using BrimelGenerics::LeadRule;
using BrimelGenerics::LeadRuleCondition;

// Checks how the classification manager turns rule sets and conditions into table cells, and how
// edits, new rows and moves travel back into them. Tests on Alpha create and check a FixtureRoot
// first and then build a Table, since the supplier's data has to be in place before a manager can
// be made from it. Columns come in two sorts: rule columns read and write lead rules found by
// condition name, while term columns work on the terms of the row's condition. The working rule
// set is a further store, which applyRules() fills from the edited rows. Reading a cell can itself
// add a rule, so the order of reads matters where rules are counted.
class TstCmpClassManager : public QObject
{
    Q_OBJECT

private:
    // A model over Alpha's classification table (no editor) and its manager.
    struct Table : TestSupport::ManagerTable<CmpClassTableModel>
    {
        // The manager is chosen by two keys, the supplier and the rule table's name; the base
        // class does the loading and leaves the outcome in ok, which has to be checked before
        // manager or model is used.
        Table() : ManagerTable(QString::fromLatin1(kAlpha), CmpClassManager::tableName()) {}
    };

private slots:
    void initTestCase() { gui__x_windows_set_off(true); }

    // Qt Test runs a slot once for each row that the slot of the same name ending in _data has
    // added. The pair is joined by name alone, so renaming one without the other leaves the test
    // without its rows.
    void columns_data();
    void columns();
    void ruleColumnsComeFirst();
    void permittedOptions();
    void cellText_data();
    void cellText();
    void showingMissingRuleCreatesIt();
    void cellTextFailures_data();
    void cellTextFailures();
    void bundledTitles();
    void newRowNames_data();
    void newRowNames();
    void newRowNamesWithoutModel();
    void insertedRows_data();
    void insertedRows();
    void rowWithoutBaseTypeRuleCannotBeCopied();
    void applyRules();
    void leadRuleCondition_data();
    void leadRuleCondition();
    void jedecEditsTheBaseTypeTerm();
};

void TstCmpClassManager::columns_data()
{
    // The entries stand in column order, and each holds a name followed by the term type and the
    // kind that columns() compares. SYMMETRICAL is third, so it has index 2 and is the last to
    // pass the column < 3 test for rule columns; JEDEC at index 3 is the first term column.
    TestSupport::addColumnRows({{"Package Type", 5, 0}, {"Title", 5, 0}, {"SYMMETRICAL", 1, 0}, {"JEDEC", 1, 1},
                                {"Length", 3, 1}, {"Width", 3, 1}, {"Thickness", 3, 1}, {"LeadForm", 1, 1},
                                {"LeadPosition", 1, 1}, {"Pitch", 3, 1}, {"#Leads", 2, 1}, {"Leaded Sides", 2, 1},
                                {"EDA Name", 5, 1}, {"ZVQ Name", 5, 1}, {"SubType", 1, 1}, {"Mount Type", 1, 1},
                                {"Polarity", 1, 1}});
}

void TstCmpClassManager::columns()
{
    QFETCH(int, column);
    QFETCH(QString, name);
    QFETCH(int, termType);
    QFETCH(int, kind);
    FixtureRoot root;
    QVERIFY(root.isValid());
    Table table;
    QVERIFY(table.ok);
    RuleTableManager& manager = *table.manager;

    QCOMPARE(manager.getColumnCount(), 17);
    QCOMPARE(manager.getColumnNames().value(column), name);
    // One index of row 0 serves for the names, types and kinds, as these depend on the column and
    // not on the row.
    const QModelIndex index = table.index(0, column);
    QCOMPARE(manager.getColumnName(index), name);
    QCOMPARE(manager.getColumnTermType(index), termType);
    QCOMPARE(manager.getColumnKind(index), kind);
    QCOMPARE(manager.isRuleColumn(index), column < 3);
    QCOMPARE(table.model.headerData(column, Qt::Horizontal).toString(), name);
}

// Rule columns and term columns together have to fill the model: 3 + 14 = 17. The order of the
// three names matters as well, because columns() tells a rule column by its index being below 3.
void TstCmpClassManager::ruleColumnsComeFirst()
{
    FixtureRoot root;
    QVERIFY(root.isValid());
    Table table;
    QVERIFY(table.ok);
    QCOMPARE(table.manager->getRuleColumnCount(), 3);
    QCOMPARE(table.manager->getRuleColumnNames(), (QStringList{"Package Type", "Title", "SYMMETRICAL"}));
    QCOMPARE(table.manager->getTermColumnCount(), 14);
    QCOMPARE(table.model.columnCount(), 17);
    QCOMPARE(table.model.rowCount(), int(RowCount));
}

// Options that have no rules must neither refuse an entry nor claim to have decided about it. The
// first half shows this on a bare object, the second on the manager's term column.
void TstCmpClassManager::permittedOptions()
{
    CmpPermittedOptions options;
    QCOMPARE(options.translatorCount(), 1);
    QCOMPARE(options.ruleCount(), 0);
    // Starts as true so that the false expected below can only come from the call. The return
    // value says that the entry is allowed, while handled says whether a rule settled the matter.
    bool handled = true;
    QVERIFY(options.permitted(QStringLiteral("JEDEC"), {{QStringLiteral("JEDEC"), QStringLiteral("so")}}, handled));
    QVERIFY(!handled);

    FixtureRoot root;
    QVERIFY(root.isValid());
    Table table;
    QVERIFY(table.ok);
    QVERIFY(table.manager->hasPermittedOptions());
    // Without option rules a term column offers the options of its definition.
    bool restricted = true;
    // The options come in the order of the definition, and restricted has to be turned from true
    // to false by this call, which shows that the list was not narrowed.
    QCOMPARE(table.manager->getTermOptions(table.index(So0Row, CmpClassManager::LeadFormColumn), restricted),
             (QStringList{"Gullwing", "J-Lead", "Flat"}));
    QVERIFY(!restricted);
}

void TstCmpClassManager::cellText_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");
    QTest::newRow("package type") << int(So0Row) << int(CmpClassManager::PackageTypeColumn) << "SO-8";
    // The title is not stored in the row: it is the description of the package type, so a title
    // follows from the alias shown in the first column.
    QTest::newRow("title from description") << int(So0Row) << int(CmpClassManager::TitleColumn)
                                            << "Small outline, 8 leads";
    // A description that only repeats the package type gives an empty title, so the same text is
    // not shown twice in a row.
    QTest::newRow("title equal to name is empty") << int(So1Row) << int(CmpClassManager::TitleColumn) << "";
    QTest::newRow("title without description") << int(Fp0Row) << int(CmpClassManager::TitleColumn) << "";
    QTest::newRow("symmetrical") << int(So1Row) << int(CmpClassManager::SymmetricalColumn) << "No";
    QTest::newRow("symmetrical missing rule") << int(Fp0Row) << int(CmpClassManager::SymmetricalColumn) << "";
    // The JEDEC column has no term of its own name; its text is the value of the BaseType term,
    // here fp.
    QTest::newRow("jedec is the base type") << int(Fp0Row) << int(CmpClassManager::JedecColumn) << "fp";
    QTest::newRow("jedec without base type") << int(Bga0Row) << int(CmpClassManager::JedecColumn) << "";
    // Lengths are held in thousands of a mil, so 190 and 200 mil correspond to 0.19 and 0.2. An
    // interval is followed by two spaces before its unit, a single value such as the pitch below
    // by one; the comparison is exact, so the spacing counts.
    QTest::newRow("length interval in mil") << int(So0Row) << int(CmpClassManager::LengthColumn)
                                            << "[190, 200]  mil";
    QTest::newRow("pitch in mil") << int(Bga0Row) << int(CmpClassManager::PitchColumn) << "40 mil";
    // A count has no unit, but the space that would stand before the unit remains, hence "14 "
    // with its trailing blank.
    QTest::newRow("lead count") << int(So1Row) << int(CmpClassManager::LeadsColumn) << "14 ";
    // Entries of a list term are joined by a semicolon for display, while the term itself keeps
    // them separated by a vertical bar.
    QTest::newRow("list entries") << int(So0Row) << int(CmpClassManager::SubTypeColumn) << "IC;Memory";
    QTest::newRow("text") << int(So0Row) << int(CmpClassManager::EdaNameColumn) << "*SO8*";
    // A term that the condition lacks shows as empty. Showing the default of its definition would
    // make an unset value look like a stored one.
    QTest::newRow("missing term, not its default") << int(So1Row) << int(CmpClassManager::MountTypeColumn) << "";
}

void TstCmpClassManager::cellText()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QString, text);
    FixtureRoot root;
    QVERIFY(root.isValid());
    Table table;
    QVERIFY(table.ok);
    // The text is asked for twice, first by way of the model and then from the manager with the
    // conditions passed in, so that both ways have to agree.
    QCOMPARE(table.text(row, column), text);
    QCOMPARE(table.manager->getCellText(table.index(row, column), CmpClassManager::tableName(),
                                        table.manager->getConditions()),
             text);
}

// Getting the text of a rule column is not a pure read: when the condition has no such rule, an
// empty one is appended to its list. Code that counts or compares rules must therefore allow for
// cells having been shown before.
void TstCmpClassManager::showingMissingRuleCreatesIt()
{
    FixtureRoot root;
    QVERIFY(root.isValid());
    Table table;
    QVERIFY(table.ok);
    LeadRuleCondition* lrc = table.manager->findLeadRuleCondition(CmpClassManager::tableName(), "fp0");
    QVERIFY(lrc);
    // Loaded rules come in the reverse of their order in the table.
    QCOMPARE(ruleNames(lrc), (QStringList{"BaseType", "Alias"}));
    // The text is empty although the rule is new, and the new rule goes to the end, behind
    // BaseType and Alias.
    QCOMPARE(table.text(Fp0Row, CmpClassManager::SymmetricalColumn), QString());
    QCOMPARE(ruleNames(lrc), (QStringList{"BaseType", "Alias", "SYMMETRICAL"}));
    // Shown again, the rule is found rather than made a second time.
    table.text(Fp0Row, CmpClassManager::SymmetricalColumn);
    QCOMPARE(ruleNames(lrc).size(), 3);
}

// Two things can be absent when a cell is read: the row's condition, or the STANDARD table in the
// rule set. Each has its own check, and the logged text tells which of them stopped the call.
void TstCmpClassManager::cellTextFailures_data()
{
    QTest::addColumn<bool>("withoutStandard");
    QTest::addColumn<QString>("check");
    QTest::newRow("no condition") << false << "(condition != NULL) at kvx4_componentclassification";
    QTest::newRow("no STANDARD table") << true << "(table != NULL) at kvx4_componentclassification";
}

void TstCmpClassManager::cellTextFailures()
{
    QFETCH(bool, withoutStandard);
    QFETCH(QString, check);
    FixtureRoot root;
    QVERIFY(root.isValid());
    const BrimelGenerics::LeadRulesSet* stored =
        KVX4DataDef::SingleToneManager::GetInstance()->getClassificationRuleSet(kAlpha);
    QVERIFY(stored);
    // The set held by the service is shared and const, so the table is renamed in a copy; other
    // tests go on seeing the loaded rules.
    BrimelGenerics::LeadRulesSet set(*stored);
    if (withoutStandard) {
        // The same rows under another table name.
        BrimelGenerics::LeadRuleTable* standard = set.getLeadRuleTable(CmpClassManager::tableName());
        QVERIFY(standard);
        // The rules are copied out by value before the old table is removed, because getRule()
        // gives pointers to rules the table holds.
        QList<LeadRule> rules;
        for (int i = 0; i < standard->getRuleCount(); ++i)
            rules << *standard->getRule(i);
        set.updateRules(QStringLiteral("OTHER"), rules);
        QVERIFY(set.removeLeadRuleTable(CmpClassManager::tableName()));
    }
    CmpClassManager manager(set);
    UnitsProvider units;
    manager.setUnitsProvider(&units);
    // This table only lends a valid index for the cell; the manager under test is the one built
    // above from the changed set.
    Table table;
    QVERIFY(table.ok);
    // A list of its own, so putting a null in place of so1 leaves the manager's rows alone. The
    // manager only sees the null because the list is passed to getCellText().
    ConditionList rows = manager.getConditions();
    QCOMPARE(rows.size(), int(RowCount));
    if (!withoutStandard)
        rows[So1Row] = nullptr;

    Capture capture;
    try {
        // The name OTHER is passed in both cases. In the second one a table of that name does hold
        // the rules, and the call still fails, so the table name given by the caller does not
        // stand in for STANDARD.
        manager.getCellText(table.index(So1Row, CmpClassManager::PackageTypeColumn), QStringLiteral("OTHER"), rows);
        QFAIL("no exception");
    } catch (const InternalException& e) {
        QCOMPARE(e.getCode(), 876001);
    }
    // The exception code is the same for both cases, so only the logged condition tells them
    // apart; on failure the captured lines are printed.
    QVERIFY2(capture.logged(check), qPrintable(capture.lines().join('\n')));
}

// Repeats the title rule on the bundled data instead of the small fixture: for each row the title
// is the service's description, or empty when that equals the name.
void TstCmpClassManager::bundledTitles()
{
    BundledRoot root;
    QVERIFY(root.isValid());
    KVX4DataDef::SingleToneManager* service = KVX4DataDef::SingleToneManager::GetInstance();
    const BrimelGenerics::LeadRulesSet* set = service->getClassificationRuleSet(QStringLiteral("Standard"));
    QVERIFY(set);
    CmpClassManager manager(*set);
    const ConditionList rows = manager.getConditions();
    QVERIFY(rows.size() > 10);
    // An empty item model of the right size, used just to make indexes with a row and a column;
    // the texts come from the conditions passed along.
    QStandardItemModel indexes(rows.size(), CmpClassManager::ColumnCount);
    int described = 0;
    for (int row = 0; row < rows.size(); ++row) {
        const QString name = rows.at(row)->getName();
        const QString description = service->getPackageTypeDescription(name);
        const QString expected = description == name ? QString() : description;
        QCOMPARE(manager.getCellText(indexes.index(row, CmpClassManager::TitleColumn), CmpClassManager::tableName(),
                                     rows),
                 expected);
        if (!expected.isEmpty())
            ++described;
    }
    // Both kinds of row have to occur, one with a title and one without. Otherwise the loop could
    // pass on data that exercises only one side of the rule.
    QVERIFY(described > 0);
    QVERIFY(described < rows.size());
}

// The result is a pair: the base type of the source row, then that base type with the next number
// not yet in use. With so0 and so1 present, so gives so2; with fp0 alone, fp gives fp1.
void TstCmpClassManager::newRowNames_data()
{
    QTest::addColumn<int>("sourceRow");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("so after so0 and so1") << int(So1Row) << QStringList{"so", "so2"};
    // Neither the lock nor the row's own name soic16 plays a part: its base type is so, and the
    // numbering goes on from so1.
    QTest::newRow("locked row") << int(Soic16Row) << QStringList{"so", "so2"};
    QTest::newRow("fp after fp0") << int(Fp0Row) << QStringList{"fp", "fp1"};
    // Without a BaseType rule there is nothing to build a name from, and the list is empty.
    // addRow() relies on getting two entries and throws on this result.
    QTest::newRow("no BaseType rule") << int(Bga0Row) << QStringList();
}

void TstCmpClassManager::newRowNames()
{
    QFETCH(int, sourceRow);
    QFETCH(QStringList, names);
    FixtureRoot root;
    QVERIFY(root.isValid());
    Table table;
    QVERIFY(table.ok);
    // Sorted by package type, the proxy rows are not the source rows.
    QSortFilterProxyModel proxy;
    proxy.setSourceModel(&table.model);
    proxy.sort(CmpClassManager::PackageTypeColumn, Qt::AscendingOrder);
    const QModelIndex proxyIndex = proxy.mapFromSource(table.index(sourceRow, 0));
    // Makes sure that sorting really moved the row. If proxy row and source row were equal, a
    // manager that skipped the mapping back would pass too.
    QVERIFY(proxyIndex.row() != sourceRow);
    QCOMPARE(table.manager->getNewRowNames(proxyIndex), names);
}

// A default index has no model, so the proxy can't be reached. This is reported by a log line and
// one sound with an empty list as the result, and no exception leaves the call.
void TstCmpClassManager::newRowNamesWithoutModel()
{
    FixtureRoot root;
    QVERIFY(root.isValid());
    Table table;
    QVERIFY(table.ok);
    Capture capture;
    QCOMPARE(table.manager->getNewRowNames(QModelIndex()), QStringList());
    QVERIFY(capture.logged("(proxyModel != 0) at kvx4_componentclassification"));
    QCOMPARE(capture.sounds(), 1);
}

void TstCmpClassManager::insertedRows_data()
{
    QTest::addColumn<int>("sourceRow");
    QTest::addColumn<bool>("copy");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("baseType");
    // An added row starts with its BaseType term alone, hence 1. A copy carries the source row's
    // terms, 7 for so0 and 2 for soic16, with BaseType counted among them.
    QTest::addColumn<int>("termCount");
    QTest::newRow("add below so1") << int(So1Row) << false << "so2" << "so" << 1;
    QTest::newRow("add below fp0") << int(Fp0Row) << false << "fp1" << "fp" << 1;
    QTest::newRow("copy of so0") << int(So0Row) << true << "so2" << "so" << 7;
    QTest::newRow("copy of locked soic16") << int(Soic16Row) << true << "so2" << "so" << 2;
}

// Adding and copying share their expectations: the new row stands directly below its source, is
// named after the base type and is known to the working rule set as well as to the list of
// conditions.
void TstCmpClassManager::insertedRows()
{
    QFETCH(int, sourceRow);
    QFETCH(bool, copy);
    QFETCH(QString, name);
    QFETCH(QString, baseType);
    QFETCH(int, termCount);
    FixtureRoot root;
    QVERIFY(root.isValid());
    Table table;
    QVERIFY(table.ok);
    RuleTableManager& manager = *table.manager;
    QSortFilterProxyModel proxy;
    proxy.setSourceModel(&table.model);
    proxy.sort(CmpClassManager::PackageTypeColumn, Qt::AscendingOrder);
    const QModelIndex proxyIndex = proxy.mapFromSource(table.index(sourceRow, 0));

    // The index belongs to the sorted proxy, yet the new row is looked for by source row below, so
    // the manager has to map it before inserting.
    QVERIFY(copy ? manager.copyRow(proxyIndex) : manager.addRow(proxyIndex));

    const ConditionList& rows = manager.getConditions();
    QCOMPARE(rows.size(), RowCount + 1);
    const ConditionPtr inserted = rows.at(sourceRow + 1);
    QCOMPARE(inserted->getName(), name);
    // Priorities count from 1 while rows count from 0. The new row has index sourceRow + 1 and so
    // priority sourceRow + 2; below row 0 that is row 1 with priority 2.
    QCOMPARE(inserted->getPriority(), sourceRow + 2);
    QCOMPARE(inserted->getTermCount(), termCount);
    const BrimelGenerics::Term* term = inserted->getTerm(QStringLiteral("BaseType"));
    QVERIFY(term);
    QCOMPARE(term->getStrValue(), baseType);
    QCOMPARE(int(term->getOpCode()), 1);
    // A copy already brings a BaseType term from its source. It must end up with a single one, not
    // with a second beside it.
    QCOMPARE(inserted->getTermNames().count(QStringLiteral("BaseType")), 1);

    // The working rule set gave the new condition its base-type rule.
    const BrimelGenerics::LeadRuleTable* standard =
        manager.getRuleSet().getLeadRuleTable(CmpClassManager::tableName());
    QVERIFY(standard);
    QStringList baseRules;
    for (int i = 0; i < standard->getRuleCount(); ++i) {
        const LeadRule* rule = standard->getRule(i);
        if (rule->getCondition() == name && rule->getName() == QLatin1String("BaseType"))
            baseRules << rule->getStrValue();
    }
    // Exactly one base-type rule may exist for the new name. Without it the new row would be in
    // the position of the bga0 row, from which no further row can be made.
    QCOMPARE(baseRules, QStringList{baseType});
    QVERIFY(manager.getRuleSet().hasCondition(name));
}

void TstCmpClassManager::rowWithoutBaseTypeRuleCannotBeCopied()
{
    FixtureRoot root;
    QVERIFY(root.isValid());
    Table table;
    QVERIFY(table.ok);
    QSortFilterProxyModel proxy;
    proxy.setSourceModel(&table.model);
    const QModelIndex proxyIndex = proxy.index(Bga0Row, 0);
    Capture capture;
    // getNewRowNames() gives an empty list for this row, and addRow() needs at least two entries.
    // It stops before anything is inserted, as the unchanged row count below shows.
    QVERIFY_EXCEPTION_THROWN(table.manager->addRow(proxyIndex), InternalException);
    QVERIFY(capture.logged("(list.count() >= 2)"));
    QCOMPARE(table.manager->getConditions().size(), int(RowCount));
}

// Edits and moves change the working rows first; applyRules() then writes them to the named table
// of the rule set. The test changes one value and the order of the rows, so both have to arrive
// there.
void TstCmpClassManager::applyRules()
{
    FixtureRoot root;
    QVERIFY(root.isValid());
    Table table;
    QVERIFY(table.ok);
    RuleTableManager& manager = *table.manager;
    manager.setRuleValue(table.index(So1Row, CmpClassManager::PackageTypeColumn), QStringLiteral("SO-14W"),
                         CmpClassManager::tableName());
    manager.moveRow(CmpClassManager::tableName(), So0Row, Fp0Row);
    manager.resetChanged();

    manager.applyRules(CmpClassManager::tableName());

    // What the table should hold is built from the rows as they stand now: conditions in row order
    // and, within each, rules in list order. Joined as condition.rule=value, the two lists compare
    // contents and sequence at once.
    QStringList expected;
    for (const LeadRuleConditionPtr& lrc : manager.getLeadRuleConditions(CmpClassManager::tableName())) {
        for (const auto& rule : lrc->getListOfRules())
            expected << rule->getCondition() + QLatin1Char('.') + rule->getName() + QLatin1Char('=')
                    + rule->getStrValue();
    }
    const BrimelGenerics::LeadRuleTable* standard =
        manager.getRuleSet().getLeadRuleTable(CmpClassManager::tableName());
    QVERIFY(standard);
    QStringList stored;
    for (int i = 0; i < standard->getRuleCount(); ++i) {
        const LeadRule* rule = standard->getRule(i);
        stored << rule->getCondition() + QLatin1Char('.') + rule->getName() + QLatin1Char('=') + rule->getStrValue();
    }
    QCOMPARE(stored, expected);
    QVERIFY(stored.contains(QStringLiteral("so1.Alias=SO-14W")));
    QVERIFY(stored.first().startsWith(QLatin1String("so1."))); // so0 moved below fp0
    // The change state stays for the model's save to clear.
    QVERIFY(manager.rulesChanged());
    // The table holds copies: later edits of the rows do not reach it.
    manager.setRuleValue(table.index(0, CmpClassManager::PackageTypeColumn), QStringLiteral("X"),
                         CmpClassManager::tableName());
    QVERIFY(stored.contains(QStringLiteral("so1.Alias=SO-14W")));
    // Goes through the table itself once more, since the rows were edited after applyRules().
    // Finding X here would mean that table and rows share their rules.
    for (int i = 0; i < standard->getRuleCount(); ++i)
        QVERIFY(standard->getRule(i)->getStrValue() != QLatin1String("X"));
}

// The names are an alias followed by a base type, and true means that the pair may be used. It is
// refused when a row holds the alias and the same base type has not been met earlier in that row;
// rows without the alias don't matter.
void TstCmpClassManager::leadRuleCondition_data()
{
    // Rows of a table "T": each row's rules as name=value, in list order.
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<bool>("free");
    // The two rows differ in rule order on purpose: the first has its base type before the alias,
    // the second after it.
    const QStringList rows{"BaseType=so,Alias=SO-8", "Alias=QFP-44,BaseType=fp"};
    QTest::newRow("one name") << rows << "T" << QStringList{"QFP-44"} << true;
    QTest::newRow("no names") << rows << "T" << QStringList() << true;
    QTest::newRow("table without list") << rows << "U" << QStringList{"SO-8", "fp"} << true;
    // The first row is read as BaseType=so, then Alias=SO-8. The alias matches while the base type
    // seen is so and not fp, so the pair is taken.
    QTest::newRow("alias of another base type") << rows << "T" << QStringList{"SO-8", "fp"} << false;
    QTest::newRow("alias of the same base type") << rows << "T" << QStringList{"SO-8", "so"} << true;
    QTest::newRow("alias unused") << rows << "T" << QStringList{"SO-14", "fp"} << true;
    QTest::newRow("alias compared case-sensitively") << rows << "T" << QStringList{"so-8", "fp"} << true;
    QTest::newRow("base type compared case-sensitively") << rows << "T" << QStringList{"SO-8", "SO"} << false;
    // In the second row QFP-44 is met before BaseType=fp has been read. The base type would match,
    // but the decision falls at the alias, so the answer is false.
    QTest::newRow("base type after the alias comes too late") << rows << "T" << QStringList{"QFP-44", "fp"}
                                                               << false;
    QTest::newRow("base type of another row does not count")
        << QStringList{"Alias=SO-8", "BaseType=so"} << "T" << QStringList{"SO-8", "so"} << false;
    QTest::newRow("extra names ignored") << rows << "T" << QStringList{"SO-8", "so", "x"} << true;
    // A rule called alias is not an Alias rule, so the row counts as having no alias and cannot
    // block the pair.
    QTest::newRow("rule names compared case-sensitively")
        << QStringList{"alias=SO-8"} << "T" << QStringList{"SO-8", "fp"} << true;
    // The loaded table: every row holds its base type before its alias.
    QTest::newRow("loaded: alias of the same base type") << QStringList() << "STANDARD"
                                                         << QStringList{"SO-8", "so"} << true;
    QTest::newRow("loaded: alias of another base type") << QStringList() << "STANDARD"
                                                        << QStringList{"SO-8", "fp"} << false;
    QTest::newRow("loaded: row without base-type rule") << QStringList() << "STANDARD"
                                                        << QStringList{"BGA-9", "ga"} << false;
}

// Builds the lists by hand for table T, or uses the loaded STANDARD lists when the data row brings
// none.
void TstCmpClassManager::leadRuleCondition()
{
    QFETCH(QStringList, rows);
    QFETCH(QString, table);
    QFETCH(QStringList, names);
    QFETCH(bool, free);
    FixtureRoot root;
    QVERIFY(root.isValid());
    Table model;
    QVERIFY(model.ok);
    LeadRuleConditionList list;
    int number = 0;
    for (const QString& row : rows) {
        // Conditions are named c0, c1 and so on. Each rule is given the name of its own condition,
        // which keeps rule and list entry consistent.
        auto lrc = std::make_shared<LeadRuleCondition>(QStringLiteral("c%1").arg(number++));
        for (const QString& rule : row.split(QLatin1Char(','))) {
            const QStringList parts = rule.split(QLatin1Char('='));
            lrc->addRule(std::make_shared<LeadRule>(parts.at(0), parts.at(1), lrc->getName(), 5));
        }
        list << lrc;
    }
    // Adds T beside the lists that the manager has loaded. Table U is never inserted, which makes
    // it the case of a table without a list.
    if (!rows.isEmpty())
        model.manager->getLeadRuleConditionMap().insert(QStringLiteral("T"), list);
    QCOMPARE(model.manager->hasLeadRuleCondition(table, names), free);
}

// Edits made in the JEDEC column have to land in the BaseType term. A separate JEDEC term would
// leave the base type, on which new names and row moves depend, at its old value.
void TstCmpClassManager::jedecEditsTheBaseTypeTerm()
{
    FixtureRoot root;
    QVERIFY(root.isValid());
    Table table;
    QVERIFY(table.ok);
    RuleTableManager& manager = *table.manager;
    const QModelIndex jedec = table.index(Fp0Row, CmpClassManager::JedecColumn);
    QCOMPARE(manager.getTermValueText(jedec), QStringLiteral("fp"));

    manager.setTermStringValue(jedec, QStringLiteral("ga"));
    QCOMPARE(rowTerm(manager, Fp0Row, "BaseType")->getStrValue(), QStringLiteral("ga"));
    QVERIFY(!rowTerm(manager, Fp0Row, "JEDEC"));
    QCOMPARE(table.text(Fp0Row, CmpClassManager::JedecColumn), QStringLiteral("ga"));
    QVERIFY(manager.getConditions().at(Fp0Row)->dataChanged());

    // A row without a base type gets one.
    const QModelIndex missing = table.index(Bga0Row, CmpClassManager::JedecColumn);
    QCOMPARE(manager.getTermValueText(missing), QString());
    // With no term to change, the edit creates one, and its operator has to be the same as that of
    // the base type given to inserted rows.
    manager.setTermStringValue(missing, QStringLiteral("ga"));
    QCOMPARE(table.text(Bga0Row, CmpClassManager::JedecColumn), QStringLiteral("ga"));
    QCOMPARE(int(rowTerm(manager, Bga0Row, "BaseType")->getOpCode()), 1);

    // Other term columns keep the base behaviour.
    manager.setTermStringValue(table.index(So0Row, CmpClassManager::SubTypeColumn), QStringLiteral("Diode"));
    QCOMPARE(rowTerm(manager, So0Row, "SubType")->getStrValue(), QStringLiteral("Diode"));
}

// Supplies main() for the test. The moc include after it is needed because the Q_OBJECT class is
// declared in a source file and not in a header.
QTEST_MAIN(TstCmpClassManager)
#include "tst_cmpclass_manager.moc"
