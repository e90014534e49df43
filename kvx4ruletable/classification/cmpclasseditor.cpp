#include "cmpclasseditor.h"

#include "cmpclassitemdelegate.h"
#include "cmpclasstablemodel.h"
#include "editorbehaviour.h"
#include "error_reports.h"
#include "kvx4_modules.h"
#include "listfilterforfilterabletable.h"
#include "rulefilter.h"
#include "ruletablemanager.h"
#include "ruletablemodel.h"
#include "ruletablesortfilterproxymodel.h"
#include "ruletableview.h"
#include "ui_CmpClassEditor.h"

#include <datadef_proxybase.h>
#include <gen_checks.h>
#include <gen_nls.h>
#include <singletone_manager.h>

#include <QCloseEvent>
#include <QHeaderView>
#include <QLabel>
#include <QShowEvent>

namespace KVX4RuleTable {

namespace {

constexpr const char* kModule = Module::RuleTableWidgets;
const QString kStandard = QStringLiteral("STANDARD");
// Message keys of the editor's own texts.
constexpr int kCountNumber = 1550;
constexpr int kNoRulesNumber = 1552;

KVX4DataDef::SingleToneManager* service()
{
    return KVX4DataDef::SingleToneManager::GetInstance();
}

// Turns a view's updates back on however the work in between ends.
class UpdatesOff
{
public:
    explicit UpdatesOff(QWidget* widget) : mWidget(widget) { mWidget->setUpdatesEnabled(false); }
    ~UpdatesOff() { mWidget->setUpdatesEnabled(true); }
    UpdatesOff(const UpdatesOff&) = delete;
    UpdatesOff& operator=(const UpdatesOff&) = delete;

private:
    QWidget* mWidget;
};

} // namespace

// ---- shared behaviour with the classification constants

class CmpClassEditor::Behaviour : public EditorBehaviour
{
public:
    explicit Behaviour(CmpClassEditor* editor)
        : EditorBehaviour(editor, constants())
        , mCmpEditor(editor)
    {
    }

    static EditorConstants constants()
    {
        EditorConstants c;
        c.ownPageIndex = OwnPageIndex;
        c.saveKind = KVX4DataDef::SaveClassification;
        c.module = kModule;
        c.questionNumber = 1656;
        c.countNumber = kCountNumber;
        c.countAfterFilterLine = true;
        c.saveOnlyWhenChanged = true;
        c.unitsNeedView = true;
        c.lenientUnitsProvider = true;
        c.filterLineChecksProxy = false;
        return c;
    }

protected:
    void applySupplier(const QString& supplier, bool reset) override { mCmpEditor->applySupplier(supplier, reset); }
    void discardSupplier(const QString& supplier) override { mCmpEditor->discardSupplier(supplier); }
    void reloadTable(const QString& supplier) override { mCmpEditor->reloadTable(supplier); }
    void pageApplied(const QString& supplier) override { emit mCmpEditor->editCompleted(supplier); }

private:
    CmpClassEditor* mCmpEditor;
};

// ---- construction

CmpClassEditor::CmpClassEditor(QWidget* parent, Qt::WindowFlags flags)
    : RuleTableEditor(parent, flags)
    , ui(std::make_unique<Ui::CmpClassEditor>())
    , mBehaviour(std::make_unique<Behaviour>(this))
{
    mFilter = new RuleFilter(QString());
    ui->setupUi(this);
    setWindowTitle(gen__nls_message(kModule, 132, "Form"));
    ui->actionClear_Filter->setText(gen__nls_message(kModule, 133, "Clear Filter"));
    ui->actionClear_Filter->setToolTip(gen__nls_message(kModule, 135, "Clear filter"));
    ui->rulesInfoLabel->setText(gen__nls_message(kModule, 137, "TextLabel"));
    ui->clearFilterToolButton->setToolTip(gen__nls_message(kModule, 139, "Clear all filters"));
    ui->testButton->setText(gen__nls_message(kModule, 142, "Test"));
    ui->testButton->setMaximumSize(84, 24);
    init(parent);
}

CmpClassEditor::~CmpClassEditor()
{
    // The view lets go of its proxy before the proxies go with the editor's children.
    ui->cmpClassTableView->setModel(nullptr);
    delete mFilter;
    mFilter = nullptr;
}

void CmpClassEditor::init(QWidget*)
{
    const QStringList names = service()->getSupplierNames(1);
    RuleTableView* view = ui->cmpClassTableView;
    view->setName(kStandard);
    view->setEditor(this);

    // The delegate comes first so that loading a table hands it the units provider.
    mDelegate = new CmpClassItemDelegate(this, view);
    view->setItemDelegate(mDelegate);
    view->setToolTip(gen__nls_message(kModule, 1235,
                                      "Press arrow up/down to edit next row value, Tab to edit next cell value"));
    mDelegate->setEditor(this);
    connect(mDelegate, &RuleTableItemDelegate::infoTextUpdate, this, [this](const QString& text) { infoText(text); });
    // An entry hint belongs to the open cell editor.
    connect(mDelegate, &QAbstractItemDelegate::closeEditor, this, [this] { infoText(QString()); });

    mActiveTabName = kStandard;
    mCountLabel = new QLabel();
    mCountLabel->setObjectName(QStringLiteral("countLabel"));
    mUnitsLabel = new QLabel();
    mUnitsLabel->setObjectName(QStringLiteral("unitsLabel"));
    mUnitsLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ui->gridLayout->addWidget(mCountLabel, 3, 0, 1, 1);
    ui->gridLayout->addWidget(mUnitsLabel, 3, 1, 1, 2);
    mBehaviour->setInfoLabel(ui->rulesInfoLabel);
    mBehaviour->setCountLabel(mCountLabel);
    mBehaviour->setUnitsLabel(mUnitsLabel);
    // The information label shows entry hints only; it starts empty.
    infoText(QString());
    setUnitText(EditorBehaviour::unitsName(mUnits));

    // The list filter asks for the values of its column while it loads (with the first table shown).
    connect(view, SIGNAL(filterableItemListRequest(int, QStringList&)), this,
            SLOT(onRuleTableView_filterableItemListRequest(int, QStringList&)));
    initCmpClassTableModels(names);
    setCountText();
    setFilterForJEDEC();

    connect(this, SIGNAL(supplierSelected(QString)), view, SLOT(forceResizeRowsToContents()));
    connect(mDelegate, SIGNAL(modelDataChanged(const QModelIndex&)), view, SLOT(onModelDataChanged(const QModelIndex&)));
    connect(view, SIGNAL(sortColumnRequest(int, int)), this, SLOT(onRuleTableView_sortColumnRequest(int, int)));
    connect(view, SIGNAL(filterChangedNotification(int, QStringList&)), this,
            SLOT(onRuleTableView_filterChangedNotification(int, QStringList&)));
    connect(view, SIGNAL(filterClearedNotification(int)), this, SLOT(onRuleTableView_filterClearedNotification(int)));
}

void CmpClassEditor::setFilterForJEDEC()
{
    const QString langData = KVX4DataDef::SingleToneManager::getLangDataPath();
    const QString displayNames =
        QStringLiteral("%1/%2/%3/ctype_").arg(langData, QStringLiteral("all/qbx"), QStringLiteral("display_names"));
    const QString descriptions =
        QStringLiteral("%1/%2/%3/ctype_").arg(langData, QStringLiteral("all/qbx"), QStringLiteral("descriptions"));
    const QString pictures = QStringLiteral("%1%2").arg(QStringLiteral(":/Resources/Resources/"), QStringLiteral("ctypes/"));
    const QStringList families{QStringLiteral("at-Array"),        QStringLiteral("cc-Chip Carrier"),
                               QStringLiteral("cy-Cylinder"),     QStringLiteral("db-Disc Button"),
                               QStringLiteral("fm-Flange Mount"), QStringLiteral("fp-Flat Pack"),
                               QStringLiteral("ga-Grid Array"),   QStringLiteral("ip-In Line"),
                               QStringLiteral("lf-Long Form"),    QStringLiteral("ma-Micro Assembly"),
                               QStringLiteral("pm-Post Mount"),   QStringLiteral("so-Small Outline"),
                               QStringLiteral("xc-Connector"),    QStringLiteral("xd-Discrete"),
                               QStringLiteral("xh-Hardware"),     QStringLiteral("xs-Switch"),
                               QStringLiteral("xx-Other")};
    const QString suffixes = QStringLiteral("_body_leaded.jpg;_body_non-leaded.jpg");

    // Set up once: by the first supplier shown that has a model.
    if (ui->listFilterWidget->view())
        return;
    RuleTableSortFilterProxyModel* proxy = getProxyTableModel(mCurrentSupplier);
    auto* model = proxy ? qobject_cast<RuleTableModel*>(proxy->getSourceModel()) : nullptr;
    const std::shared_ptr<RuleTableManager> manager = model ? model->getRuleTableManager() : nullptr;
    if (!manager)
        return;
    const int column = manager->getColumnIndex(QStringLiteral("JEDEC"));
    if (column >= 0)
        ui->listFilterWidget->loadFilterItems(ui->cmpClassTableView, column, displayNames, descriptions, pictures,
                                              families, suffixes);
}

ListFilterForFilterableTable* CmpClassEditor::listFilter() const
{
    return ui->listFilterWidget;
}

// ---- supplier models

void CmpClassEditor::initCmpClassTableModels(QStringList suppliers)
{
    if (suppliers.isEmpty())
        return;
    for (const QString& supplier : qAsConst(suppliers)) {
        if (service()->isSupplierDefined(supplier))
            registerCmpModel(supplier);
    }
    mCurrentSupplier = suppliers.first();
    updateTable(mCurrentSupplier, false);
}

bool CmpClassEditor::containCmpClassificationTableModel(const QString& supplier)
{
    return mTableModelMap.contains(supplier);
}

RuleTableModel* CmpClassEditor::registerCmpModel(const QString& supplier)
{
    if (containCmpClassificationTableModel(supplier)) {
        RuleTableSortFilterProxyModel* proxy = mTableModelMap.value(supplier);
        return proxy ? qobject_cast<RuleTableModel*>(proxy->getSourceModel()) : nullptr;
    }
    return runInErrorHandler(
        [&]() -> RuleTableModel* {
            std::unique_ptr<CmpClassTableModel> tableModel = std::make_unique<CmpClassTableModel>(this);
            KVX4_CHECK(kModule, tableModel != NULL);
            const bool ok = tableModel->createManager(supplier);
            KVX4_CHECK(kModule, ok == true);
            tableModel->setUnitsProvider(this);
            auto* ruleTableSortFilterProxyModel = new RuleTableSortFilterProxyModel(this);
            KVX4_CHECK(kModule, ruleTableSortFilterProxyModel != NULL);
            ruleTableSortFilterProxyModel->setModel(tableModel.get());
            RuleTableModel* model = tableModel.release();
            mTableModelMap.insert(supplier, ruleTableSortFilterProxyModel);

            // The row count follows every change of the rows the current supplier's proxy shows.
            auto recount = [this, ruleTableSortFilterProxyModel] {
                if (getProxyTableModel(mCurrentSupplier) == ruleTableSortFilterProxyModel)
                    setCountText();
            };
            connect(ruleTableSortFilterProxyModel, &QAbstractItemModel::rowsInserted, this, recount);
            connect(ruleTableSortFilterProxyModel, &QAbstractItemModel::rowsRemoved, this, recount);
            connect(ruleTableSortFilterProxyModel, &QAbstractItemModel::modelReset, this, recount);
            connect(ruleTableSortFilterProxyModel, &QAbstractItemModel::layoutChanged, this, recount);

            // Only the supplier on show (or the first one) is loaded into the view; any other supplier's
            // model is bound to its table without taking the view away from the supplier on show.
            if (mCurrentSupplier.isEmpty() || mCurrentSupplier == supplier)
                updateTableForSupplier(supplier);
            else
                bindModel(model, supplier, false);
            return model;
        },
        static_cast<RuleTableModel*>(nullptr));
}

void CmpClassEditor::bindModel(RuleTableModel* model, const QString& supplier, bool reset)
{
    mFilter->applyToModel(model, supplier, kStandard, reset);
}

RuleTableModel* CmpClassEditor::getTableModel(const QString& supplier, KVX4DataDef::RuleType)
{
    return registerCmpModel(supplier);
}

RuleTableSortFilterProxyModel* CmpClassEditor::getProxyTableModel(const QString& supplier)
{
    return mTableModelMap.value(supplier, nullptr);
}

std::shared_ptr<RuleTableManager> CmpClassEditor::getRuleTableManager(const QString& supplier)
{
    RuleTableModel* model = registerCmpModel(supplier);
    KVX4_CHECK(kModule, model != NULL);
    std::shared_ptr<RuleTableManager> cmpClassMngr = model->getRuleTableManager();
    KVX4_CHECK(kModule, cmpClassMngr.get() != NULL);
    return cmpClassMngr;
}

bool CmpClassEditor::dataHasChanged(const QString& supplier)
{
    // Only a supplier with a model can hold edits; a supplier that cannot get one (no classification
    // rules) would otherwise fail every question asked of all suppliers.
    if (!containCmpClassificationTableModel(supplier))
        return false;
    RuleTableModel* model = registerCmpModel(supplier);
    KVX4_CHECK(kModule, model != NULL);
    return dataHasChangedImpl(model);
}

void CmpClassEditor::updateTableForSupplier(const QString& supplier)
{
    runInErrorHandler([&] {
        if (containCmpClassificationTableModel(supplier))
            updateTable(supplier, false);
    });
}

void CmpClassEditor::updateTable(const QString& supplier, bool reset)
{
    runInErrorHandler([&] {
        mCurrentSupplier = supplier;
        RuleTableView* tableView = ui->cmpClassTableView;
        KVX4_CHECK(kModule, tableView != NULL);
        mActiveTabName = tableView->getName();
        if (!containCmpClassificationTableModel(supplier)) {
            showWithoutRules(tableView);
            return;
        }
        {
            const UpdatesOff updatesOff(tableView);
            tableView->setModel(nullptr);
            RuleTableModel* model = getTableModel(supplier, KVX4DataDef::ClassificationRules);
            KVX4_CHECK(kModule, model != NULL);
            mFilter->applyToModel(model, supplier, tableView->getName(), reset);
            tableView->setModel(getProxyTableModel(supplier));
            tableView->createContextMenu();
            setUnitsProvider(tableView, this);
        }
        tableView->update();
        tableView->resizeColumnsToContents();
        // At least 25 pixels, and wide enough for the largest row number.
        tableView->verticalHeader()->setFixedWidth(qMax(25, tableView->verticalHeader()->sizeHint().width()));
        updateFilterWidget(tableView);
        const bool wasWithoutRules = mWithoutRules;
        mWithoutRules = false;
        setCountText();
        if (wasWithoutRules) {
            infoText(QString());
            // The families of this table, after the empty view turned every one off.
            ui->listFilterWidget->enableDisableItems();
        }
        setFilterForJEDEC();
    });
}

void CmpClassEditor::showWithoutRules(RuleTableView* view)
{
    if (view->model()) {
        const UpdatesOff updatesOff(view);
        view->setModel(nullptr);
    }
    mWithoutRules = !mCurrentSupplier.isEmpty();
    // No rows: no family to pick.
    ui->listFilterWidget->enableDisableItems();
    setCountText();
    infoText(QString());
}

void CmpClassEditor::updateFilterWidget(RuleTableView* view)
{
    RuleTableEditor::updateFilterWidget(view);
    limitColumnWidths(view);
}

int CmpClassEditor::maxColumnWidth() const
{
    return qMax(int(MinColumnWidthLimit), ui->cmpClassTableView->viewport()->width() / 3);
}

void CmpClassEditor::limitColumnWidths(RuleTableView* view)
{
    if (!view || view != ui->cmpClassTableView)
        return;
    QHeaderView* header = view->horizontalHeader();
    const int count = header->count();
    if (!mShown) {
        mWidthsBeforeShow.resize(count);
        for (int column = 0; column < count; ++column)
            mWidthsBeforeShow[column] = header->sectionSize(column);
    }
    const int limit = maxColumnWidth();
    for (int column = 0; column < count; ++column) {
        if (header->sectionSize(column) > limit)
            header->resizeSection(column, limit);
    }
}

void CmpClassEditor::showEvent(QShowEvent* event)
{
    RuleTableEditor::showEvent(event);
    if (mShown)
        return;
    mShown = true;
    // Widths limited before the view had its size: limit them again by the width it has now.
    QHeaderView* header = ui->cmpClassTableView->horizontalHeader();
    const int count = qMin(header->count(), mWidthsBeforeShow.size());
    const int limit = maxColumnWidth();
    for (int column = 0; column < count; ++column) {
        const int width = qMin(mWidthsBeforeShow.at(column), limit);
        if (width != header->sectionSize(column))
            header->resizeSection(column, width);
    }
    mWidthsBeforeShow.clear();
}

void CmpClassEditor::setModelData(const QString& supplier)
{
    runInErrorHandler([&] {
        const QString name = supplier.isEmpty() ? mCurrentSupplier : supplier;
        RuleTableView* currentView = getCurrentView();
        KVX4_CHECK(kModule, currentView != NULL);
        auto* model = qobject_cast<RuleTableModel*>(currentView->getSourceModel());
        KVX4_CHECK(kModule, model != NULL);
        {
            const UpdatesOff updatesOff(currentView);
            model->setSupplier(name, currentView->getName(), false, false);
        }
        currentView->update();
        currentView->resizeColumnsToContents();
        limitColumnWidths(currentView);
    });
}

void CmpClassEditor::updateSupplier(const QString& oldName, const QString& newName)
{
    runInErrorHandler([&] {
        if (!containCmpClassificationTableModel(oldName) || containCmpClassificationTableModel(newName))
            return;
        RuleTableSortFilterProxyModel* model = mTableModelMap.value(oldName);
        KVX4_CHECK(kModule, model != NULL);
        mTableModelMap.insert(newName, model);
        mTableModelMap.remove(oldName);
    });
}

void CmpClassEditor::renameSupplierInEditors(const QString& oldName, const QString& newName)
{
    runInErrorHandler([&] {
        registerCmpModel(oldName);
        RuleTableSortFilterProxyModel* proxy = mTableModelMap.take(oldName);
        if (!proxy)
            return;
        // A model already registered under the new name gives way.
        if (RuleTableSortFilterProxyModel* replaced = mTableModelMap.take(newName)) {
            if (ui->cmpClassTableView->model() == replaced)
                ui->cmpClassTableView->setModel(nullptr);
            QAbstractItemModel* replacedModel = replaced->getSourceModel();
            delete replaced;
            delete replacedModel;
        }
        mTableModelMap.insert(newName, proxy);
    });
}

void CmpClassEditor::deleteSupplier(const QString& supplier)
{
    runInErrorHandler([&] { discardSupplier(supplier); });
}

void CmpClassEditor::discardSupplier(const QString& supplier)
{
    RuleTableSortFilterProxyModel* proxy = mTableModelMap.take(supplier);
    if (!proxy)
        return;
    if (ui->cmpClassTableView->model() == proxy)
        ui->cmpClassTableView->setModel(nullptr);
    QAbstractItemModel* model = proxy->getSourceModel();
    delete proxy;
    delete model;
}

void CmpClassEditor::reloadTable(const QString& supplier)
{
    // A supplier whose edits were discarded gets its model back from the stored rule set.
    if (!containCmpClassificationTableModel(supplier) && service()->isSupplierDefined(supplier)) {
        mCurrentSupplier = supplier;
        if (registerCmpModel(supplier))
            return;
    }
    updateTable(supplier, false);
}

void CmpClassEditor::supplierCreatedSlot(const QString& supplier)
{
    registerCmpModel(supplier);
}

void CmpClassEditor::setFilter(const QString& text)
{
    if (!text.isEmpty()) {
        mFilter->setFilter(text, QString());
        mFilter->setEnabled(true);
    } else {
        mFilter->setEnabled(false);
    }
    updateTable(mCurrentSupplier, false);
}

void CmpClassEditor::setActiveTabName(const QString& name)
{
    mActiveTabName = name;
}

QString CmpClassEditor::getActiveTabName()
{
    return mActiveTabName;
}

// ---- applying

void CmpClassEditor::applySupplier(const QString& supplier, bool reset)
{
    RuleTableView* currentView = getCurrentView();
    KVX4_CHECK(kModule, currentView != NULL);
    const QString tableName = currentView->getName();
    int ruleType = 0;
    if (tableName == kStandard)
        ruleType = KVX4DataDef::ClassificationRules;
    else if (tableName == QLatin1String("LevelA") || tableName == QLatin1String("LevelB")
             || tableName == QLatin1String("LevelC"))
        ruleType = KVX4DataDef::SolderingRules;
    else
        KVX4_CHECK(kModule, 1 != 1);
    RuleTableModel* model = getTableModel(supplier, KVX4DataDef::ClassificationRules);
    KVX4_CHECK(kModule, model != NULL);
    model->save(ruleType, reset, supplier);
    // Applied with reset: none of the change marks stays, the model's modified flag included.
    if (reset)
        model->setModified(false);
    emit editCompleted(supplier);
}

void CmpClassEditor::applyAndReset(const QString& supplier, bool reset)
{
    runInErrorHandler([&] { applySupplier(supplier, reset); });
}

// ---- overrides of the base

void CmpClassEditor::setCountText()
{
    if (mWithoutRules) {
        mCountLabel->setText(gen__nls_message(kModule, kCountNumber, "%1  rows (out of  %2)").arg(0).arg(0));
        return;
    }
    mBehaviour->setCountText();
}

QString CmpClassEditor::getCurrentSupplier()
{
    return mCurrentSupplier;
}

KVX4DataDef::RuleType CmpClassEditor::getCurrentType()
{
    return KVX4DataDef::ClassificationRules;
}

void CmpClassEditor::infoText(const QString& text)
{
    // Without rules on show, the label keeps saying so.
    if (text.isEmpty() && mWithoutRules) {
        mBehaviour->infoText(gen__nls_message(kModule, kNoRulesNumber,
                                              "The classification rules of supplier \"%1\" could not be loaded; "
                                              "the log names the file and the position")
                                 .arg(mCurrentSupplier));
        return;
    }
    mBehaviour->infoText(text);
}

RuleTableView* CmpClassEditor::getCurrentView()
{
    return ui ? ui->cmpClassTableView : nullptr;
}

void CmpClassEditor::setUnits(const BrimelGenerics::Units::UnitsEnum& units)
{
    mBehaviour->setUnits(units);
}

// ---- slots of the host

void CmpClassEditor::focusLost(int currentIndex)
{
    mBehaviour->focusLost(currentIndex);
}

void CmpClassEditor::onParentEditor_setSupplierRequest(const QString& supplier)
{
    mBehaviour->onParentEditor_setSupplierRequest(supplier);
}

void CmpClassEditor::saveSupplierRequestSlot(const QString& supplier)
{
    mBehaviour->saveSupplierRequestSlot(supplier);
}

void CmpClassEditor::setSupplierRequestSlot(const QString& supplier)
{
    updateTable(supplier, false);
}

void CmpClassEditor::dataChangedSlot(const QString&, bool)
{
}

void CmpClassEditor::on_testButton_clicked()
{
    runInErrorHandler([&] {
        if (editorDataChanged())
            applyEditorData();
        const QByteArray supplier = service()->getActiveSupplierName().toLocal8Bit();
        const QByteArray argument = service()->getTestArgument(QString()).toLocal8Bit();
        const int status = kvx4__proxybase_set_package_type(supplier.constData(), argument.constData());
        KVX4_STATUS_CHECK(kModule, status);
    });
}

void CmpClassEditor::parentViewer_unitsChanged(gen_units_enum units)
{
    mBehaviour->parentViewer_unitsChanged(units);
}

void CmpClassEditor::onFilterLineEdit_textChanged(const QString& text)
{
    mBehaviour->onFilterLineEdit_textChanged(text);
}

void CmpClassEditor::onRuleTableView_filterableItemListRequest(int column, QStringList& itemList)
{
    mBehaviour->onRuleTableView_filterableItemListRequest(column, itemList);
}

void CmpClassEditor::onRuleTableView_sortColumnRequest(int column, int order)
{
    mBehaviour->onRuleTableView_sortColumnRequest(column, order);
}

void CmpClassEditor::onRuleTableView_filterChangedNotification(int column, QStringList& selectedItems)
{
    mBehaviour->onRuleTableView_filterChangedNotification(column, selectedItems);
}

void CmpClassEditor::onRuleTableView_filterClearedNotification(int column)
{
    mBehaviour->onRuleTableView_filterClearedNotification(column);
}

void CmpClassEditor::onRuleTableView_currentSelectedCellChanged(const QModelIndex&, const QModelIndex&)
{
}

void CmpClassEditor::on_clearFilterToolButton_clicked()
{
    mBehaviour->on_clearFilterToolButton_clicked();
}

// ---- close

void CmpClassEditor::closeEvent(QCloseEvent* event)
{
    closeWindow(event);
}

void CmpClassEditor::closeWindow(QCloseEvent* event)
{
    mBehaviour->closeWindow(event);
}

bool CmpClassEditor::saveOnExit(QCloseEvent* event)
{
    return mBehaviour->saveOnExit(event);
}

QMessageBox::StandardButton CmpClassEditor::throwSaveDiscardCancelMessage(bool& asked)
{
    return mBehaviour->throwSaveDiscardCancelMessage(asked);
}

void CmpClassEditor::undo(const QString& supplier)
{
    mBehaviour->undo(supplier);
}

void CmpClassEditor::setUnitsProvider(RuleTableView* view, BrimelGenerics::UnitsSensitiveEntity_Interface* provider)
{
    mBehaviour->setUnitsProvider(view, provider);
}

void CmpClassEditor::setUnitText(const QString& text)
{
    mBehaviour->setUnitText(text);
}

// ---- members without work

void CmpClassEditor::createNewSupplier(const QString&, const QString&)
{
}

void CmpClassEditor::updateItems()
{
}

QString CmpClassEditor::currentItemName(const QTreeWidgetItem*, QString&)
{
    return QString();
}

// ---- message helpers

void CmpClassEditor::ErrorMessage(const QString& text) const
{
    KVX4RuleTable::ErrorMessage(text);
}

void CmpClassEditor::ErrorMessage(const char* text) const
{
    KVX4RuleTable::ErrorMessage(text);
}

void CmpClassEditor::ErrorMessageExc(const InternalException& e) const
{
    KVX4RuleTable::ErrorMessageExc(e);
}

void CmpClassEditor::ErrorMessageStatus(int status) const
{
    KVX4RuleTable::ErrorMessageStatus(status);
}

void CmpClassEditor::UnknownErrorMessageExc() const
{
    KVX4RuleTable::UnknownErrorMessageExc();
}

} // namespace KVX4RuleTable
