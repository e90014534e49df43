#include "bench_support.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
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
        if (!QDir().mkpath(to))
            return false;
        const QStringList entries = QDir(from).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        for (const QString& entry : entries) {
            if (!copyTree(from + QLatin1Char('/') + entry, to + QLatin1Char('/') + entry))
                return false;
        }
        return true;
    }
    QFile::remove(to);
    return QFile::copy(from, to);
}

} // namespace

QStringList classificationColumns()
{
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

namespace {

bool generate(const QString& root, int rows, int classificationRows, int solderingRows, DataSet& dataSet)
{
    const QString generator = QCoreApplication::applicationDirPath() + QStringLiteral("/kvx4-gen-supplier");
    if (!QFileInfo(generator).isExecutable()) {
        std::fprintf(stderr, "kvx4-bench: the generator %s is missing\n", qPrintable(generator));
        return false;
    }
    dataSet.rows = rows;
    dataSet.root = root;
    dataSet.supplier = QStringLiteral("Bench");
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(generator, {QStringLiteral("--root"), root, QStringLiteral("--name"), dataSet.supplier,
                              QStringLiteral("--classification"), QString::number(classificationRows),
                              QStringLiteral("--soldering"), QString::number(solderingRows), QStringLiteral("--dprs"), QStringLiteral("4"),
                              QStringLiteral("--seed"), QStringLiteral("3")});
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
    return generate(root, rows, rows, 12, dataSet);
}

bool generateSolderingDataSet(const QString& root, int rows, DataSet& dataSet)
{
    return generate(root, rows, 12, rows, dataSet);
}

Stats statsOf(QVector<double> values)
{
    Stats stats;
    if (values.isEmpty())
        return stats;
    std::sort(values.begin(), values.end());
    const int n = values.size();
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
    return qint64(resident) * sysconf(_SC_PAGESIZE) / 1024;
}

void releaseFreeHeap()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

void paintNow(QWidget* widget)
{
    QCoreApplication::processEvents();
    if (widget)
        widget->repaint();
}

} // namespace KVX4Bench
