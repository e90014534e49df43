#include "testeditors.h"

#include <gen_services.h>
#include <kvx4_modules.h>
#include <rulefilter.h>
#include <ruletablemodel.h>
#include <ruletablesortfilterproxymodel.h>
#include <ruletableview.h>

namespace TestSupport {

using namespace KVX4RuleTable;

SupplierTablesEditor::SupplierTablesEditor(QWidget* parent, Qt::WindowFlags flags)
    : RuleTableEditor(parent, flags)
{
    mFilter = new RuleFilter();
}

SupplierTablesEditor::~SupplierTablesEditor()
{
    // The view lets go of the proxies before they go with the editor's children.
    if (mView)
        mView->setModel(nullptr);
    delete mFilter;
}

bool SupplierTablesEditor::dataHasChanged(const QString& supplier)
{
    RuleTableModel* model = registerModel(supplier);
    KVX4_CHECK(Module::RuleTableWidgets, model != NULL);
    return dataHasChangedImpl(model);
}

RuleTableSortFilterProxyModel* SupplierTablesEditor::getProxyTableModel(const QString& supplier)
{
    return mProxies.value(supplier, nullptr);
}

void SupplierTablesEditor::deleteSupplier(const QString& supplier)
{
    RuleTableSortFilterProxyModel* proxy = mProxies.take(supplier);
    if (!proxy)
        return;
    if (mView && mView->model() == proxy)
        mView->setModel(nullptr);
    QAbstractItemModel* model = proxy->sourceModel();
    delete proxy;
    delete model;
}

void SupplierTablesEditor::renameSupplierInEditors(const QString& oldName, const QString& newName)
{
    if (RuleTableSortFilterProxyModel* proxy = mProxies.take(oldName))
        mProxies.insert(newName, proxy);
}

} // namespace TestSupport
