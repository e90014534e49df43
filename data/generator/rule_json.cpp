/*
 * Turns numbers into compact text and assembles the JSON objects of a rule set from them. Terms go
 * into conditions and conditions into ruleSet(), while a rule refers to its condition by name
 * only; nothing here checks that the name exists.
 */
#include "rule_json.h"

namespace KVX4Gen {

QString formatLength(double inches, int decimals)
{
    QString t = QString::number(inches, 'f', decimals);
    // Zeros are cut only behind a decimal point: "2.0000" becomes "2" and "0.0500" becomes "0.05",
    // but "100" written with no decimals keeps its zeros.
    if (t.contains('.')) {
        while (t.endsWith('0'))
            t.chop(1);
        if (t.endsWith('.'))
            t.chop(1);
    }
    // A tiny negative such as -0.00001 prints as "-0.0000" and is cut to "-0".
    if (t == "-0")
        t = "0";
    return t;
}

QString num(double v, int decimals)
{
    return formatLength(v, decimals);
}

QString mmText(double mm)
{
    return formatLength(mm, 2);
}

QJsonObject term(const QString& name, int type, const QString& op, const QString& value)
{
    return QJsonObject{{"name", name}, {"type", type}, {"op", op}, {"value", value}};
}

QJsonObject listTerm(const QString& name, const QStringList& values)
{
    // The values share one string, so a value containing '|' could not be told from two values.
    return term(name, 1, "EQ", values.join('|'));
}

QJsonObject textTerm(const QString& name, const QString& text, int type)
{
    return term(name, type, "EQ", text);
}

QJsonObject termDef(int type, const QStringList& options, const QString& def)
{
    return QJsonObject{{"type", type}, {"options", QJsonArray::fromStringList(options)}, {"default", def}};
}

QJsonObject rule(const QString& name, const QString& condition, int type, const QString& value)
{
    return QJsonObject{{"name", name}, {"condition", condition}, {"type", type}, {"value", value}};
}

QJsonObject condition(const QString& name, int priority, bool editable, const QJsonArray& terms)
{
    return QJsonObject{{"name", name}, {"priority", priority}, {"editable", editable}, {"terms", terms}};
}

QJsonObject ruleSet(const QJsonObject& terms, const QJsonObject& ruleTerms, const QJsonArray& conditions,
                    const QJsonObject& tables)
{
    return QJsonObject{{"format", "kvx4-ruleset"}, {"version", 1}, {"terms", terms}, {"ruleTerms", ruleTerms},
                       {"conditions", conditions}, {"tables", tables}};
}

bool isValidSupplierName(const QString& name)
{
    if (name.isEmpty() || name == "." || name == "..")
        return false;
    for (const QChar ch : name) {
        if (ch == '/' || ch == '\\' || ch.category() == QChar::Other_Control)
            return false;
    }
    return true;
}

} // namespace KVX4Gen
