/*
 * Holds the file access, cell formatting and proxy handling that a plain Qt table needs around its
 * model. Failures are reported on stderr and returned as an empty object or false, so a caller can
 * go on with no data. The view functions keep no state; they act on the view or proxy passed in.
 */
#include "baseline_support.h"
#include "bench_support.h"

#include <QFile>
#include <QHeaderView>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSortFilterProxyModel>
#include <QTableView>

#include <cstdio>

namespace KVX4Bench {

QJsonObject readJsonFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "kvx4-bench: cannot read %s\n", qPrintable(path));
        return QJsonObject();
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError)
        std::fprintf(stderr, "kvx4-bench: %s at offset %d: %s\n", qPrintable(path), error.offset,
                     qPrintable(error.errorString()));
    // After a parse error the document is null and object() gives an empty object, so later
    // lookups find nothing and a table built from it has no rows.
    return document.object();
}

bool writeJsonFile(const QString& path, const QJsonObject& document)
{
    QSaveFile file(path);
    const QByteArray bytes = QJsonDocument(document).toJson(QJsonDocument::Indented);
    // The order matters: each step runs only if the one before succeeded. Without commit,
    // QSaveFile discards its temporary file and the old target stays untouched. The folder must
    // exist already.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        std::fprintf(stderr, "kvx4-bench: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

QString valueText(const QJsonObject& termOrRule)
{
    // A missing type reads as 0, for which termDisplayText returns the stored value unchanged.
    return termDisplayText(termOrRule.value(QLatin1String("type")).toInt(),
                           termOrRule.value(QLatin1String("op")).toString(),
                           termOrRule.value(QLatin1String("value")).toString());
}

void setUpBaselineView(QTableView* view)
{
    view->setWordWrap(true);
    view->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked
                          | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Dragging a row header changes the visual order in the view; model and proxy rows keep their
    // numbers.
    view->verticalHeader()->setSectionsMovable(true);
}

void sortBaseline(QSortFilterProxyModel* proxy, int column, int order)
{
    if (order < 0)
        proxy->sort(-1);
    else
        proxy->sort(column, static_cast<Qt::SortOrder>(order));
}

void filterBaseline(QSortFilterProxyModel* proxy, int column, const QString& text)
{
    proxy->setFilterKeyColumn(column);
    // Escaped and anchored, so that brackets and dots count as plain characters: 0.5 becomes
    // ^0\.5$ and does not match 10.5. An empty text needs the empty expression, since ^$ would
    // keep just the empty cells.
    proxy->setFilterRegularExpression(
        text.isEmpty() ? QRegularExpression()
                       : QRegularExpression(QLatin1Char('^') + QRegularExpression::escape(text) + QLatin1Char('$')));
}

} // namespace KVX4Bench
