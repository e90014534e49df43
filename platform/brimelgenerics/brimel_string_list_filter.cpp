/*
 * Splits a filter text into wildcard parameters once, in setFilter, and tests values against that
 * stored list. The list method asks matches about one value after another, and matches asks
 * matchesFilterParam about one parameter after another, both stopping at the first hit.
 */
#include "brimel_string_list_filter.h"
#include "brimel_wildcard.h"

namespace BrimelGenerics {

template class IFilter<QStringList>;

StringListFilter::StringListFilter(const QString& text)
{
    setFilter(text);
}

StringListFilter::~StringListFilter() = default;

bool StringListFilter::accepts(const QStringList& values)
{
    // Must come before the loop: without parameters even an empty list of values is accepted,
    // which the loop alone would refuse.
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
    QString separators = QStringLiteral(",;") + extraSeparators;
    QString current;
    auto flush = [this, &current]() {
        const QString parameter = current.trimmed();
        if (!parameter.isEmpty())
            mParams << parameter;
        current.clear();
    };
    for (const QChar c : text) {
        if (separators.contains(c))
            flush();
        else
            current += c;
    }
    // No separator need follow the last parameter: "a; b" stores "a" at the semicolon and "b" only
    // here.
    flush();
}

bool StringListFilter::matchesFilterParam(const QString& value, int index) const
{
    if (index < 0 || index >= mParams.size())
        return false;
    return Wildcard::matches(mParams.at(index), value);
}

} // namespace BrimelGenerics
