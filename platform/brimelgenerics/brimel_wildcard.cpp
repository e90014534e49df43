#include "brimel_wildcard.h"

namespace BrimelGenerics {

namespace {

bool sameIgnoringCase(QChar a, QChar b)
{
    return a == b || a.toCaseFolded() == b.toCaseFolded();
}

// The code units of the character at `i`: 2 for a surrogate pair.
int characterLength(const QString& text, int i)
{
    return i + 1 < text.size() && text.at(i).isHighSurrogate() && text.at(i + 1).isLowSurrogate() ? 2 : 1;
}

} // namespace

bool Wildcard::matches(const QString& pattern, const QString& text)
{
    // Greedy with a return to the last "*": each "*" only ever grows, so this is linear per "*".
    int p = 0;
    int t = 0;
    int star = -1;  // the pattern position after the last "*"
    int resume = 0; // where the text the last "*" took ends
    while (t < text.size()) {
        if (p < pattern.size() && pattern.at(p) == QLatin1Char('*')) {
            star = ++p;
            resume = t;
        } else if (p < pattern.size() && pattern.at(p) == QLatin1Char('?')) {
            ++p;
            t += characterLength(text, t);
        } else if (p < pattern.size() && sameIgnoringCase(pattern.at(p), text.at(t))) {
            ++p;
            ++t;
        } else if (star >= 0) {
            p = star;
            resume += characterLength(text, resume);
            t = resume;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern.at(p) == QLatin1Char('*'))
        ++p;
    return p == pattern.size();
}

} // namespace BrimelGenerics
