/*
 * Builds the data and helper objects on which the rule table tests run. A JSON text is parsed into
 * a rule set, a TestManager loads rows and per-table lists from it, and a ManagerModel shows them
 * as a table so that tests have real model indexes to pass in. The model keeps no cells of its own
 * and asks the shared manager on each call, so refresh() has to follow a change of rows. After an
 * operation, parallelProblem checks that rows and lists still line up and describes the first
 * mismatch.
 */
#include "ruletable_fixture.h"

#include <QSet>

namespace RuleTableFixture {

// Loading happens in this constructor's body, not in the base's, so virtual calls made during the
// load reach this class's initColumns. Passing false leaves the manager unloaded.
TestManager::TestManager(const LeadRulesSet& ruleSet, bool load) : TermCellManager(ruleSet)
{
    if (load)
        loadRuleSet();
}

void TestManager::initColumns()
{
    // Clearing first keeps a repeated call from doubling the columns. The order below must match
    // the Column enum in the header, with the rule columns in front.
    mTermData.clear();
    mTermData << std::make_shared<TermData>(QStringLiteral("Package Type"), 5, TermData::RuleColumn)
              << std::make_shared<TermData>(QStringLiteral("Fillet"), 8, TermData::RuleColumn)
              << std::make_shared<TermData>(QStringLiteral("SYMMETRICAL"), 1, TermData::RuleColumn)
              << std::make_shared<TermData>(QStringLiteral("BaseType"), 1, TermData::TermColumn)
              << std::make_shared<TermData>(QStringLiteral("Pitch"), 3, TermData::TermColumn)
              << std::make_shared<TermData>(QStringLiteral("#Leads"), 2, TermData::TermColumn)
              << std::make_shared<TermData>(QStringLiteral("LeadForm"), 1, TermData::TermColumn)
              << std::make_shared<TermData>(QStringLiteral("Name"), 5, TermData::TermColumn);
    // Counts the leading rule columns above, so adding or removing one there means changing this
    // number too.
    mRuleColumnCount = 3;
}

QStringList TestManager::getNewRowNames(const QModelIndex& proxyIndex)
{
    return baseTypeRowNames(proxyIndex, QString());
}

bool TestManager::afterRowInserted(const QString& first, const QString& newConditionName, const QModelIndex& index)
{
    // Records each call as "first name row", for instance "so so2 1", so that a test can check the
    // arguments and the order of calls.
    afterInsertCalls << QStringLiteral("%1 %2 %3").arg(first, newConditionName).arg(index.row());
    return true;
}

ManagerModel::ManagerModel(std::shared_ptr<RuleTableManager> manager, const QString& tableName, QObject* parent)
    : QAbstractTableModel(parent), mManager(std::move(manager)), mTableName(tableName)
{
}

int ManagerModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is a cell, and cells of a flat table have no children; returning the row
    // count there would turn the table into a tree.
    return parent.isValid() ? 0 : mManager->getConditions().size();
}

int ManagerModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : mManager->getColumnCount();
}

QVariant ManagerModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || role != Qt::DisplayRole)
        return QVariant();
    // Although this method is const, reading a rule cell that has no rule makes the manager add an
    // empty one to the group.
    return mManager->getCellText(index, mTableName, mManager->getConditions());
}

void ManagerModel::refresh()
{
    // A full reset drops persistent indexes and selections on this model, so tests must fetch
    // their indexes again afterwards.
    beginResetModel();
    endResetModel();
}

// Many expected values rest on details here: STANDARD names so0 before qfp0 while EXTRA starts
// with qfp0, so1 has no LeadForm or Pitch term, and bga0 appears only in a BaseType rule. The
// Fillet column is type 8, but its stored rule is type 3.
QByteArray fixtureJson()
{
    return R"({
  "format": "kvx4-ruleset", "version": 1,
  "terms": {
    "LeadForm": { "type": 1, "options": ["Gullwing", "J-Lead", "Flat"], "default": "Gullwing" },
    "Pitch": { "type": 3, "options": [], "default": "0.05" },
    "#Leads": { "type": 2, "options": [], "default": "8" }
  },
  "ruleTerms": {
    "SYMMETRICAL": { "type": 1, "options": ["Yes", "No"] },
    "Fillet": { "type": 8, "options": [] }
  },
  "conditions": [
    { "name": "qfp0", "priority": 1, "editable": true,
      "terms": [ { "name": "BaseType", "type": 1, "op": "EQ", "value": "qfp" },
                 { "name": "#Leads", "type": 2, "op": "GE", "value": "32" } ] },
    { "name": "so0", "priority": 2, "editable": true,
      "terms": [ { "name": "BaseType", "type": 1, "op": "EQ", "value": "so" },
                 { "name": "Pitch", "type": 3, "op": "CC", "value": "0.045,0.055" },
                 { "name": "LeadForm", "type": 1, "op": "EQ", "value": "Gullwing|J-Lead" } ] },
    { "name": "so1", "priority": 3, "editable": false,
      "terms": [ { "name": "BaseType", "type": 1, "op": "EQ", "value": "so" } ] },
    { "name": "bga0", "priority": 4, "editable": true,
      "terms": [ { "name": "BaseType", "type": 1, "op": "EQ", "value": "bga" } ] }
  ],
  "tables": {
    "EXTRA": [ { "name": "Alias", "condition": "qfp0", "type": 5, "value": "QFP-X" },
               { "name": "Alias", "condition": "so0", "type": 5, "value": "SO-X" } ],
    "STANDARD": [ { "name": "Alias", "condition": "so0", "type": 5, "value": "SOIC" },
                  { "name": "SYMMETRICAL", "condition": "so0", "type": 1, "value": "Yes" },
                  { "name": "BaseType", "condition": "so0", "type": 1, "value": "so" },
                  { "name": "Fillet", "condition": "so0", "type": 3, "value": "5" },
                  { "name": "Alias", "condition": "so1", "type": 5, "value": "SOIC-W" },
                  { "name": "BaseType", "condition": "qfp0", "type": 1, "value": "qfp" },
                  { "name": "BaseType", "condition": "bga0", "type": 1, "value": "bga" } ]
  }
})";
}

std::unique_ptr<LeadRulesSet> setFromJson(const QByteArray& json)
{
    QString error;
    auto set = BrimelGenerics::RuleSetJson::fromJson(json, QStringLiteral("fixture"), &error);
    // qFatal ends the process, so callers may dereference the result without a null check.
    if (!set)
        qFatal("fixture rule set does not load: %s", qPrintable(error));
    return set;
}

std::unique_ptr<LeadRulesSet> fixtureSet()
{
    return setFromJson(fixtureJson());
}

QList<int> rowPriorities(RuleTableManager& manager)
{
    QList<int> priorities;
    // A row without a condition is listed as -1, which keeps the positions in step with the rows.
    for (const ConditionPtr& condition : manager.getConditions())
        priorities << (condition ? condition->getPriority() : -1);
    return priorities;
}

QString parallelProblem(TestManager& manager, bool priorities)
{
    const ConditionList& rows = manager.getConditions();
    QSet<QString> rowSet;
    for (int r = 0; r < rows.size(); ++r) {
        if (!rows.at(r))
            return QStringLiteral("row %1 has no condition").arg(r);
        rowSet.insert(rows.at(r)->getName());
        // Rows count from 0 and priorities from 1, so row 0 must have priority 1.
        if (priorities && rows.at(r)->getPriority() != r + 1)
            return QStringLiteral("row %1 has priority %2").arg(r).arg(rows.at(r)->getPriority());
    }
    // Read without getLeadRuleConditionMap(), which would refresh the name index.
    const LeadRuleConditionMap map = manager.rawLists();
    for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
        const LeadRuleConditionList& list = it.value();
        // A longer list is allowed: STANDARD has four entries for three rows, because bga0 has no
        // row.
        if (list.size() < rows.size())
            return QStringLiteral("table %1 has %2 entries for %3 rows").arg(it.key()).arg(list.size()).arg(rows.size());
        for (int r = 0; r < list.size(); ++r) {
            if (!list.at(r))
                return QStringLiteral("table %1 entry %2 is null").arg(it.key()).arg(r);
            const QString& name = list.at(r)->getName();
            if (r < rows.size() && name != rows.at(r)->getName())
                return QStringLiteral("table %1 entry %2 is %3, row is %4").arg(it.key()).arg(r).arg(name, rows.at(r)->getName());
            // A surplus entry that names a row would give that condition two entries in the table,
            // so lookups could land on the wrong one.
            if (r >= rows.size() && rowSet.contains(name))
                return QStringLiteral("table %1 surplus entry %2 names row %3").arg(it.key()).arg(r).arg(name);
        }
    }
    return QString();
}

} // namespace RuleTableFixture
