#pragma once
// SolderingPermittedOptions: the option rules of the soldering table.
#include "kvx4ruletable_global.h"

#include <brimel_permitted_options.h>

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
};

} // namespace KVX4RuleTable
