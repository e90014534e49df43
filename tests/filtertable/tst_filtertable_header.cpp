/*
 * Runs a table view's filter header from click to result: a header button opens a popup of values,
 * OK turns the ticks into a changed or cleared notification, and a click on a title asks for
 * sorting. The fixture stacks a six-row source model, a FilterProxyModel and a SampleFilterView.
 * That view only announces; the fixture lets the proxy answer requests for value lists, and tests
 * that need a filter to take effect connect the notifications to the proxy themselves. One test
 * uses a second view that filters and sorts on its own. Changed notifications collect in mChanged,
 * which has to be cleared after setup steps that emit them.
 */
#include "filtertable_sample.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QtTest>

#include <memory>

// The table view's filter header: filter buttons and their popup, the notifications, the sort
// cycle, the filtered marks and the buttons' place over their sections.
class TestFilterTableHeader : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void choosingValuesNotifies_data();
    void choosingValuesNotifies();
    void clickingValuesKeepsPopupOpen();
    void keyboardOpensAndApplies();
    void escapeCancels();
    void searchLimitsChoice();
    void sortCycle();
    void redrawHeaderMarksColumn();
    void filterOperationsNotify();
    void itemListComesFromListener();
    void selfApplyingViewFiltersAndSorts();
    void buttonsFollowSections_data();
    void buttonsFollowSections();
    void popupStaysOnScreen_data();
    void popupStaysOnScreen();
    void currentCellSignal();
    void termColumnsAsked();

private:
    FilterPopup* openPopup(int column);
    QStringList popupValues(FilterPopup* popup) const;
    QPoint titlePoint(int column) const;

    // The view uses the proxy and the proxy uses the source, so they are declared in that order;
    // destruction in reverse then matches the order in cleanup().
    std::unique_ptr<QStandardItemModel> mSource;
    std::unique_ptr<FilterProxyModel> mProxy;
    std::unique_ptr<QAbstractItemModelTester> mSourceTester;
    std::unique_ptr<QAbstractItemModelTester> mProxyTester;
    std::unique_ptr<SampleFilterView> mView;
    // filterChangedNotification as received (QSignalSpy cannot take its QStringList& argument).
    QList<QPair<int, QStringList>> mChanged;
};

void TestFilterTableHeader::init()
{
    // Name, Type, Size: the same six rows in every test.
    const QList<QStringList> rows = {
        {"R1", "res", "10"}, {"R2", "res", "2"}, {"C1", "cap", "100"},
        {"C10", "cap", ""},  {"U1", "ic", "2"},  {"U2", "ic", "1.5"},
    };
    // Types and sizes repeat and one size is empty, so the value lists have to merge duplicates:
    // three types and five sizes come from six rows.
    mSource = FilterTableSample::modelOfRows(rows);
    mSource->setHorizontalHeaderLabels({"Name", "Type", "Size"});
    mProxy = std::make_unique<FilterProxyModel>();
    mProxy->setModel(mSource.get());
    mSourceTester = std::make_unique<QAbstractItemModelTester>(mSource.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    mProxyTester = std::make_unique<QAbstractItemModelTester>(mProxy.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);

    // Like the rule table view: the listener answers and applies, the view does not.
    mView = std::make_unique<SampleFilterView>();
    mView->mAppliesFilters = false;
    mView->setModel(mProxy.get());
    // The slot fills the caller's list through the reference. That needs a direct connection,
    // which has finished by the time the signal call returns.
    connect(mView.get(), &TableViewWithFilterboxesHeader::filterableItemListRequest, mProxy.get(),
            [this](int column, QStringList& list) { mProxy->filterableItemList(column, list); });
    mChanged.clear();
    // Appending copies the list, so the record does not depend on the sender's list after the
    // signal.
    connect(mView.get(), &TableViewWithFilterboxesHeader::filterChangedNotification, this,
            [this](int column, QStringList& items) { mChanged.append({column, items}); });
    mView->resize(520, 260);
    mView->show();
    // A failure here makes Qt Test skip the test function, so the tests can count on a window that
    // takes clicks.
    QVERIFY(QTest::qWaitForWindowExposed(mView.get()));
}

void TestFilterTableHeader::cleanup()
{
    // A test that stopped early may have left its popup open; it is closed while its view still
    // exists.
    if (FilterPopup* popup = mView->filterPopup())
        popup->close();
    mView->close();
    // The view goes before the proxy it shows, the testers before the models they watch, and the
    // proxy before its source.
    mView.reset();
    mProxyTester.reset();
    mSourceTester.reset();
    mProxy.reset();
    mSource.reset();
}

// Opens the popup with a real click on the column's button and waits until it is exposed. The
// result is null if the button is missing or hidden, if no popup appears or if it is not exposed
// in time, so callers must check it before use.
FilterPopup* TestFilterTableHeader::openPopup(int column)
{
    FilterButton* button = mView->filterButton(column);
    if (!button || !button->isVisible())
        return nullptr;
    QTest::mouseClick(button, Qt::LeftButton);
    FilterPopup* popup = mView->filterPopup();
    if (popup && !QTest::qWaitForWindowExposed(popup))
        return nullptr;
    return popup;
}

QStringList TestFilterTableHeader::popupValues(FilterPopup* popup) const
{
    return popup->items();
}

QPoint TestFilterTableHeader::titlePoint(int column) const
{
    // The point lies 8 pixels in from the section's left edge at half height, away from the filter
    // button at the right end, so a click there sorts and does not open a popup. It is in viewport
    // coordinates and follows scrolling.
    const QHeaderView* header = mView->horizontalHeader();
    return QPoint(header->sectionViewportPosition(column) + 8, header->viewport()->height() / 2);
}

void TestFilterTableHeader::choosingValuesNotifies_data()
{
    // `before` is the filter in force when the popup opens, `checked` the values ticked when OK is
    // pressed, and `expected` names the one kind of notification that must come, or "nothing".
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QStringList>("checked");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QStringList>("expectedList");

    QTest::newRow("two of three") << QStringList{} << QStringList{"cap", "res"} << "changed"
                                  << QStringList{"cap", "res"};
    QTest::newRow("one") << QStringList{} << QStringList{"ic"} << "changed" << QStringList{"ic"};
    // Ticking every value restricts nothing, so an existing filter is cleared, not replaced by a
    // full list.
    QTest::newRow("all while filtered") << QStringList{"res"} << QStringList{"cap", "ic", "res"} << "cleared"
                                        << QStringList{};
    // An empty choice also clears the filter; it does not mean that no row may be shown.
    QTest::newRow("none while filtered") << QStringList{"res"} << QStringList{} << "cleared" << QStringList{};
    QTest::newRow("all while unfiltered") << QStringList{} << QStringList{"cap", "ic", "res"} << "nothing"
                                          << QStringList{};
    // The choice equals the filter in force, so neither notification may be sent.
    QTest::newRow("same again") << QStringList{"res"} << QStringList{"res"} << "nothing" << QStringList{};
    QTest::newRow("other values") << QStringList{"res"} << QStringList{"cap", "ic"} << "changed"
                                  << QStringList{"cap", "ic"};
}

void TestFilterTableHeader::choosingValuesNotifies()
{
    QFETCH(QStringList, before);
    QFETCH(QStringList, checked);
    QFETCH(QString, expected);
    QFETCH(QStringList, expectedList);

    // The listener applies what the view announces, as the editors do.
    connect(mView.get(), &TableViewWithFilterboxesHeader::filterChangedNotification, mProxy.get(),
            [this](int column, QStringList& items) { mProxy->setColumnFilter(column, items); });
    connect(mView.get(), &TableViewWithFilterboxesHeader::filterClearedNotification, mProxy.get(),
            [this](int column) { mProxy->resetColumnFilter(column); });
    // Sets the starting filter through the view, so that view and proxy agree on it. The
    // notification this sends is dropped by the clear that follows.
    if (!before.isEmpty())
        mView->filterChanged(1, before);
    mChanged.clear();
    QSignalSpy cleared(mView.get(), &TableViewWithFilterboxesHeader::filterClearedNotification);

    FilterPopup* popup = openPopup(1);
    QVERIFY(popup);
    // A column's own filter does not shorten its list: with "res" in force, all three types are
    // still offered.
    QCOMPARE(popupValues(popup), (QStringList{"cap", "ic", "res"}));
    // Without a filter every value starts ticked; with one, only the filter's values do.
    for (const QString& value : popupValues(popup))
        QCOMPARE(popup->isItemChecked(value), before.isEmpty() || before.contains(value));
    // Starts from no ticks, so that exactly the values in `checked` are ticked at OK, whatever the
    // popup opened with.
    popup->setAllChecked(false);
    for (const QString& value : checked)
        popup->setItemChecked(value, true);
    QTest::mouseClick(popup->okButton(), Qt::LeftButton);
    QVERIFY(!mView->filterPopup());

    if (expected == "changed") {
        QCOMPARE(mChanged.size(), 1);
        QCOMPARE(cleared.count(), 0);
        QCOMPARE(mChanged.at(0).first, 1);
        QCOMPARE(mChanged.at(0).second, expectedList);
        QVERIFY(mView->isColumnFiltered(1));
        QVERIFY(mView->filterButton(1)->isFiltered());
        QCOMPARE(mView->columnFilterSelection(1), expectedList);
        QCOMPARE(mProxy->columnFilter(1), expectedList);
    } else if (expected == "cleared") {
        QCOMPARE(mChanged.size(), 0);
        QCOMPARE(cleared.count(), 1);
        QCOMPARE(cleared.at(0).at(0).toInt(), 1);
        QVERIFY(!mView->isColumnFiltered(1));
        QVERIFY(!mView->filterButton(1)->isFiltered());
        QCOMPARE(mProxy->rowCount(), 6);
    } else {
        QCOMPARE(mChanged.size(), 0);
        QCOMPARE(cleared.count(), 0);
    }
}

void TestFilterTableHeader::clickingValuesKeepsPopupOpen()
{
    FilterPopup* popup = openPopup(2);
    QVERIFY(popup);
    QListView* list = popup->listView();
    // Sizes are ordered as numbers, with the empty value first: as plain text, "10" and "100"
    // would come before "2". The two rows of size 2 share one entry.
    QCOMPARE(popupValues(popup), (QStringList{"", "1.5", "2", "10", "100"}));
    // The empty value gets a label of its own in the list, while items() still returns it as an
    // empty string.
    QCOMPARE(list->model()->index(0, 0).data().toString(), FilterPopup::emptyItemText());

    // A click on the text of a value (not only on its box) toggles it.
    for (int row : {1, 3}) {
        const QRect rect = list->visualRect(list->model()->index(row, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(rect.right() - 10, rect.center().y()));
        QVERIFY(popup->isVisible());
    }
    QVERIFY(!popup->isItemChecked("1.5"));
    QVERIFY(!popup->isItemChecked("10"));
    QVERIFY(popup->isItemChecked(""));
    // Two of five values are unticked, so the box is neither fully on nor off.
    QCOMPARE(popup->selectAllBox()->checkState(), Qt::PartiallyChecked);

    mChanged.clear();
    QTest::mouseClick(popup->okButton(), Qt::LeftButton);
    QCOMPARE(mChanged.size(), 1);
    // The five values less "1.5" and "10"; the empty value travels as an empty string, not as its
    // label.
    QCOMPARE(mChanged.at(0).second, (QStringList{"", "2", "100"}));
}

void TestFilterTableHeader::keyboardOpensAndApplies()
{
    mView->setFocus();
    // Alt+Down opens the filter of the current cell's column, here column 1.
    mView->setCurrentIndex(mProxy->index(0, 1));
    QTest::keyClick(mView.get(), Qt::Key_Down, Qt::AltModifier);
    FilterPopup* popup = mView->filterPopup();
    QVERIFY(popup);
    QVERIFY(QTest::qWaitForWindowExposed(popup));
    QListView* list = popup->listView();
    // The key presses below rely on the list having the focus and on its first row being current.
    QVERIFY(list->hasFocus());
    QCOMPARE(list->currentIndex().row(), 0);

    // Space unchecks "cap", Down and Space unchecks "ic"; Return applies.
    QTest::keyClick(list, Qt::Key_Space);
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Space);
    QVERIFY(popup->isVisible());
    mChanged.clear();
    QTest::keyClick(list, Qt::Key_Return);
    QCOMPARE(mChanged.size(), 1);
    QCOMPARE(mChanged.at(0).first, 1);
    QCOMPARE(mChanged.at(0).second, QStringList{"res"});
    QVERIFY(!mView->filterPopup());
}

void TestFilterTableHeader::escapeCancels()
{
    FilterPopup* popup = openPopup(1);
    QVERIFY(popup);
    popup->setAllChecked(false);
    popup->setItemChecked("res", true);
    mChanged.clear();
    QSignalSpy cleared(mView.get(), &TableViewWithFilterboxesHeader::filterClearedNotification);
    // The ticks differ from the initial state, so OK would have announced "res"; Escape has to
    // drop them without either notification.
    QTest::keyClick(popup->listView(), Qt::Key_Escape);
    QVERIFY(!mView->filterPopup());
    QCOMPARE(mChanged.size() + cleared.count(), 0);
    QVERIFY(!mView->isColumnFiltered(1));
}

void TestFilterTableHeader::searchLimitsChoice()
{
    FilterPopup* popup = openPopup(0);
    QVERIFY(popup);
    // Typing in the list goes to the search field.
    QTest::keyClicks(popup->listView(), "c1");
    QCOMPARE(popup->searchEdit()->text(), QStringLiteral("c1"));
    // The search ignores case and matches inside the value: "c1" finds "C1" and "C10", but not
    // "R1" or "U1".
    QCOMPARE(popup->listView()->model()->rowCount(), 2);
    mChanged.clear();
    QTest::keyClick(popup->searchEdit(), Qt::Key_Return);
    QCOMPARE(mChanged.size(), 1);
    // Nothing was ticked by hand. All values start ticked in an unfiltered column, and Return
    // takes only those the search still shows.
    QCOMPARE(mChanged.at(0).second, (QStringList{"C1", "C10"}));
}

void TestFilterTableHeader::sortCycle()
{
    QSignalSpy sort(mView.get(), &TableViewWithFilterboxesHeader::sortColumnRequest);
    QHeaderView* header = mView->horizontalHeader();
    // The order after each click: 0 is ascending, 1 descending and 2 unsorted, after which the
    // cycle starts again. The first two equal the Qt::SortOrder values, which the indicator check
    // below relies on.
    const QList<int> expected = {0, 1, 2, 0};
    for (int click = 0; click < expected.size(); ++click) {
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, titlePoint(1));
        QCOMPARE(sort.count(), click + 1);
        QCOMPARE(sort.last().at(0).toInt(), 1);
        QCOMPARE(sort.last().at(1).toInt(), expected.at(click));
        QCOMPARE(mView->sortOrder(), expected.at(click));
        if (expected.at(click) == 2) {
            // Section -1 means that the header shows no sort indicator.
            QCOMPARE(header->sortIndicatorSection(), -1);
        } else {
            QCOMPARE(header->sortIndicatorSection(), 1);
            QCOMPARE(int(header->sortIndicatorOrder()), expected.at(click));
        }
    }
    // Another column starts ascending; the view itself sorts nothing here.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, titlePoint(2));
    QCOMPARE(sort.last().at(0).toInt(), 2);
    QCOMPARE(sort.last().at(1).toInt(), 0);
    QCOMPARE(mProxy->sortColumn(), -1);
    // A title click selects no column.
    QVERIFY(mView->selectionModel()->selectedIndexes().isEmpty());
}

void TestFilterTableHeader::redrawHeaderMarksColumn()
{
    QVERIFY(!mView->isColumnFiltered(2));
    // The mark can be set from outside: a non-empty list sets it and an empty one removes it, as
    // long as the proxy has no filter on that column.
    mView->redrawHeader(2, {"2", "10"});
    QVERIFY(mView->isColumnFiltered(2));
    QVERIFY(mView->filterButton(2)->isFiltered());
    QVERIFY(!mView->filterButton(1)->isFiltered());
    mView->redrawHeader(2, {});
    QVERIFY(!mView->isColumnFiltered(2));
    QVERIFY(!mView->filterButton(2)->isFiltered());

    // While the proxy filters a column its mark stays.
    mProxy->setColumnFilter(1, {"res"});
    mView->redrawHeader(1, {});
    QVERIFY(mView->isColumnFiltered(1));
    QVERIFY(mView->filterButton(1)->isFiltered());
}

void TestFilterTableHeader::filterOperationsNotify()
{
    mChanged.clear();
    QSignalSpy cleared(mView.get(), &TableViewWithFilterboxesHeader::filterClearedNotification);
    // The listener applies what the view announces, as the editors do.
    connect(mView.get(), &TableViewWithFilterboxesHeader::filterChangedNotification, mProxy.get(),
            [this](int column, QStringList& items) { mProxy->setColumnFilter(column, items); });
    connect(mView.get(), &TableViewWithFilterboxesHeader::filterClearedNotification, mProxy.get(),
            [this](int column) { mProxy->resetColumnFilter(column); });

    mView->filterChanged(1, {"res", "cap"});
    mView->filterChanged(0, {"R1", "C1", "U1"});
    QCOMPARE(mChanged.size(), 2);
    // The values are passed on in the order given, not sorted.
    QCOMPARE(mChanged.at(0).second, (QStringList{"res", "cap"}));
    // "res" and "cap" leave R1, R2, C1 and C10. A row must pass the filters of both columns, so
    // the names cut this to R1 and C1; U1 fails by its type.
    QCOMPARE(mProxy->rowCount(), 2);
    QVERIFY(mView->filterButton(0)->isFiltered());

    mView->filterCleared(0);
    QCOMPARE(cleared.count(), 1);
    // Only the type filter is left, which passes the two "res" and the two "cap" rows.
    QCOMPARE(mProxy->rowCount(), 4);
    QVERIFY(!mView->filterButton(0)->isFiltered());

    mView->filterChanged(2, {"2"});
    // Forgets the clearing of column 0 above, so that only clearAllFilters() is counted.
    cleared.clear();
    mView->clearAllFilters();
    // Columns 1 and 2 carry filters, so two notifications come, in column order; column 0 is
    // already clear and gets none.
    QCOMPARE(cleared.count(), 2);
    QCOMPARE(cleared.at(0).at(0).toInt(), 1);
    QCOMPARE(cleared.at(1).at(0).toInt(), 2);
    QVERIFY(!mProxy->filtersExist());
    QCOMPARE(mProxy->rowCount(), 6);
    for (int column = 0; column < 3; ++column)
        QVERIFY(!mView->isColumnFiltered(column));
}

void TestFilterTableHeader::itemListComesFromListener()
{
    mProxy->setColumnFilter(1, {"res"});
    // The old entry shows whether the call replaces the list's contents or merely adds to them.
    QStringList items{"stale"};
    mView->itemListForColumnFilteredByAllOtherColumns(2, items);
    // Only R1 and R2 pass the type filter, with sizes 10 and 2, listed in numeric order.
    QCOMPARE(items, (QStringList{"2", "10"}));
    mView->itemListForColumnFilteredByAllOtherColumns(1, items);
    // The filter on column 1 does not count for its own list, and no other column is filtered, so
    // all types appear.
    QCOMPARE(items, (QStringList{"cap", "ic", "res"}));
}

void TestFilterTableHeader::selfApplyingViewFiltersAndSorts()
{
    SampleFilterView view;
    view.mAppliesFilters = true;
    view.setModel(mProxy.get());
    view.resize(520, 260);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));

    QTest::mouseClick(view.filterButton(1), Qt::LeftButton);
    FilterPopup* popup = view.filterPopup();
    QVERIFY(popup);
    // No listener: the values come from the view's own proxy.
    QCOMPARE(popup->items(), (QStringList{"cap", "ic", "res"}));
    popup->setItemChecked("ic", false);
    QTest::mouseClick(popup->okButton(), Qt::LeftButton);
    // Without "ic", U1 and U2 drop out and four of the six rows remain.
    QCOMPARE(mProxy->rowCount(), 4);
    QCOMPARE(mProxy->columnFilter(1), (QStringList{"cap", "res"}));

    QHeaderView* header = view.horizontalHeader();
    // The same spot as titlePoint() gives, worked out here because that helper reads the fixture's
    // view.
    const QPoint title(header->sectionViewportPosition(0) + 8, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, title);
    // Ascending by name puts C1 first and descending puts R2 first. The third click ends the
    // sorting and brings back source order, which starts with R1.
    QCOMPARE(mProxy->index(0, 0).data().toString(), QStringLiteral("C1"));
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, title);
    QCOMPARE(mProxy->index(0, 0).data().toString(), QStringLiteral("R2"));
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, title);
    QCOMPARE(mProxy->sortColumn(), -1);
    QCOMPARE(mProxy->index(0, 0).data().toString(), QStringLiteral("R1"));

    view.clearAllFilters();
    QCOMPARE(mProxy->rowCount(), 6);
    view.close();
}

void TestFilterTableHeader::buttonsFollowSections_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("horizontal scroll") << "scroll";
    QTest::newRow("scroll to the end") << "scroll end";
    QTest::newRow("section resized") << "resize";
    QTest::newRow("section moved") << "move";
    QTest::newRow("section hidden") << "hide";
    QTest::newRow("column inserted") << "insert";
    QTest::newRow("column removed") << "remove";
    QTest::newRow("model reset") << "reset";
    QTest::newRow("view resized") << "view";
}

void TestFilterTableHeader::buttonsFollowSections()
{
    QFETCH(QString, change);
    // Twelve wide columns in a narrow view, so that it scrolls.
    QStandardItemModel wide(5, 12);
    QAbstractItemModelTester wideTester(&wide, QAbstractItemModelTester::FailureReportingMode::QtTest);
    for (int column = 0; column < wide.columnCount(); ++column)
        wide.setHeaderData(column, Qt::Horizontal, QStringLiteral("Column %1").arg(column));
    FilterProxyModel proxy;
    QAbstractItemModelTester proxyTester(&proxy, QAbstractItemModelTester::FailureReportingMode::QtTest);
    proxy.setModel(&wide);
    mView->setModel(&proxy);
    // Makes scroll bar values count pixels; in per-item mode they would count columns.
    mView->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    QHeaderView* header = mView->horizontalHeader();
    for (int column = 0; column < wide.columnCount(); ++column)
        header->resizeSection(column, 120);
    // Lets the first layout finish, so that the change below acts on buttons already in place.
    QApplication::processEvents();

    if (change == "scroll") {
        // With 120-pixel columns this scrolls column 0 away completely and cuts 50 pixels off
        // column 1.
        mView->horizontalScrollBar()->setValue(170);
    } else if (change == "scroll end") {
        mView->horizontalScrollBar()->setValue(mView->horizontalScrollBar()->maximum());
    } else if (change == "resize") {
        header->resizeSection(0, 60);
        header->resizeSection(2, 200);
    } else if (change == "move") {
        // From here visual and logical order differ; the checks below use logical indexes
        // throughout, as the header's position functions do.
        header->moveSection(0, 3);
    } else if (change == "hide") {
        header->hideSection(1);
    } else if (change == "insert") {
        wide.insertColumn(0);
    } else if (change == "remove") {
        wide.removeColumns(1, 2);
    } else if (change == "reset") {
        // Detaching and reattaching the source resets the proxy. The checks below read sizes from
        // the header, so they do not depend on the widths set above.
        proxy.setModel(nullptr);
        proxy.setModel(&wide);
    } else if (change == "view") {
        mView->resize(300, 200);
    }
    // Makes sure that each variant still leaves something to scroll.
    QVERIFY(mView->horizontalScrollBar()->maximum() > 0);
    QApplication::processEvents();

    FilterHeaderView* filterHeader = mView->filterHeader();
    int shown = 0;
    for (int column = 0; column < header->count(); ++column) {
        FilterButton* button = mView->filterButton(column);
        QVERIFY(button);
        if (header->isSectionHidden(column)) {
            // A hidden section keeps its button, which is just not shown.
            QVERIFY(!button->isVisible());
            continue;
        }
        // isVisible() tells whether the widget is shown, not whether it is clipped, so it also
        // holds for buttons scrolled out of the viewport.
        QVERIFY(button->isVisible());
        ++shown;
        const int right = header->sectionViewportPosition(column) + header->sectionSize(column);
        QCOMPARE(button->geometry(), filterHeader->filterButtonRect(column));
        // QRect::right() is the last pixel inside the rectangle. For a section from 0 to 119,
        // `right` is 120 and the button ends at pixel 116, which leaves three pixels free for the
        // section's edge.
        QCOMPARE(button->geometry().right(), right - 4);
        QVERIFY(button->geometry().left() > header->sectionViewportPosition(column));
        // As a child of the viewport, the button has its geometry in the same coordinates as
        // sectionViewportPosition().
        QCOMPARE(button->parentWidget(), header->viewport());
    }
    QCOMPARE(shown, header->count() - header->hiddenSectionCount());
    // An index one past the last column gives null, not a leftover button.
    QCOMPARE(mView->filterButton(header->count()), nullptr);
    // The wide model and its proxy are locals, so the view returns to the fixture's proxy before
    // they are destroyed.
    mView->setModel(mProxy.get());
}

void TestFilterTableHeader::popupStaysOnScreen_data()
{
    QTest::addColumn<QString>("corner");
    QTest::newRow("right edge") << "right";
    QTest::newRow("bottom edge") << "bottom";
    QTest::newRow("bottom right") << "bottom right";
}

void TestFilterTableHeader::popupStaysOnScreen()
{
    QFETCH(QString, corner);
    // The last column ends at the view's right edge and is narrower than the popup.
    QHeaderView* header = mView->horizontalHeader();
    for (int column = 0; column < header->count(); ++column)
        header->resizeSection(column, 100);
    // Row header, three columns of 100 pixels and the frame on both sides add up to the view's
    // width.
    mView->resize(mView->verticalHeader()->width() + 300 + 2 * mView->frameWidth(), 260);
    const QRect screen = mView->screen()->availableGeometry();
    QPoint position = screen.topLeft();
    if (corner.contains("right"))
        position.setX(screen.right() - mView->frameGeometry().width() + 1);
    if (corner.contains("bottom"))
        position.setY(screen.bottom() - 80);
    // In the "bottom" cases the view's top is only 80 pixels above the screen's lower edge, so
    // there is too little room for the popup under the header.
    mView->move(position);
    QApplication::processEvents();

    FilterPopup* popup = openPopup(2);
    QVERIFY(popup);
    QVERIFY2(screen.contains(popup->geometry()),
             qPrintable(QStringLiteral("popup %1,%2 %3x%4 outside the screen")
                            .arg(popup->x()).arg(popup->y()).arg(popup->width()).arg(popup->height())));
    // Confirms that the popup is wider than its section, without which the right-edge case would
    // need no shift to the left.
    QVERIFY(popup->width() > header->sectionSize(2));
    // Both rectangles must be in screen coordinates, since the popup is a window of its own.
    const QRect headerRect(header->mapToGlobal(QPoint(0, 0)), header->size());
    if (corner.contains("bottom"))
        QVERIFY(popup->geometry().bottom() < headerRect.top());
    else
        QVERIFY(popup->geometry().top() > headerRect.bottom());
    // The popup has to start left of its section, as lining it up with the section would push it
    // over the screen's edge.
    if (corner.contains("right"))
        QVERIFY(popup->geometry().left() < header->mapToGlobal(QPoint(header->sectionViewportPosition(2), 0)).x());
}

void TestFilterTableHeader::currentCellSignal()
{
    QSignalSpy current(mView.get(), &TableViewWithFilterboxesHeader::currentSelectedCellChanged);
    mView->setCurrentIndex(mProxy->index(2, 1));
    QCOMPARE(current.count(), 1);
    QCOMPARE(current.at(0).at(0).value<QModelIndex>(), mProxy->index(2, 1));
    // A new model brings a new selection model; the signal still comes.
    FilterProxyModel other;
    QAbstractItemModelTester otherTester(&other, QAbstractItemModelTester::FailureReportingMode::QtTest);
    other.setModel(mSource.get());
    mView->setModel(&other);
    mView->setCurrentIndex(other.index(3, 0));
    QCOMPARE(current.count(), 2);
    QCOMPARE(current.at(1).at(0).value<QModelIndex>(), other.index(3, 0));
    // `other` is a local, so the view must let go of it before the function returns.
    mView->setModel(mProxy.get());
}

void TestFilterTableHeader::termColumnsAsked()
{
    mView->mTermColumns = {2};
    // Showing the view in init() may already have asked, so counting starts anew here.
    mView->mTermQuestions = 0;
    // grab() paints the header at once, so the questions are counted without waiting for a paint
    // event.
    mView->horizontalHeader()->grab();
    // At least one question for each of the three columns; asking more often while painting is
    // allowed.
    QVERIFY(mView->mTermQuestions >= 3);
}

QTEST_MAIN(TestFilterTableHeader)
#include "tst_filtertable_header.moc"
