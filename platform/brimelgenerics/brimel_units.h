#pragma once
// Length units: conversion, unit texts and the interface of objects that show values in units.
#include <QString>

#include "brimelgenerics_export.h"

namespace BrimelGenerics {

// Unit numbers and helpers. 1 = millimetre, 2 = mil (a thousandth of an inch), 4 = inch.
class BRIMELGENERICS_EXPORT Units
{
public:
    enum UnitsEnum : int {
        UnitsNone = 0,
        Millimetre = 1,
        Mil = 2,
        Inch = 4
    };

    // value converted from unit `from` to unit `to`; unchanged when either unit is unknown.
    static double GenBrimelConvertUnits(double value, int from, int to);
    // "mm", "mil", "in"; empty text for any other number.
    static QString toNotification(int unit);
    // The unit's name as the low-level unit-name services know it ("mm", "mil", "in");
    // "" for any other number. The pointer is to static text.
    static const char* enum2Name(int unit);
    // A decimal number text without trailing fractional zeros: "1.500000" -> "1.5", "2.000" -> "2",
    // "-0.000" -> "0". Texts without a decimal point, or with an exponent, come back unchanged.
    static QString GenBrimelRemoveTrailingZeros(const QString& number);
};

// Something that shows values in display units (the editors, the rule table managers).
class BRIMELGENERICS_EXPORT UnitsSensitiveEntity_Interface
{
public:
    virtual Units::UnitsEnum getUnits() const = 0;
    virtual void setUnits(const Units::UnitsEnum& units) = 0;
    virtual ~UnitsSensitiveEntity_Interface();
};

} // namespace BrimelGenerics
