#pragma once
// RowState: a copy of one rule-table row, kept to put the row back.
#include "kvx4ruletable_global.h"

#include <brimel_generics.h>

#include <QMap>
#include <QString>
#include <memory>

namespace KVX4RuleTable {

// One row as it was: its condition (terms, name, change mark) and, per rule table, its LeadRuleCondition
// with the rules. Both are copies of their own, never shared with the manager's rows, so a later edit of
// the row leaves them as they were.
struct RowState
{
    std::shared_ptr<const BrimelGenerics::Condition> condition;
    QMap<QString, std::shared_ptr<const BrimelGenerics::LeadRuleCondition>> entries;

    bool isValid() const { return condition != nullptr; }
    QString name() const { return condition ? condition->getName() : QString(); }
};

} // namespace KVX4RuleTable
