#pragma once
#include <QFrame>
#include <QStringList>

#include "filtertable_export.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListView;
class QModelIndex;
class QPushButton;
class QSortFilterProxyModel;
class QStandardItemModel;

// The popup of a column's filter button: a search field, "Select all", the column's values as a
// check-box list and OK / Cancel. An empty value is listed as "(Empty)". Return applies, Escape or a
// click outside cancels; typing in the list goes to the search field.
class FILTERTABLE_EXPORT FilterPopup : public QFrame
{
    Q_OBJECT
public:
    // items: the values offered; selected: the values checked at the start (all when empty).
    FilterPopup(const QString& title, const QStringList& items, const QStringList& selected,
                Qt::CaseSensitivity matchCase, QWidget* parent);
    ~FilterPopup() override;

    // Shows the popup under (or, without room, over) the anchor rectangle in global coordinates,
    // at least as wide as the anchor and always inside the anchor's screen.
    void showAt(const QRect& globalAnchor);

    int itemCount() const;
    QStringList items() const;
    // The values that OK would choose: the checked ones, only among those the search shows.
    QStringList checkedItems() const;
    bool isItemChecked(const QString& item) const;
    void setItemChecked(const QString& item, bool checked);
    void setAllChecked(bool checked);

    QLineEdit* searchEdit() const { return mSearch; }
    QCheckBox* selectAllBox() const { return mSelectAll; }
    QListView* listView() const { return mList; }
    QPushButton* okButton() const { return mOk; }
    QPushButton* cancelButton() const { return mCancel; }

    static QString emptyItemText();

public slots:
    void accept();
    void reject();

signals:
    // checked: the chosen values; all: every value was chosen (no search limited the choice).
    void accepted(const QStringList& checked, bool all);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void toggle(const QModelIndex& viewIndex);
    void updateSummary();
    void onSelectAllClicked();

    QLineEdit* mSearch = nullptr;
    QCheckBox* mSelectAll = nullptr;
    QListView* mList = nullptr;
    QLabel* mSummary = nullptr;
    QPushButton* mOk = nullptr;
    QPushButton* mCancel = nullptr;
    QStandardItemModel* mModel = nullptr;
    QSortFilterProxyModel* mSearchProxy = nullptr;
    bool mDone = false;
    bool mBulkChange = false;
};
