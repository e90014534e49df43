#pragma once
// Reading and writing rule sets as JSON files ("format": "kvx4-ruleset", "version": 1).
#include "brimel_lead_rules_set.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>

#include "brimelgenerics_export.h"

namespace BrimelGenerics {

// File format:
//   { "format": "kvx4-ruleset", "version": 1,
//     "terms":      { name: { "type": int, "options": [text...], "default": text } },
//     "ruleTerms":  { name: { same } },
//     "conditions": [ { "name", "priority", "editable",
//                       "terms": [ { "name", "type", "op" (EQ, CC, ...), "value", "default" } ] } ],
//     "tables":     { tableName: [ { "name", "condition", "type", "value" } ] } }
// Only "format" and "version" are required. Keys this library does not know are kept, at every
// level, in the objects' extraFields() and written back, so a round trip drops nothing.
// Tables come back in name order (JSON objects do not keep key order).
//
// Reading rejects (null result, `*error` naming the source and the place): malformed or truncated
// JSON (line, column and byte offset), a wrong "format" or "version", a missing or wrongly typed
// item, duplicate condition names, an unknown operator name, a rule naming a condition that
// "conditions" lacks, and a value that does not parse for its type.
// Writing refuses a set that reading would reject (non-parsing numeric value, rule of an unknown
// condition, empty or duplicate names): nothing is written then. write() is atomic (AtomicFileWriter):
// the file holds the old content or the new, never a torn one.
class BRIMELGENERICS_EXPORT RuleSetJson
{
public:
    static std::unique_ptr<LeadRulesSet> read(const QString& path, QString* error = nullptr);
    static bool write(const LeadRulesSet& ruleSet, const QString& path, QString* error = nullptr);

    // `sourceName` names the data in error texts (a file name).
    static std::unique_ptr<LeadRulesSet> fromJson(const QByteArray& data, const QString& sourceName,
                                                  QString* error = nullptr);
    // Indented UTF-8 JSON; a null QByteArray when the set cannot be written (see above).
    static QByteArray toJson(const LeadRulesSet& ruleSet, QString* error = nullptr);
    // Takes the text in pieces, in order; false refuses the piece and stops the handing on.
    using TextSink = std::function<bool(const char* data, qint64 size)>;
    // The text of toJson handed to `sink` piece by piece as it is made, never held whole. False when the
    // sink refused a piece, or when the set cannot be written (`error` then says why as for toJson, and
    // what the sink took is no whole document).
    static bool writeTo(const LeadRulesSet& ruleSet, const TextSink& sink, QString* error = nullptr);

    // Whether a set can be written; the first problem in `*error`.
    static bool validate(const LeadRulesSet& ruleSet, QString* error = nullptr);

    static constexpr const char* kFormat = "kvx4-ruleset";
    static constexpr int kVersion = 1;
};

} // namespace BrimelGenerics
