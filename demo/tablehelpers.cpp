/*
 * Sets up read-only tables, makes their items and formats lengths for display. A caller sets up
 * the table, fills it, and calls enableSorting last. Lengths come in as inches and are turned into
 * text only for display, with the unit's name available separately for headers.
 */
#include "tablehelpers.h"

#include <brimel_units.h>

#include <QHeaderView>
#include <QTableWidget>

namespace DemoTables {

namespace {
// The number is kept under its own role, so sorting does not depend on how the text is formatted
// or rounded.
const int NumberRole = Qt::UserRole + 7;
}

NumberItem::NumberItem(const QString& text, double value)
    : QTableWidgetItem(text)
{
    setData(NumberRole, value);
    setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

// Compares by value when both items carry a number, so 9 comes before 10, where text order would
// put "10" first. If either has none, the base class compares the contents.
bool NumberItem::operator<(const QTableWidgetItem& other) const
{
    const QVariant mine = data(NumberRole);
    const QVariant theirs = other.data(NumberRole);
    if (mine.isValid() && theirs.isValid())
        return mine.toDouble() < theirs.toDouble();
    return QTableWidgetItem::operator<(other);
}

// Leaves the sorting state alone: a table that is filled again needs sorting turned off by its
// caller first.
void setUpTable(QTableWidget* table, const QStringList& headers)
{
    table->setColumnCount(headers.size());
    table->setHorizontalHeaderLabels(headers);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setAlternatingRowColors(true);
    table->setShowGrid(false);
    table->setWordWrap(false);
    table->verticalHeader()->setVisible(false);
    table->verticalHeader()->setDefaultSectionSize(26);
    table->horizontalHeader()->setHighlightSections(false);
    table->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    table->horizontalHeader()->setStretchLastSection(true);
}

void enableSorting(QTableWidget* table)
{
    // File order first; a click on a header sorts.
    table->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    // Turning sorting on sorts at once by the column of the indicator, so the indicator has to be
    // at -1 before this call to keep the filled order.
    table->setSortingEnabled(true);
}

// The item has no owner until it is put into a table, which then deletes it.
QTableWidgetItem* textItem(const QString& text)
{
    return new QTableWidgetItem(text);
}

// Gives the number without its unit: 0.05 inch reads "50.0" in mils and "1.270" in millimetres.
QString lengthText(double inches, gen_units_enum units)
{
    if (units == GEN_UNITS_IMPERIAL)
        return QString::number(BrimelGenerics::Units::GenBrimelConvertUnits(inches, 4, 2), 'f', 1);
    return QString::number(BrimelGenerics::Units::GenBrimelConvertUnits(inches, 4, 1), 'f', 3);
}

QString lengthUnit(gen_units_enum units)
{
    return units == GEN_UNITS_IMPERIAL ? QStringLiteral("mil") : QStringLiteral("mm");
}

QString unitsDescription(gen_units_enum units)
{
    return units == GEN_UNITS_IMPERIAL ? QObject::tr("Imperial (mil)") : QObject::tr("Metric (mm)");
}

} // namespace DemoTables
