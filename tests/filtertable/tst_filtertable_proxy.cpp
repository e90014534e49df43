/*
 * Checks, without any view, which rows the proxy lets through, which values it offers for a column
 * and how it orders them. Each test gets six fresh rows in a source model with the proxy on top.
 * Tests set filters or a sort column and then read the proxy's rows back, mostly as the list of
 * names in column 0. The value order is also tested by itself, first as a comparison of two texts
 * and then as ranks computed for a whole list, which must agree with that comparison.
 */
#include "filtertable_sample.h"

#include <QAbstractItemModelTester>
#include <QStandardItemModel>
#include <QtTest>

#include <memory>

using ColumnFilters = QMap<int, QStringList>;
// Lets test data hold the map in a QVariant, as addColumn() and QFETCH need. The alias is required
// because the comma in QMap<int, QStringList> would split the macro's argument in two.
Q_DECLARE_METATYPE(ColumnFilters)

// The proxy's column filters, its filter-box value lists and its sort order.
class TestFilterTableProxy : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void columnFiltersCombine_data();
    void columnFiltersCombine();
    void filterableItemListIgnoresOwnFilterOnly_data();
    void filterableItemListIgnoresOwnFilterOnly();
    void resetRestoresRows();
    void followsSourceChanges();
    void caseSensitivityChangeRefilters();
    void newSourceDropsFilters();
    void sorting_data();
    void sorting();
    void compareTexts_data();
    void compareTexts();
    void textRanksFollowCompareTexts();

private:
    // Gives the names in column 0 in the proxy's current order, so one comparison covers both
    // which rows are shown and how they are ordered.
    QStringList shownNames() const;

    std::unique_ptr<QStandardItemModel> mSource;
    std::unique_ptr<FilterProxyModel> mProxy;
    std::unique_ptr<QAbstractItemModelTester> mSourceTester;
    std::unique_ptr<QAbstractItemModelTester> mProxyTester;
};

// "IC" with "ic" and "U1" with "u2" differ in case on purpose: they tell case-sensitive filtering
// and sorting from the other kind.
void TestFilterTableProxy::init()
{
    // Name, Type, Size.
    const QList<QStringList> rows = {
        {"R1", "res", "10"}, {"R2", "res", "2"}, {"C1", "cap", "100"},
        {"C10", "cap", ""},  {"U1", "IC", "2"},  {"u2", "ic", "1.5"},
    };
    mSource = FilterTableSample::modelOfRows(rows);
    mProxy = std::make_unique<FilterProxyModel>();
    mProxy->setModel(mSource.get());
    mSourceTester = std::make_unique<QAbstractItemModelTester>(mSource.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    mProxyTester = std::make_unique<QAbstractItemModelTester>(mProxy.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
}

void TestFilterTableProxy::cleanup()
{
    // Testers first, then the proxy, then the source: each object goes before the one it points
    // to.
    mProxyTester.reset();
    mSourceTester.reset();
    mProxy.reset();
    mSource.reset();
}

QStringList TestFilterTableProxy::shownNames() const
{
    QStringList names;
    for (int row = 0; row < mProxy->rowCount(); ++row)
        names << mProxy->index(row, 0).data().toString();
    return names;
}

void TestFilterTableProxy::columnFiltersCombine_data()
{
    QTest::addColumn<ColumnFilters>("filters");
    QTest::addColumn<bool>("caseSensitive");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("one column") << ColumnFilters{{1, {"res"}}} << true << QStringList{"R1", "R2"};
    // A row must pass every filter, and within one filter any listed value will do. The types
    // leave R1, R2, C1 and C10; the sizes "2" and "100" then leave R2 and C1.
    QTest::newRow("two columns") << ColumnFilters{{1, {"res", "cap"}}, {2, {"2", "100"}}} << true
                                 << QStringList{"R2", "C1"};
    // The names leave R2, C1 and U1, the types take out C1, and both remaining rows have size "2".
    QTest::newRow("three columns") << ColumnFilters{{0, {"R2", "U1", "C1"}}, {1, {"res", "IC"}}, {2, {"2"}}} << true
                                   << QStringList{"R2", "U1"};
    // An empty string in the list is a value like the others and matches the empty cell of C10.
    QTest::newRow("empty cell") << ColumnFilters{{2, {""}}} << true << QStringList{"C10"};
    QTest::newRow("case-sensitive") << ColumnFilters{{1, {"ic"}}} << true << QStringList{"u2"};
    QTest::newRow("case-insensitive") << ColumnFilters{{1, {"ic"}}} << false << QStringList{"U1", "u2"};
    // An empty list is still a filter, one that no row passes. That differs from a column without
    // a filter, which passes all rows.
    QTest::newRow("no value selected") << ColumnFilters{{1, {}}} << true << QStringList{};
    QTest::newRow("value nowhere") << ColumnFilters{{1, {"diode"}}} << true << QStringList{};
}

void TestFilterTableProxy::columnFiltersCombine()
{
    QFETCH(ColumnFilters, filters);
    QFETCH(bool, caseSensitive);
    QFETCH(QStringList, expected);

    mProxy->setFilterCaseSensitivity(caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive);
    QVERIFY(!mProxy->filtersExist());
    for (auto it = filters.constBegin(); it != filters.constEnd(); ++it)
        mProxy->setColumnFilter(it.key(), it.value());
    QVERIFY(mProxy->filtersExist());
    QCOMPARE(shownNames(), expected);
    // The map's keys come in ascending order, so the filtered columns must be reported in that
    // order too. A column with an empty list counts as filtered.
    QCOMPARE(mProxy->filteredColumns(), filters.keys());
    QCOMPARE(mProxy->columnFilter(filters.firstKey()), filters.first());
}

void TestFilterTableProxy::filterableItemListIgnoresOwnFilterOnly_data()
{
    QTest::addColumn<ColumnFilters>("filters");
    QTest::addColumn<int>("column");
    QTest::addColumn<QStringList>("expected");

    // Digits compare by value, so C1 comes before C10, and case is ignored, so "u2" follows "U1"
    // directly.
    QTest::newRow("no filter, names in natural order")
        << ColumnFilters{} << 0 << QStringList{"C1", "C10", "R1", "R2", "U1", "u2"};
    // "2" is the size of both R2 and U1 but is offered once.
    QTest::newRow("no filter, sizes with the empty cell first")
        << ColumnFilters{} << 2 << QStringList{"", "1.5", "2", "10", "100"};
    // If the filter on types applied here, only "res" would be offered and the user could not
    // widen the choice. By default case counts, so "IC" and "ic" are two values.
    QTest::newRow("own filter ignored")
        << ColumnFilters{{1, {"res"}}} << 1 << QStringList{"cap", "IC", "ic", "res"};
    QTest::newRow("other column's filter applies")
        << ColumnFilters{{1, {"res"}}} << 2 << QStringList{"2", "10"};
    // Type "cap" leaves C1 and C10 with sizes "100" and empty. The filter on sizes would drop the
    // empty one, but it is this column's own.
    QTest::newRow("own ignored, other applies")
        << ColumnFilters{{1, {"cap"}}, {2, {"100"}}} << 2 << QStringList{"", "100"};
    QTest::newRow("everything removed by another column")
        << ColumnFilters{{1, {"diode"}}} << 0 << QStringList{};
    QTest::newRow("column out of range") << ColumnFilters{} << 7 << QStringList{};
}

void TestFilterTableProxy::filterableItemListIgnoresOwnFilterOnly()
{
    QFETCH(ColumnFilters, filters);
    QFETCH(int, column);
    QFETCH(QStringList, expected);

    for (auto it = filters.constBegin(); it != filters.constEnd(); ++it)
        mProxy->setColumnFilter(it.key(), it.value());
    // Starts with an entry so that a list which is only appended to, or left alone for column 7,
    // fails the comparison.
    QStringList list{"left over"};
    mProxy->filterableItemList(column, list);
    QCOMPARE(list, expected);
}

void TestFilterTableProxy::resetRestoresRows()
{
    mProxy->setColumnFilter(1, {"res", "cap"});
    mProxy->setColumnFilter(2, {"2", "100"});
    // Sizes "2" and "100" among "res" and "cap" are R2 and C1. Dropping the size filter brings
    // back R1 and C10 in their source places, not at the end.
    QCOMPARE(mProxy->rowCount(), 2);

    mProxy->resetColumnFilter(2);
    QCOMPARE(shownNames(), (QStringList{"R1", "R2", "C1", "C10"}));
    QVERIFY(mProxy->filtersExist());

    // A column without a filter: nothing changes.
    QSignalSpy removed(mProxy.get(), &QAbstractItemModel::rowsRemoved);
    QSignalSpy inserted(mProxy.get(), &QAbstractItemModel::rowsInserted);
    mProxy->resetColumnFilter(0);
    QCOMPARE(removed.count() + inserted.count(), 0);

    mProxy->resetColumnFilter(1);
    QVERIFY(!mProxy->filtersExist());
    QCOMPARE(mProxy->rowCount(), mSource->rowCount());

    mProxy->setColumnFilter(0, {"R1"});
    mProxy->setColumnFilter(1, {"res"});
    mProxy->resetAllColumnFilters();
    QVERIFY(!mProxy->filtersExist());
    QCOMPARE(mProxy->rowCount(), mSource->rowCount());
}

void TestFilterTableProxy::followsSourceChanges()
{
    mProxy->setColumnFilter(1, {"res"});
    QCOMPARE(mProxy->rowCount(), 2);
    // Editing a cell must be enough for the proxy to judge its row anew: C1 now counts as "res"
    // and appears, and the next edit makes R1 vanish, with no filter call in between.
    mSource->item(2, 1)->setText(QStringLiteral("res"));
    QCOMPARE(shownNames(), (QStringList{"R1", "R2", "C1"}));
    mSource->item(0, 1)->setText(QStringLiteral("cap"));
    QCOMPARE(shownNames(), (QStringList{"R2", "C1"}));
    // The source model takes ownership of the new items.
    mSource->appendRow({new QStandardItem("R3"), new QStandardItem("res"), new QStandardItem("1")});
    QCOMPARE(shownNames(), (QStringList{"R2", "C1", "R3"}));
}

void TestFilterTableProxy::caseSensitivityChangeRefilters()
{
    mProxy->setColumnFilter(1, {"IC"});
    QCOMPARE(shownNames(), QStringList{"U1"});
    // The switch alone must filter again; "IC" now matches the "ic" of u2 as well.
    mProxy->setFilterCaseSensitivity(Qt::CaseInsensitive);
    QCOMPARE(shownNames(), (QStringList{"U1", "u2"}));
    QStringList list;
    // With case ignored "IC" and "ic" are one value, offered once as "IC".
    mProxy->filterableItemList(1, list);
    QCOMPARE(list, (QStringList{"cap", "IC", "res"}));
}

void TestFilterTableProxy::newSourceDropsFilters()
{
    mProxy->setColumnFilter(1, {"res"});
    // Three rows of empty cells: a filter for "res" kept from the old source would hide them all,
    // so seeing three proves that it is gone.
    QStandardItemModel other(3, 2);
    QAbstractItemModelTester otherTester(&other, QAbstractItemModelTester::FailureReportingMode::QtTest);
    mProxy->setModel(&other);
    QCOMPARE(mProxy->getSourceModel(), &other);
    QVERIFY(!mProxy->filtersExist());
    QCOMPARE(mProxy->rowCount(), 3);
    // Goes back to the shared source before the local model ends with this function.
    mProxy->setModel(mSource.get());
    QCOMPARE(mProxy->getSourceModel(), mSource.get());
}

void TestFilterTableProxy::sorting_data()
{
    QTest::addColumn<QVariantList>("values");
    QTest::addColumn<int>("order");
    QTest::addColumn<QStringList>("expected");

    // Compared as plain text "10" and "100" would come before "9".
    QTest::newRow("number texts") << QVariantList{"10", "9", "100", "-1", "2.5"} << int(Qt::AscendingOrder)
                                  << QStringList{"-1", "2.5", "9", "10", "100"};
    QTest::newRow("number texts descending") << QVariantList{"10", "9", "100", "-1", "2.5"}
                                             << int(Qt::DescendingOrder)
                                             << QStringList{"100", "10", "9", "2.5", "-1"};
    // The values are real numbers here, not texts, and must come out in the same kind of order.
    QTest::newRow("numbers") << QVariantList{10, 9, 100, -3, 2.5} << int(Qt::AscendingOrder)
                             << QStringList{"-3", "2.5", "9", "10", "100"};
    QTest::newRow("text ignoring case, natural") << QVariantList{"b", "A", "a10", "a9", "C"}
                                                 << int(Qt::AscendingOrder)
                                                 << QStringList{"A", "a9", "a10", "b", "C"};
    QTest::newRow("package names") << QVariantList{"SOIC-16", "SOIC-8", "soic-14", "QFN-32"}
                                   << int(Qt::AscendingOrder)
                                   << QStringList{"QFN-32", "SOIC-8", "soic-14", "SOIC-16"};
    // Three groups in a fixed order: empty, numbers by value, then text. "<=20" begins with a sign
    // that is no part of a number, so it belongs to the texts.
    QTest::newRow("numbers before text, empty first") << QVariantList{"N/A", "5", "", "12", "<=20"}
                                                      << int(Qt::AscendingOrder)
                                                      << QStringList{"", "5", "12", "<=20", "N/A"};
    // The leading number decides before the unit: 0.25 is less than 0.5, although the digits 25
    // are more than 5.
    QTest::newRow("numbers with units") << QVariantList{"0.5 mm", "0.25 mm", "1.27 mm"} << int(Qt::AscendingOrder)
                                        << QStringList{"0.25 mm", "0.5 mm", "1.27 mm"};
}

void TestFilterTableProxy::sorting()
{
    QFETCH(QVariantList, values);
    QFETCH(int, order);
    QFETCH(QStringList, expected);

    QStandardItemModel source(0, 1);
    for (const QVariant& value : values) {
        auto* item = new QStandardItem;
        // setData() keeps the value's type. A QStandardItem made from a text would turn the number
        // rows into text rows.
        item->setData(value, Qt::DisplayRole);
        source.appendRow(item);
    }
    FilterProxyModel proxy;
    QAbstractItemModelTester sourceTester(&source, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QAbstractItemModelTester proxyTester(&proxy, QAbstractItemModelTester::FailureReportingMode::QtTest);
    proxy.setModel(&source);
    proxy.sort(0, Qt::SortOrder(order));
    QStringList sorted;
    for (int row = 0; row < proxy.rowCount(); ++row)
        sorted << proxy.index(row, 0).data().toString();
    QCOMPARE(sorted, expected);

    // Column -1 ends the sorting and restores the source order, so the first value given is on top
    // again.
    proxy.sort(-1);
    QCOMPARE(proxy.index(0, 0).data(), values.first());
}

// Only the sign of the result matters: -1 if left comes first, 1 if right does, 0 if they are
// equal.
void TestFilterTableProxy::compareTexts_data()
{
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("right");
    QTest::addColumn<int>("sign");

    QTest::newRow("equal") << "abc" << "abc" << 0;
    QTest::newRow("empty first") << "" << "0" << -1;
    QTest::newRow("both empty") << "" << "" << 0;
    QTest::newRow("digit runs by value") << "R2" << "R10" << -1;
    // The digits are read as 7 against 10; leading zeros do not count.
    QTest::newRow("leading zeros") << "R007" << "R10" << -1;
    // Ignoring case, c comes before D. By plain character codes "a" is after "A" and the order
    // would be reversed.
    QTest::newRow("case ignored before tie") << "abc" << "ABD" << -1;
    // Texts that differ only in case are not equal; the capital letters come first, so the order
    // stays definite.
    QTest::newRow("tie broken by case") << "ABC" << "abc" << -1;
    QTest::newRow("decimal numbers") << "0.5" << "0.25" << 1;
    QTest::newRow("negative numbers") << "-10" << "-2" << -1;
    QTest::newRow("negative fractions") << "-1.5" << "-1.25" << -1;
    // A number with a point is read as a decimal, so 1.10 is 1.1 and less than 1.9. Comparing 10
    // with 9 would say the opposite.
    QTest::newRow("fraction digits") << "1.10" << "1.9" << -1;
    QTest::newRow("fraction without integer part") << ".5" << "0.4" << 1;
    QTest::newRow("negative before zero") << "-0.001" << "0" << -1;
    // These 21 digits exceed a 64-bit integer, and a double would round both to the same value, so
    // the last digit has to be compared exactly.
    QTest::newRow("long integers") << "123456789012345678901" << "123456789012345678902" << -1;
    // The numbers are equal, so the rest decides: "mil" comes before "mm".
    QTest::newRow("number then text") << "10 mil" << "10 mm" << -1;
    QTest::newRow("number before text") << "99" << "a" << -1;
    QTest::newRow("sign without digits is text") << "-" << "5" << 1;
}

void TestFilterTableProxy::compareTexts()
{
    QFETCH(QString, left);
    QFETCH(QString, right);
    QFETCH(int, sign);
    const int forward = FilterValueOrder::compareTexts(left, right);
    // Swapping the texts must swap the sign. A comparison that breaks this would make a sort
    // unreliable.
    const int backward = FilterValueOrder::compareTexts(right, left);
    QCOMPARE((forward > 0) - (forward < 0), sign);
    QCOMPARE((backward > 0) - (backward < 0), -sign);
}

void TestFilterTableProxy::textRanksFollowCompareTexts()
{
    // The sort compares the ranks of texts prepared once (folded in advance): every pair must come out as
    // compareTexts orders it, also for non-ASCII letters, whose folding differs from ASCII's.
    const QVector<QString> texts = {
        "",      "abc",   "ABC",   "ABD",   "R2",    "R10",   "R007",  "r10",   "0.5",   "0.25", "-10",
        "-2",    "-1.5",  "-1.25", "1.10",  "1.9",   ".5",    "0.4",   "-0.001", "0",    "-0", "10 mil",
        "10 MM", "10 mm", "99",    "a",     "-",     "5",     "Äb",    "äc",    "äb", "Äz", "äa",   "Straße", "STRASSE",
        "Σx",    "σy",    "ςz",    "\U0001D400", "a1b2", "A1B10", "x", "X", "abc", "Zeta", "zeta",
    };
    // One rank for each text, at the same position as the text. "abc" is in the list twice, and
    // equal texts must share a rank.
    const QVector<int> ranks = FilterValueOrder::textRanks(texts);
    QCOMPARE(ranks.size(), texts.size());
    // Goes through all ordered pairs, including each text with itself, where both results must be
    // zero.
    for (int i = 0; i < texts.size(); ++i) {
        for (int j = 0; j < texts.size(); ++j) {
            const int expected = FilterValueOrder::compareTexts(texts.at(i), texts.at(j));
            const int byRank = ranks.at(i) - ranks.at(j);
            // Compares signs only, since a rank difference may be any size. The subtractions bind
            // tighter than !=, so each side is -1, 0 or 1 before they are compared.
            if ((expected > 0) - (expected < 0) != (byRank > 0) - (byRank < 0))
                QFAIL(qPrintable(QStringLiteral("\"%1\" against \"%2\": compareTexts %3, ranks %4 and %5")
                                     .arg(texts.at(i), texts.at(j))
                                     .arg(expected)
                                     .arg(ranks.at(i))
                                     .arg(ranks.at(j))));
        }
    }
}

QTEST_MAIN(TestFilterTableProxy)
#include "tst_filtertable_proxy.moc"
