// The sort/filter proxy and the rule filter: bookkeeping, filter words, pass-throughs, and a rule
// filter that shows exactly the accepted rows, with every edit, row operation and move landing on the
// row the user sees.
#include "models_fixture.h"

#include <gen_services.h>

#include <QSignalSpy>
#include <QtTest>

using namespace ModelsFixture;

// Runs the sort/filter proxy and the rule filter over five fixture rows (so8, qfp32, so14, bga100,
// so16) and checks where each operation ends up. A test opens a DataRoot, builds a Bench with
// model, manager, editor and proxy, narrows or sorts the proxy, and then acts on a proxy row. The
// result is read back at up to three levels: the names the proxy shows, the order of the manager's
// rows, and the list kept under a level name. Shown rows and manager rows have different numbers
// once a filter or a sort is active, so the expected lists are chosen to differ when the two are
// mixed up.
class TstRuleTableProxy : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { gui__x_windows_set_off(true); }

    void columnFilterItemsBookkeeping();
    void setFilterWords_data();
    void setFilterWords();
    void ruleFilterAccepts_data();
    void ruleFilterAccepts();
    void ruleFilterShowsExactlyAcceptedRows_data();
    void ruleFilterShowsExactlyAcceptedRows();
    void ruleFilterOperationsLandOnSeenRow_data();
    void ruleFilterOperationsLandOnSeenRow();
    void ruleFilterKeepsRowsWhenColumnFilterClears();
    void operationsUnderSortAndColumnFilter_data();
    void operationsUnderSortAndColumnFilter();
    void moveSourceRowUnderSortMovesShownRows_data();
    void moveSourceRowUnderSortMovesShownRows();
    void moveSourceLeadRuleConditionRowMovesOnlyThatList();
    void passThroughsWithoutSourceModelFail();
};

void TstRuleTableProxy::columnFilterItemsBookkeeping()
{
    // Declared before the bench, so it is destroyed after it. The check right below ends the test
    // before anything is built on a data root that failed.
    DataRoot root;
    QVERIFY(root.isValid());
    Bench bench;
    RuleTableSortFilterProxyModel& proxy = *bench.proxy;
    QVERIFY(proxy.getColumnFilterItems(BaseTypeCol).isEmpty());
    QCOMPARE(proxy.columnFilterItemsCount(), 0);

    proxy.setColumnFilterItems(BaseTypeCol, {"so", "qfp"});
    // A second call for the same column replaces its items: {"so", "qfp"} becomes {"bga"}. The
    // count is one per column with items, so after the AliasCol call it is 2, not 4.
    proxy.setColumnFilterItems(BaseTypeCol, {"bga"});
    proxy.setColumnFilterItems(AliasCol, {"so8"});
    QCOMPARE(proxy.getColumnFilterItems(BaseTypeCol), QStringList{"bga"});
    QCOMPARE(proxy.getColumnFilterItems(AliasCol), QStringList{"so8"});
    QCOMPARE(proxy.columnFilterItemsCount(), 2);

    // LeadsCol never got items. Removing them anyway has to be harmless and must leave the count
    // at 2.
    proxy.removeColumnFilterItems(LeadsCol);
    QCOMPARE(proxy.columnFilterItemsCount(), 2);
    proxy.removeColumnFilterItems(BaseTypeCol);
    QCOMPARE(proxy.columnFilterItemsCount(), 1);
    QVERIFY(proxy.getColumnFilterItems(BaseTypeCol).isEmpty());
    QCOMPARE(proxy.getColumnFilterItems(AliasCol), QStringList{"so8"});
}

// A run of white space counts as one separator, but white space at either end still separates,
// which leaves an empty word there: " so" gives "" and "so", while "gull   wing" gives two words
// and no empty ones.
void TstRuleTableProxy::setFilterWords_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("words");

    QTest::newRow("several blanks") << "gull   wing" << QStringList{"gull", "wing"};
    QTest::newRow("leading blank") << " so" << QStringList{"", "so"};
    QTest::newRow("tab and newline") << "a\tb\nc" << QStringList{"a", "b", "c"};
    QTest::newRow("trailing blank") << "so " << QStringList{"so", ""};
    // Empty text gives a list with one empty word, not an empty list, so callers cannot test for
    // "no words" with isEmpty().
    QTest::newRow("empty") << "" << QStringList{""};
}

void TstRuleTableProxy::setFilterWords()
{
    QFETCH(QString, text);
    QFETCH(QStringList, words);
    DataRoot root;
    QVERIFY(root.isValid());
    Bench bench;
    // Sets other words first, so that a version that appends instead of replacing fails in every
    // data row.
    bench.proxy->setFilterWords(QStringLiteral("earlier words"));
    bench.proxy->setFilterWords(text);
    QCOMPARE(bench.proxy->getFilterWords(), words);
    // The words do not filter rows.
    QCOMPARE(bench.proxy->rowCount(), fixtureRows().size());
}

void TstRuleTableProxy::ruleFilterAccepts_data()
{
    QTest::addColumn<QString>("parameters");
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<bool>("accepted");

    // An empty parameter list accepts nothing here, rather than everything.
    QTest::newRow("no parameters") << "" << QStringList{"so8"} << false;
    QTest::newRow("wildcard match") << "so*" << QStringList{"so8"} << true;
    QTest::newRow("wildcard miss") << "so*" << QStringList{"qfp32"} << false;
    QTest::newRow("case ignored") << "QFP*" << QStringList{"qfp32"} << true;
    QTest::newRow("second parameter") << "so8, bga*" << QStringList{"bga100"} << true;
    QTest::newRow("semicolon separates") << "qfp32;so16" << QStringList{"so16"} << true;
    // so8 would match, but it comes second. The decision rests on qfp32 alone.
    QTest::newRow("only the first value counts") << "so*" << QStringList{"qfp32", "so8"} << false;
    // A parameter has to cover the complete value: "so1" is no match for "so16", a prefix needs
    // the "*" as in "so1*".
    QTest::newRow("whole value") << "so1" << QStringList{"so16"} << false;
    QTest::newRow("no values") << "so*" << QStringList{} << false;
}

void TstRuleTableProxy::ruleFilterAccepts()
{
    QFETCH(QString, parameters);
    QFETCH(QStringList, values);
    QFETCH(bool, accepted);
    RuleFilter filter(parameters);
    QCOMPARE(filter.accepts(values), accepted);
    // The flag does not change what the filter accepts.
    filter.setEnabled(true);
    QCOMPARE(filter.accepts(values), accepted);
}

void TstRuleTableProxy::ruleFilterShowsExactlyAcceptedRows_data()
{
    QTest::addColumn<QString>("parameters");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QStringList>("shown");

    QTest::newRow("so rows") << "so*" << true << QStringList{"so8", "so14", "so16"};
    QTest::newRow("two parameters") << "qfp32; bga*" << true << QStringList{"qfp32", "bga100"};
    QTest::newRow("nothing matches") << "zz*" << true << QStringList{};
    // With the flag off all five rows appear although "so*" is set. Since accepts() gives the same
    // answer with the flag on, the flag has to be honoured where the rows are loaded, not inside
    // the filter's matching.
    QTest::newRow("disabled shows all") << "so*" << false << fixtureRows();
}

void TstRuleTableProxy::ruleFilterShowsExactlyAcceptedRows()
{
    QFETCH(QString, parameters);
    QFETCH(bool, enabled);
    QFETCH(QStringList, shown);
    DataRoot root;
    QVERIFY(root.isValid());
    Bench bench;
    // The bench already exists when the filter changes, so reload() has to follow before the shown
    // rows are compared.
    bench.editor->getFilter()->setFilter(parameters, QString());
    bench.editor->getFilter()->setEnabled(enabled);
    bench.reload();

    QCOMPARE(shownNames(bench.proxy), shown);
    // The cells the user sees are those of the shown conditions.
    for (int row = 0; row < shown.size(); ++row)
        QCOMPARE(bench.proxy->index(row, AliasCol).data().toString(), shown.at(row));
    // The manager keeps every row.
    QCOMPARE(managerRows(*bench.model->manager()), fixtureRows());
    // The filter-box values come from the shown rows only.
    QStringList aliases;
    // The order of the collected values is not part of the check, so both lists are sorted first.
    // The aliases of the shown rows are distinct, so one value per shown row is expected, and none
    // for "zz*".
    bench.proxy->filterableItemList(AliasCol, aliases);
    QStringList sorted = shown;
    std::sort(sorted.begin(), sorted.end());
    std::sort(aliases.begin(), aliases.end());
    QCOMPARE(aliases, sorted);
}

void TstRuleTableProxy::ruleFilterOperationsLandOnSeenRow_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QStringList>("rows");

    // Shown: so8, so14, so16 (proxy rows 0 to 2); the operations act on proxy row 1 (so14) or move 0 to 2.
    QTest::newRow("edit") << "edit" << QStringList{"so8", "so14", "so16"} << fixtureRows();
    // so14 is proxy row 1 but manager row 2. The new so_0 belongs at manager row 3, before the
    // hidden bga100. Taking the proxy row for a manager row would put it behind qfp32.
    QTest::newRow("add") << "add" << QStringList{"so8", "so14", "so_0", "so16"}
                         << QStringList{"so8", "qfp32", "so14", "so_0", "bga100", "so16"};
    QTest::newRow("copy") << "copy" << QStringList{"so8", "so14", "so_0", "so16"}
                          << QStringList{"so8", "qfp32", "so14", "so_0", "bga100", "so16"};
    // Manager row 1 is the hidden qfp32. It must survive, as the user pointed at so14.
    QTest::newRow("delete") << "delete" << QStringList{"so8", "so16"} << QStringList{"so8", "qfp32", "bga100", "so16"};
    // Proxy rows 0 and 2 are so8 and so16, manager rows 0 and 4. so8 is taken out and put back at
    // row 4, so it passes the hidden rows too and ends behind so16.
    QTest::newRow("move down") << "move down" << QStringList{"so14", "so16", "so8"}
                               << QStringList{"qfp32", "so14", "bga100", "so16", "so8"};
    QTest::newRow("move up") << "move up" << QStringList{"so16", "so8", "so14"}
                             << QStringList{"so16", "so8", "qfp32", "so14", "bga100"};
}

void TstRuleTableProxy::ruleFilterOperationsLandOnSeenRow()
{
    QFETCH(QString, operation);
    QFETCH(QStringList, shown);
    QFETCH(QStringList, rows);
    DataRoot root;
    QVERIFY(root.isValid());
    Bench bench(QStringLiteral("STANDARD"), QStringLiteral("so*"));
    QCOMPARE(shownNames(bench.proxy), (QStringList{"so8", "so14", "so16"}));
    // A plain QModelIndex is not updated when rows come or go. Each branch therefore uses it for a
    // single operation and fetches new indexes for its later checks. It belongs to the proxy even
    // where it is handed to the source model's addRow, copyRow or deleteRow, so those calls have
    // to map it.
    const QModelIndex seen = bench.proxy->index(1, LeadsCol);

    if (operation == QLatin1String("edit")) {
        QVERIFY(bench.proxy->setTermDataAt(seen, QStringLiteral("15"), BrimelGenerics::EQ, Qt::EditRole));
        QVERIFY(bench.proxy->index(1, LeadsCol).data().toString().contains(QLatin1String("15")));
        // qfp32 matters most here: it is manager row 1 and would carry the change if proxy row 1
        // were used unmapped.
        for (const QString& other : {QStringLiteral("so8"), QStringLiteral("qfp32"), QStringLiteral("so16")}) {
            const int row = managerRows(*bench.model->manager()).indexOf(other);
            QVERIFY(!bench.model->manager()->getConditions().at(row)->dataChanged());
        }
        const int edited = managerRows(*bench.model->manager()).indexOf(QStringLiteral("so14"));
        QVERIFY(bench.model->manager()->getConditions().at(edited)->dataChanged());
    } else if (operation == QLatin1String("add")) {
        QVERIFY(bench.model->addRow(seen, Qt::EditRole));
    } else if (operation == QLatin1String("copy")) {
        QVERIFY(bench.model->copyRow(seen, Qt::EditRole));
        // The copy sits directly below its original, at proxy row 2, and takes over the leads
        // value.
        QCOMPARE(bench.proxy->index(2, LeadsCol).data().toString(), bench.proxy->index(1, LeadsCol).data().toString());
    } else if (operation == QLatin1String("delete")) {
        QVERIFY(bench.model->deleteRow(seen));
    } else if (operation == QLatin1String("move down")) {
        // Despite its name, moveSourceRow takes proxy rows and maps both ends itself. invalidate()
        // then makes the proxy filter and sort again before the shown order is read.
        bench.proxy->moveSourceRow(0, 2);
        bench.proxy->invalidate();
    } else {
        bench.proxy->moveSourceRow(2, 0);
        bench.proxy->invalidate();
    }

    QCOMPARE(shownNames(bench.proxy), shown);
    QCOMPARE(managerRows(*bench.model->manager()), rows);
    // The STANDARD list has to follow the manager's rows, hidden ones included, or the two orders
    // would drift apart.
    QCOMPARE(listNames(*bench.model->manager(), QStringLiteral("STANDARD")), rows);
    for (int row = 0; row < shown.size(); ++row) {
        // so_0 is the name a created or copied row gets. Its alias need not equal that name, so
        // such rows are left out.
        if (!shown.at(row).startsWith(QLatin1String("so_")))
            QCOMPARE(bench.proxy->index(row, AliasCol).data().toString(), shown.at(row));
    }
}

// The two filters narrow the rows together. The rule filter lets four rows through and the column
// filter leaves three. Clearing the column filter has to bring back qfp32 but not bga100, which
// the rule filter still hides.
void TstRuleTableProxy::ruleFilterKeepsRowsWhenColumnFilterClears()
{
    DataRoot root;
    QVERIFY(root.isValid());
    Bench bench(QStringLiteral("STANDARD"), QStringLiteral("so*;qfp*"));
    bench.proxy->setColumnFilter(BaseTypeCol, {"so"});
    QCOMPARE(shownNames(bench.proxy), (QStringList{"so8", "so14", "so16"}));
    bench.proxy->resetColumnFilter(BaseTypeCol);
    QCOMPARE(shownNames(bench.proxy), (QStringList{"so8", "qfp32", "so14", "so16"}));
    // Sorting keeps the rule filter.
    bench.proxy->sort(AliasCol, Qt::DescendingOrder);
    // Digits in an alias are compared as numbers. A plain text comparison would put so8 before
    // so16 in descending order.
    QCOMPARE(shownNames(bench.proxy), (QStringList{"so16", "so14", "so8", "qfp32"}));
}

void TstRuleTableProxy::operationsUnderSortAndColumnFilter_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<int>("proxyRow");
    QTest::addColumn<QString>("condition");
    QTest::addColumn<QStringList>("rows");

    // BaseType filtered to "so", aliases descending: so16, so14, so8.
    QTest::newRow("edit last shown") << "edit" << 2 << "so8" << fixtureRows();
    // Proxy row 0 is so16, the manager's last row, so the copy is appended as row 5. Used
    // unmapped, row 0 would copy so8.
    QTest::newRow("copy first shown") << "copy" << 0 << "so16"
                                      << QStringList{"so8", "qfp32", "so14", "bga100", "so16", "so_0"};
    QTest::newRow("delete middle shown") << "delete" << 1 << "so14" << QStringList{"so8", "qfp32", "bga100", "so16"};
}

void TstRuleTableProxy::operationsUnderSortAndColumnFilter()
{
    QFETCH(QString, operation);
    QFETCH(int, proxyRow);
    QFETCH(QString, condition);
    QFETCH(QStringList, rows);
    DataRoot root;
    QVERIFY(root.isValid());
    Bench bench;
    bench.proxy->setColumnFilter(BaseTypeCol, {"so"});
    // Filter and sort together turn the numbering round: proxy rows 0, 1 and 2 are now manager
    // rows 4, 2 and 0.
    bench.proxy->sort(AliasCol, Qt::DescendingOrder);
    QCOMPARE(shownNames(bench.proxy), (QStringList{"so16", "so14", "so8"}));
    const QModelIndex shown = bench.proxy->index(proxyRow, AliasCol);
    QCOMPARE(shown.data().toString(), condition);

    if (operation == QLatin1String("edit")) {
        QVERIFY(bench.proxy->setStringDataAt(shown, QStringLiteral("so99"), Qt::EditRole));
        // The edit changes the alias and not the condition's name, so the row is still found as
        // so8. Looking it up by name avoids relying on the old proxy index, whose row has moved.
        const int row = managerRows(*bench.model->manager()).indexOf(condition);
        QCOMPARE(bench.model->index(row, AliasCol).data().toString(), QStringLiteral("so99"));
        // The proxy sorts again at once: so8 now has the alias so99 and goes from last to first.
        QCOMPARE(shownNames(bench.proxy), (QStringList{"so8", "so16", "so14"}));
    } else if (operation == QLatin1String("copy")) {
        QVERIFY(bench.model->copyRow(shown, Qt::EditRole));
        // Where the copy appears under the sort is left open, so the check covers the number of
        // rows and the presence of so_0.
        QCOMPARE(shownNames(bench.proxy).size(), 4);
        QVERIFY(shownNames(bench.proxy).contains(QStringLiteral("so_0")));
    } else {
        QVERIFY(bench.model->deleteRow(shown));
        QCOMPARE(shownNames(bench.proxy), (QStringList{"so16", "so8"}));
    }
    QCOMPARE(managerRows(*bench.model->manager()), rows);
}

void TstRuleTableProxy::moveSourceRowUnderSortMovesShownRows_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QStringList>("rows");

    // Ascending by alias the proxy shows bga100, qfp32, so8, so14, so16.
    QTest::newRow("bga100 to so8") << 0 << 2 << QStringList{"bga100", "so8", "qfp32", "so14", "so16"};
    // so16 is manager row 4 and qfp32 manager row 1, so so16 is put in at row 1 and pushes qfp32
    // down. In the case before it, a downward move on screen (0 to 2) is an upward one in the
    // manager, from row 3 to row 0.
    QTest::newRow("so16 to qfp32") << 4 << 1 << QStringList{"so8", "so16", "qfp32", "so14", "bga100"};
    // There is no proxy row 9 among five rows. The move is dropped without a message and nothing
    // changes.
    QTest::newRow("out of range") << 0 << 9 << fixtureRows();
}

void TstRuleTableProxy::moveSourceRowUnderSortMovesShownRows()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QStringList, rows);
    DataRoot root;
    QVERIFY(root.isValid());
    Bench bench;
    bench.proxy->sort(AliasCol, Qt::AscendingOrder);
    QCOMPARE(shownNames(bench.proxy), (QStringList{"bga100", "qfp32", "so8", "so14", "so16"}));
    // Created after the setup, so it holds the messages of the move alone.
    Capture capture;
    bench.proxy->moveSourceRow(from, to);
    QCOMPARE(managerRows(*bench.model->manager()), rows);
    QCOMPARE(listNames(*bench.model->manager(), QStringLiteral("STANDARD")), rows);
    // Read from the source model, because the sorted proxy would show the aliases in ascending
    // order whatever the move did.
    QCOMPARE(shownNames(bench.model), rows);
    QVERIFY(capture.boxes().isEmpty());
}

// Moves a row within one named list. Proxy rows 0 and 3 are so16 and qfp32, manager rows 4 and 1,
// so in LevelA so16 goes to row 1. The shown LevelB list and the manager's own rows have to keep
// their order, since this call leaves them to others.
void TstRuleTableProxy::moveSourceLeadRuleConditionRowMovesOnlyThatList()
{
    DataRoot root;
    QVERIFY(root.isValid());
    Bench bench(QStringLiteral("LevelB"));
    bench.proxy->sort(AliasCol, Qt::DescendingOrder);
    // Descending: so16, so14, so8, qfp32, bga100 (as LevelB:<row>).
    bench.proxy->moveSourceLeadRuleConditionRow(QStringLiteral("LevelA"), 0, 3);
    QCOMPARE(listNames(*bench.model->manager(), QStringLiteral("LevelA")),
             (QStringList{"so8", "so16", "qfp32", "so14", "bga100"}));
    QCOMPARE(listNames(*bench.model->manager(), QStringLiteral("LevelB")), fixtureRows());
    QCOMPARE(managerRows(*bench.model->manager()), fixtureRows());
}

void TstRuleTableProxy::passThroughsWithoutSourceModelFail()
{
    DataRoot root;
    QVERIFY(root.isValid());
    TestEditor editor;
    // No source model is set. The edit calls must throw instead of using a null model, and the
    // tester checks that the empty proxy still behaves as a valid item model.
    RuleTableSortFilterProxyModel proxy(&editor);
    QAbstractItemModelTester tester(&proxy);
    Capture capture;
    QVERIFY_EXCEPTION_THROWN(proxy.setTermDataAt(QModelIndex(), QStringLiteral("1"), 1, Qt::EditRole),
                             InternalException);
    QVERIFY_EXCEPTION_THROWN(proxy.setStringDataAt(QModelIndex(), QStringLiteral("1"), Qt::EditRole),
                             InternalException);
    QVERIFY(capture.logged(QStringLiteral("(model != NULL) at kvx4_ruletablewidgets")));
    // The row moves report in the error box instead.
    proxy.moveSourceRow(0, 1);
    proxy.moveSourceLeadRuleConditionRow(QStringLiteral("LevelA"), 0, 1);
    // One box for each of the two moves: they catch the failure themselves, unlike the edits
    // above, which pass it on to the caller.
    QCOMPARE(capture.boxes().size(), 2);
}

// Defines main(), so these tests form a program of their own. The .moc include after it is needed
// because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TstRuleTableProxy)
#include "tst_ruletableproxy.moc"
