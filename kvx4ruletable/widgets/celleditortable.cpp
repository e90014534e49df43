#include "celleditortable.h"

#include "lineedit.h"
#include "ruletableitemdelegate.h"
#include "ruletablemanager.h"
#include "ruletablemodel.h"
#include "ruletablesortfilterproxymodel.h"

#include <bcheckboxlist.h>
#include <gen_services.h>

#include <QComboBox>
#include <QLineEdit>

namespace KVX4RuleTable {

// ---- table

void CellEditorTable::registerEditor(BrimelGenerics::TermType type, const CellEditorEntry& entry)
{
    // Registering a type again replaces its earlier entry, which is how a table from standard()
    // can be adapted.
    mEntries.insert(int(type), entry);
}

void CellEditorTable::removeEditor(BrimelGenerics::TermType type)
{
    mEntries.remove(int(type));
}

CellEditorEntry CellEditorTable::entry(int termType) const
{
    // An unregistered type gives a default-constructed entry, so test its functions before calling
    // them. The result is a copy, unaffected by later registrations.
    return mEntries.value(termType);
}

CellEditorTable CellEditorTable::standard()
{
    using ValueText::Kind;
    // The length types share one value kind here; their differences come in at commit, where the
    // cell's term type and display unit are passed along.
    CellEditorTable table;
    table.registerEditor(BrimelGenerics::TermList, CellEditors::checkBoxList());
    table.registerEditor(BrimelGenerics::TermInteger, CellEditors::valueLineEdit(Kind::Count));
    table.registerEditor(BrimelGenerics::TermLength, CellEditors::valueLineEdit(Kind::Length));
    table.registerEditor(BrimelGenerics::TermLengthMetric, CellEditors::valueLineEdit(Kind::Length));
    table.registerEditor(BrimelGenerics::TermLengthInch, CellEditors::valueLineEdit(Kind::Length));
    table.registerEditor(BrimelGenerics::TermPercent, CellEditors::valueLineEdit(Kind::Percent, 7));
    table.registerEditor(BrimelGenerics::TermLengthOrPercent, CellEditors::valueLineEdit(Kind::LengthOrPercent, 10));
    table.registerEditor(BrimelGenerics::TermString, CellEditors::textLineEdit());
    table.registerEditor(BrimelGenerics::TermText, CellEditors::textLineEdit());
    return table;
}

// ---- validator

namespace {

QValidator::State validatorState(ValueText::TypedValue::State state)
{
    switch (state) {
    case ValueText::TypedValue::Acceptable:
        return QValidator::Acceptable;
    case ValueText::TypedValue::Intermediate:
        return QValidator::Intermediate;
    case ValueText::TypedValue::Invalid:
        break;
    }
    return QValidator::Invalid;
}

} // namespace

CellValidator::CellValidator(const QRegExp& pattern, const QString& original, QObject* parent)
    : QValidator(parent)
    , mPattern(pattern)
    , mOriginal(original)
{
}

// This form makes validate also read the text as a value of the given kind. mKind has meaning only
// together with mHasKind.
CellValidator::CellValidator(const QRegExp& pattern, ValueText::Kind kind, const QString& original, QObject* parent)
    : QValidator(parent)
    , mPattern(pattern)
    , mHasKind(true)
    , mKind(kind)
    , mOriginal(original)
{
}

QValidator::State CellValidator::validate(QString& input, int& pos) const
{
    if (input == mOriginal)
        return Acceptable;
    const State state = validatorState(ValueText::syntaxState(mPattern, input));
    // A value cell keeps what may belong to a value and refuses it on commit, with the reason.
    if (state == Invalid && mHasKind && ValueText::holdsOnlyValueCharacters(input))
        return Intermediate;
    if (state == Invalid)
        pos = input.size();
    if (state != Acceptable || !mHasKind)
        return state;
    return valueProblem(input).isEmpty() ? Acceptable : Intermediate;
}

QString CellValidator::valueProblem(const QString& input) const
{
    // The units of the numbers do not change whether they can be stored.
    const ValueText::TypedValue value = ValueText::readTypedValue(input, mKind, BrimelGenerics::Units::Mil);
    if (value.state != ValueText::TypedValue::Acceptable)
        return value.problem.isEmpty() ? QStringLiteral("The value is not complete.") : value.problem;
    return mLimit ? mLimit(value) : QString();
}

QString CellValidator::problem(const QString& input) const
{
    if (input == mOriginal)
        return QString();
    switch (ValueText::syntaxState(mPattern, input)) {
    case ValueText::TypedValue::Acceptable:
        return mHasKind ? valueProblem(input) : QString();
    case ValueText::TypedValue::Intermediate:
        return QStringLiteral("The value is not complete.");
    case ValueText::TypedValue::Invalid:
        break;
    }
    return QStringLiteral("This cell does not take this text.");
}

// ---- kinds of editors

namespace CellEditors {

namespace {

void fillLineEdit(QLineEdit* lineEdit, const QString& text)
{
    lineEdit->setText(text);
    // With everything selected, the first key typed replaces the old value.
    lineEdit->selectAll();
}

// The value of a cell of a check-box list or a choice, as stored ("|" between list entries).
QString storedCellValue(const CellContext& cell)
{
    RuleTableManager* manager = cell.manager;
    // Rule values belong to one rule table, so that lookup needs the table name; term values are
    // found by the index alone.
    if (manager->isRuleColumn(cell.source))
        return manager->getRuleValueText(cell.model->getTableName(), cell.source);
    return manager->getTermValueText(cell.source);
}

} // namespace

const char* textPattern()
{
    // The bounds admit an empty text and up to 255 characters; a text of 256 does not match.
    return "^.{0,255}$";
}

CellEditorEntry valueLineEdit(ValueText::Kind kind, int hintKind)
{
    // Cells that can hold a percentage get a line edit without a unit, while the other kinds,
    // counts included, are given "mil" below.
    const bool percentCell = kind == ValueText::Kind::Percent || kind == ValueText::Kind::LengthOrPercent;
    CellEditorEntry entry;
    entry.create = [percentCell](QWidget* parent, const CellContext& cell) -> QWidget* {
        const int opCode = LineEdit::classifyValueText(cell.text);
        LineEdit* lineEdit = percentCell ? new LineEdit(parent, opCode) : new LineEdit(parent, opCode, QStringLiteral("mil"));
        fillLineEdit(lineEdit, cell.text);
        return lineEdit;
    };
    entry.hintKind = hintKind;
    entry.validator = [kind](QObject* parent, const CellContext& cell) -> QValidator* {
        // The original text goes in as the value validate accepts unchanged, and the parent object
        // owns the validator.
        return new CellValidator(ValueText::syntax(kind), kind, cell.text, parent);
    };
    entry.returnCommits = true;
    entry.commit = [](QWidget* editor, const CellContext& cell) {
        auto* lineEdit = qobject_cast<LineEdit*>(editor);
        KVX4_CHECK(cell.module, lineEdit != NULL);
        cell.delegate->setLineEditModelData(lineEdit, cell.index, cell.displayUnit, cell.termType);
    };
    // With no widget to ask, the operator is worked out from the text itself before the delegate
    // stores it.
    entry.store = [](const QString& value, const CellContext& cell) {
        cell.delegate->storeLineEditText(value, LineEdit::classifyValueText(value), cell.index, cell.displayUnit,
                                         cell.termType);
    };
    // What the commit refuses: a value its cell's type reads differently in the display units.
    entry.check = [](const QString& value, const CellContext& cell) {
        ValueText::Kind cellKind;
        // The kind comes from the cell's term type, not from the kind this entry was built with. A
        // type that has no kind raises no objection.
        if (!ValueText::kindOfTermType(cell.termType, cellKind))
            return QString();
        return ValueText::readTypedValue(value, cellKind, cell.displayUnit).problem;
    };
    return entry;
}

CellEditorEntry textLineEdit(const QString& pattern, int hintKind)
{
    CellEditorEntry entry;
    entry.create = [](QWidget* parent, const CellContext& cell) -> QWidget* {
        auto* lineEdit = new QLineEdit(parent);
        fillLineEdit(lineEdit, cell.text);
        return lineEdit;
    };
    entry.hintKind = hintKind;
    entry.validator = [pattern](QObject* parent, const CellContext& cell) -> QValidator* {
        return new CellValidator(QRegExp(pattern, Qt::CaseSensitive), cell.text, parent);
    };
    entry.returnCommits = true;
    entry.store = [](const QString& value, const CellContext& cell) {
        cell.proxy->setTermDataAt(cell.index, value, BrimelGenerics::EQ, Qt::EditRole);
    };
    // The capture copies entry.store, so store must be assigned first or commit would hold an
    // empty function. A reference to the local entry would dangle after the return.
    entry.commit = [store = entry.store](QWidget* editor, const CellContext& cell) {
        auto* qlineEdit = qobject_cast<QLineEdit*>(editor);
        KVX4_CHECK(cell.module, qlineEdit != NULL);
        store(qlineEdit->text(), cell);
    };
    return entry;
}

CellEditorEntry checkBoxList(int hintKind)
{
    CellEditorEntry entry;
    entry.create = [](QWidget* parent, const CellContext& cell) -> QWidget* {
        const QStringList options = cell.manager->getCellOptions(cell.source);
        if (options.isEmpty())
            return nullptr;
        auto* comboBox = new BCheckBoxList(parent);
        KVX4_CHECK(cell.module, comboBox != NULL);
        for (const QString& option : options)
            comboBox->addItem(option, QVariant(true));
        return comboBox;
    };
    entry.hintKind = hintKind;
    entry.fill = [](QWidget* editor, const CellContext& cell) {
        auto* comboBox = qobject_cast<BCheckBoxList*>(editor);
        KVX4_CHECK(cell.module, comboBox != NULL);
        comboBox->setAllChecked(false);
        int found = -1;
        for (const QString& entryText : ValueText::listEntries(storedCellValue(cell))) {
            found = comboBox->findText(entryText, Qt::MatchCaseSensitive);
            // An entry the options lack stays in the list, so committing the list keeps it.
            if (found < 0 && !entryText.isEmpty()) {
                comboBox->addItem(entryText, QVariant(true));
                found = comboBox->count() - 1;
            }
            if (found >= 0)
                comboBox->setItemChecked(found, true);
        }
        comboBox->setCurrentIndex(found);
        comboBox->updateDisplayText();
    };
    entry.store = [](const QString& value, const CellContext& cell) {
        cell.proxy->setStringDataAt(cell.index, value, Qt::EditRole);
    };
    entry.commit = [store = entry.store](QWidget* editor, const CellContext& cell) {
        auto* comboBox = qobject_cast<BCheckBoxList*>(editor);
        KVX4_CHECK(cell.module, comboBox != NULL);
        store(comboBox->getDisplayText(), cell);
    };
    // Every entry must be one the list offers when opened: an option or an entry the cell holds.
    entry.check = [](const QString& value, const CellContext& cell) {
        const QStringList offered = cell.manager->getCellOptions(cell.source) + ValueText::listEntries(storedCellValue(cell));
        for (const QString& entry : ValueText::listEntries(value)) {
            if (!offered.contains(entry))
                return QStringLiteral("\"%1\" is not one of the options of this cell.").arg(entry);
        }
        return QString();
    };
    return entry;
}

CellEditorEntry::Apply commitChoice(const CellEditorEntry::Store& store)
{
    // Keeps its own copy of the store function and passes it the visible text, not the item's
    // data.
    return [store](QWidget* editor, const CellContext& cell) {
        auto* comboBox = qobject_cast<QComboBox*>(editor);
        KVX4_CHECK(cell.module, comboBox != NULL);
        store(comboBox->currentText(), cell);
    };
}

CellEditorEntry::Check choiceCheck(const ChoiceItems& items)
{
    // The box offers its items and the value it was opened on.
    return [items](const QString& value, const CellContext& cell) {
        // Comparison is exact, including case. An empty value passes only when the cell is blank
        // or the items include an empty one.
        if (value == cell.text.trimmed())
            return QString();
        for (const auto& item : items(cell)) {
            if (item.first == value)
                return QString();
        }
        return QStringLiteral("\"%1\" is not one of the choices of this cell.").arg(value);
    };
}

CellEditorEntry::Check choiceListCheck(const ChoiceItems& items)
{
    // Reuses the single-choice test for each entry and stops at the first problem. An empty list
    // passes here without needing an empty item.
    const CellEditorEntry::Check one = choiceCheck(items);
    return [one](const QString& value, const CellContext& cell) {
        for (const QString& entry : value.split(BCheckBoxList::separator(), Qt::SkipEmptyParts)) {
            const QString problem = one(entry.trimmed(), cell);
            if (!problem.isEmpty())
                return problem;
        }
        return QString();
    };
}

ChoiceItems cellOptions(bool emptyFirst)
{
    // Options are fetched when the returned function runs, not when it is made. With emptyFirst, a
    // blank item comes first and lets the user clear the cell.
    return [emptyFirst](const CellContext& cell) {
        QVector<QPair<QString, QVariant>> items;
        if (emptyFirst)
            items.append(qMakePair(QString(), QVariant()));
        for (const QString& option : cell.manager->getCellOptions(cell.source))
            items.append(qMakePair(option, QVariant(option)));
        return items;
    };
}

CellEditorEntry choice(const ChoiceItems& items, int hintKind)
{
    CellEditorEntry entry;
    entry.create = [items](QWidget* parent, const CellContext& cell) -> QWidget* {
        auto* comboBox = new QComboBox(parent);
        for (const auto& item : items(cell))
            comboBox->addItem(item.first, item.second);
        return comboBox;
    };
    entry.hintKind = hintKind;
    entry.fill = [](QWidget* editor, const CellContext& cell) {
        auto* comboBox = qobject_cast<QComboBox*>(editor);
        KVX4_CHECK(cell.module, comboBox != NULL);
        const QString value = cell.text.trimmed();
        int found = comboBox->findText(value, Qt::MatchExactly | Qt::MatchCaseSensitive);
        // A value the items lack is offered too, so leaving the box keeps it.
        if (found < 0 && !value.isEmpty()) {
            comboBox->addItem(value);
            found = comboBox->count() - 1;
        }
        // For an empty cell without a blank item the index is -1, so nothing is shown and an
        // untouched box commits an empty text instead of the first item.
        comboBox->setCurrentIndex(found);
    };
    entry.store = [](const QString& value, const CellContext& cell) {
        cell.proxy->setStringDataAt(cell.index, value, Qt::EditRole);
    };
    entry.commit = commitChoice(entry.store);
    // The check uses the same item source as create, so it accepts what the box offers.
    entry.check = choiceCheck(items);
    return entry;
}

QVariant editorValue(const QWidget* editor)
{
    // The check-box list is tried before the plain combo box so that its ticked entries are
    // returned, not a current item. LineEdit is covered by the QLineEdit case, and a null or other
    // widget gives an invalid QVariant.
    if (const auto* checkBoxes = qobject_cast<const BCheckBoxList*>(editor))
        return checkBoxes->getDisplayText();
    if (const auto* comboBox = qobject_cast<const QComboBox*>(editor))
        return comboBox->currentText();
    if (const auto* lineEdit = qobject_cast<const QLineEdit*>(editor))
        return lineEdit->text();
    return QVariant();
}

} // namespace CellEditors

} // namespace KVX4RuleTable
