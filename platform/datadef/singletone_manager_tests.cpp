// The service's test runs: rules evaluated against a design.
#include "singletone_manager.h"

#include "datadef_database.h"
#include "datadef_files.h"

#include <brimel_generics.h>

#include <QDir>
#include <QHash>
#include <QFileInfo>
#include <vector>

namespace KVX4DataDef {

using DatadefFiles::logLine;
using DatadefFiles::sortIgnoringCase;

namespace {

// The kinds of board items a DPRS rule type looks at.
QStringList itemKindsOf(RuleType type)
{
    // The strings must equal DesignItem::kind exactly, because runDprs compares them
    // case-sensitively. A type without a case here gets an empty list, so every item of the design
    // would be skipped and the run would end with StatusOk and no results.
    switch (type) {
    case ComponentRules:
    case RestrictionRules:
        return {QStringLiteral("component")};
    case FiducialRules:
        return {QStringLiteral("fiducial")};
    case TestpointRules:
        return {QStringLiteral("testpoint")};
    case HoleRules:
        return {QStringLiteral("hole")};
    case IgnoreRules:
        return {QStringLiteral("feature")};
    case LabelRules:
        return {QStringLiteral("label")};
    default:
        return {};
    }
}

// The rule values of a condition, table by table, in rule order.
QList<QPair<QString, QString>> ruleValuesOf(const BrimelGenerics::LeadRulesSet& ruleSet, const QString& condition)
{
    // A condition can have rules in several tables, and all of them are gathered as name and value
    // pairs. Names are compared case-sensitively, and a condition without rules gives an empty
    // list.
    QList<QPair<QString, QString>> values;
    for (const QString& tableName : ruleSet.getAllNames()) {
        const BrimelGenerics::LeadRuleTable* table = ruleSet.getLeadRuleTable(tableName);
        if (!table)
            continue;
        for (int i = 0; i < table->getRuleCount(); ++i) {
            const BrimelGenerics::LeadRule* rule = table->getRule(i);
            if (rule && rule->getCondition() == condition)
                values.append(qMakePair(rule->getName(), rule->getStrValue()));
        }
    }
    return values;
}

} // namespace

// The last suffix is cut off and the rest kept, so "board.v2.json" is listed as "board.v2".
// loadDesign appends ".json" again and finds the same file.
QStringList SingleToneManager::getDesignNames() const
{
    // With an empty root the path below would become "/designs", at the top of the file system.
    if (mDataRoot.isEmpty())
        return {};
    QStringList names;
    const QFileInfoList files =
        QDir(mDataRoot + QStringLiteral("/designs")).entryInfoList({QStringLiteral("*.json")}, QDir::Files);
    for (const QFileInfo& file : files)
        names.append(file.completeBaseName());
    // The order matters beyond display: getTestArgument takes the first name as the default
    // design.
    sortIgnoringCase(names);
    return names;
}

QString SingleToneManager::getTestArgument(const QString& text) const
{
    if (!text.isEmpty())
        return text;
    // value(0) gives an empty string when the list is empty, which loadDesign reports as having no
    // design to run against.
    return getDesignNames().value(0);
}

// The caller owns the returned design. *status is written on every path, so a null result comes
// with StatusUnknownDesign, whether the name was missing, refused or unknown or the file could not
// be read.
std::unique_ptr<Design> SingleToneManager::loadDesign(const QString& argument, int* status) const
{
    const QString name = getTestArgument(argument);
    if (name.isEmpty()) {
        logLine(QStringLiteral("test: no design to run against"));
        *status = StatusUnknownDesign;
        return nullptr;
    }
    // The name becomes part of a file path below, so it must pass the supplier name check before
    // the path is built.
    if (!isValidSupplierName(name)) {
        logLine(QStringLiteral("test: design name \"%1\" refused").arg(name));
        *status = StatusUnknownDesign;
        return nullptr;
    }
    const QString path = mDataRoot + QStringLiteral("/designs/") + name + QStringLiteral(".json");
    if (mDataRoot.isEmpty() || !QFileInfo(path).isFile()) {
        logLine(QStringLiteral("test: unknown design \"%1\"").arg(name));
        *status = StatusUnknownDesign;
        return nullptr;
    }
    QString error;
    std::unique_ptr<Design> design = Design::read(path, &error);
    if (!design) {
        logLine(QStringLiteral("%1; the test does not run").arg(error));
        *status = StatusUnknownDesign;
        return nullptr;
    }
    // A file that carries no name of its own takes the requested one, so mLastTestDesign is not
    // empty after a completed run.
    if (design->name.isEmpty())
        design->name = name;
    *status = StatusOk;
    return design;
}

// Both kinds of run call this before their first check. A run that returns early therefore leaves
// empty results and UnknownRuleType instead of the outcome of the run before it.
void SingleToneManager::startTest()
{
    mLastResults.clear();
    mLastTestKind = UnknownRuleType;
    mLastTestDesign.clear();
}

// Every component of the design gets one result, matched or not. The supplier and its rule set are
// checked before the design is read, so their status codes win when several things are wrong.
int SingleToneManager::runPackageTypeTest(const QString& supplier, const QString& design)
{
    startTest();
    if (!checkSupplierName(supplier, "package-type test"))
        return StatusInvalidSupplierName;
    if (!isSupplierDefined(supplier)) {
        logLine(QStringLiteral("package-type test: unknown supplier \"%1\"").arg(supplier));
        return StatusUnknownSupplier;
    }
    const BrimelGenerics::LeadRulesSet* ruleSet = getClassificationRuleSet(supplier);
    if (!ruleSet) {
        logLine(QStringLiteral("package-type test: supplier \"%1\" has no classification rules").arg(supplier));
        return StatusNoRuleSet;
    }
    int status = StatusOk;
    const std::unique_ptr<Design> loaded = loadDesign(design, &status);
    if (!loaded)
        return status;

    const QStringList conditions = ruleSet->orderedConditionNames();
    for (const DesignItem& item : loaded->items) {
        if (item.kind != QLatin1String("component"))
            continue;
        TestResult result;
        result.item = item.name;
        // The conditions come in priority order and the first match ends the search. If the order
        // is A, B and both match a component, its result names A and holds only A's rule values.
        for (const QString& name : conditions) {
            const BrimelGenerics::Condition* condition = ruleSet->getConditionByName(name);
            if (condition && DesignMatcher::conditionMatches(*condition, item)) {
                result.condition = name;
                result.ruleValues = ruleValuesOf(*ruleSet, name);
                break;
            }
        }
        // A component that no condition matches is added too, with an empty condition and no rule
        // values.
        mLastResults.append(result);
    }
    // Kind and design are recorded only once the run is complete.
    mLastTestKind = ClassificationRules;
    mLastTestDesign = loaded->name;
    return StatusOk;
}

int SingleToneManager::runDprsTest(const QString& supplier, const QString& typeName, const QString& design)
{
    return runDprs(supplier, typeName, QString(), false, design);
}

int SingleToneManager::runDprsConditionTest(const QString& supplier, const QString& typeName,
                                            const QString& condition, const QString& design)
{
    // The flag, not the text, selects the single-rule run. An empty condition name is looked up
    // like any other instead of running all rules.
    return runDprs(supplier, typeName, condition, true, design);
}

int SingleToneManager::runDprs(const QString& supplier, const QString& typeName, const QString& condition,
                               bool oneRule, const QString& design)
{
    startTest();
    if (!checkSupplierName(supplier, "DPRS test"))
        return StatusInvalidSupplierName;
    if (!isSupplierDefined(supplier)) {
        logLine(QStringLiteral("DPRS test: unknown supplier \"%1\"").arg(supplier));
        return StatusUnknownSupplier;
    }
    const RuleType type = Database::dprsName2Type(typeName);
    if (type == UnknownRuleType) {
        logLine(QStringLiteral("DPRS test: unknown rule type \"%1\"").arg(typeName));
        return StatusUnknownRuleType;
    }
    const BrimelGenerics::LeadRulesSet* ruleSet = getDprsRuleSet(type, supplier);
    if (!ruleSet) {
        logLine(QStringLiteral("DPRS test: supplier \"%1\" has no %2 rules").arg(supplier, typeName));
        return StatusNoRuleSet;
    }
    // Checked before the design is loaded, so a wrong rule name is reported as
    // StatusUnknownCondition even if the design is missing as well.
    if (oneRule && !ruleSet->getConditionByName(condition)) {
        logLine(QStringLiteral("DPRS test: supplier \"%1\" has no %2 rule \"%3\"").arg(supplier, typeName, condition));
        return StatusUnknownCondition;
    }
    int status = StatusOk;
    const std::unique_ptr<Design> loaded = loadDesign(design, &status);
    if (!loaded)
        return status;

    const QStringList itemKinds = itemKindsOf(type);
    // The conditions by priority, looked up once rather than once per item.
    const QStringList names = oneRule ? QStringList{condition} : ruleSet->orderedConditionNames();
    // These pointers belong to the rule set, which must stay unchanged while the loop below uses
    // them.
    std::vector<const BrimelGenerics::Condition*> conditions;
    conditions.reserve(size_t(names.size()));
    for (const QString& name : names) {
        if (const BrimelGenerics::Condition* rule = ruleSet->getConditionByName(name))
            conditions.push_back(rule);
    }
    // Each matched condition's rule values, gathered once.
    QHash<QString, QList<QPair<QString, QString>>> valuesByCondition;
    for (const DesignItem& item : loaded->items) {
        if (!itemKinds.contains(item.kind))
            continue;
        // As in the package-type test, the first matching condition wins. Here, however, an item
        // without a match adds no result, so mLastResults can be shorter than the list of items
        // looked at.
        for (const BrimelGenerics::Condition* rule : conditions) {
            if (DesignMatcher::conditionMatches(*rule, item)) {
                const QString& name = rule->getName();
                auto values = valuesByCondition.find(name);
                // ruleValuesOf walks every table of the rule set, so it runs once per matched
                // condition: three items matched by the same condition cost one walk and two
                // lookups.
                if (values == valuesByCondition.end())
                    values = valuesByCondition.insert(name, ruleValuesOf(*ruleSet, name));
                mLastResults.append(TestResult{item.name, name, *values});
                break;
            }
        }
    }
    mLastTestKind = type;
    mLastTestDesign = loaded->name;
    return StatusOk;
}

} // namespace KVX4DataDef
