#pragma once
// LeadRulesSet: one rule set of a supplier: conditions, term definitions and named rule tables.
#include "brimel_condition.h"
#include "brimel_lead_rule.h"
#include "brimel_lead_rule_table.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "brimelgenerics_export.h"

namespace BrimelGenerics {

// The definition of a term or rule name: value type, options offered, default value.
struct BRIMELGENERICS_EXPORT TermDefinition
{
    int type = TermList;
    QStringList options;
    QString defaultValue;
    QJsonObject extra; // keys of the file entry this library does not know

    bool operator==(const TermDefinition& other) const;
    bool operator!=(const TermDefinition& other) const { return !(*this == other); }
};

// A rule set. Ownership is plain:
// - The set owns its conditions, tables and term definitions. Calls that put something in copy it
//   (addCondition, updateData, updateRules, addTerm, addRuleTerm); nothing passed in is adopted,
//   apart from a condition moved in (addCondition(Condition&&)).
// - Pointers handed out (getConditionByName, getLeadRuleTable) stay owned by the set and valid until
//   that object is deleted (deleteCondition, clearConditions, removeLeadRuleTable), or the set is
//   destroyed or assigned to. addCondition of an existing name overwrites the object in place, so
//   its pointer stays valid.
// - addSingleRule hands out a std::shared_ptr: the set keeps a share until it is destroyed.
// - Copy construction and assignment give a fully independent deep copy (no object is shared).
//
// Names: condition and table names are case-sensitive; term-definition names ignore case. Lookups
// by name (getConditionByName, getLeadRuleTable, get*ByName) use hash indexes: O(1).
//
// Invariant: every condition a rule of a table names is a condition of the set, so
// getConditionByName is non-null for it (deleteCondition removes the condition's rules,
// clearConditions keeps conditions that rules still name, setCondition renames rules too, and rules
// that arrive naming an unknown condition get an empty condition of that name, with a log line).
//
// Change tracking: isChanged() is true after any change of conditions, term definitions or rules;
// rulesChanged() after a change of the tables' rules. Calls that change nothing mark nothing.
// A copy starts unchanged. reset_changed() clears both.
class BRIMELGENERICS_EXPORT LeadRulesSet
{
public:
    LeadRulesSet();
    LeadRulesSet(const LeadRulesSet& other);
    LeadRulesSet& operator=(const LeadRulesSet& other);
    ~LeadRulesSet();

    // ---- rule tables
    // Table names in the order the tables were added (a set read from a file: sorted by name).
    QStringList getAllNames() const;
    // The table of that name; null if absent.
    LeadRuleTable* getLeadRuleTable(const QString& name) const;
    // The table of that name, created empty (at the end) when absent.
    LeadRuleTable* addLeadRuleTable(const QString& name);
    bool removeLeadRuleTable(const QString& name);

    // ---- conditions
    // Null if absent. Owned by the set. A const set hands out const conditions.
    const Condition* getConditionByName(const QString& name) const;
    Condition* getConditionByName(const QString& name);
    bool hasCondition(const QString& name) const { return getConditionByName(name) != nullptr; }
    // All condition names by ascending priority; equal priorities in the order added.
    QStringList orderedConditionNames() const;
    // All condition names in the order added.
    QStringList conditionNames() const;
    int getConditionCount() const { return static_cast<int>(mConditions.size()); }
    // The condition at a position in the order added (0 .. count-1); null outside.
    const Condition* conditionAt(int index) const
    {
        return index >= 0 && index < getConditionCount() ? mConditions[static_cast<size_t>(index)].get() : nullptr;
    }

    // Adds a copy; a condition of the same name is overwritten in place.
    void addCondition(const Condition& condition);
    // As above, taking the condition over (left in a valid but unspecified state).
    void addCondition(Condition&& condition);
    // Removes the condition and every rule of it in every table; false if there was none.
    bool deleteCondition(const QString& name);
    // Removes every condition that no rule of a table names; conditions still named by rules stay as
    // they are (so no rule is left without its condition).
    void clearConditions();
    // Renames a condition and every rule (in all tables and among the single rules) naming it.
    // False, with nothing changed, when newName is empty or is already another condition's name.
    // Rules naming oldName are renamed also when the set has no condition oldName.
    bool setCondition(const QString& oldName, const QString& newName);
    // Copies each given condition into the set: it overwrites the condition of the same name or is
    // added. Conditions of the set not in the list stay. Nulls are skipped; nothing is adopted.
    void updateData(const QList<Condition*>& conditions);
    void updateData(const QList<std::shared_ptr<Condition>>& conditions);
    // Each given condition's priority becomes the priority of the set's condition of that name.
    void recalculatePriority(const QList<Condition*>& conditions);
    void recalculatePriority(const QList<std::shared_ptr<Condition>>& conditions);
    // Removes the term of that name (ignoring case) from every condition.
    void removeTermFromConditions(const QString& termName);
    // Clears the edit mark (Condition::dataChanged) of every condition; marks are not rule data, so
    // nothing is marked changed.
    void clearConditionMarks();
    // Whether a condition holds a term of that name (ignoring case).
    bool conditionsHoldTerm(const QString& termName) const;
    // The conditions become `rows`: clearConditions(), addCondition() of each row (nulls skipped), then
    // removeTermFromConditions(dropTerm); clearConditions only where it has a condition to remove.
    void takeConditions(const QList<std::shared_ptr<Condition>>& rows, const QString& dropTerm);
    // Whether takeConditions(rows, dropTerm) would change the set.
    bool takeConditionsChanges(const QList<std::shared_ptr<Condition>>& rows, const QString& dropTerm) const;

    // ---- rules
    // A new rule of `ruleName` for `condition`, with an empty text value and the value type of the
    // rule-term definition of that name (5 when there is none). It is not put in a table (it joins a
    // table through updateRules) and it marks nothing changed: it is a placeholder for a cell. The
    // set keeps a share of it; `priority` is kept with it.
    std::shared_ptr<LeadRule> addSingleRule(const QString& condition, const QString& ruleName, int priority);
    // In every table: the "BaseType" rule of `condition` gets the value `baseType` (type 1); a table
    // without one gets a new rule, appended. An unknown condition is first added, empty, with
    // `priority`.
    void addRule(const QString& condition, const QString& baseType, int priority);
    // Removes the rules of `condition` from table `table`.
    void deleteRules(const QString& table, const QString& condition);
    // Replaces the rules of table `table` (created when absent) by copies of the given ones.
    void updateRules(const QString& table, const QList<LeadRule>& rules);
    void updateRules(const QString& table, const QList<std::shared_ptr<LeadRule>>& rules);
    void updateRules(const QString& table, const QList<LeadRule*>& rules);

    // ---- term definitions ("terms": condition terms; "ruleTerms": rule names)
    // Options, default: an empty list / text for an unknown name.
    QStringList getTermOptionsByName(const QString& name) const;
    QStringList getLeadRuleTermOptionsByName(const QString& name) const;
    QString getTermDefaultByName(const QString& name) const;
    // Null for an unknown name. Owned by the set.
    const TermDefinition* getTermDefinition(const QString& name) const;
    const TermDefinition* getLeadRuleTermDefinition(const QString& name) const;
    // Names as added, sorted ignoring case.
    QStringList termDefinitionNames() const;
    QStringList leadRuleTermDefinitionNames() const;
    // Add (or overwrite) a copy of a definition.
    void addTerm(const QString& name, const TermDefinition& definition);
    void addRuleTerm(const QString& name, const TermDefinition& definition);
    // The options of term definition `name` become `values` (a definition of type 1 is added when
    // there is none). 0 on success, 1 for an empty name.
    int updateTermDef(const QString& name, const QStringList& values);

    // ---- change tracking
    bool isChanged() const { return mChanged; }
    bool rulesChanged() const { return mRulesChanged; }
    void reset_changed();

    // Operator texts by code: 1 "=", 2 "<", 3 ">", 4 ">=", 5 "<=", 6 "!=", 7 "N/A", 9 "()", 10 "[)",
    // 11 "(]", 12 "[]", 16 ":".
    static const QMap<int, QString>& getOpCodeMap();

    // Top-level keys of the file this library does not know; kept for writing back.
    const QJsonObject& extraFields() const { return mExtra; }
    void setExtraFields(const QJsonObject& extra) { mExtra = extra; }

    // Same term definitions, conditions (in order), tables (by name; rules in order) and extra
    // fields. Change marks and single rules are not compared. When `difference` is given and the
    // sets differ, it names the first difference found.
    bool sameContent(const LeadRulesSet& other, QString* difference = nullptr) const;
    bool operator==(const LeadRulesSet& other) const { return sameContent(other); }
    bool operator!=(const LeadRulesSet& other) const { return !sameContent(other); }

private:
    friend class LeadRuleTable;
    struct DefinitionEntry
    {
        QString name;
        TermDefinition definition;
    };
    using DefinitionMap = QHash<QString, DefinitionEntry>; // key: name in lower case

    void copyFrom(const LeadRulesSet& other);
    // addCondition of a condition the set holds as `existing`: its content becomes the condition's.
    void overwriteCondition(Condition& existing, const Condition& condition);
    // Whether clearConditions would remove a condition (one that no rule names).
    bool clearConditionsRemoves() const;
    void rebuildConditionIndex() const;
    // Adds an empty condition `name` (with a log line) when rules of `table` name it and the set
    // has none.
    void ensureCondition(const QString& name, const QString& table);
    void markChanged() { mChanged = true; }
    void markRulesChanged() { mChanged = true; mRulesChanged = true; }
    static const TermDefinition* findDefinition(const DefinitionMap& map, const QString& name);
    static QStringList definitionNames(const DefinitionMap& map);

    std::vector<std::unique_ptr<Condition>> mConditions;
    mutable QHash<QString, Condition*> mConditionIndex;
    std::vector<std::unique_ptr<LeadRuleTable>> mTables;
    QHash<QString, LeadRuleTable*> mTableIndex;
    DefinitionMap mTermDefinitions;
    DefinitionMap mRuleTermDefinitions;
    std::vector<QPair<int, std::shared_ptr<LeadRule>>> mSingleRules; // (priority, rule)
    QJsonObject mExtra;
    bool mChanged = false;
    bool mRulesChanged = false;
};

} // namespace BrimelGenerics
