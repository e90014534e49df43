#include "brimel_rule_set_json.h"
#include "brimel_atomic_file_writer.h"
#include "brimel_util_helpers.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QSet>
#include <QVector>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <cstring>
#include <limits>
#include <system_error>
#include <thread>

#include <rapidjson/document.h>
#include <rapidjson/reader.h>

namespace BrimelGenerics {

namespace {

const QLatin1String kFormatKey("format");
const QLatin1String kVersionKey("version");
const QLatin1String kTermsKey("terms");
const QLatin1String kRuleTermsKey("ruleTerms");
const QLatin1String kConditionsKey("conditions");
const QLatin1String kTablesKey("tables");
const QLatin1String kNameKey("name");
const QLatin1String kTypeKey("type");
const QLatin1String kOptionsKey("options");
const QLatin1String kDefaultKey("default");
const QLatin1String kPriorityKey("priority");
const QLatin1String kEditableKey("editable");
const QLatin1String kOpKey("op");
const QLatin1String kValueKey("value");
const QLatin1String kConditionKey("condition");

// The nesting the Qt parser accepts; deeper documents are left to it (it rejects them).
constexpr int kNestingLimit = 1024;

// A failure while reading: the place in the file and what is wrong there.
struct ReadError
{
    QString text;
};

QString quoted(const QString& text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// ---- reading: one walk over either parser's document
//
// A backend gives the walk a node type and these operations. Object members behave as in a
// QJsonObject: a key given twice keeps its last value, and members are listed sorted by key.

struct QtBackend
{
    using Node = QJsonValue;

    static bool absent(const Node& v) { return v.isUndefined(); }
    static bool isObject(const Node& v) { return v.isObject(); }
    static bool isArray(const Node& v) { return v.isArray(); }
    static bool isString(const Node& v) { return v.isString(); }
    static bool isNumber(const Node& v) { return v.isDouble(); }
    static bool isBool(const Node& v) { return v.isBool(); }
    static bool isNull(const Node& v) { return v.isNull(); }
    static QString text(const Node& v) { return v.toString(); }
    static double number(const Node& v) { return v.toDouble(); }
    static bool boolean(const Node& v) { return v.toBool(); }
    static int size(const Node& array) { return array.toArray().size(); }
    static Node at(const Node& array, int i) { return array.toArray().at(i); }

    static QVector<QPair<QString, Node>> members(const Node& value)
    {
        const QJsonObject object = value.toObject();
        QVector<QPair<QString, Node>> result;
        result.reserve(object.size());
        for (auto it = object.begin(); it != object.end(); ++it)
            result.append(qMakePair(it.key(), it.value()));
        return result;
    }

    // The values of the keys in `keys` (absent ones undefined); true when the object has other keys.
    template <size_t N>
    static bool pick(const Node& value, const QLatin1String (&keys)[N], Node (&values)[N])
    {
        const QJsonObject object = value.toObject();
        int present = 0;
        for (size_t k = 0; k < N; ++k) {
            values[k] = object.value(keys[k]);
            present += values[k].isUndefined() ? 0 : 1;
        }
        return present != object.size();
    }

    template <size_t N>
    static QJsonObject extraKeys(const Node& value, const QLatin1String (&known)[N])
    {
        const QJsonObject object = value.toObject();
        // Most objects hold known keys only: nothing to copy and take apart then.
        if (object.size() <= int(N)) {
            int present = 0;
            for (QLatin1String key : known)
                present += object.contains(key) ? 1 : 0;
            if (present == object.size())
                return QJsonObject();
        }
        QJsonObject extra = object;
        for (QLatin1String key : known)
            extra.remove(key);
        // A key that only its opening U+FEFF told from a known one is lost with it.
        extra = canonical(extra).toObject();
        for (QLatin1String key : known)
            extra.remove(key);
        return extra;
    }

    // The parsed document keeps each text as it came; QJsonObject hands keys and texts out through
    // QString::fromUtf8, which drops a U+FEFF that opens them. The copy holds what it hands out, so the
    // set equals the one its written file reads back as.
    static QJsonValue canonical(const QJsonValue& value)
    {
        if (value.isString())
            return value.toString();
        if (value.isArray()) {
            QJsonArray array;
            for (const QJsonValue& item : value.toArray())
                array.append(canonical(item));
            return array;
        }
        if (value.isObject()) {
            const QJsonObject object = value.toObject();
            QJsonObject copy;
            for (auto it = object.begin(); it != object.end(); ++it)
                copy.insert(it.key(), canonical(it.value()));
            return copy;
        }
        return value;
    }
};

struct RapidBackend
{
    using Node = const rapidjson::Value*;

    static bool absent(Node v) { return v == nullptr; }
    static bool isObject(Node v) { return v && v->IsObject(); }
    static bool isArray(Node v) { return v && v->IsArray(); }
    static bool isString(Node v) { return v && v->IsString(); }
    static bool isNumber(Node v) { return v && v->IsNumber(); }
    static bool isBool(Node v) { return v && v->IsBool(); }
    static bool isNull(Node v) { return v && v->IsNull(); }
    // QString::fromUtf8 drops a U+FEFF that opens its input; in a JSON text it is a character of the
    // string and is kept (an unknown key "\uFEFFpriority" stays other than "priority").
    static QString text(Node v)
    {
        if (!v || !v->IsString())
            return QString();
        const char* bytes = v->GetString();
        int size = int(v->GetStringLength());
        if (size < 3 || std::memcmp(bytes, "\xEF\xBB\xBF", 3) != 0)
            return QString::fromUtf8(bytes, size);
        QString result;
        while (size >= 3 && std::memcmp(bytes, "\xEF\xBB\xBF", 3) == 0) {
            result += QChar(QChar::ByteOrderMark);
            bytes += 3;
            size -= 3;
        }
        return result + QString::fromUtf8(bytes, size);
    }
    static double number(Node v) { return v && v->IsNumber() ? v->GetDouble() : 0.0; }
    static bool boolean(Node v) { return v && v->IsBool() && v->GetBool(); }

    static bool sameKey(const rapidjson::Value& name, QLatin1String key)
    {
        return name.GetStringLength() == rapidjson::SizeType(key.size())
            && std::memcmp(name.GetString(), key.data(), size_t(key.size())) == 0;
    }

    static int size(Node array) { return isArray(array) ? int(array->Size()) : 0; }
    static Node at(Node array, int i) { return &(*array)[rapidjson::SizeType(i)]; }

    static QVector<QPair<QString, Node>> members(Node object)
    {
        QVector<QPair<QString, Node>> result;
        if (!isObject(object))
            return result;
        result.reserve(int(object->MemberCount()));
        for (auto it = object->MemberBegin(); it != object->MemberEnd(); ++it)
            result.append(qMakePair(text(&it->name), Node(&it->value)));
        std::stable_sort(result.begin(), result.end(),
                         [](const QPair<QString, Node>& a, const QPair<QString, Node>& b) { return a.first < b.first; });
        // A key given twice keeps its last value.
        int kept = 0;
        for (int i = 0; i < result.size(); ++i) {
            if (kept > 0 && result.at(kept - 1).first == result.at(i).first)
                result[kept - 1] = result.at(i);
            else
                result[kept++] = result.at(i);
        }
        result.resize(kept);
        return result;
    }

    static QJsonValue toQt(const rapidjson::Value& v)
    {
        switch (v.GetType()) {
        case rapidjson::kNullType: return QJsonValue(QJsonValue::Null);
        case rapidjson::kFalseType: return false;
        case rapidjson::kTrueType: return true;
        case rapidjson::kStringType: return text(&v);
        case rapidjson::kNumberType:
            if (v.IsInt64())
                return QJsonValue(qint64(v.GetInt64()));
            return v.GetDouble();
        case rapidjson::kArrayType: {
            QJsonArray array;
            for (rapidjson::SizeType i = 0; i < v.Size(); ++i)
                array.append(toQt(v[i]));
            return array;
        }
        case rapidjson::kObjectType: {
            QJsonObject object;
            for (auto it = v.MemberBegin(); it != v.MemberEnd(); ++it)
                object.insert(text(&it->name), toQt(it->value));
            return object;
        }
        }
        return QJsonValue();
    }

    // The values of the keys in `keys` (a key given twice: its last value; absent: null), in one pass
    // over the members of an object; true when the object has other keys.
    template <size_t N>
    static bool pick(Node object, const QLatin1String (&keys)[N], Node (&values)[N])
    {
        for (Node& value : values)
            value = nullptr;
        bool others = false;
        for (auto it = object->MemberBegin(); it != object->MemberEnd(); ++it) {
            size_t k = 0;
            while (k < N && !sameKey(it->name, keys[k]))
                ++k;
            if (k < N)
                values[k] = &it->value;
            else
                others = true;
        }
        return others;
    }

    template <size_t N>
    static QJsonObject extraKeys(Node object, const QLatin1String (&known)[N])
    {
        QJsonObject extra;
        if (!isObject(object))
            return extra;
        for (auto it = object->MemberBegin(); it != object->MemberEnd(); ++it) {
            const bool isKnown = std::any_of(std::begin(known), std::end(known),
                                             [&](QLatin1String key) { return sameKey(it->name, key); });
            if (!isKnown)
                extra.insert(text(&it->name), toQt(it->value));
        }
        return extra;
    }
};

// Texts of places in the file are made only for a failure: a `Where` is a callable giving the text.
template <class J>
struct Walk
{
    using Node = typename J::Node;

    static bool isInteger(const Node& value)
    {
        if (!J::isNumber(value))
            return false;
        const double number = J::number(value);
        return std::floor(number) == number && number >= std::numeric_limits<int>::min()
            && number <= std::numeric_limits<int>::max();
    }

    // A member's value (absent: *present false, 0).
    template <class Where>
    static int requireInt(const Node& value, QLatin1String key, const Where& where, bool* present)
    {
        *present = !J::absent(value);
        if (J::absent(value))
            return 0;
        if (!isInteger(value))
            throw ReadError{QStringLiteral("%1: %2 must be a whole number").arg(where(), quoted(key))};
        return int(J::number(value));
    }

    template <class Where>
    static QString requireString(const Node& value, QLatin1String key, const Where& where, bool optional = false)
    {
        if (J::absent(value)) {
            if (optional)
                return QString();
            throw ReadError{QStringLiteral("%1: missing %2").arg(where(), quoted(key))};
        }
        if (!J::isString(value))
            throw ReadError{QStringLiteral("%1: %2 must be a text").arg(where(), quoted(key))};
        return J::text(value);
    }

    template <class Where>
    static QString requireName(const Node& value, QLatin1String key, const Where& where)
    {
        QString name = requireString(value, key, where);
        if (name.isEmpty())
            throw ReadError{QStringLiteral("%1: %2 must not be empty").arg(where(), quoted(key))};
        return name;
    }

    template <class Where>
    static void requireObject(const Node& value, const Where& where)
    {
        if (!J::isObject(value))
            throw ReadError{QStringLiteral("%1 must be an object").arg(where())};
    }

    template <class Where>
    static void requireArray(const Node& value, const Where& where)
    {
        if (!J::isArray(value))
            throw ReadError{QStringLiteral("%1 must be an array").arg(where())};
    }

    static void readDefinitions(const Node& value, QLatin1String key, LeadRulesSet& set, bool ruleTerms)
    {
        static const QLatin1String kKeys[] = {kTypeKey, kOptionsKey, kDefaultKey};
        if (J::absent(value))
            return;
        requireObject(value, [&] { return quoted(key); });
        QSet<QString> seen;
        for (const auto& entryPair : J::members(value)) {
            const QString& name = entryPair.first;
            const Node& entry = entryPair.second;
            const auto where = [&] { return QStringLiteral("%1 %2").arg(quoted(key), quoted(name)); };
            if (name.isEmpty())
                throw ReadError{QStringLiteral("%1: empty name").arg(where())};
            if (seen.contains(name.toLower()))
                throw ReadError{QStringLiteral("%1: defined twice (names ignore case)").arg(where())};
            seen.insert(name.toLower());
            requireObject(entry, where);
            Node fields[3];
            const bool others = J::pick(entry, kKeys, fields);
            TermDefinition definition;
            bool hasType = false;
            const int type = requireInt(fields[0], kTypeKey, where, &hasType);
            if (hasType)
                definition.type = type;
            const Node& options = fields[1];
            if (!J::absent(options)) {
                requireArray(options, [&] { return where() + QStringLiteral(" \"options\""); });
                const int count = J::size(options);
                definition.options.reserve(count);
                for (int i = 0; i < count; ++i) {
                    const Node option = J::at(options, i);
                    if (!J::isString(option))
                        throw ReadError{QStringLiteral("%1: \"options\"[%2] must be a text").arg(where()).arg(i)};
                    definition.options << J::text(option);
                }
            }
            definition.defaultValue = requireString(fields[2], kDefaultKey, where, true);
            if (others)
                definition.extra = J::extraKeys(entry, kKeys);
            if (ruleTerms)
                set.addRuleTerm(name, definition);
            else
                set.addTerm(name, definition);
        }
    }

    template <class Where>
    static Term readTerm(const Node& object, const Where& where, const LeadRulesSet& set)
    {
        static const QLatin1String kKeys[] = {kNameKey, kTypeKey, kOpKey, kValueKey, kDefaultKey};
        requireObject(object, where);
        Node fields[5];
        const bool others = J::pick(object, kKeys, fields);
        const QString name = requireName(fields[0], kNameKey, where);
        const auto place = [&] { return QStringLiteral("%1 (%2)").arg(where(), quoted(name)); };
        bool hasType = false;
        int type = requireInt(fields[1], kTypeKey, place, &hasType);
        if (!hasType) {
            const TermDefinition* definition = set.getTermDefinition(name);
            type = definition ? definition->type : static_cast<int>(TermList);
        }
        OpCode op = OpNone;
        const Node& opValue = fields[2];
        if (!J::absent(opValue)) {
            if (!J::isString(opValue))
                throw ReadError{QStringLiteral("%1: \"op\" must be a text").arg(place())};
            bool known = false;
            const QString opName = J::text(opValue);
            op = Term::opCodeFromName(opName, &known);
            if (!known)
                throw ReadError{QStringLiteral("%1: unknown operator %2").arg(place(), quoted(opName))};
        }
        QString text;
        const Node& valueField = fields[3];
        if (J::isNumber(valueField))
            text = Term::numberText(J::number(valueField));
        else if (!J::absent(valueField))
            text = requireString(valueField, kValueKey, place);
        Term term(name, type, op, text, requireString(fields[4], kDefaultKey, place, true));
        if (!term.isValueValid())
            throw ReadError{QStringLiteral("%1: value %2 does not parse for type %3").arg(place(), quoted(text)).arg(type)};
        if (others)
            term.setExtraFields(J::extraKeys(object, kKeys));
        return term;
    }

    static void readConditions(const Node& value, LeadRulesSet& set)
    {
        static const QLatin1String kKeys[] = {kNameKey, kPriorityKey, kEditableKey, kTermsKey};
        if (J::absent(value))
            return;
        requireArray(value, [] { return quoted(kConditionsKey); });
        const int count = J::size(value);
        for (int i = 0; i < count; ++i) {
            const auto where = [i] { return QStringLiteral("\"conditions\"[%1]").arg(i); };
            const Node object = J::at(value, i);
            requireObject(object, where);
            Node fields[4];
            const bool others = J::pick(object, kKeys, fields);
            const QString name = requireName(fields[0], kNameKey, where);
            const auto place = [&] { return QStringLiteral("%1 (%2)").arg(where(), quoted(name)); };
            if (set.hasCondition(name))
                throw ReadError{QStringLiteral("%1: a condition of that name comes earlier").arg(place())};
            bool hasPriority = false;
            int priority = requireInt(fields[1], kPriorityKey, place, &hasPriority);
            if (!hasPriority)
                priority = i + 1;
            Condition condition(name, priority);
            const Node& editable = fields[2];
            if (!J::absent(editable)) {
                if (!J::isBool(editable))
                    throw ReadError{QStringLiteral("%1: \"editable\" must be true or false").arg(place())};
                condition.setEditable(J::boolean(editable));
            }
            const Node& terms = fields[3];
            if (!J::absent(terms)) {
                requireArray(terms, [&] { return place() + QStringLiteral(" \"terms\""); });
                const int termCount = J::size(terms);
                condition.reserveTerms(termCount);
                for (int t = 0; t < termCount; ++t) {
                    Term term = readTerm(J::at(terms, t), [&] { return QStringLiteral("%1 \"terms\"[%2]").arg(place()).arg(t); },
                                         set);
                    if (!condition.addNewTerm(std::move(term)))
                        throw ReadError{QStringLiteral("%1 \"terms\"[%2]: a term %3 comes earlier (names ignore case)")
                                            .arg(place()).arg(t).arg(quoted(term.getName()))};
                }
            }
            if (others)
                condition.setExtraFields(J::extraKeys(object, kKeys));
            set.addCondition(std::move(condition));
        }
    }

    // `order`: the names of the set's conditions in the order they were read.
    static void readTables(const Node& value, LeadRulesSet& set, const QStringList& order)
    {
        static const QLatin1String kKeys[] = {kNameKey, kConditionKey, kTypeKey, kValueKey};
        if (J::absent(value))
            return;
        requireObject(value, [] { return quoted(kTablesKey); });
        for (const auto& tablePair : J::members(value)) {
            const QString& tableName = tablePair.first;
            const Node& rules = tablePair.second;
            const auto tableWhere = [&] { return QStringLiteral("\"tables\" %1").arg(quoted(tableName)); };
            if (tableName.isEmpty())
                throw ReadError{QStringLiteral("%1: empty table name").arg(tableWhere())};
            requireArray(rules, tableWhere);
            const int count = J::size(rules);
            std::vector<std::unique_ptr<LeadRule>> list;
            list.reserve(size_t(count));
            // The rules of a condition mostly come together, and the conditions mostly in the order
            // they were read: the last condition found, and the one after it is guessed next.
            QString known;
            int next = 0;
            for (int i = 0; i < count; ++i) {
                const auto where = [&] { return QStringLiteral("%1[%2]").arg(tableWhere()).arg(i); };
                const Node object = J::at(rules, i);
                requireObject(object, where);
                Node fields[4];
                const bool others = J::pick(object, kKeys, fields);
                const QString name = requireName(fields[0], kNameKey, where);
                const auto place = [&] { return QStringLiteral("%1 (%2)").arg(where(), quoted(name)); };
                const QString condition = requireName(fields[1], kConditionKey, place);
                if (condition != known) {
                    if (next < order.size() && condition == order.at(next))
                        ++next;
                    else if (!set.hasCondition(condition))
                        throw ReadError{QStringLiteral("%1: condition %2 is not among \"conditions\"").arg(place(), quoted(condition))};
                    known = condition;
                }
                bool hasType = false;
                int type = requireInt(fields[2], kTypeKey, place, &hasType);
                if (!hasType) {
                    const TermDefinition* definition = set.getLeadRuleTermDefinition(name);
                    type = definition ? definition->type : static_cast<int>(TermString);
                }
                QVariant ruleValue;
                const Node& field = fields[3];
                if (J::isString(field)) {
                    const QString text = J::text(field);
                    ruleValue = text;
                    QVector<double> numbers;
                    if (isNumericTermType(type) && !Term::parseNumericText(text, type, &numbers))
                        throw ReadError{QStringLiteral("%1: value %2 does not parse for type %3")
                                            .arg(place(), quoted(text)).arg(type)};
                } else if (J::isNumber(field)) {
                    ruleValue = J::number(field);
                } else if (J::isBool(field)) {
                    if (isNumericTermType(type))
                        throw ReadError{QStringLiteral("%1: a true/false value does not fit type %2").arg(place()).arg(type)};
                    ruleValue = J::boolean(field);
                } else if (J::absent(field) || J::isNull(field)) {
                    ruleValue = QStringLiteral("");
                } else {
                    throw ReadError{QStringLiteral("%1: \"value\" must be a text, a number or true/false").arg(place())};
                }
                auto rule = std::make_unique<LeadRule>(name, ruleValue, condition, type);
                if (others)
                    rule->setExtraFields(J::extraKeys(object, kKeys));
                list.push_back(std::move(rule));
            }
            set.addLeadRuleTable(tableName)->takeRules(std::move(list), true);
        }
    }

    // The rule set of a parsed top-level object; throws ReadError.
    static std::unique_ptr<LeadRulesSet> readRoot(const Node& root)
    {
        static const QLatin1String kKeys[] = {kFormatKey, kVersionKey, kTermsKey, kRuleTermsKey, kConditionsKey, kTablesKey};
        Node fields[6];
        const bool others = J::pick(root, kKeys, fields);
        const Node& format = fields[0];
        if (!J::isString(format) || J::text(format) != QLatin1String(RuleSetJson::kFormat))
            throw ReadError{J::absent(format)
                                ? QStringLiteral("missing \"format\" (expected \"%1\")").arg(QLatin1String(RuleSetJson::kFormat))
                                : QStringLiteral("\"format\" is not \"%1\"").arg(QLatin1String(RuleSetJson::kFormat))};
        const Node& version = fields[1];
        if (J::absent(version))
            throw ReadError{QStringLiteral("missing \"version\"")};
        if (!isInteger(version) || int(J::number(version)) != RuleSetJson::kVersion)
            throw ReadError{QStringLiteral("unsupported \"version\" %1 (expected %2)")
                                .arg(J::isNumber(version) ? QString::number(J::number(version), 'g', 15)
                                                          : QStringLiteral("(not a number)"))
                                .arg(RuleSetJson::kVersion)};

        auto set = std::make_unique<LeadRulesSet>();
        readDefinitions(fields[2], kTermsKey, *set, false);
        readDefinitions(fields[3], kRuleTermsKey, *set, true);
        readConditions(fields[4], *set);
        readTables(fields[5], *set, set->conditionNames());
        if (others)
            set->setExtraFields(J::extraKeys(root, kKeys));
        set->reset_changed();
        return set;
    }
};

void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

// Whether a text holds a UTF-16 surrogate encoded as UTF-8: what the streaming parser makes of a lone
// low-surrogate escape ("\udc00"), which has no UTF-8 form. Such a document is left to the Qt parser.
bool hasEncodedSurrogate(const char* text, size_t length)
{
    const char* end = text + length;
    while (const void* found = std::memchr(text, 0xED, size_t(end - text))) {
        const char* at = static_cast<const char*>(found);
        if (at + 1 < end && static_cast<unsigned char>(at[1]) >= 0xA0)
            return true;
        text = at + 1;
    }
    return false;
}

// Whether the parser's texts may hold an encoded surrogate: they come only from a 0xED byte or from a
// "\u" escape of D800 to DFFF (a pair of them is written as one 4-byte character).
bool mayHoldEncodedSurrogate(const char* text, size_t length)
{
    if (std::memchr(text, 0xED, length))
        return true;
    const char* const end = text + length;
    const char* at = text;
    while (at < end && (at = static_cast<const char*>(std::memchr(at, '\\', size_t(end - at))))) {
        if (end - at >= 3 && at[1] == 'u' && (at[2] == 'd' || at[2] == 'D'))
            return true;
        at += 2; // past the escaped character, so an escaped backslash is not taken for the start of one
    }
    return false;
}

// Hands the SAX events of the streaming parser to the document, refusing nesting the Qt parser refuses.
struct DepthLimitedHandler
{
    rapidjson::Document& document;
    bool checkSurrogates = true;
    int depth = 0;

    bool Null() { return document.Null(); }
    bool Bool(bool b) { return document.Bool(b); }
    bool Int(int i) { return document.Int(i); }
    bool Uint(unsigned u) { return document.Uint(u); }
    bool Int64(int64_t i) { return document.Int64(i); }
    bool Uint64(uint64_t u) { return document.Uint64(u); }
    // A zero may be an underflow, which the Qt parser refuses: such a document is left to it.
    bool Double(double d) { return d != 0.0 && std::isfinite(d) && document.Double(d); }
    bool RawNumber(const char* text, rapidjson::SizeType length, bool copy) { return document.RawNumber(text, length, copy); }
    bool String(const char* text, rapidjson::SizeType length, bool copy)
    {
        return !(checkSurrogates && hasEncodedSurrogate(text, length)) && document.String(text, length, copy);
    }
    bool Key(const char* text, rapidjson::SizeType length, bool copy)
    {
        return !(checkSurrogates && hasEncodedSurrogate(text, length)) && document.Key(text, length, copy);
    }
    bool StartObject() { return ++depth <= kNestingLimit && document.StartObject(); }
    bool EndObject(rapidjson::SizeType count) { --depth; return document.EndObject(count); }
    bool StartArray() { return ++depth <= kNestingLimit && document.StartArray(); }
    bool EndArray(rapidjson::SizeType count) { --depth; return document.EndArray(count); }
};

enum class FastRead { Done, LeftToQt };

// Reads with the streaming, in-situ parser. Input it does not take as a plain top-level object
// (a syntax error, text the Qt parser is more lenient about, a NUL byte, deep nesting) is left to
// the Qt parser, so what is accepted and the error texts stay as they were.
FastRead readFast(const QByteArray& data, const QString& source, QString* error, std::unique_ptr<LeadRulesSet>* result)
{
    const char* begin = data.constData();
    qsizetype size = data.size();
    if (size >= 3 && std::memcmp(begin, "\xEF\xBB\xBF", 3) == 0) {
        begin += 3;
        size -= 3;
    }
    if (size == 0 || std::memchr(begin, 0, size_t(size)))
        return FastRead::LeftToQt;
    // The parser writes the unescaped texts into its buffer: a copy, ending in NULs. Its UTF-8 check
    // reads all the continuation bytes a lead byte announces (up to three) before it judges them, also
    // past the end of a document cut off inside a character: those reads must stay in the buffer.
    constexpr int kEndPadding = 4;
    QByteArray buffer(int(size) + kEndPadding, '\0');
    std::memcpy(buffer.data(), begin, size_t(size));
    const bool checkSurrogates = mayHoldEncodedSurrogate(begin, size_t(size));
    rapidjson::Document document;
    bool parsed = false;
    auto generate = [&](rapidjson::Document& target) {
        DepthLimitedHandler handler{target, checkSurrogates};
        rapidjson::InsituStringStream stream(buffer.data());
        rapidjson::Reader reader;
        constexpr unsigned kFlags = rapidjson::kParseInsituFlag | rapidjson::kParseValidateEncodingFlag
            | rapidjson::kParseFullPrecisionFlag | rapidjson::kParseIterativeFlag;
        parsed = !reader.Parse<kFlags>(stream, handler).IsError();
        return parsed;
    };
    document.Populate(generate);
    if (!parsed || !document.IsObject())
        return FastRead::LeftToQt;
    try {
        *result = Walk<RapidBackend>::readRoot(&document);
    } catch (const ReadError& failure) {
        setError(error, QStringLiteral("%1: %2").arg(source, failure.text));
        result->reset();
    }
    return FastRead::Done;
}

std::unique_ptr<LeadRulesSet> readWithQt(const QByteArray& data, const QString& source, QString* error)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(data, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        setError(error, QStringLiteral("%1: JSON parse error at %2: %3")
                            .arg(source, UtilHelpers::placeText(data, parseError.offset), parseError.errorString()));
        return nullptr;
    }
    if (!document.isObject()) {
        setError(error, QStringLiteral("%1: the top level must be a JSON object").arg(source));
        return nullptr;
    }
    try {
        return Walk<QtBackend>::readRoot(QJsonValue(document.object()));
    } catch (const ReadError& failure) {
        setError(error, QStringLiteral("%1: %2").arg(source, failure.text));
        return nullptr;
    }
}

// ---- writing

// The JSON kind of a rule value; false for a value no file can hold.
enum class RuleValueKind { Text, Bool, Number };

bool ruleValueKind(const QVariant& value, RuleValueKind* kind)
{
    if (!value.isValid() || value.isNull()) {
        *kind = RuleValueKind::Text;
        return true;
    }
    switch (value.userType()) {
    case QMetaType::QString:
        *kind = RuleValueKind::Text;
        return true;
    case QMetaType::Bool:
        *kind = RuleValueKind::Bool;
        return true;
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Double: case QMetaType::Float: case QMetaType::Long: case QMetaType::ULong:
    case QMetaType::Short: case QMetaType::UShort:
        *kind = RuleValueKind::Number;
        return qIsFinite(value.toDouble());
    default:
        return false;
    }
}

// A streaming writer of the indented form QJsonDocument writes (four spaces a level, "key": value,
// an empty container over two lines, the same escapes and numbers), so a file comes out byte for
// byte as before. Members must be handed over sorted by key, as a QJsonObject keeps them.
class JsonStream
{
public:
    // `depth`: the containers the text written goes into (a part of a document written apart);
    // `continuing`: whether the innermost holds items before it.
    explicit JsonStream(int expectedSize, int depth = 0, bool continuing = true)
        : mCounts(size_t(depth), 1)
    {
        if (!continuing && depth > 0)
            mCounts.back() = 0;
        mOut.resize(qMax(expectedSize, 4096));
    }
    // A stream that hands its text to `sink` in pieces of about kSinkPiece bytes instead of holding it.
    explicit JsonStream(const RuleSetJson::TextSink& sink)
        : mSink(&sink)
    {
        mOut.resize(2 * kSinkPiece);
    }

    // The text of a part written apart, as it is; `items`: how many items of the innermost container
    // it holds. A stream with a sink hands it on without copying it.
    void append(const JsonStream& part, int items = 0)
    {
        if (mSink) {
            flush();
            send(part.mOut.constData(), part.mSize);
        } else {
            append(part.mOut.constData(), part.mSize);
        }
        if (!mCounts.empty())
            mCounts.back() += items;
    }

    QByteArray finish()
    {
        put('\n');
        mOut.resize(mSize);
        return std::move(mOut);
    }
    // For a stream with a sink: the end of the text handed on; false when the sink refused a piece.
    bool finishToSink()
    {
        put('\n');
        flush();
        return !mSinkRefused;
    }

    void beginObject() { begin('{'); }
    void endObject() { end('}'); }
    void beginArray() { begin('['); }
    void endArray() { end(']'); }

    // Starts an array element.
    void element() { separate(); }
    // Starts an object member; `key` as text.
    void key(QLatin1String key)
    {
        separate();
        char* out = reserve(key.size() + 4);
        *out++ = '"';
        std::memcpy(out, key.data(), size_t(key.size()));
        out += key.size();
        *out++ = '"';
        *out++ = ':';
        *out++ = ' ';
        mSize = int(out - mOut.data());
    }
    void key(const QString& key)
    {
        separate();
        string(key);
        append(": ", 2);
    }

    void string(const QString& text)
    {
        const ushort* src = reinterpret_cast<const ushort*>(text.constData());
        const ushort* const srcEnd = src + text.size();
        // At most 6 bytes an UTF-16 unit (an escape), plus the quotes.
        char* out = reserve(int(text.size()) * 6 + 2);
        *out++ = '"';
        while (src != srcEnd) {
            const ushort u = *src++;
            if (u < 0x80) {
                if (u >= 0x20 && u != '"' && u != '\\') {
                    *out++ = char(u);
                    continue;
                }
                *out++ = '\\';
                switch (u) {
                case '"': *out++ = '"'; break;
                case '\\': *out++ = '\\'; break;
                case '\b': *out++ = 'b'; break;
                case '\f': *out++ = 'f'; break;
                case '\n': *out++ = 'n'; break;
                case '\r': *out++ = 'r'; break;
                case '\t': *out++ = 't'; break;
                default: out = unicodeEscape(out, u); break;
                }
            } else if (u < 0x800) {
                *out++ = char(0xC0 | (u >> 6));
                *out++ = char(0x80 | (u & 0x3F));
            } else if (QChar::isHighSurrogate(u) && src != srcEnd && QChar::isLowSurrogate(*src)) {
                const uint code = QChar::surrogateToUcs4(u, *src++);
                *out++ = char(0xF0 | (code >> 18));
                *out++ = char(0x80 | ((code >> 12) & 0x3F));
                *out++ = char(0x80 | ((code >> 6) & 0x3F));
                *out++ = char(0x80 | (code & 0x3F));
            } else if (QChar::isSurrogate(u)) {
                // A lone surrogate has no UTF-8 form: written as an escape, as QJsonDocument does.
                *out++ = '\\';
                out = unicodeEscape(out, u);
            } else {
                *out++ = char(0xE0 | (u >> 12));
                *out++ = char(0x80 | ((u >> 6) & 0x3F));
                *out++ = char(0x80 | (u & 0x3F));
            }
        }
        *out++ = '"';
        mSize = int(out - mOut.data());
    }

    void integer(int value)
    {
        // QJsonDocument writes numbers in their shortest form, which for these is the plain digits.
        if (value > -kPlainIntegerLimit && value < kPlainIntegerLimit) {
            char* out = reserve(16);
            out = std::to_chars(out, out + 16, value).ptr;
            mSize = int(out - mOut.data());
        } else {
            number(double(value));
        }
    }

    void number(double value)
    {
        if (std::floor(value) == value && value > -kPlainIntegerLimit && value < kPlainIntegerLimit) {
            integer(int(value));
            return;
        }
        // Other numbers are rare: QJsonDocument writes them, so they come out exactly as before.
        value_(QJsonValue(value));
    }

    void boolean(bool value) { value ? append("true", 4) : append("false", 5); }
    void null() { append("null", 4); }

    // Any JSON value, objects with their keys sorted as a QJsonObject holds them.
    void value_(const QJsonValue& value)
    {
        switch (value.type()) {
        case QJsonValue::Null: case QJsonValue::Undefined: null(); break;
        case QJsonValue::Bool: boolean(value.toBool()); break;
        case QJsonValue::String: string(value.toString()); break;
        case QJsonValue::Double: {
            const double d = value.toDouble();
            if (std::floor(d) == d && d > -kPlainIntegerLimit && d < kPlainIntegerLimit) {
                integer(int(d));
            } else {
                const QByteArray text = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
                append(text.constData() + 1, text.size() - 2);
            }
            break;
        }
        case QJsonValue::Array: {
            beginArray();
            for (const QJsonValue& item : value.toArray()) {
                element();
                value_(item);
            }
            endArray();
            break;
        }
        case QJsonValue::Object: {
            const QJsonObject object = value.toObject();
            beginObject();
            for (auto it = object.begin(); it != object.end(); ++it) {
                key(it.key());
                value_(it.value());
            }
            endObject();
            break;
        }
        }
    }

private:
    static constexpr int kPlainIntegerLimit = 10000000;
    static constexpr int kSinkPiece = 1 << 20;

    void send(const char* data, int size)
    {
        if (size > 0 && !mSinkRefused && !(*mSink)(data, size))
            mSinkRefused = true; // the rest is made but not handed on
    }
    void flush()
    {
        send(mOut.constData(), mSize);
        mSize = 0;
    }

    static char* unicodeEscape(char* out, ushort u)
    {
        static const char kHex[] = "0123456789abcdef";
        *out++ = 'u';
        *out++ = kHex[(u >> 12) & 0xF];
        *out++ = kHex[(u >> 8) & 0xF];
        *out++ = kHex[(u >> 4) & 0xF];
        *out++ = kHex[u & 0xF];
        return out;
    }

    char* reserve(int extra)
    {
        if (mSink && mSize + extra > kSinkPiece && mSize > 0)
            flush();
        if (mSize + extra > mOut.size())
            mOut.resize(qMax(mOut.size() * 2, mSize + extra));
        return mOut.data() + mSize;
    }
    void append(const char* text, int length)
    {
        std::memcpy(reserve(length), text, size_t(length));
        mSize += length;
    }
    void put(char c) { append(&c, 1); }
    void indent()
    {
        const int width = 4 * int(mCounts.size());
        std::memset(reserve(width), ' ', size_t(width));
        mSize += width;
    }
    void begin(char open)
    {
        put(open);
        put('\n');
        mCounts.push_back(0);
    }
    void separate()
    {
        if (mCounts.back()++ > 0)
            append(",\n", 2);
        indent();
    }
    void end(char close)
    {
        const bool empty = mCounts.back() == 0;
        mCounts.pop_back();
        if (!empty)
            put('\n');
        indent();
        put(close);
    }

    QByteArray mOut;
    int mSize = 0;
    std::vector<int> mCounts;
    const RuleSetJson::TextSink* mSink = nullptr;
    bool mSinkRefused = false;
};

// Writes an object whose known members are `known` (sorted by key; `present[i]` tells whether the
// i-th is written, `writeKnown(i)` writes its value) merged with `extra` in key order; a known member
// replaces an extra one of the same key.
template <size_t N, class WriteKnown>
void writeObject(JsonStream& out, const QLatin1String (&known)[N], const bool (&present)[N], const QJsonObject& extra,
                 WriteKnown&& writeKnown)
{
    out.beginObject();
    auto extraIt = extra.begin();
    const auto extraEnd = extra.end();
    for (size_t i = 0; i < N; ++i) {
        if (!extra.isEmpty()) {
            for (; extraIt != extraEnd && extraIt.key() < known[i]; ++extraIt) {
                out.key(extraIt.key());
                out.value_(extraIt.value());
            }
            if (extraIt != extraEnd && extraIt.key() == known[i]) {
                if (!present[i]) {
                    out.key(extraIt.key());
                    out.value_(extraIt.value());
                }
                ++extraIt;
            }
        }
        if (present[i]) {
            out.key(known[i]);
            writeKnown(i);
        }
    }
    for (; extraIt != extraEnd; ++extraIt) {
        out.key(extraIt.key());
        out.value_(extraIt.value());
    }
    out.endObject();
}

QStringList sortedByKey(QStringList names)
{
    std::sort(names.begin(), names.end());
    return names;
}

void writeDefinitions(JsonStream& out, const LeadRulesSet& set, bool ruleTerms)
{
    static const QLatin1String kKeys[] = {kDefaultKey, kOptionsKey, kTypeKey};
    out.beginObject();
    const QStringList names = sortedByKey(ruleTerms ? set.leadRuleTermDefinitionNames() : set.termDefinitionNames());
    for (const QString& name : names) {
        const TermDefinition* definition = ruleTerms ? set.getLeadRuleTermDefinition(name) : set.getTermDefinition(name);
        out.key(name);
        const bool present[] = {!definition->defaultValue.isEmpty(), true, true};
        writeObject(out, kKeys, present, definition->extra, [&](size_t i) {
            switch (i) {
            case 0: out.string(definition->defaultValue); break;
            case 1:
                out.beginArray();
                for (const QString& option : definition->options) {
                    out.element();
                    out.string(option);
                }
                out.endArray();
                break;
            default: out.integer(definition->type); break;
            }
        });
    }
    out.endObject();
}

// The writers below return false, leaving the output unfinished, at the first item validate() refuses.

// Rules and terms lie scattered in memory, each text in a block of its own: most of the writing is
// waiting for them. The next items are asked for ahead (the object some items on, its texts a few on),
// so that the waits overlap. Nothing is read through these hints.
inline void prefetch(const void* address)
{
    __builtin_prefetch(address);
}

inline void prefetchText(const QString& text)
{
    prefetch(const_cast<QString&>(text).data_ptr());
}

constexpr int kObjectsAhead = 8;
constexpr int kTextsAhead = 4;

void prefetchTermTexts(const Term* term)
{
    if (!term)
        return;
    prefetchText(term->getName());
    prefetchText(term->getStrValue());
    prefetchText(term->getDefault());
}

void prefetchRuleTexts(const LeadRule* rule)
{
    if (!rule)
        return;
    prefetchText(rule->getName());
    prefetchText(rule->getCondition());
    const QVariant& value = rule->getValue();
    if (value.userType() == QMetaType::QString)
        prefetchText(*static_cast<const QString*>(value.constData()));
}

// The operator names, made once per code rather than once per term.
class OperatorNames
{
public:
    const QString& of(const Term& term)
    {
        const int code = term.getOpCode();
        if (code < 0 || code >= kCodes) {
            mOther = term.getOpCodeAsString();
            return mOther;
        }
        if (!mKnown[code]) {
            mNames[code] = term.getOpCodeAsString();
            mKnown[code] = true;
        }
        return mNames[code];
    }

private:
    static constexpr int kCodes = 32;
    QString mNames[kCodes];
    bool mKnown[kCodes] = {};
    QString mOther;
};

bool writeTerm(JsonStream& out, const Term& term, OperatorNames& operatorNames)
{
    static const QLatin1String kKeys[] = {kDefaultKey, kNameKey, kOpKey, kTypeKey, kValueKey};
    const bool hasOperator = term.getOpCode() != OpNone;
    static const QString kNoOperator;
    const QString& operatorName = hasOperator ? operatorNames.of(term) : kNoOperator;
    if (term.getName().isEmpty() || !term.isValueValid() || (hasOperator && operatorName.isEmpty()))
        return false;
    const bool present[] = {!term.getDefault().isEmpty(), true, hasOperator, true, true};
    writeObject(out, kKeys, present, term.extraFields(), [&](size_t i) {
        switch (i) {
        case 0: out.string(term.getDefault()); break;
        case 1: out.string(term.getName()); break;
        case 2: out.string(operatorName); break;
        case 3: out.integer(term.getTermType()); break;
        default: out.string(term.getStrValue()); break;
        }
    });
    return true;
}

// Conditions `from` to `to` as array items. With `lookUp` each is also looked up by its name, and a
// name the set does not find at that condition (two of one name: the file would not read back) stops
// the writing; lookups may rebuild the set's index, so they are for the writer's thread only.
bool writeConditionRange(JsonStream& out, const LeadRulesSet& set, int from, int to, bool lookUp)
{
    static const QLatin1String kKeys[] = {kEditableKey, kNameKey, kPriorityKey, kTermsKey};
    static const bool kPresent[] = {true, true, true, true};
    bool valid = true;
    OperatorNames operatorNames;
    for (int c = from; c < to; ++c) {
        if (const Condition* ahead = c + kTextsAhead < to ? set.conditionAt(c + kTextsAhead) : nullptr)
            prefetchText(ahead->getName());
        if (const Condition* ahead = c + kObjectsAhead < to ? set.conditionAt(c + kObjectsAhead) : nullptr)
            prefetch(ahead);
        const Condition* condition = set.conditionAt(c);
        const QString& name = condition->getName();
        if (name.isEmpty() || (lookUp && set.getConditionByName(name) != condition))
            return false;
        out.element();
        writeObject(out, kKeys, kPresent, condition->extraFields(), [&](size_t i) {
            switch (i) {
            case 0: out.boolean(condition->isEditable()); break;
            case 1: out.string(name); break;
            case 2: out.integer(condition->getPriority()); break;
            default:
                out.beginArray();
                for (int t = 0; t < kTextsAhead && t < condition->getTermCount(); ++t)
                    prefetch(condition->getTermAt(t));
                for (int t = 0; valid && t < condition->getTermCount(); ++t) {
                    prefetch(condition->getTermAt(t + kTextsAhead));
                    prefetchTermTexts(condition->getTermAt(t + 1));
                    out.element();
                    valid = writeTerm(out, *condition->getTermAt(t), operatorNames);
                }
                out.endArray();
                break;
            }
        });
        if (!valid)
            return false;
    }
    return true;
}

// Text written on a thread of its own into a stream of its own (`depth` 2: items of an array in an
// object), to be appended to the document once the thread is done.
class WrittenApart
{
public:
    WrittenApart(qint64 expectedSize, bool continuing, std::function<bool(JsonStream&)> write)
        : mOut(int(qMin<qint64>(expectedSize, std::numeric_limits<int>::max() / 4)), 2, continuing)
        , mWrite(std::move(write))
        , mThread([this] { run(); })
    {
    }
    ~WrittenApart() { join(); }

    void join()
    {
        if (mThread.joinable())
            mThread.join();
    }
    // Once joined: whether the thread could not write (out of memory there), and whether what it wrote is
    // writable.
    bool failed() const { return mFailed; }
    bool valid() const { return mValid; }
    const JsonStream& text() const { return mOut; }

private:
    void run()
    {
        try {
            mValid = mWrite(mOut);
        } catch (...) {
            mFailed = true;
        }
    }

    JsonStream mOut;
    std::function<bool(JsonStream&)> mWrite;
    bool mValid = false;
    bool mFailed = false;
    std::thread mThread; // last: started once the members it uses are made
};

// Generated sets take about 100 bytes a condition, 190 a term and 140 to 170 a rule (with the
// indentation); buffers are sized above that once, as growing one copies it all. Pages never written
// are not used.
constexpr qint64 kConditionBytes = 160;
constexpr qint64 kTermBytes = 260;
constexpr qint64 kRuleBytes = 260;

qint64 conditionBytes(const LeadRulesSet& set, int from, int to)
{
    qint64 bytes = 0;
    for (int c = from; c < to; ++c)
        bytes += kConditionBytes + kTermBytes * qint64(set.conditionAt(c)->getTermCount());
    return bytes;
}

// The conditions. Many are written in runs on threads of their own while each is looked up here;
// where no thread is to be had, they are written here one by one.
bool writeConditions(JsonStream& out, const LeadRulesSet& set)
{
    constexpr int kConditionsForThreads = 10000;
    constexpr int kConditionsAThread = 5000;
    constexpr int kMostThreads = 3;
    const int count = set.getConditionCount();
    struct Run
    {
        int from;
        int to;
        std::unique_ptr<WrittenApart> part;
    };
    std::vector<Run> parts;
    if (count >= kConditionsForThreads) {
        const int runs = qMin(kMostThreads, count / kConditionsAThread);
        try {
            for (int r = 0; r < runs; ++r) {
                const int from = int(qint64(count) * r / runs);
                const int to = int(qint64(count) * (r + 1) / runs);
                parts.push_back({from, to, std::make_unique<WrittenApart>(
                                               4096 + conditionBytes(set, from, to), from > 0, [&set, from, to](JsonStream& out) {
                                                   return writeConditionRange(out, set, from, to, false);
                                               })});
            }
        } catch (const std::system_error&) {
            parts.clear();
        }
    }
    bool apart = !parts.empty();
    if (apart) {
        for (int c = 0; c < count; ++c) {
            const Condition* condition = set.conditionAt(c);
            if (set.getConditionByName(condition->getName()) != condition)
                return false;
        }
        for (const Run& run : parts) {
            run.part->join();
            if (run.part->failed())
                apart = false;
        }
    }
    out.beginArray();
    if (apart) {
        for (const Run& run : parts) {
            if (!run.part->valid())
                return false;
            out.append(run.part->text(), run.to - run.from);
        }
    } else if (!writeConditionRange(out, set, 0, count, true)) {
        return false;
    }
    out.endArray();
    return true;
}

void writeRuleValue(JsonStream& out, const QVariant& value)
{
    RuleValueKind kind = RuleValueKind::Text;
    ruleValueKind(value, &kind);
    switch (kind) {
    case RuleValueKind::Bool: out.boolean(value.toBool()); break;
    case RuleValueKind::Number: out.number(value.toDouble()); break;
    default:
        if (value.userType() == QMetaType::QString)
            out.string(*static_cast<const QString*>(value.constData()));
        else
            out.string(value.isValid() && !value.isNull() ? value.toString() : QString());
        break;
    }
}

// Whether rules name conditions of the set. Only used once writeConditions() took every condition: then
// each name a condition has now is found by the set, so a rule naming the condition the rule before
// named, or one of the next few, is known without a lookup (a table's rules mostly follow the
// conditions' order, some conditions having no rule there).
// With `deferred` given, the names it does not find are put there for the set's lookup later, from one
// thread (a lookup may rebuild the set's index).
class ConditionCheck
{
public:
    explicit ConditionCheck(const LeadRulesSet& set, std::vector<const QString*>* deferred = nullptr)
        : mSet(set)
        , mDeferred(deferred)
    {
    }

    void startTable() { mAt = 0; }

    bool known(const QString& name)
    {
        for (int at = mAt; at < mAt + 4 && at < mSet.getConditionCount(); ++at) {
            if (mSet.conditionAt(at)->getName() == name) {
                mAt = at;
                return true;
            }
        }
        if (mDeferred) {
            mDeferred->push_back(&name);
            return true;
        }
        return mSet.hasCondition(name);
    }

private:
    const LeadRulesSet& mSet;
    std::vector<const QString*>* mDeferred;
    int mAt = 0;
};

// Whether a rule can be written: the checks of validate() on one rule.
bool ruleWritable(const LeadRule& rule, ConditionCheck& conditions)
{
    RuleValueKind kind = RuleValueKind::Text;
    if (rule.getName().isEmpty() || !conditions.known(rule.getCondition()) || !ruleValueKind(rule.getValue(), &kind))
        return false;
    if (!isNumericTermType(rule.getTermType()))
        return true;
    if (kind == RuleValueKind::Bool)
        return false;
    if (kind != RuleValueKind::Text)
        return true;
    const QVariant& value = rule.getValue();
    QVector<double> numbers;
    return Term::parseNumericText(value.isValid() && !value.isNull() ? value.toString() : QString(),
                                  rule.getTermType(), &numbers);
}

// The tables in name order.
std::vector<std::pair<QString, const LeadRuleTable*>> tablesByName(const LeadRulesSet& set)
{
    std::vector<std::pair<QString, const LeadRuleTable*>> tables;
    for (const QString& name : sortedByKey(set.getAllNames()))
        tables.emplace_back(name, set.getLeadRuleTable(name));
    return tables;
}

// The array of a table's rules.
bool writeRules(JsonStream& out, const LeadRuleTable& table, ConditionCheck& conditions)
{
    static const QLatin1String kKeys[] = {kConditionKey, kNameKey, kTypeKey, kValueKey};
    static const bool kPresent[] = {true, true, true, true};
    out.beginArray();
    for (int i = 0; i < table.getRuleCount(); ++i) {
        prefetch(table.getRule(i + kObjectsAhead));
        prefetchRuleTexts(table.getRule(i + kTextsAhead));
        const LeadRule* rule = table.getRule(i);
        if (!ruleWritable(*rule, conditions))
            return false;
        out.element();
        writeObject(out, kKeys, kPresent, rule->extraFields(), [&](size_t k) {
            switch (k) {
            case 0: out.string(rule->getCondition()); break;
            case 1: out.string(rule->getName()); break;
            case 2: out.integer(rule->getTermType()); break;
            default: writeRuleValue(out, rule->getValue()); break;
            }
        });
    }
    out.endArray();
    return true;
}

// The rules of a large table written on a thread of its own while the conditions are written: it
// reads the rules and the conditions' names only, and leaves the set's lookups (which may rebuild
// the set's index) to the writer's thread.
class RulesPart
{
public:
    static constexpr int kRulesForThread = 10000;
    static constexpr int kMostThreads = 4;

    RulesPart(const LeadRulesSet& set, const LeadRuleTable& table)
        : mSet(set)
        , mTable(table)
        , mPart(4096 + kRuleBytes * table.getRuleCount(), true, [this](JsonStream& out) {
            ConditionCheck conditions(mSet, &mDeferred);
            return writeRules(out, mTable, conditions);
        })
    {
    }

    // Once the conditions were written: appends the array, false where a rule cannot be written.
    bool appendTo(JsonStream& out)
    {
        mPart.join();
        if (mPart.failed()) {
            // Could not be made apart (out of memory there): made here.
            ConditionCheck conditions(mSet);
            return writeRules(out, mTable, conditions);
        }
        if (!mPart.valid())
            return false;
        for (const QString* name : mDeferred) {
            if (!mSet.hasCondition(*name))
                return false;
        }
        out.append(mPart.text());
        return true;
    }

private:
    const LeadRulesSet& mSet;
    const LeadRuleTable& mTable;
    std::vector<const QString*> mDeferred;
    WrittenApart mPart; // last: its thread uses the members above
};

// The tables' rules: the large tables' written apart (`parts`, by table; null for one written here).
class TablesWriter
{
public:
    explicit TablesWriter(const LeadRulesSet& set)
        : mSet(set)
        , mTables(tablesByName(set))
        , mParts(mTables.size())
    {
        if (set.getConditionCount() == 0)
            return;
        int threads = 0;
        for (size_t t = 0; t < mTables.size() && threads < RulesPart::kMostThreads; ++t) {
            if (mTables[t].second->getRuleCount() < RulesPart::kRulesForThread)
                continue;
            try {
                mParts[t] = std::make_unique<RulesPart>(set, *mTables[t].second);
                ++threads;
            } catch (const std::system_error&) {
                break; // no thread to be had: the others are written here
            }
        }
    }

    bool write(JsonStream& out)
    {
        out.beginObject();
        ConditionCheck conditions(mSet);
        for (size_t t = 0; t < mTables.size(); ++t) {
            if (mTables[t].first.isEmpty())
                return false;
            out.key(mTables[t].first);
            conditions.startTable();
            if (!(mParts[t] ? mParts[t]->appendTo(out) : writeRules(out, *mTables[t].second, conditions)))
                return false;
        }
        out.endObject();
        return true;
    }

private:
    const LeadRulesSet& mSet;
    const std::vector<std::pair<QString, const LeadRuleTable*>> mTables;
    std::vector<std::unique_ptr<RulesPart>> mParts;
};

} // namespace

bool RuleSetJson::validate(const LeadRulesSet& ruleSet, QString* error)
{
    for (int c = 0; c < ruleSet.getConditionCount(); ++c) {
        const Condition* condition = ruleSet.conditionAt(c);
        const QString& name = condition->getName();
        // Where a fault is, named only when there is one.
        const auto place = [&] { return QStringLiteral("condition %1").arg(quoted(name)); };
        if (name.isEmpty() || ruleSet.getConditionByName(name) != condition) {
            setError(error, QStringLiteral("a condition has an empty or duplicate name"));
            return false;
        }
        for (int t = 0; t < condition->getTermCount(); ++t) {
            const Term* term = condition->getTermAt(t);
            if (term->getName().isEmpty()) {
                setError(error, QStringLiteral("%1: a term has an empty name").arg(place()));
                return false;
            }
            if (!term->isValueValid()) {
                setError(error, QStringLiteral("%1 term %2: value %3 does not parse for type %4")
                                    .arg(place(), quoted(term->getName()), quoted(term->getStrValue()))
                                    .arg(term->getTermType()));
                return false;
            }
            if (term->getOpCode() != OpNone && term->getOpCodeAsString().isEmpty()) {
                setError(error, QStringLiteral("%1 term %2: unknown operator code %3")
                                    .arg(place(), quoted(term->getName())).arg(int(term->getOpCode())));
                return false;
            }
        }
    }
    for (const QString& tableName : ruleSet.getAllNames()) {
        const LeadRuleTable* table = ruleSet.getLeadRuleTable(tableName);
        if (tableName.isEmpty()) {
            setError(error, QStringLiteral("a table has an empty name"));
            return false;
        }
        for (int i = 0; i < table->getRuleCount(); ++i) {
            const LeadRule* rule = table->getRule(i);
            const auto place = [&] {
                return QStringLiteral("table %1 rule %2 (%3)").arg(quoted(tableName)).arg(i).arg(quoted(rule->getName()));
            };
            if (rule->getName().isEmpty()) {
                setError(error, QStringLiteral("%1: empty rule name").arg(place()));
                return false;
            }
            if (!ruleSet.hasCondition(rule->getCondition())) {
                setError(error, QStringLiteral("%1: condition %2 is not in the rule set").arg(place(), quoted(rule->getCondition())));
                return false;
            }
            RuleValueKind kind = RuleValueKind::Text;
            if (!ruleValueKind(rule->getValue(), &kind)) {
                setError(error, QStringLiteral("%1: the value cannot be stored").arg(place()));
                return false;
            }
            if (!isNumericTermType(rule->getTermType()))
                continue;
            if (kind == RuleValueKind::Text) {
                const QVariant& value = rule->getValue();
                const QString text = value.isValid() && !value.isNull() ? value.toString() : QString();
                QVector<double> numbers;
                if (!Term::parseNumericText(text, rule->getTermType(), &numbers)) {
                    setError(error, QStringLiteral("%1: value %2 does not parse for type %3")
                                        .arg(place(), quoted(text)).arg(rule->getTermType()));
                    return false;
                }
            } else if (kind == RuleValueKind::Bool) {
                setError(error, QStringLiteral("%1: a true/false value does not fit type %2").arg(place()).arg(rule->getTermType()));
                return false;
            }
        }
    }
    return true;
}

namespace {

// The whole document into `out`; false with `error` set when the set cannot be written.
bool writeDocument(JsonStream& out, const LeadRulesSet& ruleSet, QString* error)
{
    // The rules of large tables are written on threads of their own meanwhile.
    auto tables = std::make_unique<TablesWriter>(ruleSet);

    static const QLatin1String kKeys[] = {kConditionsKey, kFormatKey, kRuleTermsKey, kTablesKey, kTermsKey, kVersionKey};
    static const bool kPresent[] = {true, true, true, true, true, true};
    // Checked while written: a set that validate() refuses stops the writing, and validate() then
    // names its first problem.
    bool valid = true;
    writeObject(out, kKeys, kPresent, ruleSet.extraFields(), [&](size_t i) {
        if (!valid)
            return;
        switch (i) {
        case 0: valid = writeConditions(out, ruleSet); break;
        case 1: out.string(QString::fromLatin1(RuleSetJson::kFormat)); break;
        case 2: writeDefinitions(out, ruleSet, true); break;
        case 3: valid = tables->write(out); break;
        case 4: writeDefinitions(out, ruleSet, false); break;
        default: out.integer(RuleSetJson::kVersion); break;
        }
    });
    tables.reset();
    if (!valid) {
        if (RuleSetJson::validate(ruleSet, error))
            setError(error, QStringLiteral("the rule set cannot be written"));
        return false;
    }
    return true;
}

} // namespace

QByteArray RuleSetJson::toJson(const LeadRulesSet& ruleSet, QString* error)
{
    qint64 expected = 4096 + conditionBytes(ruleSet, 0, ruleSet.getConditionCount());
    for (const QString& tableName : ruleSet.getAllNames())
        expected += kRuleBytes * ruleSet.getLeadRuleTable(tableName)->getRuleCount();
    JsonStream out(int(qMin<qint64>(expected, std::numeric_limits<int>::max() / 2)));
    if (!writeDocument(out, ruleSet, error))
        return QByteArray();
    return out.finish();
}

bool RuleSetJson::writeTo(const LeadRulesSet& ruleSet, const TextSink& sink, QString* error)
{
    JsonStream out(sink);
    return writeDocument(out, ruleSet, error) && out.finishToSink();
}

std::unique_ptr<LeadRulesSet> RuleSetJson::fromJson(const QByteArray& data, const QString& sourceName, QString* error)
{
    const QString source = sourceName.isEmpty() ? QStringLiteral("rule set") : sourceName;
    std::unique_ptr<LeadRulesSet> set;
    if (readFast(data, source, error, &set) == FastRead::Done)
        return set;
    return readWithQt(data, source, error);
}

std::unique_ptr<LeadRulesSet> RuleSetJson::read(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        setError(error, QStringLiteral("%1: cannot open for reading: %2").arg(path, file.errorString()));
        return nullptr;
    }
    const QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        setError(error, QStringLiteral("%1: cannot read: %2").arg(path, file.errorString()));
        return nullptr;
    }
    return fromJson(data, path, error);
}

bool RuleSetJson::write(const LeadRulesSet& ruleSet, const QString& path, QString* error)
{
    // The file is opened at the first piece: a set refused before it touches no file.
    AtomicFileWriter file(path);
    bool opened = false;
    QString problem;
    bool sinkFailed = false;
    const bool written = writeTo(ruleSet, [&](const char* data, qint64 size) {
        if (!opened)
            opened = file.open(error);
        sinkFailed = !opened || !file.write(data, size, error);
        return !sinkFailed;
    }, &problem);
    if (sinkFailed)
        return false;
    if (!written) {
        file.cancel();
        setError(error, QStringLiteral("%1: not written: %2").arg(path, problem));
        return false;
    }
    return file.commit(error);
}

} // namespace BrimelGenerics
