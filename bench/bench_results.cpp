/*
 * Turns measured medians into JSON, table lines and pass or fail targets. A figure that could not
 * be measured travels as an invalid Stats or a ratio of -1, becomes null in JSON and n/a in the
 * table, and yields no target. toJson and fromJson must agree on the key names; the ratios are
 * written for readers of the JSON but computed again from the medians after reading. targetsOf
 * derives all limits from the operation names, so renaming an operation changes which targets
 * apply.
 */
#include "bench_results.h"

#include <QJsonValue>

#include <cstdio>
#include <map>

namespace KVX4Bench {

namespace {

QJsonValue medianOf(const Stats& stats)
{
    return stats.valid ? QJsonValue(stats.median) : QJsonValue();
}

Stats statsFrom(const QJsonObject& object, const char* median, const char* min)
{
    Stats stats;
    const QJsonValue value = object.value(QLatin1String(median));
    // Null, as medianOf writes it for an invalid figure, and a missing key both leave the result
    // invalid.
    if (!value.isDouble())
        return stats;
    stats.valid = true;
    stats.median = value.toDouble();
    // Without a stored minimum the median stands in for it.
    stats.min = object.value(QLatin1String(min)).toDouble(stats.median);
    return stats;
}

QJsonValue ratioValue(double ratio)
{
    return ratio < 0 ? QJsonValue() : QJsonValue(ratio);
}

QString number(double value)
{
    // Fewer decimals for larger values keep the columns narrow: 123.46 gives 123.5, 12.346 gives
    // 12.35 and 1.2346 gives 1.235.
    return value < 0 ? QStringLiteral("-") : QString::number(value, 'f', value >= 100 ? 1 : (value >= 10 ? 2 : 3));
}

QString statsText(const Stats& stats)
{
    return stats.valid ? number(stats.median) : QStringLiteral("n/a");
}

QString ratioText(double ratio)
{
    return ratio < 0 ? QStringLiteral("n/a") : QString::number(ratio, 'f', 2);
}

// The editor's prefix of an operation ("soldering ", "dprs ", or none) and the operation without it.
void splitOperation(const QString& op, QString& prefix, QString& what)
{
    for (const QString& candidate : {QStringLiteral("soldering "), QStringLiteral("dprs ")}) {
        if (op.startsWith(candidate)) {
            // The prefix keeps its trailing space, so targetsOf can append another operation
            // directly: "soldering save" splits into "soldering " and "save", and its floor is
            // "soldering " plus "save floor".
            prefix = candidate;
            what = op.mid(candidate.size());
            return;
        }
    }
    prefix.clear();
    what = op;
}

double growthOf(const Stats& at10k, const Stats& at50k)
{
    // Five times the rows at linear cost gives about 5: 20 ms and 100 ms make 5.0, within the
    // limit of 5.5. The check for a median above 0 prevents a division by zero.
    return (at10k.valid && at50k.valid && at10k.median > 0) ? at50k.median / at10k.median : -1;
}

} // namespace

QJsonObject Result::toJson() const
{
    QJsonObject object{{"op", op}, {"rows", rows}};
    object.insert(QStringLiteral("ours_ms"), medianOf(ours));
    object.insert(QStringLiteral("baseline_ms"), medianOf(baseline));
    object.insert(QStringLiteral("ratio"), ratioValue(ratio()));
    if (ours.valid)
        object.insert(QStringLiteral("ours_min_ms"), ours.min);
    if (baseline.valid)
        object.insert(QStringLiteral("baseline_min_ms"), baseline.min);
    // The cold keys are left out together when neither side has a cold run; when one side has, the
    // other is written as null.
    if (oursCold.valid || baselineCold.valid) {
        object.insert(QStringLiteral("ours_cold_ms"), medianOf(oursCold));
        object.insert(QStringLiteral("baseline_cold_ms"), medianOf(baselineCold));
        object.insert(QStringLiteral("cold_ratio"), ratioValue(coldRatio()));
        if (oursCold.valid)
            object.insert(QStringLiteral("ours_cold_min_ms"), oursCold.min);
        if (baselineCold.valid)
            object.insert(QStringLiteral("baseline_cold_min_ms"), baselineCold.min);
    }
    // Milliseconds are the default that fromJson fills in, so just a different unit is stored.
    if (unit != QLatin1String("ms"))
        object.insert(QStringLiteral("unit"), unit);
    return object;
}

Result Result::fromJson(const QJsonObject& object)
{
    Result result;
    result.op = object.value(QLatin1String("op")).toString();
    result.rows = object.value(QLatin1String("rows")).toInt();
    result.ours = statsFrom(object, "ours_ms", "ours_min_ms");
    result.baseline = statsFrom(object, "baseline_ms", "baseline_min_ms");
    result.oursCold = statsFrom(object, "ours_cold_ms", "ours_cold_min_ms");
    result.baselineCold = statsFrom(object, "baseline_cold_ms", "baseline_cold_min_ms");
    result.unit = object.value(QLatin1String("unit")).toString(QStringLiteral("ms"));
    return result;
}

QJsonObject Target::toJson() const
{
    return QJsonObject{{"target", what}, {"value", value}, {"limit", limit}, {"met", met()}};
}

QList<Target> targetsOf(const QList<Result>& results)
{
    std::map<std::pair<QString, int>, const Result*> byKey;
    QStringList ops;
    for (const Result& result : results) {
        // The pointers refer into the caller's list, which must stay unchanged while they are
        // used. If an operation and size occur twice, the later result wins.
        byKey[{result.op, result.rows}] = &result;
        // The list keeps the order of first appearance, which the map would lose by sorting, so
        // the targets come out in the order of the run.
        if (!ops.contains(result.op))
            ops << result.op;
    }
    auto find = [&](const QString& op, int rows) -> const Result* {
        auto it = byKey.find({op, rows});
        return it == byKey.end() ? nullptr : it->second;
    };
    QList<Target> targets;
    auto add = [&](const QString& what, double value, double limit) {
        // A negative value means that a side was missing or its median was zero; such a target is
        // dropped instead of counted as not met.
        if (value >= 0)
            targets << Target{what, value, limit};
    };
    for (const QString& op : qAsConst(ops)) {
        QString prefix;
        QString what;
        splitOperation(op, prefix, what);
        const Result* r10k = find(op, 10000);
        const Result* r50k = find(op, 50000);
        if (what == QLatin1String("memory")) {
            // Memory is checked at whatever sizes were measured, not just at 10000 and 50000, and
            // skips the time limits below.
            for (const Result& result : results) {
                if (result.op == op)
                    add(QStringLiteral("%1 per row at %2 / baseline").arg(op).arg(result.rows), result.ratio(), 2.0);
            }
            continue;
        }
        // These two serve as information and as the reference for save; they have no limit of
        // their own.
        if (what == QLatin1String("peak RSS") || what == QLatin1String("save floor"))
            continue;
        const double limit = what == QLatin1String("open") ? 1.1 : 1.0;
        for (const Result* r : {r10k, r50k}) {
            if (!r)
                continue;
            add(QStringLiteral("%1 at %2 / baseline, warm").arg(op).arg(r->rows), r->ratio(), limit);
            add(QStringLiteral("%1 at %2 / baseline, cold").arg(op).arg(r->rows), r->coldRatio(), limit);
        }
        if (r10k && r50k) {
            // Growth compares our own medians with each other, so a slow baseline cannot hide a
            // cost that rises faster than the row count.
            add(QStringLiteral("%1 growth 10000 -> 50000, warm").arg(op), growthOf(r10k->ours, r50k->ours), 5.5);
            add(QStringLiteral("%1 growth 10000 -> 50000, cold").arg(op), growthOf(r10k->oursCold, r50k->oursCold),
                5.5);
        }
        if (what == QLatin1String("save")) {
            for (const Result* r : {r10k, r50k}) {
                // The floor must come from the same editor and the same size as the save it is
                // compared with.
                const Result* floor = r ? find(prefix + QStringLiteral("save floor"), r->rows) : nullptr;
                if (!floor)
                    continue;
                add(QStringLiteral("%1 at %2 / streaming floor, warm").arg(op).arg(r->rows),
                    Result::ratioOf(r->ours, floor->ours), 2.0);
                // The cold save is also divided by the floor's warm median.
                add(QStringLiteral("%1 at %2 / streaming floor, cold").arg(op).arg(r->rows),
                    Result::ratioOf(r->oursCold, floor->ours), 2.0);
            }
        }
        // Comes on top of the general cold limit of 1.0 for the same figure, so a cold ratio of
        // 0.7 meets one target and misses the other.
        if (what == QLatin1String("rows") && r10k)
            add(QStringLiteral("%1 at 10000 / baseline, cold (row fitting)").arg(op), r10k->coldRatio(), 0.5);
    }
    return targets;
}

void printHeader()
{
    std::printf("%-28s %7s | %10s %10s %6s | %10s %10s %6s\n", "operation", "rows", "warm ours", "base", "ratio",
                "cold ours", "base", "ratio");
    std::fflush(stdout);
}

void printResult(const Result& result)
{
    std::printf("%-28s %7d | %10s %10s %6s | %10s %10s %6s%s\n", qPrintable(result.op), result.rows,
                qPrintable(statsText(result.ours)), qPrintable(statsText(result.baseline)),
                qPrintable(ratioText(result.ratio())), qPrintable(statsText(result.oursCold)),
                qPrintable(statsText(result.baselineCold)), qPrintable(ratioText(result.coldRatio())),
                result.unit == QLatin1String("ms") ? "" : qPrintable(QStringLiteral("  (") + result.unit + ")"));
    // Output to a pipe is block buffered; flushing shows each line as soon as its measurement is
    // done.
    std::fflush(stdout);
}

int printTargets(const QList<Target>& targets)
{
    std::printf("\ntargets\n");
    int notMet = 0;
    for (const Target& target : targets) {
        // met() compares the unrounded value, while the line prints two decimals: 1.104 against a
        // limit of 1.1 prints as 1.10 and still counts as not met.
        notMet += target.met() ? 0 : 1;
        std::printf("  %-62s %7.2f  (at most %.1f)  %s\n", qPrintable(target.what), target.value, target.limit,
                    target.met() ? "met" : "NOT MET");
    }
    std::printf("  %d of %d target(s) not met\n", notMet, int(targets.size()));
    std::fflush(stdout);
    return notMet;
}

QJsonArray toJson(const QList<Result>& results)
{
    QJsonArray array;
    for (const Result& result : results)
        array.append(result.toJson());
    return array;
}

QList<Result> resultsFromJson(const QJsonArray& array)
{
    QList<Result> results;
    // An element that is not an object still yields a Result, with an empty operation, 0 rows and
    // invalid figures, so the count stays that of the array.
    for (const QJsonValue& value : array)
        results << Result::fromJson(value.toObject());
    return results;
}

} // namespace KVX4Bench
