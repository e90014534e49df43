#pragma once
// Designs the service's tests run against, and the matching of rule conditions to their items.
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QString>
#include <memory>

#include "kvx4datadef_export.h"

namespace BrimelGenerics {
class Condition;
class Term;
}

namespace KVX4DataDef {

// One component or board item of a design: its name (refdes), its kind ("component", "fiducial",
// "testpoint", "hole", "feature", "label", ...) and its properties by name.
struct KVX4DATADEF_EXPORT DesignItem
{
    QString name;
    QString kind;
    QMap<QString, QJsonValue> properties;

    // The property of that name, ignoring case; an undefined value when absent.
    QJsonValue property(const QString& name) const;
};

// A design file (designs/<name>.json):
//   { "format": "kvx4-design", "version": 1, "name": text,
//     "components": [ { "refdes": text, "properties": { name: number | text | bool } } ],
//     "items":      [ { "name": text, "kind": text, "properties": { ... } } ] }
// "components" and "items" may be missing; components get the kind "component".
struct KVX4DATADEF_EXPORT Design
{
    QString name;
    QList<DesignItem> items; // components first, then the board items, in file order

    // Null, with `*error` naming the file and the place, for a file that cannot be read or is not a
    // design.
    static std::unique_ptr<Design> read(const QString& path, QString* error);
    static std::unique_ptr<Design> fromJson(const QByteArray& data, const QString& sourceName, QString* error);
};

// Whether items match rule conditions. A condition matches an item when each of its terms matches the
// item's property of the term's name:
// - "N/A" terms when the property is absent (or null or empty text); any other term needs the property;
// - list terms (type 1) when the value is one of the "|" entries, ignoring case ("!=": none of them);
// - numeric terms (2, 3, 4, 6, 7) by their operator: "<", ">", "<=", ">=" against the first value,
//   intervals with their brackets (open bounds for MININT/MAXINT), "=" and plain values as a list of
//   accepted values, "!=" as a list of refused ones; a term whose text does not parse matches nothing;
// - text terms (5, 9) when equal ignoring case, with "*" and "?" as wildcards ("!=": not equal).
// Terms of any other value type match nothing. A condition without terms matches every item.
class KVX4DATADEF_EXPORT DesignMatcher
{
public:
    static bool conditionMatches(const BrimelGenerics::Condition& condition, const DesignItem& item);
    static bool termMatches(const BrimelGenerics::Term& term, const DesignItem& item);
    // Wildcard match ignoring case: "*" any run of characters, "?" one character.
    static bool wildcardMatches(const QString& pattern, const QString& text);
};

} // namespace KVX4DataDef
