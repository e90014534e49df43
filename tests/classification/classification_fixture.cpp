/*
 * Builds the small data root the classification suites run on and reads its table back for them.
 * FixtureRoot hands writeFixture to its DataRoot base, which puts the rule set of Alpha, the bare
 * NoRules folder and the package descriptions on disk. ClassTestEditor finds its proxy by the
 * current supplier, its model through the proxy and its manager through the model, so each call
 * follows a supplier switch and a null is passed along. ruleValue and rowTerm go to the manager by
 * source row, whatever the view sorts or filters.
 */
#include "classification_fixture.h"

#include <suppliermodels.h>

#include <testfiles.h>

#include <kvx4_datadef.h>

#include <QAbstractItemModelTester>
#include <QDir>
#include <QVBoxLayout>

namespace ClassificationFixture {

using TestSupport::writeFile;

// The order of "conditions" is the row order the Row constants rely on, so a condition inserted in
// the middle shifts them. Entries of the STANDARD table point to their condition by name, so a
// renamed condition needs the same change there, and for so0 and so1 in package_types.json as
// well.
QByteArray alphaJson()
{
    // The raw literal takes the quotes and line breaks as they stand. A closing parenthesis
    // directly followed by a quote would end it early.
    return QByteArray(R"({ "format": "kvx4-ruleset", "version": 1,
  "terms": { "BaseType": { "type": 1, "options": ["so", "fp", "ga"], "default": "" },
             "JEDEC": { "type": 1, "options": ["so", "fp", "ga"], "default": "" },
             "Length": { "type": 3, "options": [], "default": "" },
             "Pitch": { "type": 3, "options": [], "default": "" },
             "#Leads": { "type": 2, "options": [], "default": "" },
             "Leaded Sides": { "type": 2, "options": [], "default": "" },
             "LeadForm": { "type": 1, "options": ["Gullwing", "J-Lead", "Flat"], "default": "" },
             "SubType": { "type": 1, "options": ["IC", "Memory", "Diode"], "default": "" },
             "EDA Name": { "type": 5, "options": [], "default": "" },
             "Mount Type": { "type": 1, "options": ["SMD", "THT"], "default": "SMD" } },
  "ruleTerms": { "Alias": { "type": 5, "options": [] },
                 "SYMMETRICAL": { "type": 1, "options": ["Yes", "No"], "default": "Yes" },
                 "BaseType": { "type": 1, "options": ["so", "fp", "ga"] } },
  "conditions": [
    { "name": "so0", "priority": 1, "editable": true,
      "terms": [ { "name": "BaseType", "type": 1, "op": "EQ", "value": "so" },
                 { "name": "Length", "type": 3, "op": "CC", "value": "0.19,0.2" },
                 { "name": "Pitch", "type": 3, "op": "EQ", "value": "0.05" },
                 { "name": "#Leads", "type": 2, "op": "EQ", "value": "8" },
                 { "name": "LeadForm", "type": 1, "op": "EQ", "value": "Gullwing" },
                 { "name": "SubType", "type": 1, "op": "EQ", "value": "IC|Memory" },
                 { "name": "EDA Name", "type": 5, "op": "EQ", "value": "*SO8*" } ] },
    { "name": "so1", "priority": 2, "editable": true,
      "terms": [ { "name": "BaseType", "type": 1, "op": "EQ", "value": "so" },
                 { "name": "#Leads", "type": 2, "op": "EQ", "value": "14" } ] },
    { "name": "soic16", "priority": 3, "editable": false,
      "terms": [ { "name": "BaseType", "type": 1, "op": "EQ", "value": "so" },
                 { "name": "Length", "type": 3, "op": "EQ", "value": "0.4" } ] },
    { "name": "fp0", "priority": 4, "editable": true,
      "terms": [ { "name": "BaseType", "type": 1, "op": "EQ", "value": "fp" } ] },
    { "name": "bga0", "priority": 5, "editable": true,
      "terms": [ { "name": "Pitch", "type": 3, "op": "EQ", "value": "0.04" } ] } ],
  "tables": { "STANDARD": [
    { "name": "Alias", "condition": "so0", "type": 5, "value": "SO-8" },
    { "name": "SYMMETRICAL", "condition": "so0", "type": 1, "value": "Yes" },
    { "name": "BaseType", "condition": "so0", "type": 1, "value": "so" },
    { "name": "Alias", "condition": "so1", "type": 5, "value": "SO-14" },
    { "name": "SYMMETRICAL", "condition": "so1", "type": 1, "value": "No" },
    { "name": "BaseType", "condition": "so1", "type": 1, "value": "so" },
    { "name": "Alias", "condition": "soic16", "type": 5, "value": "SO-16" },
    { "name": "SYMMETRICAL", "condition": "soic16", "type": 1, "value": "Yes" },
    { "name": "BaseType", "condition": "soic16", "type": 1, "value": "so" },
    { "name": "Alias", "condition": "fp0", "type": 5, "value": "QFP-44" },
    { "name": "BaseType", "condition": "fp0", "type": 1, "value": "fp" },
    { "name": "Alias", "condition": "bga0", "type": 5, "value": "BGA-9" },
    { "name": "SYMMETRICAL", "condition": "bga0", "type": 1, "value": "Yes" } ] } })");
}

namespace {

// The steps are joined with &&, so the first one that fails stops the rest and makes the result
// false. NoRules gets a folder and no file, which is what makes it a supplier without rules.
bool writeFixture(const QString& root)
{
    return writeFile(root + QStringLiteral("/suppliers/Alpha/classification.json"), alphaJson())
        && QDir().mkpath(root + QStringLiteral("/suppliers/NoRules"))
        && writeFile(root + QStringLiteral("/package_types.json"),
                     R"({ "format": "kvx4-package-types", "version": 1,
  "descriptions": { "so0": "Small outline, 8 leads", "so1": "so1" } })");
}

} // namespace

FixtureRoot::FixtureRoot() : DataRoot(writeFixture)
{
}

// ---- editor

ClassTestEditor::ClassTestEditor(QWidget* parent)
    : HarnessEditor(CmpClassManager::tableName(), TestSupport::modelFactory<CmpClassTableModel>(), defaultConstants(),
                    parent)
{
    // The delegate takes the view made by the base class, so it can be created only in the
    // constructor body, after HarnessEditor is complete.
    mDelegate = new CmpClassItemDelegate(this, view());
    TestSupport::installDelegate(*this, mDelegate);
}

ClassTestEditor::~ClassTestEditor() = default;

// Looked up anew on each call, so the result changes with the current supplier; a pointer kept
// across a switch would still mean the old table.
RuleTableSortFilterProxyModel* ClassTestEditor::proxy() const
{
    return models().proxy(mCurrentSupplier, KVX4DataDef::ClassificationRules);
}

// The cast gives null when the source model is of another class, so callers have one null check
// for both cases.
CmpClassTableModel* ClassTestEditor::model() const
{
    RuleTableSortFilterProxyModel* p = proxy();
    return p ? qobject_cast<CmpClassTableModel*>(p->sourceModel()) : nullptr;
}

std::shared_ptr<RuleTableManager> ClassTestEditor::manager() const
{
    CmpClassTableModel* m = model();
    return m ? m->getRuleTableManager() : nullptr;
}

// Row and column are those of the source model, such as So1Row. A row that the proxy filters out
// has no place in the view and gives an invalid index, just as a missing table does.
QModelIndex ClassTestEditor::proxyIndex(int row, int column) const
{
    RuleTableSortFilterProxyModel* p = proxy();
    CmpClassTableModel* m = model();
    if (!p || !m)
        return QModelIndex();
    return p->mapFromSource(m->index(row, column));
}

// ---- helpers

QStringList ruleNames(const BrimelGenerics::LeadRuleCondition* lrc)
{
    QStringList names;
    // A null condition gives an empty list. A null rule inside the list still adds a null name, so
    // positions in the result match positions in the rule list.
    if (lrc) {
        for (const auto& rule : lrc->getListOfRules())
            names << (rule ? rule->getName() : QString());
    }
    return names;
}

// A missing row, a null row and a missing rule all give the same null text, for example
// SYMMETRICAL in Fp0Row.
QString ruleValue(RuleTableManager& manager, int row, const QString& rule)
{
    const LeadRuleConditionList list = manager.getLeadRuleConditions(CmpClassManager::tableName());
    if (row < 0 || row >= list.size() || !list.at(row))
        return QString();
    const auto found = list.at(row)->getRule(rule);
    return found ? found->getStrValue() : QString();
}

BrimelGenerics::Term* rowTerm(RuleTableManager& manager, int row, const QString& term)
{
    const ConditionList& rows = manager.getConditions();
    // The range is checked before at() is called, since at() must not get a row outside the list;
    // the null check comes last for the same reason.
    if (row < 0 || row >= rows.size() || !rows.at(row))
        return nullptr;
    return rows.at(row)->getTerm(term);
}

} // namespace ClassificationFixture
