#pragma once
// RuleTableView: the table widget every rule table is shown in.
#include "kvx4ruletable_global.h"

#include <QFont>
#include <QHash>
#include <climits>
#include <QModelIndex>
#include <QString>
#include <tableviewwithfilterboxesheader.h>

class QAction;
class QMenu;

namespace KVX4RuleTable {
class RuleTableEditor;
class RuleTableModel;
class RuleTableSortFilterProxyModel;
}

// The table view of a rule table over a RuleTableSortFilterProxyModel and its RuleTableModel: a filter
// box per header section (from its base), a row context menu ("Create entry", "Copy entry",
// "Delete entry"), rule priorities changed by dragging rows in the vertical header (refused while a
// column filter is active; the soldering level views keep the other two levels in step), a separator
// line after the rule columns, and helpers that reach the source model behind the proxy.
//
// Row heights fitting wrapped text are measured once per distinct (delegate, column width, cell text)
// and kept, so re-fitting a large table lays out only texts it has not measured yet. This assumes that
// a delegate's height for a cell depends only on the cell's display text and width (the rule table
// models give no other display roles); the measure is dropped when the font or style changes.
class KVX4RULETABLE_EXPORT RuleTableView : public TableViewWithFilterboxesHeader
{
    Q_OBJECT
public:
    explicit RuleTableView(QWidget* parent = nullptr);
    ~RuleTableView() override;

    // The order of the virtual operations below is part of the exported interface.
    virtual void createContextMenu();
    virtual QString getName();
    virtual void setName(const QString& name);
    virtual void setEditor(KVX4RuleTable::RuleTableEditor* editor);
    // The proxy's source model, or the view's model when it is no FilterProxyModel. Fails the internal
    // check "model != NULL" without one.
    virtual QAbstractItemModel* getSourceModel();
    virtual QModelIndex mapToSource(const QModelIndex& index);
    // A drag of a row in the vertical header, in the error handler.
    virtual void moveRow(int logicalIndex, int oldVisualIndex, int newVisualIndex);

    // ISupportFilterHeader: a column at or beyond the source model's rule column count.
    bool isTermColumn(int column) override;
    bool appliesFiltersItself() override;

    int sizeHintForRow(int row) const override;
    // Rows the model brings near the view (a filter, a sort, an insertion, an edit, a reset, scrolling) get
    // heights that fit their text.
    void setModel(QAbstractItemModel* model) override;

    KVX4RuleTable::RuleTableEditor* getEditor() const { return mEditor; }
    KVX4RuleTable::RuleTableSortFilterProxyModel* getProxyModel() const;
    // The source model as a RuleTableModel; null when it is none.
    KVX4RuleTable::RuleTableModel* getRuleTableModel();

    // ---- row operations of the row menu and of the editor's actions
    // What an operation did, as a status line says it; done false and a message: refused.
    struct RowActionResult
    {
        bool done = false;
        QString message;
    };
    // A new row after the last selected row.
    RowActionResult addRowAfterSelection();
    // A copy of each selected row after it, as one undo step.
    RowActionResult copySelectedRows();
    // The selected rows, as one undo step; refused with an error box when one is locked. The rows made
    // by add and copy are selected and scrolled into view.
    RowActionResult deleteSelectedRows();
    // Source rows of the rows with a selected cell, ascending.
    QList<int> selectedSourceRows();
    // Selects the source rows' view rows, the last one current and in view.
    void selectSourceRows(const QList<int>& rows);
    // A cell editor open in the view commits what it holds and closes, so that an action that changes
    // the rows neither loses the typing nor lets it land on another row later.
    void commitOpenEditor();

signals:
    void selectionChanged(QModelIndex index);
    void rowOrderChanged(int oldColumnIndex, int newColumnIndex);
    void modelDataChanged(QModelIndex index);
    // setModel has put another model (or none) on show.
    void shownModelChanged();

public slots:
    void forceResizeRowsToContents();
    void newAppletClickedSlot();
    void copyAppletClickedSlot();
    void deleteAppletClickedSlot();

protected slots:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

public slots:
    void onVertical_sectionMoved(int logicalIndex, int oldVisualIndex, int newVisualIndex);
    void onModelDataChanged(QModelIndex index);
    // Fits the rows near the view (fitRowsInView), as a table is first shown; rows further away keep the
    // default height until they come near, so that a layout change of the model (a sort, a filter) has few
    // row sections of their own size to carry.
    void fitRowsNearView();

protected:
    using QTableView::selectionChanged;

    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    enum class RowAction { Add, Copy, Delete };
    RowActionResult runRowAction(RowAction action);
    // The last selected row of the view's selection; invalid when none is selected.
    QModelIndex lastSelectedRow();
    void moveRowImpl(int logicalIndex, int oldVisualIndex, int newVisualIndex);
    void snapBack(int oldVisualIndex, int newVisualIndex);
    void updateDeleteActionFor(const QModelIndex& index);
    // Fits the heights of the rows near the view (in the viewport, or within a viewport's height above or
    // below it) that do not fit their text, of those from firstRow to lastRow.
    void fitRowsInView(int firstRow = 0, int lastRow = INT_MAX);
    void fitRow(int row);
    // Fits the rows the model brings near the view (a filter, a sort, an insertion, an edit, a reset, scrolling).
    void followForRowHeights(QAbstractItemModel* newModel);

    struct HeightKey
    {
        quintptr delegate;
        int width;
        QString text;
        bool operator==(const HeightKey& other) const
        {
            return delegate == other.delegate && width == other.width && text == other.text;
        }
    };
    friend uint qHash(const HeightKey& key, uint seed) noexcept
    {
        return qHash(key.text, seed) ^ ::qHash(key.width, seed) ^ ::qHash(key.delegate, seed);
    }
    int cellHeightHint(const QModelIndex& index, QStyleOptionViewItem& option) const;

    QString mName;
    QMenu* mMenu = nullptr;
    QAction* mNewAction = nullptr;
    QAction* mCopyAction = nullptr;
    QAction* mDeleteAction = nullptr;
    KVX4RuleTable::RuleTableEditor* mEditor = nullptr;
    bool mIgnoreSectionMove = false;
    QList<QMetaObject::Connection> mFitConnections;
    bool mFittingRows = false;

    // The one way the height measure is forgotten.
    void invalidateHeightCache() const;

    mutable QHash<HeightKey, int> mHeightCache;
    // What the kept heights were measured under.
    mutable QFont mHeightCacheFont;
    mutable const QStyle* mHeightCacheStyle = nullptr;
    mutable int mHeightCacheFeatures = -1;
};
