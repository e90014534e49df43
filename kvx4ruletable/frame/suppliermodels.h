#pragma once
// SupplierModels: an editor's table models and their proxies, one pair per supplier and rule type.
#include "kvx4ruletable_global.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <datadef_types.h>
#include <functional>
#include <memory>

class QUndoStack;
class RuleTableView;

namespace KVX4RuleTable {

class RuleTableEditor;
class RuleTableModel;
class RuleTableSortFilterProxyModel;

// Owns one RuleTableModel and one RuleTableSortFilterProxyModel over it per (supplier, rule type), made on
// first need by the factory the editor gives; both are Qt children of the editor. Beside each model it
// keeps the model's undo stack, clean from the loaded rows on; a model dropped takes its stack along
// (Discard, revert and reload start with an empty stack). Only obtain() builds:
// the other lookups never do, so a change test, a header redraw or a tab slot cannot make a model.
// Views handed to watchView() are detached before a proxy they show is dropped. Binding a model to the
// view of the supplier on show is the editor's business; the factory binds quietly to the model's table.
class KVX4RULETABLE_EXPORT SupplierModels : public QObject
{
    Q_OBJECT
public:
    using RuleType = KVX4DataDef::RuleType;
    // Makes the supplier's model of the rule type with its manager and binds it to its table; null when
    // the supplier has no rules of that kind. It may throw: obtain() lets it pass.
    using Factory = std::function<std::unique_ptr<RuleTableModel>(const QString& supplier, RuleType type)>;

    SupplierModels(RuleTableEditor* editor, Factory factory);
    ~SupplierModels() override;

    // The model, made with its proxy when there is none yet; null when the factory makes none.
    RuleTableModel* obtain(const QString& supplier, RuleType type);
    RuleTableModel* model(const QString& supplier, RuleType type) const;
    RuleTableSortFilterProxyModel* proxy(const QString& supplier, RuleType type) const;
    // The undo stack of the supplier's table of that type; null without a model.
    QUndoStack* undoStack(const QString& supplier, RuleType type) const;
    bool contains(const QString& supplier, RuleType type) const;
    // Whether the supplier has any model.
    bool hasSupplier(const QString& supplier) const;
    // The models the supplier has, by rule type.
    QList<RuleTableModel*> models(const QString& supplier) const;

    void watchView(RuleTableView* view);
    // Drops every model and proxy of the supplier (views showing them are detached first).
    void drop(const QString& supplier);
    // The old name's models go to the new name; models the new name had are dropped. Nothing happens
    // when the old name has none.
    void rename(const QString& oldName, const QString& newName);

signals:
    // A new proxy (and its model) for the supplier and type.
    void proxyCreated(RuleTableSortFilterProxyModel* proxy, const QString& supplier, KVX4DataDef::RuleType type);
    // An undo or redo brought the model's stack back to the saved state.
    void undoStackCleaned(RuleTableModel* model);

private:
    using Key = QPair<QString, int>;
    void dropEntries(const QList<Key>& keys);
    QList<Key> keysOf(const QString& supplier) const;

    RuleTableEditor* mEditor;
    Factory mFactory;
    QMap<Key, RuleTableSortFilterProxyModel*> mProxies;
    QMap<Key, QUndoStack*> mStacks;
    QList<QPointer<RuleTableView>> mViews;
};

} // namespace KVX4RuleTable
