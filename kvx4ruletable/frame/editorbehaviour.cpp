/*
 * Shared behaviour behind the editors' slots: it decides when edited rules are applied, stored or
 * dropped, and keeps filters, units and the two labels in step with the table on show. A slot
 * usually finds the current supplier in the editor, gets that supplier's proxy or models, and
 * leaves the parts that differ to the constants and hooks given at construction. Edits are applied
 * through a hook or the model's save, then stored by the rule service, and only then reset as
 * saved. A view must be attached before a proxy is shown in it, and a loaded table is fitted last.
 */
#include "editorbehaviour.h"

#include "editoractions.h"
#include "error_reports.h"
#include "ruletableeditor.h"
#include "ruletableitemdelegate.h"
#include "ruletablemanager.h"
#include "ruletablemodel.h"
#include "ruletablesortfilterproxymodel.h"
#include "ruletableview.h"
#include "suppliermodels.h"
#include "valuetext.h"

#include <QAbstractProxyModel>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <gen_services.h>
#include <kvx4_datadef.h>

namespace KVX4RuleTable {

// Both outer connections are made here, so a proxy created later gets its recount connections from
// the proxyCreated handler. All of them use mConnectionContext as context because their lambdas
// capture this object; they end with it.
EditorBehaviour::EditorBehaviour(RuleTableEditor* editor, const EditorConstants& constants, SupplierModels* models,
                                 EditorHooks hooks)
    : mEditor(editor)
    , mConstants(constants)
    , mModels(models)
    , mHooks(std::move(hooks))
{
    // Undone or redone back to the saved rows: no change mark stays, and the host hears so.
    QObject::connect(mModels, &SupplierModels::undoStackCleaned, &mConnectionContext, [this](RuleTableModel* model) {
        runInErrorHandler([&] {
            // The marks are reset before dataHasChanged is asked. The host gets the supplier's
            // real state rather than a fixed false, since a supplier can have several models and
            // another one may still hold edits.
            mEditor->resetAsSaved(model);
            // The marks are painted, not data: the rows, their order and their cached texts stay as they are.
            repaintViewsOf(model);
            const QString supplier = model->getSupplier();
            emit mEditor->dataChangedRequest(supplier, mEditor->dataHasChanged(supplier));
        });
    });
    // The row count follows every change of the rows the proxy on show shows.
    QObject::connect(mModels, &SupplierModels::proxyCreated, &mConnectionContext, [this](RuleTableSortFilterProxyModel* proxy) {
        // Proxies of suppliers that are not on show can change as well; without this test their
        // signals would rewrite the label for a table the user does not see.
        auto recount = [this, proxy] {
            if (currentProxy() == proxy)
                mEditor->setCountText();
        };
        QObject::connect(proxy, &QAbstractItemModel::rowsInserted, &mConnectionContext, recount);
        QObject::connect(proxy, &QAbstractItemModel::rowsRemoved, &mConnectionContext, recount);
        QObject::connect(proxy, &QAbstractItemModel::modelReset, &mConnectionContext, recount);
        QObject::connect(proxy, &QAbstractItemModel::layoutChanged, &mConnectionContext, recount);
        // The proxy drops a removed row while its source still counts it: the totals come after.
        QObject::connect(proxy->sourceModel(), &QAbstractItemModel::rowsRemoved, &mConnectionContext, recount);
    });
}

EditorBehaviour::~EditorBehaviour() = default;

// ---- close and page change

void EditorBehaviour::closeWindow(QCloseEvent* event)
{
    runInErrorHandler([&] { saveOnExit(event); });
}

// The question comes at the first supplier with edits and its answer serves the rest. With A and C
// edited and B not, it is asked at A, B is skipped, and C is treated like A without a second box.
// After Cancel the loop runs on but neither applies nor drops anything. Without supplier names or
// edits the result is true and no box appears.
bool EditorBehaviour::saveOnExit(QCloseEvent* event)
{
    const QStringList names = KVX4DataDef::SingleToneManager::GetInstance()->getSupplierNames(1);
    if (names.isEmpty())
        return true;

    bool asked = false;
    bool result = true;
    QMessageBox::StandardButton answer = QMessageBox::NoButton;
    for (const QString& supplier : names) {
        if (!mEditor->dataHasChanged(supplier))
            continue;
        if (!asked)
            answer = throwSaveDiscardCancelMessage(asked);
        if (answer == QMessageBox::Cancel) {
            if (event)
                event->ignore();
            result = false;
        } else if (answer == QMessageBox::Apply) {
            // Suppliers handled earlier in the loop stay applied when this one fails, and the
            // later ones are not reached. The exception is passed on so that closeWindow's error
            // handler can report it.
            try {
                mHooks.applySupplier(supplier, true);
            } catch (...) {
                // Edits that could not be applied stay reachable: the window stays open.
                if (event)
                    event->ignore();
                throw;
            }
        } else {
            // Every answer other than Cancel and Apply ends here, which for the buttons offered
            // means Discard.
            undo(supplier);
        }
    }
    return result;
}

QMessageBox::StandardButton EditorBehaviour::throwSaveDiscardCancelMessage(bool& asked)
{
    // Each arg() call fills the lowest-numbered marker still left, so the second text lands in %3
    // although there is no %2.
    const QString text =
        QStringLiteral("%1\n%3")
            .arg(gen__nls_message(mConstants.module, mConstants.questionNumber, "Changes have been made."))
            .arg(gen__nls_message(mConstants.module, mConstants.questionNumber,
                                  "Click 'Apply' to apply data before closing."));
    const QMessageBox::StandardButton answer =
        QMessageBox::warning(mEditor, QStringLiteral("Trelliset"), text,
                             QMessageBox::Apply | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::NoButton);
    // Takes one override cursor off the application's stack once the box has closed; with none set
    // it has no effect.
    QGuiApplication::restoreOverrideCursor();
    asked = true;
    return answer;
}

// The drop has to come before the reload: reloadTable makes models only for a supplier that has
// none, so models still in place would bring the edited rows back.
void EditorBehaviour::undo(const QString& supplier)
{
    // Its models are built again from the stored rule set when next needed.
    mModels->drop(supplier);
    // The supplier on show gets its stored table back at once.
    if (supplier == currentSupplier())
        mHooks.reloadTable(supplier);
}

void EditorBehaviour::focusLost(int currentIndex)
{
    if (currentIndex == mConstants.ownPageIndex) {
        if (mHooks.ownPageShown)
            mHooks.ownPageShown();
        return;
    }
    runInErrorHandler([&] { applyCurrentPage(); });
}

void EditorBehaviour::applyCurrentPage()
{
    const QString supplier = currentSupplier();
    // No supplier on show: nothing to apply.
    if (supplier.isEmpty() || !mEditor->dataHasChanged(supplier))
        return;
    // An applyPage hook replaces the whole default path below, so pageApplied is not called after
    // it.
    if (mHooks.applyPage) {
        mHooks.applyPage(supplier);
        return;
    }
    RuleTableView* currentView = mEditor->getCurrentView();
    KVX4_CHECK(mConstants.module, currentView != NULL);
    auto* model = qobject_cast<RuleTableModel*>(currentView->getSourceModel());
    KVX4_CHECK(mConstants.module, model != NULL);
    model->save(mEditor->getCurrentType(), false, supplier);
    if (mHooks.pageApplied)
        mHooks.pageApplied(supplier);
}

// ---- suppliers

void EditorBehaviour::onParentEditor_setSupplierRequest(const QString& supplier)
{
    runInErrorHandler([&] {
        mEditor->clearAllFilters();
        // currentProxy() and currentSupplier() read this member, so it must change before the
        // reload. Otherwise recounts and filter calls during the load would still go to the
        // previous supplier's proxy.
        mEditor->mCurrentSupplier = supplier;
        mHooks.reloadTable(supplier);
    });
}

void EditorBehaviour::saveSupplierRequestSlot(const QString& supplier)
{
    runInErrorHandler([&] {
        KVX4DataDef::SingleToneManager* service = KVX4DataDef::SingleToneManager::GetInstance();
        // Rule sets applied earlier (on a page or supplier change) wait in the service unsaved.
        const bool edited = !mConstants.saveOnlyWhenChanged || mEditor->dataHasChanged(supplier);
        // With saveOnlyWhenChanged, a supplier without edits is still stored if an earlier page
        // change left its rule set unsaved in the service; it is just not applied again. Without
        // that setting, edited is true for every supplier and the service is not asked.
        if (!edited && !service->hasUnsavedData(supplier, KVX4DataDef::SaveKind(mConstants.saveKind)))
            return;
        if (edited)
            mHooks.applySupplier(supplier, false);
        const int status = service->saveSupplierData(supplier, mConstants.saveKind);
        // The status is checked before the marks are reset, so a failed store leaves the supplier
        // shown as changed and the save can be repeated.
        KVX4_STATUS_CHECK(mConstants.module, status);
        resetSupplierAsSaved(supplier);
    });
}

// ---- units

void EditorBehaviour::parentViewer_unitsChanged(gen_units_enum units)
{
    runInErrorHandler([&] { mEditor->setUnits(UnitsEnum(ValueText::providerUnits(units))); });
}

void EditorBehaviour::setUnits(const UnitsEnum& units)
{
    // Stored before the views are told, because the editor itself is the units provider they are
    // given and must already answer with the new units.
    mEditor->mUnits = units;
    RuleTableView* currentView = mEditor->getCurrentView();
    if (currentView || mConstants.unitsNeedView) {
        KVX4_CHECK(mConstants.module, currentView != NULL);
        if (QAbstractItemModel* proxy = currentView->model()) {
            const int rows = proxy->rowCount();
            const int columns = proxy->columnCount();
            // Announces the whole table as changed so that the view reads its texts again in the
            // new units. For 3 rows and 5 columns the range runs from (0, 0) to (2, 4). An empty
            // table is skipped, as rows - 1 would be -1 and give an invalid index.
            if (rows > 0 && columns > 0)
                QMetaObject::invokeMethod(proxy, "dataChanged", Q_ARG(QModelIndex, proxy->index(0, 0)),
                                          Q_ARG(QModelIndex, proxy->index(rows - 1, columns - 1)));
            currentView->update();
            setUnitsProvider(currentView, mEditor);
        }
    }
    setUnitText(unitsName(units));
}

// The provider is remembered even when there is no view. The delegate gets it first, then the
// model's manager, so the view must already show its model when this is called.
void EditorBehaviour::setUnitsProvider(RuleTableView* view, BrimelGenerics::UnitsSensitiveEntity_Interface* provider)
{
    mUnitsProvider = provider;
    if (!view)
        return;
    if (auto* delegate = qobject_cast<RuleTableItemDelegate*>(view->itemDelegate()))
        delegate->setUnitsProvider(provider);

    std::shared_ptr<RuleTableManager> mngr;
    if (mConstants.lenientUnitsProvider) {
        if (!view->model())
            return;
        auto* model = qobject_cast<RuleTableModel*>(view->getSourceModel());
        if (!model)
            return;
        mngr = model->getRuleTableManager();
        if (!KVX4_SOFT_CHECK(mConstants.module, mngr != 0))
            return;
    } else {
        auto* model = qobject_cast<RuleTableModel*>(view->getSourceModel());
        KVX4_CHECK(mConstants.module, model != NULL);
        mngr = model->getRuleTableManager();
        KVX4_CHECK(mConstants.module, mngr != NULL);
    }
    mngr->setUnitsProvider(provider);
}

void EditorBehaviour::setUnitText(const QString& text)
{
    if (!mUnitsLabel)
        return;
    mUnitsLabel->setText(QStringLiteral(" Units: %1    ").arg(text.isEmpty() ? QStringLiteral("Imperial") : text));
}

QString EditorBehaviour::unitsName(int units)
{
    if (units == 0)
        return QStringLiteral("Imperial");
    if (units == 1)
        return QStringLiteral("Metric");
    // The number goes through its enum name to the low-level services' own unit value, since the
    // two numberings need not agree, and that value is turned into the text.
    return QString::fromLatin1(
        gen__brimel_get_Units_str(gen__brimel_get_str_units(BrimelGenerics::Units::enum2Name(units))));
}

// ---- filter line and column filters

void EditorBehaviour::onFilterLineEdit_textChanged(const QString& text)
{
    RuleTableView* currentView = mEditor->getCurrentView();
    if (!KVX4_SOFT_CHECK(mConstants.module, currentView != 0))
        return;
    // Painting stays off while the words are set and the rows are tested again, so the view is
    // drawn once with the final result. Code added before the matching setUpdatesEnabled(true)
    // must not return early, or the view stays frozen.
    currentView->setUpdatesEnabled(false);
    RuleTableSortFilterProxyModel* proxyModel = currentProxy();
    if (proxyModel) {
        proxyModel->setFilterWords(text);
        proxyModel->refilter();
    } else if (mConstants.filterLineChecksProxy) {
        KVX4_SOFT_CHECK(mConstants.module, proxyModel != 0);
    }
    currentView->setUpdatesEnabled(true);
    currentView->update();
    if (mConstants.countAfterFilterLine)
        mEditor->setCountText();
}

void EditorBehaviour::onRuleTableView_filterableItemListRequest(int column, QStringList& itemList)
{
    if (RuleTableSortFilterProxyModel* proxy = currentProxy())
        proxy->filterableItemList(column, itemList);
}

void EditorBehaviour::onRuleTableView_sortColumnRequest(int column, int order)
{
    mEditor->sort(column, order);
}

void EditorBehaviour::onRuleTableView_filterChangedNotification(int column, QStringList& selectedItems)
{
    RuleTableSortFilterProxyModel* proxy = currentProxy();
    if (!proxy)
        return;
    // The proxy filters again when the selection changes; a selection given again tests the rows anew.
    const bool same = proxy->hasColumnFilter(column) && proxy->columnFilter(column) == selectedItems;
    // The comparison above has to be made before this call; afterwards the stored filter would
    // equal the given selection every time and each change would filter twice.
    proxy->setColumnFilter(column, selectedItems);
    if (same)
        proxy->refilter();
    RuleTableView* currentView = mEditor->getCurrentView();
    if (!KVX4_SOFT_CHECK(mConstants.module, currentView != 0))
        return;
    // Collected after the new filter is set. The list offers what the other columns' filters let
    // through, so this column's own choice does not shorten it; the header and the proxy receive
    // the same list.
    QStringList list;
    currentView->itemListForColumnFilteredByAllOtherColumns(column, list);
    currentView->redrawHeader(column, list);
    proxy->setColumnFilterItems(column, list);
}

void EditorBehaviour::onRuleTableView_filterClearedNotification(int column)
{
    if (RuleTableSortFilterProxyModel* proxy = currentProxy()) {
        // The proxy filters again when the column had a filter; otherwise the rows are tested anew here.
        const bool had = proxy->hasColumnFilter(column);
        proxy->resetColumnFilter(column);
        proxy->removeColumnFilterItems(column);
        if (!had)
            proxy->refilter();
    }
}

void EditorBehaviour::on_clearFilterToolButton_clicked()
{
    mEditor->clearAllFilters();
}

// ---- views

void EditorBehaviour::attachView(RuleTableView* view, const QString& tableName, RuleTableItemDelegate* delegate,
                                 const QString& toolTip)
{
    view->setName(tableName);
    view->setEditor(mEditor);
    mModels->watchView(view);
    // The list is what repaintViewsOf searches, so a view that is not attached here does not get
    // its change marks repainted after an undo.
    if (!mViews.contains(view))
        mViews << view;
    view->setItemDelegate(delegate);
    view->setToolTip(toolTip);
    delegate->setEditor(mEditor);
    QObject::connect(delegate, &RuleTableItemDelegate::infoTextUpdate, &mConnectionContext,
                     [this](const QString& text) { mEditor->infoText(text); });
    // An entry hint belongs to the open cell editor.
    QObject::connect(delegate, &QAbstractItemDelegate::closeEditor, &mConnectionContext,
                     [this] { mEditor->infoText(QString()); });
    QObject::connect(delegate, SIGNAL(modelDataChanged(QModelIndex)), view, SLOT(onModelDataChanged(QModelIndex)));
    // The view gets its answer through the list reference, so the slot must run before the emit
    // returns. That holds for a direct connection, as between widgets of the GUI thread, and not
    // for a queued one.
    QObject::connect(view, SIGNAL(filterableItemListRequest(int, QStringList&)), mEditor,
                     SLOT(onRuleTableView_filterableItemListRequest(int, QStringList&)));
    QObject::connect(view, SIGNAL(sortColumnRequest(int, int)), mEditor, SLOT(onRuleTableView_sortColumnRequest(int, int)));
    QObject::connect(view, SIGNAL(filterChangedNotification(int, QStringList&)), mEditor,
                     SLOT(onRuleTableView_filterChangedNotification(int, QStringList&)));
    QObject::connect(view, SIGNAL(filterClearedNotification(int)), mEditor,
                     SLOT(onRuleTableView_filterClearedNotification(int)));
    QObject::connect(mEditor, SIGNAL(supplierSelected(QString)), view, SLOT(fitRowsNearView()));
}

// The model is set first because setUnitsProvider reaches the rule manager through the view's
// source model.
void EditorBehaviour::showProxy(RuleTableView* view, RuleTableSortFilterProxyModel* proxy)
{
    view->setModel(proxy);
    view->createContextMenu();
    setUnitsProvider(view, mEditor);
    // Once the table is on show in every view that shows it.
    QMetaObject::invokeMethod(mEditor->editorActions(), "updateStates", Qt::QueuedConnection);
}

void EditorBehaviour::fitLoadedTable(RuleTableView* view)
{
    view->update();
    // updateFilterWidget measures the columns itself when it aligns them: once is enough.
    if (!mEditor->alignsColumns())
        view->resizeColumnsToContents();
    // A hint of 18 pixels gives a width of 25, a hint of 42 stays 42.
    view->verticalHeader()->setFixedWidth(qMax(25, view->verticalHeader()->sizeHint().width()));
    mEditor->updateFilterWidget(view);
    // The columns have their widths now: the rows near the view fit them.
    view->fitRowsNearView();
}

// ---- labels

QString EditorBehaviour::countText()
{
    if (mWithoutRules)
        return gen__nls_message(mConstants.module, mConstants.countNumber, "%1  rows (out of  %2)").arg(0).arg(0);
    RuleTableView* view = mEditor->getCurrentView();
    QAbstractItemModel* shown = view ? view->model() : nullptr;
    if (!shown)
        return QString();
    auto* proxy = qobject_cast<QAbstractProxyModel*>(shown);
    QAbstractItemModel* source = proxy ? proxy->sourceModel() : shown;
    if (!source)
        return QString();
    // The first number counts the rows the filters let through, the second all rows of the source:
    // 12 of 340 reads "12  rows (out of  340)". A model shown without a proxy is its own source,
    // so both numbers are equal.
    return gen__nls_message(mConstants.module, mConstants.countNumber, "%1  rows (out of  %2)")
        .arg(shown->rowCount())
        .arg(source->rowCount());
}

void EditorBehaviour::setCountText()
{
    // An empty text means there is no table to count, and the label then keeps its last text.
    const QString text = countText();
    if (!text.isEmpty() && mCountLabel)
        mCountLabel->setText(text);
}

void EditorBehaviour::infoText(const QString& text)
{
    // Closing a cell editor sends an empty text, which brings the message about the missing rules
    // back instead of leaving the label blank.
    if (mInfoLabel)
        mInfoLabel->setText(text.isEmpty() && mWithoutRules ? mWithoutRulesMessage : text);
}

void EditorBehaviour::addCountAndUnitsLabels(QGridLayout* grid, int row, int unitsSpan)
{
    auto* count = new QLabel();
    count->setObjectName(QStringLiteral("countLabel"));
    auto* units = new QLabel();
    units->setObjectName(QStringLiteral("unitsLabel"));
    units->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(count, row, 0, 1, 1);
    grid->addWidget(units, row, 1, 1, unitsSpan);
    mCountLabel = count;
    mUnitsLabel = units;
    // Works only after mUnitsLabel is set above, because setUnitText does nothing without a label.
    setUnitText(unitsName(mEditor->getUnits()));
}

void EditorBehaviour::setWithoutRules(const QString& message)
{
    // Flag and message are set before the labels are refreshed, since countText and infoText read
    // them.
    mWithoutRules = true;
    mWithoutRulesMessage = message;
    setCountText();
    infoText(QString());
}

bool EditorBehaviour::clearWithoutRules()
{
    if (!mWithoutRules)
        return false;
    mWithoutRules = false;
    mWithoutRulesMessage.clear();
    // With the flag already down, the empty text really clears the label. The count label is not
    // touched here.
    infoText(QString());
    return true;
}

void EditorBehaviour::resetSupplierAsSaved(const QString& supplier)
{
    const QList<RuleTableModel*> models = mModels->models(supplier);
    // Stored only with edits, a supplier has models; stored always, it may have none.
    if (mConstants.saveOnlyWhenChanged)
        KVX4_CHECK(mConstants.module, !models.isEmpty());
    for (RuleTableModel* model : models)
        mEditor->resetAsSaved(model);
}

void EditorBehaviour::repaintViewsOf(const RuleTableModel* model) const
{
    // Entries turn null when their view is destroyed and are skipped. Only one proxy level is
    // looked through, so a model behind two proxies would not be found.
    for (const QPointer<RuleTableView>& view : mViews) {
        if (!view)
            continue;
        const QAbstractItemModel* shown = view->model();
        if (const auto* proxy = qobject_cast<const QAbstractProxyModel*>(shown))
            shown = proxy->sourceModel();
        if (shown == model)
            view->viewport()->update();
    }
}

RuleTableSortFilterProxyModel* EditorBehaviour::currentProxy() const
{
    // Looked up by supplier and not through the current view, so it can differ from the view's
    // model while a table is being changed.
    return mEditor->getProxyTableModel(mEditor->mCurrentSupplier);
}

QString EditorBehaviour::currentSupplier() const
{
    return mEditor->mCurrentSupplier;
}

} // namespace KVX4RuleTable
