// The design reader of Test and Highlight on any bytes. A design that does not load leaves an error
// naming the file and the problem (line and column for a syntax error). For one that loads, every item
// has a name and a kind, and the matcher agrees with each item's own properties: a term made of a
// property's value matches it, its negation does not, N/A matches only an absent property, and the
// comparisons of a number with itself answer as arithmetic does.
#include "fuzz_oracle.h"

#include <brimel_generics.h>
#include <datadef_design.h>

#include <cmath>

namespace {

constexpr const char* kTarget = "design_reader";
const QString kSource = QStringLiteral("designs/board.json");

using BrimelGenerics::Term;
using KVX4DataDef::DesignItem;
using KVX4DataDef::DesignMatcher;

void expectMatch(const DesignItem& item, const QString& name, const QString& value, const char* op, int type,
                 bool expected)
{
    const Term term(name, value, QLatin1String(op), QString(), type);
    FUZZ_CHECK(kTarget, DesignMatcher::termMatches(term, item) == expected,
               QStringLiteral("item \"%1\", property \"%2\": term type %3 %4 \"%5\" should %6match")
                   .arg(item.name, name)
                   .arg(type)
                   .arg(QLatin1String(op), value, expected ? QString() : QStringLiteral("not ")));
}

bool absent(const QJsonValue& value)
{
    return value.isUndefined() || value.isNull() || (value.isString() && value.toString().trimmed().isEmpty());
}

void checkItem(const DesignItem& item)
{
    FUZZ_CHECK(kTarget, !item.name.isEmpty() && !item.kind.isEmpty(), QStringLiteral("an item without name or kind"));
    for (auto it = item.properties.constBegin(); it != item.properties.constEnd(); ++it) {
        const QString& name = it.key();
        const QJsonValue value = it.value();
        expectMatch(item, name, QString(), "NA", BrimelGenerics::TermList, absent(value));
        if (absent(value))
            continue;
        if (value.isString()) {
            const QString text = value.toString().trimmed();
            if (!text.contains(QLatin1Char('|'))) {
                expectMatch(item, name, text, "EQ", BrimelGenerics::TermList, true);
                expectMatch(item, name, text, "NE", BrimelGenerics::TermList, false);
            }
            expectMatch(item, name, text, "EQ", BrimelGenerics::TermString, true);
            expectMatch(item, name, text, "NE", BrimelGenerics::TermString, false);
        }
        double number = 0;
        bool isNumber = false;
        if (value.isDouble()) {
            number = value.toDouble();
            isNumber = true;
        } else if (value.isString()) {
            number = value.toString().trimmed().toDouble(&isNumber);
        }
        if (!isNumber || !std::isfinite(number) || BrimelGenerics::isMinIntBound(number)
            || BrimelGenerics::isMaxIntBound(number))
            continue;
        const QString text = QString::number(number, 'g', 17);
        const int type = BrimelGenerics::TermInteger;
        expectMatch(item, name, text, "EQ", type, true);
        expectMatch(item, name, text, "NE", type, false);
        expectMatch(item, name, text, "LE", type, true);
        expectMatch(item, name, text, "GE", type, true);
        expectMatch(item, name, text, "LT", type, false);
        expectMatch(item, name, text, "GT", type, false);
        expectMatch(item, name, text + QLatin1Char(',') + text, "CC", type, true);
        expectMatch(item, name, QStringLiteral("MININT,") + text, "OC", type, true);
        expectMatch(item, name, text + QStringLiteral(",MAXINT"), "OO", type, false);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    const QByteArray data(reinterpret_cast<const char*>(bytes), int(size));
    QString error;
    const auto design = KVX4DataDef::Design::fromJson(data, kSource, &error);
    if (!design) {
        FuzzOracle::checkJsonError(kTarget, data, kSource, error);
        return 0;
    }
    for (const DesignItem& item : design->items)
        checkItem(item);
    return 0;
}
