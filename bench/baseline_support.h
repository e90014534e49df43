#pragma once
// What the plain Qt tables of the baselines share: reading and writing their rule-set files, the cell text of
// a term or rule, the view set-up, and sorting and filtering through their QSortFilterProxyModel.
#include <QJsonObject>
#include <QString>

class QSortFilterProxyModel;
class QTableView;

namespace KVX4Bench {

// The document of a JSON file; empty, with a message on stderr, when it cannot be read or parsed.
QJsonObject readJsonFile(const QString& path);
// The document written to `path` indented, atomically; false, with a message on stderr, when it cannot be.
bool writeJsonFile(const QString& path, const QJsonObject& document);
// The cell text of a term or rule object of a rule-set file (see termDisplayText).
QString valueText(const QJsonObject& termOrRule);

// Word wrap, the editing keys of our view, one row selected at a time, rows movable by their header.
void setUpBaselineView(QTableView* view);
// Sorted by the column in the order (Qt::SortOrder); order -1 undoes the sort.
void sortBaseline(QSortFilterProxyModel* proxy, int column, int order);
// The column filtered to cells of exactly the text; an empty text clears the filter.
void filterBaseline(QSortFilterProxyModel* proxy, int column, const QString& text);

} // namespace KVX4Bench
