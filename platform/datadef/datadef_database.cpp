/*
 * Maps rule types to names and back by position in one static list, so the order of the names must
 * stay equal to the numbers of RuleType.
 */
#include "datadef_database.h"

#include <QStringList>

namespace KVX4DataDef {

const QStringList& Database::dprsTypeNames()
{
    static const QStringList names{QStringLiteral("Component"), QStringLiteral("Fiducial"),
                                   QStringLiteral("Restrictions"), QStringLiteral("Testpoint"),
                                   QStringLiteral("Holes"), QStringLiteral("Ignore"), QStringLiteral("Label")};
    return names;
}

QString Database::dprsType2Name(RuleType type)
{
    const int index = static_cast<int>(type);
    // UnknownRuleType and stray casts must not reach at(), which requires a valid index.
    if (index < 0 || index >= dprsTypeNames().size())
        return QString();
    return dprsTypeNames().at(index);
}

RuleType Database::dprsName2Type(const QString& name)
{
    const int index = dprsTypeNames().indexOf(name);
    // "Holes" is found at index 4 and so gives rule type 4.
    return index < 0 ? UnknownRuleType : static_cast<RuleType>(index);
}

} // namespace KVX4DataDef
