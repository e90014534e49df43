#pragma once
// TableTransfer: the clipboard and CSV files of an editor's shown table.
#include "kvx4ruletable_global.h"

#include <QString>

class QUndoStack;
class RuleTableView;

namespace KVX4RuleTable {

class RuleTableEditor;

// Moves cells between the editor's current view and the clipboard (tab-separated, as spreadsheets put
// it there) or a CSV file. What is copied or exported is the table as shown: the shown rows in their
// order, the shown columns in theirs, the cell texts in the display units, the length columns' titles
// naming the unit ("Length [mil]"). What is pasted or imported is typed into its cell the way the
// cell's editor takes it (RuleTableItemDelegate::typedTextProblem / storeTypedText), each value without
// the blanks around it: one refused value changes nothing and is reported with its cell (row and column,
// or the file's line and field) and why.
//
// Pasted cells are all checked before any is stored. New rows (rows pasted after their title line, an
// import) are added and typed into one by one, the governing terms first, then the other terms, then
// the rule values, since a row's terms decide which of its cells take values; a refused value takes
// the added rows back with the change state they found. In a new row, a cell that takes no typed text
// and a name another row has keep what the new row was made with.
//
// Each entry point returns whether it did its work and sets `status` to a line saying what it did (or
// why not); failures are also shown in the error box. A paste or an import is one macro of `stack` when
// one is given, so it undoes in one step.
namespace TableTransfer {

// The selected cells as a block, or the selected rows after a line of the shown column titles.
KVX4RULETABLE_EXPORT bool copySelection(RuleTableEditor& editor, QString* status = nullptr);
// The clipboard's text: rows after a line of column titles become new rows below the selected row (the
// first rows of a table without rows); anything else is a block of cells from the selected cell on.
KVX4RULETABLE_EXPORT bool paste(RuleTableEditor& editor, QUndoStack* stack, QString* status = nullptr);
KVX4RULETABLE_EXPORT bool pasteText(RuleTableEditor& editor, const QString& text, QUndoStack* stack,
                                    QString* status = nullptr);
// The shown table as a CSV file (UTF-8, RFC 4180 quoting), written whole or not at all.
KVX4RULETABLE_EXPORT bool exportCsv(RuleTableEditor& editor, const QString& path, QString* status = nullptr);
// The rows of a CSV file whose first line names columns of the table, as new rows below the selected
// row (after the last row when none is selected; the first rows of a table without rows).
KVX4RULETABLE_EXPORT bool importCsv(RuleTableEditor& editor, const QString& path, QUndoStack* stack,
                                    QString* status = nullptr);

// Whether the text is rows after a line of the shown table's column titles (what a paste adds as rows).
KVX4RULETABLE_EXPORT bool holdsRows(RuleTableEditor& editor, const QString& text);

// The shown text the copy puts on the clipboard.
KVX4RULETABLE_EXPORT QString selectionText(RuleTableEditor& editor);

} // namespace TableTransfer

} // namespace KVX4RuleTable
