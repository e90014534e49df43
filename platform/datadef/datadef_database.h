#pragma once
// DPRS rule-type names.
#include "datadef_types.h"

#include <QString>

#include "kvx4datadef_export.h"

namespace KVX4DataDef {

// Converts between a DPRS rule type and its name ("Component", "Fiducial", "Restrictions", "Testpoint",
// "Holes", "Ignore", "Label"); names are compared case-sensitively.
class KVX4DATADEF_EXPORT Database
{
public:
    // The name of a DPRS rule type; empty for any value outside 0 to 6.
    static QString dprsType2Name(RuleType type);
    // The rule type of a name; UnknownRuleType for any other text (also another letter case).
    static RuleType dprsName2Type(const QString& name);
    // The seven names in rule-type order.
    static const QStringList& dprsTypeNames();
};

} // namespace KVX4DataDef
