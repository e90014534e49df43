#pragma once
// Term: one property of a condition, with an operator and values of a value type.
#include "brimel_types.h"

#include <QJsonObject>
#include <QString>
#include <QVector>

#include "brimelgenerics_export.h"

namespace BrimelGenerics {

class LeadRule;

// A term holds its value text (getStrValue) and, for the numeric value types (2, 3, 4, 6, 7), the
// numbers parsed from it (getNumericValues). A plain value; copies are independent.
class BRIMELGENERICS_EXPORT Term
{
public:
    // opText is an operator name (EQ, LT, GT, GE, LE, NE, NA, VAL, OO, CO, OC, CC, RANGE, ignoring
    // case) or an operator text of LeadRulesSet::getOpCodeMap() ("=", ">=", "[]", ...); anything else
    // gives OpNone. The value is parsed as setValue does.
    Term(const QString& name, const QString& value, const QString& opText, const QString& defaultValue,
         int termType);
    // A term with an operator code: the value is parsed as setValue does (see isValueValid); the
    // term is not marked changed.
    Term(const QString& name, int termType, OpCode opCode, const QString& value, const QString& defaultValue);
    // A term of the rule's value type holding the rule's value text, operator VAL.
    Term(const QString& name, const LeadRule& rule);

    const QString& getName() const { return mName; }
    void setName(const QString& name) { mName = name; }

    // The value text as last set.
    const QString& getStrValue() const { return mStrValue; }
    int getTermType() const { return mTermType; }
    // Changes the type and parses the value text again for it.
    void setTermType(int termType);
    const QString& getDefault() const { return mDefault; }
    void setDefault(const QString& defaultValue) { mDefault = defaultValue; }

    // withOperator false: for a numeric term whose text parsed, the numbers joined with ","
    // ("MININT"/"MAXINT" for open bounds, general notation); otherwise the value text.
    // withOperator true: the same values with the operator: "< 5", ">= 3", "[1:5]", "(1:5]", "1:5",
    // "N/A"; EQ, VAL and OpNone give the values alone. Non-numeric terms give the value text alone.
    QString getValueAsString(bool withOperator) const;
    // The numbers of a numeric term (open bounds as MININT_BOUND / MAXINT_BOUND); empty for other types.
    const QVector<double>& getNumericValues() const { return mNumbers; }

    OpCode getOpCode() const { return mOpCode; }
    // The operator name ("EQ", "CC", ...); "" for OpNone or an unknown code.
    QString getOpCodeAsString() const { return opCodeName(mOpCode); }
    void setOpCode(int opCode);

    // Sets the value text and parses it. Numeric types: the text is split at "," and ":" into
    // numbers (blank parts skipped, parts trimmed); "MININT" and "MAXINT" (case-sensitive) stand for
    // open bounds; for type 6 a trailing "%" of a part is ignored. Other types keep the text as it is
    // ("|" separates list entries). Returns false when a part of a numeric text is not a number; the
    // text is kept all the same (isValueValid() is then false) so nothing typed is lost.
    bool setValue(const QString& text);
    // Sets the value text; the same as setValue (a numeric term parses it too).
    void setStringValue(const QString& text) { setValue(text); }
    // False while a numeric term's text does not parse (see setValue).
    bool isValueValid() const { return mValid; }

    // Edit mark of the term; setValue, setStringValue and setOpCode set it too.
    void setChanged(bool changed) { mChanged = changed; }
    bool isChanged() const { return mChanged; }

    // Keys of the term's file entry that this library does not know; kept for writing back.
    const QJsonObject& extraFields() const { return mExtra; }
    void setExtraFields(const QJsonObject& extra) { mExtra = extra; }

    // Same name, type, operator, value text, numbers, default and extra fields (edit mark ignored).
    bool sameContent(const Term& other) const;
    bool operator==(const Term& other) const { return sameContent(other); }
    bool operator!=(const Term& other) const { return !sameContent(other); }

    // Operator names and codes: "EQ" <-> 1 ... "RANGE" <-> 16. opCodeFromText also takes the texts of
    // LeadRulesSet::getOpCodeMap(); both set *ok (when given) to whether the text was known.
    static QString opCodeName(int opCode);
    static OpCode opCodeFromName(const QString& name, bool* ok = nullptr);
    static OpCode opCodeFromText(const QString& text, bool* ok = nullptr);

    // Parses a numeric value text as setValue does; false when a part is not a number.
    static bool parseNumericText(const QString& text, int termType, QVector<double>* numbers);
    // One number as value text: "MININT"/"MAXINT" for the sentinels, else general notation.
    static QString numberText(double value);

private:
    QString mName;
    QString mStrValue;
    QString mDefault;
    QVector<double> mNumbers;
    QJsonObject mExtra;
    int mTermType = TermNone;
    OpCode mOpCode = OpNone;
    bool mValid = true;
    bool mChanged = false;
};

} // namespace BrimelGenerics
