#pragma once
// RuleTableSortFilterProxyModel: the sort/filter proxy every rule table view shows.
#include "kvx4ruletable_global.h"

#include <QMap>
#include <QModelIndex>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <filterproxymodel.h>

namespace KVX4RuleTable {

class RuleTableEditor;

// The proxy between a RuleTableModel and its views: sorting and the column filters come from
// FilterProxyModel; this class keeps the filter-box item lists per column (so an editor can redraw the
// header boxes after a reload) and the words of the filter line, and passes edits and row moves to the
// source model with proxy rows mapped to source rows. It also leaves out the rows that the enabled
// rule filter did not accept.
class KVX4RULETABLE_EXPORT RuleTableSortFilterProxyModel : public FilterProxyModel
{
    Q_OBJECT
public:
    explicit RuleTableSortFilterProxyModel(RuleTableEditor* editor);
    ~RuleTableSortFilterProxyModel() override;

    // The order of the virtual operations below is part of the exported interface.
    // The text split at every run of white space (empty parts kept).
    virtual void setFilterWords(const QString& text);
    // An index of the proxy or of its source model (rows a filter hides are edited that way). Fail the
    // internal check "model != NULL" without a source model.
    virtual bool setTermDataAt(const QModelIndex& index, const QVariant& value, int opCode, int role);
    virtual bool setStringDataAt(const QModelIndex& index, const QVariant& value, int role);
    // Proxy rows; the rows shown at those positions move. Failures are shown in the error box.
    virtual void moveSourceRow(int fromRow, int toRow);
    virtual void moveSourceLeadRuleConditionRow(QString tableName, int fromRow, int toRow);
    virtual QStringList getColumnFilterItems(int column);
    virtual int columnFilterItemsCount();
    virtual void setColumnFilterItems(int column, const QStringList& items);
    virtual void removeColumnFilterItems(int column);

    const QStringList& getFilterWords() const { return mFilterWords; }

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    QModelIndex toSourceIndex(const QModelIndex& index) const;
    // The source row shown at a proxy row; -1 when there is none.
    int sourceRowAt(int proxyRow) const;

    QStringList mFilterWords;
    QMap<int, QStringList> mColumnFilterItems;
};

} // namespace KVX4RuleTable
