#pragma once
// Display texts of stored values and column names, from the language data of the service's data root.
#include <brimel_permitted_options.h>

#include "kvx4datadef_export.h"

namespace KVX4DataDef {

// Column name -> header text, from <lang>/all/qbx/display_names/columns.json of the service's data root;
// a column without a display name keeps its name. Both operations give the header text.
class KVX4DATADEF_EXPORT DisplayNamesTranslate : public BrimelGenerics::TranslateClass
{
public:
    DisplayNamesTranslate() = default;
    QString translate(const QString& value) const override;
    QString translateName(const QString& name) const override;
};

// The translators the permitted options match stored values with. Each is one static object that reads
// the language data of the current data root; a value without a display text comes back unchanged.
class KVX4DATADEF_EXPORT NameTranslators
{
public:
    // Package-family code ("so") -> name ("Small Outline"), from display_names/ctype_<code>.str.
    static BrimelGenerics::TranslateClass* getJedecNamesTranslate();
    // Lead-type / part-subtype code ("G") -> name ("Gullwing"), from display_names/ltype_<code>.str.
    static BrimelGenerics::TranslateClass* getPartSubtypeTranslate();
};

} // namespace KVX4DataDef
