/*
 * Shows and edits the soldering rules of one supplier at a time, in one tab for each level. A
 * supplier has one model and one proxy, kept in mModels and built by makeModel when first asked
 * for; the level views share that proxy. Changes of tab, supplier and filter text meet in
 * updateTable, which binds the model to the level's table, puts the proxy into the views and then
 * refreshes the labels. mCurrentSupplier says whose rules are on show and is set before a load,
 * because the labels follow it. mChangingTab and mQuietRegistration are held while the code itself
 * moves the tab or registers several models, so that neither starts a load of its own.
 */
#include "solderingeditor.h"

#include "editorbehaviour.h"
#include "error_reports.h"
#include "kvx4_modules.h"
#include "listfilterforfilterabletable.h"
#include "rulefilter.h"
#include "ruletablemanager.h"
#include "ruletablemodel.h"
#include "ruletablesortfilterproxymodel.h"
#include "ruletableview.h"
#include "solderingitemdelegate.h"
#include "solderingmanager.h"
#include "solderingtablemodel.h"
#include "suppliermodels.h"
#include "updatesoff.h"
#include "ui_SolderingEditor.h"

#include <datadef_proxybase.h>
#include <gen_checks.h>
#include <gen_nls.h>
#include <singletone_manager.h>

#include <QHeaderView>
#include <QScopedValueRollback>
#include <QLabel>
#include <QTabWidget>

namespace KVX4RuleTable {

namespace {

constexpr const char* kModule = Module::RuleTableWidgets;
constexpr KVX4DataDef::RuleType kRuleType = KVX4DataDef::SolderingRules;
// Message keys of the editor's own texts.
constexpr int kCountNumber = 2227;
constexpr int kNoRulesNumber = 2229;

KVX4DataDef::SingleToneManager* service()
{
    return KVX4DataDef::SingleToneManager::GetInstance();
}

// The position of a name in this list is its level's number and its tab's index. getActiveTabName
// and getRuleTableView convert in opposite directions by it, so the list, the level enum and the
// tabs must keep the same order.
const QStringList& levelNames()
{
    return SolderingManager::levelTableNames();
}

EditorConstants solderingConstants()
{
    EditorConstants c;
    c.ownPageIndex = SolderingEditor::OwnPageIndex;
    c.saveKind = KVX4DataDef::SaveSoldering;
    c.module = kModule;
    c.questionNumber = 2424;
    c.countNumber = kCountNumber;
    c.countAfterFilterLine = false;
    c.saveOnlyWhenChanged = true;
    c.unitsNeedView = true;
    c.lenientUnitsProvider = false;
    c.filterLineChecksProxy = false;
    return c;
}

} // namespace

// ---- construction

SolderingEditor::SolderingEditor(QWidget* parent, Qt::WindowFlags flags)
    : RuleTableEditor(parent, flags)
    , mModels(new SupplierModels(this, [this](const QString& supplier, KVX4DataDef::RuleType) { return makeModel(supplier); }))
    , ui(std::make_unique<Ui::SolderingEditor>())
{
    // The hooks are how the shared behaviour calls back into this editor to save a supplier or
    // load it again; they capture this, so they must not be called once the editor is gone.
    EditorHooks hooks;
    hooks.applySupplier = [this](const QString& supplier, bool reset) { applySupplier(supplier, reset); };
    hooks.reloadTable = [this](const QString& supplier) { reloadTable(supplier); };
    setBehaviour(std::make_unique<EditorBehaviour>(this, solderingConstants(), mModels, std::move(hooks)));
    // The filter must exist before init(), because makeModel applies it to each model it builds.
    // The editor owns it and deletes it in the destructor.
    mFilter = new RuleFilter(QString());
    {
        // The form's own page change is no tab change of the editor.
        const QScopedValueRollback<bool> building(mChangingTab, true);
        ui->setupUi(this);
    }
    setWindowTitle(gen__nls_message(kModule, 138, "Form"));
    ui->rulesInfoLabel->setText(gen__nls_message(kModule, 139, "TextLabel"));
    ui->clearFilterToolButton->setToolTip(gen__nls_message(kModule, 141, "Clear all filters"));
    ui->solderingTabWidget->setTabText(LevelA, gen__nls_message(kModule, 144, "Level A"));
    ui->solderingTabWidget->setTabText(LevelB, gen__nls_message(kModule, 145, "Level B"));
    ui->solderingTabWidget->setTabText(LevelC, gen__nls_message(kModule, 146, "Level C"));
    // Runs last: it needs the behaviour, the filter and the form's widgets, and it already loads
    // the first supplier.
    init(parent);
}

SolderingEditor::~SolderingEditor()
{
    // The views let go of the proxy before the proxies go with the editor's children.
    for (int level = LevelA; level <= LevelC; ++level)
        levelView(level)->setModel(nullptr);
    // The models go by hand while the form and the filter that was applied to them still exist.
    delete mModels;
    mModels = nullptr;
    delete mFilter;
    mFilter = nullptr;
}

// Gives null for an index that is no level, such as the -1 a tab widget reports when it has no
// current tab. Callers that pass on the current index have to allow for that.
RuleTableView* SolderingEditor::levelView(int level) const
{
    switch (level) {
    case LevelA:
        return ui->solderingTableView_LevelA;
    case LevelB:
        return ui->solderingTableView_LevelB;
    case LevelC:
        return ui->solderingTableView_LevelC;
    default:
        return nullptr;
    }
}

// Sets up the views and labels first and loads models afterwards, since loading writes into both.
void SolderingEditor::init(QWidget*)
{
    const QStringList names = service()->getSupplierNames(1);
    // The delegates come first so that loading a table hands them the units provider.
    const QString tip =
        gen__nls_message(kModule, 1875, "Press arrow up/down to edit next row value, Tab to edit next cell value");
    for (int level = LevelA; level <= LevelC; ++level) {
        RuleTableView* view = levelView(level);
        mDelegates[level] = new SolderingItemDelegate(this, view);
        behaviour().attachView(view, levelNames().at(level), mDelegates[level], tip);
    }
    behaviour().setInfoLabel(ui->rulesInfoLabel);
    behaviour().addCountAndUnitsLabels(ui->gridLayout, 3, 1);
    // The information label shows entry hints only; it starts empty.
    infoText(QString());

    initSolderingTableModels(names);
    // With no supplier nothing above has chosen a tab. The guard keeps the tab's slot from running
    // a load for an empty supplier name.
    if (mCurrentSupplier.isEmpty()) {
        const QScopedValueRollback<bool> quiet(mChangingTab, true);
        ui->solderingTabWidget->setCurrentIndex(LevelA);
    }
    setCountText();
}

void SolderingEditor::initSolderingTableModels(QStringList suppliers)
{
    // Leaves mCurrentSupplier empty, which init() takes as the sign that nothing was loaded.
    if (suppliers.isEmpty())
        return;
    {
        // Registering loads nothing yet: the first supplier is loaded once, below.
        const QScopedValueRollback<bool> quiet(mQuietRegistration, true);
        for (const QString& supplier : qAsConst(suppliers)) {
            if (service()->isSupplierDefined(supplier))
                registerSolderingModel(supplier);
        }
    }
    // The first name becomes current even if it got no model. For the names S1 and S2 with S1
    // undefined, only S2 is registered, yet S1 is current and initSolderingTable shows the message
    // for a supplier without rules.
    mCurrentSupplier = suppliers.first();
    initSolderingTable(mCurrentSupplier, false);
}

void SolderingEditor::initSolderingTable(const QString& supplier, bool reset)
{
    runInErrorHandler([&] {
        // Every load shows the proxy in all three views, so loading Level A alone leaves the same
        // state as loading each level in turn.
        initSolderingTableHelper(supplier, LevelA, reset);
        // Without a model the helper returned early and moved no tab, so the Level A tab and the
        // empty state are set here. The guard matters because the tab's slot would otherwise call
        // updateTable as well.
        if (!containSolderingTableModel(supplier)) {
            mCurrentSupplier = supplier;
            const QScopedValueRollback<bool> quiet(mChangingTab, true);
            ui->solderingTabWidget->setCurrentIndex(LevelA);
            showWithoutRules();
        }
        setFilterForLeadType(supplier);
    });
}

// Makes the supplier current, empties the level's view and leaves the loading to the tab slot. It
// must not be called while mChangingTab is set: the slot would return at once and the view would
// stay without a model.
void SolderingEditor::initSolderingTableHelper(const QString& supplier, IPCLevel level, bool)
{
    if (!containSolderingTableModel(supplier))
        return;
    // Set before the slot is called, because the slot takes no supplier and loads whichever one is
    // current.
    mCurrentSupplier = supplier;
    RuleTableModel* model = getTableModel(supplier, kRuleType);
    KVX4_CHECK(kModule, model != NULL);
    RuleTableView* view = levelView(level);
    if (!view)
        view = levelView(LevelA);
    {
        const UpdatesOff updatesOff(view);
        view->setModel(nullptr);
    }
    on_solderingTabWidget_currentChanged(level);
}

// Fills the picture filter for the LeadType column. It does nothing for a supplier without a
// model, so that a later supplier with one can still fill it.
void SolderingEditor::setFilterForLeadType(const QString& supplier)
{
    if (!containSolderingTableModel(supplier))
        return;
    // Filled once, by the first supplier shown that has a model.
    if (ui->listFilterWidget->view())
        return;
    mCurrentSupplier = supplier;
    RuleTableModel* model = getTableModel(supplier, kRuleType);
    KVX4_CHECK(kModule, model != NULL);

    const QString langData = KVX4DataDef::SingleToneManager::getLangDataPath();
    // With a language data path of /lang this gives /lang/all/qbx/display_names/ltype_, and the
    // next prefix differs only in its descriptions folder.
    const QString namesPrefix =
        QStringLiteral("%1/%2/%3/ltype_").arg(langData, QStringLiteral("all/qbx"), QStringLiteral("display_names"));
    const QString descriptionsPrefix =
        QStringLiteral("%1/%2/%3/ltype_").arg(langData, QStringLiteral("all/qbx"), QStringLiteral("descriptions"));
    const QString picturePrefix = QStringLiteral("%1%2").arg(QStringLiteral(":/Resources/Resources/"), QStringLiteral("ltypes/"));
    const QStringList items{QStringLiteral("A-Post Terminal"), QStringLiteral("B-Ball"),     QStringLiteral("C-C Bend"),
                            QStringLiteral("F-Flat"),          QStringLiteral("G-Gullwing"), QStringLiteral("J-J Bend"),
                            QStringLiteral("L-L Bend"),        QStringLiteral("M-Column"),   QStringLiteral("N-No Lead"),
                            QStringLiteral("R-Wraparound"),    QStringLiteral("S-S Bend"),   QStringLiteral("U-J Inverted")};
    const QString pictureSuffixes = QStringLiteral(".jpg");

    const std::shared_ptr<RuleTableManager> manager = model->getRuleTableManager();
    if (!manager)
        return;
    const int column = manager->getColumnIndex(QStringLiteral("LeadType"));
    // A table without this column leaves the filter unfilled, as a missing manager does; a
    // negative index must not reach loadFilterItems.
    if (column < 0)
        return;
    // One filter widget serves the three tabs: it is loaded with the Level A view and then
    // connected to the other two.
    ui->listFilterWidget->loadFilterItems(levelView(LevelA), column, namesPrefix, descriptionsPrefix, picturePrefix,
                                          items, pictureSuffixes);
    ui->listFilterWidget->connectToView(levelView(LevelB));
    ui->listFilterWidget->connectToView(levelView(LevelC));
}

ListFilterForFilterableTable* SolderingEditor::listFilter() const
{
    return ui->listFilterWidget;
}

QTabWidget* SolderingEditor::tabWidget() const
{
    return ui->solderingTabWidget;
}

SolderingItemDelegate* SolderingEditor::delegate(IPCLevel level) const
{
    return level >= LevelA && level <= LevelC ? mDelegates[level] : nullptr;
}

// ---- level tabs

void SolderingEditor::on_solderingTabWidget_currentChanged(int index)
{
    // Reached while the code moves the tab itself; whoever set the flag does the loading.
    if (mChangingTab)
        return;
    {
        // The currentChanged of this index change loads nothing: the view is loaded once, below.
        const QScopedValueRollback<bool> changing(mChangingTab, true);
        ui->solderingTabWidget->setCurrentIndex(index);
    }
    // Asked for after the index change, so this is the view of the new tab. If the index was
    // already current, as when a user clicked the tab, the change above has no effect and the load
    // still happens here.
    RuleTableView* view = getCurrentView();
    updateTable(view, mCurrentSupplier, false);
    // Only a supplier with a model has filters to show; asking for one would try to build it.
    if (view && containSolderingTableModel(mCurrentSupplier))
        redrawFilterHeaders(view);
}

void SolderingEditor::on_tabWidget_currentChanged(int index)
{
    on_solderingTabWidget_currentChanged(index);
}

// Gives an empty name when there is no form or no level tab is current; makeModel then falls back
// to the first level.
QString SolderingEditor::getActiveTabName()
{
    const int index = ui ? ui->solderingTabWidget->currentIndex() : -1;
    return index >= LevelA && index <= LevelC ? levelNames().at(index) : QString();
}

RuleTableView* SolderingEditor::getCurrentView()
{
    return ui ? levelView(ui->solderingTabWidget->currentIndex()) : nullptr;
}

// An unknown name gives -1 from indexOf and so a null view.
RuleTableView* SolderingEditor::getRuleTableView(QString name)
{
    const int level = levelNames().indexOf(name);
    return level >= 0 ? levelView(level) : nullptr;
}

// ---- supplier models

bool SolderingEditor::containSolderingTableModel(const QString& supplier)
{
    return mModels->contains(supplier, kRuleType);
}

// Returns the supplier's model, building it on first use, or null when building fails. A model
// that already exists is returned without touching the views; this also ends the recursion, since
// updateTableForSupplier leads back here through updateTable and getTableModel.
RuleTableModel* SolderingEditor::registerSolderingModel(const QString& supplier)
{
    if (RuleTableModel* existing = mModels->model(supplier, kRuleType))
        return existing;
    // obtain() reaches makeModel through the factory given in the constructor. A check that fails
    // there ends in the error handler, and the result is the null pointer given as fallback.
    RuleTableModel* model =
        runInErrorHandler([&] { return mModels->obtain(supplier, kRuleType); }, static_cast<RuleTableModel*>(nullptr));
    // Only the supplier on show (or the first one) is loaded into the views; the factory bound any other
    // supplier's model to its table without taking the views away from the supplier on show.
    if (model && !mQuietRegistration && (mCurrentSupplier.isEmpty() || mCurrentSupplier == supplier))
        updateTableForSupplier(supplier);
    return model;
}

// Builds a model ready to show: its manager is created, both get the units provider, and the
// filter binds it to a level's table. Ownership passes to the caller.
std::unique_ptr<RuleTableModel> SolderingEditor::makeModel(const QString& supplier)
{
    auto solderingTableModel = std::make_unique<SolderingTableModel>(this);
    const bool ok = solderingTableModel->createManager(supplier);
    // A broken file was reported by the model, naming it; a missing one fails the check.
    if (!ok && service()->hasLoadError(supplier, kRuleType))
        return nullptr;
    KVX4_CHECK(kModule, ok == true);
    solderingTableModel->setUnitsProvider(this);
    solderingTableModel->getRuleTableManager()->setUnitsProvider(this);
    const QString level = getActiveTabName();
    // Binds the model to the level whose tab is open, so that a supplier loaded in the background
    // starts at the level the user is looking at.
    mFilter->applyToModel(solderingTableModel.get(), supplier, level.isEmpty() ? levelNames().first() : level, false);
    return solderingTableModel;
}

// Asking builds a missing model, which may report an error and load the views. Code that only
// wants to know whether there is one calls containSolderingTableModel first. The rule type is
// ignored, as this editor has just one.
RuleTableModel* SolderingEditor::getTableModel(const QString& supplier, KVX4DataDef::RuleType)
{
    return registerSolderingModel(supplier);
}

RuleTableSortFilterProxyModel* SolderingEditor::getProxyTableModel(const QString& supplier)
{
    return mModels->proxy(supplier, kRuleType);
}

// Never returns null: a missing model or manager fails a check, so callers need an error handler
// around them.
std::shared_ptr<RuleTableManager> SolderingEditor::getRuleTableManager(const QString& supplier)
{
    RuleTableModel* model = registerSolderingModel(supplier);
    KVX4_CHECK(kModule, model != NULL);
    std::shared_ptr<RuleTableManager> cmpClassMngr = model->getRuleTableManager();
    KVX4_CHECK(kModule, cmpClassMngr.get() != NULL);
    return cmpClassMngr;
}

std::shared_ptr<RuleTableManager> SolderingEditor::getSolderingRuleTableManager(const QString& supplier)
{
    RuleTableModel* model = getTableModel(supplier, kRuleType);
    KVX4_CHECK(kModule, model != NULL);
    std::shared_ptr<RuleTableManager> ruleTableMngr = model->getRuleTableManager();
    KVX4_CHECK(kModule, ruleTableMngr.get() != NULL);
    return ruleTableMngr;
}

bool SolderingEditor::dataHasChanged(const QString& supplier)
{
    // Only a supplier with a model can hold edits; asking builds none.
    if (!containSolderingTableModel(supplier))
        return false;
    RuleTableModel* model = registerSolderingModel(supplier);
    KVX4_CHECK(kModule, model != NULL);
    return dataHasChangedImpl(model);
}

void SolderingEditor::updateSupplier(const QString&, const QString&)
{
}

// Makes the supplier current and shows it from Level A. A supplier without a model changes
// nothing, not even the tab.
void SolderingEditor::updateTableForSupplier(const QString& supplier)
{
    runInErrorHandler([&] {
        if (!containSolderingTableModel(supplier))
            return;
        mCurrentSupplier = supplier;
        {
            const QScopedValueRollback<bool> quiet(mChangingTab, true);
            ui->solderingTabWidget->setCurrentIndex(LevelA);
        }
        // The view of the tab shown: the model ends bound to "LevelA".
        updateTable(getCurrentView(), supplier, false);
    });
}

// Loads a supplier into the given view and brings the other levels along. The order is fixed:
// detach the view, bind the model to the view's table, attach the proxy again, then fit the
// columns and refresh the labels.
void SolderingEditor::updateTable(RuleTableView* view, const QString& supplier, bool reset)
{
    runInErrorHandler([&] {
        if (!view)
            return;
        // The view's name is the name of its level's table, and the model is bound by it below.
        const QString tableName = view->getName();
        if (!containSolderingTableModel(supplier)) {
            // A supplier that is not on show can lack a model without disturbing the views of the
            // one that is.
            if (supplier == mCurrentSupplier)
                showWithoutRules();
            return;
        }
        RuleTableSortFilterProxyModel* proxy = getProxyTableModel(supplier);
        {
            // Keeps the view from painting its empty state between the detaching and the new
            // proxy.
            const UpdatesOff updatesOff(view);
            view->setModel(nullptr);
            RuleTableModel* model = getTableModel(supplier, kRuleType);
            KVX4_CHECK(kModule, model != NULL);
            mFilter->applyToModel(model, supplier, tableName, reset);
            // All three levels show the supplier: a row dragged at one level moves at the others.
            for (int level = LevelA; level <= LevelC; ++level) {
                RuleTableView* other = levelView(level);
                // A tab change within one supplier finds the other two views already on this proxy
                // and rebinds just the given one; a change of supplier rebinds all three.
                if (other == view || other->model() == proxy)
                    continue;
                const UpdatesOff otherOff(other);
                behaviour().showProxy(other, proxy);
            }
            behaviour().showProxy(view, proxy);
        }
        behaviour().fitLoadedTable(view);
        // The count, the message strip and the filter belong to the supplier on show, so a load
        // for a different one stops here.
        if (supplier != mCurrentSupplier)
            return;
        // The strip follows the table the view shows by itself.
        behaviour().clearWithoutRules();
        setCountText();
        setFilterForLeadType(supplier);
    });
}

// Empties the views and says why. The models of other suppliers stay registered and can be shown
// again.
void SolderingEditor::showWithoutRules()
{
    for (int level = LevelA; level <= LevelC; ++level) {
        RuleTableView* view = levelView(level);
        if (view->model()) {
            const UpdatesOff updatesOff(view);
            view->setModel(nullptr);
        }
    }
    // For a supplier S1 the text begins: The soldering rules of supplier "S1" could not be loaded.
    // With no current supplier there is no name to put in, so no message is set.
    if (!mCurrentSupplier.isEmpty())
        behaviour().setWithoutRules(gen__nls_message(kModule, kNoRulesNumber,
                                                     "The soldering rules of supplier \"%1\" could not be loaded; "
                                                     "the log names the file and the position")
                                        .arg(mCurrentSupplier));
    setCountText();
}

// Points the model behind the current view at a supplier's table; an empty name means the current
// supplier. The view must already show a RuleTableModel, otherwise the cast gives null and the
// check fails.
void SolderingEditor::setModelData(const QString& supplier)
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
    });
}

void SolderingEditor::renameSupplierInEditors(const QString& oldName, const QString& newName)
{
    runInErrorHandler([&] {
        if (!containSolderingTableModel(oldName) || oldName == newName)
            return;
        // A model registered under the new name gives way.
        mModels->rename(oldName, newName);
        if (mCurrentSupplier == oldName) {
            // Has to come before updateTable, which treats a name other than the current one as a
            // background supplier and would leave the labels alone.
            mCurrentSupplier = newName;
            // The model is bound again under the name it is now shown with.
            updateTable(getCurrentView(), newName, false);
        }
    });
}

void SolderingEditor::deleteSupplier(const QString& supplier)
{
    runInErrorHandler([&] {
        mModels->drop(supplier);
        // mCurrentSupplier keeps the dropped name, so the message can still name it.
        if (supplier == mCurrentSupplier)
            showWithoutRules();
    });
}

void SolderingEditor::reloadTable(const QString& supplier)
{
    // A supplier whose edits were discarded gets its model back from the stored rule set; one without
    // soldering rules is not asked for them again.
    if (!containSolderingTableModel(supplier) && service()->isSupplierDefined(supplier)
        && service()->getSolderingRuleSet(supplier)) {
        // Set first so that registerSolderingModel sees the supplier as the one on show and loads
        // the views itself, which is why success returns at once. If it fails, updateTable below
        // finds no model for the current supplier and shows the message instead.
        mCurrentSupplier = supplier;
        if (registerSolderingModel(supplier))
            return;
    }
    updateTable(getCurrentView(), supplier, false);
}

// Builds the new supplier's model at once. The views change only if no supplier is on show yet or
// this one is already current.
void SolderingEditor::supplierCreatedSlot(const QString& supplier)
{
    registerSolderingModel(supplier);
}

void SolderingEditor::setFilter(const QString& text)
{
    // An empty text switches the filter off rather than filtering for nothing.
    if (!text.isEmpty()) {
        mFilter->setFilter(text, QString());
        mFilter->setEnabled(true);
    } else {
        mFilter->setEnabled(false);
    }
    RuleTableView* currentView = getCurrentView();
    if (!KVX4_SOFT_CHECK(kModule, currentView != 0))
        return;
    // The filter takes effect by loading again, and only for the supplier on show; models of other
    // suppliers get it when updateTable next loads them.
    updateTable(currentView, mCurrentSupplier, false);
}

// ---- applying

void SolderingEditor::applySupplier(const QString& supplier, bool)
{
    RuleTableView* currentView = getCurrentView();
    KVX4_CHECK(kModule, currentView != NULL);
    // The current view must be one of the level tables; the condition below can never hold, so any
    // other name fails the check before anything is saved.
    if (!levelNames().contains(currentView->getName()))
        KVX4_CHECK(kModule, 1 != 1);
    RuleTableModel* model = getTableModel(supplier, kRuleType);
    KVX4_CHECK(kModule, model != NULL);
    // Saving applies all three level tables; the rows keep their change marks.
    model->save(kRuleType, false, supplier);
    // Sent after the save, so that receivers run once the rules have been applied.
    emit editCompleted(supplier);
}

void SolderingEditor::applyAndReset(const QString& supplier, bool reset)
{
    // applySupplier has no error handler of its own; this entry point adds one, while the hook set
    // in the constructor calls applySupplier directly.
    runInErrorHandler([&] { applySupplier(supplier, reset); });
}

// ---- overrides of the base

QString SolderingEditor::getCurrentSupplier()
{
    return mCurrentSupplier;
}

KVX4DataDef::RuleType SolderingEditor::getCurrentType()
{
    return kRuleType;
}

void SolderingEditor::infoText(const QString& text)
{
    behaviour().infoText(text);
}

// ---- slots of the host

void SolderingEditor::focusLost(int currentIndex)
{
    behaviour().focusLost(currentIndex);
}

// The name sent along is ignored: the current supplier is loaded again into the current view.
void SolderingEditor::setSupplierRequestSlot(const QString&)
{
    updateTable(getCurrentView(), mCurrentSupplier, false);
}

void SolderingEditor::on_testButton_clicked()
{
    runInErrorHandler([&] {
        // The byte arrays are named variables because the call below takes bare pointers into
        // them, which must stay valid until it returns.
        const QByteArray supplier = service()->getActiveSupplierName().toLocal8Bit();
        const QByteArray argument = service()->getTestArgument(QString()).toLocal8Bit();
        const int status = kvx4__proxybase_set_package_type(supplier.constData(), argument.constData());
        KVX4_STATUS_CHECK(kModule, status);
    });
}

} // namespace KVX4RuleTable
