#include "brimel_rule_set_json.h"
#include "brimel_util_helpers.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QSet>
#include <cmath>
#include <limits>

namespace BrimelGenerics {

namespace {

const QString kFormatKey = QStringLiteral("format");
const QString kVersionKey = QStringLiteral("version");
const QString kTermsKey = QStringLiteral("terms");
const QString kRuleTermsKey = QStringLiteral("ruleTerms");
const QString kConditionsKey = QStringLiteral("conditions");
const QString kTablesKey = QStringLiteral("tables");
const QString kNameKey = QStringLiteral("name");
const QString kTypeKey = QStringLiteral("type");
const QString kOptionsKey = QStringLiteral("options");
const QString kDefaultKey = QStringLiteral("default");
const QString kPriorityKey = QStringLiteral("priority");
const QString kEditableKey = QStringLiteral("editable");
const QString kOpKey = QStringLiteral("op");
const QString kValueKey = QStringLiteral("value");
const QString kConditionKey = QStringLiteral("condition");

// A failure while reading: the place in the file and what is wrong there.
struct ReadError
{
    QString text;
};

QJsonObject extraKeys(const QJsonObject& object, std::initializer_list<const QString*> known)
{
    // Most objects hold known keys only: nothing to copy and take apart then.
    if (object.size() <= int(known.size())) {
        int present = 0;
        for (const QString* key : known)
            present += object.contains(*key) ? 1 : 0;
        if (present == object.size())
            return QJsonObject();
    }
    QJsonObject extra = object;
    for (const QString* key : known)
        extra.remove(*key);
    return extra;
}

QJsonObject withExtra(const QJsonObject& extra, const QJsonObject& known)
{
    if (extra.isEmpty())
        return known;
    QJsonObject result = extra;
    for (auto it = known.begin(); it != known.end(); ++it)
        result.insert(it.key(), it.value());
    return result;
}

QString quoted(const QString& text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

bool isInteger(const QJsonValue& value)
{
    if (!value.isDouble())
        return false;
    const double number = value.toDouble();
    return std::floor(number) == number && number >= std::numeric_limits<int>::min()
        && number <= std::numeric_limits<int>::max();
}

int requireInt(const QJsonObject& object, const QString& key, const QString& where, bool* present = nullptr)
{
    const QJsonValue value = object.value(key);
    if (present)
        *present = !value.isUndefined();
    if (value.isUndefined()) {
        if (present)
            return 0;
        throw ReadError{QStringLiteral("%1: missing %2").arg(where, quoted(key))};
    }
    if (!isInteger(value))
        throw ReadError{QStringLiteral("%1: %2 must be a whole number").arg(where, quoted(key))};
    return value.toInt();
}

QString requireString(const QJsonObject& object, const QString& key, const QString& where, bool optional = false)
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined()) {
        if (optional)
            return QString();
        throw ReadError{QStringLiteral("%1: missing %2").arg(where, quoted(key))};
    }
    if (!value.isString())
        throw ReadError{QStringLiteral("%1: %2 must be a text").arg(where, quoted(key))};
    return value.toString();
}

QString requireName(const QJsonObject& object, const QString& key, const QString& where)
{
    const QString name = requireString(object, key, where);
    if (name.isEmpty())
        throw ReadError{QStringLiteral("%1: %2 must not be empty").arg(where, quoted(key))};
    return name;
}

QJsonObject requireObject(const QJsonValue& value, const QString& where)
{
    if (!value.isObject())
        throw ReadError{QStringLiteral("%1 must be an object").arg(where)};
    return value.toObject();
}

QJsonArray requireArray(const QJsonValue& value, const QString& where)
{
    if (!value.isArray())
        throw ReadError{QStringLiteral("%1 must be an array").arg(where)};
    return value.toArray();
}

void readDefinitions(const QJsonObject& root, const QString& key, LeadRulesSet& set, bool ruleTerms)
{
    const QJsonValue value = root.value(key);
    if (value.isUndefined())
        return;
    const QJsonObject definitions = requireObject(value, quoted(key));
    QSet<QString> seen;
    for (auto it = definitions.begin(); it != definitions.end(); ++it) {
        const QString where = QStringLiteral("%1 %2").arg(quoted(key), quoted(it.key()));
        if (it.key().isEmpty())
            throw ReadError{QStringLiteral("%1: empty name").arg(where)};
        if (seen.contains(it.key().toLower()))
            throw ReadError{QStringLiteral("%1: defined twice (names ignore case)").arg(where)};
        seen.insert(it.key().toLower());
        const QJsonObject entry = requireObject(it.value(), where);
        TermDefinition definition;
        bool hasType = false;
        const int type = requireInt(entry, kTypeKey, where, &hasType);
        if (hasType)
            definition.type = type;
        const QJsonValue options = entry.value(kOptionsKey);
        if (!options.isUndefined()) {
            const QJsonArray array = requireArray(options, where + QStringLiteral(" \"options\""));
            for (int i = 0; i < array.size(); ++i) {
                if (!array.at(i).isString())
                    throw ReadError{QStringLiteral("%1: \"options\"[%2] must be a text").arg(where).arg(i)};
                definition.options << array.at(i).toString();
            }
        }
        definition.defaultValue = requireString(entry, kDefaultKey, where, true);
        definition.extra = extraKeys(entry, {&kTypeKey, &kOptionsKey, &kDefaultKey});
        if (ruleTerms)
            set.addRuleTerm(it.key(), definition);
        else
            set.addTerm(it.key(), definition);
    }
}

Term readTerm(const QJsonValue& value, const QString& where, const LeadRulesSet& set)
{
    const QJsonObject object = requireObject(value, where);
    const QString name = requireName(object, kNameKey, where);
    const QString place = QStringLiteral("%1 (%2)").arg(where, quoted(name));
    bool hasType = false;
    int type = requireInt(object, kTypeKey, place, &hasType);
    if (!hasType) {
        const TermDefinition* definition = set.getTermDefinition(name);
        type = definition ? definition->type : static_cast<int>(TermList);
    }
    OpCode op = OpNone;
    const QJsonValue opValue = object.value(kOpKey);
    if (!opValue.isUndefined()) {
        if (!opValue.isString())
            throw ReadError{QStringLiteral("%1: \"op\" must be a text").arg(place)};
        bool known = false;
        op = Term::opCodeFromName(opValue.toString(), &known);
        if (!known)
            throw ReadError{QStringLiteral("%1: unknown operator %2").arg(place, quoted(opValue.toString()))};
    }
    QString text;
    const QJsonValue valueField = object.value(kValueKey);
    if (valueField.isDouble())
        text = Term::numberText(valueField.toDouble());
    else if (!valueField.isUndefined())
        text = requireString(object, kValueKey, place);
    Term term(name, QString(), QString(), requireString(object, kDefaultKey, place, true), type);
    term.setOpCode(op);
    if (!term.setValue(text))
        throw ReadError{QStringLiteral("%1: value %2 does not parse for type %3").arg(place, quoted(text)).arg(type)};
    term.setExtraFields(extraKeys(object, {&kNameKey, &kTypeKey, &kOpKey, &kValueKey, &kDefaultKey}));
    term.setChanged(false);
    return term;
}

void readConditions(const QJsonObject& root, LeadRulesSet& set)
{
    const QJsonValue value = root.value(kConditionsKey);
    if (value.isUndefined())
        return;
    const QJsonArray conditions = requireArray(value, quoted(kConditionsKey));
    for (int i = 0; i < conditions.size(); ++i) {
        const QString where = QStringLiteral("\"conditions\"[%1]").arg(i);
        const QJsonObject object = requireObject(conditions.at(i), where);
        const QString name = requireName(object, kNameKey, where);
        const QString place = QStringLiteral("%1 (%2)").arg(where, quoted(name));
        if (set.hasCondition(name))
            throw ReadError{QStringLiteral("%1: a condition of that name comes earlier").arg(place)};
        bool hasPriority = false;
        int priority = requireInt(object, kPriorityKey, place, &hasPriority);
        if (!hasPriority)
            priority = i + 1;
        Condition condition(name, priority);
        const QJsonValue editable = object.value(kEditableKey);
        if (!editable.isUndefined()) {
            if (!editable.isBool())
                throw ReadError{QStringLiteral("%1: \"editable\" must be true or false").arg(place)};
            condition.setEditable(editable.toBool());
        }
        const QJsonValue termsValue = object.value(kTermsKey);
        if (!termsValue.isUndefined()) {
            const QJsonArray terms = requireArray(termsValue, place + QStringLiteral(" \"terms\""));
            for (int t = 0; t < terms.size(); ++t) {
                const Term term = readTerm(terms.at(t), QStringLiteral("%1 \"terms\"[%2]").arg(place).arg(t), set);
                if (condition.getTerm(term.getName()))
                    throw ReadError{QStringLiteral("%1 \"terms\"[%2]: a term %3 comes earlier (names ignore case)")
                                        .arg(place).arg(t).arg(quoted(term.getName()))};
                condition.addTerm(term);
            }
        }
        condition.setExtraFields(extraKeys(object, {&kNameKey, &kPriorityKey, &kEditableKey, &kTermsKey}));
        set.addCondition(condition);
    }
}

void readTables(const QJsonObject& root, LeadRulesSet& set)
{
    const QJsonValue value = root.value(kTablesKey);
    if (value.isUndefined())
        return;
    const QJsonObject tables = requireObject(value, quoted(kTablesKey));
    for (auto it = tables.begin(); it != tables.end(); ++it) {
        const QString tableWhere = QStringLiteral("\"tables\" %1").arg(quoted(it.key()));
        if (it.key().isEmpty())
            throw ReadError{QStringLiteral("%1: empty table name").arg(tableWhere)};
        const QJsonArray rules = requireArray(it.value(), tableWhere);
        QList<LeadRule> list;
        list.reserve(rules.size());
        for (int i = 0; i < rules.size(); ++i) {
            const QString where = QStringLiteral("%1[%2]").arg(tableWhere).arg(i);
            const QJsonObject object = requireObject(rules.at(i), where);
            const QString name = requireName(object, kNameKey, where);
            const QString place = QStringLiteral("%1 (%2)").arg(where, quoted(name));
            const QString condition = requireName(object, kConditionKey, place);
            if (!set.hasCondition(condition))
                throw ReadError{QStringLiteral("%1: condition %2 is not among \"conditions\"").arg(place, quoted(condition))};
            bool hasType = false;
            int type = requireInt(object, kTypeKey, place, &hasType);
            if (!hasType) {
                const TermDefinition* definition = set.getLeadRuleTermDefinition(name);
                type = definition ? definition->type : static_cast<int>(TermString);
            }
            QVariant ruleValue;
            const QJsonValue field = object.value(kValueKey);
            if (field.isString()) {
                ruleValue = field.toString();
                QVector<double> numbers;
                if (isNumericTermType(type) && !Term::parseNumericText(field.toString(), type, &numbers))
                    throw ReadError{QStringLiteral("%1: value %2 does not parse for type %3")
                                        .arg(place, quoted(field.toString())).arg(type)};
            } else if (field.isDouble()) {
                ruleValue = field.toDouble();
            } else if (field.isBool()) {
                if (isNumericTermType(type))
                    throw ReadError{QStringLiteral("%1: a true/false value does not fit type %2").arg(place).arg(type)};
                ruleValue = field.toBool();
            } else if (field.isUndefined() || field.isNull()) {
                ruleValue = QStringLiteral("");
            } else {
                throw ReadError{QStringLiteral("%1: \"value\" must be a text, a number or true/false").arg(place)};
            }
            LeadRule rule(name, ruleValue, condition, type);
            rule.setExtraFields(extraKeys(object, {&kNameKey, &kConditionKey, &kTypeKey, &kValueKey}));
            list.append(rule);
        }
        set.updateRules(it.key(), list);
    }
}

QString parseErrorPlace(const QByteArray& data, int offset)
{
    int line = 1;
    int column = 1;
    const int end = std::min(offset, static_cast<int>(data.size()));
    for (int i = 0; i < end; ++i) {
        if (data.at(i) == '\n') {
            ++line;
            column = 1;
        } else if ((static_cast<unsigned char>(data.at(i)) & 0xC0) != 0x80) {
            ++column;
        }
    }
    return QStringLiteral("line %1, column %2 (offset %3)").arg(line).arg(column).arg(offset);
}

void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

// The JSON value of a rule value; false for a value no file can hold.
bool ruleValueJson(const QVariant& value, QJsonValue* json)
{
    if (!value.isValid() || value.isNull()) {
        *json = QStringLiteral("");
        return true;
    }
    switch (value.userType()) {
    case QMetaType::QString:
        *json = value.toString();
        return true;
    case QMetaType::Bool:
        *json = value.toBool();
        return true;
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Double: case QMetaType::Float: case QMetaType::Long: case QMetaType::ULong:
    case QMetaType::Short: case QMetaType::UShort: {
        const double number = value.toDouble();
        if (!qIsFinite(number))
            return false;
        *json = number;
        return true;
    }
    default:
        return false;
    }
}

QJsonObject definitionsJson(const LeadRulesSet& set, bool ruleTerms)
{
    QJsonObject result;
    const QStringList names = ruleTerms ? set.leadRuleTermDefinitionNames() : set.termDefinitionNames();
    for (const QString& name : names) {
        const TermDefinition* definition = ruleTerms ? set.getLeadRuleTermDefinition(name) : set.getTermDefinition(name);
        QJsonObject known{{kTypeKey, definition->type}, {kOptionsKey, QJsonArray::fromStringList(definition->options)}};
        if (!definition->defaultValue.isEmpty())
            known.insert(kDefaultKey, definition->defaultValue);
        result.insert(name, withExtra(definition->extra, known));
    }
    return result;
}

} // namespace

bool RuleSetJson::validate(const LeadRulesSet& ruleSet, QString* error)
{
    for (const QString& name : ruleSet.conditionNames()) {
        const Condition* condition = ruleSet.getConditionByName(name);
        // Where a fault is, named only when there is one.
        const auto place = [&] { return QStringLiteral("condition %1").arg(quoted(name)); };
        if (name.isEmpty() || !condition) {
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
            QJsonValue json;
            if (!ruleValueJson(rule->getValue(), &json)) {
                setError(error, QStringLiteral("%1: the value cannot be stored").arg(place()));
                return false;
            }
            QVector<double> numbers;
            if (json.isString() && isNumericTermType(rule->getTermType())
                && !Term::parseNumericText(json.toString(), rule->getTermType(), &numbers)) {
                setError(error, QStringLiteral("%1: value %2 does not parse for type %3")
                                    .arg(place(), quoted(json.toString())).arg(rule->getTermType()));
                return false;
            }
            if (json.isBool() && isNumericTermType(rule->getTermType())) {
                setError(error, QStringLiteral("%1: a true/false value does not fit type %2").arg(place()).arg(rule->getTermType()));
                return false;
            }
        }
    }
    return true;
}

QByteArray RuleSetJson::toJson(const LeadRulesSet& ruleSet, QString* error)
{
    if (!validate(ruleSet, error))
        return QByteArray();

    QJsonArray conditions;
    for (const QString& name : ruleSet.conditionNames()) {
        const Condition* condition = ruleSet.getConditionByName(name);
        QJsonArray terms;
        for (int t = 0; t < condition->getTermCount(); ++t) {
            const Term* term = condition->getTermAt(t);
            QJsonObject known{{kNameKey, term->getName()}, {kTypeKey, term->getTermType()}, {kValueKey, term->getStrValue()}};
            if (term->getOpCode() != OpNone)
                known.insert(kOpKey, term->getOpCodeAsString());
            if (!term->getDefault().isEmpty())
                known.insert(kDefaultKey, term->getDefault());
            terms.append(withExtra(term->extraFields(), known));
        }
        conditions.append(withExtra(condition->extraFields(),
                                    QJsonObject{{kNameKey, name}, {kPriorityKey, condition->getPriority()},
                                                {kEditableKey, condition->isEditable()}, {kTermsKey, terms}}));
    }

    QJsonObject tables;
    for (const QString& tableName : ruleSet.getAllNames()) {
        const LeadRuleTable* table = ruleSet.getLeadRuleTable(tableName);
        QJsonArray rules;
        for (int i = 0; i < table->getRuleCount(); ++i) {
            const LeadRule* rule = table->getRule(i);
            QJsonValue value;
            ruleValueJson(rule->getValue(), &value);
            rules.append(withExtra(rule->extraFields(),
                                   QJsonObject{{kNameKey, rule->getName()}, {kConditionKey, rule->getCondition()},
                                               {kTypeKey, rule->getTermType()}, {kValueKey, value}}));
        }
        tables.insert(tableName, rules);
    }

    const QJsonObject root = withExtra(ruleSet.extraFields(),
                                       QJsonObject{{kFormatKey, QString::fromLatin1(kFormat)},
                                                   {kVersionKey, kVersion},
                                                   {kTermsKey, definitionsJson(ruleSet, false)},
                                                   {kRuleTermsKey, definitionsJson(ruleSet, true)},
                                                   {kConditionsKey, conditions},
                                                   {kTablesKey, tables}});
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

std::unique_ptr<LeadRulesSet> RuleSetJson::fromJson(const QByteArray& data, const QString& sourceName, QString* error)
{
    const QString source = sourceName.isEmpty() ? QStringLiteral("rule set") : sourceName;
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(data, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        setError(error, QStringLiteral("%1: JSON parse error at %2: %3")
                            .arg(source, parseErrorPlace(data, parseError.offset), parseError.errorString()));
        return nullptr;
    }
    if (!document.isObject()) {
        setError(error, QStringLiteral("%1: the top level must be a JSON object").arg(source));
        return nullptr;
    }
    const QJsonObject root = document.object();
    try {
        const QJsonValue format = root.value(kFormatKey);
        if (!format.isString() || format.toString() != QLatin1String(kFormat))
            throw ReadError{format.isUndefined()
                                ? QStringLiteral("missing \"format\" (expected \"%1\")").arg(QLatin1String(kFormat))
                                : QStringLiteral("\"format\" is not \"%1\"").arg(QLatin1String(kFormat))};
        const QJsonValue version = root.value(kVersionKey);
        if (version.isUndefined())
            throw ReadError{QStringLiteral("missing \"version\"")};
        if (!isInteger(version) || version.toInt() != kVersion)
            throw ReadError{QStringLiteral("unsupported \"version\" %1 (expected %2)")
                                .arg(version.isDouble() ? QString::number(version.toDouble(), 'g', 15)
                                                        : QStringLiteral("(not a number)"))
                                .arg(kVersion)};

        auto set = std::make_unique<LeadRulesSet>();
        readDefinitions(root, kTermsKey, *set, false);
        readDefinitions(root, kRuleTermsKey, *set, true);
        readConditions(root, *set);
        readTables(root, *set);
        set->setExtraFields(extraKeys(root, {&kFormatKey, &kVersionKey, &kTermsKey, &kRuleTermsKey,
                                             &kConditionsKey, &kTablesKey}));
        set->reset_changed();
        return set;
    } catch (const ReadError& failure) {
        setError(error, QStringLiteral("%1: %2").arg(source, failure.text));
        return nullptr;
    }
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
    QString problem;
    const QByteArray data = toJson(ruleSet, &problem);
    if (data.isNull()) {
        setError(error, QStringLiteral("%1: not written: %2").arg(path, problem));
        return false;
    }
    return UtilHelpers::writeFileAtomically(path, data, error);
}

} // namespace BrimelGenerics
