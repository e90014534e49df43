// kvx4-bench: the classification, soldering and DPRS editors against plain Qt tables on generated suppliers.
//
//   kvx4-bench [--rows N[,N...]] [--repeat K] [--json FILE] [--ops NAME[,NAME...]] [--side ours|baseline]
//
// For every size and operation both sides run in this process: one warm-up, then K timed runs; a line
// gives the median and minimum of each side and the ratio of the medians (ours / baseline). Memory is
// measured in a fresh child process per side (resident memory added by opening the supplier).
#include "baseline_side.h"
#include "bench_support.h"
#include "dprs_sides.h"
#include "our_side.h"
#include "soldering_sides.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <functional>
#include <optional>
#include <map>
#include <memory>

using namespace KVX4Bench;

namespace {

struct Result
{
    QString op;
    int rows = 0;
    Stats ours;
    Stats baseline;
    QString unit = QStringLiteral("ms");
    double ratio() const { return (ours.valid && baseline.valid && baseline.median > 0) ? ours.median / baseline.median : -1; }
};

const QStringList kOperations = {QStringLiteral("open"),   QStringLiteral("load"),
                                 QStringLiteral("rows"),   QStringLiteral("sort Package Type"),
                                 QStringLiteral("sort Length"), QStringLiteral("filter"),
                                 QStringLiteral("edit"),   QStringLiteral("save"),
                                 QStringLiteral("memory")};

// The soldering editor's operations, on a supplier of N soldering rows.
const QStringList kSolderingOperations = {
    QStringLiteral("soldering open"),      QStringLiteral("soldering level switch"),
    QStringLiteral("soldering rows"),      QStringLiteral("soldering sort Toe"),
    QStringLiteral("soldering sort LeadType"), QStringLiteral("soldering filter LeadType"),
    QStringLiteral("soldering edit"),      QStringLiteral("soldering drag"),
    QStringLiteral("soldering add and delete"), QStringLiteral("soldering save"),
    QStringLiteral("soldering memory")};

// The DPRS editor's operations, on a supplier of N rows in each of its seven tables; "dprs test" is timed on
// our side only.
const QStringList kDprsOperations = {
    QStringLiteral("dprs open"),          QStringLiteral("dprs load"),
    QStringLiteral("dprs tab switch"),    QStringLiteral("dprs edited tab switch"),
    QStringLiteral("dprs sort Package Type"), QStringLiteral("dprs sort Height"),
    QStringLiteral("dprs filter MountType"), QStringLiteral("dprs edit"),
    QStringLiteral("dprs save"),          QStringLiteral("dprs test"),
    QStringLiteral("dprs memory")};

// Short names accepted by --ops.
QString operationKey(const QString& op)
{
    QString key = op.toLower();
    key.replace(QLatin1Char(' '), QLatin1Char('-'));
    return key;
}

std::unique_ptr<BenchSide> makeSide(const QString& name)
{
    if (name == QLatin1String("soldering-ours"))
        return makeOurSolderingSide();
    if (name == QLatin1String("soldering-baseline"))
        return makeBaselineSolderingSide();
    if (name == QLatin1String("dprs-ours"))
        return makeOurDprsSide();
    if (name == QLatin1String("dprs-baseline"))
        return makeBaselineDprsSide();
    if (name == QLatin1String("ours"))
        return makeOurSide();
    return std::make_unique<BaselineSide>();
}

// One warm-up, then `repeat` timed runs of `run`; `prepare` runs untimed before each.
Stats measure(int repeat, const std::function<void(int)>& prepare, const std::function<void(int)>& run)
{
    QVector<double> times;
    for (int i = 0; i <= repeat; ++i) {
        if (prepare)
            prepare(i);
        Clock clock;
        run(i);
        const double ms = clock.elapsedMs();
        if (i > 0)
            times << ms;
    }
    return statsOf(times);
}

// The operations the sides of every editor share, by the name without the editor's prefix: open, load, rows,
// "sort <column>" (ascending, then descending), filter (the column to one text, then cleared), edit, save.
// Empty for any other operation.
std::optional<Stats> measureSharedOperation(BenchSide& side, const QString& what, const DataSet& dataSet,
                                            int repeat, const QString& filterColumn, const QString& filterText)
{
    if (!side.isOpen())
        side.open(dataSet);
    if (what == QLatin1String("open"))
        return measure(repeat, [&](int) { side.close(); }, [&](int) { side.open(dataSet); });
    if (what == QLatin1String("load"))
        return measure(repeat, nullptr, [&](int) { side.load(); });
    if (what == QLatin1String("rows"))
        return measure(repeat, nullptr, [&](int) { side.rows(); });
    if (what.startsWith(QLatin1String("sort "))) {
        const QString column = what.mid(5);
        Stats stats = measure(repeat, [&](int) { side.sort(column, -1); },
                              [&](int) {
                                  side.sort(column, Qt::AscendingOrder);
                                  side.sort(column, Qt::DescendingOrder);
                              });
        side.sort(column, -1);
        return stats;
    }
    if (what.startsWith(QLatin1String("filter"))) {
        return measure(repeat, nullptr, [&](int) {
            side.filter(filterColumn, filterText);
            side.filter(filterColumn, QString());
        });
    }
    if (what == QLatin1String("edit"))
        return measure(repeat, nullptr, [&](int) { side.edit(); });
    if (what == QLatin1String("save"))
        return measure(repeat, [&](int) { side.edit(); }, [&](int) { side.save(); });
    return std::nullopt;
}

Stats measureOperation(BenchSide& side, const QString& op, const DataSet& dataSet, int repeat)
{
    return measureSharedOperation(side, op, dataSet, repeat, QStringLiteral("JEDEC"), QStringLiteral("so"))
        .value_or(Stats());
}

Stats measureSolderingOperation(SolderingBenchSide& side, const QString& op, const DataSet& dataSet, int repeat)
{
    if (!side.isOpen())
        side.open(dataSet);
    const QString what = op.mid(QStringLiteral("soldering ").size());
    // The level switch loads the supplier's table at Level C, then at Level A.
    if (what == QLatin1String("level switch"))
        return measure(repeat, nullptr, [&](int) { side.load(); });
    if (what == QLatin1String("drag"))
        return measure(repeat, nullptr, [&](int) { side.drag(); });
    if (what == QLatin1String("add and delete"))
        return measure(repeat, nullptr, [&](int) { side.addAndDelete(); });
    return measureSharedOperation(side, what, dataSet, repeat, QStringLiteral("LeadType"), QStringLiteral("G"))
        .value_or(Stats());
}

Stats measureDprsOperation(DprsBenchSide& side, const QString& op, const DataSet& dataSet, int repeat)
{
    if (!side.isOpen())
        side.open(dataSet);
    const QString what = op.mid(QStringLiteral("dprs ").size());
    if (what == QLatin1String("tab switch"))
        return measure(repeat, nullptr, [&](int) { side.switchTab(); });
    if (what == QLatin1String("edited tab switch"))
        return measure(repeat, [&](int) { side.editOne(); }, [&](int) { side.switchTab(); });
    if (what == QLatin1String("test"))
        return measure(repeat, nullptr, [&](int) { side.test(); });
    return measureSharedOperation(side, what, dataSet, repeat, QStringLiteral("MountType"), QStringLiteral("SMD"))
        .value_or(Stats());
}

// In a child process: the resident memory that opening the supplier adds, after a warm-up on a small one.
int memoryProbe(const QString& sideName, const QString& root, const QString& warmRoot)
{
    std::unique_ptr<BenchSide> side = makeSide(sideName);
    if (!side)
        return 3;
    DataSet warm{0, warmRoot, QStringLiteral("Bench")};
    DataSet dataSet{0, root, QStringLiteral("Bench")};
    side->open(warm);
    side->close();
    paintNow(nullptr);
    releaseFreeHeap();
    const qint64 before = residentKiB();
    side->open(dataSet);
    // Every cell shown once, as sorting by every column or scrolling through would: what a side keeps
    // per cell is counted too.
    const int columns = side->columnCount();
    for (int row = 0; row < side->shownRows(); ++row) {
        for (int column = 0; column < columns; ++column)
            side->cellText(row, column);
    }
    paintNow(nullptr);
    const qint64 after = residentKiB();
    std::printf("memory-kib %lld %d\n", static_cast<long long>(after - before), side->shownRows());
    std::fflush(stdout);
    side->close();
    return 0;
}

// KiB per row, rows being `rowsPerSet` (the data set's rows unless given).
Stats measureMemory(const QString& sideName, const DataSet& dataSet, const QString& warmRoot, int repeat,
                    int rowsPerSet = 0)
{
    if (rowsPerSet <= 0)
        rowsPerSet = dataSet.rows;
    QVector<double> values;
    for (int i = 0; i < repeat; ++i) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--memory-probe"), sideName, QStringLiteral("--root"), dataSet.root,
                     QStringLiteral("--warm-root"), warmRoot});
        if (!child.waitForFinished(1800000) || child.exitCode() != 0) {
            std::fprintf(stderr, "kvx4-bench: the memory probe of %s failed\n", qPrintable(sideName));
            return Stats();
        }
        const QList<QByteArray> lines = child.readAllStandardOutput().split('\n');
        for (const QByteArray& line : lines) {
            const QList<QByteArray> parts = line.split(' ');
            if (parts.size() >= 2 && parts.at(0) == "memory-kib")
                values << parts.at(1).toDouble() / rowsPerSet;
        }
    }
    return statsOf(values);
}

// Both sides should show the same texts: a sample of cells is compared once per size.
void compareTexts(BenchSide& ours, BenchSide& baseline, const DataSet& dataSet)
{
    if (!ours.isOpen())
        ours.open(dataSet);
    if (!baseline.isOpen())
        baseline.open(dataSet);
    const int columns = ours.columnCount();
    const int step = qMax(1, dataSet.rows / 200);
    int cells = 0;
    int differ = 0;
    QString example;
    for (int row = 0; row < dataSet.rows; row += step) {
        for (int column = 0; column < columns; ++column) {
            ++cells;
            const QString a = ours.cellText(row, column);
            const QString b = baseline.cellText(row, column);
            if (a.trimmed() != b.trimmed()) {
                ++differ;
                if (example.isEmpty())
                    example = QStringLiteral("row %1 \"%2\": ours \"%3\", baseline \"%4\"")
                                  .arg(row)
                                  .arg(ours.columnName(column), a, b);
            }
        }
    }
    if (differ > 0)
        std::fprintf(stderr, "kvx4-bench: %d of %d sampled cells show other texts on the two sides, e.g. %s\n", differ,
                     cells, qPrintable(example));
}

QString number(double value)
{
    return value < 0 ? QStringLiteral("-") : QString::number(value, 'f', value >= 100 ? 1 : (value >= 10 ? 2 : 3));
}

void printHeader()
{
    std::printf("%-26s %7s %12s %10s %12s %10s %7s\n", "operation", "rows", "ours median", "ours min",
                "base median", "base min", "ratio");
    std::fflush(stdout);
}

void printResult(const Result& result)
{
    auto text = [](const Stats& stats, bool median) {
        return stats.valid ? number(median ? stats.median : stats.min) : QStringLiteral("n/a");
    };
    std::printf("%-26s %7d %12s %10s %12s %10s %7s%s\n", qPrintable(result.op), result.rows,
                qPrintable(text(result.ours, true)), qPrintable(text(result.ours, false)),
                qPrintable(text(result.baseline, true)), qPrintable(text(result.baseline, false)),
                qPrintable(result.ratio() < 0 ? QStringLiteral("n/a") : QString::number(result.ratio(), 'f', 2)),
                result.unit == QLatin1String("ms") ? "" : qPrintable(QStringLiteral("  (") + result.unit + ")"));
    std::fflush(stdout);
}

// The targets: ratios at 10,000 and 50,000 rows, growth from 10,000 to 50,000, edit from 1,000 to 50,000
// and memory per row.
void printTargets(const QList<Result>& results)
{
    std::map<std::pair<QString, int>, Result> byKey;
    for (const Result& result : results)
        byKey[{result.op, result.rows}] = result;
    auto find = [&](const QString& op, int rows) -> const Result* {
        auto it = byKey.find({op, rows});
        return it == byKey.end() ? nullptr : &it->second;
    };
    std::printf("\ntargets\n");
    int failed = 0;
    auto report = [&](const QString& what, double value, double limit) {
        if (value < 0)
            return;
        const bool holds = value <= limit;
        failed += holds ? 0 : 1;
        std::printf("  %-44s %7.2f  (at most %.1f)  %s\n", qPrintable(what), value, limit, holds ? "holds" : "FAILS");
    };
    QStringList ops;
    for (const Result& result : results) {
        if (!ops.contains(result.op))
            ops << result.op;
    }
    for (const QString& op : qAsConst(ops)) {
        const Result* r1k = find(op, 1000);
        const Result* r10k = find(op, 10000);
        const Result* r50k = find(op, 50000);
        if (op.endsWith(QLatin1String("memory"))) {
            for (const Result* r : {r1k, r10k, r50k}) {
                if (r)
                    report(QStringLiteral("memory per row at %1 / baseline").arg(r->rows), r->ratio(), 2.0);
            }
            continue;
        }
        if (r10k)
            report(QStringLiteral("%1 at 10000 / baseline").arg(op), r10k->ratio(), 1.5);
        if (r50k)
            report(QStringLiteral("%1 at 50000 / baseline").arg(op), r50k->ratio(), 2.0);
        if (r10k && r50k && r10k->ours.valid && r50k->ours.valid && r10k->ours.median > 0)
            report(QStringLiteral("%1 ours 50000 / 10000").arg(op), r50k->ours.median / r10k->ours.median, 6.0);
        if (op.endsWith(QLatin1String("edit")) && r1k && r50k && r1k->ours.valid && r50k->ours.valid
            && r1k->ours.median > 0)
            report(QStringLiteral("%1 ours 50000 / 1000").arg(op), r50k->ours.median / r1k->ours.median, 2.0);
    }
    std::printf("  %d target(s) not met\n", failed);
}

bool writeJson(const QString& path, const QList<Result>& results)
{
    QJsonArray array;
    for (const Result& result : results) {
        QJsonObject object{{"op", result.op}, {"rows", result.rows}};
        object.insert(QStringLiteral("ours_ms"), result.ours.valid ? QJsonValue(result.ours.median) : QJsonValue());
        object.insert(QStringLiteral("baseline_ms"),
                      result.baseline.valid ? QJsonValue(result.baseline.median) : QJsonValue());
        object.insert(QStringLiteral("ratio"), result.ratio() < 0 ? QJsonValue() : QJsonValue(result.ratio()));
        if (result.unit != QLatin1String("ms"))
            object.insert(QStringLiteral("unit"), result.unit);
        array.append(object);
    }
    const QJsonObject root{{"cores", QThread::idealThreadCount()}, {"results", array}};
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write(QJsonDocument(root).toJson(QJsonDocument::Indented)) < 0) {
        std::fprintf(stderr, "kvx4-bench: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

QtMessageHandler gPreviousHandler = nullptr;

// The offscreen platform's notes about itself say nothing about the measurements.
void quietMessages(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message.contains(QLatin1String("propagateSizeHints")) || message.contains(QLatin1String("XDG_RUNTIME_DIR")))
        return;
    gPreviousHandler(type, context, message);
}

} // namespace

int main(int argc, char* argv[])
{
    // Error boxes are logged instead of opened: nobody is there to answer them.
    if (qEnvironmentVariableIsEmpty("KVX4_X_WINDOWS_OFF"))
        qputenv("KVX4_X_WINDOWS_OFF", "1");
    gPreviousHandler = qInstallMessageHandler(quietMessages);
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kvx4-bench"));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Times the classification editor against a plain Qt table (QStandardItemModel, QSortFilterProxyModel,\n"
        "QTableView) on generated suppliers. Operations: open, load, rows, sort-package-type, sort-length,\n"
        "filter, edit, save, memory; and the soldering editor against three plain Qt tables on tabs:\n"
        "soldering-open, soldering-level-switch, soldering-rows, soldering-sort-toe, soldering-sort-leadtype,\n"
        "soldering-filter-leadtype, soldering-edit, soldering-drag, soldering-add-and-delete, soldering-save,\n"
        "soldering-memory; and the DPRS editor against seven plain Qt tables on tabs: dprs-open, dprs-load,\n"
        "dprs-tab-switch, dprs-edited-tab-switch, dprs-sort-package-type, dprs-sort-height,\n"
        "dprs-filter-mounttype, dprs-edit, dprs-save, dprs-test (ours only), dprs-memory.");
    parser.addHelpOption();
    parser.addOption({"rows", "Sizes in classification rows (default 1000,10000,50000).", "N[,N...]"});
    parser.addOption({"repeat", "Timed runs per operation after one warm-up (default 5).", "K"});
    parser.addOption({"json", "Also write the results to FILE.", "FILE"});
    parser.addOption({"ops", "Only these operations.", "NAME[,NAME...]"});
    parser.addOption({"side", "Only this side: ours or baseline (for profiling; no ratios).", "SIDE"});
    QCommandLineOption probeOption("memory-probe", "Internal: measure the memory of one side.", "SIDE");
    probeOption.setFlags(QCommandLineOption::HiddenFromHelp);
    QCommandLineOption rootOption("root", "Internal: data root of the memory probe.", "DIR");
    rootOption.setFlags(QCommandLineOption::HiddenFromHelp);
    QCommandLineOption warmOption("warm-root", "Internal: warm-up data root of the memory probe.", "DIR");
    warmOption.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(probeOption);
    parser.addOption(rootOption);
    parser.addOption(warmOption);
    parser.process(app);

    if (parser.isSet(probeOption))
        return memoryProbe(parser.value(probeOption), parser.value(rootOption), parser.value(warmOption));

    QVector<int> sizes = {1000, 10000, 50000};
    if (parser.isSet("rows")) {
        sizes.clear();
        for (const QString& part : parser.value("rows").split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            bool ok = false;
            const int n = part.trimmed().toInt(&ok);
            if (!ok || n < 1 || n > 1000000) {
                std::fprintf(stderr, "kvx4-bench: --rows needs whole numbers from 1 to 1000000, got \"%s\"\n",
                             qPrintable(part));
                return 64;
            }
            sizes << n;
        }
    }
    int repeat = 5;
    if (parser.isSet("repeat")) {
        bool ok = false;
        repeat = parser.value("repeat").toInt(&ok);
        if (!ok || repeat < 1 || repeat > 1000) {
            std::fprintf(stderr, "kvx4-bench: --repeat needs a whole number from 1 to 1000\n");
            return 64;
        }
    }
    QStringList operations = kOperations;
    QStringList solderingOperations = kSolderingOperations;
    QStringList dprsOperations = kDprsOperations;
    if (parser.isSet("ops")) {
        const QStringList wanted = parser.value("ops").split(QLatin1Char(','), Qt::SkipEmptyParts);
        operations.clear();
        for (const QString& op : kOperations) {
            if (wanted.contains(operationKey(op)))
                operations << op;
        }
        solderingOperations.clear();
        for (const QString& op : kSolderingOperations) {
            if (wanted.contains(operationKey(op)))
                solderingOperations << op;
        }
        dprsOperations.clear();
        for (const QString& op : kDprsOperations) {
            if (wanted.contains(operationKey(op)))
                dprsOperations << op;
        }
        if (operations.isEmpty() && solderingOperations.isEmpty() && dprsOperations.isEmpty()) {
            std::fprintf(stderr, "kvx4-bench: --ops names none of the operations (see --help)\n");
            return 64;
        }
    }

    QTemporaryDir scratch(QDir::tempPath() + QStringLiteral("/kvx4-bench-XXXXXX"));
    if (!scratch.isValid()) {
        std::fprintf(stderr, "kvx4-bench: cannot create a scratch folder\n");
        return 2;
    }
    DataSet warm;
    if (!generateDataSet(scratch.path() + QStringLiteral("/warm"), 50, warm))
        return 2;

    const QString onlySide = parser.value("side");
    if (!onlySide.isEmpty() && onlySide != QLatin1String("ours") && onlySide != QLatin1String("baseline")) {
        std::fprintf(stderr, "kvx4-bench: --side is ours or baseline\n");
        return 64;
    }
    std::unique_ptr<BenchSide> ours = onlySide == QLatin1String("baseline") ? nullptr : makeOurSide();
    std::unique_ptr<BaselineSide> baseline =
        onlySide == QLatin1String("ours") ? nullptr : std::make_unique<BaselineSide>();
    std::printf("kvx4-bench: %d cores, %d timed run(s) after one warm-up, times in ms\n", QThread::idealThreadCount(),
                repeat);
    printHeader();

    QList<Result> results;
    // One editor's operations at every size: a generated supplier per size, both sides' texts compared where
    // the editor asks for it, every operation measured on both sides (memory in fresh processes).
    struct Suite
    {
        QStringList operations;
        BenchSide* ours;
        BenchSide* baseline;
        std::function<bool(const QString& root, int rows, DataSet& dataSet)> generate;
        QString folder;
        // Prefix of the memory probes' side names ("", "soldering-", "dprs-").
        QString memoryPrefix;
        // Table rows per supplier row (the DPRS supplier has seven tables).
        int tables;
        bool compare;
        std::function<Stats(BenchSide& side, const QString& op, const DataSet& dataSet)> measure;
    };
    const auto runSuite = [&](const Suite& suite) {
        for (int rows : sizes) {
            if (suite.operations.isEmpty())
                break;
            DataSet dataSet;
            if (!suite.generate(scratch.path() + QStringLiteral("/%1%2").arg(suite.folder).arg(rows), rows, dataSet))
                return false;
            if (suite.compare && suite.ours && suite.baseline)
                compareTexts(*suite.ours, *suite.baseline, dataSet);
            for (const QString& op : suite.operations) {
                Result result;
                result.op = op;
                result.rows = rows;
                if (op.endsWith(QLatin1String("memory"))) {
                    // Both sides let go first, so that the probes run beside as little as possible.
                    if (suite.ours)
                        suite.ours->close();
                    if (suite.baseline)
                        suite.baseline->close();
                    const int probes = qMin(repeat, 3);
                    const int perRow = suite.tables > 1 ? suite.tables * rows : 0;
                    if (suite.ours)
                        result.ours = measureMemory(suite.memoryPrefix + QStringLiteral("ours"), dataSet, warm.root,
                                                    probes, perRow);
                    if (suite.baseline)
                        result.baseline = measureMemory(suite.memoryPrefix + QStringLiteral("baseline"), dataSet,
                                                        warm.root, probes, perRow);
                    result.unit = QStringLiteral("KiB/row");
                } else {
                    if (suite.ours)
                        result.ours = suite.measure(*suite.ours, op, dataSet);
                    // The baseline has no Test.
                    if (suite.baseline && op != QLatin1String("dprs test"))
                        result.baseline = suite.measure(*suite.baseline, op, dataSet);
                }
                printResult(result);
                results << result;
            }
            if (suite.ours)
                suite.ours->close();
            if (suite.baseline)
                suite.baseline->close();
        }
        return true;
    };

    if (!runSuite({operations, ours.get(), baseline.get(), generateDataSet, QStringLiteral("rows"), QString(), 1,
                   true, [&](BenchSide& side, const QString& op, const DataSet& dataSet) {
                       return measureOperation(side, op, dataSet, repeat);
                   }}))
        return 2;

    std::unique_ptr<SolderingBenchSide> ourSoldering =
        onlySide == QLatin1String("baseline") || solderingOperations.isEmpty() ? nullptr : makeOurSolderingSide();
    std::unique_ptr<SolderingBenchSide> baselineSoldering =
        onlySide == QLatin1String("ours") || solderingOperations.isEmpty() ? nullptr : makeBaselineSolderingSide();
    if (!runSuite({solderingOperations, ourSoldering.get(), baselineSoldering.get(), generateSolderingDataSet,
                   QStringLiteral("soldering"), QStringLiteral("soldering-"), 1, false,
                   [&](BenchSide& side, const QString& op, const DataSet& dataSet) {
                       return measureSolderingOperation(static_cast<SolderingBenchSide&>(side), op, dataSet, repeat);
                   }}))
        return 2;

    std::unique_ptr<DprsBenchSide> ourDprs =
        onlySide == QLatin1String("baseline") || dprsOperations.isEmpty() ? nullptr : makeOurDprsSide();
    std::unique_ptr<DprsBenchSide> baselineDprs =
        onlySide == QLatin1String("ours") || dprsOperations.isEmpty() ? nullptr : makeBaselineDprsSide();
    if (!runSuite({dprsOperations, ourDprs.get(), baselineDprs.get(), generateDprsDataSet, QStringLiteral("dprs"),
                   QStringLiteral("dprs-"), 7, true,
                   [&](BenchSide& side, const QString& op, const DataSet& dataSet) {
                       return measureDprsOperation(static_cast<DprsBenchSide&>(side), op, dataSet, repeat);
                   }}))
        return 2;
    printTargets(results);
    if (parser.isSet("json") && !writeJson(parser.value("json"), results))
        return 2;
    return 0;
}
