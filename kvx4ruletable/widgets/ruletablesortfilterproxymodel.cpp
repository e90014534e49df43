/*
 * Translates what a view or editor says in shown rows into source rows of the RuleTableModel
 * behind it. Edits go through toSourceIndex and return the model's answer. Row moves go through
 * sourceRowAt inside an error handler and return nothing. The filter words and per-column item
 * lists are only stored here for others to read back, and filterAcceptsRow looks at neither of
 * them.
 */
#include "ruletablesortfilterproxymodel.h"

#include "error_reports.h"
#include "kvx4_modules.h"
#include "ruletableeditor.h"
#include "ruletablemodel.h"

#include <QRegularExpression>
#include <gen_services.h>

namespace KVX4RuleTable {

namespace {

constexpr const char* kModule = Module::RuleTableWidgets;

} // namespace

RuleTableSortFilterProxyModel::RuleTableSortFilterProxyModel(RuleTableEditor* editor)
    : FilterProxyModel(editor)
{
    setFilterCaseSensitivity(Qt::CaseInsensitive);
}

bool RuleTableSortFilterProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    // Rows the enabled rule filter did not accept stay hidden, whatever the other filters say.
    const auto* model = qobject_cast<const RuleTableModel*>(sourceModel());
    // A source model of another type casts to null; the rule filter is then skipped and the base
    // class alone decides.
    if (model && !model->isRowShownByRuleFilter(sourceRow))
        return false;
    return FilterProxyModel::filterAcceptsRow(sourceRow, sourceParent);
}

RuleTableSortFilterProxyModel::~RuleTableSortFilterProxyModel() = default;

void RuleTableSortFilterProxyModel::setFilterWords(const QString& text)
{
    // Text "a  b " gives "a", "b" and an empty last part; empty text gives a list with one empty
    // string, not an empty list.
    mFilterWords = text.split(QRegularExpression(QStringLiteral("\\s+")));
}

QModelIndex RuleTableSortFilterProxyModel::toSourceIndex(const QModelIndex& index) const
{
    // An index that already belongs to the source model must not be mapped again, as mapToSource
    // takes only indexes of this proxy.
    return index.model() == sourceModel() ? index : mapToSource(index);
}

bool RuleTableSortFilterProxyModel::setTermDataAt(const QModelIndex& index, const QVariant& value, int opCode,
                                                  int role)
{
    const QModelIndex source = toSourceIndex(index);
    auto* model = qobject_cast<RuleTableModel*>(sourceModel());
    KVX4_CHECK(kModule, model != NULL);
    return model->setTermData(source, value, static_cast<BrimelGenerics::OpCode>(opCode), role);
}

bool RuleTableSortFilterProxyModel::setStringDataAt(const QModelIndex& index, const QVariant& value, int role)
{
    const QModelIndex source = toSourceIndex(index);
    auto* model = qobject_cast<RuleTableModel*>(sourceModel());
    KVX4_CHECK(kModule, model != NULL);
    return model->setStringData(source, value, role);
}

int RuleTableSortFilterProxyModel::sourceRowAt(int proxyRow) const
{
    // With source rows 4, 7 and 9 shown, proxy row 1 gives 7 and proxy row 3 gives -1.
    if (proxyRow < 0 || proxyRow >= rowCount())
        return -1;
    return mapToSource(index(proxyRow, 0)).row();
}

void RuleTableSortFilterProxyModel::moveSourceRow(int fromRow, int toRow)
{
    runInErrorHandler([&] {
        auto* model = qobject_cast<RuleTableModel*>(sourceModel());
        KVX4_CHECK(kModule, model != NULL);
        // Both positions are mapped before the model changes. A position out of range reaches the
        // model as -1.
        model->moveRow(sourceRowAt(fromRow), sourceRowAt(toRow));
    });
}

void RuleTableSortFilterProxyModel::moveSourceLeadRuleConditionRow(QString tableName, int fromRow, int toRow)
{
    runInErrorHandler([&] {
        auto* model = qobject_cast<RuleTableModel*>(sourceModel());
        KVX4_CHECK(kModule, model != NULL);
        model->moveLeadRuleConditionRow(tableName, sourceRowAt(fromRow), sourceRowAt(toRow));
    });
}

QStringList RuleTableSortFilterProxyModel::getColumnFilterItems(int column)
{
    return mColumnFilterItems.value(column);
}

int RuleTableSortFilterProxyModel::columnFilterItemsCount()
{
    // Counts the columns that have an entry, not the items; a column stored with an empty list
    // still counts until it is removed.
    return mColumnFilterItems.size();
}

void RuleTableSortFilterProxyModel::setColumnFilterItems(int column, const QStringList& items)
{
    mColumnFilterItems.insert(column, items);
}

void RuleTableSortFilterProxyModel::removeColumnFilterItems(int column)
{
    mColumnFilterItems.remove(column);
}

} // namespace KVX4RuleTable
