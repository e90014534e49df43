#include "our_side.h"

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
    ~OurSide() override { close(); }

    QString name() const override { return QStringLiteral("ours"); }

    void open(const DataSet& dataSet) override
    {
        close();
        mDataSet = dataSet;
        if (service()->setDataRoot(dataSet.root) != 0)
            std::fprintf(stderr, "kvx4-bench: the service cannot open %s\n", qPrintable(dataSet.root));
        mEditor = new CmpClassEditor(nullptr, Qt::WindowFlags());
        mEditor->resize(1280, 800);
        mEditor->show();
        paintNow(view()->viewport());
    }

    void close() override
    {
        if (!mEditor)
            return;
        delete mEditor;
        mEditor = nullptr;
        // Lets go of the supplier's rule sets now rather than in the next open.
        if (mEmptyRoot.isValid() && QDir().mkpath(mEmptyRoot.path() + QStringLiteral("/suppliers")))
            service()->setDataRoot(mEmptyRoot.path());
    }

    bool isOpen() const override { return mEditor != nullptr; }

    void load() override
    {
        mEditor->updateTable(mDataSet.supplier, false);
        paintNow(view()->viewport());
    }

    void rows() override
    {
        view()->forceResizeRowsToContents();
        paintNow(view()->viewport());
    }

    void sort(const QString& column, int order) override
    {
        mEditor->sort(columnOf(column), order < 0 ? 2 : order);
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
        RuleTableSortFilterProxyModel* proxy = mEditor->getProxyTableModel(mDataSet.supplier);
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
        mEditor->applyEditorData();
        paintNow(view()->viewport());
    }

    int shownRows() const override
    {
        RuleTableSortFilterProxyModel* proxy = mEditor ? mEditor->getProxyTableModel(mDataSet.supplier) : nullptr;
        return proxy ? proxy->rowCount() : 0;
    }

    QString cellText(int row, int column) const override
    {
        RuleTableModel* model = mEditor ? mEditor->getTableModel(mDataSet.supplier, KVX4DataDef::ClassificationRules)
                                        : nullptr;
        return model ? model->data(model->index(row, column), Qt::DisplayRole).toString() : QString();
    }

private:
    static KVX4DataDef::SingleToneManager* service() { return KVX4DataDef::SingleToneManager::GetInstance(); }

    RuleTableView* view() const { return mEditor->getCurrentView(); }

    int columnOf(const QString& name) const
    {
        std::shared_ptr<RuleTableManager> manager = mEditor->getRuleTableManager(mDataSet.supplier);
        return manager ? manager->getColumnIndex(name) : -1;
    }

    DataSet mDataSet;
    CmpClassEditor* mEditor = nullptr;
    QTemporaryDir mEmptyRoot;
    int mEdits = 0;
};

} // namespace

std::unique_ptr<BenchSide> makeOurSide()
{
    return std::make_unique<OurSide>();
}

} // namespace KVX4Bench

