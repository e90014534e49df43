// kvx4-bench: the classification, soldering and DPRS editors against plain Qt tables on generated suppliers.
//
//   kvx4-bench [--rows N[,N...]] [--repeat K] [--json FILE] [--ops NAME[,NAME...]] [--side ours|baseline]
//
// Every table size runs in a process of its own (this program started again with --size-run), so that what
// ran at one size does not weigh on the next. In it, for every operation both sides are timed warm (on a
// freshly opened table, one warm-up, then K runs) and cold (the first run after a fresh open, min(K, 3)
// times; for open, the first open of the process). Memory and peak resident memory are measured in a fresh process per
// side; the save floor is the same file written by a streaming writer and synced.
#include "baseline_side.h"
#include "bench_results.h"
#include "bench_support.h"
#include "dprs_sides.h"
#include "our_side.h"
#include "save_floor.h"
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
#include <memory>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

using namespace KVX4Bench;

namespace {

// Short names accepted by --ops.
QString operationKey(const QString& op)
{
    QString key = op.toLower();
    key.replace(QLatin1Char(' '), QLatin1Char('-'));
    return key;
}

// How an operation is run: warm (one warm-up, then `repeat` timed runs) or cold (one timed run, kept).
struct Runs
{
    int repeat = 1;
    bool cold = false;
};

// `run` timed as `runs` says; `prepare` runs untimed before each.
Stats measure(const Runs& runs, const std::function<void(int)>& prepare, const std::function<void(int)>& run)
{
    QVector<double> times;
    const int first = runs.cold ? 1 : 0;
    for (int i = first; i <= (runs.cold ? 1 : runs.repeat); ++i) {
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

// One editor of the comparison: its operations, its two sides, the supplier its operations run on, and what
// its sides share.
struct EditorBench
{
    // Prefix of the side names ("", "soldering-", "dprs-") and of the operations ("", "soldering ", "dprs ").
    QString sidePrefix;
    QString opPrefix;
    QStringList operations;
    QStringList sortColumns;
    QString filterColumn;
    QString filterText;
    std::function<std::unique_ptr<BenchSide>()> makeOurs;
    std::function<std::unique_ptr<BenchSide>()> makeBaseline;
    std::function<bool(const QString& root, int rows, DataSet& dataSet)> generate;
    // Folder of the generated supplier in the scratch folder (the size appended).
    QString folder;
    // Table rows per supplier row (the DPRS supplier has seven tables).
    int tables;
    // Whether both sides' texts are compared.
    bool compare;
    // The file the editor's save writes.
    std::function<QString(const DataSet&)> savedFile;
    // The editor's operations of its own by the name without the prefix, on an open side; empty for any other
    // operation. Null when it has none.
    std::function<std::optional<Stats>(BenchSide& side, const QString& what, const Runs& runs)> measureOwn;
};

// The operations the sides of every editor share, by the name without the editor's prefix: open, load, rows,
// "sort <column>" (ascending, then descending), filter (the column to one text, then cleared), edit, save.
// Empty for any other operation.
std::optional<Stats> measureSharedOperation(BenchSide& side, const QString& what, const DataSet& dataSet,
                                            const Runs& runs, const EditorBench& editor)
{
    if (!side.isOpen())
        side.open(dataSet);
    if (what == QLatin1String("open"))
        return measure(runs, [&](int) { side.close(); }, [&](int) { side.open(dataSet); });
    if (what == QLatin1String("load"))
        return measure(runs, nullptr, [&](int) { side.load(); });
    if (what == QLatin1String("rows"))
        return measure(runs, nullptr, [&](int) { side.rows(); });
    if (what.startsWith(QLatin1String("sort "))) {
        const QString column = what.mid(5);
        Stats stats = measure(runs, [&](int) { side.sort(column, -1); },
                              [&](int) {
                                  side.sort(column, Qt::AscendingOrder);
                                  side.sort(column, Qt::DescendingOrder);
                              });
        side.sort(column, -1);
        return stats;
    }
    if (what.startsWith(QLatin1String("filter"))) {
        return measure(runs, nullptr, [&](int) {
            side.filter(editor.filterColumn, editor.filterText);
            side.filter(editor.filterColumn, QString());
        });
    }
    if (what == QLatin1String("edit"))
        return measure(runs, nullptr, [&](int) { side.edit(); });
    if (what == QLatin1String("save"))
        return measure(runs, [&](int) { side.edit(); }, [&](int) { side.save(); });
    return std::nullopt;
}

std::optional<Stats> measureSolderingOperation(BenchSide& benchSide, const QString& what, const Runs& runs)
{
    auto& side = static_cast<SolderingBenchSide&>(benchSide);
    // The level switch loads the supplier's table at Level C, then at Level A.
    if (what == QLatin1String("level switch"))
        return measure(runs, nullptr, [&](int) { side.load(); });
    if (what == QLatin1String("drag"))
        return measure(runs, nullptr, [&](int) { side.drag(); });
    if (what == QLatin1String("add and delete"))
        return measure(runs, nullptr, [&](int) { side.addAndDelete(); });
    return std::nullopt;
}

std::optional<Stats> measureDprsOperation(BenchSide& benchSide, const QString& what, const Runs& runs)
{
    auto& side = static_cast<DprsBenchSide&>(benchSide);
    if (what == QLatin1String("tab switch"))
        return measure(runs, nullptr, [&](int) { side.switchTab(); });
    if (what == QLatin1String("edited tab switch"))
        return measure(runs, [&](int) { side.editOne(); }, [&](int) { side.switchTab(); });
    if (what == QLatin1String("test"))
        return measure(runs, nullptr, [&](int) { side.test(); });
    return std::nullopt;
}

// The classification editor, then the soldering editor (on a supplier of N soldering rows), then the DPRS
// editor (N rows in each of its seven tables; "dprs test" is timed on our side only).
const QVector<EditorBench>& editors()
{
    static const QVector<EditorBench> all{
        {QString(), QString(),
         {"open", "load", "rows", "sort Package Type", "sort Length", "filter", "edit", "save", "memory"},
         {"Package Type", "Length"}, "JEDEC", "so", makeOurSide,
         [] { return std::unique_ptr<BenchSide>(new BaselineSide); }, generateDataSet, "rows", 1, true,
         [](const DataSet& d) { return d.classificationFile(); }, nullptr},
        {"soldering-", "soldering ",
         {"soldering open", "soldering level switch", "soldering rows", "soldering sort Toe",
          "soldering sort LeadType", "soldering filter LeadType", "soldering edit", "soldering drag",
          "soldering add and delete", "soldering save", "soldering memory"},
         {"Toe", "LeadType"}, "LeadType", "G", [] { return std::unique_ptr<BenchSide>(makeOurSolderingSide()); },
         [] { return std::unique_ptr<BenchSide>(makeBaselineSolderingSide()); }, generateSolderingDataSet,
         "soldering", 1, false, [](const DataSet& d) { return d.solderingFile(); }, measureSolderingOperation},
        {"dprs-", "dprs ",
         {"dprs open", "dprs load", "dprs tab switch", "dprs edited tab switch", "dprs sort Package Type",
          "dprs sort Height", "dprs filter MountType", "dprs edit", "dprs save", "dprs test", "dprs memory"},
         {"Package Type", "Height"}, "MountType", "SMD", [] { return std::unique_ptr<BenchSide>(makeOurDprsSide()); },
         [] { return std::unique_ptr<BenchSide>(makeBaselineDprsSide()); }, generateDprsDataSet, "dprs", 7, true,
         [](const DataSet& d) { return d.dprsFile(QStringLiteral("Component")); }, measureDprsOperation},
    };
    return all;
}

// The editor of a side by the side's name.
const EditorBench& editorOf(const QString& sideName)
{
    const QVector<EditorBench>& all = editors();
    for (const EditorBench& editor : all) {
        if (!editor.sidePrefix.isEmpty() && sideName.startsWith(editor.sidePrefix))
            return editor;
    }
    return all.first();
}

std::unique_ptr<BenchSide> makeSide(const QString& name)
{
    for (const EditorBench& editor : editors()) {
        if (name == editor.sidePrefix + QLatin1String("ours"))
            return editor.makeOurs();
        if (name == editor.sidePrefix + QLatin1String("baseline"))
            return editor.makeBaseline();
    }
    return nullptr;
}

// An operation of the editor by its name without the editor's prefix: its own, else a shared one.
Stats measureOperation(const EditorBench& editor, BenchSide& side, const QString& what, const DataSet& dataSet,
                       const Runs& runs)
{
    if (!side.isOpen())
        side.open(dataSet);
    if (editor.measureOwn) {
        if (const std::optional<Stats> own = editor.measureOwn(side, what, runs))
            return *own;
    }
    return measureSharedOperation(side, what, dataSet, runs, editor).value_or(Stats());
}

// In a child process running one side only: the resident memory that opening the supplier and showing every
// cell adds (after a warm-up on a small supplier), then the peak resident memory after the editor's shared
// operations ran once (rows, sorts, filter, edit, save).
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
    const EditorBench& editor = editorOf(sideName);
    side->rows();
    for (const QString& column : editor.sortColumns) {
        side->sort(column, Qt::AscendingOrder);
        side->sort(column, Qt::DescendingOrder);
        side->sort(column, -1);
    }
    side->filter(editor.filterColumn, editor.filterText);
    side->filter(editor.filterColumn, QString());
    side->edit();
    side->save();
    paintNow(nullptr);
    std::printf("peak-kib %lld\n", static_cast<long long>(peakResidentKiB()));
    std::fflush(stdout);
    side->close();
    return 0;
}

// KiB per row (rows being `rowsPerSet`) and peak resident MiB of a side, from `repeat` probes.
std::pair<Stats, Stats> measureMemory(const QString& sideName, const DataSet& dataSet, const QString& warmRoot,
                                      int repeat, int rowsPerSet)
{
    QVector<double> perRow;
    QVector<double> peak;
    for (int i = 0; i < repeat; ++i) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--memory-probe"), sideName, QStringLiteral("--root"), dataSet.root,
                     QStringLiteral("--warm-root"), warmRoot});
        if (!child.waitForFinished(1800000) || child.exitCode() != 0) {
            std::fprintf(stderr, "kvx4-bench: the memory probe of %s failed\n", qPrintable(sideName));
            return {};
        }
        for (const QByteArray& line : child.readAllStandardOutput().split('\n')) {
            const QList<QByteArray> parts = line.split(' ');
            if (parts.size() >= 2 && parts.at(0) == "memory-kib")
                perRow << parts.at(1).toDouble() / rowsPerSet;
            else if (parts.size() >= 2 && parts.at(0) == "peak-kib")
                peak << parts.at(1).toDouble() / 1024.0;
        }
    }
    return {statsOf(perRow), statsOf(peak)};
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

// One editor's operations at one size: a generated supplier, both sides' texts compared where the editor asks
// for it, every operation measured warm and cold on both sides (those not null), the save floor beside the
// save, memory in fresh processes.
bool runSuite(const EditorBench& editor, const QStringList& operations, BenchSide* ours, BenchSide* baseline, int rows,
              int repeat, const QString& scratch, const DataSet& warm, QList<Result>& results)
{
    if (operations.isEmpty())
        return true;
    DataSet dataSet;
    if (!editor.generate(scratch + QStringLiteral("/%1%2").arg(editor.folder).arg(rows), rows, dataSet))
        return false;
    const int coldRuns = qMin(repeat, 3);
    const Runs warmRuns{repeat, false};
    // The first open of each side in this process (after a small supplier was opened and closed) is the
    // cold open.
    auto firstOpen = [&](BenchSide* side) {
        if (!side)
            return Stats();
        side->open(warm);
        side->close();
        Clock clock;
        side->open(dataSet);
        return statsOf({clock.elapsedMs()});
    };
    const Stats oursFirstOpen = firstOpen(ours);
    const Stats baselineFirstOpen = firstOpen(baseline);
    if (editor.compare && ours && baseline)
        compareTexts(*ours, *baseline, dataSet);

    auto cold = [&](BenchSide* side, const QString& what) {
        if (!side)
            return Stats();
        QVector<double> times;
        for (int i = 0; i < coldRuns; ++i) {
            side->close();
            side->open(dataSet);
            const Stats once = measureOperation(editor, *side, what, dataSet, Runs{1, true});
            if (once.valid)
                times << once.median;
        }
        return statsOf(times);
    };

    for (const QString& op : operations) {
        const QString what = op.mid(editor.opPrefix.size());
        Result result;
        result.op = op;
        result.rows = rows;
        if (what == QLatin1String("memory")) {
            // Both sides let go first, so that the probes run beside as little as possible.
            for (BenchSide* side : {ours, baseline}) {
                if (side)
                    side->close();
            }
            const int probes = qMin(repeat, 3);
            const int perRow = editor.tables * rows;
            Result peak;
            peak.op = editor.opPrefix + QStringLiteral("peak RSS");
            peak.rows = rows;
            peak.unit = QStringLiteral("MiB");
            if (ours)
                std::tie(result.ours, peak.ours) =
                    measureMemory(editor.sidePrefix + QStringLiteral("ours"), dataSet, warm.root, probes, perRow);
            if (baseline)
                std::tie(result.baseline, peak.baseline) = measureMemory(
                    editor.sidePrefix + QStringLiteral("baseline"), dataSet, warm.root, probes, perRow);
            result.unit = QStringLiteral("KiB/row");
            printResult(result);
            printResult(peak);
            results << result << peak;
            continue;
        }
        if (what == QLatin1String("open")) {
            result.oursCold = oursFirstOpen;
            result.baselineCold = baselineFirstOpen;
        } else {
            result.oursCold = cold(ours, what);
            // The baseline has no Test.
            if (what != QLatin1String("test"))
                result.baselineCold = cold(baseline, what);
        }
        // Warm runs start from a fresh open too, so that what an earlier operation left (rows of their own
        // height, a sort) does not weigh on this one.
        auto warmOf = [&](BenchSide* side) {
            if (!side)
                return Stats();
            if (what != QLatin1String("open")) {
                side->close();
                side->open(dataSet);
            }
            return measureOperation(editor, *side, what, dataSet, warmRuns);
        };
        result.ours = warmOf(ours);
        if (what != QLatin1String("test"))
            result.baseline = warmOf(baseline);
        printResult(result);
        results << result;

        if (what == QLatin1String("save")) {
            // The floor: the file as the editor saved it, written by a streaming writer and synced.
            SaveFloor floor;
            Result floorResult;
            floorResult.op = editor.opPrefix + QStringLiteral("save floor");
            floorResult.rows = rows;
            const QString target = dataSet.root + QStringLiteral("/save-floor.json");
            if (floor.load(editor.savedFile(dataSet)))
                floorResult.ours = measure(warmRuns, nullptr, [&](int) { floor.write(target); });
            printResult(floorResult);
            results << floorResult;
        }
    }
    for (BenchSide* side : {ours, baseline}) {
        if (side)
            side->close();
    }
    return true;
}

// In the process of one size: the selected operations of the three editors (`operations`, one list an editor,
// as editors() has them); the results to `resultsFile`.
int sizeRun(int rows, int repeat, const QVector<QStringList>& operations, const QString& onlySide,
            const QString& resultsFile)
{
    QTemporaryDir scratch(QDir::tempPath() + QStringLiteral("/kvx4-bench-XXXXXX"));
    if (!scratch.isValid()) {
        std::fprintf(stderr, "kvx4-bench: cannot create a scratch folder\n");
        return 2;
    }
    DataSet warm;
    if (!generateDataSet(scratch.path() + QStringLiteral("/warm"), 50, warm))
        return 2;
    const bool withOurs = onlySide != QLatin1String("baseline");
    const bool withBaseline = onlySide != QLatin1String("ours");
    const QVector<EditorBench>& all = editors();
    // Every side is made before the first runs.
    std::vector<std::pair<std::unique_ptr<BenchSide>, std::unique_ptr<BenchSide>>> sides;
    for (int i = 0; i < all.size(); ++i) {
        const bool wanted = !operations.at(i).isEmpty();
        std::unique_ptr<BenchSide> ours = withOurs && wanted ? all.at(i).makeOurs() : nullptr;
        std::unique_ptr<BenchSide> baseline = withBaseline && wanted ? all.at(i).makeBaseline() : nullptr;
        sides.emplace_back(std::move(ours), std::move(baseline));
    }
    QList<Result> results;
    for (int i = 0; i < all.size(); ++i) {
        if (!runSuite(all.at(i), operations.at(i), sides.at(i).first.get(), sides.at(i).second.get(), rows, repeat,
                      scratch.path(), warm, results))
            return 2;
    }
    QFile file(resultsFile);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write(QJsonDocument(toJson(results)).toJson(QJsonDocument::Compact)) < 0) {
        std::fprintf(stderr, "kvx4-bench: cannot write %s\n", qPrintable(resultsFile));
        return 2;
    }
    return 0;
}

// This program again for one size; its results, or false with a message on stderr.
bool runSizeProcess(int rows, const QStringList& passOn, const QString& resultsFile, QList<Result>& results)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                passOn + QStringList{QStringLiteral("--size-run"), QString::number(rows), QStringLiteral("--results"),
                                     resultsFile});
    if (!child.waitForStarted() || !child.waitForFinished(-1) || child.exitStatus() != QProcess::NormalExit
        || child.exitCode() != 0) {
        std::fprintf(stderr, "kvx4-bench: the run at %d rows failed (exit code %d)\n", rows, child.exitCode());
        return false;
    }
    QFile file(resultsFile);
    QJsonParseError error;
    const QJsonDocument document =
        file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll(), &error) : QJsonDocument();
    if (!document.isArray()) {
        std::fprintf(stderr, "kvx4-bench: the run at %d rows left no results in %s\n", rows, qPrintable(resultsFile));
        return false;
    }
    results << resultsFromJson(document.array());
    return true;
}

bool writeJson(const QString& path, const QList<Result>& results, const QList<Target>& targets)
{
    QJsonArray targetArray;
    for (const Target& target : targets)
        targetArray.append(target.toJson());
    const QJsonObject root{{"cores", QThread::idealThreadCount()}, {"results", toJson(results)},
                           {"targets", targetArray}};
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

QStringList selected(const QStringList& all, const QStringList& wanted)
{
    QStringList result;
    for (const QString& op : all) {
        if (wanted.isEmpty() || wanted.contains(operationKey(op)))
            result << op;
    }
    return result;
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
        "dprs-filter-mounttype, dprs-edit, dprs-save, dprs-test (ours only), dprs-memory.\n"
        "Every size runs in a process of its own; every operation is timed warm and cold.");
    parser.addHelpOption();
    parser.addOption({"rows", "Sizes in classification rows (default 1000,10000,50000).", "N[,N...]"});
    parser.addOption({"repeat", "Timed warm runs per operation after one warm-up (default 5).", "K"});
    parser.addOption({"json", "Also write the results and targets to FILE.", "FILE"});
    parser.addOption({"ops", "Only these operations.", "NAME[,NAME...]"});
    parser.addOption({"side", "Only this side: ours or baseline (for profiling; no ratios).", "SIDE"});
    auto internal = [&](const char* name, const char* description, const char* value) {
        QCommandLineOption option(QString::fromLatin1(name), QString::fromLatin1(description),
                                  QString::fromLatin1(value));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
        return option;
    };
    const QCommandLineOption probeOption = internal("memory-probe", "Internal: measure the memory of one side.", "SIDE");
    const QCommandLineOption rootOption = internal("root", "Internal: data root of the memory probe.", "DIR");
    const QCommandLineOption warmOption = internal("warm-root", "Internal: warm-up data root of the memory probe.", "DIR");
    const QCommandLineOption sizeRunOption = internal("size-run", "Internal: run one size in this process.", "N");
    const QCommandLineOption resultsOption = internal("results", "Internal: results file of a size run.", "FILE");
    parser.process(app);

    if (parser.isSet(probeOption))
        return memoryProbe(parser.value(probeOption), parser.value(rootOption), parser.value(warmOption));

    QVector<int> sizes = {1000, 10000, 50000};
    const QString rowsText = parser.isSet(sizeRunOption) ? parser.value(sizeRunOption) : parser.value("rows");
    if (!rowsText.isEmpty()) {
        sizes.clear();
        for (const QString& part : rowsText.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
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
    const QStringList wanted = parser.value("ops").split(QLatin1Char(','), Qt::SkipEmptyParts);
    QVector<QStringList> operations;
    bool any = false;
    for (const EditorBench& editor : editors()) {
        operations << selected(editor.operations, wanted);
        any = any || !operations.last().isEmpty();
    }
    if (!any) {
        std::fprintf(stderr, "kvx4-bench: --ops names none of the operations (see --help)\n");
        return 64;
    }
    const QString onlySide = parser.value("side");
    if (!onlySide.isEmpty() && onlySide != QLatin1String("ours") && onlySide != QLatin1String("baseline")) {
        std::fprintf(stderr, "kvx4-bench: --side is ours or baseline\n");
        return 64;
    }

    if (parser.isSet(sizeRunOption))
        return sizeRun(sizes.first(), repeat, operations, onlySide, parser.value(resultsOption));

    QStringList passOn{QStringLiteral("--repeat"), QString::number(repeat)};
    for (const char* name : {"ops", "side"}) {
        if (parser.isSet(QString::fromLatin1(name)))
            passOn << QStringLiteral("--") + QString::fromLatin1(name) << parser.value(QString::fromLatin1(name));
    }
    QTemporaryDir scratch(QDir::tempPath() + QStringLiteral("/kvx4-bench-results-XXXXXX"));
    if (!scratch.isValid()) {
        std::fprintf(stderr, "kvx4-bench: cannot create a scratch folder\n");
        return 2;
    }
    std::printf("kvx4-bench: %d cores, each size in its own process; warm: median of %d run(s) after one warm-up; "
                "cold: median of %d first run(s) after a fresh open; times in ms\n",
                QThread::idealThreadCount(), repeat, qMin(repeat, 3));
    printHeader();
    QList<Result> results;
    for (int rows : sizes) {
        if (!runSizeProcess(rows, passOn, scratch.path() + QStringLiteral("/%1.json").arg(rows), results))
            return 2;
    }
    const QList<Target> targets = targetsOf(results);
    printTargets(targets);
    if (parser.isSet("json") && !writeJson(parser.value("json"), results, targets))
        return 2;
    return 0;
}
