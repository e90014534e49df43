#include "brimel_string_list_filter.h"

namespace BrimelGenerics {

template class IFilter<QStringList>;

namespace {
QRegularExpression wildcardPattern(const QString& parameter)
{
    QString pattern;
    pattern.reserve(parameter.size() * 2 + 4);
    for (const QChar c : parameter) {
        if (c == QLatin1Char('*'))
            pattern += QLatin1String(".*");
        else if (c == QLatin1Char('?'))
            pattern += QLatin1Char('.');
        else
            pattern += QRegularExpression::escape(QString(c));
    }
    return QRegularExpression(QRegularExpression::anchoredPattern(pattern),
                              QRegularExpression::CaseInsensitiveOption
                                  | QRegularExpression::DotMatchesEverythingOption);
}
} // namespace

StringListFilter::StringListFilter(const QString& text)
{
    setFilter(text);
}

StringListFilter::~StringListFilter() = default;

bool StringListFilter::accepts(const QStringList& values)
{
    if (mParams.isEmpty())
        return true;
    for (const QString& value : values)
        if (matches(value))
            return true;
    return false;
}

bool StringListFilter::matches(const QString& value) const
{
    if (mParams.isEmpty())
        return true;
    for (int i = 0; i < mParams.size(); ++i)
        if (matchesFilterParam(value, i))
            return true;
    return false;
}

void StringListFilter::setFilter(const QString& text, const QString& extraSeparators)
{
    mText = text;
    mParams.clear();
    mPatterns.clear();
    QString separators = QStringLiteral(",;") + extraSeparators;
    QString current;
    auto flush = [this, &current]() {
        const QString parameter = current.trimmed();
        if (!parameter.isEmpty()) {
            mParams << parameter;
            mPatterns.push_back(wildcardPattern(parameter));
        }
        current.clear();
    };
    for (const QChar c : text) {
        if (separators.contains(c))
            flush();
        else
            current += c;
    }
    flush();
}

bool StringListFilter::matchesFilterParam(const QString& value, int index) const
{
    if (index < 0 || index >= static_cast<int>(mPatterns.size()))
        return false;
    return mPatterns[static_cast<size_t>(index)].match(value).hasMatch();
}

} // namespace BrimelGenerics
