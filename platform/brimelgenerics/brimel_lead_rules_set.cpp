/*
 * Holds a rule set in memory: conditions in order, named rule tables, single rules and two maps of
 * term definitions. Conditions and tables sit in vectors of owning pointers, with an index by name
 * of raw pointers beside each, so whatever adds, drops or renames an entry has to keep both in
 * step. Rules refer to conditions by name only, which is why deleting or renaming a condition also
 * walks the tables and the single rules. Edits compare before they write, so that taking over
 * equal content does not mark the set as changed. Content equality and the prediction of what an
 * import would change rest on the same comparisons.
 */
#include "brimel_lead_rules_set.h"
#include "brimel_same_text.h"

#include <gen_log.h>

#include <QSet>
#include <algorithm>
#include <functional>
#include <future>
#include <system_error>

namespace BrimelGenerics {

namespace {
// Looked up without regard to case in addRule, but written in this spelling when a new rule is
// made.
const QString kBaseType = QStringLiteral("BaseType");
// Below this many rules a copy of the tables is quicker than starting a thread for it.
constexpr size_t kRulesCopiedApart = 20000;
} // namespace

// The term's name is no part of the comparison; it is kept beside the definition in the map entry,
// and addTerm compares it separately.
bool TermDefinition::operator==(const TermDefinition& other) const
{
    return type == other.type && options == other.options && defaultValue == other.defaultValue
        && extra == other.extra;
}

LeadRulesSet::LeadRulesSet() = default;

// The members start out empty here, which copyFrom relies on: it appends and never clears.
LeadRulesSet::LeadRulesSet(const LeadRulesSet& other)
{
    copyFrom(other);
}

// Copies first and moves the result in afterwards, so an exception while copying leaves this set
// as it was.
LeadRulesSet& LeadRulesSet::operator=(const LeadRulesSet& other)
{
    if (this != &other) {
        LeadRulesSet copy(other);
        mConditions = std::move(copy.mConditions);
        mTables = std::move(copy.mTables);
        mTermDefinitions = std::move(copy.mTermDefinitions);
        mRuleTermDefinitions = std::move(copy.mRuleTermDefinitions);
        mSingleRules = std::move(copy.mSingleRules);
        mExtra = std::move(copy.mExtra);
        // The flags are not taken from the source: a freshly assigned set counts as unchanged, as
        // a copied one does.
        mChanged = false;
        mRulesChanged = false;
        // The old index points at conditions that the move above has just destroyed, so it must be
        // built anew before the next lookup.
        rebuildConditionIndex();
        mTableIndex.clear();
        for (auto& table : mTables) {
            // The moved tables still name the temporary copy as their owner, which is gone at the
            // end of this block.
            table->mOwner = this;
            mTableIndex.insert(table->getName(), table.get());
        }
    }
    return *this;
}

LeadRulesSet::~LeadRulesSet() = default;

// Deep copy into an empty set: conditions, tables and single rules become objects of their own, so
// later edits on either side don't show on the other. The source must not be modified until this
// returns, because a second thread may be reading it.
void LeadRulesSet::copyFrom(const LeadRulesSet& other)
{
    // The tables of a large set are copied on a thread of their own while the conditions and their index
    // are copied here: both only read `other`, and the copies share nothing they change.
    const auto copyTables = [&other] {
        std::vector<std::unique_ptr<LeadRuleTable>> tables;
        tables.reserve(other.mTables.size());
        for (const auto& table : other.mTables)
            tables.push_back(std::make_unique<LeadRuleTable>(*table));
        return tables;
    };
    // Rules are counted over all tables together: two tables of 10000 rules each reach the limit
    // of 20000 and get the thread, one table of 19999 does not.
    size_t rules = 0;
    for (const auto& table : other.mTables)
        rules += size_t(table->getRuleCount());
    std::future<std::vector<std::unique_ptr<LeadRuleTable>>> tablesCopied;
    if (rules >= kRulesCopiedApart) {
        try {
            // The launch policy is given explicitly; with the default one the work could be
            // deferred until get() and nothing would run in parallel.
            tablesCopied = std::async(std::launch::async, copyTables);
        } catch (const std::system_error&) {
            // No thread: copied below.
        }
    }
    mConditions.reserve(other.mConditions.size());
    for (const auto& condition : other.mConditions)
        mConditions.push_back(std::make_unique<Condition>(*condition));
    rebuildConditionIndex();
    // A future that was never given a task is not valid, which covers both the small set and the
    // failed thread start. An exception thrown on the thread comes out of get() here.
    mTables = tablesCopied.valid() ? tablesCopied.get() : copyTables();
    for (auto& table : mTables) {
        // A copied table belongs to no set, so without this its later rule changes would not reach
        // this one.
        table->mOwner = this;
        mTableIndex.insert(table->getName(), table.get());
    }
    mTermDefinitions = other.mTermDefinitions;
    mRuleTermDefinitions = other.mRuleTermDefinitions;
    // Each rule is cloned rather than its shared pointer copied; otherwise both sets would edit
    // the same rule object.
    mSingleRules.reserve(other.mSingleRules.size());
    for (const auto& entry : other.mSingleRules)
        mSingleRules.emplace_back(entry.first, std::make_shared<LeadRule>(*entry.second));
    mExtra = other.mExtra;
    mChanged = false;
    mRulesChanged = false;
}

// Const because it touches the index alone, which lets lookups on a const set repair it. The
// stored pointers lead to the conditions themselves, not to vector slots, so growth of the vector
// leaves them valid.
void LeadRulesSet::rebuildConditionIndex() const
{
    mConditionIndex.clear();
    mConditionIndex.reserve(static_cast<int>(mConditions.size()));
    for (const auto& condition : mConditions)
        mConditionIndex.insert(condition->getName(), condition.get());
}

// ---- rule tables

QStringList LeadRulesSet::getAllNames() const
{
    QStringList names;
    for (const auto& table : mTables)
        names << table->getName();
    return names;
}

// Exact, case-sensitive match; null when there is no such table. The set keeps ownership.
LeadRuleTable* LeadRulesSet::getLeadRuleTable(const QString& name) const
{
    return mTableIndex.value(name, nullptr);
}

// Find or create: an existing table comes back with its rules untouched and no change is marked.
// This keeps table names unique, which the index depends on.
LeadRuleTable* LeadRulesSet::addLeadRuleTable(const QString& name)
{
    if (LeadRuleTable* table = getLeadRuleTable(name))
        return table;
    auto table = std::make_unique<LeadRuleTable>(name);
    table->mOwner = this;
    // The raw pointer is taken before the move, since the unique_ptr is empty afterwards.
    LeadRuleTable* raw = table.get();
    mTables.push_back(std::move(table));
    mTableIndex.insert(name, raw);
    markRulesChanged();
    return raw;
}

bool LeadRulesSet::removeLeadRuleTable(const QString& name)
{
    auto it = std::find_if(mTables.begin(), mTables.end(),
                           [&name](const std::unique_ptr<LeadRuleTable>& table) { return table->getName() == name; });
    if (it == mTables.end())
        return false;
    // The index entry goes before the table is destroyed, so it never points at a dead object.
    mTableIndex.remove(name);
    mTables.erase(it);
    markRulesChanged();
    return true;
}

// ---- conditions

const Condition* LeadRulesSet::getConditionByName(const QString& name) const
{
    // Shares the one implementation below. The cast changes no content, but a lookup may rebuild
    // the index, so even const lookups can write to it.
    return const_cast<LeadRulesSet*>(this)->getConditionByName(name);
}

// Conditions are handed out as mutable pointers, so a caller can rename one without the set
// noticing. The name found is therefore checked against the name asked for before it is returned.
Condition* LeadRulesSet::getConditionByName(const QString& name)
{
    Condition* condition = mConditionIndex.value(name, nullptr);
    if (condition && condition->getName() != name) {
        // Renamed behind the set's back: bring the index in step.
        rebuildConditionIndex();
        // After the rebuild the old name finds null, unless another condition bears it now.
        condition = mConditionIndex.value(name, nullptr);
    }
    return condition;
}

QStringList LeadRulesSet::orderedConditionNames() const
{
    std::vector<const Condition*> sorted;
    sorted.reserve(mConditions.size());
    for (const auto& condition : mConditions)
        sorted.push_back(condition.get());
    // The stable sort keeps the set's order among equal priorities: A, B, C with priorities 2, 1,
    // 2 give B, A, C.
    std::stable_sort(sorted.begin(), sorted.end(), [](const Condition* a, const Condition* b) {
        return a->getPriority() < b->getPriority();
    });
    QStringList names;
    names.reserve(static_cast<int>(sorted.size()));
    for (const Condition* condition : sorted)
        names << condition->getName();
    return names;
}

// In the set's own order, regardless of priority.
QStringList LeadRulesSet::conditionNames() const
{
    QStringList names;
    names.reserve(static_cast<int>(mConditions.size()));
    for (const auto& condition : mConditions)
        names << condition->getName();
    return names;
}

// Assigns into the existing object instead of replacing it, so pointers to the condition and its
// index entry stay good. Callers pass a condition of the same name; otherwise the index would no
// longer fit.
void LeadRulesSet::overwriteCondition(Condition& existing, const Condition& condition)
{
    if (&existing != &condition && !existing.sameContent(condition)) {
        existing = condition;
        markChanged();
    }
}

// Adds a copy at the end, or overwrites the condition of that name at its present place, so order
// only changes through new names.
void LeadRulesSet::addCondition(const Condition& condition)
{
    if (Condition* existing = getConditionByName(condition.getName())) {
        overwriteCondition(*existing, condition);
        return;
    }
    auto copy = std::make_unique<Condition>(condition);
    mConditionIndex.insert(copy->getName(), copy.get());
    mConditions.push_back(std::move(copy));
    markChanged();
}

// Same outcome as the copying overload, but the content is moved out of the argument when it is
// new or differs. The index slot has to be found before that move, because the name may be gone
// from the argument afterwards.
void LeadRulesSet::addCondition(Condition&& condition)
{
    // One lookup: the slot found is filled when the name is new.
    Condition** slot = &mConditionIndex[condition.getName()];
    Condition* existing = *slot;
    if (existing && existing->getName() != condition.getName()) {
        // Renamed behind the set's back: bring the index in step and look again.
        rebuildConditionIndex();
        existing = mConditionIndex.value(condition.getName(), nullptr);
        // The rebuild cleared the index, so the earlier slot pointer is dead and a fresh one is
        // taken. It is only needed when the name is still unknown.
        slot = existing ? nullptr : &mConditionIndex[condition.getName()];
    }
    if (existing) {
        // Guards against moving a condition of the set into itself.
        if (existing == &condition)
            return;
        if (!existing->sameContent(condition)) {
            *existing = std::move(condition);
            markChanged();
        }
        return;
    }
    // Nothing may be inserted into the index between finding the slot and filling it, as an
    // insertion can relocate the entries.
    auto own = std::make_unique<Condition>(std::move(condition));
    *slot = own.get();
    mConditions.push_back(std::move(own));
    markChanged();
}

// Also removes the rules that name the condition, in every table and among the single rules, so
// none is left pointing to a missing name. With an unknown name it returns false and leaves the
// rules alone.
bool LeadRulesSet::deleteCondition(const QString& name)
{
    auto it = std::find_if(mConditions.begin(), mConditions.end(),
                           [&name](const std::unique_ptr<Condition>& c) { return c->getName() == name; });
    if (it == mConditions.end())
        return false;
    mConditions.erase(it);
    mConditionIndex.remove(name);
    for (auto& table : mTables)
        table->removeRulesOfCondition(name);
    // Only the set's share is dropped; a caller that kept the pointer from addSingleRule still
    // holds a live rule.
    mSingleRules.erase(std::remove_if(mSingleRules.begin(), mSingleRules.end(),
                                      [&name](const QPair<int, std::shared_ptr<LeadRule>>& entry) {
                                          return entry.second->getCondition() == name;
                                      }),
                       mSingleRules.end());
    markChanged();
    return true;
}

// Despite its name it keeps every condition that a table rule names and removes the rest. Single
// rules don't count as naming one.
void LeadRulesSet::clearConditions()
{
    QSet<QString> named;
    for (const auto& table : mTables)
        for (int i = 0; i < table->getRuleCount(); ++i)
            named.insert(table->getRule(i)->getCondition());
    const size_t before = mConditions.size();
    mConditions.erase(std::remove_if(mConditions.begin(), mConditions.end(),
                                     [&named](const std::unique_ptr<Condition>& c) {
                                         return !named.contains(c->getName());
                                     }),
                      mConditions.end());
    if (mConditions.size() != before) {
        // The index still holds pointers to the erased conditions until this runs.
        rebuildConditionIndex();
        markChanged();
    }
}

// Renames a condition together with the rules that name it. An empty new name or one already taken
// is refused with false, since two conditions would otherwise share one index key. True does not
// mean that something was renamed: an unknown old name gives true as well.
bool LeadRulesSet::setCondition(const QString& oldName, const QString& newName)
{
    if (newName.isEmpty())
        return false;
    if (oldName == newName)
        return true;
    if (hasCondition(newName))
        return false;
    bool changed = false;
    if (Condition* condition = getConditionByName(oldName)) {
        condition->setName(newName);
        mConditionIndex.remove(oldName);
        mConditionIndex.insert(newName, condition);
        changed = true;
    }
    for (auto& table : mTables)
        changed = table->renameCondition(oldName, newName) > 0 || changed;
    for (auto& entry : mSingleRules)
        if (entry.second->getCondition() == oldName)
            entry.second->setCondition(newName);
    if (changed)
        markChanged();
    return true;
}

// Merges: conditions missing from the list stay, and for a name listed twice the last one wins.
void LeadRulesSet::updateData(const QList<Condition*>& conditions)
{
    for (const Condition* condition : conditions)
        if (condition)
            addCondition(*condition);
}

void LeadRulesSet::updateData(const QList<std::shared_ptr<Condition>>& conditions)
{
    for (const auto& condition : conditions)
        if (condition)
            addCondition(*condition);
}

// Takes over nothing but the priority, matched by name; names the set doesn't hold are skipped
// rather than added.
void LeadRulesSet::recalculatePriority(const QList<Condition*>& conditions)
{
    for (const Condition* condition : conditions) {
        if (!condition)
            continue;
        Condition* own = getConditionByName(condition->getName());
        if (own && own != condition && own->getPriority() != condition->getPriority()) {
            own->setPriority(condition->getPriority());
            markChanged();
        }
    }
}

void LeadRulesSet::recalculatePriority(const QList<std::shared_ptr<Condition>>& conditions)
{
    QList<Condition*> plain;
    plain.reserve(conditions.size());
    // A null entry stays null in the plain list and is skipped by the overload called below.
    for (const auto& condition : conditions)
        plain << condition.get();
    recalculatePriority(plain);
}

// The key is worked out once for all conditions.
void LeadRulesSet::removeTermFromConditions(const QString& termName)
{
    const QString key = Condition::termKey(termName);
    bool removed = false;
    for (auto& condition : mConditions)
        removed = condition->removeTermByKey(key) || removed;
    if (removed)
        markChanged();
}

// Resets the marks the conditions carry themselves; the set's own flags are left to reset_changed.
void LeadRulesSet::clearConditionMarks()
{
    for (auto& condition : mConditions)
        condition->dataChanged(false);
}

bool LeadRulesSet::conditionsHoldTerm(const QString& termName) const
{
    const QString key = Condition::termKey(termName);
    return std::any_of(mConditions.begin(), mConditions.end(),
                       [&key](const std::unique_ptr<Condition>& condition) { return condition->holdsTermKey(key); });
}

// Tells whether clearConditions would remove anything, without building its set of names. It
// collects the conditions that table rules name and compares their distinct number with the number
// held. For conditions A, B, C and rules naming A, A, C it finds two of three, so the answer is
// true.
bool LeadRulesSet::clearConditionsRemoves() const
{
    // The conditions the rules name, each looked up once per run of rules of one condition. Tables
    // mostly name the conditions in the set's order, skipping those without rules in the table: the
    // next few conditions are tried before the index.
    constexpr size_t kConditionsTried = 4;
    std::vector<const Condition*> named;
    named.reserve(mConditions.size());
    for (const auto& table : mTables) {
        const QString* previous = nullptr;
        // Where the search starts for the next name. With conditions A to F and rules naming A
        // then C, A is found at 0, so C is tried from 1 and found at 2, and the next search starts
        // at 3.
        size_t next = 0;
        for (int i = 0; i < table->getRuleCount(); ++i) {
            const QString& name = table->getRule(i)->getCondition();
            if (previous && sameText(*previous, name))
                continue;
            previous = &name;
            const Condition* condition = nullptr;
            for (size_t at = next; at < next + kConditionsTried && at < mConditions.size(); ++at) {
                if (sameText(mConditions[at]->getName(), name)) {
                    condition = mConditions[at].get();
                    next = at + 1;
                    break;
                }
            }
            // The name was not among the few tried, for example because the table goes back to an
            // earlier condition. The starting place stays where it was.
            if (!condition)
                condition = getConditionByName(name);
            if (condition)
                named.push_back(condition);
        }
    }
    // Several tables, or separate runs in one table, can name the same condition; sorting the
    // pointers puts duplicates side by side so that unique counts each once.
    std::sort(named.begin(), named.end());
    return size_t(std::unique(named.begin(), named.end()) - named.begin()) != mConditions.size();
}

// Makes the rows the set's conditions: unnamed ones are cleared first, rows are then merged in,
// and the term is dropped last so that it also goes from conditions the rows have just brought.
// Conditions that table rules name survive even without a row.
void LeadRulesSet::takeConditions(const QList<std::shared_ptr<Condition>>& rows, const QString& dropTerm)
{
    if (clearConditionsRemoves())
        clearConditions();
    // Rows mostly come in the set's order: a row whose name is the condition's at its place needs no
    // lookup.
    size_t place = 0;
    for (const auto& row : rows) {
        if (!row)
            continue;
        // With A, B, C held and rows A, C, B, the first row matches in place and the other two go
        // through addCondition, which finds them by name. The size is read anew each time because
        // that call may append.
        Condition* existing = place < mConditions.size() ? mConditions[place].get() : nullptr;
        ++place;
        if (existing && sameText(existing->getName(), row->getName())) {
            overwriteCondition(*existing, *row);
            continue;
        }
        addCondition(*row);
    }
    removeTermFromConditions(dropTerm);
}

// The read-only counterpart of takeConditions, to be kept in step with it: same arguments, asked
// beforehand. False means that no condition would go, lose the term, be added or be overwritten
// with other content.
bool LeadRulesSet::takeConditionsChanges(const QList<std::shared_ptr<Condition>>& rows, const QString& dropTerm) const
{
    // A condition that clearConditions removes goes, or comes back at the end: taken as a change.
    if (clearConditionsRemoves())
        return true;
    const QString key = Condition::termKey(dropTerm);
    for (const auto& condition : mConditions) {
        if (condition->holdsTermKey(key))
            return true;
    }
    for (const auto& row : rows) {
        if (!row)
            continue;
        const Condition* own = getConditionByName(row->getName());
        if (!own || (own != row.get() && !own->sameContent(*row)))
            return true;
    }
    return false;
}

// Keeps the rule that a condition named by a table's rules can be found in the set: a missing one
// is added without content and logged. The table name serves the log message only.
void LeadRulesSet::ensureCondition(const QString& name, const QString& table)
{
    if (hasCondition(name))
        return;
    // The new condition ranks behind all others: priorities 3 and 7 give 8. Starting from 0 makes
    // it 1 in an empty set.
    int priority = 0;
    for (const auto& condition : mConditions)
        priority = std::max(priority, condition->getPriority());
    gen__log_write("INTERNAL", "rules of table %s name the unknown condition %s; added empty at %s\n",
                   qUtf8Printable(table), qUtf8Printable(name), kBrimelModule);
    auto condition = std::make_unique<Condition>(name, priority + 1);
    mConditionIndex.insert(name, condition.get());
    mConditions.push_back(std::move(condition));
    markChanged();
}

// ---- rules

std::shared_ptr<LeadRule> LeadRulesSet::addSingleRule(const QString& condition, const QString& ruleName, int priority)
{
    // The rule takes the type of its rule-term definition, looked up without regard to case, and
    // is a string term when there is none.
    const TermDefinition* definition = getLeadRuleTermDefinition(ruleName);
    auto rule = std::make_shared<LeadRule>(ruleName, QVariant(QStringLiteral("")), condition,
                                           definition ? definition->type : static_cast<int>(TermString));
    // The caller and the set share the rule, so values the caller sets later are seen here too.
    mSingleRules.emplace_back(priority, rule);
    return rule;
}

// Gives the condition this base type in every table, changing the first matching rule or appending
// one. The priority is used only if the condition has to be created; an existing one keeps its
// own.
void LeadRulesSet::addRule(const QString& condition, const QString& baseType, int priority)
{
    if (!hasCondition(condition))
        addCondition(Condition(condition, priority));
    for (auto& table : mTables) {
        LeadRule* found = nullptr;
        for (int i = 0; i < table->getRuleCount() && !found; ++i) {
            LeadRule* rule = table->getRule(i);
            if (rule->getCondition() == condition && rule->getName().compare(kBaseType, Qt::CaseInsensitive) == 0)
                found = rule;
        }
        if (found) {
            if (found->getStrValue() != baseType) {
                found->setValue(baseType);
                // The value is set directly on the rule, past the table, so the set has to mark
                // the change itself.
                markRulesChanged();
            }
        } else {
            table->addRule(LeadRule(kBaseType, baseType, condition, TermList));
        }
    }
}

// The condition itself stays, and an unknown table is ignored rather than created.
void LeadRulesSet::deleteRules(const QString& table, const QString& condition)
{
    if (LeadRuleTable* ruleTable = getLeadRuleTable(table))
        ruleTable->removeRulesOfCondition(condition);
}

// Replaces all rules of the table, creating it if needed; an empty list leaves an empty table.
void LeadRulesSet::updateRules(const QString& table, const QList<LeadRule>& rules)
{
    QList<LeadRule*> plain;
    plain.reserve(rules.size());
    for (const LeadRule& rule : rules)
        plain << const_cast<LeadRule*>(&rule); // setRules only reads (copies) them
    addLeadRuleTable(table)->setRules(plain);
}

void LeadRulesSet::updateRules(const QString& table, const QList<LeadRule*>& rules)
{
    addLeadRuleTable(table)->setRules(rules);
}

void LeadRulesSet::updateRules(const QString& table, const QList<std::shared_ptr<LeadRule>>& rules)
{
    QList<LeadRule*> plain;
    plain.reserve(rules.size());
    for (const auto& rule : rules)
        plain << rule.get();
    addLeadRuleTable(table)->setRules(plain);
}

// ---- term definitions

const TermDefinition* LeadRulesSet::findDefinition(const DefinitionMap& map, const QString& name)
{
    // Both definition maps are keyed by the lower-cased name, so lookups ignore case while the
    // entry keeps the spelling to show. The pointer returned leads into the map and must not be
    // kept across changes to it.
    auto it = map.constFind(name.toLower());
    return it == map.constEnd() ? nullptr : &it->definition;
}

QStringList LeadRulesSet::definitionNames(const DefinitionMap& map)
{
    QStringList names;
    for (const DefinitionEntry& entry : map)
        names << entry.name;
    // Sorted without regard to case, with the case-sensitive order breaking ties, so the result is
    // the same for equal names whatever order the map yields. sameContent compares these lists
    // directly.
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int byCase = a.compare(b, Qt::CaseInsensitive);
        return byCase != 0 ? byCase < 0 : a < b;
    });
    return names;
}

QStringList LeadRulesSet::getTermOptionsByName(const QString& name) const
{
    const TermDefinition* definition = findDefinition(mTermDefinitions, name);
    return definition ? definition->options : QStringList();
}

QStringList LeadRulesSet::getLeadRuleTermOptionsByName(const QString& name) const
{
    const TermDefinition* definition = findDefinition(mRuleTermDefinitions, name);
    return definition ? definition->options : QStringList();
}

QString LeadRulesSet::getTermDefaultByName(const QString& name) const
{
    const TermDefinition* definition = findDefinition(mTermDefinitions, name);
    return definition ? definition->defaultValue : QString();
}

const TermDefinition* LeadRulesSet::getTermDefinition(const QString& name) const
{
    return findDefinition(mTermDefinitions, name);
}

const TermDefinition* LeadRulesSet::getLeadRuleTermDefinition(const QString& name) const
{
    return findDefinition(mRuleTermDefinitions, name);
}

QStringList LeadRulesSet::termDefinitionNames() const
{
    return definitionNames(mTermDefinitions);
}

QStringList LeadRulesSet::leadRuleTermDefinitionNames() const
{
    return definitionNames(mRuleTermDefinitions);
}

// Adds or replaces. Adding "age" after "Age" hits the same entry, changes its spelling and counts
// as a change.
void LeadRulesSet::addTerm(const QString& name, const TermDefinition& definition)
{
    DefinitionEntry& entry = mTermDefinitions[name.toLower()];
    if (entry.name == name && entry.definition == definition)
        return;
    entry.name = name;
    entry.definition = definition;
    markChanged();
}

void LeadRulesSet::addRuleTerm(const QString& name, const TermDefinition& definition)
{
    DefinitionEntry& entry = mRuleTermDefinitions[name.toLower()];
    if (entry.name == name && entry.definition == definition)
        return;
    entry.name = name;
    entry.definition = definition;
    markChanged();
}

// Replaces the options only: type, default, extra data and spelling of an existing definition are
// kept, and an unknown term is created. Returns 1 for an empty name and 0 otherwise, even if
// nothing differed.
int LeadRulesSet::updateTermDef(const QString& name, const QStringList& values)
{
    if (name.isEmpty())
        return 1;
    auto it = mTermDefinitions.find(name.toLower());
    if (it == mTermDefinitions.end()) {
        TermDefinition definition;
        definition.options = values;
        addTerm(name, definition);
    } else if (it->definition.options != values) {
        it->definition.options = values;
        markChanged();
    }
    return 0;
}

// ---- change tracking and comparison

void LeadRulesSet::reset_changed()
{
    mChanged = false;
    mRulesChanged = false;
}

const QMap<int, QString>& LeadRulesSet::getOpCodeMap()
{
    // Built on the first call and kept for the life of the program, so the reference returned
    // stays valid.
    static const QMap<int, QString> map = {
        {EQ, QStringLiteral("=")},   {LT, QStringLiteral("<")},   {GT, QStringLiteral(">")},
        {GE, QStringLiteral(">=")},  {LE, QStringLiteral("<=")},  {NE, QStringLiteral("!=")},
        {NA, QStringLiteral("N/A")}, {OO, QStringLiteral("()")},  {CO, QStringLiteral("[)")},
        {OC, QStringLiteral("(]")},  {CC, QStringLiteral("[]")},  {RANGE, QStringLiteral(":")},
    };
    return map;
}

namespace {
// The names are compared first, spelling included. Once the lists are equal, both lookups find an
// entry for each name, which the dereferences below depend on.
bool sameDefinitions(const QStringList& namesA, const QStringList& namesB,
                     const std::function<const TermDefinition*(const QString&)>& a,
                     const std::function<const TermDefinition*(const QString&)>& b, const QString& what,
                     QString* difference)
{
    if (namesA != namesB) {
        if (difference)
            *difference = QStringLiteral("%1: names differ (%2 / %3)")
                              .arg(what, namesA.join(QLatin1Char(',')), namesB.join(QLatin1Char(',')));
        return false;
    }
    for (const QString& name : namesA) {
        if (*a(name) != *b(name)) {
            if (difference)
                *difference = QStringLiteral("%1 \"%2\" differs").arg(what, name);
            return false;
        }
    }
    return true;
}
} // namespace

// Stops at the first difference and describes it if a string is given; on equality the string is
// left untouched. Single rules and the change flags take no part.
bool LeadRulesSet::sameContent(const LeadRulesSet& other, QString* difference) const
{
    if (mExtra != other.mExtra) {
        if (difference)
            *difference = QStringLiteral("extra top-level keys differ");
        return false;
    }
    if (!sameDefinitions(termDefinitionNames(), other.termDefinitionNames(),
                         [this](const QString& n) { return getTermDefinition(n); },
                         [&other](const QString& n) { return other.getTermDefinition(n); },
                         QStringLiteral("term definition"), difference))
        return false;
    if (!sameDefinitions(leadRuleTermDefinitionNames(), other.leadRuleTermDefinitionNames(),
                         [this](const QString& n) { return getLeadRuleTermDefinition(n); },
                         [&other](const QString& n) { return other.getLeadRuleTermDefinition(n); },
                         QStringLiteral("rule-term definition"), difference))
        return false;
    if (mConditions.size() != other.mConditions.size()) {
        if (difference)
            *difference = QStringLiteral("condition count %1 / %2").arg(mConditions.size()).arg(other.mConditions.size());
        return false;
    }
    // Compared by position, so the same conditions in another order count as different. The sizes
    // were found equal above, which keeps the index in range for both.
    for (size_t i = 0; i < mConditions.size(); ++i) {
        if (!mConditions[i]->sameContent(*other.mConditions[i])) {
            if (difference)
                *difference = QStringLiteral("condition %1 (\"%2\") differs").arg(i).arg(mConditions[i]->getName());
            return false;
        }
    }
    QStringList tables = getAllNames();
    QStringList otherTables = other.getAllNames();
    // Unlike conditions, tables are matched by name, so their order in the set does not matter.
    // Equal lists also guarantee that both table lookups below are non-null.
    tables.sort();
    otherTables.sort();
    if (tables != otherTables) {
        if (difference)
            *difference = QStringLiteral("table names differ (%1 / %2)")
                              .arg(tables.join(QLatin1Char(',')), otherTables.join(QLatin1Char(',')));
        return false;
    }
    for (const QString& name : tables) {
        if (!getLeadRuleTable(name)->sameContent(*other.getLeadRuleTable(name))) {
            if (difference)
                *difference = QStringLiteral("table \"%1\" differs").arg(name);
            return false;
        }
    }
    return true;
}

} // namespace BrimelGenerics
