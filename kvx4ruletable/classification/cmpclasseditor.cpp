/*
 * Shows and edits one supplier's classification rules at a time in a single table view, while
 * SupplierModels keeps the models of the other suppliers with their edits. registerCmpModel
 * returns a kept model or has makeModel build one through SupplierModels; updateTable then
 * attaches that model's proxy to the view, or empties the view and shows a notice when there is no
 * model. mCurrentSupplier names the supplier on show, and it decides whether a newly built model
 * is also loaded into the view. Edits are applied in applySupplier, which the shared
 * EditorBehaviour reaches through a hook and applyAndReset calls directly.
 */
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
#include "suppliermodels.h"
#include "updatesoff.h"
#include "ui_CmpClassEditor.h"

#include <datadef_proxybase.h>
#include <gen_checks.h>
#include <gen_nls.h>
#include <singletone_manager.h>

#include <QHeaderView>
#include <QLabel>
#include <QShowEvent>

namespace KVX4RuleTable {

namespace {

constexpr const char* kModule = Module::RuleTableWidgets;
// init gives this table name to attachView, makeModel filters under it and applySupplier maps it
// to the classification rules, so the three must agree.
const QString kStandard = QStringLiteral("STANDARD");
// Message keys of the editor's own texts.
constexpr int kCountNumber = 1550;
constexpr int kNoRulesNumber = 1552;

KVX4DataDef::SingleToneManager* service()
{
    return KVX4DataDef::SingleToneManager::GetInstance();
}


} // namespace

// ---- what sets the classification editor apart in the shared behaviour

static EditorConstants classificationConstants()
{
    EditorConstants c;
    c.ownPageIndex = CmpClassEditor::OwnPageIndex;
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

// ---- construction

CmpClassEditor::CmpClassEditor(QWidget* parent, Qt::WindowFlags flags)
    : RuleTableEditor(parent, flags)
    , mModels(new SupplierModels(this, [this](const QString& supplier, KVX4DataDef::RuleType) { return makeModel(supplier); }))
    , ui(std::make_unique<Ui::CmpClassEditor>())
{
    // The behaviour and mFilter must both exist before init runs, because init loads the first
    // tables and makeModel applies the filter. The hooks call the private methods directly, so
    // applySupplier is reached here without the error handler that applyAndReset adds.
    EditorHooks hooks;
    hooks.applySupplier = [this](const QString& supplier, bool reset) { applySupplier(supplier, reset); };
    hooks.reloadTable = [this](const QString& supplier) { reloadTable(supplier); };
    hooks.pageApplied = [this](const QString& supplier) { emit editCompleted(supplier); };
    setBehaviour(std::make_unique<EditorBehaviour>(this, classificationConstants(), mModels, std::move(hooks)));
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
    delete mModels;
    mModels = nullptr;
    delete mFilter;
    mFilter = nullptr;
}

void CmpClassEditor::init(QWidget*)
{
    const QStringList names = service()->getSupplierNames(1);
    RuleTableView* view = ui->cmpClassTableView;
    // The delegate comes first so that loading a table hands it the units provider.
    mDelegate = new CmpClassItemDelegate(this, view);
    behaviour().attachView(view, kStandard, mDelegate,
                           gen__nls_message(kModule, 1235,
                                            "Press arrow up/down to edit next row value, Tab to edit next cell value"));

    mActiveTabName = kStandard;
    behaviour().setInfoLabel(ui->rulesInfoLabel);
    behaviour().addCountAndUnitsLabels(ui->gridLayout, 3, 2);
    // The information label shows entry hints only; it starts empty.
    infoText(QString());

    initCmpClassTableModels(names);
    // Without suppliers initCmpClassTableModels returns at once and no table load sets the count
    // text, so it is set here as well.
    setCountText();
    setFilterForJEDEC();
}

// Ties the picture strip to the JEDEC column. With language data under "D", the names start with
// "D/all/qbx/display_names/ctype_" and the descriptions with "D/all/qbx/descriptions/ctype_"; the
// pictures start with ":/Resources/Resources/ctypes/". When the proxy, the manager or the column
// is missing, nothing is loaded, and the next updateTable that shows a table tries again.
void CmpClassEditor::setFilterForJEDEC()
{
    const QString langData = KVX4DataDef::SingleToneManager::getLangDataPath();
    const QString displayNames =
        QStringLiteral("%1/%2/%3/ctype_").arg(langData, QStringLiteral("all/qbx"), QStringLiteral("display_names"));
    const QString descriptions =
        QStringLiteral("%1/%2/%3/ctype_").arg(langData, QStringLiteral("all/qbx"), QStringLiteral("descriptions"));
    const QString pictures = QStringLiteral("%1%2").arg(QStringLiteral(":/Resources/Resources/"), QStringLiteral("ctypes/"));
    // Each entry is a two-letter code, a hyphen and a label, as in "ga-Grid Array", and the two
    // suffixes share one string with a semicolon between them. A new family has to keep this form.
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
    // On the call from init mCurrentSupplier is still empty, so the first supplier that gets a
    // model is loaded into the view at once; the later ones are only registered. With A and B both
    // defined and loadable, A is shown during the loop and once more after it.
    for (const QString& supplier : qAsConst(suppliers)) {
        if (service()->isSupplierDefined(supplier))
            registerCmpModel(supplier);
    }
    mCurrentSupplier = suppliers.first();
    updateTable(mCurrentSupplier, false);
}

bool CmpClassEditor::containCmpClassificationTableModel(const QString& supplier)
{
    return mModels->contains(supplier, KVX4DataDef::ClassificationRules);
}

// Returning a kept model first also ends a loop: a new model leads to updateTable, which calls
// getTableModel, which calls this method again. A failure while the model is built is handled here
// and gives null.
RuleTableModel* CmpClassEditor::registerCmpModel(const QString& supplier)
{
    if (RuleTableModel* existing = mModels->model(supplier, KVX4DataDef::ClassificationRules))
        return existing;
    RuleTableModel* model = runInErrorHandler(
        [&] { return mModels->obtain(supplier, KVX4DataDef::ClassificationRules); }, static_cast<RuleTableModel*>(nullptr));
    // Only the supplier on show (or the first one) is loaded into the view; the factory bound any other
    // supplier's model to its table without taking the view away from the supplier on show.
    if (model && (mCurrentSupplier.isEmpty() || mCurrentSupplier == supplier))
        updateTableForSupplier(supplier);
    return model;
}

// Reached from mModels->obtain through the lambda given in the constructor. The filter is applied
// before the model is handed over, so a model made after setFilter starts with the filter then in
// force.
std::unique_ptr<RuleTableModel> CmpClassEditor::makeModel(const QString& supplier)
{
    auto tableModel = std::make_unique<CmpClassTableModel>(this);
    // createManager has reported why the supplier has no rules.
    if (!tableModel->createManager(supplier))
        return nullptr;
    tableModel->setUnitsProvider(this);
    mFilter->applyToModel(tableModel.get(), supplier, kStandard, false);
    return tableModel;
}

RuleTableModel* CmpClassEditor::getTableModel(const QString& supplier, KVX4DataDef::RuleType)
{
    return registerCmpModel(supplier);
}

RuleTableSortFilterProxyModel* CmpClassEditor::getProxyTableModel(const QString& supplier)
{
    return mModels->proxy(supplier, KVX4DataDef::ClassificationRules);
}

// Does not hand out null as getTableModel can: a supplier without a model fails the check, and no
// error handler is set up here. The result shares ownership of the manager.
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
    // A supplier without a model is passed over, so the view and mCurrentSupplier stay as they
    // are; updateTable would switch to the empty view instead.
    runInErrorHandler([&] {
        if (containCmpClassificationTableModel(supplier))
            updateTable(supplier, false);
    });
}

// Shows a kept model but builds none: a supplier without one ends in showWithoutRules. The model
// has to be made earlier, for instance by initCmpClassTableModels, supplierCreatedSlot or
// reloadTable.
void CmpClassEditor::updateTable(const QString& supplier, bool reset)
{
    runInErrorHandler([&] {
        // Set first, because showWithoutRules puts this name into its notice and setFilterForJEDEC
        // looks up the proxy by it.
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
            // The view is detached while the filter is applied to the model, so it does not follow
            // that work step by step; showProxy attaches the finished table.
            tableView->setModel(nullptr);
            RuleTableModel* model = getTableModel(supplier, KVX4DataDef::ClassificationRules);
            KVX4_CHECK(kModule, model != NULL);
            mFilter->applyToModel(model, supplier, tableView->getName(), reset);
            behaviour().showProxy(tableView, getProxyTableModel(supplier));
        }
        behaviour().fitLoadedTable(tableView);
        // The strip follows the table the view shows by itself.
        behaviour().clearWithoutRules();
        setCountText();
        setFilterForJEDEC();
    });
}

void CmpClassEditor::showWithoutRules(RuleTableView* view)
{
    if (view->model()) {
        const UpdatesOff updatesOff(view);
        view->setModel(nullptr);
    }
    if (!mCurrentSupplier.isEmpty())
        behaviour().setWithoutRules(gen__nls_message(kModule, kNoRulesNumber,
                                                     "The classification rules of supplier \"%1\" could not be "
                                                     "loaded; the log names the file and the position")
                                        .arg(mCurrentSupplier));
    setCountText();
}

int CmpClassEditor::maxColumnWidth() const
{
    return columnWidthLimit(ui->cmpClassTableView);
}

// Binds the model already behind the view to the supplier, without looking in mModels. An empty
// name stands for the supplier on show.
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
        // The limit has to come after this call, since resizing to the contents would widen the
        // columns past it again.
        currentView->resizeColumnsToContents();
        limitColumnWidths(currentView);
    });
}

void CmpClassEditor::updateSupplier(const QString& oldName, const QString& newName)
{
    runInErrorHandler([&] {
        if (!containCmpClassificationTableModel(oldName) || containCmpClassificationTableModel(newName))
            return;
        mModels->rename(oldName, newName);
    });
}

void CmpClassEditor::renameSupplierInEditors(const QString& oldName, const QString& newName)
{
    runInErrorHandler([&] {
        // Builds the old name's model when there is none yet, so that rename has one to move. This
        // must come before mCurrentSupplier changes, because registerCmpModel compares the name
        // with it.
        registerCmpModel(oldName);
        // A model already registered under the new name gives way.
        mModels->rename(oldName, newName);
        if (mCurrentSupplier == oldName)
            mCurrentSupplier = newName;
    });
}

void CmpClassEditor::deleteSupplier(const QString& supplier)
{
    runInErrorHandler([&] { mModels->drop(supplier); });
}

void CmpClassEditor::reloadTable(const QString& supplier)
{
    // A supplier whose edits were discarded gets its model back from the stored rule set.
    if (!containCmpClassificationTableModel(supplier) && service()->isSupplierDefined(supplier)) {
        // Set before registering, because registerCmpModel loads a new model into the view only
        // for the current supplier. On success the table is therefore already on show and a second
        // load is spared; on failure updateTable below shows the notice.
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

// An empty text only disables the filter and does not replace the text last set. The suppliers
// share one mFilter: the table on show is filtered again at once, the others when updateTable next
// shows them.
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
    // The view's table name decides the rule type passed to save, while the model is looked up by
    // supplier, which need not be the one on show: with A shown, applying B saves B's model. A
    // failure here reaches the caller; applyAndReset wraps the call in the error handler.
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
    behaviour().infoText(text);
}

RuleTableView* CmpClassEditor::getCurrentView()
{
    return ui ? ui->cmpClassTableView : nullptr;
}

// ---- slots of the host

void CmpClassEditor::focusLost(int currentIndex)
{
    behaviour().focusLost(currentIndex);
}

// Edits of the supplier being left are not applied here; they stay in its own model, which mModels
// keeps.
void CmpClassEditor::setSupplierRequestSlot(const QString& supplier)
{
    updateTable(supplier, false);
}

// setupUi connects this slot to testButton by its name, so renaming the slot cuts the link without
// a compile error.
void CmpClassEditor::on_testButton_clicked()
{
    runInErrorHandler([&] {
        // The classification call below receives a supplier name and an argument, not the model,
        // so pending edits are applied first.
        if (editorDataChanged())
            applyEditorData();
        // The supplier comes from the service's active one, not from mCurrentSupplier. The two
        // byte arrays own the characters behind the constData pointers and outlive the call.
        const QByteArray supplier = service()->getActiveSupplierName().toLocal8Bit();
        const QByteArray argument = service()->getTestArgument(QString()).toLocal8Bit();
        const int status = kvx4__proxybase_set_package_type(supplier.constData(), argument.constData());
        KVX4_STATUS_CHECK(kModule, status);
    });
}

} // namespace KVX4RuleTable
