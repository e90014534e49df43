#include "brimel_lead_rule_table.h"
#include "brimel_same_text.h"

#include "brimel_lead_rules_set.h"

#include <QSet>
#include <algorithm>

namespace BrimelGenerics {

LeadRuleTable::LeadRuleTable(const QString& name)
    : mName(name)
{
}

LeadRuleTable::LeadRuleTable(const LeadRuleTable& other)
    : mName(other.mName)
{
    mRules.reserve(other.mRules.size());
    for (const auto& rule : other.mRules)
        mRules.push_back(std::make_unique<LeadRule>(*rule));
}

LeadRuleTable::~LeadRuleTable() = default;

LeadRule* LeadRuleTable::getRule(int index) const
{
    if (index < 0 || index >= getRuleCount())
        return nullptr;
    return mRules[static_cast<size_t>(index)].get();
}

QStringList LeadRuleTable::conditionNamesInOrder() const
{
    QStringList names;
    QSet<QString> seen;
    for (const auto& rule : mRules) {
        if (!seen.contains(rule->getCondition())) {
            seen.insert(rule->getCondition());
            names << rule->getCondition();
        }
    }
    return names;
}

void LeadRuleTable::setRules(const QList<LeadRule*>& rules)
{
    // A held rule equal to the one given in its place is kept, and so is one equal to it in the mirrored
    // place of its condition's run (a run of rules of one condition given in reverse, as the editors'
    // lists hold them latest first); only the others are copied. The old rules live until the end, so a
    // given pointer to one of them stays valid while it is read. Kept rules name conditions the set has
    // already; only the copied ones are checked.
    std::vector<const LeadRule*> given;
    given.reserve(static_cast<size_t>(rules.size()));
    for (const LeadRule* rule : rules) {
        if (rule)
            given.push_back(rule);
    }
    const auto sameCondition = [](const LeadRule* a, const LeadRule* b) {
        return sameText(a->getCondition(), b->getCondition());
    };
    const auto heldEqual = [this](size_t position, const LeadRule& rule) {
        return position < mRules.size() && mRules[position] && mRules[position]->sameContent(rule);
    };
    std::vector<std::unique_ptr<LeadRule>> updated;
    updated.reserve(given.size());
    QStringList newConditions;
    bool moved = false; // a kept rule at another place: the order changed
    size_t runStart = 0;
    size_t runEnd = 0; // the run of `given` of one condition that holds the rule at hand, once needed
    for (size_t position = 0; position < given.size(); ++position) {
        const LeadRule* rule = given[position];
        if (heldEqual(position, *rule)) {
            updated.push_back(std::move(mRules[position]));
            continue;
        }
        if (position >= runEnd) {
            runStart = position;
            while (runStart > 0 && sameCondition(given[runStart - 1], rule))
                --runStart;
            runEnd = position + 1;
            while (runEnd < given.size() && sameCondition(given[runEnd], rule))
                ++runEnd;
        }
        const size_t mirrored = runStart + (runEnd - 1 - position);
        if (heldEqual(mirrored, *rule)) {
            updated.push_back(std::move(mRules[mirrored]));
            moved = true;
            continue;
        }
        updated.push_back(std::make_unique<LeadRule>(*rule));
        // The rules of a condition mostly come together: each run of them is checked once.
        if (newConditions.isEmpty() || newConditions.last() != rule->getCondition())
            newConditions << rule->getCondition();
    }
    const bool same = !moved && newConditions.isEmpty() && updated.size() == mRules.size();
    mRules = std::move(updated);
    if (!same)
        notifyOwner(newConditions);
}

void LeadRuleTable::takeRules(std::vector<std::unique_ptr<LeadRule>> rules, bool conditionsKnown)
{
    rules.erase(std::remove(rules.begin(), rules.end(), nullptr), rules.end());
    QStringList newConditions;
    for (const auto& rule : rules) {
        if (conditionsKnown)
            break;
        if (newConditions.isEmpty() || newConditions.last() != rule->getCondition())
            newConditions << rule->getCondition();
    }
    const bool same = rules.empty() && mRules.empty();
    mRules = std::move(rules);
    if (!same)
        notifyOwner(newConditions); // marks the owner's rules changed also when no name is left to check
}

void LeadRuleTable::addRule(const LeadRule& rule)
{
    mRules.push_back(std::make_unique<LeadRule>(rule));
    notifyOwner(&rule.getCondition());
}

int LeadRuleTable::removeRulesOfCondition(const QString& condition)
{
    // Sizes first, then the characters: most names differ in one of them, and no call is made for those.
    const int size = condition.size();
    const QChar* const chars = condition.constData();
    const auto named = [size, chars](const std::unique_ptr<LeadRule>& rule) {
        const QString& name = rule->getCondition();
        return name.size() == size
            && (name.constData() == chars || std::equal(chars, chars + size, name.constData()));
    };
    const auto first = std::find_if(mRules.begin(), mRules.end(), named);
    if (first == mRules.end())
        return 0;
    const size_t before = mRules.size();
    mRules.erase(std::remove_if(first, mRules.end(), named), mRules.end());
    const int removed = static_cast<int>(before - mRules.size());
    if (mOwner)
        mOwner->markRulesChanged();
    return removed;
}

int LeadRuleTable::renameCondition(const QString& oldName, const QString& newName)
{
    int renamed = 0;
    for (auto& rule : mRules) {
        if (rule->getCondition() == oldName) {
            rule->setCondition(newName);
            ++renamed;
        }
    }
    if (renamed > 0)
        notifyOwner();
    return renamed;
}

bool LeadRuleTable::sameContent(const LeadRuleTable& other) const
{
    if (mName != other.mName || mRules.size() != other.mRules.size())
        return false;
    for (size_t i = 0; i < mRules.size(); ++i)
        if (!mRules[i]->sameContent(*other.mRules[i]))
            return false;
    return true;
}

void LeadRuleTable::notifyOwner(const QString* condition)
{
    if (!mOwner)
        return;
    mOwner->markRulesChanged();
    if (condition) {
        mOwner->ensureCondition(*condition, mName);
        return;
    }
    for (const QString& name : conditionNamesInOrder())
        mOwner->ensureCondition(name, mName);
}

void LeadRuleTable::notifyOwner(const QStringList& conditions)
{
    if (!mOwner)
        return;
    mOwner->markRulesChanged();
    for (const QString& name : conditions)
        mOwner->ensureCondition(name, mName);
}

} // namespace BrimelGenerics
