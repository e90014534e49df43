/*
 * Supplies what the benchmark needs around the measured code: generated data sets, the reference
 * cell texts, timing and memory figures, and forced painting. A data set is made by running an
 * external generator into a root folder and copying the bundled data beside it; the paths in
 * DataSet then follow from root and supplier. Raw timings from Clock are condensed by statsOf. The
 * memory readers use Linux's /proc and return -1 where it cannot be read.
 */
#include "bench_support.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QHeaderView>
#include <QProcess>
#include <QTableView>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <unistd.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace KVX4Bench {

namespace {

bool copyTree(const QString& from, const QString& to)
{
    const QFileInfo info(from);
    if (info.isDir()) {
        // mkpath also succeeds for an existing folder, so a copy into a used root merges with what
        // is there. The first failure ends the copy and leaves the entries copied so far.
        if (!QDir().mkpath(to))
            return false;
        const QStringList entries = QDir(from).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        for (const QString& entry : entries) {
            if (!copyTree(from + QLatin1Char('/') + entry, to + QLatin1Char('/') + entry))
                return false;
        }
        return true;
    }
    // QFile::copy refuses to overwrite, so an older copy has to go first. The result of remove is
    // ignored because there may be no such file.
    QFile::remove(to);
    return QFile::copy(from, to);
}

QString lengthText(double inches)
{
    QString text = QString::number(inches * 1000.0, 'f', 3);
    // The loop stops at the decimal point, so zeros before it survive: 0.15 gives 150.000, then
    // "150." and finally 150.
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    // A tiny negative length rounds to -0.000 and would otherwise show as -0.
    return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}

QString opSymbol(const QString& op)
{
    static const QHash<QString, QString> symbols = {
        {"LT", "<"}, {"GT", ">"}, {"LE", "<="}, {"GE", ">="}, {"NE", "!="},
        {"OO", "()"}, {"CO", "[)"}, {"OC", "(]"}, {"CC", "[]"}};
    // The two-letter interval codes give the left and right end, O open and C closed, so OC is
    // "(]". An unknown code gives an empty text, and the numbers are then shown without a symbol.
    return symbols.value(op);
}

} // namespace

QString termDisplayText(int type, const QString& op, const QString& storedValue)
{
    QString value = storedValue;
    if (type == 1)
        return value.replace(QLatin1Char('|'), QLatin1Char(';'));
    // Types other than 1, 2 and 3 are shown as stored; the numeric path would turn their words
    // into 0.
    if (type != 2 && type != 3)
        return value;
    QStringList numbers;
    for (const QString& part : value.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString trimmed = part.trimmed();
        if (trimmed == QLatin1String("MININT") || trimmed == QLatin1String("MAXINT"))
            numbers << trimmed;
        else if (type == 3)
            numbers << lengthText(trimmed.toDouble());
        else
            numbers << QString::number(trimmed.toDouble(), 'g', 6);
    }
    const QString unit = type == 3 ? QStringLiteral(" mil") : QStringLiteral(" ");
    const QString symbol = opSymbol(op);
    // The symbols <=, >= and != have two characters as well but are not intervals, so they are
    // excluded by name. NE with 4,5 then falls through to the list form "!= 4; 5".
    if (symbol.size() == 2 && numbers.size() == 2 && symbol != QLatin1String("<=") && symbol != QLatin1String(">=")
        && symbol != QLatin1String("!=")) {
        // An interval open to one side is shown as a comparison, with the bracket at the finite
        // end deciding about equality: OC with MININT,0.1 of type 3 becomes "<= 100" in mil, and
        // CO with 4,MAXINT of type 2 becomes ">= 4".
        if (numbers.at(0) == QLatin1String("MININT"))
            return QStringLiteral("%1 %2 ").arg(symbol.at(1) == QLatin1Char(']') ? "<=" : "<", numbers.at(1)) + unit;
        if (numbers.at(1) == QLatin1String("MAXINT"))
            return QStringLiteral("%1 %2 ").arg(symbol.at(0) == QLatin1Char('[') ? ">=" : ">", numbers.at(0)) + unit;
        return QStringLiteral("%1%2, %3%4 ").arg(symbol.at(0)).arg(numbers.at(0), numbers.at(1)).arg(symbol.at(1))
            + unit;
    }
    if (!symbol.isEmpty() && !numbers.isEmpty())
        return symbol + QLatin1Char(' ') + numbers.join(QStringLiteral("; ")) + unit;
    return numbers.join(QStringLiteral("; ")) + unit;
}

QStringList classificationColumns()
{
    // Names and order both matter: columnOf matches JSON term names against these texts, and the
    // baseline fills the first three columns by position. Inserting a column in front would shift
    // those cells.
    return {QStringLiteral("Package Type"), QStringLiteral("Title"),     QStringLiteral("SYMMETRICAL"),
            QStringLiteral("JEDEC"),        QStringLiteral("Length"),    QStringLiteral("Width"),
            QStringLiteral("Thickness"),    QStringLiteral("LeadForm"),  QStringLiteral("LeadPosition"),
            QStringLiteral("Pitch"),        QStringLiteral("#Leads"),    QStringLiteral("Leaded Sides"),
            QStringLiteral("EDA Name"),     QStringLiteral("ZVQ Name"),  QStringLiteral("SubType"),
            QStringLiteral("Mount Type"),   QStringLiteral("Polarity")};
}

QString DataSet::classificationFile() const
{
    return root + QStringLiteral("/suppliers/") + supplier + QStringLiteral("/classification.json");
}

QString DataSet::packageTypesFile() const
{
    return root + QStringLiteral("/package_types.json");
}

QString DataSet::solderingFile() const
{
    return root + QStringLiteral("/suppliers/") + supplier + QStringLiteral("/soldering.json");
}

QString DataSet::dprsFile(const QString& typeName) const
{
    return root + QStringLiteral("/suppliers/") + supplier + QStringLiteral("/dprs/") + typeName + QStringLiteral(".json");
}

QStringList dprsTypeNames()
{
    return {QStringLiteral("Component"), QStringLiteral("Fiducial"), QStringLiteral("Restrictions"),
            QStringLiteral("Testpoint"), QStringLiteral("Holes"),    QStringLiteral("Ignore"),
            QStringLiteral("Label")};
}

namespace {

bool generate(const QString& root, int rows, int classificationRows, int solderingRows, int dprsRows,
              DataSet& dataSet)
{
    const QString generator = QCoreApplication::applicationDirPath() + QStringLiteral("/kvx4-gen-supplier");
    if (!QFileInfo(generator).isExecutable()) {
        std::fprintf(stderr, "kvx4-bench: the generator %s is missing\n", qPrintable(generator));
        return false;
    }
    // Filled before the generator runs, as the supplier name is passed to it and
    // packageTypesFile() needs the root. After a failure the caller's dataSet is therefore already
    // changed.
    dataSet.rows = rows;
    dataSet.root = root;
    dataSet.supplier = QStringLiteral("Bench");
    QProcess process;
    // With both channels merged, the failure message below can include what the generator wrote to
    // stderr.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(generator, {QStringLiteral("--root"), root, QStringLiteral("--name"), dataSet.supplier,
                              QStringLiteral("--classification"), QString::number(classificationRows),
                              QStringLiteral("--soldering"), QString::number(solderingRows), QStringLiteral("--dprs"), QString::number(dprsRows),
                              QStringLiteral("--seed"), QStringLiteral("3")});
    // Waits up to ten minutes. False covers a timeout and a failed start; the exit status is
    // checked before the exit code, which means nothing after a crash.
    if (!process.waitForFinished(600000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        std::fprintf(stderr, "kvx4-bench: %s failed: %s\n", qPrintable(generator),
                     process.readAll().constData());
        return false;
    }
    const QString bundled = QStringLiteral(KVX4_BENCH_SOURCE_DATA);
    if (!copyTree(bundled + QStringLiteral("/lang"), root + QStringLiteral("/lang"))
        || !copyTree(bundled + QStringLiteral("/package_types.json"), dataSet.packageTypesFile())) {
        std::fprintf(stderr, "kvx4-bench: cannot copy the language data of %s into %s\n", qPrintable(bundled),
                     qPrintable(root));
        return false;
    }
    return true;
}

} // namespace

bool generateDataSet(const QString& root, int rows, DataSet& dataSet)
{
    // The measured editor gets the full row count and the others a small fixed one, so generating
    // and storing a large set costs time for one table.
    return generate(root, rows, rows, 12, 4, dataSet);
}

bool generateSolderingDataSet(const QString& root, int rows, DataSet& dataSet)
{
    return generate(root, rows, 12, rows, 4, dataSet);
}

bool generateDprsDataSet(const QString& root, int rows, DataSet& dataSet)
{
    // The designs are copied after generate has succeeded.
    if (!generate(root, rows, 200, 12, rows, dataSet))
        return false;
    const QString bundled = QStringLiteral(KVX4_BENCH_SOURCE_DATA);
    if (!copyTree(bundled + QStringLiteral("/designs"), root + QStringLiteral("/designs"))) {
        std::fprintf(stderr, "kvx4-bench: cannot copy the designs of %s into %s\n", qPrintable(bundled),
                     qPrintable(root));
        return false;
    }
    return true;
}

Stats statsOf(QVector<double> values)
{
    Stats stats;
    if (values.isEmpty())
        return stats;
    std::sort(values.begin(), values.end());
    const int n = values.size();
    // An even count averages the two middle values: 4, 1, 3, 2 sorts to 1, 2, 3, 4 and gives 2.5
    // with a minimum of 1. The vector is passed by value, so sorting leaves the caller's order
    // alone.
    stats.median = (n % 2) ? values.at(n / 2) : (values.at(n / 2 - 1) + values.at(n / 2)) / 2.0;
    stats.min = values.first();
    stats.valid = true;
    return stats;
}

Clock::Clock()
{
    restart();
}

void Clock::restart()
{
    // The steady clock does not jump when the system time is set, so a measured span cannot turn
    // negative.
    mStart = std::chrono::steady_clock::now();
}

double Clock::elapsedMs() const
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - mStart).count();
}

qint64 residentKiB()
{
    FILE* file = std::fopen("/proc/self/statm", "r");
    if (!file)
        return -1;
    long size = 0;
    long resident = 0;
    const int read = std::fscanf(file, "%ld %ld", &size, &resident);
    std::fclose(file);
    if (read != 2)
        return -1;
    // statm counts pages, so 2500 resident pages of 4096 bytes are 10000 KiB. Multiplying first
    // avoids losing a remainder.
    return qint64(resident) * sysconf(_SC_PAGESIZE) / 1024;
}

qint64 peakResidentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    // Files in /proc report a size of 0, so the text is read whole instead of looping until
    // atEnd().
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

void releaseFreeHeap()
{
#if defined(__GLIBC__)
    // glibc keeps freed blocks for reuse; handing them back makes a later residentKiB() closer to
    // what is really in use. With other C libraries the function does nothing.
    malloc_trim(0);
#endif
}

void fitBaselineColumns(QTableView* view, int rowHeaderWidth)
{
    // A negative width asks for the header's own size hint, but at least 25 pixels.
    view->verticalHeader()->setFixedWidth(rowHeaderWidth >= 0 ? rowHeaderWidth
                                                              : qMax(25, view->verticalHeader()->sizeHint().width()));
    view->resizeColumnsToContents();
    QHeaderView* header = view->horizontalHeader();
    const int limit = qMax(240, view->viewport()->width() / 3);
    // Every column gets 20 pixels of room and is then capped: with a viewport of 1200 the limit is
    // 400, so 300 becomes 320 and 390 becomes 400. Below a width of 720 the limit stays at 240.
    for (int section = 0; section < header->count(); ++section)
        header->resizeSection(section, qMin(limit, header->sectionSize(section) + 20));
}

void paintNow(QWidget* widget)
{
    // Pending layout and resize events go first, so that the repaint shows the final geometry.
    // repaint() paints before it returns, unlike update(), which puts the work into a later event
    // outside the timed span.
    QCoreApplication::processEvents();
    if (widget)
        widget->repaint();
}

} // namespace KVX4Bench
