/*
 * Orders cell values for sorting, either pair by pair or as ranks for a whole column. A text is
 * first split into a leading decimal number and a rest. The number is compared digit by digit and
 * the rest in natural order, so long digit strings are never converted and cannot overflow.
 * compareTexts folds case while it compares. textRanks folds and parses each distinct text once
 * beforehand, then runs the same comparison on the prepared copies. Both paths must fold alike, or
 * their orders would differ.
 */
#include "filtervalueorder.h"

#include <QHash>

#include <algorithm>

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

// The result struct must be fresh, because negative is written only when a sign is present. A lone
// sign returns false although end has already moved past it, so the fields count only after a true
// result.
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
    // The point belongs to the number only when a digit follows. "5." gives 5 with the rest ".",
    // "1.2.3" gives 1.2 with the rest ".3", and ".5" is a number with no integer digits.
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
    // Without a fraction fracEnd equals intEnd, so this one range covers both forms. The point
    // between the two parts is skipped as if it were a zero.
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
    // Zero has no sign here, so "-0" and "0.00" are equal and "-0" does not sort below "0".
    const bool negX = x.negative && !zeroX;
    const bool negY = y.negative && !zeroY;
    if (negX != negY)
        return negX ? -1 : 1;

    int magnitude = 0;
    int ix = x.intBegin;
    // With leading zeros skipped, the count of integer digits decides first: "007" has one digit
    // left and is less than "12" with two.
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
        // Missing fraction digits read as 0, so 1.5 equals 1.50, while 1.05 is less than 1.5
        // because 0 < 5 at the first place.
        for (int k = 0; k < qMax(fracX, fracY) && magnitude == 0; ++k) {
            const QChar dx = k < fracX ? a[x.fracBegin + k] : QLatin1Char('0');
            const QChar dy = k < fracY ? b[y.fracBegin + k] : QLatin1Char('0');
            if (dx != dy)
                magnitude = dx < dy ? -1 : 1;
        }
    }
    // The larger magnitude is the smaller value among negatives: -12 against -7 has magnitude 1
    // and returns -1.
    return negX ? -magnitude : magnitude;
}

// Natural, case-insensitive order: runs of digits compare by their value. Folded: both texts are case-folded
// already (foldText), so the characters compare as they are.
template <bool Folded>
int naturalCompare(const QChar* a, int na, const QChar* b, int nb)
{
    int i = 0;
    int j = 0;
    while (i < na && j < nb) {
        // Digit runs are compared as whole numbers only when both sides stand at a digit;
        // otherwise the two characters are compared.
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
            // Without leading zeros the longer run is the larger number: "R2" against "R10" gives
            // 1 - 2 = -1. A run of zeros alone has length 0 here, so "a0" and "a00" tie.
            if (ei - si != ej - sj)
                return (ei - si) - (ej - sj);
            for (int k = 0; k < ei - si; ++k) {
                if (a[si + k] != b[sj + k])
                    return int(a[si + k].unicode()) - int(b[sj + k].unicode());
            }
            // The runs can differ in length through their leading zeros, so each side jumps to its
            // own end.
            i = ei;
            j = ej;
            continue;
        }
        const int fa = Folded ? a[i].unicode() : a[i].toCaseFolded().unicode();
        const int fb = Folded ? b[j].unicode() : b[j].toCaseFolded().unicode();
        if (fa != fb)
            return fa - fb;
        ++i;
        ++j;
    }
    // At least one text is used up here. The one with characters left sorts later, and 0 means
    // that both ended together.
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
    // Such pairs are compared as 64-bit integers, because a double cannot tell all integers beyond
    // 2^53 apart.
    return type == QMetaType::Int || type == QMetaType::LongLong || type == QMetaType::Long
        || type == QMetaType::Short;
}

template <typename T>
int threeWay(T a, T b)
{
    // A subtraction could overflow for 64-bit values, and a double difference such as 0.3 would be
    // cut to 0 as an int.
    return a < b ? -1 : (b < a ? 1 : 0);
}

// Every UTF-16 unit case-folded as naturalCompare folds it; folding leaves digits, signs and points as they
// are and keeps the length, so number prefixes and digit runs stay where they were.
QString foldText(const QString& text)
{
    const auto fold = [](QChar c) {
        const ushort u = c.unicode();
        if (u < 0x80)
            return u >= 'A' && u <= 'Z' ? QChar(ushort(u + ('a' - 'A'))) : c;
        return c.toCaseFolded();
    };
    // A text that folding leaves as it is is shared, not copied.
    int first = 0;
    while (first < text.size() && fold(text.at(first)) == text.at(first))
        ++first;
    if (first == text.size())
        return text;
    // Calling data() detaches the copy, so the writes below leave the caller's text unchanged.
    QString folded = text;
    QChar* out = folded.data();
    for (int i = first; i < folded.size(); ++i)
        out[i] = fold(out[i]);
    return folded;
}

// compareTexts without its tie-break, on texts whose number prefixes are known.
template <bool Folded>
int compareUntied(const QString& left, const NumberPrefix& leftNumber, bool leftIsNumber, const QString& right,
                  const NumberPrefix& rightNumber, bool rightIsNumber)
{
    // An empty text against "a" gives 0 - 1 = -1, and two empty texts give 0.
    if (left.isEmpty() || right.isEmpty())
        return int(!left.isEmpty()) - int(!right.isEmpty());
    if (leftIsNumber != rightIsNumber)
        return leftIsNumber ? -1 : 1;
    if (leftIsNumber) {
        const int result = compareNumbers(left, leftNumber, right, rightNumber);
        if (result != 0)
            return result;
        // Equal numbers leave the decision to what follows them: "5 cm" comes before "5 mm"
        // because " cm" is less than " mm".
        return naturalCompare<Folded>(left.constData() + leftNumber.end, left.size() - leftNumber.end,
                                      right.constData() + rightNumber.end, right.size() - rightNumber.end);
    }
    return naturalCompare<Folded>(left.constData(), left.size(), right.constData(), right.size());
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
    const int result =
        compareUntied<false>(left, leftNumber, leftIsNumber, right, rightNumber, rightIsNumber);
    if (result != 0)
        return result;
    // Separates texts that tied, such as "R01" and "R1" or "ABC" and "abc", so 0 is returned only
    // for identical texts.
    return left.compare(right, Qt::CaseSensitive);
}

QVector<int> textRanks(const QVector<QString>& texts)
{
    // Columns repeat their values: each distinct text is prepared and sorted once. Distinct texts never
    // compare equal (the tie-break is case-sensitive), so a text's rank is its place among them.
    struct Key
    {
        // The unfolded text is kept for the tie-break, which needs the original case.
        QString text;
        QString folded;
        NumberPrefix number;
        bool isNumber = false;
    };
    const int count = texts.size();
    QVector<int> ranks(count);
    QVector<Key> keys;
    QHash<QString, int> distinct;
    // The cap keeps a long column with few distinct values from reserving a large table; the hash
    // still grows past 1024 when needed.
    distinct.reserve(qMin(count, 1024));
    for (int i = 0; i < count; ++i) {
        const QString& text = texts.at(i);
        auto it = distinct.constFind(text);
        if (it == distinct.constEnd()) {
            // keys.size() is the index that the key gets when it is appended below.
            it = distinct.insert(text, keys.size());
            Key key;
            key.text = text;
            key.folded = foldText(text);
            key.isNumber = leadingNumber(key.folded, &key.number);
            keys.append(key);
        }
        // For now this holds the index of the text's key; the last loop replaces it with the rank.
        ranks[i] = it.value();
    }
    QVector<int> order(keys.size());
    for (int k = 0; k < keys.size(); ++k)
        order[k] = k;
    // Sorts indices instead of keys, so no strings are moved.
    std::sort(order.begin(), order.end(), [&](int a, int b) {
        const Key& x = keys.at(a);
        const Key& y = keys.at(b);
        const int result = compareUntied<true>(x.folded, x.number, x.isNumber, y.folded, y.number, y.isNumber);
        return (result != 0 ? result : x.text.compare(y.text, Qt::CaseSensitive)) < 0;
    });
    // Inverts the order. For "b", "a", "b" the key indices are 0, 1, 0, order is {1, 0}, place is
    // {1, 0} and the ranks become 1, 0, 1.
    QVector<int> place(keys.size());
    for (int k = 0; k < order.size(); ++k)
        place[order.at(k)] = k;
    for (int& rank : ranks)
        rank = place.at(rank);
    return ranks;
}

int compareValues(const QVariant& left, const QVariant& right)
{
    const int leftType = left.userType();
    const int rightType = right.userType();
    // Both sides must be numeric. An int 10 against the text "9 mm" goes through text, where the
    // leading numbers 10 and 9 still decide.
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
