/*
 * Matches a condition name against the filter's parameters, and passes the enabled flag on to a
 * model when binding it to a table through setSupplier().
 */
#include "rulefilter.h"

#include "kvx4_modules.h"
#include "ruletablemodel.h"

#include <gen_services.h>

namespace KVX4RuleTable {

RuleFilter::RuleFilter(const QString& text)
    : BrimelGenerics::StringListFilter(text)
{
}

RuleFilter::~RuleFilter() = default;

bool RuleFilter::accepts(const QStringList& values)
{
    const int count = getFilterParamCount();
    if (count == 0 || values.isEmpty())
        return false;
    const QString& value = values.first();
    for (int index = 0; index < count; ++index) {
        // One matching parameter is enough; the ones after it are not tried.
        if (matchesFilterParam(value, index))
            return true;
    }
    return false;
}

void RuleFilter::setEnabled(bool enabled)
{
    // This alone tells no model; applyToModel() hands the flag on.
    mEnabled = enabled;
}

void RuleFilter::applyToModel(RuleTableModel* model, const QString& supplier, const QString& tableName, bool reset)
{
    if (!KVX4_SOFT_CHECK(Module::RuleTableWidgets, model != 0))
        return;
    model->setSupplier(supplier, tableName, reset, mEnabled);
}

} // namespace KVX4RuleTable
