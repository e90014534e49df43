// Rule sets: lookups, copies, editing calls and change tracking; conditions and rule groups.
#include <brimel_generics.h>
#include <gen_services.h>

#include <QtTest>
#include <functional>

using namespace BrimelGenerics;

namespace {

// Two tables over three conditions; "chip0" is named only by a "BaseType" rule.
std::unique_ptr<LeadRulesSet> makeSet()
{
    // The tests below count on these exact names, priorities and rules, so a change here shifts
    // many expected values.
    auto set = std::make_unique<LeadRulesSet>();
    set->addTerm("LeadForm", TermDefinition{1, {"Gullwing", "J-Lead"}, "Gullwing", {}});
    set->addTerm("Pitch", TermDefinition{3, {}, "", {}});
    // Rule terms are defined apart from the condition terms above; lookups for one kind are
    // expected not to find the other.
    set->addRuleTerm("SYMMETRICAL", TermDefinition{1, {"Yes", "No"}, "", {}});
    set->addRuleTerm("Toe", TermDefinition{3, {}, "", {}});

    // so0 and chip0 share priority 2 while qfp0 has 1. Ordered by priority this gives qfp0, so0,
    // chip0, with the tie settled by the order in which they were added.
    Condition so0("so0", 2);
    so0.addTerm(Term("BaseType", "so", "EQ", "", 1));
    so0.addTerm(Term("Pitch", "0.045,0.055", "CC", "", 3));
    Condition qfp0("qfp0", 1);
    qfp0.addTerm(Term("BaseType", "qfp", "EQ", "", 1));
    Condition chip0("chip0", 2);
    // Conditions go in before the rules that name them; a rule with an unknown condition would
    // make the set add an empty one and log a message.
    set->addCondition(so0);
    set->addCondition(qfp0);
    set->addCondition(chip0);

    set->updateRules("STANDARD", QList<LeadRule>{
        LeadRule("Alias", QStringLiteral("SOIC"), "so0", 5),
        LeadRule("BaseType", QStringLiteral("so"), "so0", 1),
        LeadRule("Alias", QStringLiteral("QFP"), "qfp0", 5),
        LeadRule("BaseType", QStringLiteral("chip"), "chip0", 1),
    });
    set->updateRules("LevelA", QList<LeadRule>{LeadRule("Toe", QStringLiteral("0.02"), "so0", 3)});
    // Building the set marks it as changed. Clearing the marks here lets a test attribute a mark
    // to its own edit.
    set->reset_changed();
    return set;
}

// Writes each rule as "condition:name=value", for example "so0:Alias=SOIC", in table order. The
// term type is left out, so two rules that differ only in type look the same here.
QStringList ruleTexts(const LeadRuleTable* table)
{
    QStringList texts;
    for (int i = 0; i < table->getRuleCount(); ++i)
        texts << table->getRule(i)->getCondition() + ":" + table->getRule(i)->getName() + "=" + table->getRule(i)->getStrValue();
    return texts;
}

using Edit = std::function<void(LeadRulesSet&)>;

} // namespace

// Lets the function type travel through a QVariant, which addColumn and QFETCH need. The macro has
// to stand at global scope, which is why the unnamed namespace is closed first.
Q_DECLARE_METATYPE(Edit)
using Rows = QList<std::shared_ptr<Condition>>;
// The rows handed to takeConditions, made from the set as the test row wants them.
using MakeRows = std::function<Rows(const LeadRulesSet&)>;
// MakeRows, like the two function types after it, has a signature of its own and is therefore a
// separate type that needs its own declaration.
Q_DECLARE_METATYPE(MakeRows)
using ConditionEdit = std::function<void(Condition&)>;
Q_DECLARE_METATYPE(ConditionEdit)
using RuleEdit = std::function<void(LeadRule&)>;
Q_DECLARE_METATYPE(RuleEdit)

// Rows "edit" and "editCopy": each named edit applied to the original and to the copy.
template <typename EditOf>
void addCopyEditRows(const QList<QPair<const char*, EditOf>>& edits)
{
    QTest::addColumn<EditOf>("edit");
    QTest::addColumn<bool>("editCopy");
    // Every edit yields two data rows, because sharing between copies has to hold in both
    // directions: the original must not see the copy's change, nor the copy the original's.
    for (const auto& edit : edits) {
        QTest::addRow("%s of the original", edit.first) << edit.second << false;
        QTest::addRow("%s of the copy", edit.first) << edit.second << true;
    }
}

// Runs the set, its conditions and its rule groups through their public calls. There are no
// fields; each test starts from a fresh makeSet() or from objects of its own, so slots can be
// added or reordered freely.
class TestBrimelRuleSet : public QObject
{
    Q_OBJECT
private slots:
    void lookups();
    void termDefinitionsIgnoreCase();
    void copyIsIndependent_data();
    void copyIsIndependent();
    void assignmentIsIndependent();
    void changeTracking_data();
    void changeTracking();
    void addConditionKeepsPointer();
    void addConditionTakingOver_data();
    void addConditionTakingOver();
    void deleteConditionRemovesItsRules();
    void clearConditionsKeepsNamedOnes();
    void setRulesTakesGivenOrder_data();
    void setRulesTakesGivenOrder();
    void takeConditionsAsClearAndAdd_data();
    void takeConditionsAsClearAndAdd();
    void setConditionRenamesRules_data();
    void setConditionRenamesRules();
    void rulesOfUnknownConditionGetOne();
    void singleRules();
    void addRuleSetsBaseType();
    void updateDataAndPriorities();
    void indexFollowsRenameBehindBack();
    void conditionTerms();
    void conditionCopiesStayApart_data();
    void conditionCopiesStayApart();
    void termPointerForChangeStaysWithItsCondition();
    void ruleCopiesStayApart_data();
    void ruleCopiesStayApart();
    void termNamesIgnoreCase_data();
    void termNamesIgnoreCase();
    void addNewTermRefusesTakenName();
    void takeRulesAdoptsAndEnsuresConditions();
    void leadRuleConditionCopiesAndMarks();
    void leadRuleConditionReplaceAndSet();
};

void TestBrimelRuleSet::lookups()
{
    const auto set = makeSet();
    QCOMPARE(set->getAllNames(), (QStringList{"STANDARD", "LevelA"}));
    QVERIFY(set->getLeadRuleTable("STANDARD"));
    // Table names are matched with their case, as are condition names further down; names of terms
    // are not.
    QVERIFY(!set->getLeadRuleTable("standard"));
    QCOMPARE(set->conditionNames(), (QStringList{"so0", "qfp0", "chip0"}));
    QCOMPARE(set->orderedConditionNames(), (QStringList{"qfp0", "so0", "chip0"}));
    QVERIFY(!set->getConditionByName("SO0"));
    // Checks the rule the set keeps throughout: each rule in a table names a condition the set
    // holds.
    for (const QString& table : set->getAllNames()) {
        const LeadRuleTable* ruleTable = set->getLeadRuleTable(table);
        for (int i = 0; i < ruleTable->getRuleCount(); ++i)
            QVERIFY(set->getConditionByName(ruleTable->getRule(i)->getCondition()));
        // An index outside the table, on either side, gives a null pointer.
        QVERIFY(!ruleTable->getRule(ruleTable->getRuleCount()));
        QVERIFY(!ruleTable->getRule(-1));
    }
    // Names come in the order in which the rules first mention them, each once, although so0 has
    // two rules here.
    QCOMPARE(set->getLeadRuleTable("STANDARD")->conditionNamesInOrder(), (QStringList{"so0", "qfp0", "chip0"}));
}

void TestBrimelRuleSet::termDefinitionsIgnoreCase()
{
    const auto set = makeSet();
    QCOMPARE(set->getTermOptionsByName("leadform"), (QStringList{"Gullwing", "J-Lead"}));
    QCOMPARE(set->getTermDefaultByName("LEADFORM"), QStringLiteral("Gullwing"));
    QCOMPARE(set->getLeadRuleTermOptionsByName("Symmetrical"), (QStringList{"Yes", "No"}));
    // SYMMETRICAL was defined through addRuleTerm, so the lookup for condition terms must come
    // back empty.
    QVERIFY(set->getTermOptionsByName("SYMMETRICAL").isEmpty());
    // An unknown name yields an empty result, the same as a term defined without options.
    QVERIFY(set->getTermOptionsByName("Unknown").isEmpty());
    QVERIFY(set->getTermDefaultByName("Unknown").isEmpty());
    // Lists the condition terms only, in the order added and in the spelling they were defined
    // with.
    QCOMPARE(set->termDefinitionNames(), (QStringList{"LeadForm", "Pitch"}));
    QCOMPARE(set->getTermDefinition("pitch")->type, 3);
}

void TestBrimelRuleSet::copyIsIndependent_data()
{
    QTest::addColumn<int>("moreRules"); // rules of "so0" added to "STANDARD": a large set copies its tables apart
    QTest::newRow("small") << 0;
    QTest::newRow("large") << 30000;
}

void TestBrimelRuleSet::copyIsIndependent()
{
    QFETCH(int, moreRules);
    const auto original = makeSet();
    // The list begins with pointers to the rules the table itself holds, followed by the new ones,
    // so setRules is given a mixture of its own rules and foreign ones.
    QList<LeadRule*> rules;
    for (int i = 0; i < original->getLeadRuleTable("STANDARD")->getRuleCount(); ++i)
        rules << original->getLeadRuleTable("STANDARD")->getRule(i);
    // Owns the extra rules, while the table is handed plain pointers to them. This vector is
    // destroyed before the set, so the table must hold copies.
    std::vector<std::unique_ptr<LeadRule>> more;
    for (int i = 0; i < moreRules; ++i) {
        more.push_back(std::make_unique<LeadRule>(QStringLiteral("Note%1").arg(i), QStringLiteral("n"), "so0", 1));
        rules << more.back().get();
    }
    original->getLeadRuleTable("STANDARD")->setRules(rules);
    original->reset_changed();
    // A snapshot that is never edited. Later the original is compared with it, which shows whether
    // any edit of the second copy leaked through.
    const LeadRulesSet reference(*original);
    QVERIFY(reference == *original);

    LeadRulesSet copy(*original);
    QVERIFY(!copy.isChanged());
    QVERIFY(copy.getConditionByName("so0") != original->getConditionByName("so0"));
    QVERIFY(copy.getLeadRuleTable("STANDARD") != original->getLeadRuleTable("STANDARD"));

    // One edit of each kind follows: a term value, a new term, a rule value, a term definition, a
    // removed condition and an emptied table. Anything still shared between the two sets would
    // show in the comparison below.
    copy.getConditionByName("so0")->getTerm("Pitch")->setValue("1,2");
    copy.getConditionByName("qfp0")->addTerm(Term("LeadForm", "J-Lead", "EQ", "", 1));
    copy.getLeadRuleTable("STANDARD")->getRule(0)->setValue(QStringLiteral("changed"));
    copy.updateTermDef("LeadForm", {"Only"});
    copy.deleteCondition("chip0");
    copy.updateRules("LevelA", QList<LeadRule>{});

    QString difference;
    // If the sets differ, sameContent writes the reason into the string, and QVERIFY2 prints it
    // with the failure.
    QVERIFY2(reference.sameContent(*original, &difference), qPrintable(difference));
    QVERIFY(!copy.sameContent(*original, &difference));
    QVERIFY(!difference.isEmpty());
    QCOMPARE(original->getLeadRuleTable("STANDARD")->getRule(0)->getStrValue(), QStringLiteral("SOIC"));
    QCOMPARE(original->getConditionByName("so0")->getTerm("Pitch")->getStrValue(), QStringLiteral("0.045,0.055"));
    // Four rules from makeSet() plus the added ones: 30004 in the large case, against 30003 in the
    // copy.
    QCOMPARE(original->getLeadRuleTable("STANDARD")->getRuleCount(), 4 + moreRules);
    QCOMPARE(copy.getLeadRuleTable("STANDARD")->getRuleCount(), 3 + moreRules); // chip0's rule went with it
    // The copied tables report to the copy.
    copy.getLeadRuleTable("STANDARD")->addRule(LeadRule("Alias", QStringLiteral("X"), "new0", 5));
    QVERIFY(copy.getConditionByName("new0"));
    QVERIFY(!original->getConditionByName("new0"));
    // The rule added to the copy's table may mark only the copy; a table still reporting to its
    // old set would mark the original.
    QVERIFY(!original->rulesChanged());
}

void TestBrimelRuleSet::assignmentIsIndependent()
{
    const auto original = makeSet();
    LeadRulesSet target;
    // Gives the target content of its own, so that the equality after the assignment also shows
    // that the old condition is gone.
    target.addCondition(Condition("other", 1));
    target = *original;
    QVERIFY(target == *original);
    // An empty list clears the table of the target; the original must keep its four rules.
    target.getLeadRuleTable("STANDARD")->setRules({});
    QCOMPARE(original->getLeadRuleTable("STANDARD")->getRuleCount(), 4);
    // The assigned set's tables report to it: their new rules still find conditions.
    target.getLeadRuleTable("STANDARD")->addRule(LeadRule("Alias", QStringLiteral("X"), "new0", 5));
    QVERIFY(target.getConditionByName("new0"));
    QVERIFY(!original->getConditionByName("new0"));
    QVERIFY(target.rulesChanged());
    QVERIFY(!original->rulesChanged());
}

// Two marks are checked. Edits of conditions or term definitions set only the first, edits that
// touch rules set both, and a call that leaves everything as it was sets neither.
void TestBrimelRuleSet::changeTracking_data()
{
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<bool>("changed");
    QTest::addColumn<bool>("rulesChanged");

    QTest::newRow("add new condition") << Edit([](LeadRulesSet& s) { s.addCondition(Condition("new", 9)); }) << true << false;
    QTest::newRow("add identical condition")
        << Edit([](LeadRulesSet& s) { s.addCondition(Condition(*s.getConditionByName("qfp0"))); }) << false << false;
    // so0 has rules in both tables, and they go with it, so the rule mark is expected as well.
    QTest::newRow("delete condition") << Edit([](LeadRulesSet& s) { s.deleteCondition("so0"); }) << true << true;
    QTest::newRow("delete missing condition") << Edit([](LeadRulesSet& s) { s.deleteCondition("nope"); }) << false << false;
    // The rules name their condition, so renaming it rewrites them and counts as a rule change.
    QTest::newRow("rename condition") << Edit([](LeadRulesSet& s) { s.setCondition("so0", "so9"); }) << true << true;
    // The target name belongs to another condition, so the rename is refused and nothing is
    // marked.
    QTest::newRow("rename to taken name") << Edit([](LeadRulesSet& s) { s.setCondition("so0", "qfp0"); }) << false << false;
    // The rules are copied out and handed back: equal content in equal order must not count as a
    // change, though the objects are new.
    QTest::newRow("same rules again") << Edit([](LeadRulesSet& s) {
        QList<LeadRule> rules;
        const LeadRuleTable* t = s.getLeadRuleTable("LevelA");
        for (int i = 0; i < t->getRuleCount(); ++i)
            rules << *t->getRule(i);
        s.updateRules("LevelA", rules);
    }) << false << false;
    QTest::newRow("other rules") << Edit([](LeadRulesSet& s) { s.updateRules("LevelA", QList<LeadRule>{}); }) << true << true;
    // The first two rules, both of so0, trade places. The content is the same, but order within a
    // condition is part of the table, so this is a change.
    QTest::newRow("same rules, a condition's in reverse") << Edit([](LeadRulesSet& s) {
        const LeadRuleTable* t = s.getLeadRuleTable("STANDARD");
        s.updateRules("STANDARD", QList<LeadRule>{*t->getRule(1), *t->getRule(0), *t->getRule(2), *t->getRule(3)});
    }) << true << true;
    QTest::newRow("delete rules") << Edit([](LeadRulesSet& s) { s.deleteRules("STANDARD", "qfp0"); }) << true << true;
    // LevelA holds a rule for so0 only, so there is nothing to delete.
    QTest::newRow("delete rules of other table") << Edit([](LeadRulesSet& s) { s.deleteRules("LevelA", "qfp0"); }) << false << false;
    QTest::newRow("same term options") << Edit([](LeadRulesSet& s) { s.updateTermDef("LeadForm", {"Gullwing", "J-Lead"}); })
                                       << false << false;
    QTest::newRow("new term options") << Edit([](LeadRulesSet& s) { s.updateTermDef("LeadForm", {"Gullwing"}); }) << true << false;
    QTest::newRow("new term definition") << Edit([](LeadRulesSet& s) { s.updateTermDef("Package Type", {"SO"}); }) << true << false;
    // Hands the set its own condition, so the priority it is to take is the one it already has.
    QTest::newRow("same priorities") << Edit([](LeadRulesSet& s) {
        s.recalculatePriority(QList<Condition*>{s.getConditionByName("so0")});
    }) << false << false;
    // Works on a copied row, so that the new priority reaches the set through recalculatePriority
    // and not by editing the held condition.
    QTest::newRow("new priorities") << Edit([](LeadRulesSet& s) {
        auto row = std::make_shared<Condition>(*s.getConditionByName("so0"));
        row->setPriority(7);
        s.recalculatePriority(QList<std::shared_ptr<Condition>>{row});
    }) << true << false;
    // "pitch" has to find the term "Pitch" of so0, as term names ignore case.
    QTest::newRow("remove term") << Edit([](LeadRulesSet& s) { s.removeTermFromConditions("pitch"); }) << true << false;
    QTest::newRow("remove absent term") << Edit([](LeadRulesSet& s) { s.removeTermFromConditions("Name"); }) << false << false;
    // A single rule is held outside the tables and does not count as a change.
    QTest::newRow("placeholder rule") << Edit([](LeadRulesSet& s) { s.addSingleRule("so0", "SYMMETRICAL", 1); }) << false << false;
    // qfp0 has an Alias rule but no BaseType rule, so this call adds one and both marks are due.
    QTest::newRow("base type rule") << Edit([](LeadRulesSet& s) { s.addRule("qfp0", "qfp", 1); }) << true << true;
    // All three conditions are named by rules, so the call finds nothing to remove.
    QTest::newRow("clear, all named") << Edit([](LeadRulesSet& s) { s.clearConditions(); }) << false << false;
    // The edit goes to the table directly; the table has to pass it on to the set for the marks to
    // appear.
    QTest::newRow("table rule edit") << Edit([](LeadRulesSet& s) {
        s.getLeadRuleTable("LevelA")->addRule(LeadRule("Heel", QStringLiteral("0.01"), "so0", 3));
    }) << true << true;
}

void TestBrimelRuleSet::changeTracking()
{
    QFETCH(Edit, edit);
    QFETCH(bool, changed);
    QFETCH(bool, rulesChanged);

    auto set = makeSet();
    // Without this check a mark left over from makeSet() could pass for the effect of the edit.
    QVERIFY(!set->isChanged());
    QVERIFY(!set->rulesChanged());
    edit(*set);
    QCOMPARE(set->isChanged(), changed);
    QCOMPARE(set->rulesChanged(), rulesChanged);
    // One call has to clear both marks.
    set->reset_changed();
    QVERIFY(!set->isChanged());
    QVERIFY(!set->rulesChanged());
}

void TestBrimelRuleSet::addConditionKeepsPointer()
{
    auto set = makeSet();
    // Callers may hold on to this pointer, so adding a condition of the same name has to overwrite
    // the object and not put another in its place.
    Condition* before = set->getConditionByName("so0");
    Condition replacement("so0", 5);
    // The replacement has one term where the held condition has two; a count of 1 afterwards shows
    // that the terms were replaced and not merged.
    replacement.addTerm(Term("BaseType", "so", "EQ", "", 1));
    set->addCondition(replacement);
    QCOMPARE(set->getConditionByName("so0"), before);
    QCOMPARE(before->getPriority(), 5);
    QCOMPARE(before->getTermCount(), 1);
    QCOMPARE(set->getConditionCount(), 3);
    // The set holds a copy, not the argument.
    replacement.setPriority(6);
    QCOMPARE(before->getPriority(), 5);
}

void TestBrimelRuleSet::addConditionTakingOver_data()
{
    QTest::addColumn<QString>("renameBehindBack"); // so0 is renamed to this first, unless empty
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("priority");
    QTest::addColumn<bool>("keepsObject"); // the set's condition of that name stays the same object
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("changed");

    // Starting from three conditions, a new name makes four. The rows below keep the count at
    // three where the name is already held.
    QTest::newRow("new name appended") << QString() << "new" << 7 << false << 4 << true;
    QTest::newRow("same name overwritten in place") << QString() << "so0" << 5 << true << 3 << true;
    QTest::newRow("same content marks nothing") << QString() << "qfp0" << 1 << true << 3 << false;
    // After the rename no condition is called so0 any more, so adding that name appends a fourth
    // and must not overwrite "moved".
    QTest::newRow("renamed: old name is new") << "moved" << "so0" << 5 << false << 4 << true;
}

void TestBrimelRuleSet::addConditionTakingOver()
{
    QFETCH(QString, renameBehindBack);
    QFETCH(QString, name);
    QFETCH(int, priority);
    QFETCH(bool, keepsObject);
    QFETCH(int, count);
    QFETCH(bool, changed);

    // Two equal sets get the same preparation. One then takes the condition by move and the other
    // by copy, and the results are compared.
    auto set = makeSet();
    if (!renameBehindBack.isEmpty())
        set->getConditionByName("so0")->setName(renameBehindBack);
    // Null when the name is new. The pointer found after adding then differs from it, which is
    // what keepsObject = false stands for.
    const Condition* before = set->getConditionByName(name);
    // For qfp0 the term and value repeat what makeSet() gave it, which makes the row "same content
    // marks nothing" a true repetition.
    const QString termName = name == "qfp0" ? "BaseType" : "LeadForm";
    Condition condition(name, priority);
    condition.addTerm(Term(termName, name == "qfp0" ? "qfp" : "J-Lead", "EQ", "", 1));
    // Copied before the move below, because the moved-from condition can no longer serve as the
    // expected value.
    const Condition expected(condition);
    auto copied = makeSet();
    if (!renameBehindBack.isEmpty())
        copied->getConditionByName("so0")->setName(renameBehindBack);
    // The const argument selects the copying overload, std::move in the next line the one that
    // takes over.
    copied->addCondition(expected);
    set->addCondition(std::move(condition));
    // Taking over does what adding a copy does.
    QVERIFY(set->sameContent(*copied));
    QCOMPARE(set->isChanged(), copied->isChanged());

    const Condition* after = set->getConditionByName(name);
    QVERIFY(after);
    QCOMPARE(after == before, keepsObject);
    QVERIFY(after->sameContent(expected));
    // The term index came along: found ignoring case.
    QVERIFY(after->getTerm(termName.toUpper()));
    QCOMPARE(set->getConditionCount(), count);
    QCOMPARE(set->isChanged(), changed);
    // Every condition is found under its own name, and no other name is found.
    for (int i = 0; i < set->getConditionCount(); ++i)
        QCOMPARE(set->getConditionByName(set->conditionAt(i)->getName()), set->conditionAt(i));
    // Each held condition must also appear in the list of names, so a name entry left behind by
    // the rename would make the counts differ.
    QCOMPARE(set->conditionNames().size(), set->getConditionCount());
}

void TestBrimelRuleSet::deleteConditionRemovesItsRules()
{
    auto set = makeSet();
    QVERIFY(set->deleteCondition("so0"));
    QVERIFY(!set->getConditionByName("so0"));
    // STANDARD loses the Alias and BaseType rules of so0; the rules of the other conditions keep
    // their order.
    QCOMPARE(ruleTexts(set->getLeadRuleTable("STANDARD")), (QStringList{"qfp0:Alias=QFP", "chip0:BaseType=chip"}));
    QCOMPARE(set->getLeadRuleTable("LevelA")->getRuleCount(), 0);
    QCOMPARE(set->conditionNames(), (QStringList{"qfp0", "chip0"}));
    // A second deletion finds nothing and says so with false.
    QVERIFY(!set->deleteCondition("so0"));
}

void TestBrimelRuleSet::clearConditionsKeepsNamedOnes()
{
    auto set = makeSet();
    set->addCondition(Condition("unused", 4));
    // Removes the only rule of qfp0, so that no table names it any longer. It is then dropped
    // along with "unused".
    set->deleteRules("STANDARD", "qfp0");
    set->clearConditions();
    QCOMPARE(set->conditionNames(), (QStringList{"so0", "chip0"}));
    // The kept ones are untouched.
    QCOMPARE(set->getConditionByName("so0")->getTermCount(), 2);
    // qfp0 is now the last one added, yet its priority 1 puts it first. so0 and chip0 tie at 2 and
    // keep their order.
    set->addCondition(Condition("qfp0", 1));
    QCOMPARE(set->orderedConditionNames(), (QStringList{"qfp0", "so0", "chip0"}));
}

namespace {

// Copies of the set's conditions in `order` (names), each changed by `change` when given.
Rows rowsOf(const LeadRulesSet& set, const QStringList& order,
            const std::function<void(Condition&)>& change = nullptr)
{
    // The rows are copies, so a change made to them cannot reach the set.
    Rows rows;
    for (const QString& name : order) {
        const Condition* own = set.getConditionByName(name);
        // A name the set does not know becomes a condition without terms and with priority 9.
        auto row = own ? std::make_shared<Condition>(*own) : std::make_shared<Condition>(name, 9);
        // An empty std::function must not be called; it would throw.
        if (change)
            change(*row);
        rows << row;
    }
    return rows;
}

QStringList described(const LeadRulesSet& set)
{
    // Gives texts such as "so0/2/BaseType,Pitch" in the order the set holds its conditions. Term
    // values are not included; sameContent covers those.
    QStringList texts;
    for (const QString& name : set.conditionNames()) {
        const Condition* condition = set.getConditionByName(name);
        texts << QStringLiteral("%1/%2/%3").arg(name).arg(condition->getPriority()).arg(condition->getTermNames().join(','));
    }
    return texts;
}

} // namespace

void TestBrimelRuleSet::setRulesTakesGivenOrder_data()
{
    // Positions into the "STANDARD" rules a1 a2 a3 b1 b2 c1 (conditions a, b, c); -1 is a new rule.
    QTest::addColumn<QVector<int>>("order");
    // The only row in which the table ends as it began, and so the only one that must not report a
    // change.
    QTest::newRow("same") << QVector<int>{0, 1, 2, 3, 4, 5};
    // Reads as a3 a2 a1 b2 b1 c1: the conditions keep their sequence while the rules within a and
    // b turn round.
    QTest::newRow("each condition's run reversed") << QVector<int>{2, 1, 0, 4, 3, 5};
    // The new rule takes the place of a2, in the middle of a reversed run.
    QTest::newRow("runs reversed, one rule new") << QVector<int>{2, -1, 0, 4, 3, 5};
    QTest::newRow("conditions in another order") << QVector<int>{3, 4, 0, 1, 2, 5};
    // The rules of a and b alternate, so the rules of a condition no longer stand together and the
    // table may not group them again.
    QTest::newRow("interleaved") << QVector<int>{0, 3, 1, 4, 2, 5};
    QTest::newRow("run reversed, one left out") << QVector<int>{2, 0, 4, 3, 5};
    // Position 2 is given twice, so the table must hold two equal rules and not settle for one.
    QTest::newRow("a rule twice") << QVector<int>{2, 2, 1, 0, 4, 3, 5};
    QTest::newRow("none") << QVector<int>{};
}

// The table ends up with the given rules in the given order, whichever held rules it keeps, and reports
// a change exactly when that differs from what it held.
void TestBrimelRuleSet::setRulesTakesGivenOrder()
{
    QFETCH(QVector<int>, order);
    LeadRulesSet set;
    // Adding the conditions first keeps the set from creating them itself when the rules arrive.
    for (const char* name : {"a", "b", "c"})
        set.addCondition(Condition(name, 1));
    const QList<LeadRule> held{LeadRule("Alias", QStringLiteral("A1"), "a", 5), LeadRule("Toe", QStringLiteral("0.1"), "a", 3),
                               LeadRule("Heel", QStringLiteral("0.2"), "a", 3), LeadRule("Alias", QStringLiteral("B1"), "b", 5),
                               LeadRule("Toe", QStringLiteral("0.3"), "b", 3), LeadRule("Alias", QStringLiteral("C1"), "c", 5)};
    set.updateRules("STANDARD", held);
    set.reset_changed();
    LeadRuleTable* table = set.getLeadRuleTable("STANDARD");
    // Taken as text, because setRules may reuse or replace the rule objects and pointers kept from
    // before would prove nothing.
    const QStringList before = ruleTexts(table);

    QList<LeadRule> given;
    for (int position : order)
        given << (position < 0 ? LeadRule("Side", QStringLiteral("0.4"), "a", 3) : held.at(position));
    // Collected only once the list is complete: appending to it could move the rules and leave
    // earlier pointers dangling.
    QList<LeadRule*> pointers;
    for (LeadRule& rule : given)
        pointers << &rule;
    table->setRules(pointers);

    QStringList expected;
    for (const LeadRule& rule : given)
        expected << rule.getCondition() + ":" + rule.getName() + "=" + rule.getStrValue();
    QCOMPARE(ruleTexts(table), expected);
    // For the order 0 to 5 both lists are equal and no change may be reported; in the other rows
    // the lists differ.
    QCOMPARE(set.rulesChanged(), expected != before);
}

void TestBrimelRuleSet::takeConditionsAsClearAndAdd_data()
{
    // The set of makeSet(), edited by `prepare`, takes the rows.
    QTest::addColumn<Edit>("prepare");
    QTest::addColumn<MakeRows>("rows");
    const Edit none = [](LeadRulesSet&) {};
    // "qfp0" without rules: clearConditions removes it, so as a row it comes back at the end.
    const Edit qfpWithoutRules = [](LeadRulesSet& s) { s.deleteRules("STANDARD", "qfp0"); };
    // Each data row pairs a preparation of the set with a function making the rows, so that the
    // rows are copied from the set after it has been prepared.
    QTest::newRow("same rows") << none << MakeRows([](const LeadRulesSet& s) {
        return rowsOf(s, {"so0", "qfp0", "chip0"});
    });
    // All three conditions are named by rules and therefore survive the clearing. Adding
    // overwrites each in place, so the set keeps so0, qfp0, chip0 whatever the order of the rows.
    QTest::newRow("rows in another order") << none << MakeRows([](const LeadRulesSet& s) {
        return rowsOf(s, {"chip0", "so0", "qfp0"});
    });
    QTest::newRow("one row changed") << none << MakeRows([](const LeadRulesSet& s) {
        Rows rows = rowsOf(s, {"so0", "qfp0", "chip0"});
        // Replaces the Pitch term that so0 already has, so only the content of one condition
        // changes.
        rows[0]->addTerm(Term("Pitch", "0.04,0.06", "CO", "", 3));
        return rows;
    });
    // new0 is second among the rows, but the others are already held, so it ends up last.
    QTest::newRow("a new row") << none << MakeRows([](const LeadRulesSet& s) {
        return rowsOf(s, {"so0", "new0", "qfp0", "chip0"});
    });
    // The clearing drops qfp0, and adding it again puts it at the end: so0, chip0, qfp0.
    QTest::newRow("row without rules in the middle") << qfpWithoutRules << MakeRows([](const LeadRulesSet& s) {
        return rowsOf(s, {"so0", "qfp0", "chip0"});
    });
    // With neither a row nor a rule, qfp0 has to disappear.
    QTest::newRow("condition of no row and no rule") << qfpWithoutRules << MakeRows([](const LeadRulesSet& s) {
        return rowsOf(s, {"so0", "chip0"});
    });
    // chip0 is missing from the rows but a BaseType rule still names it, so it has to stay.
    QTest::newRow("condition of no row, named by rules") << none << MakeRows([](const LeadRulesSet& s) {
        return rowsOf(s, {"so0", "qfp0"});
    });
    // Twelve more conditions; one table's rules skip runs of them, some longer than the set's walk looks
    // ahead, and another table names the skipped ones, but for "c8", the only condition without rules.
    const Edit longSetWithGaps = [](LeadRulesSet& s) {
        QList<LeadRule> extra;
        QList<LeadRule> levelA{LeadRule("Toe", QStringLiteral("0.02"), "so0", 3)};
        for (int i = 0; i < 12; ++i) {
            const QString name = QStringLiteral("c%1").arg(i);
            s.addCondition(Condition(name, 3 + i));
            // EXTRA names c0, c6, c7, c9 and c11, and LevelA names c1 to c5 and c10. That leaves
            // out c8, which is dropped by the clearing and returns after c11.
            if (i == 0 || i == 6 || i == 7 || i == 9 || i == 11)
                extra << LeadRule("Alias", name, name, 5) << LeadRule("BaseType", QStringLiteral("so"), name, 1);
            else if (i != 8)
                levelA << LeadRule("Toe", QStringLiteral("0.03"), name, 3);
        }
        s.updateRules("EXTRA", extra);
        s.updateRules("LevelA", levelA);
    };
    QTest::newRow("rules skipping runs of conditions") << longSetWithGaps << MakeRows([](const LeadRulesSet& s) {
        QStringList names{"so0", "qfp0", "chip0"};
        for (int i = 0; i < 12; ++i)
            names << QStringLiteral("c%1").arg(i);
        return rowsOf(s, names);
    });
    // Each row carries an extra "Name" term that the set must not end up with, as the column name
    // passed to takeConditions tells it to drop that term.
    QTest::newRow("rows with the dropped term") << none << MakeRows([](const LeadRulesSet& s) {
        return rowsOf(s, {"so0", "qfp0", "chip0"}, [](Condition& c) { c.addTerm(Term("Name", c.getName(), "EQ", "", 5)); });
    });
    // Here the term is already in the set, spelled "name". It has to be dropped as well, which
    // shows that the match ignores case.
    QTest::newRow("set with the dropped term") << Edit([](LeadRulesSet& s) {
        Condition so0 = *s.getConditionByName("so0");
        so0.addTerm(Term("name", "so0", "EQ", "", 5));
        s.addCondition(so0);
    }) << MakeRows([](const LeadRulesSet& s) { return rowsOf(s, {"so0", "qfp0", "chip0"}); });
}

void TestBrimelRuleSet::takeConditionsAsClearAndAdd()
{
    QFETCH(Edit, prepare);
    QFETCH(MakeRows, rows);
    auto set = makeSet();
    prepare(*set);
    // The preparation may have marked the set; the marks compared at the end should come from the
    // taking alone.
    set->reset_changed();
    // Built after the preparation, and as copies, so the same rows can be fed to both sets.
    const Rows given = rows(*set);
    const QStringList before = described(*set);

    // Carries out the same job with the simple calls: clear, add each row, drop the term. Its
    // outcome defines what takeConditions has to produce in a single step.
    LeadRulesSet stepByStep(*set);
    stepByStep.clearConditions();
    for (const auto& row : given)
        stepByStep.addCondition(*row);
    stepByStep.removeTermFromConditions("Name");

    // Has to be asked before the rows are taken, while the set still differs from them. The check
    // at the end is one-sided: a "no" must be true, whereas a "yes" without any visible change is
    // let pass.
    const bool changes = set->takeConditionsChanges(given, "Name");
    set->takeConditions(given, "Name");
    // Same conditions in the same order (the written file follows it), same content and change mark.
    QCOMPARE(described(*set), described(stepByStep));
    QString difference;
    QVERIFY2(set->sameContent(stepByStep, &difference), qPrintable(difference));
    // Equal content is not enough: the change mark must also agree, or a caller relying on it
    // would act differently after one way than after the other.
    QCOMPARE(set->isChanged(), stepByStep.isChanged());
    // "No change" is never said of rows that change the set.
    if (!changes)
        QCOMPARE(described(*set), before);
}

void TestBrimelRuleSet::setConditionRenamesRules_data()
{
    QTest::addColumn<QString>("oldName");
    QTest::addColumn<QString>("newName");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QStringList>("conditions");
    QTest::addColumn<QStringList>("levelA");

    // The renamed condition keeps its place at the front, and the rule in LevelA follows it.
    QTest::newRow("rename") << "so0" << "so7" << true << QStringList{"so7", "qfp0", "chip0"} << QStringList{"so7:Toe=0.02"};
    QTest::newRow("same name") << "so0" << "so0" << true << QStringList{"so0", "qfp0", "chip0"} << QStringList{"so0:Toe=0.02"};
    QTest::newRow("taken name") << "so0" << "qfp0" << false << QStringList{"so0", "qfp0", "chip0"} << QStringList{"so0:Toe=0.02"};
    // An empty name is refused like a taken one, and both the conditions and the rules stay as
    // they were.
    QTest::newRow("empty name") << "so0" << "" << false << QStringList{"so0", "qfp0", "chip0"} << QStringList{"so0:Toe=0.02"};
    // An unknown old name is no failure: the call returns true and leaves the set as it is.
    QTest::newRow("unknown old name") << "zz" << "zz1" << true << QStringList{"so0", "qfp0", "chip0"} << QStringList{"so0:Toe=0.02"};
}

void TestBrimelRuleSet::setConditionRenamesRules()
{
    QFETCH(QString, oldName);
    QFETCH(QString, newName);
    QFETCH(bool, result);
    QFETCH(QStringList, conditions);
    QFETCH(QStringList, levelA);

    auto set = makeSet();
    // A rule held outside the tables, added to see whether the rename reaches it too.
    auto single = set->addSingleRule("so0", "Heel", 1);
    QCOMPARE(set->setCondition(oldName, newName), result);
    QCOMPARE(set->conditionNames(), conditions);
    QCOMPARE(ruleTexts(set->getLeadRuleTable("LevelA")), levelA);
    // Looks each condition up by name and reads the name back, so the lookup and the condition
    // itself have to agree after the rename.
    for (const QString& name : conditions)
        QCOMPARE(set->getConditionByName(name)->getName(), name);
    // Checked through the caller's shared pointer: the set must rename the very object it handed
    // out.
    if (result && oldName == "so0")
        QCOMPARE(single->getCondition(), newName);
}

void TestBrimelRuleSet::rulesOfUnknownConditionGetOne()
{
    std::vector<std::string> lines;
    // Log lines are collected in a local vector, which the sink captures by reference.
    gen__log_set_sink([&lines](const std::string&, const std::string& text) { lines.push_back(text); });
    auto set = makeSet();
    set->updateRules("LevelB", QList<LeadRule>{LeadRule("Toe", QStringLiteral("0.01"), "ghost", 3)});
    // Taken off before the checks, because a failing check returns from the function and would
    // leave the sink pointing at a vector that no longer exists.
    gen__log_set_sink(nullptr);

    const Condition* ghost = set->getConditionByName("ghost");
    // The set adds the missing condition itself, without terms, so that the rule never names
    // something the set does not hold. The single log line has to mention it.
    QVERIFY(ghost);
    QCOMPARE(ghost->getTermCount(), 0);
    QCOMPARE(ghost->getPriority(), 3);
    QCOMPARE(lines.size(), size_t(1));
    QVERIFY(QString::fromStdString(lines.front()).contains("ghost"));
}

void TestBrimelRuleSet::singleRules()
{
    auto set = makeSet();
    // SYMMETRICAL is defined as a rule term with type 1, and the new rule takes over that type.
    // Alias has no definition in the set and gets type 5.
    std::shared_ptr<LeadRule> known = set->addSingleRule("so0", "SYMMETRICAL", 1);
    std::shared_ptr<LeadRule> unknown = set->addSingleRule("qfp0", "Alias", 2);
    QCOMPARE(known->getTermType(), 1);
    QCOMPARE(known->getCondition(), QStringLiteral("so0"));
    QCOMPARE(known->getName(), QStringLiteral("SYMMETRICAL"));
    QVERIFY(known->getStrValue().isEmpty());
    QCOMPARE(unknown->getTermType(), 5);
    // Still the four rules of makeSet(): single rules do not go into a table.
    QCOMPARE(set->getLeadRuleTable("STANDARD")->getRuleCount(), 4);

    // A copy of the set holds copies of the single rules, not the same objects.
    LeadRulesSet copy(*set);
    set->deleteCondition("so0");
    known->setValue(QStringLiteral("Yes")); // the caller's share stays valid
    QCOMPARE(known->getStrValue(), QStringLiteral("Yes"));
    // Deleting from the set must not reach the copy made just before.
    QVERIFY(copy.getConditionByName("so0"));
}

void TestBrimelRuleSet::addRuleSetsBaseType()
{
    auto set = makeSet();
    set->addCondition(Condition("so1", 3));
    // Adds the BaseType rule to both tables, not only to STANDARD, and at the end of each.
    set->addRule("so1", "so", 3);
    QCOMPARE(ruleTexts(set->getLeadRuleTable("STANDARD")).last(), QStringLiteral("so1:BaseType=so"));
    QCOMPARE(ruleTexts(set->getLeadRuleTable("LevelA")).last(), QStringLiteral("so1:BaseType=so"));

    set->addRule("so0", "soic", 2); // the existing rule takes the value
    QVERIFY(ruleTexts(set->getLeadRuleTable("STANDARD")).contains("so0:BaseType=soic"));
    // Four rules plus the one for so1. The call for so0 changed the value of an existing rule and
    // added none to this table.
    QCOMPARE(set->getLeadRuleTable("STANDARD")->getRuleCount(), 5);

    set->addRule("fresh", "x", 8); // an unknown condition is added first
    QVERIFY(set->getConditionByName("fresh"));
    // The last argument serves as the priority of the condition created here.
    QCOMPARE(set->getConditionByName("fresh")->getPriority(), 8);
}

void TestBrimelRuleSet::updateDataAndPriorities()
{
    auto set = makeSet();
    // Edited as a copy, the way an editor would do it; the set learns of the change only through
    // updateData.
    Condition edited(*set->getConditionByName("so0"));
    edited.getTerm("Pitch")->setValue("0.05");
    Condition added("new0", 4);
    // The null entry is skipped. The two others are locals of this test, so the set has to copy
    // them, which the pointer comparison below confirms for new0.
    set->updateData(QList<Condition*>{&edited, nullptr, &added});
    QCOMPARE(set->getConditionByName("so0")->getTerm("Pitch")->getStrValue(), QStringLiteral("0.05"));
    QVERIFY(set->getConditionByName("new0") != &added);
    // so0 is updated in its place and new0 goes to the end.
    QCOMPARE(set->conditionNames(), (QStringList{"so0", "qfp0", "chip0", "new0"}));

    QList<std::shared_ptr<Condition>> rows;
    for (const QString& name : QStringList{"chip0", "so0", "qfp0", "new0"})
        rows << std::make_shared<Condition>(*set->getConditionByName(name));
    // Numbers the rows by position: chip0 gets 1, so0 2, qfp0 3 and new0 4. The set matches them
    // by name, and its ordered list then follows the rows.
    for (int r = 0; r < rows.size(); ++r)
        rows[r]->setPriority(r + 1);
    set->recalculatePriority(rows);
    QCOMPARE(set->orderedConditionNames(), (QStringList{"chip0", "so0", "qfp0", "new0"}));
}

void TestBrimelRuleSet::indexFollowsRenameBehindBack()
{
    auto set = makeSet();
    // The new name is set on the condition itself and not through setCondition, so the set is not
    // told. Its lookup must still refuse the old name and find the new one.
    set->getConditionByName("so0")->setName("renamed");
    QVERIFY(!set->getConditionByName("so0"));
    QVERIFY(set->getConditionByName("renamed"));
}

void TestBrimelRuleSet::conditionTerms()
{
    Condition condition("c", 1);
    // addTerm stores a copy, so the later change of the local term must not show in the condition.
    Term term("LeadForm", "Gullwing", "EQ", "", 1);
    condition.addTerm(term);
    term.setValue("changed");
    QCOMPARE(condition.getTerm("leadform")->getStrValue(), QStringLiteral("Gullwing"));

    condition.addTerm(Term("Pitch", "0.05", "EQ", "", 3));
    condition.addTerm(Term("LEADFORM", "J-Lead", "EQ", "", 1)); // replaces, in place
    // The replaced term keeps the first place but takes on the spelling of the new one.
    QCOMPARE(condition.getTermNames(), (QStringList{"LEADFORM", "Pitch"}));
    QCOMPARE(condition.getTerm("LeadForm")->getStrValue(), QStringLiteral("J-Lead"));

    Condition copy(condition);
    copy.getTerm("Pitch")->setValue("1");
    // Marks only the copy; the original's mark has to stay unset.
    copy.dataChanged(true);
    QCOMPARE(condition.getTerm("Pitch")->getStrValue(), QStringLiteral("0.05"));
    QVERIFY(!condition.dataChanged());
    QVERIFY(copy != condition);

    QVERIFY(condition.removeTerm("PITCH"));
    QVERIFY(!condition.removeTerm("Pitch"));
    QVERIFY(!condition.getTerm("Pitch"));
    // One term is left, at index 0, so index 1 is out of range and gives a null pointer.
    QVERIFY(!condition.getTermAt(1));
    // The assignment brings back the removed Pitch term, and the two conditions then hold separate
    // term objects.
    condition = copy;
    QCOMPARE(condition.getTermCount(), 2);
    QVERIFY(condition.getTerm("Pitch") != copy.getTerm("Pitch"));
}

// A copy shares its original's terms until one of them changes them: every change, of either, stays
// with the one changed.
void TestBrimelRuleSet::conditionCopiesStayApart_data()
{
    // The template argument has to be written out, because it cannot be deduced from a braced list
    // of lambdas. Eight edits give sixteen data rows.
    addCopyEditRows<ConditionEdit>({
        {"term value", [](Condition& c) { c.getTerm("pitch")->setValue("1,2"); }},
        {"term at", [](Condition& c) { c.getTermAt(0)->setOpCode(NE); }},
        {"add term", [](Condition& c) { c.addTerm(Term("LeadForm", "J-Lead", "EQ", "", 1)); }},
        {"replace term", [](Condition& c) { c.addTerm(Term("BASETYPE", "qfp", "EQ", "", 1)); }},
        {"add new term", [](Condition& c) { QVERIFY(c.addNewTerm(Term("Toe", "0.1", "EQ", "", 3))); }},
        {"remove term", [](Condition& c) { QVERIFY(c.removeTerm("Pitch")); }},
        {"reserve then add", [](Condition& c) { c.reserveTerms(8); c.addTerm(Term("X", "1", "EQ", "", 3)); }},
        {"assigned", [](Condition& c) { c = Condition("other", 9); }},
    });
}

void TestBrimelRuleSet::conditionCopiesStayApart()
{
    QFETCH(ConditionEdit, edit);
    QFETCH(bool, editCopy);
    Condition original("so0", 2);
    original.addTerm(Term("BaseType", "so", "EQ", "", 1));
    original.addTerm(Term("Pitch", "0.045,0.055", "CC", "", 3));
    // Keeps the starting content for comparison and is never edited itself.
    const Condition reference(original);
    Condition copy(original);
    // The cast picks the const getTerm. The other one hands the term out for change, which could
    // by itself end the sharing this test wants to observe.
    const Term* shownBefore = static_cast<const Condition&>(editCopy ? original : copy).getTerm("Pitch");

    edit(editCopy ? copy : original);

    const Condition& untouched = editCopy ? original : copy;
    QVERIFY(untouched.sameContent(reference));
    QVERIFY(!(editCopy ? copy : original).sameContent(reference));
    // The condition left alone must keep the same term object, not merely an equal one, so that a
    // const pointer obtained earlier stays good while a copy is being edited.
    QCOMPARE(untouched.getTerm("Pitch"), shownBefore);
    QCOMPARE(untouched.getTerm("Pitch")->getStrValue(), QStringLiteral("0.045,0.055"));
}

// A term handed out for change belongs to its condition: a copy made afterwards, of the condition or
// of the set holding it, does not see changes made through the pointer.
void TestBrimelRuleSet::termPointerForChangeStaysWithItsCondition()
{
    Condition condition("c", 1);
    condition.addTerm(Term("Pitch", "0.05", "EQ", "", 3));
    // Fetched before the copies are made. If these went on sharing the term, the setValue further
    // down would change all three conditions at once.
    Term* pitch = condition.getTerm("Pitch");
    const Condition copy(condition);
    Condition assigned("other", 2);
    // The same promise is checked for assignment, which takes another way than the copy
    // constructor.
    assigned = condition;
    pitch->setValue("9");
    QCOMPARE(condition.getTerm("Pitch")->getStrValue(), QStringLiteral("9"));
    QCOMPARE(copy.getTerm("Pitch")->getStrValue(), QStringLiteral("0.05"));
    QCOMPARE(assigned.getTerm("Pitch")->getStrValue(), QStringLiteral("0.05"));

    auto set = makeSet();
    // Repeats the check one level up: the pointer leads into a condition of a set, and it is the
    // set that gets copied.
    Term* held = set->getConditionByName("so0")->getTerm("Pitch");
    const LeadRulesSet setCopy(*set);
    held->setValue("7");
    QCOMPARE(setCopy.getConditionByName("so0")->getTerm("Pitch")->getStrValue(), QStringLiteral("0.045,0.055"));
    QCOMPARE(set->getConditionByName("so0")->getTerm("Pitch")->getStrValue(), QStringLiteral("7"));

    // A moved-from condition is empty and usable.
    Condition moved(std::move(condition));
    QCOMPARE(condition.getTermCount(), 0);
    QVERIFY(!condition.getTerm("Pitch"));
    condition.addTerm(Term("Pitch", "1", "EQ", "", 3));
    // The moved condition took the term along with its value "9". Adding a Pitch of "1" to the
    // emptied one must not affect it.
    QCOMPARE(moved.getTerm("Pitch")->getStrValue(), QStringLiteral("9"));
}

// Rules share their data between copies until one changes: the change stays with the one changed,
// also for a moved-from rule and for the copies a rule table holds.
void TestBrimelRuleSet::ruleCopiesStayApart_data()
{
    // Six edits, twelve data rows. The last one assigns a whole new rule instead of changing a
    // single part.
    addCopyEditRows<RuleEdit>({
        {"value", [](LeadRule& r) { r.setValue(QStringLiteral("QFP")); }},
        {"name", [](LeadRule& r) { r.setRuleName("Other"); }},
        {"condition", [](LeadRule& r) { r.setCondition("qfp0"); }},
        {"type", [](LeadRule& r) { r.setTermType(1); }},
        {"extra", [](LeadRule& r) { r.setExtraFields(QJsonObject{{"k", 1}}); }},
        {"assigned", [](LeadRule& r) { r = LeadRule("X", 2, "c", 3); }},
    });
}

void TestBrimelRuleSet::ruleCopiesStayApart()
{
    QFETCH(RuleEdit, edit);
    QFETCH(bool, editCopy);
    LeadRule original("Alias", QStringLiteral("SOIC"), "so0", 5);
    // Built from the same values and not copied, so it shares no data with the rules under test
    // and cannot change along with them.
    const LeadRule reference("Alias", QStringLiteral("SOIC"), "so0", 5);
    LeadRule copy(original);
    // Moves out of the rule that is edited next, so each edit also meets a moved-from rule. That
    // rule must accept the edit, while the data it gave away stays as it was.
    LeadRule moved(std::move(editCopy ? copy : original));
    edit(editCopy ? copy : original);
    QVERIFY((editCopy ? original : copy).sameContent(reference));
    QVERIFY(moved.sameContent(reference));
    QVERIFY(!(editCopy ? copy : original).sameContent(reference));

    // The table stores a copy of this rule; editing the rule afterwards must not show in the
    // table.
    LeadRule held(reference);
    LeadRuleTable table("T");
    table.addRule(held);
    edit(held);
    QVERIFY(table.getRule(0)->sameContent(reference));
}

void TestBrimelRuleSet::termNamesIgnoreCase_data()
{
    QTest::addColumn<QString>("held");
    QTest::addColumn<QString>("asked");
    QTest::addColumn<bool>("found");
    QTest::newRow("ascii, other case") << "BaseType" << "BASETYPE" << true;
    QTest::newRow("ascii, lower held") << "pitch" << "PiTcH" << true;
    QTest::newRow("ascii signs") << "#Leads" << "#leads" << true;
    QTest::newRow("ascii, other name") << "Pitch" << "Pitch2" << false;
    // "@" and the backquote lie 32 apart, just like "A" and "a". Folding by that distance without
    // checking for letters would wrongly treat the two names as one.
    QTest::newRow("ascii next to a letter") << "A@" << "a`" << false;
    QTest::newRow("non-ascii letters") << QString::fromUtf8("\xc3\x84rmel") << QString::fromUtf8("\xc3\xa4RMEL") << true;
    // An ASCII name and a non-ASCII one have to fold to the same key here; a shortcut for pure
    // ASCII names that builds its key differently would miss the match. The next row asks the
    // other way round.
    QTest::newRow("kelvin sign folds to k") << "k" << QString::fromUtf8("\xe2\x84\xaa") << true;
    QTest::newRow("k asked for a kelvin sign") << QString::fromUtf8("\xe2\x84\xaa") << "K" << true;
    QTest::newRow("dotless i is not i") << "I" << QString::fromUtf8("\xc4\xb1") << false;
}

// Names that are ASCII and names that are not must meet under the same key.
void TestBrimelRuleSet::termNamesIgnoreCase()
{
    QFETCH(QString, held);
    QFETCH(QString, asked);
    QFETCH(bool, found);
    Condition condition("c", 1);
    condition.addTerm(Term(held, "x", "EQ", "", 1));
    const Term* term = condition.getTerm(asked);
    QCOMPARE(term != nullptr, found);
    // The term keeps the spelling it was added with, whatever spelling was used to ask for it.
    if (term)
        QCOMPARE(term->getName(), held);
    // Adds under the asked name: when both names count as one this replaces the held term and
    // leaves one, otherwise there are two.
    condition.addTerm(Term(asked, "y", "EQ", "", 1));
    QCOMPARE(condition.getTermCount(), found ? 1 : 2);
    // Succeeds in either case, since a term of this name was added just above. The other term
    // remains only if the names differ.
    QCOMPARE(condition.removeTerm(asked), true);
    QCOMPARE(condition.getTermCount(), found ? 0 : 1);
}

void TestBrimelRuleSet::addNewTermRefusesTakenName()
{
    Condition condition("c", 1);
    QVERIFY(condition.addNewTerm(Term("LeadForm", 1, EQ, "Gullwing", "")));
    // Same name in another case, so it is taken. addNewTerm refuses where addTerm would replace,
    // and the held value must stay.
    Term other("LEADFORM", 1, EQ, "J-Lead", "");
    // std::move only offers the term. A refusal must leave it intact, so that the caller can still
    // use it, as the two checks after it show.
    QVERIFY(!condition.addNewTerm(std::move(other)));
    QCOMPARE(other.getName(), QStringLiteral("LEADFORM")); // left as it was
    QCOMPARE(other.getStrValue(), QStringLiteral("J-Lead"));
    QCOMPARE(condition.getTermCount(), 1);
    QCOMPARE(condition.getTerm("leadform")->getStrValue(), QStringLiteral("Gullwing"));
    // A term whose value is not valid is still stored. Validity is asked of the term afterwards,
    // and a freshly added term does not count as changed.
    QVERIFY(condition.addNewTerm(Term("Pitch", 3, CC, "1,x", "")));
    QCOMPARE(condition.getTermNames(), (QStringList{"LeadForm", "Pitch"}));
    QVERIFY(!condition.getTerm("pitch")->isValueValid());
    QVERIFY(!condition.getTerm("pitch")->isChanged());
}

void TestBrimelRuleSet::takeRulesAdoptsAndEnsuresConditions()
{
    std::vector<std::string> lines;
    gen__log_set_sink([&lines](const std::string&, const std::string& text) { lines.push_back(text); });
    auto set = makeSet();
    // The rules are handed over with their ownership. The list holds a null entry, which has to be
    // skipped, and names two conditions the set does not know.
    std::vector<std::unique_ptr<LeadRule>> rules;
    rules.push_back(std::make_unique<LeadRule>("Toe", QStringLiteral("0.01"), "ghost", 3));
    rules.push_back(nullptr);
    rules.push_back(std::make_unique<LeadRule>("Heel", QStringLiteral("0.02"), "ghost", 3));
    rules.push_back(std::make_unique<LeadRule>("Toe", QStringLiteral("0.03"), "so0", 3));
    rules.push_back(std::make_unique<LeadRule>("Toe", QStringLiteral("0.04"), "ghost2", 3));
    // Remembers the address, so that the test can tell adoption from copying once the vector has
    // been moved away.
    const LeadRule* first = rules.front().get();
    // LevelA already exists, so the call returns the table at hand. Its former Toe rule with 0.02
    // is gone afterwards: takeRules replaces what the table held.
    set->addLeadRuleTable("LevelA")->takeRules(std::move(rules));
    // Must come before the first check, which could leave the function while the sink still refers
    // to the local vector.
    gen__log_set_sink(nullptr);

    const LeadRuleTable* table = set->getLeadRuleTable("LevelA");
    QCOMPARE(table->getRule(0), first); // taken over, not copied
    QCOMPARE(ruleTexts(table), (QStringList{"ghost:Toe=0.01", "ghost:Heel=0.02", "so0:Toe=0.03", "ghost2:Toe=0.04"}));
    QVERIFY(set->rulesChanged());
    QVERIFY(set->getConditionByName("ghost"));
    QVERIFY(set->getConditionByName("ghost2"));
    // The set had three conditions; ghost is added first, and ghost2 follows with priority 4.
    QCOMPARE(set->getConditionByName("ghost2")->getPriority(), 4);
    // ghost is named by two rules but reported once, so two unknown conditions make two lines.
    QCOMPARE(lines.size(), size_t(2));
}

void TestBrimelRuleSet::leadRuleConditionCopiesAndMarks()
{
    LeadRuleCondition source("so0");
    auto alias = std::make_shared<LeadRule>("Alias", QStringLiteral("SOIC"), "so0", 5);
    source.addRule(alias);
    // The null entry is left out, which is why the group has two rules and not three.
    source.append(QList<LeadRuleCondition::RulePtr>{std::make_shared<LeadRule>("BaseType", QStringLiteral("so"), "so0", 1), nullptr});
    QCOMPARE(source.getListOfRules().size(), 2);
    // Filling a group does not mark it as changed; only the later deletion does.
    QVERIFY(!source.dataChanged());
    // The lookup ignores case and returns the same shared object that was added.
    QCOMPARE(source.getRule("alias"), alias);
    QVERIFY(!source.getRule("Toe"));

    // Copies a group under a new name and number. The rules are cloned and renamed to so1, so
    // changing them leaves the source alone, and the copy starts out marked as changed.
    const LeadRuleCondition copy("so1", 3, source);
    QCOMPARE(copy.getName(), QStringLiteral("so1"));
    QCOMPARE(copy.getNumber(), 3);
    QVERIFY(copy.dataChanged());
    QCOMPARE(copy.getListOfRules().size(), 2);
    QVERIFY(copy.getRule("Alias") != alias);
    QCOMPARE(copy.getRule("Alias")->getCondition(), QStringLiteral("so1"));
    copy.getRule("Alias")->setValue(QStringLiteral("other"));
    QCOMPARE(alias->getStrValue(), QStringLiteral("SOIC"));

    QVERIFY(source.deleteRule("ALIAS"));
    QVERIFY(source.dataChanged());
    // The first call removed the only Alias rule, so the repeated one returns false.
    QVERIFY(!source.deleteRule("Alias"));
    LeadRuleCondition& asBase = source;
    asBase.resetDataChanged();
    QVERIFY(!source.dataChanged());
    // Deletes by address instead of by name; the one rule left is BaseType, and the group ends up
    // empty.
    QVERIFY(source.deleteRule(source.getListOfRules().first().get()));
    QVERIFY(source.getListOfRules().isEmpty());
}

void TestBrimelRuleSet::leadRuleConditionReplaceAndSet()
{
    LeadRuleCondition group("so0");
    group.addRule(std::make_shared<LeadRule>("Toe", QStringLiteral("1"), "so0", 3));
    group.addRule(std::make_shared<LeadRule>("Heel", QStringLiteral("2"), "so0", 3));
    // Adding does not look for duplicates, so the group now holds two rules whose names differ
    // only in case.
    group.addRule(std::make_shared<LeadRule>("toe", QStringLiteral("3"), "so0", 3));

    auto replacement = std::make_shared<LeadRule>("Toe", QStringLiteral("9"), "so0", 6);
    // Takes the place of the first Toe rule and removes the further one spelled "toe", which
    // brings three rules down to two.
    group.replaceRule(replacement);
    QVERIFY(group.dataChanged());
    QCOMPARE(group.getListOfRules().size(), 2);
    QCOMPARE(group.getListOfRules().first(), replacement);

    group.resetDataChanged();
    auto heel = group.getRule("Heel");
    // The pointer is shared with the group, so the group's rule changes its name at once, but the
    // group is not told. setRule is what marks it.
    heel->setRuleName("Side");
    group.setRule(heel); // already held: kept, marked
    QVERIFY(group.dataChanged());
    QCOMPARE(group.getListOfRules().size(), 2);
    QCOMPARE(group.getRule("Side"), heel);

    // A rule the group does not hold under any name is added, which makes three.
    group.setRule(std::make_shared<LeadRule>("Inner", QStringLiteral("5%"), "so0", 6));
    QCOMPARE(group.getListOfRules().size(), 3);
}

// Starts the tests with a QCoreApplication only, as nothing here needs a display. The moc output
// has to be included after the class because the class is declared in this source file.
QTEST_GUILESS_MAIN(TestBrimelRuleSet)
#include "tst_brimel_ruleset.moc"
