/*
 * Runs an editor of seven rule tables, with a tab, a view and a delegate for each rule type,
 * showing one current supplier. SupplierModels keeps a model and a proxy per supplier and type and
 * has makeModel() build missing ones; updateTable() filters a model and puts its proxy into the
 * view. Edits wait in the models until the change test finds them and save() is called, with reset
 * false on leaving a tab and true from applyEditorData(). mCurrentSupplier and mActiveTabName
 * decide what counts as current, so pending edits must be saved before either changes.
 */
#include "dprseditor.h"

#include "dprstableitemdelegate.h"
#include "dprstablemanager.h"
#include "dprstablemodels.h"
#include "editorbehaviour.h"
#include "error_reports.h"
#include "kvx4_modules.h"
#include "rulefilter.h"
#include "ruletablemanager.h"
#include "ruletablemodel.h"
#include "ruletablesortfilterproxymodel.h"
#include "ruletableview.h"
#include "suppliermodels.h"
#include "ui_DprsTableEditor.h"
#include "updatesoff.h"
#include "valuetext.h"

#include <datadef_database.h>
#include <datadef_proxybase.h>
#include <gen_checks.h>
#include <gen_log.h>
#include <gen_nls.h>
#include <singletone_manager.h>

#include <QFileInfo>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QTabWidget>

namespace KVX4RuleTable {

namespace {

constexpr const char* kModule = Module::DprsTableWidgets;
constexpr int kCountNumber = 1097;
constexpr int kNoRulesNumber = 1099;
// Rule types in the order the change test and the reloads walk them.
constexpr int kChangeOrder[] = {0, 1, 4, 3, 2, 5, 6};
// Holds the same seven types as kChangeOrder with 2 and 3 swapped. Both lists need every type
// once: one left out would be missed by the change test, or keep the old supplier's table in its
// view.
constexpr int kReloadOrder[] = {0, 1, 4, 2, 3, 5, 6};
// Message keys of the views' tool tips, by rule type.
constexpr int kToolTipNumbers[] = {531, 535, 539, 543, 547, 551, 555};

KVX4DataDef::SingleToneManager* service()
{
    return KVX4DataDef::SingleToneManager::GetInstance();
}

// Guards the arrays indexed by rule type (mViews, mDelegates, mTableModelMaps); TypeCount itself
// is already out of range.
bool isDprsType(int type)
{
    return type >= 0 && type < DprsEditor::TypeCount;
}

KVX4DataDef::RuleType ruleType(int type)
{
    return KVX4DataDef::RuleType(type);
}

EditorConstants dprsConstants()
{
    EditorConstants c;
    c.ownPageIndex = DprsEditor::OwnPageIndex;
    c.saveKind = KVX4DataDef::SaveDprs;
    c.module = kModule;
    c.questionNumber = 1453;
    c.countNumber = kCountNumber;
    c.countAfterFilterLine = true;
    // A save request applies and stores always; a failed store is reported with its status.
    c.saveOnlyWhenChanged = false;
    c.unitsNeedView = false;
    c.lenientUnitsProvider = false;
    c.filterLineChecksProxy = true;
    return c;
}

} // namespace

// ---- construction

DprsEditor::DprsEditor(QWidget* parent, Qt::WindowFlags flags)
    : RuleTableEditor(parent, flags)
    , mModels(new SupplierModels(this, [this](const QString& supplier, KVX4DataDef::RuleType type) {
        // Runs whenever SupplierModels needs a table it does not hold yet, which is why everything
        // makeModel() uses has to exist before the first obtain().
        return makeModel(supplier, type);
    }))
    , ui(std::make_unique<Ui::DprsTableEditor>())
{
    // The hooks are how the shared EditorBehaviour calls back into this editor. applyPage drops
    // its argument because focusLostHelper() works on the current supplier and tab.
    EditorHooks hooks;
    hooks.applySupplier = [this](const QString& supplier, bool reset) { applyTables(supplier, reset); };
    hooks.reloadTable = [this](const QString& supplier) { reloadTable(supplier); };
    hooks.applyPage = [this](const QString&) { focusLostHelper(); };
    // Coming back to this page reloads the table on show only if it holds changes.
    hooks.ownPageShown = [this] {
        const KVX4DataDef::RuleType type = getCurrentType();
        if (dataHasChanged(mCurrentSupplier, type))
            updateTable(getCurrentView(), type, mCurrentSupplier, false);
    };
    // Has to come before the first use of behaviour(), further down in this constructor and in
    // init().
    setBehaviour(std::make_unique<EditorBehaviour>(this, dprsConstants(), mModels, std::move(hooks)));
    // Connected before init() makes the first proxies, so that no supplier is missing from
    // mSuppliersWithModels, the set getTableModelMap() walks.
    connect(mModels, &SupplierModels::proxyCreated, this,
            [this](RuleTableSortFilterProxyModel*, const QString& supplier) { mSuppliersWithModels.insert(supplier); });

    ui->setupUi(this);
    setWindowTitle(gen__nls_message(kModule, 214, "Form"));
    const char* const tabTexts[] = {"Components", "Fiducials", "Restrictions", "Test Points",
                                    "Holes",      "Ignore",    "Labels"};
    // The message numbers follow the rule types: type 0 takes 215, type 3 ("Test Points") takes
    // 218.
    for (int type = 0; type < TypeCount; ++type)
        ui->dprsTabWidget->setTabText(type, gen__nls_message(kModule, 215 + type, tabTexts[type]));
    ui->clearFilterToolButton->setToolTip(gen__nls_message(kModule, 223, "Clear filter in current table"));
    ui->rulesInfoLabel->setText(gen__nls_message(kModule, 226, "TextLabel"));
    ui->testButton->setText(gen__nls_message(kModule, 227, "Test"));
    ui->highLightButton->setText(gen__nls_message(kModule, 228, "Highlight"));

    // makeModel() and updateTable() both apply this filter, so it must exist before init() loads
    // tables.
    mFilter = new RuleFilter(QString());
    ui->testButton->setMaximumSize(84, 24);
    behaviour().setInfoLabel(ui->rulesInfoLabel);
    infoText(QString());
    // Last, because it uses the widgets, the behaviour and the filter set up above.
    init(parent);
}

DprsEditor::~DprsEditor()
{
    // The views let go of their proxies before the proxies go with the editor's children.
    delete mModels;
    mModels = nullptr;
    // Deleted after the models it was applied to.
    delete mFilter;
    mFilter = nullptr;
}

void DprsEditor::init(QWidget* parent)
{
    const QStringList names = service()->getSupplierNames(1);
    // The place in mViews is the rule type, and the tab slot takes a tab's index as its rule type.
    // Tabs, views and types therefore have to keep the same order.
    mViews[0] = ui->dprsTableViewComponents;
    mViews[1] = ui->dprsTableViewFiducials;
    mViews[2] = ui->dprsTableViewRestrictions;
    mViews[3] = ui->dprsTableViewTestPoints;
    mViews[4] = ui->dprsTableViewHoles;
    mViews[5] = ui->dprsTableViewIgnore;
    mViews[6] = ui->dprsTableViewLabels;
    // The delegates come first so that loading a table hands them the units provider.
    for (int type = 0; type < TypeCount; ++type) {
        RuleTableView* view = mViews[type];
        mDelegates[type] = new DprsTableItemDelegate(this, view);
        behaviour().attachView(view, DprsTableManager::tableName(), mDelegates[type],
                               gen__nls_message(kModule, kToolTipNumbers[type],
                                                "Press arrow up/down to edit next row value, Tab to edit next cell value"));
        // SIGNAL and SLOT are matched as text at run time: a changed signature still compiles, but
        // the connection fails with only a warning.
        connect(view, SIGNAL(currentSelectedCellChanged(const QModelIndex&, const QModelIndex&)), this,
                SLOT(onRuleTableView_currentSelectedCellChanged(const QModelIndex&, const QModelIndex&)));
    }

    // Row count and units below the tabs.
    behaviour().addCountAndUnitsLabels(ui->gridLayout_8, 2, 4);

    // getCurrentType() works from this name, so it is set before any tab or table is touched.
    mActiveTabName = KVX4DataDef::Database::dprsType2Name(KVX4DataDef::ComponentRules);
    ui->dprsTabWidget->setCurrentIndex(0);

    // Once, and only with a parent that asks for saves.
    if (parent && parent->metaObject()->indexOfSignal("saveSupplierRequest(QString)") >= 0)
        connect(parent, SIGNAL(saveSupplierRequest(const QString&)), this, SLOT(saveSupplierRequestSlot(const QString&)),
                Qt::UniqueConnection);

    // Needs the views and delegates from above, as it ends by showing the first table.
    initTableModels(names);
    setCountText();
}

// ---- supplier models

void DprsEditor::initTableModels(QStringList suppliers)
{
    // Without suppliers, mCurrentSupplier stays empty and no table is loaded.
    if (suppliers.isEmpty())
        return;
    for (const QString& supplier : qAsConst(suppliers)) {
        if (!service()->isSupplierDefined(supplier))
            continue;
        // Each load has its own runInErrorHandler() call, so a failure is dealt with for one table
        // at a time.
        for (int type = 0; type < TypeCount; ++type) {
            // A table that cannot be loaded is said so when it is shown.
            runInErrorHandler([&] { mModels->obtain(supplier, ruleType(type)); });
        }
    }
    // The first name becomes current even if the loop passed over it as not defined; updateTable()
    // then finds no model and the text about missing rules is shown.
    mCurrentSupplier = suppliers.first();
    // Called directly, because setting a tab widget to the index it already has sends no signal.
    on_dprsTabWidget_currentChanged(0);
}

std::unique_ptr<RuleTableModel> DprsEditor::makeModel(const QString& supplier, KVX4DataDef::RuleType type)
{
    KVX4_CHECK(kModule, isDprsType(type));
    std::unique_ptr<DprsTableModel> model(DprsTableModel::create(type, this));
    KVX4_CHECK(kModule, model != NULL);
    // A null result means that the table could not be loaded; the half-made model is deleted with
    // its unique_ptr.
    if (!model->createManager(supplier))
        return nullptr;
    // Model and manager each get the units provider, and the filter is applied, before the model
    // is handed over, so no caller meets a model without them.
    model->setUnitsProvider(this);
    model->getRuleTableManager()->setUnitsProvider(this);
    mFilter->applyToModel(model.get(), supplier, DprsTableManager::tableName(), false);
    return model;
}

bool DprsEditor::containTableModel(const QString& supplier, KVX4DataDef::RuleType type)
{
    return isDprsType(type) && mModels->contains(supplier, type);
}

// Returns the proxy of a table and makes the table first if it is not there yet. Unlike
// mModels->proxy(), which may answer null, it treats a missing table as a failed check.
RuleTableSortFilterProxyModel* DprsEditor::registerDprsModel(const QString& supplier, KVX4DataDef::RuleType type)
{
    const bool knownType = isDprsType(type);
    KVX4_CHECK_TEXT(kModule, knownType, "tableModelMap != NULL");
    if (!mModels->contains(supplier, type)) {
        const bool ok = mModels->obtain(supplier, type) != nullptr;
        KVX4_CHECK(kModule, ok == true);
    }
    RuleTableSortFilterProxyModel* ruleTableSortFilterProxyModel = mModels->proxy(supplier, type);
    KVX4_CHECK(kModule, ruleTableSortFilterProxyModel != NULL);
    return ruleTableSortFilterProxyModel;
}

DprsEditor::TableModelMap* DprsEditor::getTableModelMap(KVX4DataDef::RuleType type)
{
    if (!isDprsType(type))
        return nullptr;
    // The map is a member, rebuilt on each call. The caller gets a pointer it does not own, and
    // the next call for the same type changes the contents behind it.
    TableModelMap& map = mTableModelMaps[type];
    map.clear();
    for (const QString& supplier : qAsConst(mSuppliersWithModels)) {
        if (RuleTableSortFilterProxyModel* proxy = mModels->proxy(supplier, type))
            map.insert(supplier, proxy);
    }
    return &map;
}

std::shared_ptr<RuleTableManager> DprsEditor::getTableManager(const QString& supplier, KVX4DataDef::RuleType type)
{
    // An empty name stands for the current supplier.
    const QString name = supplier.isEmpty() ? mCurrentSupplier : supplier;
    return runInErrorHandler(
        [&] {
            // If this or a check below fails, the caller gets the empty pointer given as fallback
            // at the end of the call.
            RuleTableSortFilterProxyModel* proxyModel = registerDprsModel(name, type);
            KVX4_CHECK(kModule, proxyModel != NULL);
            auto* model = qobject_cast<RuleTableModel*>(proxyModel->sourceModel());
            KVX4_CHECK(kModule, model != NULL);
            std::shared_ptr<RuleTableManager> cmpClassMngr = model->getRuleTableManager();
            KVX4_CHECK(kModule, cmpClassMngr.get() != NULL);
            return cmpClassMngr;
        },
        std::shared_ptr<RuleTableManager>());
}

// Runs without an error handler of its own, unlike getTableManager(), so callers provide one, as
// on_highLightButton_clicked() does.
RuleTableModel* DprsEditor::getTableModel(const QString& supplier, KVX4DataDef::RuleType type)
{
    return qobject_cast<RuleTableModel*>(registerDprsModel(supplier, type)->sourceModel());
}

// The supplier is the caller's choice, but the type is always that of the active tab.
RuleTableSortFilterProxyModel* DprsEditor::getProxyTableModel(const QString& supplier)
{
    const KVX4DataDef::RuleType type = getCurrentType();
    return isDprsType(type) ? mModels->proxy(supplier, type) : nullptr;
}

RuleTableSortFilterProxyModel* DprsEditor::getCurrentModel()
{
    const KVX4DataDef::RuleType type = getCurrentType();
    return isDprsType(type) ? mModels->proxy(mCurrentSupplier, type) : nullptr;
}

// Derived from the tab's name and not from the tab widget's index, so the answer changes only when
// mActiveTabName does.
KVX4DataDef::RuleType DprsEditor::getCurrentType()
{
    return KVX4DataDef::Database::dprsName2Type(mActiveTabName);
}

RuleTableView* DprsEditor::getCurrentView()
{
    return getTableViewByType(getCurrentType());
}

RuleTableView* DprsEditor::getTableViewByType(KVX4DataDef::RuleType type) const
{
    return isDprsType(type) ? mViews[type] : nullptr;
}

// Null when no view shows the model, as for the tables of a supplier that is not on show.
RuleTableView* DprsEditor::viewShowing(const RuleTableModel* model) const
{
    for (RuleTableView* view : mViews) {
        auto* proxy = view ? qobject_cast<RuleTableSortFilterProxyModel*>(view->model()) : nullptr;
        if (proxy && proxy->sourceModel() == model)
            return view;
    }
    return nullptr;
}

// Changes only what getCurrentType() answers; the tab widget stays on its page and no table is
// loaded.
void DprsEditor::setActiveTabName(const QString& name)
{
    mActiveTabName = name;
}

QString DprsEditor::getActiveTabName() const
{
    return mActiveTabName;
}

QTabWidget* DprsEditor::tabWidget() const
{
    return ui->dprsTabWidget;
}

DprsTableItemDelegate* DprsEditor::delegate(KVX4DataDef::RuleType type) const
{
    return isDprsType(type) ? mDelegates[type] : nullptr;
}

// ---- loading tables

void DprsEditor::updateTable(RuleTableView* view, KVX4DataDef::RuleType type, const QString& supplier, bool reset)
{
    runInErrorHandler([&] {
        RuleTableView* tableView = view;
        KVX4_CHECK(kModule, tableView != NULL);
        KVX4_CHECK_TEXT(kModule, isDprsType(type), "tableModelMap != NULL");
        // Set before loading, so the supplier is current even if its table turns out to be
        // missing.
        mCurrentSupplier = supplier;
        const bool current = tableView == getCurrentView();
        RuleTableModel* model = nullptr;
        {
            // The guard lives for this block only and is gone before the table is fitted or the
            // text about missing rules is set.
            const UpdatesOff updatesOff(tableView);
            // The view lets go of the old proxy first; if no model is found below, it stays empty
            // instead of showing another supplier's rows.
            tableView->setModel(nullptr);
            const QString tableName = tableView->getName();
            model = mModels->model(supplier, type);
            // A table is made on demand, but only for a supplier the service knows.
            if (!model && service()->isSupplierDefined(supplier))
                model = mModels->obtain(supplier, type);
            if (model) {
                RuleTableSortFilterProxyModel* proxyModel = mModels->proxy(supplier, type);
                KVX4_CHECK(kModule, proxyModel != NULL);
                // Filtered before it is shown, so the view does not first take in the unfiltered
                // rows.
                mFilter->applyToModel(model, supplier, tableName, reset);
                behaviour().showProxy(tableView, proxyModel);
            }
        }
        if (!model) {
            showWithoutRules(tableView, type, supplier);
            return;
        }
        behaviour().fitLoadedTable(tableView);
        // The count and the text about missing rules belong to the tab on show.
        // updateTableForSupplier() comes through here for all seven views, and the hidden ones
        // must not overwrite them.
        if (current) {
            behaviour().clearWithoutRules();
            setCountText();
        }
    });
}

void DprsEditor::showWithoutRules(RuleTableView* view, KVX4DataDef::RuleType type, const QString& supplier)
{
    // A hidden table that failed to load says nothing now; switching to its tab runs updateTable()
    // again.
    if (view != getCurrentView())
        return;
    // No supplier on show: nothing to speak of.
    if (supplier.isEmpty()) {
        behaviour().clearWithoutRules();
        setCountText();
        return;
    }
    // The two-argument arg() fills both places in one pass, so a supplier name that contains "%1"
    // stays as it is.
    behaviour().setWithoutRules(gen__nls_message(kModule, kNoRulesNumber,
                                                 "The %1 rules of supplier \"%2\" could not be loaded; the log "
                                                 "names the file and the position")
                                    .arg(KVX4DataDef::Database::dprsType2Name(type), supplier));
}

void DprsEditor::reloadTable(const QString& supplier)
{
    const KVX4DataDef::RuleType type = getCurrentType();
    // An active tab name that belongs to no rule type gives no view, and then nothing is reloaded.
    if (RuleTableView* view = getCurrentView())
        updateTable(view, type, supplier, false);
}

void DprsEditor::updateTableForSupplier(const QString& supplier)
{
    // Loads all seven views, not just the one on show as reloadTable() does.
    for (int type : kReloadOrder)
        updateTable(getTableViewByType(ruleType(type)), ruleType(type), supplier, false);
}

void DprsEditor::setSupplierRequestSlot(const QString& supplier)
{
    // Only the active tab is loaded now. The others follow when the user switches to them, as the
    // tab slot loads with mCurrentSupplier.
    reloadTable(supplier);
}

void DprsEditor::redrawFilterHeaders(RuleTableView* view)
{
    RuleTableSortFilterProxyModel* proxy = getProxyTableModel(mCurrentSupplier);
    // The filter items come from the current proxy, so they fit only a view that shows exactly
    // this proxy.
    if (!view || !proxy || view->model() != proxy)
        return;
    for (int column = 0; column < proxy->columnCount(); ++column)
        view->redrawHeader(column, proxy->getColumnFilterItems(column));
}

void DprsEditor::setFilter(const QString& text)
{
    if (!text.isEmpty()) {
        mFilter->setFilter(text, QString());
        mFilter->setEnabled(true);
    } else {
        // An empty text switches the filter off; the last text is left in mFilter.
        mFilter->setEnabled(false);
    }
    RuleTableView* currentView = getCurrentView();
    if (!KVX4_SOFT_CHECK(kModule, currentView != 0))
        return;
    // Refilters the active table only; the other tabs take up the filter when updateTable() next
    // runs for them.
    updateTable(currentView, getCurrentType(), mCurrentSupplier, false);
}

// ---- tabs

void DprsEditor::on_dprsTabWidget_currentChanged(int index)
{
    if (!isDprsType(index))
        return;
    // Must come before mActiveTabName changes: it saves the table of the tab being left, which it
    // finds through getCurrentType().
    focusLostHelper();
    mActiveTabName = KVX4DataDef::Database::dprsType2Name(ruleType(index));
    RuleTableView* view = getCurrentView();
    updateTable(view, ruleType(index), mCurrentSupplier, false);
    // Needed when the slot is called directly. The index change may bring the slot in a second
    // time, but then both indexes agree and it goes no deeper.
    if (ui->dprsTabWidget->currentIndex() != index)
        ui->dprsTabWidget->setCurrentIndex(index);
    // After updateTable(), because the headers are redrawn only once the view holds the current
    // proxy.
    redrawFilterHeaders(view);
    setCountText();
}

void DprsEditor::markRuleTab(KVX4DataDef::RuleType type)
{
    if (!isDprsType(type))
        return;
    // Loaded on first use. If the file is missing, the icon stays null, no tab is marked, and the
    // next call looks again.
    if (mTabMarkIcon.isNull()) {
        const QString path = QStringLiteral("%1%2%3").arg(QStringLiteral(":/Resources/Resources/"),
                                                         QStringLiteral("editTable"), QStringLiteral(".png"));
        if (QFileInfo::exists(path))
            mTabMarkIcon = QIcon(path);
    }
    QTabWidget* tabs = ui->dprsTabWidget;
    // The tab is found through the view's parent, so each view has to sit directly on its tab
    // page; otherwise indexOf() gives -1 and no mark is set.
    const int index = tabs->indexOf(mViews[type]->parentWidget());
    if (index >= 0 && !mTabMarkIcon.isNull())
        tabs->setTabIcon(index, mTabMarkIcon);
}

void DprsEditor::unmarkAllRuleTabs()
{
    for (int index = 0; index < ui->dprsTabWidget->count(); ++index)
        ui->dprsTabWidget->setTabIcon(index, QIcon());
}

// ---- change detection and applying

bool DprsEditor::dataHasChanged(const QString& supplier, KVX4DataDef::RuleType type)
{
    if (!isDprsType(type))
        return false;
    // Looks only at a table that is already there and makes none: what was never loaded cannot
    // have been edited.
    RuleTableModel* model = mModels->model(supplier, type);
    return model && dataHasChangedImpl(model);
}

bool DprsEditor::dataHasChanged(const QString& supplier)
{
    // Stops at the first changed table.
    for (int type : kChangeOrder) {
        if (dataHasChanged(supplier, ruleType(type)))
            return true;
    }
    return false;
}

// A change can be noted in four places: the model's flag, the row conditions, the rule entries and
// the manager. One of them is enough, and resetAsSaved() has to clear all four.
bool DprsEditor::dataHasChangedImpl(RuleTableModel* model)
{
    if (!model)
        return false;
    if (model->isModified())
        return true;
    const std::shared_ptr<RuleTableManager> manager = model->getRuleTableManager();
    if (!manager)
        return false;
    for (const ConditionPtr& condition : manager->getConditions()) {
        if (condition && condition->dataChanged())
            return true;
    }
    // Read through the const lists: a loop over the returned copy would detach it, copying every entry.
    for (const LeadRuleConditionPtr& lrc : manager->leadRuleConditions().value(DprsTableManager::tableName())) {
        if (lrc && lrc->dataChanged())
            return true;
    }
    return manager->isChanged();
}

// Clears every mark dataHasChangedImpl() looks at. The result is what the manager's isChanged()
// still says afterwards; without a model or a manager it is false.
bool DprsEditor::resetAsSaved(RuleTableModel* model)
{
    if (!model)
        return false;
    const std::shared_ptr<RuleTableManager> manager = model->getRuleTableManager();
    if (manager) {
        for (const ConditionPtr& condition : manager->getConditions()) {
            if (condition)
                condition->dataChanged(false);
        }
    }
    // Done before the manager is tested, so the flag is cleared for a model without one as well.
    model->setModified(false);
    if (!manager)
        return false;
    manager->resetChanged();
    // Rule edits are saved too: no rule keeps its mark.
    bool stillChanged = false;
    for (const LeadRuleConditionPtr& lrc : manager->leadRuleConditions().value(DprsTableManager::tableName())) {
        if (lrc)
            lrc->dataChanged(false);
    }
    stillChanged = manager->isChanged();
    // Rows painted as changed are painted again.
    if (RuleTableView* view = viewShowing(model))
        view->viewport()->update();
    return stillChanged;
}

bool DprsEditor::applyTables(const QString& supplier, bool reset)
{
    bool applied = false;
    for (int type = 0; type < TypeCount; ++type) {
        RuleTableModel* model = mModels->model(supplier, ruleType(type));
        // Tables that are not loaded or not changed are passed over, so save() runs for changed
        // ones only.
        if (!model || !dataHasChangedImpl(model))
            continue;
        model->save(type, reset, supplier);
        // With reset false, this method leaves the modified flag as it is, and a later apply can
        // find the table again.
        if (reset) {
            model->setModified(false);
            if (RuleTableView* view = viewShowing(model))
                view->viewport()->update();
        }
        applied = true;
    }
    // Sent once per supplier: with two of the seven tables changed there are two saves and one
    // signal.
    if (applied)
        emit editCompleted(supplier);
    return applied;
}

void DprsEditor::apply(const QString& supplier, bool reset)
{
    // The applySupplier hook calls applyTables() directly, so there an exception reaches
    // EditorBehaviour, while here the error handler deals with it.
    runInErrorHandler([&] { applyTables(supplier, reset); });
}

void DprsEditor::applyEditorData()
{
    // Covers all defined suppliers with changes, not only the current one.
    for (const QString& name : service()->getSupplierNames(1)) {
        if (service()->isSupplierDefined(name) && dataHasChanged(name))
            apply(name, true);
    }
}

void DprsEditor::focusLostHelper()
{
    runInErrorHandler([&] {
        const KVX4DataDef::RuleType type = getCurrentType();
        // Without changes there is no save, so the tab slot can call this on every switch.
        if (!dataHasChanged(mCurrentSupplier, type))
            return;
        RuleTableView* currentView = getCurrentView();
        KVX4_CHECK(kModule, currentView != NULL);
        RuleTableModel* model = mModels->model(mCurrentSupplier, type);
        KVX4_CHECK(kModule, model != NULL);
        // Saved with reset false, and the modified flag is not cleared here.
        model->save(type, false, mCurrentSupplier);
    });
}

void DprsEditor::focusLost(int currentIndex)
{
    behaviour().focusLost(currentIndex);
}

// ---- suppliers

void DprsEditor::deleteSupplier(const QString& supplier)
{
    runInErrorHandler([&] {
        mModels->drop(supplier);
        // The set has to follow the models, or getTableModelMap() would go on asking for a
        // supplier that was dropped.
        mSuppliersWithModels.remove(supplier);
    });
}

void DprsEditor::renameSupplierInEditors(const QString& oldName, const QString& newName)
{
    runInErrorHandler([&] {
        // The first call that gets through moves all seven tables; the calls for the remaining
        // types then find only the new name and return.
        for (int type : kReloadOrder)
            renameSupplierInDprsEditor(oldName, newName, ruleType(type));
        // Changed after the tables have moved; a different current supplier is left alone.
        if (mCurrentSupplier == oldName)
            mCurrentSupplier = newName;
    });
}

void DprsEditor::renameSupplierInDprsEditor(const QString& oldName, const QString& newName,
                                            KVX4DataDef::RuleType type)
{
    if (!isDprsType(type) || oldName == newName)
        return;
    // A supplier's tables move together: the call of an earlier type moved this one too.
    if (!mModels->hasSupplier(oldName) && mModels->hasSupplier(newName))
        return;
    // Tables not made yet are made under the old name first, so that none stays behind.
    if (service()->isSupplierDefined(oldName)) {
        for (int other = 0; other < TypeCount; ++other)
            mModels->obtain(oldName, ruleType(other));
    }
    // Nothing was loaded under the old name, so there is nothing to move.
    if (!mModels->hasSupplier(oldName))
        return;
    mModels->rename(oldName, newName);
    mSuppliersWithModels.remove(oldName);
    mSuppliersWithModels.insert(newName);
}

void DprsEditor::updateSupplier(const QString&, const QString&, KVX4DataDef::RuleType)
{
}

// ---- classification changes

void DprsEditor::onParentEditor_cmpClassificationDataChanged(QString supplier)
{
    runInErrorHandler([&] {
        QStringList values;
        // A status other than 0 ends the update, and the columns keep their values.
        if (service()->getPackageTypeValues(values, supplier) != 0)
            return;
        QString column = QStringLiteral("Package Type");
        // Type 4, the holes table, is left out. Of the others, only loaded tables that have this
        // column get the new values.
        for (int type : {0, 1, 2, 3, 5, 6}) {
            RuleTableModel* model = mModels->model(supplier, ruleType(type));
            const std::shared_ptr<RuleTableManager> manager = model ? model->getRuleTableManager() : nullptr;
            if (!manager || manager->getColumnIndex(column) < 0)
                continue;
            manager->updateTermDefinition(column, values);
        }
    });
}

// ---- labels and units

void DprsEditor::setCountText()
{
    behaviour().setCountText();
}

QString DprsEditor::getCurrentSupplier()
{
    return mCurrentSupplier;
}

void DprsEditor::infoText(const QString& text)
{
    behaviour().infoText(text);
}


// ---- Test and Highlight

int DprsEditor::runDprsTest(KVX4DataDef::RuleType type)
{
    // The test runs for the service's active supplier, which need not be mCurrentSupplier. The
    // byte arrays are kept in variables because the pointers from constData() must stay valid
    // during the call.
    const QByteArray supplier = service()->getActiveSupplierName().toLocal8Bit();
    const QByteArray typeName = KVX4DataDef::Database::dprsType2Name(type).toLocal8Bit();
    const int status = kvx4__proxybase_dprs_run_test(supplier.constData(), typeName.constData());
    if (status != 0)
        gen__log_status_check(status, kModule, __LINE__);
    return status;
}

void DprsEditor::on_testButton_clicked()
{
    runInErrorHandler([&] {
        // Pending edits are applied before the test starts, those of other suppliers included.
        if (editorDataChanged())
            applyEditorData();
        const int status = runDprsTest(getCurrentType());
        // runDprsTest() only logs a failure and returns its status; the throw passes it to the
        // error handler.
        if (status != 0)
            throw InternalException(status);
    });
}

void DprsEditor::on_highLightButton_clicked()
{
    runInErrorHandler([&] {
        const QString supplier = service()->getActiveSupplierName();
        const KVX4DataDef::RuleType type = getCurrentType();
        // Uses the active supplier, as the test call does, and makes its table if it is not loaded
        // yet.
        RuleTableModel* model = getTableModel(supplier, type);
        if (model && model->isModified()) {
            model->save(type, false, supplier);
            // Cleared by hand, since the save above ran with reset false.
            model->setModified(false);
        }
        runDprsTestHighlight();
    });
}

void DprsEditor::runDprsTestHighlight()
{
    RuleTableView* view = getCurrentView();
    if (!view || !view->model() || !view->selectionModel())
        return;
    // selectedRows() reports a row only if all its columns are selected. With none or several such
    // rows the method ends quietly, because the test takes a single condition.
    const QModelIndexList rows = view->selectionModel()->selectedRows(0);
    if (rows.size() != 1)
        return;
    auto* dataModel = qobject_cast<RuleTableModel*>(view->getSourceModel());
    KVX4_CHECK(kModule, dataModel != NULL);
    const std::shared_ptr<RuleTableManager> manager = dataModel->getRuleTableManager();
    KVX4_CHECK(kModule, manager != NULL);

    // The view's rows are sorted and filtered, the manager's list is not: the first row on screen
    // may be row 7 of the list. Only the source index fits the list.
    const QModelIndex source = ValueText::sourceIndex(rows.first());
    const LeadRuleConditionList list = manager->getLeadRuleConditions(DprsTableManager::tableName());
    if (source.row() < 0 || source.row() >= list.size() || !list.at(source.row()))
        return;
    // The rule is passed on by its name, so the row's position does not matter to the call below.
    const QByteArray condition = list.at(source.row())->getName().toLocal8Bit();
    const QByteArray typeName = KVX4DataDef::Database::dprsType2Name(getCurrentType()).toLocal8Bit();
    const QByteArray supplier = service()->getActiveSupplierName().toLocal8Bit();
    const int status = kvx4__proxybase_cond_dprs_run_test(supplier.constData(), typeName.constData(),
                                                          condition.constData());
    KVX4_CHECK_TEXT(kModule, status == 0, "status == E_OK");
}

} // namespace KVX4RuleTable
