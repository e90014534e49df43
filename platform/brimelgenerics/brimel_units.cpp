/*
 * Converts lengths through millimetres and writes unit numbers and decimal numbers as display
 * text. The functions keep no state, so they can be called in any order. An unknown unit is no
 * error: the conversion hands the value back and the unit texts are empty.
 */
#include "brimel_units.h"

namespace BrimelGenerics {

namespace {
// Millimetres per unit; 0 for an unknown unit.
double millimetresPer(int unit)
{
    switch (unit) {
    case Units::Millimetre: return 1.0;
    case Units::Mil: return 0.0254;
    case Units::Inch: return 25.4;
    default: return 0.0;
    }
}
} // namespace

double Units::GenBrimelConvertUnits(double value, int from, int to)
{
    if (from == to)
        return value;
    const double fromMm = millimetresPer(from);
    const double toMm = millimetresPer(to);
    // The factor 0 marks an unknown unit; returning here also keeps a zero out of the division
    // below.
    if (fromMm == 0.0 || toMm == 0.0)
        return value;
    // Inch <-> mil by the exact factor, so round trips do not drift.
    if (from == Inch && to == Mil)
        return value * 1000.0;
    if (from == Mil && to == Inch)
        return value / 1000.0;
    // For example, 10 mil to millimetres is 10 * 0.0254 / 1.0 = 0.254.
    return value * fromMm / toMm;
}

QString Units::toNotification(int unit)
{
    return QString::fromLatin1(enum2Name(unit));
}

const char* Units::enum2Name(int unit)
{
    switch (unit) {
    case Millimetre: return "mm";
    case Mil: return "mil";
    case Inch: return "in";
    default: return "";
    }
}

QString Units::GenBrimelRemoveTrailingZeros(const QString& number)
{
    // Without a point the zeros count ("100" must not become "1"), and with an exponent the last
    // zero may belong to it, as in "1.5e10".
    if (!number.contains(QLatin1Char('.')) || number.contains(QLatin1Char('e'), Qt::CaseInsensitive))
        return number;
    QString text = number.trimmed();
    int end = text.size();
    while (end > 0 && text.at(end - 1) == QLatin1Char('0'))
        --end;
    if (end > 0 && text.at(end - 1) == QLatin1Char('.'))
        --end;
    text.truncate(end);
    // ".000" is cut down to nothing and "-.0" to a bare sign; both mean zero.
    if (text.isEmpty() || text == QLatin1String("-") || text == QLatin1String("+"))
        return QStringLiteral("0");
    if (text == QLatin1String("-0") || text == QLatin1String("+0"))
        return QStringLiteral("0");
    return text;
}

UnitsSensitiveEntity_Interface::~UnitsSensitiveEntity_Interface() = default;

} // namespace BrimelGenerics
