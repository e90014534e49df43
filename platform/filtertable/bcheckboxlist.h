#pragma once
#include <QComboBox>
#include <QStringList>

#include "filtertable_export.h"

// Combo box whose items are check boxes: several items can be checked, the popup stays open while
// they are toggled (mouse or Space), and the box shows the checked items joined with ";" (elided when
// long, in full as tool tip). Items are added with the ordinary addItem calls; their user data stays
// the caller's (Qt::UserRole). displayTextChanged is emitted only when the checked set really changes.
class FILTERTABLE_EXPORT BCheckBoxList : public QComboBox
{
    Q_OBJECT
public:
    explicit BCheckBoxList(QWidget* parent = nullptr);
    ~BCheckBoxList() override;

    static QString separator();

    // The texts of the checked items, in item order, joined with separator().
    QString getDisplayText() const;
    // Recomputes the shown text from the check states; emits displayTextChanged when it changed.
    void updateDisplayText();

    QStringList checkedItems() const;
    // Checks exactly the items whose text is in items (case-sensitive).
    void setCheckedItems(const QStringList& items);
    bool isItemChecked(int index) const;
    void setItemChecked(int index, bool checked);
    void setAllChecked(bool checked);

signals:
    void displayTextChanged(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void makeCheckable(int first, int last);
    void toggle(const QModelIndex& index);

    QString mDisplayText;
    bool mPressedInList = false;
};
