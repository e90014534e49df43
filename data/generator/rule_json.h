#ifndef KVX4_GEN_RULE_JSON_H
#define KVX4_GEN_RULE_JSON_H

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

// Builders for the pieces of a "kvx4-ruleset" file, and the number texts they hold.
namespace KVX4Gen {

// Inches written with at most decimals places and no trailing zeros ("0.0394", "0").
QString formatLength(double inches, int decimals = 4);
QString num(double v, int decimals = 4);
// Alias text of a millimetre value: 2.54 -> "2.54", 6.0 -> "6".
QString mmText(double mm);

QJsonObject term(const QString& name, int type, const QString& op, const QString& value);
QJsonObject listTerm(const QString& name, const QStringList& values);
QJsonObject textTerm(const QString& name, const QString& text, int type = 5);
QJsonObject termDef(int type, const QStringList& options = {}, const QString& def = QString());
QJsonObject rule(const QString& name, const QString& condition, int type, const QString& value);
QJsonObject condition(const QString& name, int priority, bool editable, const QJsonArray& terms);
QJsonObject ruleSet(const QJsonObject& terms, const QJsonObject& ruleTerms, const QJsonArray& conditions,
                    const QJsonObject& tables);

// True for a name that may be used as a supplier folder: not empty, not "." or "..",
// without "/", "\" and control characters.
bool isValidSupplierName(const QString& name);

} // namespace KVX4Gen

#endif
