/*
 * Rule texts are split once, in the OptionRule constructor, so answering a row is only string
 * comparison. A query to PermittedOptions walks its rules in insertion order, gives each rule of
 * the column the row and the shared translators, and stops at the first that reports the row
 * handled. permitted() builds on getOptions() and then checks the row's own value against the list
 * it got.
 */
#include "brimel_permitted_options.h"

namespace BrimelGenerics {

namespace {
const QString kPlus = QStringLiteral("+");
const QString kMinus = QStringLiteral("-");
const QChar kSeparator = QLatin1Char('|');

// An exact name wins over one differing only in case, even if that comes first: with ("size", "1")
// and ("Size", "2"), "Size" gives "2".
QString rowValue(const RowValuePairs& row, const QString& column)
{
    for (const auto& pair : row)
        if (pair.first == column)
            return pair.second;
    for (const auto& pair : row)
        if (pair.first.compare(column, Qt::CaseInsensitive) == 0)
            return pair.second;
    return QString();
}

bool fieldMatches(const QString& field, const QString& value, const QList<const TranslateClass*>& translators)
{
    if (field.isEmpty())
        return true;
    // Decided before the equality test, so a value that is itself one blank does not match this
    // field.
    if (field == QLatin1String(" "))
        return value.isEmpty();
    if (field == value)
        return true;
    for (const TranslateClass* translator : translators)
        if (translator && !value.isEmpty() && translator->translate(value) == field)
            return true;
    return false;
}
} // namespace

TranslateClass::~TranslateClass() = default;

QString TranslateClass::translate(const QString& value) const
{
    return value;
}

QString TranslateClass::translateName(const QString& name) const
{
    return name;
}

OptionRule::OptionRule(const QList<QPair<QString, QString>>& pairs, bool exclusive)
    : mExclusive(exclusive)
{
    if (pairs.isEmpty())
        return;
    mColumn = pairs.first().first;
    mLookedAt = pairs.first().second.split(kSeparator);
    // split() keeps empty parts, so fields stay aligned with the columns by index: "A||C" gives
    // "A", "" and "C".
    for (int i = 1; i < pairs.size(); ++i)
        mCases.push_back(Case{pairs.at(i).first.split(kSeparator), pairs.at(i).second});
}

QStringList OptionRule::answer(const RowValuePairs& row, bool& handled,
                               const QList<const TranslateClass*>& translators) const
{
    handled = false;
    if (!isValid())
        return QStringList();
    QStringList values;
    values.reserve(mLookedAt.size());
    for (const QString& column : mLookedAt)
        values << rowValue(row, column);

    for (const Case& entry : mCases) {
        bool matched = true;
        // A field beyond the looked-at columns is compared with an empty value, so only an empty
        // or blank field matches there.
        for (int i = 0; i < entry.fields.size() && matched; ++i)
            matched = fieldMatches(entry.fields.at(i), i < values.size() ? values.at(i) : QString(), translators);
        if (!matched)
            continue;
        handled = true;
        // Only a lone sign is special: "+|A" becomes the options "+" and "A".
        if (entry.answer == kPlus || entry.answer == kMinus)
            return QStringList{entry.answer};
        return entry.answer.split(kSeparator);
    }
    if (mExclusive) {
        handled = true;
        return QStringList{kMinus};
    }
    return QStringList();
}

PermittedOptions::PermittedOptions() = default;
PermittedOptions::~PermittedOptions() = default;

void PermittedOptions::addTranslator(TranslateClass* translator)
{
    if (translator && !mTranslators.contains(translator))
        mTranslators.append(translator);
}

void PermittedOptions::addRule(const OptionRule* rule)
{
    if (rule && rule->isValid())
        mRules.push_back(*rule);
}

QStringList PermittedOptions::getOptions(const QString& column, const RowValuePairs& row, bool& handled)
{
    handled = false;
    for (const OptionRule& rule : mRules) {
        if (rule.getColumn() != column)
            continue;
        bool ruleHandled = false;
        const QStringList answer = rule.answer(row, ruleHandled, mTranslators);
        if (ruleHandled) {
            handled = true;
            return answer;
        }
    }
    return QStringList();
}

bool PermittedOptions::permitted(const QString& column, const RowValuePairs& row, bool& handled)
{
    const QStringList answer = getOptions(column, row, handled);
    if (!handled)
        return true;
    // Tested before the value is read, so "-" refuses even an empty value.
    if (answer == QStringList{kMinus})
        return false;
    if (answer == QStringList{kPlus})
        return true;
    const QString value = rowValue(row, column);
    if (value.isEmpty())
        return true;
    // Entries are compared exactly and untranslated: with options A and B, "A||B" passes and "A|C"
    // fails at C.
    for (const QString& part : value.split(kSeparator)) {
        if (part.isEmpty())
            continue;
        if (!answer.contains(part))
            return false;
    }
    return true;
}

} // namespace BrimelGenerics
