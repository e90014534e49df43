#pragma once
// One side of the comparison: a table of a supplier's rows that the operations drive (classification rows
// unless a subclass says otherwise).
#include "bench_support.h"

#include <QString>

namespace KVX4Bench {

class BenchSide
{
public:
    virtual ~BenchSide() = default;

    virtual QString name() const = 0;
    // From the files on disk to a shown, painted table.
    virtual void open(const DataSet& dataSet) = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    // The supplier's table loaded again into the view, columns fitted, painted.
    virtual void load() = 0;
    // Row heights fitted to the wrapped cell texts, painted.
    virtual void rows() = 0;
    // Sorted by the column (named as in classificationColumns()), painted; order -1 undoes the sort.
    virtual void sort(const QString& column, int order) = 0;
    // The column filtered to one text, painted; an empty text clears it.
    virtual void filter(const QString& column, const QString& text) = 0;
    // One term cell ("Length") and one rule cell ("SYMMETRICAL") of the middle row committed; the
    // values alternate from one call to the next, so that every commit is a change.
    virtual void edit() = 0;
    // The edits written to the file on disk.
    virtual void save() = 0;
    // Rows shown now.
    virtual int shownRows() const = 0;
    // The display text of a cell by source row and column (in classificationColumns() order).
    virtual QString cellText(int row, int column) const = 0;
    // Columns of cellText.
    virtual int columnCount() const { return classificationColumns().size(); }
    // The name of a column of cellText, for the reports.
    virtual QString columnName(int column) const { return classificationColumns().value(column); }
};

} // namespace KVX4Bench
