#include "our_side.h"
#include "our_editor.h"

#include <cmpclasseditor.h>
#include <kvx4_datadef.h>
#include <ruletablemanager.h>
#include <ruletablemodel.h>
#include <ruletablesortfilterproxymodel.h>
#include <ruletableview.h>

#include <QDir>
#include <QTemporaryDir>

#include <cstdio>

namespace KVX4Bench {

namespace {

using namespace KVX4RuleTable;

class OurSide : public BenchSide
{
public:

    QString name() const override { return QStringLiteral("ours"); }

    void open(const DataSet& dataSet) override
    {
        mHost.open(dataSet);
        paintNow(view()->viewport());
    }

    void close() override
    {
        mHost.close();
    }

    bool isOpen() const override { return mHost.editor() != nullptr; }

    void load() override
    {
        mHost.editor()->updateTable(mHost.dataSet().supplier, false);
        paintNow(view()->viewport());
    }

    void rows() override
    {
        view()->forceResizeRowsToContents();
        paintNow(view()->viewport());
    }

    void sort(const QString& column, int order) override
    {
        mHost.editor()->sort(columnOf(column), order < 0 ? 2 : order);
        paintNow(view()->viewport());
    }

    void filter(const QString& column, const QString& text) override
    {
        if (text.isEmpty())
            view()->filterCleared(columnOf(column));
        else
            view()->filterChanged(columnOf(column), QStringList{text});
        paintNow(view()->viewport());
    }

    void edit() override
    {
        RuleTableSortFilterProxyModel* proxy = mHost.editor()->getProxyTableModel(mHost.dataSet().supplier);
        const int row = proxy->rowCount() / 2;
        const bool odd = (mEdits++) % 2;
        const QModelIndex length = proxy->index(row, columnOf(QStringLiteral("Length")));
        proxy->setTermDataAt(length, odd ? QStringLiteral("0.15,0.25") : QStringLiteral("0.1,0.2"), BrimelGenerics::CC,
                             Qt::EditRole);
        const QModelIndex symmetrical = proxy->index(row, columnOf(QStringLiteral("SYMMETRICAL")));
        proxy->setStringDataAt(symmetrical, odd ? QStringLiteral("No") : QStringLiteral("Yes"), Qt::EditRole);
        paintNow(view()->viewport());
    }

    void save() override
    {
        mHost.applyAndSave(KVX4DataDef::SaveClassification);
        paintNow(view()->viewport());
    }

    int shownRows() const override
    {
        RuleTableSortFilterProxyModel* proxy = mHost.editor() ? mHost.editor()->getProxyTableModel(mHost.dataSet().supplier) : nullptr;
        return proxy ? proxy->rowCount() : 0;
    }

    QString cellText(int row, int column) const override
    {
        RuleTableModel* model = mHost.editor() ? mHost.editor()->getTableModel(mHost.dataSet().supplier, KVX4DataDef::ClassificationRules)
                                        : nullptr;
        return model ? model->data(model->index(row, column), Qt::DisplayRole).toString() : QString();
    }

private:
    RuleTableView* view() const { return mHost.editor()->getCurrentView(); }

    int columnOf(const QString& name) const
    {
        std::shared_ptr<RuleTableManager> manager = mHost.editor()->getRuleTableManager(mHost.dataSet().supplier);
        return manager ? manager->getColumnIndex(name) : -1;
    }

    OurEditor<CmpClassEditor> mHost;
    int mEdits = 0;
};

} // namespace

std::unique_ptr<BenchSide> makeOurSide()
{
    return std::make_unique<OurSide>();
}

} // namespace KVX4Bench

