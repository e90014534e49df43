/*
 * Keeps an ordered list of shared rules and searches it from the front by name. Adding does not
 * look for duplicates, so several rules of one name can stand in the list until deleteRule() or
 * replaceRule() drops them. A change made to a rule through another holder's pointer shows here
 * without setting the change mark.
 */
#include "brimel_lead_rule_condition.h"

#include <algorithm>

namespace BrimelGenerics {

LeadRuleCondition::LeadRuleCondition(const QString& name)
    : mName(name)
{
}

LeadRuleCondition::LeadRuleCondition(const QString& name, int number, const LeadRuleCondition& other)
    : mName(name)
    , mNumber(number)
    , mDataChanged(true)
{
    mRules.reserve(other.mRules.size());
    for (const RulePtr& rule : other.mRules) {
        auto copy = std::make_shared<LeadRule>(*rule);
        // The fresh copy still shares its data with the source rule; setCondition() detaches it
        // first, so other's rule keeps its condition name.
        copy->setCondition(name);
        mRules.append(copy);
    }
}

LeadRuleCondition::~LeadRuleCondition() = default;

LeadRuleCondition::RulePtr LeadRuleCondition::getRule(const QString& name) const
{
    for (const RulePtr& rule : mRules)
        if (rule->getName().compare(name, Qt::CaseInsensitive) == 0)
            return rule;
    return nullptr;
}

void LeadRuleCondition::addRule(const RulePtr& rule)
{
    if (rule)
        mRules.append(rule);
}

void LeadRuleCondition::append(const QList<RulePtr>& rules)
{
    for (const RulePtr& rule : rules)
        addRule(rule);
}

bool LeadRuleCondition::deleteRule(const QString& name)
{
    const int before = mRules.size();
    mRules.erase(std::remove_if(mRules.begin(), mRules.end(),
                                [&name](const RulePtr& rule) {
                                    return rule->getName().compare(name, Qt::CaseInsensitive) == 0;
                                }),
                 mRules.end());
    // An unchanged size means nothing matched, and the change mark is left alone.
    if (mRules.size() == before)
        return false;
    mDataChanged = true;
    return true;
}

bool LeadRuleCondition::deleteRule(const LeadRule* rule)
{
    if (!rule)
        return false;
    const int before = mRules.size();
    // Compares addresses only, so another rule of equal name or content stays.
    mRules.erase(std::remove_if(mRules.begin(), mRules.end(),
                                [rule](const RulePtr& entry) { return entry.get() == rule; }),
                 mRules.end());
    if (mRules.size() == before)
        return false;
    mDataChanged = true;
    return true;
}

void LeadRuleCondition::replaceRule(const RulePtr& rule)
{
    if (!rule)
        return;
    mDataChanged = true;
    int first = -1;
    for (int i = 0; i < mRules.size();) {
        if (mRules.at(i)->getName().compare(rule->getName(), Qt::CaseInsensitive) == 0) {
            if (first < 0) {
                first = i;
                mRules[i] = rule;
                ++i;
            } else {
                // `i` stays put because the next rule has moved into this place. Replacing A in A,
                // B, A gives the new A, then B.
                mRules.removeAt(i);
            }
        } else {
            ++i;
        }
    }
    if (first < 0)
        mRules.append(rule);
}

void LeadRuleCondition::setRule(const RulePtr& rule)
{
    if (!rule)
        return;
    // Compares objects, not names. With B, X held and X renamed to B, both stay; replaceRule()
    // would put X in the first place and drop the rest of that name.
    for (const RulePtr& entry : mRules) {
        if (entry == rule) {
            mDataChanged = true;
            return;
        }
    }
    replaceRule(rule);
}

void LeadRuleCondition::resetDataChanged()
{
    mDataChanged = false;
}

} // namespace BrimelGenerics
