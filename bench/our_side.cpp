/*
 * Runs the benchmark steps on CmpClassEditor for the supplier of the data set last opened. Column
 * names become numbers through that supplier's table manager before the base class sorts or
 * filters by them. open() has to come first, since the steps here work on the editor it creates.
 */
#include "our_side.h"
#include "our_editor.h"

#include <cmpclasseditor.h>
#include <kvx4_datadef.h>
#include <ruletablemanager.h>

namespace KVX4Bench {

namespace {

using namespace KVX4RuleTable;

class OurSide : public OurSideBase<CmpClassEditor, BenchSide>
{
public:
    OurSide() : OurSideBase(KVX4DataDef::SaveClassification, KVX4DataDef::ClassificationRules) {}

    void load() override
    {
        mHost.editor()->updateTable(mHost.dataSet().supplier, false);
        paint();
    }

    void sort(const QString& column, int order) override { sortColumn(columnOf(column), order); }

    void filter(const QString& column, const QString& text) override { filterColumn(columnOf(column), text); }

    void edit() override
    {
        RuleTableSortFilterProxyModel* proxy = mHost.editor()->getProxyTableModel(mHost.dataSet().supplier);
        const int row = proxy->rowCount() / 2;
        // The old count decides: the first edit writes 0.1,0.2 and Yes, the second 0.15,0.25 and
        // No, so successive edits change the values.
        const bool odd = (mEdits++) % 2;
        const QModelIndex length = proxy->index(row, columnOf(QStringLiteral("Length")));
        proxy->setTermDataAt(length, odd ? QStringLiteral("0.15,0.25") : QStringLiteral("0.1,0.2"), BrimelGenerics::CC,
                             Qt::EditRole);
        // Fetched after the first write, since a QModelIndex should not be kept across a model
        // change.
        const QModelIndex symmetrical = proxy->index(row, columnOf(QStringLiteral("SYMMETRICAL")));
        proxy->setStringDataAt(symmetrical, odd ? QStringLiteral("No") : QStringLiteral("Yes"), Qt::EditRole);
        paint();
    }

private:
    int columnOf(const QString& name) const
    {
        std::shared_ptr<RuleTableManager> manager = mHost.editor()->getRuleTableManager(mHost.dataSet().supplier);
        return manager ? manager->getColumnIndex(name) : -1;
    }
};

} // namespace

std::unique_ptr<BenchSide> makeOurSide()
{
    return std::make_unique<OurSide>();
}

} // namespace KVX4Bench
