#include "cmpclassitemdelegate.h"
#include "cmpclassmanager.h"
#include "error_reports.h"
#include "kvx4_modules.h"
#include "lineedit.h"
#include "ruletableeditor.h"
#include "ruletablemanager.h"
#include "ruletablemodel.h"
#include "ruletablesortfilterproxymodel.h"
#include "ruletableview.h"

#include <bcheckboxlist.h>
#include <gen_services.h>

#include <QComboBox>
#include <QLineEdit>
#include <QRegExp>
#include <QRegExpValidator>

namespace KVX4RuleTable {

namespace {

const char* const kModule = Module::ComponentClassificationWidgets;

// The manager of the editor's current supplier.
std::shared_ptr<RuleTableManager> currentManager(RuleTableEditor* editor)
{
    if (!editor)
        return nullptr;
    RuleTableModel* model = editor->getTableModel(editor->getCurrentSupplier(), KVX4DataDef::ClassificationRules);
    return model ? model->getRuleTableManager() : nullptr;
}

bool hasCondition(const QModelIndex& index)
{
    return index.data(RuleTableModel::ConditionRole).isValid();
}

bool isPackageTypeHeader(const QAbstractItemModel* model, int column)
{
    return model
        && model->headerData(column, Qt::Horizontal, Qt::DisplayRole)
                   .toString()
                   .compare(QLatin1String("Package Type"), Qt::CaseInsensitive)
        == 0;
}

} // namespace

const char* CmpClassItemDelegate::countPattern()
{
    return "((\\d{0,5})|(<|<=|>|>=|=)[1-9]\\d{0,4}|(\\[|\\()[1-9]\\d{0,4},[1-9]\\d{0,4}(\\]|\\)))";
}

const char* CmpClassItemDelegate::packageTypePattern()
{
    return "[a-zA-Z0-9]*([\\.\\-][a-zA-Z0-9]+)*";
}

const char* CmpClassItemDelegate::textPattern()
{
    return "^.{0,255}$";
}

CmpClassItemDelegate::CmpClassItemDelegate(QObject* parent, RuleTableView* view)
    : RuleTableItemDelegate(parent, view)
{
}

CmpClassItemDelegate::~CmpClassItemDelegate() = default;

QWidget* CmpClassItemDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                            const QModelIndex& index) const
{
    if (!index.isValid() || !hasCondition(index) || !parent)
        return nullptr;
    const QAbstractItemModel* cmpClassModel = mView ? mView->model() : nullptr;
    KVX4_CHECK(kModule, cmpClassModel != NULL);
    const std::shared_ptr<RuleTableManager> manager = currentManager(mEditor);
    RuleTableManager* cmpClassMngr = manager.get();
    KVX4_CHECK(kModule, cmpClassMngr != NULL);

    const QModelIndex source = mView->mapToSource(index);
    const int column = index.column();
    if (!cmpClassMngr->isRowEditable(source) && column != CmpClassManager::PackageTypeColumn
        && column != CmpClassManager::SymmetricalColumn)
        return nullptr;

    mEditor->infoText(QString());
    const int type = cmpClassMngr->getColumnTermType(source);
    const QString text = index.data(Qt::DisplayRole).toString();

    auto prepareLineEdit = [&](QLineEdit* lineEdit) {
        lineEdit->setText(text);
        lineEdit->selectAll();
        connect(lineEdit, SIGNAL(returnPressed()), this, SLOT(runCallback()));
    };

    switch (type) {
    case 1: {
        const QStringList options = cmpClassMngr->getCellOptions(source);
        if (options.isEmpty())
            return nullptr;
        auto* comboBox = new BCheckBoxList(parent);
        KVX4_CHECK(kModule, comboBox != NULL);
        for (const QString& option : options)
            comboBox->addItem(option, QVariant(true));
        mEditor->infoText(LineEdit::buildHintText(9, 0, 0, QString()));
        return comboBox;
    }
    case 2:
    case 3:
    case 4:
    case 7: {
        auto* lineEdit = new LineEdit(parent, LineEdit::classifyValueText(text), QStringLiteral("mil"));
        if (type == 2) {
            const QValidator* own = lineEdit->validator();
            lineEdit->setValidator(new QRegExpValidator(
                QRegExp(QString::fromLatin1(countPattern()), Qt::CaseSensitive), lineEdit));
            delete own;
        }
        prepareLineEdit(lineEdit);
        mEditor->infoText(LineEdit::buildHintText(1, 0, 0, QString()));
        return lineEdit;
    }
    case 5: {
        auto* lineEdit = new QLineEdit(parent);
        const char* pattern = column == CmpClassManager::PackageTypeColumn ? packageTypePattern() : textPattern();
        lineEdit->setValidator(
            new QRegExpValidator(QRegExp(QString::fromLatin1(pattern), Qt::CaseSensitive), lineEdit));
        prepareLineEdit(lineEdit);
        mEditor->infoText(LineEdit::buildHintText(6, 0, 0, QString()));
        return lineEdit;
    }
    case 6: {
        auto* comboBox = new QComboBox(parent);
        comboBox->addItem(gen__nls_message(kModule, 147, "Yes"), QVariant(true));
        comboBox->addItem(gen__nls_message(kModule, 148, "No"), QVariant(false));
        return comboBox;
    }
    default:
        return nullptr;
    }
}

void CmpClassItemDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    if (!hasCondition(index))
        return;
    const std::shared_ptr<RuleTableManager> manager = currentManager(mEditor);
    RuleTableManager* cmpClassMngr = manager.get();
    KVX4_CHECK(kModule, cmpClassMngr != NULL);
    const QModelIndex source = mView->mapToSource(index);
    if (cmpClassMngr->getColumnTermType(source) != 1)
        return;
    auto* comboBox = qobject_cast<BCheckBoxList*>(editor);
    KVX4_CHECK(kModule, comboBox != NULL);

    // A rule column holds its value in the row's rule, not in a term of the condition.
    const QString text = cmpClassMngr->isRuleColumn(source)
        ? cmpClassMngr->getRuleValueText(CmpClassManager::tableName(), source)
        : cmpClassMngr->getTermValueText(source);
    const QStringList parts = text.split(QLatin1Char('|'), Qt::KeepEmptyParts);

    comboBox->setAllChecked(false);
    int found = -1;
    for (const QString& part : parts) {
        found = comboBox->findText(part.trimmed(), Qt::MatchCaseSensitive);
        if (found >= 0)
            comboBox->setItemChecked(found, true);
    }
    comboBox->setCurrentIndex(found);
    comboBox->updateDisplayText();
}

void CmpClassItemDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    runInErrorHandler([&]() {
        if (!editor || !index.isValid() || !hasCondition(index))
            return;
        if (isPackageTypeHeader(model ? model : index.model(), index.column())) {
            const_cast<CmpClassItemDelegate*>(this)->setPackageTypeModelData(editor, index);
            return;
        }
        auto* cmpClassModel = mView ? qobject_cast<RuleTableModel*>(mView->getSourceModel()) : nullptr;
        KVX4_CHECK(kModule, cmpClassModel != NULL);
        auto* cmpProxyClassModel = qobject_cast<RuleTableSortFilterProxyModel*>(mView->model());
        KVX4_CHECK(kModule, cmpProxyClassModel != NULL);
        const std::shared_ptr<RuleTableManager> managerPtr = cmpClassModel->getRuleTableManager();
        RuleTableManager* manager = managerPtr.get();
        KVX4_CHECK(kModule, manager != NULL);

        const int type = manager->getColumnTermType(mView->mapToSource(index));
        const int unitsCode = mEditor && mEditor->getUnits() != 0 ? 1 : 2;
        switch (type) {
        case 1: {
            auto* comboBox = qobject_cast<BCheckBoxList*>(editor);
            KVX4_CHECK(kModule, comboBox != NULL);
            cmpProxyClassModel->setStringDataAt(index, comboBox->getDisplayText(), Qt::EditRole);
            break;
        }
        case 5: {
            auto* qlineEdit = qobject_cast<QLineEdit*>(editor);
            KVX4_CHECK(kModule, qlineEdit != NULL);
            cmpProxyClassModel->setTermDataAt(index, qlineEdit->text(), 1, Qt::EditRole);
            break;
        }
        case 2:
        case 3:
        case 4:
        case 7: {
            auto* lineEdit = qobject_cast<LineEdit*>(editor);
            KVX4_CHECK(kModule, lineEdit != NULL);
            setLineEditModelData(lineEdit, index, unitsCode, type);
            break;
        }
        default:
            break;
        }
        const_cast<CmpClassItemDelegate*>(this)->updateInfoText(QString());
    });
}

void CmpClassItemDelegate::setPackageTypeModelData(QWidget* editor, const QModelIndex& index)
{
    auto* cmpClassModel = mView ? qobject_cast<RuleTableModel*>(mView->getSourceModel()) : nullptr;
    KVX4_CHECK(kModule, cmpClassModel != NULL);
    const std::shared_ptr<RuleTableManager> manager = cmpClassModel->getRuleTableManager();
    RuleTableManager* cmpClassMngr = manager.get();
    KVX4_CHECK(kModule, cmpClassMngr != NULL);
    auto* qlineEdit = qobject_cast<QLineEdit*>(editor);
    KVX4_CHECK(kModule, qlineEdit != NULL);

    const QModelIndex source = mView->mapToSource(index);
    cmpClassMngr->setRuleName(CmpClassManager::tableName(), source, qlineEdit->text());
    ConditionList& rows = cmpClassMngr->getConditions();
    if (source.row() >= 0 && source.row() < rows.size()) {
        if (rows.at(source.row()))
            rows.at(source.row())->dataChanged(true);
        cmpClassModel->notifyCellEdited(source);
    }
}

} // namespace KVX4RuleTable
