/*
 * Hooks the JEDEC-names translator into the library's permitted options while the object is
 * constructed.
 */
#include "cmppermittedoptions.h"

#include <datadef_translators.h>

namespace KVX4RuleTable {

CmpPermittedOptions::CmpPermittedOptions()
{
    addTranslator(KVX4DataDef::NameTranslators::getJedecNamesTranslate());
}

CmpPermittedOptions::~CmpPermittedOptions() = default;

} // namespace KVX4RuleTable
