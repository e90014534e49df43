/*
 * Chooses the editor for each cell of the classification table and writes package types back. The
 * constructor adapts the editors registered by term type; cellEditorEntry then decides per cell
 * between no editor, the single-choice box and the base's entry, which it reworks for the Package
 * Type column. A package type, whether read from a line edit or given as a string, ends in
 * storePackageType, which changes the rule through its manager inside one recorded edit.
 */
#include "cmpclassitemdelegate.h"
#include "celleditortable.h"
#include "cmpclassmanager.h"
#include "kvx4_modules.h"
#include "ruletablemanager.h"
#include "ruletablemodel.h"
#include "ruletableview.h"
#include "valuetext.h"

#include <gen_services.h>

#include <QLineEdit>

namespace KVX4RuleTable {

namespace {

const char* const kModule = Module::ComponentClassificationWidgets;

// The column is recognised by its header text, ignoring case, so a reworded or translated header
// would no longer match. A null model gives false.
bool isPackageTypeHeader(const QAbstractItemModel* model, int column)
{
    return model
        && model->headerData(column, Qt::Horizontal, Qt::DisplayRole)
                   .toString()
                   .compare(QLatin1String("Package Type"), Qt::CaseInsensitive)
        == 0;
}

QRegExp pattern(const char* text)
{
    return QRegExp(QString::fromLatin1(text), Qt::CaseSensitive);
}

// A count of leads or sides: at most five digits, not negative; a comparison or an interval starts at 1.
QString countLimit(const ValueText::TypedValue& value)
{
    // A single value may be 0, but a bounded one may not: the interval 0 to 4 is refused because
    // of its 0. The first failing test decides, so -3 in a comparison is reported as negative, and
    // 100000 as too long. A text that is no number converts to 0.
    const bool bounded = value.opCode != BrimelGenerics::VAL && value.opCode != BrimelGenerics::NA;
    for (const QString& text : value.values) {
        const double number = text.toDouble();
        if (number > 99999)
            return QStringLiteral("A count here has at most five digits.");
        if (number < 0)
            return QStringLiteral("A count is not negative.");
        if (bounded && number < 1)
            return QStringLiteral("A comparison or an interval of counts starts at 1.");
    }
    return QString();
}

} // namespace

// In a full match each dot or hyphen needs a letter or digit after it: "SO-8.A" fits, "SO-" and
// "SO--8" do not. An empty text fits too.
const char* CmpClassItemDelegate::packageTypePattern()
{
    return "[a-zA-Z0-9]*([\\.\\-][a-zA-Z0-9]+)*";
}

const char* CmpClassItemDelegate::textPattern()
{
    return CellEditors::textPattern();
}

CmpClassItemDelegate::CmpClassItemDelegate(QObject* parent, RuleTableView* view)
    : RuleTableItemDelegate(parent, view)
{
    mCheckModule = kModule;

    // Counts as every count cell takes them (lists and intervals as the cells show them too), within the
    // classification's limits.
    CellEditorEntry counts = CellEditors::valueLineEdit(ValueText::Kind::Count);
    counts.validator = [](QObject* parent, const CellContext& cell) -> QValidator* {
        auto* validator = new CellValidator(ValueText::syntax(ValueText::Kind::Count), ValueText::Kind::Count, cell.text, parent);
        validator->setLimit(countLimit);
        return validator;
    };
    cellEditors().registerEditor(BrimelGenerics::TermInteger, counts);

    // The box shows translated words but carries true and false, so its values do not depend on
    // the language.
    CellEditorEntry yesNo = CellEditors::choice([](const CellContext&) {
        return QVector<QPair<QString, QVariant>>{{gen__nls_message(kModule, 147, "Yes"), QVariant(true)},
                                                 {gen__nls_message(kModule, 148, "No"), QVariant(false)}};
    });
    yesNo.hintKind = -1;
    yesNo.commit = nullptr;
    cellEditors().registerEditor(BrimelGenerics::TermPercent, yesNo);
    // Empty first: a row may have none.
    mSingleChoice = std::make_unique<CellEditorEntry>(CellEditors::choice(CellEditors::cellOptions(true)));
    cellEditors().removeEditor(BrimelGenerics::TermLengthOrPercent);
    cellEditors().removeEditor(BrimelGenerics::TermText);
}

CmpClassItemDelegate::~CmpClassItemDelegate() = default;

QWidget* CmpClassItemDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                            const QModelIndex& index) const
{
    return RuleTableItemDelegate::createEditor(parent, option, index);
}

void CmpClassItemDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    RuleTableItemDelegate::setEditorData(editor, index);
}

void CmpClassItemDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    RuleTableItemDelegate::setModelData(editor, model, index);
}

CellEditorEntry CmpClassItemDelegate::cellEditorEntry(const CellContext& cell) const
{
    const int column = cell.source.column();
    // In a locked row the package type and the SYMMETRICAL answer stay editable, but JEDEC does
    // not, because this test comes before the single-choice box is handed out.
    if (!cell.manager->isRowEditable(cell.source) && column != CmpClassManager::PackageTypeColumn
        && column != CmpClassManager::SymmetricalColumn)
        return CellEditorEntry();

    // A row has one base type and one SYMMETRICAL answer: a box to pick one, not a list to tick.
    if (column == CmpClassManager::JedecColumn || column == CmpClassManager::SymmetricalColumn)
        return *mSingleChoice;
    CellEditorEntry entry = RuleTableItemDelegate::cellEditorEntry(cell);
    if (isPackageTypeHeader(cell.index.model(), cell.index.column())) {
        entry.validator = [](QObject* parent, const CellContext& packageType) -> QValidator* {
            return new CellValidator(pattern(packageTypePattern()), packageType.text, parent);
        };
        // This method is const, so the lambdas capture a const this, and the casts let them call
        // the storing methods. commit reads the text from the editor and store is given it; both
        // reach storePackageType.
        entry.commit = [this](QWidget* editor, const CellContext& packageType) {
            const_cast<CmpClassItemDelegate*>(this)->setPackageTypeModelData(editor, packageType.index);
        };
        entry.store = [this](const QString& value, const CellContext& packageType) {
            const_cast<CmpClassItemDelegate*>(this)->storePackageType(value, packageType.index);
        };
        entry.clearsHint = false;
    }
    return entry;
}

void CmpClassItemDelegate::setPackageTypeModelData(QWidget* editor, const QModelIndex& index)
{
    auto* qlineEdit = qobject_cast<QLineEdit*>(editor);
    KVX4_CHECK(kModule, qlineEdit != NULL);
    storePackageType(qlineEdit->text(), index);
}

void CmpClassItemDelegate::storePackageType(const QString& text, const QModelIndex& index)
{
    auto* cmpClassModel = mView ? qobject_cast<RuleTableModel*>(mView->getSourceModel()) : nullptr;
    KVX4_CHECK(kModule, cmpClassModel != NULL);
    const std::shared_ptr<RuleTableManager> manager = cmpClassModel->getRuleTableManager();
    RuleTableManager* cmpClassMngr = manager.get();
    KVX4_CHECK(kModule, cmpClassMngr != NULL);

    // A sorted or filtered view numbers its rows differently. If the filter leaves source row 7 as
    // view row 0, the rule at row 7 must change, so the steps below use the source index.
    const QModelIndex source = ValueText::sourceIndex(index);
    cmpClassModel->recordRowEdit(source.row(), cmpClassModel->editStepText(source), [&] {
        cmpClassMngr->setRuleName(CmpClassManager::tableName(), source, text);
        ConditionList& rows = cmpClassMngr->getConditions();
        if (source.row() < 0 || source.row() >= rows.size())
            return false;
        // The row is marked before the model is notified, so whatever reacts to the notification
        // finds the mark set. A null row has nothing to mark but is still notified.
        if (rows.at(source.row()))
            rows.at(source.row())->dataChanged(true);
        cmpClassModel->notifyCellEdited(source);
        return true;
    });
}

} // namespace KVX4RuleTable
