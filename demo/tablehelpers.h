#pragma once
// Small helpers for the host's read-only tables.
#include <gen_gui.h>

#include <QString>
#include <QTableWidgetItem>

class QTableWidget;

namespace DemoTables {

// An item that sorts by a number kept beside its text.
class NumberItem : public QTableWidgetItem
{
public:
    NumberItem(const QString& text, double value);
    bool operator<(const QTableWidgetItem& other) const override;
};

// Read-only, row-selecting, alternating rows, no grid; sorting off while it is filled.
void setUpTable(QTableWidget* table, const QStringList& headers);
// Sorting on, rows in the order they were filled until a header is clicked.
void enableSorting(QTableWidget* table);
QTableWidgetItem* textItem(const QString& text);
// A length in inches as text in the display units: mils with one decimal, millimetres with three.
QString lengthText(double inches, gen_units_enum units);
// "mil" or "mm".
QString lengthUnit(gen_units_enum units);
// "Imperial (mil)" or "Metric (mm)".
QString unitsDescription(gen_units_enum units);

} // namespace DemoTables
