#pragma once
// ListFilterForFilterableTable: the picture-button strip that filters one column of a rule table.
#include "kvx4ruletable_global.h"

#include <QList>
#include <QModelIndex>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <memory>

#include "ruletableview.h"

class QListWidget;
class QToolButton;

namespace Ui {
class ListFilterForFilterableTableWidget;
}

namespace KVX4RuleTable {

class ColumnValueCounts;

// A strip of checkable picture buttons over one column of a RuleTableView: each button stands for one
// value of the column (its key, the code before the "-" of the button text, upper case). Checking
// buttons filters the column to their keys through the view's filter header; a filter chosen in the
// header checks the matching buttons.
//
// A button is enabled exactly while its value occurs among the rows that pass the other columns'
// filters. That follows the rows at once, in the same call as the change: the strip listens to the
// model the view shows (edits, rows added, copied, deleted or moved, undo, paste, import, a reset) and
// to its proxy's applied filters, and to the view putting another supplier's proxy on show. A checked
// button whose value leaves those rows is unchecked and the column is filtered again to the remaining
// checked buttons (no filter when none is left), so the table never stays filtered to a value it lacks.
class KVX4RULETABLE_EXPORT ListFilterForFilterableTable : public QWidget
{
    Q_OBJECT
public:
    explicit ListFilterForFilterableTable(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~ListFilterForFilterableTable() override;

    // Adds one button per entry ("code-name") that has a picture (picturePrefix + code + one of the
    // ";"-separated suffixes, the first that exists), with the display name read from
    // namesPrefix + code + ".str" and the tool tip from descriptionsPrefix + name + ".str".
    virtual void loadFilterItems(RuleTableView* view, int column, const QString& namesPrefix,
                                 const QString& descriptionsPrefix, const QString& picturePrefix,
                                 const QStringList& items, const QString& pictureSuffixes);
    // Follows the view's filter changes and edits (one connection per view however often it is called).
    virtual void connectToView(RuleTableView* view);

    RuleTableView* view() const { return mView; }
    int column() const { return mColumn; }
    QListWidget* listWidget() const;
    // The buttons in strip order.
    QList<QToolButton*> buttons() const;
    // The key of a button text: the part before the first "-" (the whole text without a "-" after its
    // first character), upper case.
    static QString buttonKey(const QString& text);
    // A tool tip from a description: its first line, a blank line, then the rest wrapped at 50
    // characters, each sentence on a line of its own.
    static QString toolTipText(const QString& description);

public slots:
    void onToolbutton_released();
    void onFilterableEntity_filterChangedNotification(int column, QStringList& selectedItems);
    void onFilterableEntity_filterClearedNotification(int column);
    void enableDisableItems();
    void onDataChanged(QModelIndex index);

private:
    QToolButton* createButton(const QString& label, const QString& picture, const QString& description);
    // Filters mColumn to the keys of the checked buttons, or clears its filter when none is checked.
    void applyCheckedButtons();
    void setAllUnchecked();
    // Follows the proxy the view shows and its source model; the buttons are checked as that proxy
    // filters mColumn and enabled as its rows hold their values.
    void followShownModel();
    // Counts the values anew (another filter, a reset) or follows the source rows that changed.
    void recountValues();
    void onShownFiltersApplied(int column);
    void onShownRowsInserted(const QModelIndex& parent, int first, int last);
    void onShownRowsRemoved(const QModelIndex& parent, int first, int last);
    void onShownRowsMoved(const QModelIndex& parent, int first, int last, const QModelIndex& destination, int row);
    void onShownDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight);
    // A rule table model's row move: its announcement of the whole table then changes no value.
    void onShownRowMoved(int from, int to);
    // The buttons as the counted values say (enableDisableItems without asking the view).
    void showAvailability();

    // The form: horizontalLayout holding filterItemsListWidget.
    std::unique_ptr<Ui::ListFilterForFilterableTableWidget> ui;
    QPointer<RuleTableView> mView;
    int mColumn = -1;
    QList<QMetaObject::Connection> mShownModelConnections;
    std::unique_ptr<ColumnValueCounts> mValues;
    bool mRowMoved = false;
};

} // namespace KVX4RuleTable
