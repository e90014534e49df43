#pragma once
// RuleFilter: which conditions a rule table model takes into its table.
#include "kvx4ruletable_global.h"

#include <QString>
#include <QStringList>
#include <brimel_string_list_filter.h>

namespace KVX4RuleTable {

class RuleTableModel;

// The editor's filter on condition names: while enabled, a model loading a table (applyToModel) shows
// only the rows whose condition name matches one of the filter's parameters. Without parameters it
// accepts nothing.
class KVX4RULETABLE_EXPORT RuleFilter : public BrimelGenerics::StringListFilter
{
public:
    explicit RuleFilter(const QString& text = QString());

    // True when the first value matches one of the parameters; false without parameters or values.
    bool accepts(const QStringList& values) override;
    ~RuleFilter() override;

    void setEnabled(bool enabled);
    bool isEnabled() const { return mEnabled; }
    // Binds the model to the supplier's table, with this filter's enabled flag.
    void applyToModel(RuleTableModel* model, const QString& supplier, const QString& tableName, bool reset);

private:
    bool mEnabled = false;
};

} // namespace KVX4RuleTable
