/*
 * Keeps an editor's models, proxies and undo stacks in two maps under the same (supplier, rule
 * type) key. Models have no map of their own: they are found as the source of their proxy, so an
 * entry in mProxies decides whether a model exists. Entries are added by obtain(), moved by
 * rename() and removed by dropEntries(), which takes stack, proxy and model apart in a fixed
 * order.
 */
#include "suppliermodels.h"

#include "ruletableeditor.h"
#include "ruletablemodel.h"
#include "ruletablesortfilterproxymodel.h"
#include "ruletableview.h"

#include <QUndoStack>

namespace KVX4RuleTable {

SupplierModels::SupplierModels(RuleTableEditor* editor, Factory factory)
    : QObject(editor)
    , mEditor(editor)
    , mFactory(std::move(factory))
{
}

SupplierModels::~SupplierModels()
{
    // Views let go of the proxies before the proxies go with the editor's children.
    for (const QPointer<RuleTableView>& view : qAsConst(mViews)) {
        if (view)
            view->setModel(nullptr);
    }
}

RuleTableModel* SupplierModels::obtain(const QString& supplier, RuleType type)
{
    if (RuleTableModel* existing = model(supplier, type))
        return existing;
    // The factory runs before anything is registered, so if it throws or returns null, both maps
    // stay as they were.
    std::unique_ptr<RuleTableModel> made = mFactory(supplier, type);
    if (!made)
        return nullptr;
    auto* proxy = new RuleTableSortFilterProxyModel(mEditor);
    RuleTableModel* model = made.release();
    proxy->setModel(model);
    mProxies.insert(Key(supplier, int(type)), proxy);
    auto* stack = new QUndoStack(this);
    model->setUndoStack(stack);
    mStacks.insert(Key(supplier, int(type)), stack);
    // The lambda holds a plain model pointer. That works on a drop because dropEntries deletes the
    // stack, and with it this connection, before the model.
    connect(stack, &QUndoStack::cleanChanged, this, [this, model](bool clean) {
        if (clean)
            emit undoStackCleaned(model);
    });
    // Emitted last, so a receiver that looks up the proxy, model or stack for this key already
    // finds them.
    emit proxyCreated(proxy, supplier, type);
    return model;
}

RuleTableModel* SupplierModels::model(const QString& supplier, RuleType type) const
{
    RuleTableSortFilterProxyModel* found = proxy(supplier, type);
    return found ? qobject_cast<RuleTableModel*>(found->sourceModel()) : nullptr;
}

RuleTableSortFilterProxyModel* SupplierModels::proxy(const QString& supplier, RuleType type) const
{
    return mProxies.value(Key(supplier, int(type)), nullptr);
}

QUndoStack* SupplierModels::undoStack(const QString& supplier, RuleType type) const
{
    return mStacks.value(Key(supplier, int(type)), nullptr);
}

bool SupplierModels::contains(const QString& supplier, RuleType type) const
{
    return mProxies.contains(Key(supplier, int(type)));
}

bool SupplierModels::hasSupplier(const QString& supplier) const
{
    return !keysOf(supplier).isEmpty();
}

QList<RuleTableModel*> SupplierModels::models(const QString& supplier) const
{
    QList<RuleTableModel*> found;
    for (const Key& key : keysOf(supplier)) {
        if (RuleTableModel* m = model(key.first, RuleType(key.second)))
            found << m;
    }
    return found;
}

void SupplierModels::watchView(RuleTableView* view)
{
    // Null views and repeated registrations are ignored.
    if (view && !mViews.contains(view))
        mViews << view;
}

void SupplierModels::drop(const QString& supplier)
{
    dropEntries(keysOf(supplier));
}

void SupplierModels::rename(const QString& oldName, const QString& newName)
{
    const QList<Key> moving = keysOf(oldName);
    // The same-name test has to come before the drop below, which would otherwise delete the very
    // entries to be moved.
    if (moving.isEmpty() || oldName == newName)
        return;
    // All of the new name's entries go, not just the matching types. If A has types 1 and 2 and B
    // has 1 and 3, renaming A to B leaves B with A's 1 and 2, and B's old 3 is gone.
    dropEntries(keysOf(newName));
    for (const Key& key : moving) {
        mProxies.insert(Key(newName, key.second), mProxies.take(key));
        if (QUndoStack* stack = mStacks.take(key))
            mStacks.insert(Key(newName, key.second), stack);
    }
}

void SupplierModels::dropEntries(const QList<Key>& keys)
{
    for (const Key& key : keys) {
        // The stack's steps refer to the model: it goes first.
        delete mStacks.take(key);
        RuleTableSortFilterProxyModel* proxy = mProxies.take(key);
        if (!proxy)
            continue;
        // The model is still alive here but its stack is deleted, so its pointer to it is cleared
        // before anything else can use it.
        if (auto* model = qobject_cast<RuleTableModel*>(proxy->sourceModel()))
            model->setUndoStack(nullptr);
        for (const QPointer<RuleTableView>& view : qAsConst(mViews)) {
            if (view && view->model() == proxy)
                view->setModel(nullptr);
        }
        // The source is fetched while the proxy still exists, and deleted after it, so the proxy
        // never outlives the model it reads from.
        QAbstractItemModel* source = proxy->sourceModel();
        delete proxy;
        delete source;
    }
}

QList<SupplierModels::Key> SupplierModels::keysOf(const QString& supplier) const
{
    // The keys are returned as a separate list, so callers can take entries out of the maps while
    // looping. With (A,1), (A,2) and (B,1) stored, a search for A starts at the first key not
    // below (A,INT_MIN), collects two keys and stops at B.
    QList<Key> keys;
    // Keys sort by supplier first: the supplier's entries are one run.
    for (auto it = mProxies.lowerBound(Key(supplier, INT_MIN)); it != mProxies.constEnd() && it.key().first == supplier;
         ++it)
        keys << it.key();
    return keys;
}

} // namespace KVX4RuleTable
