#include "dprstableitemdelegate.h"

#include "celleditortable.h"
#include "error_reports.h"
#include "kvx4_modules.h"
#include "ruletableeditor.h"
#include "ruletablemanager.h"

#include <gen_services.h>

#include <QAbstractItemView>
#include <QComboBox>

namespace KVX4RuleTable {

DprsTableItemDelegate::DprsTableItemDelegate(QObject* parent, RuleTableView* view)
    : RuleTableItemDelegate(parent, view)
{
    mCheckModule = Module::DprsTableWidgets;

    // Term columns offer an empty first item (no term); rule columns offer only their options.
    const CellEditors::ChoiceItems items = [](const CellContext& cell) {
        return CellEditors::cellOptions(!cell.manager->isRuleColumn(cell.source))(cell);
    };
    CellEditorEntry options = CellEditors::choice(items);
    // A term's value is a list of options ("A|B", shown "A;B"); the box picks one, the stored lists keep
    // theirs, and a pasted list is taken when each entry is an option. A rule holds one value.
    const CellEditorEntry::Check oneChoice = CellEditors::choiceCheck(items);
    const CellEditorEntry::Check listOfChoices = CellEditors::choiceListCheck(items);
    options.check = [oneChoice, listOfChoices](const QString& value, const CellContext& cell) {
        // An empty value leaves the cell without a value, as before.
        if (value.isEmpty() || !cell.manager->isRuleColumn(cell.source))
            return listOfChoices(value, cell);
        return oneChoice(value, cell);
    };
    const CellEditorEntry::Create makeCombo = options.create;
    options.create = [this, makeCombo](QWidget* parent, const CellContext& cell) -> QWidget* {
        QWidget* editor = makeCombo(parent, cell);
        auto* comboBox = qobject_cast<QComboBox*>(editor);
        KVX4_CHECK(Module::DprsTableWidgets, comboBox != NULL);
        QWidget* fontWidget = mEditor ? static_cast<QWidget*>(mEditor) : comboBox;
        comboBox->view()->setMinimumWidth(comboContentWidth(comboBox, fontWidget) + 20);
        return comboBox;
    };
    cellEditors().registerEditor(BrimelGenerics::TermList, options);
    cellEditors().registerEditor(BrimelGenerics::TermInteger, CellEditors::valueLineEdit(ValueText::Kind::Count, 0));
    cellEditors().registerEditor(BrimelGenerics::TermLength, CellEditors::valueLineEdit(ValueText::Kind::Length, 0));
    cellEditors().registerEditor(BrimelGenerics::TermString, CellEditors::textLineEdit());
    cellEditors().registerEditor(BrimelGenerics::TermText, CellEditors::textLineEdit());
    // No DPRS column has the other value types.
    cellEditors().removeEditor(BrimelGenerics::TermLengthMetric);
    cellEditors().removeEditor(BrimelGenerics::TermPercent);
    cellEditors().removeEditor(BrimelGenerics::TermLengthInch);
    cellEditors().removeEditor(BrimelGenerics::TermLengthOrPercent);
}

DprsTableItemDelegate::~DprsTableItemDelegate() = default;

QWidget* DprsTableItemDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                             const QModelIndex& index) const
{
    // Qt's event dispatch must never see an exception: a failed check gives no editor.
    return runInErrorHandler([&] { return RuleTableItemDelegate::createEditor(parent, option, index); },
                             static_cast<QWidget*>(nullptr));
}

void DprsTableItemDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    runInErrorHandler([&] { RuleTableItemDelegate::setEditorData(editor, index); });
}

void DprsTableItemDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    RuleTableItemDelegate::setModelData(editor, model, index);
}

} // namespace KVX4RuleTable
