#pragma once
// SolderingPermittedOptions: the option rules of the soldering table.
#include "kvx4ruletable_global.h"

#include <brimel_permitted_options.h>

#include <QHash>
#include <QSet>
#include <QStringList>

namespace KVX4RuleTable {

// The permitted-options object of the soldering manager: twelve option rules tie the lead-form,
// flat-lug, subtype, formation, package-type and pull-back choices and the six fillet columns to the
// row's lead type (and, for the fillets, to its lead form, pull-back and formation). Stored lead-type
// codes are also matched by their display names (the part-subtype translator).
class KVX4RULETABLE_EXPORT SolderingPermittedOptions : public BrimelGenerics::PermittedOptions
{
public:
    SolderingPermittedOptions();
    ~SolderingPermittedOptions() override;

    void addRule(const BrimelGenerics::OptionRule* rule) override;
    // False for a column no rule governs: every value of it is permitted, whatever the row holds.
    bool governs(const QString& column) const { return mGoverned.contains(column); }
    // True when a rule of the column looks at the value of `name` (or `name` is the column itself),
    // compared ignoring case: the row values a check of the column needs.
    bool reads(const QString& column, const QString& name) const;

private:
    QSet<QString> mGoverned;
    // Governed column -> the names of the columns its rules look at, and its own, each once ignoring
    // case. A handful per column: compared in place, as a painted cell asks for every column.
    QHash<QString, QStringList> mRead;
};

} // namespace KVX4RuleTable
