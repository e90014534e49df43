#pragma once
// Permitted options: narrowing a column's options by the other values of the row, by option rules.
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <vector>

#include "brimelgenerics_export.h"

namespace BrimelGenerics {

// The values of one row: (column name, value text) pairs.
using RowValuePairs = QList<QPair<QString, QString>>;

// Maps a stored value to its display text; where nothing is known the value comes back unchanged.
class BRIMELGENERICS_EXPORT TranslateClass
{
public:
    virtual ~TranslateClass();
    // Stored value -> display text.
    virtual QString translate(const QString& value) const;
    // Column (or other) name -> display text.
    virtual QString translateName(const QString& name) const;
};

// One option rule. pairs[0] is (governed column, looked-at columns joined by "|"); each further pair
// is (pattern, answer). A pattern is the looked-at values joined by "|": an empty field matches any
// value, a single blank matches an empty value, any other field must equal the value (case-sensitive)
// or its translation by one of the translators; missing trailing fields match anything. The first
// matching pair answers: "+" (allowed, keep the options), "-" (nothing allowed) or its options
// (the answer split at "|"). No pair matching: "-" when `exclusive`, otherwise the rule does not
// handle the row. A plain value; copies are independent.
class BRIMELGENERICS_EXPORT OptionRule
{
public:
    OptionRule(const QList<QPair<QString, QString>>& pairs, bool exclusive);

    // False when pairs was empty or named no governed column; such a rule handles nothing.
    bool isValid() const { return !mColumn.isEmpty(); }
    const QString& getColumn() const { return mColumn; }
    const QStringList& getLookedAtColumns() const { return mLookedAt; }
    bool isExclusive() const { return mExclusive; }

    // The answer for a row: ["+"], ["-"] or the options; `handled` false (and an empty list) when
    // the rule does not handle the row. A looked-at column missing from the row has an empty value.
    QStringList answer(const RowValuePairs& row, bool& handled,
                       const QList<const TranslateClass*>& translators = {}) const;

private:
    struct Case
    {
        QStringList fields;
        QString answer;
    };

    QString mColumn;
    QStringList mLookedAt;
    std::vector<Case> mCases;
    bool mExclusive;
};

// A set of option rules by governed column (compared exactly) and the translators they match with.
// addRule keeps a copy of the rule (the caller keeps its object); several rules of one column are
// tried in the order added, and the first that handles the row answers. addTranslator does not take
// ownership: a translator must outlive this object (the data-definition translators are static).
class BRIMELGENERICS_EXPORT PermittedOptions
{
public:
    PermittedOptions();
    virtual ~PermittedOptions();
    PermittedOptions(const PermittedOptions&) = delete;
    PermittedOptions& operator=(const PermittedOptions&) = delete;

    virtual void addTranslator(TranslateClass* translator);
    virtual void addRule(const OptionRule* rule);
    // ["+"]: keep the column's own options; ["-"]: none; otherwise the options. `handled` is false
    // (and the list empty) when no rule of the column handles the row.
    virtual QStringList getOptions(const QString& column, const RowValuePairs& row, bool& handled);
    // True without a rule or when not handled; false for "-"; true for "+"; for options: true when
    // the row's value of the column is empty or each of its "|" entries is among the options.
    // `handled` says whether a rule answered.
    virtual bool permitted(const QString& column, const RowValuePairs& row, bool& handled);

    int ruleCount() const { return static_cast<int>(mRules.size()); }
    int translatorCount() const { return mTranslators.size(); }

private:
    std::vector<OptionRule> mRules;
    QList<const TranslateClass*> mTranslators; // not owned
};

} // namespace BrimelGenerics
