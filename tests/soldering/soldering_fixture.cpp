/*
 * Writes a small supplier tree from JSON held in string literals, and gives the soldering suites
 * an editor and text dumps to look at it with. Both rule files share one block of term definitions
 * and differ in their conditions and tables. A FixtureRoot puts the files on disk; a
 * SolderTestEditor then shows a supplier, and its accessors look up the model of the current
 * supplier at each call, giving null or invalid indexes when there is none. The dump helpers turn
 * rules into lines that compare with plain equality, and reread() drops the supplier's loaded data
 * first, so the comparison is with the file.
 */
#include "soldering_fixture.h"

#include <testfiles.h>

#include <kvx4_datadef.h>

#include <QDir>
#include <suppliermodels.h>

namespace SolderingFixture {

using TestSupport::writeFile;

namespace {

KVX4DataDef::SingleToneManager* service()
{
    return KVX4DataDef::SingleToneManager::GetInstance();
}

// A fragment, not a JSON document: it ends in a comma and needs an opened object before it and
// another member after it. The LeadType options carry a description after the letter, while the
// conditions below store the letter alone, so "G-Gullwing" here corresponds to "G" there. The
// editor suite expects a lead-type combo to offer exactly these seven letters and an empty entry,
// so a changed option list has to be changed there too.
const char* const kTerms = R"(
  "terms": { "LeadType": { "type": 1, "options": ["A-Post Terminal", "B-Ball", "F-Flat", "G-Gullwing",
                                                  "J-J Bend", "N-No Lead", "R-Wraparound"], "default": "" },
             "ExtLeadForm": { "type": 1, "options": ["Butt", "Flatten-Post", "Concave", "Open-ring", "Ring"],
                              "default": "" },
             "FlatLug": { "type": 1, "options": ["Yes", "No"], "default": "" },
             "#Leads": { "type": 2, "options": [], "default": "" },
             "SubType": { "type": 1, "options": ["E", "O"], "default": "" },
             "Length": { "type": 3, "options": [], "default": "" },
             "Width": { "type": 3, "options": [], "default": "" },
             "Height": { "type": 3, "options": [], "default": "" },
             "Pitch": { "type": 3, "options": [], "default": "" },
             "LeadFormation": { "type": 1, "options": ["Quad", "Corner", "Dual"], "default": "" },
             "PackageType": { "type": 1, "options": ["CY", "GA", "SO"], "default": "" },
             "PullBack": { "type": 1, "options": ["Yes", "No"], "default": "" },
             "Name": { "type": 5, "options": [], "default": "" } },
  "ruleTerms": { "Toe": { "type": 3, "options": [] }, "Heel": { "type": 3, "options": [] },
                 "Side": { "type": 3, "options": [] }, "Periphery": { "type": 8, "options": [] },
                 "Outer": { "type": 8, "options": [] }, "Inner": { "type": 8, "options": [] } },)";

// With no LeadType term and no LevelB or LevelC table, this set covers a row of unknown lead type
// and levels that have nothing stored.
QByteArray onlyAJson()
{
    // The QByteArray has to come first: the other two pieces are plain character pointers, which
    // cannot be added to each other.
    return QByteArray(R"({ "format": "kvx4-ruleset", "version": 1,)") + kTerms + R"(
  "conditions": [ { "name": "x0", "priority": 1, "editable": true,
                    "terms": [ { "name": "Pitch", "type": 3, "op": "EQ", "value": "0.05" } ] } ],
  "tables": { "LevelA": [ { "name": "Toe", "condition": "x0", "type": 3, "value": "0.01" } ] } })";
}

} // namespace

// The priorities 1 to 9 give the row order, so priority 1 (gw) is Row::Gw = 0 and priority 9 (jl0)
// is Row::Jl0 = 8. A condition added or moved here needs the same change in the Row enum. The
// names "gw", "GW" and "gw0" differ by case or by one added character, which exposes lookups that
// ignore case or match a prefix.
QByteArray betaJson()
{
    // Periphery is declared as type 8 in the terms but stored per rule as type 3 for a length
    // (0.01 for gw) or type 6 for a percentage (75% for pt0). Each rule refers to its row by the
    // condition name, so renaming a condition means renaming it in all three tables.
    return QByteArray(R"({ "format": "kvx4-ruleset", "version": 1,)") + kTerms + R"(
  "conditions": [
    { "name": "gw", "priority": 1, "editable": true,
      "terms": [ { "name": "LeadType", "type": 1, "op": "EQ", "value": "G" },
                 { "name": "Pitch", "type": 3, "op": "EQ", "value": "0.05" },
                 { "name": "#Leads", "type": 2, "op": "EQ", "value": "8" } ] },
    { "name": "GW", "priority": 2, "editable": true,
      "terms": [ { "name": "LeadType", "type": 1, "op": "EQ", "value": "G" },
                 { "name": "Length", "type": 3, "op": "CC", "value": "0.19,0.2" },
                 { "name": "PullBack", "type": 1, "op": "EQ", "value": "Yes" } ] },
    { "name": "gw0", "priority": 3, "editable": true,
      "terms": [ { "name": "LeadType", "type": 1, "op": "EQ", "value": "G" } ] },
    { "name": "pt0", "priority": 4, "editable": true,
      "terms": [ { "name": "LeadType", "type": 1, "op": "EQ", "value": "A" },
                 { "name": "ExtLeadForm", "type": 1, "op": "EQ", "value": "Butt" } ] },
    { "name": "flat0", "priority": 5, "editable": true,
      "terms": [ { "name": "LeadType", "type": 1, "op": "EQ", "value": "F" },
                 { "name": "FlatLug", "type": 1, "op": "EQ", "value": "Yes" } ] },
    { "name": "nc0", "priority": 6, "editable": true,
      "terms": [ { "name": "LeadType", "type": 1, "op": "EQ", "value": "N" },
                 { "name": "ExtLeadForm", "type": 1, "op": "EQ", "value": "Concave" } ] },
    { "name": "rc0", "priority": 7, "editable": true,
      "terms": [ { "name": "LeadType", "type": 1, "op": "EQ", "value": "R" },
                 { "name": "ExtLeadForm", "type": 1, "op": "EQ", "value": "Concave" },
                 { "name": "LeadFormation", "type": 1, "op": "EQ", "value": "Corner" } ] },
    { "name": "nq0", "priority": 8, "editable": true,
      "terms": [ { "name": "LeadType", "type": 1, "op": "EQ", "value": "N" },
                 { "name": "ExtLeadForm", "type": 1, "op": "EQ", "value": "Open-ring" },
                 { "name": "PullBack", "type": 1, "op": "EQ", "value": "Yes" },
                 { "name": "LeadFormation", "type": 1, "op": "EQ", "value": "Quad" },
                 { "name": "PackageType", "type": 1, "op": "EQ", "value": "GA" },
                 { "name": "#Leads", "type": 2, "op": "EQ", "value": "20" },
                 { "name": "Length", "type": 3, "op": "EQ", "value": "0.2" } ] },
    { "name": "jl0", "priority": 9, "editable": false,
      "terms": [ { "name": "LeadType", "type": 1, "op": "EQ", "value": "J" } ] } ],
  "tables": {
    "LevelA": [
      { "name": "Toe", "condition": "gw", "type": 3, "value": "0.0217" },
      { "name": "Heel", "condition": "gw", "type": 3, "value": "0.0177" },
      { "name": "Side", "condition": "gw", "type": 3, "value": "0.002" },
      { "name": "Periphery", "condition": "gw", "type": 3, "value": "0.01" },
      { "name": "Toe", "condition": "GW", "type": 3, "value": "0.02" },
      { "name": "Toe", "condition": "gw0", "type": 3, "value": "0.019" },
      { "name": "Periphery", "condition": "pt0", "type": 6, "value": "75%" },
      { "name": "Toe", "condition": "nc0", "type": 3, "value": "0.01" },
      { "name": "Periphery", "condition": "nc0", "type": 6, "value": "50%" },
      { "name": "Inner", "condition": "nc0", "type": 3, "value": "0.01" },
      { "name": "Outer", "condition": "nc0", "type": 3, "value": "0.012" },
      { "name": "Toe", "condition": "rc0", "type": 3, "value": "0.003" },
      { "name": "Inner", "condition": "rc0", "type": 3, "value": "0.005" },
      { "name": "Outer", "condition": "rc0", "type": 3, "value": "0.006" },
      { "name": "Periphery", "condition": "rc0", "type": 3, "value": "0.004" },
      { "name": "Toe", "condition": "nq0", "type": 3, "value": "0.008" },
      { "name": "Toe", "condition": "jl0", "type": 3, "value": "0.004" } ],
    "LevelB": [
      { "name": "Toe", "condition": "gw", "type": 3, "value": "0.0138" },
      { "name": "Heel", "condition": "gw", "type": 3, "value": "0.0138" },
      { "name": "Side", "condition": "gw", "type": 3, "value": "0.0012" },
      { "name": "Toe", "condition": "GW", "type": 3, "value": "0.015" },
      { "name": "Periphery", "condition": "pt0", "type": 6, "value": "50%" },
      { "name": "Inner", "condition": "nc0", "type": 3, "value": "0.008" },
      { "name": "Inner", "condition": "rc0", "type": 3, "value": "0.004" },
      { "name": "Toe", "condition": "jl0", "type": 3, "value": "0.002" } ],
    "LevelC": [
      { "name": "Toe", "condition": "gw", "type": 3, "value": "0.0059" },
      { "name": "Heel", "condition": "gw", "type": 3, "value": "0.0098" },
      { "name": "Side", "condition": "gw", "type": 3, "value": "0.0004" },
      { "name": "Toe", "condition": "GW", "type": 3, "value": "0.01" },
      { "name": "Periphery", "condition": "pt0", "type": 6, "value": "25%" },
      { "name": "Inner", "condition": "rc0", "type": 3, "value": "0.003" },
      { "name": "Toe", "condition": "jl0", "type": 3, "value": "0" } ] } })";
}

FixtureRoot::FixtureRoot()
    : DataRoot([](const QString& root) {
        // The chain stops at the first write that fails and the lambda returns false. NoRules gets
        // a bare folder, which is enough for it to be listed as a supplier while there is no rule
        // file to load.
        return writeFile(root + QStringLiteral("/suppliers/Beta/soldering.json"), betaJson())
            && writeFile(root + QStringLiteral("/suppliers/OnlyA/soldering.json"), onlyAJson())
            && QDir().mkpath(root + QStringLiteral("/suppliers/NoRules"));
    })
{
}

// ---- editor

SolderTestEditor::SolderTestEditor(QWidget* parent)
    : HarnessEditor(SolderingManager::levelTableNames().first(), TestSupport::modelFactory<SolderingTableModel>(),
                    defaultConstants(), parent)
{
}

SolderTestEditor::~SolderTestEditor() = default;

bool SolderTestEditor::show(const QString& supplier, const QString& level)
{
    // The supplier has to be current before the level is set, because model() looks up the current
    // supplier.
    if (!showSupplier(supplier))
        return false;
    // When the level equals tableName(), nothing more is bound here and the level shown depends on
    // showSupplier() alone. For another level the model is pointed at that table. model() is
    // dereferenced directly, so a true result from showSupplier() has to mean that the supplier
    // has a soldering model.
    if (level != tableName())
        model()->setSupplier(supplier, level, false, false);
    return true;
}

SolderingTableModel* SolderTestEditor::model() const
{
    // Null both when the supplier has no model and when the model is of another class. The
    // supplier is read at each call, so a pointer kept from before a switch belongs to the earlier
    // supplier.
    return qobject_cast<SolderingTableModel*>(models().model(mCurrentSupplier, KVX4DataDef::SolderingRules));
}

RuleTableSortFilterProxyModel* SolderTestEditor::proxy() const
{
    return models().proxy(mCurrentSupplier, KVX4DataDef::SolderingRules);
}

std::shared_ptr<RuleTableManager> SolderTestEditor::manager() const
{
    SolderingTableModel* m = model();
    // An empty pointer stands for "no model", so callers test the result before they dereference
    // it.
    return m ? m->getRuleTableManager() : nullptr;
}

QModelIndex SolderTestEditor::index(int row, int column) const
{
    SolderingTableModel* m = model();
    return m ? m->index(row, column) : QModelIndex();
}

QModelIndex SolderTestEditor::proxyIndex(int row, int column) const
{
    RuleTableSortFilterProxyModel* p = proxy();
    // Takes source coordinates and returns where the proxy shows them. A row that the proxy
    // filters out maps to an invalid index, as does an index that was invalid to begin with.
    return p ? p->mapFromSource(index(row, column)) : QModelIndex();
}

// ---- helpers

QStringList levelRules(RuleTableManager& manager, const QString& level, int row)
{
    const LeadRuleConditionList list = manager.getLeadRuleConditions(level);
    // The range is tested before the entry, as at() needs a valid position. An entry inside the
    // list can itself be null, and gives the same "<no entry>" text as a row past the end.
    if (row < 0 || row >= list.size() || !list.at(row))
        return QStringList{QStringLiteral("<no entry>")};
    // Sorting makes the result independent of the order in which rules were added: gw at LevelB
    // gives Heel, Side, Toe, although the file lists Toe first.
    QStringList texts = ruleTexts(list.at(row).get());
    texts.sort();
    return texts;
}

QStringList dump(const BrimelGenerics::LeadRulesSet& ruleSet)
{
    QStringList lines;
    for (const QString& name : ruleSet.orderedConditionNames()) {
        // The name comes from the same rule set, so the condition is used without a null test.
        const BrimelGenerics::Condition* condition = ruleSet.getConditionByName(name);
        QStringList terms;
        for (int i = 0; i < condition->getTermCount(); ++i) {
            const BrimelGenerics::Term* term = condition->getTermAt(i);
            // The three texts go in with one arg() call, which replaces them in a single pass; a
            // percent sign inside a value is not taken for a place marker.
            terms << QStringLiteral("%1 %2 %3").arg(term->getName(), term->getOpCodeAsString(), term->getStrValue());
        }
        // The terms are filled in last, so no later arg() can find a marker inside their text.
        // Only a locked row carries an extra word: jl0 begins with "jl0 p9 locked:".
        lines << QStringLiteral("%1 p%2%3: %4")
                     .arg(name)
                     .arg(condition->getPriority())
                     .arg(condition->isEditable() ? QString() : QStringLiteral(" locked"))
                     .arg(terms.join(QStringLiteral("; ")));
    }
    // Table names are sorted so that the output does not depend on the order in which the set
    // returns them. The rows above keep their priority order, because there the order is part of
    // the data.
    QStringList tables = ruleSet.getAllNames();
    tables.sort();
    for (const QString& name : tables) {
        const BrimelGenerics::LeadRuleTable* table = ruleSet.getLeadRuleTable(name);
        // The order of a row's rules within a table carries no meaning.
        QStringList rules;
        for (int i = 0; i < table->getRuleCount(); ++i) {
            const BrimelGenerics::LeadRule* rule = table->getRule(i);
            // Gives lines such as "LevelC gw.Toe t3 = 0.0059". The tests search for such lines
            // literally, so a changed format here has to be carried over to them.
            rules << QStringLiteral("%1 %2.%3 t%4 = %5")
                         .arg(name, rule->getCondition(), rule->getName())
                         .arg(rule->getTermType())
                         .arg(rule->getStrValue());
        }
        // Sorted per table and then appended, so the rules of one table stay together.
        rules.sort();
        lines << rules;
    }
    return lines;
}

const BrimelGenerics::LeadRulesSet* reread(const QString& supplier)
{
    // The removal has to come first; without it the service could answer from the data it already
    // holds, and a test of saving would compare memory with memory.
    service()->removeSupplierData(supplier);
    return service()->getSolderingRuleSet(supplier);
}

QByteArray storedFile(const QString& supplier)
{
    // The namespace has to be written out: inside SolderingFixture the bare name finds this
    // function, which takes one argument.
    return TestSupport::storedFile(supplier, KVX4DataDef::SolderingRules);
}

} // namespace SolderingFixture
