/*
 * Assembles a working rule table editor from a view, two labels, a filter and a set of models kept
 * per supplier. showSupplier() is the main path: registerModel() obtains the model, which mModels
 * builds through the factory, then the filter is applied and the view receives the proxy.
 * applySupplier() finds the model the same way, saves it and announces the edit. Public counters
 * and lists record calls along these paths for tests to check. Set a delegate with
 * installDelegate() before the first supplier is shown.
 */
#include "testeditors.h"

#include <error_reports.h>
#include <gen_services.h>
#include <kvx4_datadef.h>
#include <kvx4_modules.h>
#include <rulefilter.h>
#include <ruletableitemdelegate.h>
#include <ruletablemodel.h>
#include <ruletablesortfilterproxymodel.h>
#include <ruletableview.h>
#include <suppliermodels.h>

#include <QLabel>
#include <QVBoxLayout>

namespace TestSupport {

using namespace KVX4RuleTable;

EditorConstants HarnessEditor::defaultConstants()
{
    EditorConstants constants;
    constants.ownPageIndex = OwnPage;
    constants.saveKind = KVX4DataDef::SaveClassification;
    constants.module = Module::RuleTableWidgets;
    constants.questionNumber = 1656;
    constants.countNumber = 1550;
    constants.countAfterFilterLine = true;
    constants.lenientUnitsProvider = true;
    return constants;
}

HarnessEditor::HarnessEditor(const QString& tableName, Factory factory, const EditorConstants& constants,
                             QWidget* parent)
    : RuleTableEditor(parent)
    , mTableName(tableName)
{
    mFilter = new RuleFilter();
    mModels = new SupplierModels(this, [this, factory](const QString& supplier, KVX4DataDef::RuleType) {
        std::unique_ptr<RuleTableModel> model = factory(this, supplier);
        // A new model is filtered before it is handed over, while a null from the factory is
        // passed on as it is.
        if (model)
            mFilter->applyToModel(model.get(), supplier, mTableName, false);
        return model;
    });
    // Each new proxy gets two testers, one on its source model and one on itself, so a broken
    // model signal on either level is reported as a test failure.
    connect(mModels, &SupplierModels::proxyCreated, this, [this](RuleTableSortFilterProxyModel* proxy) {
        using Mode = QAbstractItemModelTester::FailureReportingMode;
        mTesters.push_back(std::make_unique<QAbstractItemModelTester>(proxy->sourceModel(), Mode::QtTest));
        mTesters.push_back(std::make_unique<QAbstractItemModelTester>(proxy, Mode::QtTest));
    });

    EditorHooks hooks;
    // The behaviour object acts on this editor through these hooks; this one calls applySupplier()
    // directly, without the error handler that applyAndReset() puts around it.
    hooks.applySupplier = [this](const QString& supplier, bool reset) { applySupplier(supplier, reset); };
    hooks.reloadTable = [this](const QString& supplier) { showSupplier(supplier); };
    hooks.pageApplied = [this](const QString& supplier) { emit editCompleted(supplier); };
    setBehaviour(std::make_unique<EditorBehaviour>(this, constants, mModels, std::move(hooks)));

    auto* layout = new QVBoxLayout(this);
    mInfoLabel = new QLabel(this);
    mCountLabel = new QLabel(this);
    mView = new RuleTableView(this);
    layout->addWidget(mInfoLabel);
    layout->addWidget(mCountLabel);
    layout->addWidget(mView);
    behaviour().setInfoLabel(mInfoLabel);
    behaviour().setCountLabel(mCountLabel);
    mView->setName(tableName);
    mView->setEditor(this);
    mView->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                           | QAbstractItemView::AnyKeyPressed);
    mModels->watchView(mView);

    // String-based connections are matched at run time, so renaming a slot or changing its
    // parameters still compiles and merely prints a warning when connecting.
    connect(mView, SIGNAL(filterableItemListRequest(int, QStringList&)), this,
            SLOT(onRuleTableView_filterableItemListRequest(int, QStringList&)));
    connect(mView, SIGNAL(sortColumnRequest(int, int)), this, SLOT(onRuleTableView_sortColumnRequest(int, int)));
    connect(mView, SIGNAL(filterChangedNotification(int, QStringList&)), this,
            SLOT(onRuleTableView_filterChangedNotification(int, QStringList&)));
    connect(mView, SIGNAL(filterClearedNotification(int)), this, SLOT(onRuleTableView_filterClearedNotification(int)));
}

HarnessEditor::~HarnessEditor()
{
    // Child widgets outlive this body, so the view must let go of its proxy before the models are
    // deleted. The filter goes last because the factory lambda given to mModels uses it.
    mView->setModel(nullptr);
    delete mModels;
    delete mFilter;
}

void HarnessEditor::infoText(const QString& text)
{
    behaviour().infoText(text);
}

bool HarnessEditor::dataHasChanged(const QString& supplier)
{
    RuleTableModel* model = mModels->model(supplier, getCurrentType());
    // A supplier without a model counts as unchanged.
    return model && dataHasChangedImpl(model);
}

RuleTableModel* HarnessEditor::getTableModel(const QString& supplier, KVX4DataDef::RuleType)
{
    // Counts requests arriving through this interface; showSupplier() and applySupplier() call
    // registerModel() directly and leave the number alone.
    ++tableModelRequests;
    return registerModel(supplier);
}

RuleTableSortFilterProxyModel* HarnessEditor::getProxyTableModel(const QString& supplier)
{
    return mModels->proxy(supplier, getCurrentType());
}

void HarnessEditor::deleteSupplier(const QString& supplier)
{
    mModels->drop(supplier);
}

void HarnessEditor::renameSupplierInEditors(const QString& oldName, const QString& newName)
{
    mModels->rename(oldName, newName);
}

void HarnessEditor::updateTableForSupplier(const QString& supplier)
{
    // Suppliers that have no model yet are skipped; for others this also switches the view to
    // them, even if a different supplier was on display.
    if (hasModel(supplier))
        showSupplier(supplier);
}

void HarnessEditor::updateFilterWidget(RuleTableView* view)
{
    // Each completed showSupplier() adds one here as well, so tests should compare against a count
    // taken beforehand.
    ++updateFilterWidgetCalls;
    RuleTableEditor::updateFilterWidget(view);
}

RuleTableModel* HarnessEditor::registerModel(const QString& supplier)
{
    // The typed null is the fallback result after an error, so callers have to check the pointer.
    return runInErrorHandler([&] { return mModels->obtain(supplier, getCurrentType()); },
                             static_cast<RuleTableModel*>(nullptr));
}

bool HarnessEditor::hasModel(const QString& supplier) const
{
    return mModels->hasSupplier(supplier);
}

bool HarnessEditor::showSupplier(const QString& supplier)
{
    return runInErrorHandler([&] {
        RuleTableModel* model = registerModel(supplier);
        // Leaving before anything is touched keeps the previous supplier and its table on display.
        if (!model)
            return false;
        mCurrentSupplier = supplier;
        // Painting is held back while the view briefly has no model. Detaching first also means
        // the filter is applied while the view is not attached.
        mView->setUpdatesEnabled(false);
        mView->setModel(nullptr);
        mFilter->applyToModel(model, supplier, mTableName, false);
        mView->setModel(getProxyTableModel(supplier));
        mView->createContextMenu();
        setUnitsProvider(mView, this);
        mView->setUpdatesEnabled(true);
        // Columns are measured only now, since the cell texts depend on the filtered rows and on
        // the units provider set above.
        mView->resizeColumnsToContents();
        updateFilterWidget(mView);
        setCountText();
        return true;
    }, false);
}

void HarnessEditor::setRuleFilter(const QString& text)
{
    // Empty text switches the filter off. This method changes only the filter object;
    // showSupplier() is what applies it to a supplier's model.
    if (text.isEmpty()) {
        mFilter->setEnabled(false);
        return;
    }
    mFilter->setFilter(text, QString());
    mFilter->setEnabled(true);
}

void HarnessEditor::focusLost(int currentIndex)
{
    focusLostCalls << currentIndex;
    behaviour().focusLost(currentIndex);
}

void HarnessEditor::applyAndReset(const QString& supplier, bool reset)
{
    runInErrorHandler([&] { applySupplier(supplier, reset); });
}

void HarnessEditor::setSupplierRequestSlot(const QString& supplier)
{
    showSupplier(supplier);
}

void HarnessEditor::applySupplier(const QString& supplier, bool reset)
{
    RuleTableModel* model = registerModel(supplier);
    KVX4_CHECK(Module::RuleTableWidgets, model != NULL);
    model->save(getCurrentType(), reset, supplier);
    // Listed and announced only once save() has returned, so an error thrown while saving leaves
    // no entry.
    appliedSuppliers << supplier;
    emit editCompleted(supplier);
}

HarnessEditor::Factory modelFactory(ModelMaker make)
{
    return [make](HarnessEditor* editor, const QString& supplier) -> std::unique_ptr<RuleTableModel> {
        std::unique_ptr<RuleTableModel> model = make(editor);
        // createManager() has to succeed first, because the manager fetched below receives the
        // editor as its units provider too. Either failure gives null, which registerModel()
        // callers must handle.
        if (!model || !model->createManager(supplier))
            return nullptr;
        model->setUnitsProvider(editor);
        model->getRuleTableManager()->setUnitsProvider(editor);
        return model;
    };
}

void installDelegate(HarnessEditor& editor, RuleTableItemDelegate* delegate)
{
    // The view does not take ownership of a delegate, so the caller must give it a parent or keep
    // it alive as long as the view.
    editor.view()->setItemDelegate(delegate);
    delegate->setEditor(&editor);
    // Hints go straight to the label and bypass infoText().
    QObject::connect(delegate, SIGNAL(infoTextUpdate(QString)), editor.infoLabel(), SLOT(setText(QString)));
}

} // namespace TestSupport
