#pragma once
// Shared pieces of the benchmarks: the generated data roots, the clock, resident memory and painting.
#include <QString>
#include <QStringList>
#include <QVector>

#include <chrono>

class QTableView;
class QWidget;

namespace KVX4Bench {

// The classification columns, in the order both sides show them.
QStringList classificationColumns();

// A scratch data root holding one generated supplier of `rows` classification rows, with the bundled
// language data and package-type descriptions beside it.
struct DataSet
{
    int rows = 0;
    QString root;
    QString supplier;
    QString classificationFile() const;
    QString solderingFile() const;
    QString packageTypesFile() const;
    // The supplier's DPRS table of a rule type ("Component", ..., see dprsTypeNames()).
    QString dprsFile(const QString& typeName) const;
};

// The DPRS rule types in tab order, as the files under dprs/ are named.
QStringList dprsTypeNames();

// Runs kvx4-gen-supplier (next to this program) into root; false with a message on stderr on failure.
bool generateDataSet(const QString& root, int rows, DataSet& dataSet);
// The same with `rows` soldering rows (and a small classification table).
bool generateSolderingDataSet(const QString& root, int rows, DataSet& dataSet);
// The same with `rows` rows in each of the seven DPRS tables (and 200 classification rows, whose package
// types the rows name), and the bundled designs beside them for the DPRS Test.
bool generateDprsDataSet(const QString& root, int rows, DataSet& dataSet);

// The text a cell shows for a term or rule value of the rule-set file (imperial units): lists with ";",
// lengths in mil, operators and intervals as symbols.
QString termDisplayText(int type, const QString& op, const QString& value);

// Median and minimum of a series of times.
struct Stats
{
    double median = 0;
    double min = 0;
    bool valid = false;
};
Stats statsOf(QVector<double> values);

// Milliseconds since construction or the last restart.
class Clock
{
public:
    Clock();
    void restart();
    double elapsedMs() const;

private:
    std::chrono::steady_clock::time_point mStart;
};

// Resident memory of this process in KiB (from /proc/self/statm); -1 when unknown.
qint64 residentKiB();
// The most resident memory this process has had, in KiB (VmHWM of /proc/self/status); -1 when unknown.
qint64 peakResidentKiB();
// Gives freed heap back to the system so that resident memory reflects what is in use.
void releaseFreeHeap();

// The baselines' column fitting, giving our editors' widths: the row header `rowHeaderWidth` wide (-1: wide
// enough for the largest row number, at least 25 pixels), each column
// fitted to its header and the rows in view (measured once), 20 pixels added, no column wider than a third of
// the table (at least 240 pixels): longer texts wrap.
void fitBaselineColumns(QTableView* view, int rowHeaderWidth = -1);

// Lets pending events run (what they left to paint is painted), then paints the widget (a view's
// viewport) at once.
void paintNow(QWidget* widget);

} // namespace KVX4Bench
