#pragma once
// CmpPermittedOptions: the permitted options of the classification table.
#include "kvx4ruletable_global.h"

#include <brimel_permitted_options.h>

namespace KVX4RuleTable {

// The permitted-options object of the classification manager. It carries no option rules of its own;
// it only lets the library match stored package-family codes by their display names (the JEDEC-names
// translator of the data-definition library).
class KVX4RULETABLE_EXPORT CmpPermittedOptions : public BrimelGenerics::PermittedOptions
{
public:
    CmpPermittedOptions();
    ~CmpPermittedOptions() override;
};

} // namespace KVX4RuleTable
