#include "filtervalueorder.h"


namespace {

bool isAsciiDigit(QChar c)
{
    return c.unicode() >= '0' && c.unicode() <= '9';
}

// A decimal number at the start of a text: optional sign, digits, optional fraction.
struct NumberPrefix
{
    bool negative = false;
    int intBegin = 0;
    int intEnd = 0;
    int fracBegin = 0;
    int fracEnd = 0;
    int end = 0;
};

bool leadingNumber(const QString& text, NumberPrefix* number)
{
    const int n = text.size();
    int i = 0;
    if (i < n && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) {
        number->negative = text[i] == QLatin1Char('-');
        ++i;
    }
    number->intBegin = i;
    while (i < n && isAsciiDigit(text[i]))
        ++i;
    number->intEnd = i;
    number->fracBegin = number->fracEnd = i;
    if (i + 1 < n && text[i] == QLatin1Char('.') && isAsciiDigit(text[i + 1])) {
        number->fracBegin = ++i;
        while (i < n && isAsciiDigit(text[i]))
            ++i;
        number->fracEnd = i;
    }
    number->end = i;
    return number->intEnd > number->intBegin || number->fracEnd > number->fracBegin;
}

bool isZero(const QString& text, const NumberPrefix& number)
{
    for (int i = number.intBegin; i < number.fracEnd; ++i) {
        if (text[i] != QLatin1Char('0') && text[i] != QLatin1Char('.'))
            return false;
    }
    return true;
}

// Compares the values of two decimal prefixes digit by digit, without rounding.
int compareNumbers(const QString& a, const NumberPrefix& x, const QString& b, const NumberPrefix& y)
{
    const bool zeroX = isZero(a, x);
    const bool zeroY = isZero(b, y);
    if (zeroX && zeroY)
        return 0;
    const bool negX = x.negative && !zeroX;
    const bool negY = y.negative && !zeroY;
    if (negX != negY)
        return negX ? -1 : 1;

    int magnitude = 0;
    int ix = x.intBegin;
    while (ix < x.intEnd && a[ix] == QLatin1Char('0'))
        ++ix;
    int iy = y.intBegin;
    while (iy < y.intEnd && b[iy] == QLatin1Char('0'))
        ++iy;
    const int lengthX = x.intEnd - ix;
    const int lengthY = y.intEnd - iy;
    if (lengthX != lengthY) {
        magnitude = lengthX < lengthY ? -1 : 1;
    } else {
        for (int k = 0; k < lengthX && magnitude == 0; ++k) {
            if (a[ix + k] != b[iy + k])
                magnitude = a[ix + k] < b[iy + k] ? -1 : 1;
        }
        const int fracX = x.fracEnd - x.fracBegin;
        const int fracY = y.fracEnd - y.fracBegin;
        for (int k = 0; k < qMax(fracX, fracY) && magnitude == 0; ++k) {
            const QChar dx = k < fracX ? a[x.fracBegin + k] : QLatin1Char('0');
            const QChar dy = k < fracY ? b[y.fracBegin + k] : QLatin1Char('0');
            if (dx != dy)
                magnitude = dx < dy ? -1 : 1;
        }
    }
    return negX ? -magnitude : magnitude;
}

// Natural, case-insensitive order: runs of digits compare by their value.
int naturalCompare(const QChar* a, int na, const QChar* b, int nb)
{
    int i = 0;
    int j = 0;
    while (i < na && j < nb) {
        if (isAsciiDigit(a[i]) && isAsciiDigit(b[j])) {
            int si = i;
            while (si < na && a[si] == QLatin1Char('0'))
                ++si;
            int sj = j;
            while (sj < nb && b[sj] == QLatin1Char('0'))
                ++sj;
            int ei = si;
            while (ei < na && isAsciiDigit(a[ei]))
                ++ei;
            int ej = sj;
            while (ej < nb && isAsciiDigit(b[ej]))
                ++ej;
            if (ei - si != ej - sj)
                return (ei - si) - (ej - sj);
            for (int k = 0; k < ei - si; ++k) {
                if (a[si + k] != b[sj + k])
                    return int(a[si + k].unicode()) - int(b[sj + k].unicode());
            }
            i = ei;
            j = ej;
            continue;
        }
        const int fa = a[i].toCaseFolded().unicode();
        const int fb = b[j].toCaseFolded().unicode();
        if (fa != fb)
            return fa - fb;
        ++i;
        ++j;
    }
    return (na - i) - (nb - j);
}

bool isNumberType(int type)
{
    switch (type) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

bool isSignedIntegerType(int type)
{
    return type == QMetaType::Int || type == QMetaType::LongLong || type == QMetaType::Long
        || type == QMetaType::Short;
}

template <typename T>
int threeWay(T a, T b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

} // namespace

namespace FilterValueOrder {

int compareTexts(const QString& left, const QString& right)
{
    if (left.isEmpty() || right.isEmpty())
        return int(!left.isEmpty()) - int(!right.isEmpty());

    NumberPrefix leftNumber;
    NumberPrefix rightNumber;
    const bool leftIsNumber = leadingNumber(left, &leftNumber);
    const bool rightIsNumber = leadingNumber(right, &rightNumber);
    if (leftIsNumber != rightIsNumber)
        return leftIsNumber ? -1 : 1;

    int result = 0;
    if (leftIsNumber) {
        result = compareNumbers(left, leftNumber, right, rightNumber);
        if (result == 0)
            result = naturalCompare(left.constData() + leftNumber.end, left.size() - leftNumber.end,
                                    right.constData() + rightNumber.end, right.size() - rightNumber.end);
    } else {
        result = naturalCompare(left.constData(), left.size(), right.constData(), right.size());
    }
    if (result != 0)
        return result;
    return left.compare(right, Qt::CaseSensitive);
}

int compareValues(const QVariant& left, const QVariant& right)
{
    const int leftType = left.userType();
    const int rightType = right.userType();
    if (isNumberType(leftType) && isNumberType(rightType)) {
        if (isSignedIntegerType(leftType) && isSignedIntegerType(rightType))
            return threeWay(left.toLongLong(), right.toLongLong());
        return threeWay(left.toDouble(), right.toDouble());
    }
    // A text value converts without copying its characters.
    const QString leftText = left.toString();
    const QString rightText = right.toString();
    return compareTexts(leftText, rightText);
}

} // namespace FilterValueOrder
