// Rule table manager: loading, reading cells, term value text and the name index.
#include "ruletable_fixture.h"

#include <leadruleconditionindex.h>

#include <gen_services.h>
#include <kvx4_datadef.h>

#include <QAbstractItemModelTester>
#include <QRandomGenerator>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>

using namespace RuleTableFixture;
using BrimelGenerics::LeadRuleCondition;
using BrimelGenerics::Term;

// Tests that need a manager build a new one, so changes in one test do not reach the next; what
// they share is the process-wide data root. With the fixture rule set, row 0 is qfp0, row 1 is so0
// and row 2 is so1, and the numbers in the tests rely on that order.
class TestRuleTable : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void loadingRowsAndLists();
    void loadingGroupsLatestFirst();
    void loadingOrder_data();
    void loadingOrder();
    void ruleCreatedOnFirstRead();
    void columnLookups();
    void columnLookupIgnoresCase();
    void leadRuleConditionLookups();
    void firstAndLastOfEqualNames();
    void indexMatchesIgnoringCaseAsCompare_data();
    void indexMatchesIgnoringCaseAsCompare();
    void readingFailsCheck_data();
    void readingFailsCheck();
    void cellOptions();
    void permittedOptions_data();
    void permittedOptions();
    void termText_data();
    void termText();
    void operatorText_data();
    void operatorText();
    void ruleTermTypeForValue_data();
    void ruleTermTypeForValue();
    void unitsAndHooks();
    void indexFollowsEveryChange();

private:
    // Removed from disk when the test object goes, so the data root set in initTestCase exists for
    // the whole run.
    QTemporaryDir mRoot;
};

void TestRuleTable::initTestCase()
{
    QVERIFY(mRoot.isValid());
    // The root has no supplier in it; an empty suppliers folder is enough for setDataRoot to
    // answer 0.
    QVERIFY(QDir(mRoot.path()).mkpath(QStringLiteral("suppliers")));
    QCOMPARE(KVX4DataDef::SingleToneManager::GetInstance()->setDataRoot(mRoot.path()), 0);
}

void TestRuleTable::init()
{
    gui__x_windows_set_off(true);
}

void TestRuleTable::cleanup()
{
    // Override cursors form a stack and one restore pops one entry, so the loop runs until none is
    // left. operatorText leaves one or two behind.
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
}

void TestRuleTable::loadingRowsAndLists()
{
    // The rule set is a temporary that dies with this statement, so the manager can work only from
    // what it took over while being built.
    TestManager manager(*fixtureSet());
    // EXTRA loads first (tables come in name order) and names qfp0 and so0; STANDARD adds so1.
    QCOMPARE(rowNames(manager), (QStringList{"qfp0", "so0", "so1"}));
    // bga0 is named only by a "BaseType" rule: an entry in every list, no row.
    QCOMPARE(listNames(manager, "STANDARD"), (QStringList{"qfp0", "so0", "so1", "bga0"}));
    // EXTRA has no rule for so1 or bga0, yet its list names them too. Lists of different tables
    // have the same length and order, so one row number fits them all.
    QCOMPARE(listNames(manager, "EXTRA"), (QStringList{"qfp0", "so0", "so1", "bga0"}));
    // Called with its default, this also checks that row r has priority r + 1.
    QCOMPARE(parallelProblem(manager), QString());
    QCOMPARE(manager.getLeadRuleConditionMap().keys(), (QStringList{"EXTRA", "STANDARD"}));

    // Freshly loaded is as saved.
    for (const ConditionPtr& row : manager.getConditions())
        QVERIFY(!row->dataChanged());
    for (const LeadRuleConditionPtr& lrc : manager.getLeadRuleConditions("STANDARD"))
        QVERIFY(!lrc->dataChanged());
    QVERIFY(!manager.isChanged());
    QVERIFY(!manager.rulesChanged());

    // Rows are copies, apart from the working set's conditions.
    manager.getConditions().at(1)->setName("renamed");
    QVERIFY(manager.workingSet().getConditionByName("so0"));
}

// A condition's group holds its rules in the reverse of their order in the table, so the rule that
// comes last in the table is read first.
void TestRuleTable::loadingGroupsLatestFirst()
{
    TestManager manager(*fixtureSet());
    const LeadRuleCondition* so0 = manager.findLeadRuleCondition("STANDARD", "so0");
    QVERIFY(so0);
    QCOMPARE(ruleNames(so0), (QStringList{"Fillet=5", "BaseType=so", "SYMMETRICAL=Yes", "Alias=SOIC"}));
    QCOMPARE(ruleNames(manager.findLeadRuleCondition("EXTRA", "so0")), QStringList{"Alias=SO-X"});
    // so1 has an entry in EXTRA, but no rule there to fill it.
    QCOMPARE(ruleNames(manager.findLeadRuleCondition("EXTRA", "so1")), QStringList());
    // The groups are copies of the table's rules.
    manager.findLeadRuleCondition("STANDARD", "so0")->getListOfRules().first()->setValue("9");
    // The group's first rule was Fillet=5 and has just been set to 9; the table in the working set
    // still says 5.
    QCOMPARE(manager.workingSet().getLeadRuleTable("STANDARD")->getRule(3)->getStrValue(), QStringLiteral("5"));

    // Rules of one condition apart in the table are grouped the same way.
    TestManager apart(*setFromJson(R"({"format": "kvx4-ruleset", "version": 1, "conditions": [
        {"name": "a", "priority": 1}, {"name": "z", "priority": 2}], "tables": {"T": [
        {"name": "Alias", "condition": "z", "type": 5, "value": "1"},
        {"name": "Alias", "condition": "a", "type": 5, "value": "2"},
        {"name": "X", "condition": "z", "type": 5, "value": "3"},
        {"name": "Y", "condition": "a", "type": 5, "value": "4"},
        {"name": "Z", "condition": "z", "type": 5, "value": "5"}]}})"));
    // z is named by the first, third and fifth rules, with values 1, 3 and 5, and they come back
    // as 5, 3, 1. The rules of a between them do not split the group.
    QCOMPARE(ruleNames(apart.findLeadRuleCondition("T", "z")), (QStringList{"Z=5", "X=3", "Alias=1"}));
    QCOMPARE(ruleNames(apart.findLeadRuleCondition("T", "a")), (QStringList{"Y=4", "Alias=2"}));
}

void TestRuleTable::loadingOrder_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QStringList>("list");

    // The file lists the conditions as m, a, z; by priority they are z, a, m and by name a, m, z.
    // The three orders differ, so a result shows which of them was followed. Each row below
    // appends its own tables object.
    const QByteArray head = R"({"format": "kvx4-ruleset", "version": 1, "conditions": [
        {"name": "m", "priority": 3}, {"name": "a", "priority": 2}, {"name": "z", "priority": 1}], "tables": )";
    QTest::newRow("first mention, not file or name order")
        << head + R"({"T": [{"name": "Alias", "condition": "z", "type": 5, "value": "1"},
                            {"name": "Alias", "condition": "a", "type": 5, "value": "2"},
                            {"name": "X", "condition": "z", "type": 5, "value": "3"},
                            {"name": "Alias", "condition": "m", "type": 5, "value": "4"}]}})"
        << QStringList{"z", "a", "m"} << QStringList{"z", "a", "m"};
    // With no rule to name a condition there are no rows, and the list falls back to priority
    // order.
    QTest::newRow("table without rules") << head + R"({"T": []}})" << QStringList() << QStringList{"z", "a", "m"};
    // The second rule is spelt "basetype": the name is matched ignoring case, or a would get a
    // row.
    QTest::newRow("only BaseType rules")
        << head + R"({"T": [{"name": "BaseType", "condition": "z", "type": 1, "value": "so"},
                            {"name": "basetype", "condition": "a", "type": 1, "value": "so"}]}})"
        << QStringList() << QStringList{"z", "a", "m"};
    // Rule sets whose tables do not name the conditions in priority order: the lists follow the rows,
    // and a condition without a row goes last.
    QTest::newRow("first mention against priority order")
        << head + R"({"T": [{"name": "Alias", "condition": "m", "type": 5, "value": "1"},
                            {"name": "Alias", "condition": "z", "type": 5, "value": "2"},
                            {"name": "Alias", "condition": "a", "type": 5, "value": "3"}]}})"
        << QStringList{"m", "z", "a"} << QStringList{"m", "z", "a"};
    // By priority a would come before m. Having no row, it moves behind m, so that entry 1 still
    // belongs to row 1.
    QTest::newRow("BaseType-only condition between others")
        << head + R"({"T": [{"name": "Alias", "condition": "z", "type": 5, "value": "1"},
                            {"name": "BaseType", "condition": "a", "type": 1, "value": "so"},
                            {"name": "Alias", "condition": "m", "type": 5, "value": "4"}]}})"
        << QStringList{"z", "m"} << QStringList{"z", "m", "a"};
    // The BaseType rule for a does not count as its first mention, so z gets row 0 and a follows
    // with its Alias rule. No rule names m, which goes last.
    QTest::newRow("BaseType before the first other rule")
        << head + R"({"T": [{"name": "BaseType", "condition": "a", "type": 1, "value": "so"},
                            {"name": "Alias", "condition": "z", "type": 5, "value": "1"},
                            {"name": "Alias", "condition": "a", "type": 5, "value": "2"}]}})"
        << QStringList{"z", "a"} << QStringList{"z", "a", "m"};
}

void TestRuleTable::loadingOrder()
{
    QFETCH(QByteArray, json);
    QFETCH(QStringList, rows);
    QFETCH(QStringList, list);
    TestManager manager(*setFromJson(json));
    QCOMPARE(rowNames(manager), rows);
    QCOMPARE(listNames(manager, "T"), list);
    // Priorities are left out of the check, because the file's numbers need not follow the order
    // of first mention.
    QCOMPARE(parallelProblem(manager, false), QString());
    // Each row's entry holds that row's rules.
    for (int row = 0; row < rows.size(); ++row) {
        // Relies on entry and row having the same number, which the check above has just
        // confirmed.
        for (const LeadRulePtr& rule : manager.getLeadRuleConditions("T").at(row)->getListOfRules())
            QCOMPARE(rule->getCondition(), rows.at(row));
    }
}

void TestRuleTable::ruleCreatedOnFirstRead()
{
    auto manager = std::make_shared<TestManager>(*fixtureSet());
    UnitsProvider units(0);
    // Term cells need a units provider: without one, formatTermValue gives an empty text. Units 0
    // shows lengths in mil.
    manager->setUnitsProvider(&units);
    ManagerModel model(manager, "STANDARD");
    QAbstractItemModelTester tester(&model);

    QCOMPARE(model.data(model.index(1, PackageTypeCol)).toString(), QStringLiteral("SOIC"));
    QCOMPARE(model.data(model.index(2, PackageTypeCol)).toString(), QStringLiteral("SOIC-W"));
    // Stored as 0.045 and 0.055 inch, shown times 1000.
    QCOMPARE(model.data(model.index(1, PitchCol)).toString(), QStringLiteral("[45, 55]  mil"));
    QCOMPARE(model.data(model.index(1, LeadFormCol)).toString(), QStringLiteral("Gullwing;J-Lead"));

    // The pointer is kept across the reads below, so they have to extend this same entry and not
    // replace it.
    LeadRuleCondition* so1 = manager->findLeadRuleCondition("STANDARD", "so1");
    QCOMPARE(ruleNames(so1), QStringList{"Alias=SOIC-W"});
    // so1 has no SYMMETRICAL rule: reading its cell makes an empty one in its group.
    QCOMPARE(model.data(model.index(2, SymmetricalCol)).toString(), QString());
    // The new rule is appended, behind the rules that came from the table.
    QCOMPARE(ruleNames(so1), (QStringList{"Alias=SOIC-W", "SYMMETRICAL="}));
    const LeadRulePtr created = so1->getListOfRules().last();
    QCOMPARE(created->getCondition(), QStringLiteral("so1"));
    // Asking again finds it.
    QCOMPARE(model.data(model.index(2, SymmetricalCol)).toString(), QString());
    QCOMPARE(so1->getListOfRules().size(), 2);
    // Compares the pointers: the direct lookup returns the very rule that the cell read made, not
    // an equal one.
    QCOMPARE(manager->getLeadRule(model.index(2, SymmetricalCol), "STANDARD", manager->getConditions().at(2)), created);
    // A placeholder changes nothing that would be saved.
    QVERIFY(!manager->isChanged());
    QVERIFY(!so1->dataChanged());

    // Another table's cells come from that table.
    ManagerModel extra(manager, "EXTRA");
    QAbstractItemModelTester extraTester(&extra);
    QCOMPARE(extra.data(extra.index(1, PackageTypeCol)).toString(), QStringLiteral("SO-X"));
    QCOMPARE(manager->getRuleValueText("EXTRA", extra.index(0, PackageTypeCol)), QString()); // rule is "Alias"
    // The column and its rule are both called SYMMETRICAL, so this lookup by column name finds the
    // value, unlike the one for "Package Type".
    QCOMPARE(manager->getRuleValueText("STANDARD", model.index(1, SymmetricalCol)), QStringLiteral("Yes"));
    // Rules made by reading go into existing entries and leave the number and order of entries as
    // they were.
    QCOMPARE(parallelProblem(*manager), QString());
}

void TestRuleTable::columnLookups()
{
    auto manager = std::make_shared<TestManager>(*fixtureSet());
    ManagerModel model(manager, "STANDARD");
    QAbstractItemModelTester tester(&model);
    // Supplies indexes past the manager's 3 rows and 8 columns, which its own model cannot make.
    // The manager uses just their row and column numbers.
    QStandardItemModel wide(10, 12);
    QAbstractItemModelTester wideTester(&wide);

    const QStringList all{"Package Type", "Fillet", "SYMMETRICAL", "BaseType", "Pitch", "#Leads", "LeadForm", "Name"};
    QCOMPARE(manager->getColumnNames(), all);
    QCOMPARE(manager->getHeaderList(), all);
    QCOMPARE(manager->getColumnCount(), 8);
    QCOMPARE(manager->getRuleColumnCount(), 3);
    // Rule columns stand before term columns, so the first three names are the rules and the rest
    // the terms.
    QCOMPARE(manager->getRuleColumnNames(), all.mid(0, 3));
    QCOMPARE(manager->getRuleColumnNameCount(), 3);
    QCOMPARE(manager->getTermColumnNames(), all.mid(3));
    QCOMPARE(manager->getTermColumnCount(), 5);

    QCOMPARE(manager->getColumnName(model.index(0, PitchCol)), QStringLiteral("Pitch"));
    QCOMPARE(manager->getColumnTermType(model.index(0, PitchCol)), 3);
    QCOMPARE(manager->getColumnTermTypeAt("STANDARD", model.index(0, FilletCol)), 8);
    QCOMPARE(manager->getColumnKind(model.index(0, FilletCol)), 0);
    QCOMPARE(manager->getColumnKind(model.index(0, PitchCol)), 1);
    QCOMPARE(manager->getTermData(model.index(0, LeadsCol))->name, QStringLiteral("#Leads"));
    QVERIFY(manager->isRuleColumn(model.index(0, SymmetricalCol)));
    QVERIFY(!manager->isRuleColumn(model.index(0, BaseTypeCol)));
    QCOMPARE(manager->getColumnIndex("Pitch"), 4);
    // The column index needs the exact letter case, and -1 means not found.
    QCOMPARE(manager->getColumnIndex("pitch"), -1);
    QCOMPARE(manager->getColumnIndex("nothing"), -1);

    // A column beyond the last.
    const QModelIndex beyond = wide.index(0, 10);
    QCOMPARE(manager->getColumnName(beyond), QString());
    // Past the last column the kind is 1, the same as for a term column, so the kind alone does
    // not prove that a column exists. The null term data below does.
    QCOMPARE(manager->getColumnKind(beyond), 1);
    QCOMPARE(manager->getColumnTermType(beyond), 0);
    QVERIFY(!manager->getTermData(beyond));

    QCOMPARE(manager->getConditionAt(model.index(2, 0), manager->getConditions())->getName(), QStringLiteral("so1"));
    QVERIFY(!manager->getConditionAt(wide.index(3, 0), manager->getConditions()));
    // An invalid index gives a null condition, just like a row past the end, and no check fails.
    QVERIFY(!manager->getConditionAt(QModelIndex(), manager->getConditions()));

    QCOMPARE(manager->getTermDefault(model.index(0, LeadFormCol)), QStringLiteral("Gullwing"));
    // The stored text: inches, comma separated, with neither brackets nor unit. The operator comes
    // separately, as "CC".
    QCOMPARE(manager->getTermValueText(model.index(1, PitchCol)), QStringLiteral("0.045,0.055"));
    // qfp0 has no Pitch term, which reads as an empty value here. getOpCodeText fails a check for
    // the same cell, as readingFailsCheck shows.
    QCOMPARE(manager->getTermValueText(model.index(0, PitchCol)), QString());
    QCOMPARE(manager->getOpCodeText(model.index(1, PitchCol)), QStringLiteral("CC"));
    QCOMPARE(manager->getOpCodeText(model.index(0, LeadsCol)), QStringLiteral("GE"));
    QVERIFY(manager->isRowEditable(model.index(1, 0)));
    QVERIFY(!manager->isRowEditable(model.index(2, 0)));
    // so0 and so1 share the base type so, while qfp0 has another.
    QVERIFY(manager->haveSameBaseType(model.index(1, 0), model.index(2, 0)));
    QVERIFY(!manager->haveSameBaseType(model.index(0, 0), model.index(1, 0)));

    QVERIFY(!manager->isRowChanged(model.index(1, 0)));
    manager->getConditions().at(1)->dataChanged(true);
    QVERIFY(manager->isRowChanged(model.index(1, 0)));
    // Rows out of range count as unchanged, whereas isRowEditable fails a check for them.
    QVERIFY(!manager->isRowChanged(wide.index(7, 0)));
    QVERIFY(!manager->isRowChanged(QModelIndex()));
}

void TestRuleTable::columnLookupIgnoresCase()
{
    auto manager = std::make_shared<TestManager>(*fixtureSet());
    // Becomes column 8, a rule column of type 2 whose name differs from "Pitch" in column 4 only
    // by case. It is added before the model is built, so that the model can make an index for it.
    manager->addColumn("PITCH", 2, TermData::RuleColumn);
    ManagerModel model(manager, "STANDARD");
    QAbstractItemModelTester tester(&model);
    const QModelIndex upper = model.index(0, 8);
    // Lookups by TermData take the first column of that name in any letter case ...
    QCOMPARE(manager->getColumnTermType(upper), 3);
    // Column 8 was added as a rule column, yet 1 is answered, which is the kind of Pitch. Names
    // that differ only in case hide the later column from these lookups.
    QCOMPARE(manager->getColumnKind(upper), 1);
    QCOMPARE(manager->getTermData(upper), manager->getTermData(model.index(0, PitchCol)));
    // ... while the column index is found by the exact name.
    QCOMPARE(manager->getColumnIndex("PITCH"), 8);
    QCOMPARE(manager->getColumnName(upper), QStringLiteral("PITCH"));
}

void TestRuleTable::leadRuleConditionLookups()
{
    auto manager = std::make_shared<TestManager>(*fixtureSet());
    ManagerModel model(manager, "STANDARD");
    QAbstractItemModelTester tester(&model);

    QVERIFY(manager->findLeadRuleCondition("STANDARD", "so0"));
    QCOMPARE(manager->findLeadRuleCondition("STANDARD", "so0")->getName(), QStringLiteral("so0"));
    // This lookup is exact, so other capitals find nothing, and neither does an unknown table.
    QVERIFY(!manager->findLeadRuleCondition("STANDARD", "SO0"));
    QVERIFY(!manager->findLeadRuleCondition("NOPE", "so0"));

    QVERIFY(!manager->hasLeadRuleCondition("STANDARD", QStringList()));
    QVERIFY(!manager->hasLeadRuleCondition("NOPE", QStringList{"so0"}));
    // Only the first name of the list decides: so0 followed by other is found, other followed by
    // so0 is not.
    QVERIFY(manager->hasLeadRuleCondition("STANDARD", QStringList{"so0", "other"}));
    QVERIFY(!manager->hasLeadRuleCondition("STANDARD", QStringList{"SO0"}));
    QVERIFY(!manager->hasLeadRuleCondition("STANDARD", QStringList{"other", "so0"}));

    // Rules are matched to conditions ignoring case.
    const auto other = std::make_shared<BrimelGenerics::Condition>("SO0", 1);
    // This condition is none of the manager's rows, but its name matches so0 ignoring case and
    // brings so0's four rules.
    QCOMPARE(manager->getConditionRules("STANDARD", other).size(), 4);
    // The index is in row 0, which is qfp0, and still the value of so0 comes back. The condition
    // picks the entry, and the index gives only the column.
    QCOMPARE(manager->getLeadRule(model.index(0, PackageTypeCol), "STANDARD", other)->getStrValue(),
             QStringLiteral("SOIC"));
    QCOMPARE(manager->getLeadRule(model.index(0, SymmetricalCol), "STANDARD", other)->getStrValue(),
             QStringLiteral("Yes"));

    QVERIFY(manager->getLeadRuleConditions("NOPE").isEmpty());
    // Asking for an unknown table's list does not enter it in the map, while getConditionRules
    // below does.
    QVERIFY(!manager->getLeadRuleConditionMap().contains("NOPE"));
    // A table the map does not hold is entered with an empty list.
    QVERIFY(manager->getConditionRules("NEW", other).isEmpty());
    QVERIFY(manager->getLeadRuleConditionMap().contains("NEW"));
    QVERIFY(manager->getLeadRuleConditions("NEW").isEmpty());
}

void TestRuleTable::indexMatchesIgnoringCaseAsCompare_data()
{
    QTest::addColumn<QString>("query");
    QTest::newRow("ASCII capitals") << "SO8";
    QTest::newRow("ASCII lower case") << "so8";
    QTest::newRow("Latin-1 letters") << QString::fromUtf8("ÄB");
    // The list holds "key" and "KEY" with a plain k, so a match needs Unicode case folding and not
    // just ASCII.
    QTest::newRow("Kelvin sign folds to k") << QString::fromUtf8("\u212Aey");
    // The list has this word in lower case with both forms of the last letter, and both must be
    // found.
    QTest::newRow("final sigma folds to sigma") << QString::fromUtf8("ΟΔΟΣ");
    // Such a letter takes two QChars, so folding them one at a time would miss the match.
    QTest::newRow("letter outside the BMP") << QString::fromUtf8("\U00010400x");
    // The list holds "absenT", which equals this query when case is ignored, so position 13 is
    // expected. An exact search for it finds nothing.
    QTest::newRow("no such name") << "absent";
}

void TestRuleTable::indexMatchesIgnoringCaseAsCompare()
{
    // The index's case-folded keys must gather every name that QString::compare calls equal ignoring case,
    // before and after a row goes in at the top.
    QFETCH(QString, query);
    const QStringList names = {"so8",  "SO8",  "So8", "so9",       QString::fromUtf8("äb"), QString::fromUtf8("Äb"),
                               "key",  "KEY",  "ab",  QString::fromUtf8("οδος"), QString::fromUtf8("οδοσ"),
                               QString::fromUtf8("\U00010428X"), QString::fromUtf8("\U00010400x"), "absenT"};
    LeadRuleConditionIndex::List list;
    for (const QString& name : names)
        list.append(std::make_shared<LeadRuleCondition>(name));
    LeadRuleConditionIndex index;
    // Walks the list anew on each call, so the second comparison sees the entry put in at the top.
    const auto expected = [&] {
        QVector<int> positions;
        for (int i = 0; i < list.size(); ++i) {
            if (QString::compare(list.at(i)->getName(), query, Qt::CaseInsensitive) == 0)
                positions.append(i);
        }
        return positions;
    };
    // The first question about "T" comes before any word of an insertion. For "SO8" the answer is
    // positions 0, 1 and 2.
    QCOMPARE(index.all("T", list, query, Qt::CaseInsensitive), expected());
    list.prepend(std::make_shared<LeadRuleCondition>(query.toUpper()));
    // The index keeps positions, so it has to be told where an entry went in: those from there on
    // move up by one. For "SO8" the answer becomes 0, 1, 2 and 3.
    index.inserted("T", list, 0);
    QCOMPARE(index.all("T", list, query, Qt::CaseInsensitive), expected());
    // The new entry is the query in capitals, so an exact search meets it at 0 even if the same
    // name also stands further down.
    QCOMPARE(index.first("T", list, query.toUpper(), Qt::CaseSensitive), 0);
}

void TestRuleTable::firstAndLastOfEqualNames()
{
    auto manager = std::make_shared<TestManager>(*fixtureSet());
    ManagerModel model(manager, "T");
    QAbstractItemModelTester tester(&model);
    auto lower = std::make_shared<LeadRuleCondition>("dup");
    lower->addRule(std::make_shared<BrimelGenerics::LeadRule>("SYMMETRICAL", "first", "dup", 1));
    auto upper = std::make_shared<LeadRuleCondition>("DUP");
    upper->addRule(std::make_shared<BrimelGenerics::LeadRule>("SYMMETRICAL", "second", "DUP", 1));
    LeadRuleConditionMap map;
    map.insert("T", LeadRuleConditionList{lower, upper});
    // Replaces the lists that came from the fixture set; from here on "T" is the only table.
    manager->setLeadRuleConditionMap(map);

    // Equals both entries ignoring case and neither of them exactly, so the lookups below show
    // which rule each follows.
    const auto mixed = std::make_shared<BrimelGenerics::Condition>("Dup", 1);
    // Rule reading takes the last entry whose name matches ignoring case.
    QCOMPARE(manager->getConditionRules("T", mixed).size(), 1);
    // The two groups are not merged: one rule was counted above, and it is that of the later
    // entry, DUP.
    QCOMPARE(manager->getLeadRule(model.index(0, SymmetricalCol), "T", mixed)->getStrValue(), QStringLiteral("second"));
    // The exact lookup takes the first entry of exactly that name.
    QCOMPARE(manager->findLeadRuleCondition("T", "dup"), lower.get());
    QCOMPARE(manager->findLeadRuleCondition("T", "DUP"), upper.get());
    QVERIFY(!manager->findLeadRuleCondition("T", "Dup"));
    // A rule made on first read goes to every matching entry.
    const LeadRulePtr created = manager->getLeadRule(model.index(0, FilletCol), "T", mixed);
    // Both entries hold the same rule object and not copies, so a value set through one shows in
    // the other.
    QCOMPARE(lower->getListOfRules().last(), created);
    QCOMPARE(upper->getListOfRules().last(), created);
    // Removal takes the first entry that matches ignoring case.
    manager->removeLeadRuleCondition("T", "DUP");
    // "DUP" was asked for, but the entry "dup" stood first and was taken. One call removes one
    // entry.
    QCOMPARE(listNames(*manager, "T"), QStringList{"DUP"});
    // A table that is not in the map leaves the others untouched.
    manager->removeLeadRuleCondition("OTHER", "DUP");
    QCOMPARE(listNames(*manager, "T"), QStringList{"DUP"});
}

void TestRuleTable::readingFailsCheck_data()
{
    QTest::addColumn<int>("operation");
    // Position in the list of operations in readingFailsCheck. The two must be kept in the same
    // order.
    QTest::addColumn<QString>("check");
    // The text ends before the line number that the log adds, so the expectation survives changes
    // that move the check.
    const QString row = "(index.row() < mConditionOrigData.size()) at kvx4_ruletable ";
    QTest::newRow("isRowEditable beyond the rows") << 0 << row;
    // An invalid index has row -1 and is refused by the same check as a row past the end.
    QTest::newRow("isRowEditable of an invalid index") << 1 << row;
    QTest::newRow("haveSameBaseType source beyond") << 2 << row;
    QTest::newRow("haveSameBaseType destination beyond") << 3 << row;
    QTest::newRow("haveSameBaseType source without BaseType") << 4 << "(srcTerm != NULL) at kvx4_ruletable ";
    QTest::newRow("haveSameBaseType destination without BaseType") << 5 << "(dstTerm != NULL) at kvx4_ruletable ";
    QTest::newRow("getTermValueText beyond the rows") << 6 << row;
    QTest::newRow("getOpCodeText beyond the rows") << 7 << row;
    QTest::newRow("getOpCodeText without the term") << 8 << "(term != NULL) at kvx4_ruletable ";
    // The bound here is the table's list, not the rows. It has four entries, bga0 being the last,
    // so row 4 is the first one refused, where the row checks already refuse row 3.
    QTest::newRow("getRuleValueText beyond the list") << 9 << "(index.row() < rawData.size()) at kvx4_ruletable ";
    // An unknown table has an empty list, so even row 0 is beyond it.
    QTest::newRow("getRuleValueText of an unknown table") << 10 << "(index.row() < rawData.size()) at kvx4_ruletable ";
    QTest::newRow("row without condition") << 11 << "(condition != NULL) at kvx4_ruletable ";
    QTest::newRow("loadRuleTable without table") << 12 << "(table != NULL) at kvx4_ruletable ";
}

void TestRuleTable::readingFailsCheck()
{
    QFETCH(int, operation);
    QFETCH(QString, check);
    auto manager = std::make_shared<TestManager>(*fixtureSet());
    // Ten rows, to get valid indexes beyond the manager's three.
    QStandardItemModel cells(10, 8);
    QAbstractItemModelTester tester(&cells);
    auto at = [&cells](int row, int column) { return cells.index(row, column); };
    // Each entry is only a function; the one the data row names is run, so the entries that remove
    // terms or conditions do not disturb the others.
    const std::vector<std::function<void()>> operations{
        [&] { manager->isRowEditable(at(3, 0)); },
        [&] { manager->isRowEditable(QModelIndex()); },
        [&] { manager->haveSameBaseType(at(5, 0), at(0, 0)); },
        [&] { manager->haveSameBaseType(at(0, 0), at(3, 0)); },
        [&] { manager->getConditions().at(0)->removeTerm("BaseType"); manager->haveSameBaseType(at(0, 0), at(1, 0)); },
        [&] { manager->getConditions().at(1)->removeTerm("BaseType"); manager->haveSameBaseType(at(0, 0), at(1, 0)); },
        [&] { manager->getTermValueText(at(3, PitchCol)); },
        [&] { manager->getOpCodeText(at(4, PitchCol)); },
        [&] { manager->getOpCodeText(at(0, PitchCol)); },
        [&] { manager->getRuleValueText("STANDARD", at(4, PackageTypeCol)); },
        [&] { manager->getRuleValueText("NOPE", at(0, PackageTypeCol)); },
        [&] { manager->getConditions()[1] = nullptr; manager->isRowEditable(at(1, 0)); },
        [&] { manager->loadRuleTable(nullptr); },
    };
    // Starts after the manager is built, so the counts below cover the one operation.
    Capture capture;
    // Stays 0 when nothing is thrown, which then fails the comparison below.
    int code = 0;
    try {
        operations.at(operation)();
    } catch (const InternalException& e) {
        code = e.getCode();
    }
    QCOMPARE(code, 876001);
    QVERIFY2(capture.logged(check), qPrintable(capture.lines().join("|")));
    QCOMPARE(capture.sounds(), 1);
    // These methods throw to their caller and open no box. formatOperatorText is different: it
    // reports the failure itself.
    QVERIFY(capture.boxes().isEmpty());
}

void TestRuleTable::cellOptions()
{
    auto manager = std::make_shared<TestManager>(*fixtureSet());
    ManagerModel model(manager, "STANDARD");
    QAbstractItemModelTester tester(&model);
    QCOMPARE(manager->getCellOptions(model.index(0, SymmetricalCol)), (QStringList{"Yes", "No"}));
    // Fillet has no set of values to choose from.
    QCOMPARE(manager->getCellOptions(model.index(0, FilletCol)), QStringList());
    const QStringList leadForms{"Gullwing", "J-Lead", "Flat"};
    QCOMPARE(manager->getCellOptions(model.index(0, LeadFormCol)), leadForms);
    // Starts as true, so that the false below can only come from the call.
    bool restricted = true;
    QCOMPARE(manager->getTermOptions(model.index(1, LeadFormCol), restricted), leadForms);
    QVERIFY(!restricted);
    QCOMPARE(manager->getTermOptions(QModelIndex(), restricted), QStringList());
    QVERIFY(!manager->hasPermittedOptions());
    QVERIFY(manager->isPermitted(model.index(1, LeadFormCol)));
    // Set to the opposite of the expected answer, for the same reason.
    bool handled = true;
    QCOMPARE(manager->getPermittedOptions("LeadForm", {}, handled), QStringList());
    QVERIFY(!handled);
}

void TestRuleTable::permittedOptions_data()
{
    // The rule's answer for rows of base type so; so0 is the row under test and its LeadForm is
    // Gullwing and J-Lead.
    QTest::addColumn<QString>("soAnswer");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<bool>("restricted");
    QTest::addColumn<bool>("permitted");
    const QStringList all{"Gullwing", "J-Lead", "Flat"};
    QTest::newRow("+ keeps the options, restricted") << "+" << all << true << true;
    QTest::newRow("- gives none") << "-" << QStringList() << true << false;
    // The options come in the order of the rule's answer, not in that of the column's own options.
    // Both of the row's values are among them, so the cell is permitted.
    QTest::newRow("a list of options") << "J-Lead|Gullwing" << QStringList{"J-Lead", "Gullwing"} << true << true;
    // The row's values Gullwing and J-Lead are not offered, so the cell is not permitted although
    // there is an option to choose.
    QTest::newRow("options without the row's value") << "Flat" << QStringList{"Flat"} << true << false;
    // An empty answer adds no pair for so. A base type without a pair leaves the cell with its
    // full options, unrestricted and permitted.
    QTest::newRow("not handled") << QString() << all << false << true;
}

void TestRuleTable::permittedOptions()
{
    QFETCH(QString, soAnswer);
    QFETCH(QStringList, options);
    QFETCH(bool, restricted);
    QFETCH(bool, permitted);

    auto manager = std::make_shared<TestManager>(*fixtureSet());
    // The sort further down goes by the Pitch text, which would be empty in all rows without a
    // provider.
    UnitsProvider units(0);
    manager->setUnitsProvider(&units);
    // The first pair names the restricted term and the term that decides; each later pair gives
    // the answer for one value of the deciding term.
    QList<QPair<QString, QString>> pairs{{"LeadForm", "BaseType"}, {"qfp", "+"}};
    if (!soAnswer.isEmpty())
        pairs.append({"so", soAnswer});
    const BrimelGenerics::OptionRule rule(pairs, false);
    auto permittedOptions = std::make_unique<BrimelGenerics::PermittedOptions>();
    permittedOptions->addRule(&rule);
    // The manager takes ownership, so the rules have to be added before this call.
    manager->setPermittedOptions(std::move(permittedOptions));
    QVERIFY(manager->hasPermittedOptions());

    ManagerModel model(manager, "STANDARD");
    QAbstractItemModelTester tester(&model);
    QSortFilterProxyModel proxy;
    proxy.setSourceModel(&model);
    QAbstractItemModelTester proxyTester(&proxy);
    // Moves so0 from source row 1 to proxy row 0. A method that used the proxy's row unmapped
    // would read qfp0 and give the wrong answer.
    proxy.sort(PitchCol, Qt::DescendingOrder); // so0 is the only row with a pitch
    const QModelIndex so0 = proxy.mapFromSource(model.index(1, LeadFormCol));
    QCOMPARE(so0.row(), 0); // the proxy index is mapped to its source row

    // Begins as the opposite of what is expected, so a call that leaves it alone is noticed.
    bool isRestricted = !restricted;
    QCOMPARE(manager->getTermOptions(so0, isRestricted), options);
    QCOMPARE(isRestricted, restricted);
    QCOMPARE(manager->getCellOptions(so0), options);
    QCOMPARE(manager->isPermitted(so0), permitted);
    QCOMPARE(manager->isPermitted(model.index(1, LeadFormCol)), permitted);

    const QModelIndex qfp0 = proxy.mapFromSource(model.index(0, LeadFormCol));
    // The "+" for qfp keeps all options, but the cell counts as restricted because a rule applied.
    QCOMPARE(manager->getTermOptions(qfp0, isRestricted), (QStringList{"Gullwing", "J-Lead", "Flat"}));
    QVERIFY(isRestricted);
    bool handled = false;
    // This lower call returns the rule's answer as it stands. Turning "+" into the column's
    // options is done by getTermOptions.
    QCOMPARE(manager->getPermittedOptions("LeadForm", {{"BaseType", "qfp"}}, handled), QStringList{"+"});
    QVERIFY(handled);
    // An index without a model is not permitted.
    QVERIFY(!manager->isPermitted(QModelIndex()));
}

void TestRuleTable::termText_data()
{
    QTest::addColumn<int>("termType");
    QTest::addColumn<QString>("op");
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("units"); // the provider's units; -1: no provider
    QTest::addColumn<bool>("withUnits");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("failedCheck"); // a reported interval check, or empty

    auto row = [](const char* tag, int type, const char* op, const char* value, int units, bool withUnits,
                  const char* text, const char* check = "") {
        QTest::newRow(tag) << type << QString(op) << QString(value) << units << withUnits << QString(text)
                           << QString(check);
    };
    // Value types.
    row("type 0 is empty", 0, "EQ", "5", 0, true, "");
    // The stored separator is a bar, the shown one a semicolon.
    row("type 1 shows | as ;", 1, "EQ", "A|B|C", 0, true, "A;B;C");
    row("type 5 unchanged", 5, "EQ", "a|b", 0, true, "a|b");
    row("type 9 unchanged", 9, "EQ", "x y", 0, true, "x y");
    row("type 8 unknown", 8, "EQ", "5", 0, true, "Unknown Value Type");
    row("other type unknown", 42, "EQ", "5", 0, true, "Unknown Value Type");
    // The text ends in the blank that would part it from a unit, even if there is no unit to
    // follow.
    row("type 2 never has a unit", 2, "VAL", "5", 0, true, "5 ");
    // Counts are shown with six significant digits, so a seventh digit is lost. Lengths follow
    // another rule: three decimals whatever their size.
    row("type 2 general notation", 2, "VAL", "1234567", 0, true, "1.23457e+06 ");
    row("type 6 with percent", 6, "VAL", "5", 0, true, "5 %");
    // A percent sign in the stored value is not doubled, and the display units have no effect on
    // percentages.
    row("type 6 typed with percent", 6, "VAL", "5%", 1, true, "5 %");
    row("type 6 without units", 6, "VAL", "5", 0, false, "5 ");
    row("type 6 unconverted", 6, "VAL", "0.5", 1, true, "0.5 %");
    // Lengths are inches; shown in mils (units 0) or millimetres.
    row("type 3 in mils", 3, "LT", "0.5", 0, true, "< 500 mil");
    // 0.5 inch times 25.4 gives 12.7.
    row("type 3 in mm", 3, "LT", "0.5", 1, true, "< 12.7 mm");
    // Only units 0 means mil; code 4 is shown in millimetres just like 1.
    row("type 3 other units are mm", 3, "LT", "0.5", 4, true, "< 12.7 mm");
    row("type 4 from inches", 4, "VAL", "0.001", 0, true, "1 mil");
    // 0.001 inch is 0.0254 mm, cut to three decimals by rounding.
    row("type 7 from inches", 7, "VAL", "0.001", 1, true, "0.025 mm");
    row("length without units", 3, "VAL", "0.5", 0, false, "500 ");
    // 0.0123456 inch is 12.3456 mil, which rounds up to 12.346.
    row("rounded to three decimals", 3, "VAL", "0.0123456", 0, true, "12.346 mil");
    row("rounded in mm", 3, "VAL", "0.486047244", 1, true, "12.346 mm");
    row("no trailing zeros", 3, "VAL", "0.0005", 0, true, "0.5 mil");
    // 1234.5678 mil keeps its three decimals here; six significant digits would have given
    // 1234.57.
    row("three decimals of a large value", 3, "VAL", "1.2345678", 0, true, "1234.568 mil");
    row("negative length", 3, "VAL", "-0.0001", 0, true, "-0.1 mil");
    // -0.0001 mil rounds to zero, and the minus sign must go with it.
    row("rounds to zero", 3, "VAL", "-0.0000001", 0, true, "0 mil");
    row("no units provider", 3, "VAL", "0.5", -1, true, "");
    row("no units provider type 2", 2, "VAL", "5", -1, true, "");
    // Lists and comparisons.
    row("list =", 2, "EQ", "1,2", 0, true, "1; 2 ");
    row("list of lengths", 3, "VAL", "0.001, 0.002", 0, true, "1; 2 mil");
    row("<", 2, "LT", "5", 0, true, "< 5 ");
    row(">", 2, "GT", "5", 0, true, "> 5 ");
    row(">=", 2, "GE", "32", 0, true, ">= 32 ");
    row("<=", 2, "LE", "5", 0, true, "<= 5 ");
    row("!=", 2, "NE", "5", 0, true, "!= 5 ");
    // The operator's own text replaces both value and unit.
    row("N/A shows N/A, not the unit alone", 3, "NA", "", 0, true, "N/A");
    row("range without brackets is empty", 2, "RANGE", "1:5", 0, true, " ");
    // Intervals.
    row("closed [1, 5]", 2, "CC", "1,5", 0, true, "[1, 5]  ");
    row("open (1, 5)", 2, "OO", "1,5", 0, true, "(1, 5)  ");
    row("[1, 5)", 2, "CO", "1,5", 0, true, "[1, 5)  ");
    row("(1, 5]", 2, "OC", "1,5", 0, true, "(1, 5]  ");
    // An interval's text already ends in a blank and the unit brings another, hence two before
    // "mil".
    row("interval of lengths", 3, "CC", "0.045,0.055", 0, true, "[45, 55]  mil");
    // Equal bounds collapse to the one value, even with round brackets, which leave out both ends.
    row("equal bounds", 2, "OO", "5,5", 0, true, "5  ");
    row("equal bounds with unit", 3, "CC", "0.005,0.005", 0, true, "5  mil");
    // MININT stands for no lower bound, so a comparison is shown. The upper bracket picks it:
    // round gives <, square gives <=. The lower bracket has no effect, as the next three rows
    // show.
    row("open lower, (", 2, "OO", "MININT,5", 0, true, "< 5  ");
    row("open lower, [)", 2, "CO", "MININT,5", 0, true, "< 5  ");
    row("open lower, (]", 2, "OC", "MININT,5", 0, true, "<= 5  ");
    row("open lower, []", 2, "CC", "MININT,5", 0, true, "<= 5  ");
    // The mirror case: MAXINT means no upper bound, and the lower bracket picks > or >=.
    row("open upper, ()", 2, "OO", "3,MAXINT", 0, true, "> 3  ");
    row("open upper, (]", 2, "OC", "3,MAXINT", 0, true, "> 3  ");
    row("open upper, [)", 2, "CO", "3,MAXINT", 0, true, ">= 3  ");
    row("open upper, []", 2, "CC", "3,MAXINT", 0, true, ">= 3  ");
    row("open upper of a length", 3, "CO", "0.01,MAXINT", 1, true, ">= 0.254  mm");
    // With both bounds open no comparison is left to show, and the lower word appears as it is.
    row("both bounds open", 2, "OO", "MININT,MAXINT", 0, true, "MININT  ");
    // Zero is a real bound and must not be taken for a missing one.
    row("open lower up to zero", 2, "OC", "MININT,0", 0, true, "<= 0  ");
    row("open upper from zero", 2, "CO", "0,MAXINT", 0, true, ">= 0  ");
    // Stored values an interval cannot show are shown as stored, without an error box.
    row("reversed bounds", 2, "CC", "7,3", 0, true, "CC 7,3");
    // The fallback shows operator and stored text, so the numbers stay in inches and no unit
    // follows.
    row("reversed bounds of a length", 3, "CC", "0.007,0.003", 0, true, "CC 0.007,0.003");
    row("three values", 2, "CC", "1,2,3", 0, true, "CC 1,2,3");
    row("one value", 2, "OC", "4", 0, true, "OC 4");
}

void TestRuleTable::termText()
{
    QFETCH(int, termType);
    QFETCH(QString, op);
    QFETCH(QString, value);
    QFETCH(int, units);
    QFETCH(bool, withUnits);
    QFETCH(QString, text);
    QFETCH(QString, failedCheck);

    TestManager manager(*fixtureSet());
    UnitsProvider provider(units);
    // For -1 the manager is left without a provider.
    if (units >= 0)
        manager.setUnitsProvider(&provider);
    Term term("Cell", value, op, QString(), termType);
    // Makes sure the term accepted the value, so that a wrong text can be blamed on the
    // formatting.
    QVERIFY(term.isValueValid());

    Capture capture;
    QCOMPARE(manager.formatTermValue(&term, withUnits), text);
    if (failedCheck.isEmpty()) {
        QVERIFY2(capture.boxes().isEmpty(), qPrintable(capture.boxes().join("|")));
        QCOMPARE(capture.sounds(), 0);
    } else {
        // Reported through the error handler, with the check's log line.
        QCOMPARE(capture.boxes(), QStringList{InternalException(876001).getMessage()});
        QVERIFY2(capture.logged(failedCheck), qPrintable(capture.lines().join("|")));
    }
}

void TestRuleTable::operatorText_data()
{
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<int>("opCode");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("reported");
    // With code 1 the values are trimmed and empty ones dropped, so " a ", "" and "b" become "a;
    // b". Code 8 in the next row joins them as they are.
    QTest::newRow("= list rewritten by the service") << QStringList{" a ", "", "b"} << 1 << "a; b" << false;
    QTest::newRow("plain values") << QStringList{"1", "2", "3"} << 8 << "1; 2; 3" << false;
    QTest::newRow("comparison of two values") << QStringList{"1", "2"} << 2 << "< 1; 2" << false;
    QTest::newRow("!=") << QStringList{"x"} << 6 << "!= x" << false;
    QTest::newRow("code 0") << QStringList{"1"} << 0 << "" << false;
    QTest::newRow("N/A") << QStringList{"1"} << 7 << "" << false;
    QTest::newRow("code 13") << QStringList{"1", "2"} << 13 << "" << false;
    QTest::newRow("range") << QStringList{"1", "2"} << 16 << "" << false;
    // Both bounds read as 0 and so count as equal, which shows the first text alone.
    QTest::newRow("interval of texts read as 0") << QStringList{"a", "b"} << 12 << "a " << false;
    // The bounds are compared as numbers but shown as typed: "1e3" does not become 1000.
    QTest::newRow("interval") << QStringList{"-2.5", "1e3"} << 10 << "[-2.5, 1e3) " << false;
    // An interval operator needs two values. With none the text is empty and the error is
    // reported.
    QTest::newRow("no values") << QStringList() << 12 << "" << true;
    // Here reversed bounds bring up the error box. formatTermValue shows such a stored value as
    // "CC 7,3" instead, without one.
    QTest::newRow("lower above upper") << QStringList{"2", "1"} << 9 << "" << true;
}

void TestRuleTable::operatorText()
{
    QFETCH(QStringList, values);
    QFETCH(int, opCode);
    QFETCH(QString, text);
    QFETCH(bool, reported);
    TestManager manager(*fixtureSet());
    Capture capture;
    // Two cursors pushed: a report restores exactly one.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    QGuiApplication::setOverrideCursor(Qt::BusyCursor);
    QCOMPARE(manager.formatOperatorText(values, opCode), text);
    // The failure does not reach the caller as an exception: it gets an empty text, and the box
    // tells the user.
    QCOMPARE(capture.boxes().size(), reported ? 1 : 0);
    QCOMPARE(capture.sounds(), reported ? 1 : 0);
    // overrideCursor is null when the stack is empty, so this has to hold before the next line
    // looks at the shape.
    QVERIFY(QGuiApplication::overrideCursor());
    // A report pops the busy cursor and uncovers the wait cursor; without a report the busy cursor
    // stays on top.
    QCOMPARE(QGuiApplication::overrideCursor()->shape(), reported ? Qt::WaitCursor : Qt::BusyCursor);
}

void TestRuleTable::ruleTermTypeForValue_data()
{
    QTest::addColumn<int>("columnType");
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("type");
    // A type 8 column takes percentages and lengths alike, and the value decides: ending in a
    // percent sign it is type 6, otherwise type 3.
    QTest::newRow("type 8, percentage") << 8 << "5%" << 6;
    QTest::newRow("type 8, number") << 8 << "5" << 3;
    QTest::newRow("type 8, percentage after a blank") << 8 << "5 %" << 6;
    // The sign counts only at the end of the text.
    QTest::newRow("type 8, percent inside") << 8 << "5%1" << 3;
    // Columns of other types keep their type, whatever the value looks like.
    QTest::newRow("type 3 stays") << 3 << "5%" << 3;
    QTest::newRow("type 1 stays") << 1 << "Yes" << 1;
}

void TestRuleTable::ruleTermTypeForValue()
{
    QFETCH(int, columnType);
    QFETCH(QString, value);
    QFETCH(int, type);
    TestManager manager(*fixtureSet());
    QCOMPARE(manager.ruleTermTypeForValue(std::make_shared<TermData>("Fillet", columnType, 0), value), type);
}

void TestRuleTable::unitsAndHooks()
{
    auto manager = std::make_shared<TestManager>(*fixtureSet());
    ManagerModel model(manager, "STANDARD");
    QAbstractItemModelTester tester(&model);

    manager->setUnits(BrimelGenerics::Units::Millimetre);
    QCOMPARE(int(manager->getUnits()), 4);
    manager->setUnits(BrimelGenerics::Units::UnitsNone);
    // UnitsNone is ignored, and the units set before stay.
    QCOMPARE(int(manager->getUnits()), 4);

    QString name = "LeadForm";
    QStringList values{"A", "B"};
    QCOMPARE(manager->updateTermDefinition(name, values), 0);
    // The new values replace the old options at once, without a reload.
    QCOMPARE(manager->getCellOptions(model.index(0, LeadFormCol)), values);

    QVERIFY(!manager->isDataChanged());
    QVERIFY(!manager->hasExtraRule(model.index(0, 0)));
    // The qualified call goes past TestManager's override to the base class, whose own answer is
    // no names at all. The calls below do the same for the other hooks.
    QCOMPARE(manager->RuleTableManager::getNewRowNames(model.index(0, 0)), QStringList());
    QVERIFY(manager->RuleTableManager::afterRowInserted("a", "b", model.index(0, 0)));
    manager->setRuleType(KVX4DataDef::SolderingRules);
    manager->RuleTableManager::initColumns();
    // The base initColumns neither adds to the eight columns of TestManager nor clears them.
    QCOMPARE(manager->getColumnCount(), 8);
    QCOMPARE(rowNames(*manager), (QStringList{"qfp0", "so0", "so1"}));
}

namespace {

// The answers of the lookups by walking the lists, for comparison with the manager's.
const LeadRuleCondition* linearFirstExact(const LeadRuleConditionList& list, const QString& name)
{
    // Stops at the first exact match, as findLeadRuleCondition has to.
    for (const LeadRuleConditionPtr& lrc : list) {
        if (lrc->getName() == name)
            return lrc.get();
    }
    return nullptr;
}

// Mirrors getConditionRules: it picks one entry, then keeps only those of its rules that name the
// condition, ignoring case.
LeadRuleList linearConditionRules(const LeadRuleConditionList& list, const QString& name)
{
    const LeadRuleCondition* found = nullptr;
    for (const LeadRuleConditionPtr& lrc : list) {
        // There is no break, so a later match overwrites an earlier one and the last entry wins.
        if (QString::compare(lrc->getName(), name, Qt::CaseInsensitive) == 0)
            found = lrc.get();
    }
    LeadRuleList rules;
    if (found) {
        for (const LeadRulePtr& rule : found->getListOfRules()) {
            if (QString::compare(rule->getCondition(), name, Qt::CaseInsensitive) == 0)
                rules << rule;
        }
    }
    return rules;
}

// Writes a rule set of count conditions, each with a BaseType term, one rule in T1 and one in T2.
// For i = 5 the name is "c5" and for i = 6 it is "C5", so exact and case-blind lookups give
// different answers.
QByteArray generatedSet(int count)
{
    QByteArray conditions;
    QByteArray t1;
    QByteArray t2;
    for (int i = 0; i < count; ++i) {
        // Every seventh name differs from another only in letter case.
        const QByteArray name = (i % 7 == 6) ? "C" + QByteArray::number(i - 1) : "c" + QByteArray::number(i);
        // The separator goes before each element but the first, so no comma is left over at the
        // end.
        const QByteArray sep = i ? "," : "";
        conditions += sep + R"({"name": ")" + name + R"(", "priority": )" + QByteArray::number(i + 1)
            + R"(, "terms": [{"name": "BaseType", "type": 1, "op": "EQ", "value": "b"}]})";
        t1 += sep + R"({"name": "Alias", "condition": ")" + name + R"(", "type": 5, "value": "A)" + name + R"("})";
        t2 += sep + R"({"name": "SYMMETRICAL", "condition": ")" + name + R"(", "type": 1, "value": "Yes"})";
    }
    return R"({"format": "kvx4-ruleset", "version": 1, "conditions": [)" + conditions + R"(], "tables": {"T1": [)"
        + t1 + R"(], "T2": [)" + t2 + "]}}";
}

} // namespace

// Applies 400 random changes to rows and lists and, after each, compares the indexed lookups with
// a plain walk over the lists. A stale index shows up as a difference at the step that caused it.
void TestRuleTable::indexFollowsEveryChange()
{
    auto manager = std::make_shared<TestManager>(*setFromJson(generatedSet(120)));
    QCOMPARE(manager->getConditions().size(), 120);
    // Of eight equally likely cases two add a row and one deletes one, so 120 rows grow to about
    // 170. The 400 rows here leave ample room for valid indexes.
    QStandardItemModel cells(400, 8);
    QAbstractItemModelTester tester(&cells);
    // The fixed seed repeats the same changes in each run, so a failing step can be reproduced.
    QRandomGenerator random(20240607);
    // Numbers the new names, so that a rename does not run into a name given before.
    int fresh = 0;
    Capture capture;
    // Held from the start, so that changes through it reach the lists without the index being told.
    LeadRuleConditionMap& behindTheBack = manager->rawLists();

    for (int step = 0; step < 400; ++step) {
        ConditionList& rows = manager->getConditions();
        const int row = random.bounded(rows.size());
        const int other = random.bounded(rows.size());
        // Added rows start without terms; new rows are named after the base type.
        if (!rows.at(row)->getTerm("BaseType"))
            rows.at(row)->addTerm(Term("BaseType", "b", "EQ", QString(), 1));
        switch (random.bounded(8)) {
        case 0:
            QVERIFY(manager->addRow(cells.index(row, 0)));
            break;
        case 1:
            QVERIFY(manager->copyRow(cells.index(row, 0)));
            break;
        case 2:
            QVERIFY(manager->deleteRow("T1", cells.index(row, 0)));
            break;
        case 3:
            manager->moveRow("T1", row, other);
            // moveRow is given T1 only. The list of T2 has to make the same move, or its entries
            // would no longer match the rows.
            manager->moveLeadRuleConditionRow("T2", row, other);
            break;
        case 4:
            manager->renameCondition(cells.index(row, 0), QStringLiteral("r%1").arg(fresh++));
            break;
        case 5:
            manager->applyNameEdit(rows.at(row), cells.index(row, NameCol), QStringLiteral("n%1").arg(fresh++));
            break;
        case 6:
            // Changed behind the manager's back: the index notices.
            rows.swapItemsAt(row, other);
            // Rows and both lists swap the same pair, which keeps them parallel; only the index is
            // out of date now.
            behindTheBack["T1"].swapItemsAt(row, other);
            behindTheBack["T2"].swapItemsAt(row, other);
            break;
        default:
            rows.swapItemsAt(row, other);
            // The lists are fetched again for each edit here, while the case above writes through
            // a reference taken before the loop.
            manager->rawLists()["T1"].swapItemsAt(row, other);
            manager->rawLists()["T2"].swapItemsAt(row, other);
            manager->recalculatePriorities();
            break;
        }
        // Priorities are not compared, because the swaps of case 6 do not renumber the rows.
        const QString problem = parallelProblem(*manager, false);
        QVERIFY2(problem.isEmpty(), qPrintable(QStringLiteral("step %1: %2").arg(step).arg(problem)));

        for (int probe = 0; probe < 6; ++probe) {
            QString name = manager->getConditions().at(random.bounded(manager->getConditions().size()))->getName();
            // Capitals miss an exact search for names such as "r3" but still match ignoring case,
            // so the two lookups part ways.
            if (probe == 4)
                name = name.toUpper();
            // A name that no entry has, which must stay unfound however the lists have changed.
            if (probe == 5)
                name = QStringLiteral("missing%1").arg(step);
            for (const QString& table : {QStringLiteral("T1"), QStringLiteral("T2")}) {
                const LeadRuleConditionList& list = manager->rawLists()[table];
                // Compares addresses, so finding another entry of an equal name would not pass.
                QCOMPARE(manager->findLeadRuleCondition(table, name), linearFirstExact(list, name));
                QCOMPARE(manager->getConditionRules(table, std::make_shared<BrimelGenerics::Condition>(name, 1)),
                         linearConditionRules(list, name));
            }
        }
    }
    // Checked once for the whole run: not one of the changes and lookups reported an error.
    QVERIFY(capture.boxes().isEmpty());
    QCOMPARE(capture.sounds(), 0);
}

// The cursor tests need a GUI application, so the guiless main would not do here.
QTEST_MAIN(TestRuleTable)
#include "tst_ruletable.moc"
