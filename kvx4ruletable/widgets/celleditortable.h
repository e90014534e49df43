#pragma once
// CellEditorTable: the cell editor of each value type, the kinds of cell editors, and the validator they
// share.
#include "kvx4ruletable_global.h"
#include "valuetext.h"

#include <QHash>
#include <QModelIndex>
#include <QPair>
#include <QRegExp>
#include <QString>
#include <QValidator>
#include <QVariant>
#include <QVector>
#include <brimel_types.h>
#include <functional>

class QWidget;

namespace KVX4RuleTable {

class RuleTableItemDelegate;
class RuleTableManager;
class RuleTableModel;
class RuleTableSortFilterProxyModel;

// What a cell editor is told about its cell. Made by the delegate for every call.
struct CellContext
{
    RuleTableItemDelegate* delegate = nullptr;
    QModelIndex index;                              // the view's index
    QModelIndex source;                             // the source model's index
    RuleTableSortFilterProxyModel* proxy = nullptr; // the view's model; commits go through it
    RuleTableModel* model = nullptr;
    RuleTableManager* manager = nullptr;
    int termType = BrimelGenerics::TermNone;        // the column's value type
    int displayUnit = 0;                            // Units::Mil or Units::Millimetre
    QString text;                                   // the cell's display text
    const char* module = nullptr;                   // the module of the delegate's internal checks
};

// One kind of cell editor: the widget, its hint, its validator, Return, filling and committing.
struct CellEditorEntry
{
    using Create = std::function<QWidget*(QWidget* parent, const CellContext& cell)>;
    using MakeValidator = std::function<QValidator*(QObject* parent, const CellContext& cell)>;
    using Apply = std::function<void(QWidget* editor, const CellContext& cell)>;
    using Store = std::function<void(const QString& value, const CellContext& cell)>;
    using Check = std::function<QString(const QString& value, const CellContext& cell)>;

    // Makes the widget (filled with the cell's text where that is all it needs); null: no editor.
    Create create;
    // The LineEdit::buildHintText kind shown in the editor's information label while the cell is edited;
    // -1: the label is only cleared.
    int hintKind = -1;
    // Replaces the own validator of a line edit.
    MakeValidator validator;
    // Return in a line edit hands the focus back to the view, which commits the value.
    bool returnCommits = false;
    // setEditorData; null when create filled the widget.
    Apply fill;
    // setModelData of a changed value; null: the cell stores nothing. A value the editor shows as it was
    // opened never reaches it.
    Apply commit;
    // Stores a value typed without a widget (RuleTableItemDelegate::storeTypedText) as commit stores the
    // editor's value (CellEditors::editorValue); null: such a value is refused.
    Store store;
    // Why a value cannot be stored, beyond what the validator of a line edit refuses; empty when it can.
    // Null: the validator decides alone.
    Check check;
    // The information label is cleared after a commit.
    bool clearsHint = true;

    explicit operator bool() const { return bool(create); }
};

// The cell editors of a delegate, keyed by value type, like QItemEditorFactory::registerEditor.
// RuleTableItemDelegate owns one, filled with standard(), and opens, fills and commits every cell through
// it. A delegate of another rule kind adds or replaces entries in its constructor:
//
//     cellEditors().registerEditor(BrimelGenerics::TermLengthOrPercent,
//                                  CellEditors::valueLineEdit(ValueText::Kind::LengthOrPercent, 10));
//     CellEditorEntry names = CellEditors::choice(CellEditors::cellOptions(true));
//     cellEditors().registerEditor(BrimelGenerics::TermList, names);
//
// and, for the columns that differ from their type's entry, reimplements
// RuleTableItemDelegate::cellEditorEntry: start from the base's answer and change what differs (the
// validator, the commit, ...), or answer CellEditorEntry() for no editor.
class KVX4RULETABLE_EXPORT CellEditorTable
{
public:
    void registerEditor(BrimelGenerics::TermType type, const CellEditorEntry& entry);
    void removeEditor(BrimelGenerics::TermType type);
    // The entry of a value type; an empty entry (no editor) for a type without one.
    CellEditorEntry entry(int termType) const;

    // List cells: check-box lists; counts, lengths, percentages and lengths-or-percentages: value line
    // edits; text cells: line edits of up to 255 characters.
    static CellEditorTable standard();

private:
    QHash<int, CellEditorEntry> mEntries;
};

// Validates a cell editor's text: what matches `pattern` as a whole (and, for value cells, reads as a
// value of the kind, ValueText::readTypedValue) is acceptable, what may still grow into that is
// intermediate. A value cell also keeps, as intermediate, a text it cannot take that holds only
// characters of values (ValueText::holdsOnlyValueCharacters), so no keystroke is dropped to leave
// another number; the commit refuses it with problem(). The text the cell was opened with is always
// acceptable, so it can be left unchanged.
class KVX4RULETABLE_EXPORT CellValidator : public QValidator
{
    Q_OBJECT
public:
    CellValidator(const QRegExp& pattern, const QString& original, QObject* parent);
    CellValidator(const QRegExp& pattern, ValueText::Kind kind, const QString& original, QObject* parent);

    State validate(QString& input, int& pos) const override;
    // Why `input` cannot be committed; empty when it can.
    QString problem(const QString& input) const;

    // What a value cell takes besides its kind's grammar: the problem of a value read from its text
    // (empty: it takes it). Such a value is kept as typed and refused on commit.
    using Limit = std::function<QString(const ValueText::TypedValue& value)>;
    void setLimit(Limit limit) { mLimit = std::move(limit); }

private:
    // The problem of a text the grammar takes, read as a value; empty when it can be stored.
    QString valueProblem(const QString& input) const;

    Limit mLimit;
    QRegExp mPattern;
    bool mHasKind = false;
    ValueText::Kind mKind = ValueText::Kind::Count;
    QString mOriginal;
};

// The kinds of cell editors a table is made of.
namespace CellEditors {

// The entry pattern of free-text cells: up to 255 characters.
KVX4RULETABLE_EXPORT const char* textPattern();

// A LineEdit for a number cell of `kind` (a percentage cell for Percent and LengthOrPercent), filled
// with the cell's text and validated by the value rules of the kind; its value is stored with
// RuleTableItemDelegate::storeLineEditText.
KVX4RULETABLE_EXPORT CellEditorEntry valueLineEdit(ValueText::Kind kind, int hintKind = 1);
// A plain line edit filled with the cell's text, taking whole matches of `pattern`; stored as the
// cell's value with the operator "=".
KVX4RULETABLE_EXPORT CellEditorEntry textLineEdit(const QString& pattern = QString::fromLatin1(textPattern()),
                                                  int hintKind = 6);
// A check-box list of the cell's options (no editor without options), opened with the cell's entries
// checked; entries that are not options are added, checked, so they are kept.
KVX4RULETABLE_EXPORT CellEditorEntry checkBoxList(int hintKind = 9);

// The items of a choice: text and user data.
using ChoiceItems = std::function<QVector<QPair<QString, QVariant>>(const CellContext& cell)>;
// The cell's options, after an empty item when `emptyFirst`.
KVX4RULETABLE_EXPORT ChoiceItems cellOptions(bool emptyFirst);
// A combo box of `items`, opened on the cell's value (added when it is not offered); the chosen text is
// stored as the cell's value.
KVX4RULETABLE_EXPORT CellEditorEntry choice(const ChoiceItems& items, int hintKind = 9);
// The commit of a choice: its current text stored with `store`.
KVX4RULETABLE_EXPORT CellEditorEntry::Apply commitChoice(const CellEditorEntry::Store& store);
// The check of a choice: a value among the items' texts, or the cell's own value.
KVX4RULETABLE_EXPORT CellEditorEntry::Check choiceCheck(const ChoiceItems& items);
// The check of a choice whose cells hold lists: every ";"-separated entry one that choiceCheck takes; no
// entry at all empties the cell.
KVX4RULETABLE_EXPORT CellEditorEntry::Check choiceListCheck(const ChoiceItems& items);

// The value an editor shows, as the delegate compares it with the one it was opened with: the text of a
// line edit, the checked entries of a check-box list, the current text of a combo box; invalid for other
// widgets (they always commit).
KVX4RULETABLE_EXPORT QVariant editorValue(const QWidget* editor);

} // namespace CellEditors

} // namespace KVX4RuleTable
