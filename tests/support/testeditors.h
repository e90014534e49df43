#pragma once
// The part of a test editor that keeps one model and proxy per supplier and shows them in one view.
#include <ruletableeditor.h>

#include <QMap>

class RuleTableView;

namespace TestSupport {

// Owns the rule filter; the subclass makes the models (registerModel) and the view, and shows a table.
class SupplierTablesEditor : public KVX4RuleTable::RuleTableEditor
{
    Q_OBJECT
public:
    explicit SupplierTablesEditor(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~SupplierTablesEditor() override;

    QString getCurrentSupplier() override { return mCurrentSupplier; }
    KVX4DataDef::RuleType getCurrentType() override { return KVX4DataDef::ClassificationRules; }
    bool dataHasChanged(const QString& supplier) override;
    KVX4RuleTable::RuleTableSortFilterProxyModel* getProxyTableModel(const QString& supplier) override;
    // Drops the supplier's proxy and model (the view lets go first when it shows them).
    void deleteSupplier(const QString& supplier) override;
    void renameSupplierInEditors(const QString& oldName, const QString& newName) override;

    bool hasModel(const QString& supplier) const { return mProxies.contains(supplier); }
    // The supplier's model, made with its proxy on first request; null when it cannot be made.
    virtual KVX4RuleTable::RuleTableModel* registerModel(const QString& supplier) = 0;

protected:
    QMap<QString, KVX4RuleTable::RuleTableSortFilterProxyModel*> mProxies;
    RuleTableView* mView = nullptr;
};

} // namespace TestSupport
