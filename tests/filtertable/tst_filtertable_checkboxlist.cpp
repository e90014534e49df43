/*
 * Drives a fresh BCheckBoxList in each test through its item calls, its model and real mouse and
 * key events, and compares the semicolon-joined text of the checked items with what the steps
 * should give. Qt Test runs init() before and cleanup() after a test function, once per data row,
 * so no check state carries over. A model tester watches the list's model during the test and
 * turns an inconsistent index or signal into a failure. Spies on displayTextChanged tell real
 * changes from repeated ones.
 */
#include <filter_table_widgets.h>

#include <QAbstractItemModelTester>
#include <QAbstractItemView>
#include <QApplication>
#include <QtTest>

#include <memory>

// The check-box list combo box: checkable items, the joined display text, a popup that stays open
// while items are toggled, and change signals only on real changes.
class TestFilterTableCheckBoxList : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void displayText_data();
    void displayText();
    void itemsKeepUserDataAndAreCheckable();
    void changeSignalOnlyOnRealChange();
    void setCheckedItemsIsCaseSensitive();
    void popupStaysOpenWhileToggling();
    void keyboardToggles();
    void longTextIsShownInFullAsToolTip();

private:
    void addItems(const QStringList& items);

    // Must outlive mTester, which watches this list's model.
    std::unique_ptr<BCheckBoxList> mList;
    std::unique_ptr<QAbstractItemModelTester> mTester;
};

void TestFilterTableCheckBoxList::init()
{
    mList = std::make_unique<BCheckBoxList>();
    // In QtTest mode an inconsistency in the model fails the running test instead of only being
    // logged.
    mTester = std::make_unique<QAbstractItemModelTester>(mList->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
}

void TestFilterTableCheckBoxList::cleanup()
{
    // A failed QVERIFY leaves a test early, possibly with the popup still open, and cleanup() runs
    // all the same.
    mList->hidePopup();
    mList->close();
    // The tester goes first, so it does not watch the model while the list is torn down.
    mTester.reset();
    mList.reset();
}

void TestFilterTableCheckBoxList::addItems(const QStringList& items)
{
    // The value true is user data, not a check state; the new items start unchecked.
    for (const QString& item : items)
        mList->addItem(item, true);
}

void TestFilterTableCheckBoxList::displayText_data()
{
    QTest::addColumn<QList<int>>("checked");
    QTest::addColumn<QString>("expected");

    QTest::newRow("none") << QList<int>{} << QString();
    QTest::newRow("one") << QList<int>{1} << "Gullwing";
    // Index 3 is checked before index 0, yet the text starts with item 0, "J-Lead", and ends with
    // item 3, "Flat".
    QTest::newRow("item order, not check order") << QList<int>{3, 0} << "J-Lead;Flat";
    QTest::newRow("all") << QList<int>{0, 1, 2, 3} << "J-Lead;Gullwing;No lead;Flat";
}

void TestFilterTableCheckBoxList::displayText()
{
    QFETCH(QList<int>, checked);
    QFETCH(QString, expected);
    addItems({"J-Lead", "Gullwing", "No lead", "Flat"});
    for (int index : checked)
        mList->setItemChecked(index, true);
    QCOMPARE(mList->getDisplayText(), expected);
    // An explicit update with no check changed in between must leave the text as it is.
    mList->updateDisplayText();
    QCOMPARE(mList->getDisplayText(), expected);
    QStringList items;
    // Collects the checked texts one by one in item order, as an independent answer to hold
    // against checkedItems().
    for (int index = 0; index < mList->count(); ++index) {
        if (mList->isItemChecked(index))
            items << mList->itemText(index);
    }
    QCOMPARE(mList->checkedItems(), items);
    QCOMPARE(mList->toolTip(), expected);
}

void TestFilterTableCheckBoxList::itemsKeepUserDataAndAreCheckable()
{
    mList->addItem("Yes", true);
    mList->addItem("No", QVariant());
    QCOMPARE(mList->itemData(0), QVariant(true));
    // An invalid QVariant given as user data must come back invalid, not replaced by a default.
    QVERIFY(!mList->itemData(1).isValid());
    for (int index = 0; index < mList->count(); ++index) {
        const QModelIndex item = mList->model()->index(index, 0);
        QVERIFY(item.flags() & Qt::ItemIsUserCheckable);
        QCOMPARE(item.data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    }
    // Checking through the model, as an item delegate may, updates the text too.
    mList->setItemData(1, Qt::Checked, Qt::CheckStateRole);
    QCOMPARE(mList->getDisplayText(), QStringLiteral("No"));
}

void TestFilterTableCheckBoxList::changeSignalOnlyOnRealChange()
{
    addItems({"A", "B", "C"});
    QSignalSpy changed(mList.get(), &BCheckBoxList::displayTextChanged);
    mList->setItemChecked(0, true);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.last().at(0).toString(), QStringLiteral("A"));
    // None of these three calls alters the text "A": the item is already checked, the update finds
    // nothing new, and a tool tip is not a check. The count therefore stays at 1.
    mList->setItemChecked(0, true);
    mList->updateDisplayText();
    mList->setItemData(2, QStringLiteral("tip"), Qt::ToolTipRole);
    QCOMPARE(changed.count(), 1);
    mList->setItemChecked(2, true);
    QCOMPARE(changed.count(), 2);
    QCOMPARE(changed.last().at(0).toString(), QStringLiteral("A;C"));
    // Removing a checked item changes the text; removing an unchecked one does not.
    mList->removeItem(1);
    // "B" was unchecked, so the text stays "A;C"; "C" moves from index 2 to index 1.
    QCOMPARE(changed.count(), 2);
    mList->removeItem(0);
    QCOMPARE(changed.count(), 3);
    QCOMPARE(mList->getDisplayText(), QStringLiteral("C"));
    // "C" is the one item left checked, so this is a single change, from "C" to the empty text.
    mList->setAllChecked(false);
    QCOMPARE(changed.count(), 4);
    QCOMPARE(mList->getDisplayText(), QString());
}

void TestFilterTableCheckBoxList::setCheckedItemsIsCaseSensitive()
{
    addItems({"Yes", "No", "yes"});
    // "Maybe" matches no item and is ignored, and "yes" must not check the first item, "Yes".
    mList->setCheckedItems({"yes", "Maybe"});
    QCOMPARE(mList->getDisplayText(), QStringLiteral("yes"));
    // The call replaces the earlier choice: "yes" loses its check and does not show up in the
    // result.
    mList->setCheckedItems({"Yes", "No"});
    QCOMPARE(mList->getDisplayText(), QStringLiteral("Yes;No"));
}

void TestFilterTableCheckBoxList::popupStaysOpenWhileToggling()
{
    addItems({"J-Lead", "Gullwing", "No lead", "Flat"});
    mList->resize(200, mList->sizeHint().height());
    mList->show();
    QVERIFY(QTest::qWaitForWindowExposed(mList.get()));
    mList->showPopup();
    QAbstractItemView* view = mList->view();
    QVERIFY(view->isVisible());

    QSignalSpy changed(mList.get(), &BCheckBoxList::displayTextChanged);
    // Row 2 is clicked before row 0 to show again that the text follows item order; two clicks
    // make two signals.
    for (int row : {2, 0}) {
        // visualRect() answers in viewport coordinates, so the click has to go to the viewport and
        // not to the view.
        const QRect rect = view->visualRect(mList->model()->index(row, 0));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rect.center());
        QVERIFY(view->isVisible());
    }
    QCOMPARE(mList->getDisplayText(), QStringLiteral("J-Lead;No lead"));
    QCOMPARE(changed.count(), 2);

    // A second click unchecks.
    const QRect rect = view->visualRect(mList->model()->index(2, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rect.center());
    QVERIFY(view->isVisible());
    QCOMPARE(mList->getDisplayText(), QStringLiteral("J-Lead"));
    mList->hidePopup();
    QVERIFY(!view->isVisible());
    QCOMPARE(mList->getDisplayText(), QStringLiteral("J-Lead"));
}

void TestFilterTableCheckBoxList::keyboardToggles()
{
    addItems({"A", "B", "C"});
    mList->show();
    QVERIFY(QTest::qWaitForWindowExposed(mList.get()));
    mList->setFocus();
    QTest::keyClick(mList.get(), Qt::Key_Down, Qt::AltModifier);
    QAbstractItemView* view = mList->view();
    QVERIFY(view->isVisible());
    // Fixes the current row, so that Space acts on "B" whichever row was current when the popup
    // opened.
    view->setCurrentIndex(mList->model()->index(1, 0));
    QTest::keyClick(view, Qt::Key_Space);
    QVERIFY(view->isVisible());
    QCOMPARE(mList->getDisplayText(), QStringLiteral("B"));
    // Moving to "C" must not touch the check on "B"; only Space toggles.
    QTest::keyClick(view, Qt::Key_Down);
    QTest::keyClick(view, Qt::Key_Space);
    QCOMPARE(mList->getDisplayText(), QStringLiteral("B;C"));
    // Return closes the popup and keeps the checks.
    QTest::keyClick(view, Qt::Key_Return);
    QVERIFY(!view->isVisible());
    QCOMPARE(mList->getDisplayText(), QStringLiteral("B;C"));
}

void TestFilterTableCheckBoxList::longTextIsShownInFullAsToolTip()
{
    const QStringList items = {"Moisture sensitive", "Automotive qualified", "Hand solder only", "Fine pitch"};
    addItems(items);
    mList->setAllChecked(true);
    mList->resize(120, mList->sizeHint().height());
    mList->show();
    QVERIFY(QTest::qWaitForWindowExposed(mList.get()));
    QCOMPARE(mList->getDisplayText(), items.join(";"));
    QCOMPARE(mList->toolTip(), items.join(";"));
    // Proves that 120 pixels really are too few for the joined text; otherwise the tool tip check
    // would say nothing about text that is cut off.
    QVERIFY(mList->fontMetrics().horizontalAdvance(mList->getDisplayText()) > mList->width());
}

QTEST_MAIN(TestFilterTableCheckBoxList)
#include "tst_filtertable_checkboxlist.moc"
