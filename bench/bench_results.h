#pragma once
// The results of a benchmark run: one line per operation and size with both sides' warm and cold medians,
// carried from the per-size processes to the parent as JSON, printed as a table, and checked against the
// targets.
#include "bench_support.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

namespace KVX4Bench {

struct Result
{
    QString op;
    int rows = 0;
    // Warm: one warm-up run, then the timed runs, on a side that stays open.
    Stats ours;
    Stats baseline;
    // Cold: the first run after a fresh open (open itself: the first open of the process).
    Stats oursCold;
    Stats baselineCold;
    QString unit = QStringLiteral("ms");

    double ratio() const { return ratioOf(ours, baseline); }
    double coldRatio() const { return ratioOf(oursCold, baselineCold); }
    static double ratioOf(const Stats& ours, const Stats& baseline)
    {
        return (ours.valid && baseline.valid && baseline.median > 0) ? ours.median / baseline.median : -1;
    }

    QJsonObject toJson() const;
    static Result fromJson(const QJsonObject& object);
};

// One target: a measured figure and the most it may be.
struct Target
{
    QString what;
    double value = -1;
    double limit = 0;
    bool met() const { return value >= 0 && value <= limit; }
    QJsonObject toJson() const;
};

// The targets for the results that were measured: per editor, ratios at 10,000 and 50,000 rows (open at most
// 1.1, every other operation at most 1.0, warm and cold), growth from 10,000 to 50,000 rows at most 5.5 (warm
// and cold), save at most 2 x the streaming-writer floor, cold row fitting at 10,000 at most 0.5 x the
// baseline, and memory per row at most 2 x.
QList<Target> targetsOf(const QList<Result>& results);

void printHeader();
void printResult(const Result& result);
// Prints the targets with met / not met; returns how many are not met.
int printTargets(const QList<Target>& targets);

QJsonArray toJson(const QList<Result>& results);
QList<Result> resultsFromJson(const QJsonArray& array);

} // namespace KVX4Bench
