#include "solderingitemdelegate.h"
#include "celleditortable.h"
#include "kvx4_modules.h"
#include "ruletableeditor.h"
#include "ruletablemanager.h"
#include "ruletablemodel.h"
#include "solderingmanager.h"
#include "valuetext.h"

#include <gen_services.h>

#include <QComboBox>

namespace KVX4RuleTable {

namespace {

const char* const kModule = Module::SolderingWidgets;

// Hint kinds of LineEdit::buildHintText.
constexpr int kRuleNumberHint = 0;
constexpr int kTermNumberHint = 1;

// "G-Gullwing" offers "G"; a text starting with "-" stays whole.
QString leadTypeCode(const QString& option)
{
    const int dash = option.indexOf(QLatin1Char('-'));
    return dash > 0 ? option.left(dash) : option;
}

CellEditors::ChoiceItems choiceItems()
{
    return [](const CellContext& cell) {
        const bool leadType = cell.source.column() == SolderingManager::LeadTypeColumn;
        QVector<QPair<QString, QVariant>> items;
        items.append(qMakePair(QString(), QVariant(true)));
        for (const QString& option : cell.manager->getCellOptions(cell.source))
            items.append(qMakePair(leadType ? leadTypeCode(option) : option, QVariant(true)));
        return items;
    };
}

// Stores the chosen text at the source row the edit started in. A new lead type empties the row's other
// choices first: with a filter or a sort on "LeadType" the row may move between the two writes, so
// both go to the source row, never to a view position.
void storeChoice(const QString& text, const CellContext& cell)
{
    const QString previous = cell.manager->getTermValueText(cell.source);
    // The emptied choices and the new value are one step.
    cell.model->recordRowEdit(cell.source.row(), cell.model->editStepText(cell.source), [&] {
        if (text != previous && cell.manager->hasExtraRule(cell.source))
            cell.model->resetDependentCells(cell.source);
        return cell.model->setStringData(cell.source, text, Qt::EditRole);
    });
}

} // namespace

SolderingItemDelegate::SolderingItemDelegate(QObject* parent, RuleTableView* view)
    : RuleTableItemDelegate(parent, view)
{
    mCheckModule = kModule;
    using ValueText::Kind;

    CellEditorEntry choice = CellEditors::choice(choiceItems());
    choice.store = storeChoice;
    choice.commit = CellEditors::commitChoice(choice.store);
    cellEditors().registerEditor(BrimelGenerics::TermList, choice);

    // "#Leads" takes what every count cell takes: numbers, comparisons, intervals, N/A.
    cellEditors().registerEditor(BrimelGenerics::TermInteger, CellEditors::valueLineEdit(Kind::Count));

    cellEditors().registerEditor(BrimelGenerics::TermString, CellEditors::textLineEdit());
    cellEditors().removeEditor(BrimelGenerics::TermText);
}

SolderingItemDelegate::~SolderingItemDelegate() = default;

QWidget* SolderingItemDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                             const QModelIndex& index) const
{
    // A cell that opens no editor leaves no hint of another cell behind.
    if (mEditor)
        mEditor->infoText(QString());
    return RuleTableItemDelegate::createEditor(parent, option, index);
}

void SolderingItemDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    RuleTableItemDelegate::setEditorData(editor, index);
}

void SolderingItemDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    RuleTableItemDelegate::setModelData(editor, model, index);
}

CellEditorEntry SolderingItemDelegate::cellEditorEntry(const CellContext& cell) const
{
    RuleTableManager* manager = cell.manager;
    if (!manager->isRowEditable(cell.source))
        return CellEditorEntry();
    if (cell.termType == BrimelGenerics::TermList) {
        bool restricted = false;
        if (manager->hasPermittedOptions() && manager->getTermOptions(cell.source, restricted).isEmpty() && restricted)
            return CellEditorEntry();
    } else if (!manager->isPermitted(cell.source)) {
        return CellEditorEntry();
    }

    CellEditorEntry entry = RuleTableItemDelegate::cellEditorEntry(cell);
    switch (cell.termType) {
    case BrimelGenerics::TermInteger:
    case BrimelGenerics::TermLength:
    case BrimelGenerics::TermLengthMetric:
    case BrimelGenerics::TermLengthInch:
        entry.hintKind = manager->isRuleColumn(cell.source) ? kRuleNumberHint : kTermNumberHint;
        break;
    default:
        break;
    }
    return entry;
}

} // namespace KVX4RuleTable
