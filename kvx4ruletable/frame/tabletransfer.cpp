#include "tabletransfer.h"

#include "rowstate.h"

#include "delimitedtext.h"
#include "error_reports.h"
#include "ruletableeditor.h"
#include "ruletableitemdelegate.h"
#include "ruletablemanager.h"
#include "ruletablemodel.h"
#include "ruletablesortfilterproxymodel.h"
#include "ruletableview.h"
#include "rowundocommand.h"
#include "valuetext.h"

#include <brimel_units.h>

#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QSaveFile>
#include <QSet>
#include <QUndoStack>
#include <algorithm>

namespace KVX4RuleTable {
namespace TableTransfer {

namespace {

using DelimitedText::Rows;

const QChar kTab = QLatin1Char('\t');
const QChar kComma = QLatin1Char(',');

// A title without the unit it names: "Length [mil]" -> "Length".
QString withoutUnit(const QString& title)
{
    const int open = title.lastIndexOf(QLatin1String(" ["));
    return open > 0 && title.endsWith(QLatin1Char(']')) ? title.left(open) : title;
}

// The editor's current table as the user sees it.
struct ShownTable
{
    RuleTableView* view = nullptr;
    RuleTableSortFilterProxyModel* proxy = nullptr;
    RuleTableModel* model = nullptr;
    RuleTableManager* manager = nullptr;
    RuleTableItemDelegate* delegate = nullptr;
    int displayUnit = 0;
    // Model columns in the order shown, hidden ones left out.
    QVector<int> columns;

    bool isValid() const { return view && proxy && model && manager && delegate; }

    // The kind of value the column holds; false for texts, names and choices.
    bool valueKind(int column, ValueText::Kind& kind) const
    {
        return ValueText::kindOfTermType(manager->getColumnTermType(model->createIndex(0, column)), kind);
    }
    // Whether the column holds lengths, whose unit its title names.
    bool titleNamesUnit(int column) const
    {
        ValueText::Kind kind;
        return valueKind(column, kind) && (kind == ValueText::Kind::Length || kind == ValueText::Kind::LengthOrPercent);
    }
    // The column's title, with the display unit for lengths: "Length [mil]".
    QString title(int column) const
    {
        const QString name = model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
        if (titleNamesUnit(column))
            return QStringLiteral("%1 [%2]").arg(name, BrimelGenerics::Units::toNotification(displayUnit));
        return name;
    }
    // A column of texts, names or choices (no numbers): its CSV fields are written as texts.
    bool isTextColumn(int column) const
    {
        ValueText::Kind kind;
        return !valueKind(column, kind);
    }
    QStringList shownTitles() const
    {
        QStringList titles;
        for (int column : columns)
            titles << title(column);
        return titles;
    }
    // The model column of a title; -1 when the table has none.
    int columnOfTitle(const QString& text) const
    {
        for (int column = 0; column < model->columnCount(); ++column) {
            if (title(column) == text)
                return column;
        }
        return -1;
    }
    // Why no column has the title: none of that name, or one shown in other units.
    QString unknownTitle(const QString& text) const
    {
        const QString name = withoutUnit(text);
        const QString shownUnit = BrimelGenerics::Units::toNotification(displayUnit);
        if (name != text && columnOfTitle(QStringLiteral("%1 [%2]").arg(name, shownUnit)) >= 0)
            return QStringLiteral("the column \"%1\" is in %2 here, not in %3.")
                .arg(name, shownUnit, text.mid(name.size() + 2, text.size() - name.size() - 3));
        return QStringLiteral("the table has no column \"%1\".").arg(text);
    }
    // The shown text.
    QString cellText(int proxyRow, int column) const
    {
        return proxy->index(proxyRow, column).data(Qt::DisplayRole).toString();
    }
    // The value as a file holds it: without the blanks around it, and without the unit its title names
    // ("[22, 26]  mil" under "Length [mil]" is "[22, 26]").
    QString plainText(int proxyRow, int column) const
    {
        QString text = cellText(proxyRow, column).trimmed();
        const QString unit = BrimelGenerics::Units::toNotification(displayUnit);
        if (titleNamesUnit(column) && text.endsWith(unit) && text.size() > unit.size()) {
            text.chop(unit.size());
            text = text.trimmed();
        }
        return text;
    }
};

ShownTable shownTable(RuleTableEditor& editor)
{
    ShownTable table;
    table.view = editor.getCurrentView();
    if (!table.view)
        return table;
    table.proxy = table.view->getProxyModel();
    table.model = table.view->getRuleTableModel();
    table.manager = table.model ? table.model->getRuleTableManager().get() : nullptr;
    table.delegate = qobject_cast<RuleTableItemDelegate*>(table.view->itemDelegate());
    table.displayUnit = ValueText::displayUnit(&editor);
    if (!table.isValid())
        return table;
    const QHeaderView* header = table.view->horizontalHeader();
    for (int visual = 0; visual < header->count(); ++visual) {
        const int column = header->logicalIndex(visual);
        if (column >= 0 && column < table.model->columnCount() && !header->isSectionHidden(column))
            table.columns << column;
    }
    return table;
}

bool report(QString* status, const QString& text, bool ok)
{
    if (status)
        *status = text;
    if (!ok)
        ErrorMessage(text);
    return ok;
}

QString plural(int count, const char* one, const char* many)
{
    return QStringLiteral("%1 %2").arg(count).arg(QLatin1String(count == 1 ? one : many));
}

// The table's change state (the model's modified flag, the manager's change marks), to put back after a paste
// or an import that took its edits back.
struct ChangeState
{
    explicit ChangeState(const ShownTable& table)
        : modified(table.model->isModified())
        , changed(table.manager->isChanged())
    {
    }
    void restore(const ShownTable& table) const
    {
        table.model->setModified(modified);
        if (!changed)
            table.manager->resetChanged();
    }

    bool modified;
    bool changed;
};

// The proxy rows a selection touches, in order.
QVector<int> selectedProxyRows(const ShownTable& table)
{
    QVector<int> rows;
    const QItemSelectionModel* selection = table.view->selectionModel();
    if (!selection)
        return rows;
    for (const QModelIndex& index : selection->selectedIndexes())
        rows << index.row();
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

bool wholeRowsSelected(const ShownTable& table, const QVector<int>& rows)
{
    const QItemSelectionModel* selection = table.view->selectionModel();
    for (int row : rows) {
        for (int column : table.columns) {
            if (!selection->isSelected(table.proxy->index(row, column)))
                return false;
        }
    }
    return !rows.isEmpty();
}

// One value to type into a cell, and where it came from for the error list.
struct TypedCell
{
    QModelIndex source;
    QString text;
    QString place;
};

// A field as it is typed: without the blanks around it; an empty field is an empty text (not a null
// one, which the managers take for "no edit").
QString typedText(const QString& field)
{
    const QString text = field.trimmed();
    return text.isNull() ? QStringLiteral("") : text;
}

QString placeText(int row, const QString& title)
{
    return QStringLiteral("Row %1, column \"%2\"").arg(row).arg(title);
}

// A value as a message quotes it: a long one cut, a line break shown as such.
QString quoted(const QString& value)
{
    constexpr int kLongest = 60;
    QString text = value.size() > kLongest ? value.left(kLongest) + QStringLiteral("...") : value;
    text.replace(QLatin1Char('\n'), QStringLiteral("\\n")).replace(QLatin1Char('\r'), QStringLiteral("\\r"));
    return text;
}

QString refusedCell(const TypedCell& cell, const QString& problem)
{
    return QStringLiteral("%1: %2 (\"%3\")").arg(cell.place, problem, quoted(cell.text));
}

// Why each value cannot be typed into its cell; empty when all can. Checked one by one in typing order,
// so a name is also refused when another cell of the same paste gives it to another row. The cells after
// a changed governing cell (a lead type) are left to the paste itself, which checks them against the row
// as that change makes it.
QStringList problems(const ShownTable& table, const QVector<TypedCell>& cells)
{
    QStringList found;
    QSet<QString> newNames;
    QSet<int> governedRows;
    for (const TypedCell& cell : cells) {
        if (governedRows.contains(cell.source.row()))
            continue;
        QString problem = table.delegate->typedTextProblem(cell.source, cell.text);
        if (problem.isEmpty() && table.manager->hasExtraRule(cell.source)
            && cell.text != cell.source.data(Qt::DisplayRole).toString().trimmed())
            governedRows.insert(cell.source.row());
        if (problem.isEmpty() && table.manager->isConditionNameCell(cell.source)
            && cell.text != table.model->rowName(cell.source.row())) {
            if (newNames.contains(cell.text))
                problem = QStringLiteral("The name \"%1\" is taken by another pasted row.").arg(cell.text);
            newNames.insert(cell.text);
        }
        if (!problem.isEmpty())
            found << refusedCell(cell, problem);
    }
    return found;
}

// The order cells are typed in, row by row: the columns that govern other cells of the row (a lead type)
// first, then the other terms, then the rule values, whose cells the terms permit or rule out.
void inTypingOrder(const ShownTable& table, QVector<TypedCell>& cells)
{
    const auto rank = [&](const TypedCell& cell) {
        if (table.manager->hasExtraRule(cell.source))
            return 0;
        return table.manager->isRuleColumn(cell.source) ? 2 : 1;
    };
    std::stable_sort(cells.begin(), cells.end(), [&](const TypedCell& a, const TypedCell& b) {
        return std::make_pair(a.source.row(), rank(a)) < std::make_pair(b.source.row(), rank(b));
    });
}

// An import stops looking for refused values once it has found this many.
constexpr int kMostRefusalsFound = 100;

QString refusal(const QString& what, const QStringList& found)
{
    const int shownAtMost = 10;
    QStringList lines = found.mid(0, shownAtMost);
    if (found.size() >= kMostRefusalsFound)
        lines << QStringLiteral("... and more.");
    else if (found.size() > shownAtMost)
        lines << QStringLiteral("... and %1 more.").arg(found.size() - shownAtMost);
    return QStringLiteral("%1: nothing was changed.\n%2").arg(what, lines.join(QLatin1Char('\n')));
}

bool pasteBlock(const ShownTable& table, const Rows& rows, QUndoStack* stack, QString* status)
{
    // The block starts at the top left selected cell; with whole rows selected, at the current cell.
    const QItemSelectionModel* selection = table.view->selectionModel();
    QModelIndex anchor = table.view->currentIndex();
    const QVector<int> selectedRows = selectedProxyRows(table);
    if (!wholeRowsSelected(table, selectedRows) && selection && selection->hasSelection()) {
        int top = INT_MAX;
        int left = INT_MAX;
        for (const QModelIndex& index : selection->selectedIndexes()) {
            top = qMin(top, index.row());
            left = qMin(left, int(table.columns.indexOf(index.column())));
        }
        if (left >= 0 && left < table.columns.size())
            anchor = table.proxy->index(top, table.columns.at(left));
    }
    if (!anchor.isValid())
        return report(status, QStringLiteral("Select the cell to paste into."), false);
    const int firstRow = anchor.row();
    const int firstPosition = int(table.columns.indexOf(anchor.column()));
    if (firstPosition < 0)
        return report(status, QStringLiteral("Select the cell to paste into."), false);

    QVector<TypedCell> cells;
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < rows.at(r).size(); ++c) {
            const int row = firstRow + r;
            const int position = firstPosition + c;
            if (row >= table.proxy->rowCount() || position >= table.columns.size())
                return report(status,
                              QStringLiteral("The pasted block of %1 by %2 cells reaches beyond the table.")
                                  .arg(rows.size())
                                  .arg(rows.at(r).size()),
                              false);
            const int column = table.columns.at(position);
            cells.append({table.proxy->mapToSource(table.proxy->index(row, column)), typedText(rows.at(r).at(c)),
                          placeText(row + 1, table.title(column))});
        }
    }
    inTypingOrder(table, cells);
    const QStringList found = problems(table, cells);
    if (!found.isEmpty())
        return report(status, refusal(QStringLiteral("The cells cannot be pasted"), found), false);

    // Each value is checked again against the row as the values before it have made it (a new lead type
    // may rule out a cell pasted after it); then the rows are put back as they were, and nothing is pasted.
    QMap<int, RowState> rowsBefore;
    for (const TypedCell& cell : qAsConst(cells)) {
        if (!rowsBefore.contains(cell.source.row()))
            rowsBefore.insert(cell.source.row(), table.manager->rowState(cell.source.row()));
    }
    const ChangeState changeState(table);
    UndoStep macro(stack, QStringLiteral("Paste %1").arg(plural(cells.size(), "cell", "cells")));
    QString refused;
    const bool done = runInErrorHandler([&] {
        for (const TypedCell& cell : qAsConst(cells)) {
            const QString problem = table.delegate->typedTextProblem(cell.source, cell.text);
            if (!problem.isEmpty()) {
                refused = refusedCell(cell, problem);
                return;
            }
            table.delegate->storeTypedText(cell.source, cell.text);
        }
    });
    if (done && !refused.isEmpty()) {
        macro.discard();
        runInErrorHandler([&] {
            for (auto it = rowsBefore.cbegin(); it != rowsBefore.cend(); ++it) {
                table.model->replayRestoreRow(it.key(), it.value());
                table.manager->getConditions().at(it.key())->dataChanged(it.value().condition->dataChanged());
            }
            changeState.restore(table);
        });
        return report(status, refusal(QStringLiteral("The cells cannot be pasted"), {refused}), false);
    }
    // The error handler has shown why.
    if (!done) {
        if (status)
            *status = QStringLiteral("The paste failed.");
        return false;
    }
    return report(status, QStringLiteral("Pasted %1.").arg(plural(cells.size(), "cell", "cells")), true);
}

// The data rows of `rows` (after the header line) as new rows below the selected row, all or none.
// `lines` gives each row's first line in a file (empty for the clipboard).
bool insertRows(const ShownTable& table, const Rows& rows, const QVector<int>& lines, QUndoStack* stack,
                const QString& what, QString* status)
{
    const QStringList header = rows.first();
    QVector<int> columns;
    for (int field = 0; field < header.size(); ++field) {
        const int column = table.columnOfTitle(header.at(field));
        const QString place = lines.isEmpty() ? QStringLiteral("Column %1").arg(field + 1)
                                              : QStringLiteral("Line %1, field %2").arg(lines.first()).arg(field + 1);
        if (column < 0)
            return report(status,
                          QStringLiteral("%1: nothing was changed.\n%2: %3").arg(what, place, table.unknownTitle(quoted(header.at(field)))),
                          false);
        if (columns.contains(column))
            return report(status,
                          QStringLiteral("%1: nothing was changed.\n%2: the column \"%3\" is named twice.")
                              .arg(what, place, header.at(field)),
                          false);
        columns << column;
    }

    Rows data;
    QVector<int> dataLines;
    for (int r = 1; r < rows.size(); ++r) {
        const QStringList& row = rows.at(r);
        // An empty line is no row (in a file of one column too); a line of empty fields is a row with empty cells.
        if (row.size() == 1 && row.first().isEmpty())
            continue;
        const QString place =
            lines.isEmpty() ? QStringLiteral("Row %1").arg(r) : QStringLiteral("Line %1").arg(lines.at(r));
        if (row.size() > header.size())
            return report(status,
                          QStringLiteral("%1: nothing was changed.\n%2 has %3 fields, the header %4.")
                              .arg(what, place)
                              .arg(row.size())
                              .arg(header.size()),
                          false);
        data << row;
        dataLines << (lines.isEmpty() ? r : lines.at(r));
    }
    if (data.isEmpty())
        return report(status, QStringLiteral("%1: there are no rows.").arg(what), false);

    // Below the last selected row; after the last row of the table when none is; in a table without
    // rows, from its first row on.
    int below = -1;
    const QVector<int> selected = selectedProxyRows(table);
    if (!selected.isEmpty())
        below = table.proxy->mapToSource(table.proxy->index(selected.last(), 0)).row();
    else if (table.view->currentIndex().isValid())
        below = table.proxy->mapToSource(table.view->currentIndex()).row();
    else
        below = table.model->rowCount() - 1;

    // The new rows' cells exist only once the rows do: the rows are added and typed into one by one,
    // and taken out again, with the change state they found, when a value is refused.
    const ChangeState changeState(table);
    QVector<int> added;
    QStringList found;
    int skipped = 0;
    int renamed = 0;
    UndoStep macro(stack, QStringLiteral("%1 (%2)").arg(what, plural(data.size(), "row", "rows")));
    const bool ran = runInErrorHandler([&] {
        int previous = below;
        // Every refused value is listed (up to a number), so one import shows what to mend.
        for (int r = 0; r < data.size() && found.size() < kMostRefusalsFound; ++r) {
            const bool made = previous < 0 ? table.model->addFirstRow()
                                           : table.model->addRow(table.model->index(previous, 0), Qt::EditRole);
            if (!made) {
                found << QStringLiteral("%1 %2: the row cannot be added.")
                             .arg(lines.isEmpty() ? QStringLiteral("Row") : QStringLiteral("Line"))
                             .arg(dataLines.at(r));
                break;
            }
            const int row = previous + 1;
            added << row;
            previous = row;
            QVector<TypedCell> cells;
            for (int field = 0; field < data.at(r).size(); ++field) {
                const int column = columns.at(field);
                const QString place = lines.isEmpty()
                    ? placeText(dataLines.at(r), table.title(column))
                    : QStringLiteral("Line %1, field %2 (\"%3\")").arg(dataLines.at(r)).arg(field + 1).arg(header.at(field));
                cells.append({table.model->index(row, column), typedText(data.at(r).at(field)), place});
            }
            inTypingOrder(table, cells);
            for (const TypedCell& cell : qAsConst(cells)) {
                // A new row's cell that takes no typed text (a derived title, a cell its lead type rules
                // out) keeps what the new row has.
                if (!table.delegate->takesTypedText(cell.source)) {
                    ++skipped;
                    continue;
                }
                // A name another row has already: the new row keeps the name it was made with, as a
                // copied row does.
                if (table.manager->isTakenConditionName(cell.source, cell.text)) {
                    ++renamed;
                    continue;
                }
                const QString problem = table.delegate->typedTextProblem(cell.source, cell.text);
                if (!problem.isEmpty()) {
                    found << refusedCell(cell, problem);
                    continue;
                }
                table.delegate->storeTypedText(cell.source, cell.text);
            }
        }
    });
    if (ran && found.isEmpty()) {
        table.view->selectRow(table.proxy->mapFromSource(table.model->index(added.first(), 0)).row());
        QString done = QStringLiteral("%1: added %2.").arg(what, plural(added.size(), "row", "rows"));
        if (skipped > 0)
            done += QStringLiteral(" %1 that cannot be typed kept the new rows' values.")
                        .arg(plural(skipped, "cell", "cells"));
        if (renamed > 0)
            done += QStringLiteral(" %1 kept new names: their names were taken.").arg(plural(renamed, "row", "rows"));
        return report(status, done, true);
    }
    // The step goes first, so the change state below is restored outside of it.
    macro.discard();
    runInErrorHandler([&] {
        for (int i = added.size() - 1; i >= 0; --i)
            table.model->withdrawRow(table.model->index(added.at(i), 0));
        changeState.restore(table);
    });
    // The error handler has shown why.
    if (!ran) {
        if (status)
            *status = QStringLiteral("%1 failed: nothing was changed.").arg(what);
        return false;
    }
    return report(status, refusal(what, found), false);
}

// Rows copied from a table start with its column titles (their units may be other display units), and rows
// follow: a single line of a title's text is a cell's text.
bool isRowsWithTitles(const ShownTable& table, const Rows& rows)
{
    if (rows.size() < 2)
        return false;
    const QStringList& fields = rows.first();
    QStringList names;
    for (const QString& title : table.shownTitles())
        names << withoutUnit(title);
    return !fields.isEmpty() && std::all_of(fields.cbegin(), fields.cend(), [&](const QString& field) {
        return names.contains(withoutUnit(field));
    });
}

} // namespace

QString selectionText(RuleTableEditor& editor)
{
    const ShownTable table = shownTable(editor);
    if (!table.isValid())
        return QString();
    const QVector<int> rows = selectedProxyRows(table);
    if (rows.isEmpty())
        return QString();
    Rows out;
    if (wholeRowsSelected(table, rows)) {
        out << table.shownTitles();
        for (int row : rows) {
            QStringList fields;
            for (int column : table.columns)
                fields << table.cellText(row, column);
            out << fields;
        }
    } else {
        // The block around the selected cells; cells inside it that are not selected stay empty.
        const QItemSelectionModel* selection = table.view->selectionModel();
        int left = INT_MAX;
        int right = -1;
        for (const QModelIndex& index : selection->selectedIndexes()) {
            const int position = int(table.columns.indexOf(index.column()));
            if (position >= 0) {
                left = qMin(left, position);
                right = qMax(right, position);
            }
        }
        for (int row = rows.first(); row <= rows.last(); ++row) {
            QStringList fields;
            for (int position = left; position <= right; ++position) {
                const int column = table.columns.at(position);
                const QModelIndex index = table.proxy->index(row, column);
                fields << (selection->isSelected(index) ? table.cellText(row, column) : QString());
            }
            out << fields;
        }
    }
    return DelimitedText::write(out, kTab, false);
}

bool copySelection(RuleTableEditor& editor, QString* status)
{
    const ShownTable table = shownTable(editor);
    if (!table.isValid())
        return report(status, QStringLiteral("There is no table to copy from."), false);
    const QString text = selectionText(editor);
    if (text.isEmpty()) {
        if (status)
            *status = QStringLiteral("Nothing is selected.");
        return false;
    }
    QGuiApplication::clipboard()->setText(text);
    const QVector<int> rows = selectedProxyRows(table);
    const QString what = wholeRowsSelected(table, rows)
        ? plural(rows.size(), "row", "rows")
        : plural(table.view->selectionModel()->selectedIndexes().size(), "cell", "cells");
    if (status)
        *status = QStringLiteral("Copied %1.").arg(what);
    return true;
}

bool pasteText(RuleTableEditor& editor, const QString& text, QUndoStack* stack, QString* status)
{
    const ShownTable table = shownTable(editor);
    if (!table.isValid())
        return report(status, QStringLiteral("There is no table to paste into."), false);
    DelimitedText::Error error;
    const Rows rows = DelimitedText::parse(text, kTab, &error);
    if (!error.isNull())
        return report(status, QStringLiteral("The clipboard text cannot be read: %1").arg(error.toString()), false);
    if (rows.isEmpty()) {
        if (status)
            *status = QStringLiteral("The clipboard holds no text.");
        return false;
    }
    if (isRowsWithTitles(table, rows))
        return insertRows(table, rows, QVector<int>(), stack, QStringLiteral("Paste rows"), status);
    return pasteBlock(table, rows, stack, status);
}

bool holdsRows(RuleTableEditor& editor, const QString& text)
{
    const ShownTable table = shownTable(editor);
    if (!table.isValid())
        return false;
    DelimitedText::Error error;
    const Rows rows = DelimitedText::parse(text, kTab, &error);
    return error.isNull() && isRowsWithTitles(table, rows);
}

bool paste(RuleTableEditor& editor, QUndoStack* stack, QString* status)
{
    return pasteText(editor, QGuiApplication::clipboard()->text(), stack, status);
}

bool exportCsv(RuleTableEditor& editor, const QString& path, QString* status)
{
    const ShownTable table = shownTable(editor);
    if (!table.isValid())
        return report(status, QStringLiteral("There is no table to export."), false);
    Rows out;
    out << table.shownTitles();
    for (int row = 0; row < table.proxy->rowCount(); ++row) {
        QStringList fields;
        for (int column : table.columns) {
            fields << (table.isTextColumn(column) ? DelimitedText::textField(table.cellText(row, column))
                                                  : table.plainText(row, column));
        }
        out << fields;
    }
    QSaveFile file(path);
    QByteArray bytes("\xEF\xBB\xBF");
    bytes += DelimitedText::write(out, kComma).toUtf8();
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return report(status, QStringLiteral("%1 cannot be written: %2").arg(path, file.errorString()), false);
    return report(status,
                  QStringLiteral("Exported %1 to %2.").arg(plural(out.size() - 1, "row", "rows"),
                                                            QFileInfo(path).fileName()),
                  true);
}

bool importCsv(RuleTableEditor& editor, const QString& path, QUndoStack* stack, QString* status)
{
    const ShownTable table = shownTable(editor);
    if (!table.isValid())
        return report(status, QStringLiteral("There is no table to import into."), false);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return report(status, QStringLiteral("%1 cannot be read: %2").arg(path, file.errorString()), false);
    QString text;
    DelimitedText::Error error;
    QVector<int> lines;
    Rows rows;
    if (DelimitedText::decodeUtf8(file.readAll(), text, &error))
        rows = DelimitedText::parse(text, kComma, &error, &lines);
    if (!error.isNull())
        return report(status, QStringLiteral("%1, %2").arg(path, error.toString()), false);
    if (rows.isEmpty())
        return report(status, QStringLiteral("%1 holds no rows.").arg(path), false);
    // Text fields as export writes them: without the apostrophe that keeps a spreadsheet from evaluating them.
    for (int field = 0; field < rows.first().size(); ++field) {
        const int column = table.columnOfTitle(rows.first().at(field));
        if (column < 0 || !table.isTextColumn(column))
            continue;
        for (int row = 1; row < rows.size(); ++row) {
            if (field < rows.at(row).size())
                rows[row][field] = DelimitedText::fromTextField(rows.at(row).at(field));
        }
    }
    return insertRows(table, rows, lines, stack,
                      QStringLiteral("Import %1").arg(QFileInfo(path).fileName()), status);
}

} // namespace TableTransfer
} // namespace KVX4RuleTable
