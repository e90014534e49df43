// The seven DPRS models: manager creation, flags and headers, the bundled tables, edits, saving and
// reloading, and rows whose rules were all emptied.
#include "dprs_fixture.h"

#include <brimel_rule_set_json.h>
#include <gen_services.h>
#include <kvx4_datadef.h>

#include <QSignalSpy>
#include <QtTest>

using namespace DprsFixture;

// The test functions share no member state. They build a data root first and an editor after it,
// and locals are destroyed in reverse order, so the editor is gone before the folder it was loaded
// from. Keep that order when adding a test.
class TstDprsModels : public QObject
{
    Q_OBJECT

private:
    static KVX4DataDef::SingleToneManager* service() { return KVX4DataDef::SingleToneManager::GetInstance(); }

    // Empties a cell the way its editor stores an empty entry (an empty text, not a null one).
    static void emptyCell(DprsTableModel& model, const QModelIndex& index)
    {
        const QString empty = QStringLiteral("");
        // Columns of term type 1 take their text through setStringData, the others through
        // setTermData with an operator. A failed QVERIFY in this helper returns from the helper
        // alone: the calling test runs on, although it is already recorded as failed.
        if (model.getRuleTableManager()->getColumnTermType(index) == 1)
            QVERIFY(model.setStringData(index, empty, Qt::EditRole));
        else
            QVERIFY(model.setTermData(index, empty, BrimelGenerics::EQ, Qt::EditRole));
    }

    // The rows come in the order of the model passed in. Pass the proxy to get the order shown in
    // the view, or the source model to get the manager's order.
    static QList<QStringList> allTexts(const QAbstractItemModel* model)
    {
        QList<QStringList> texts;
        for (int row = 0; row < model->rowCount(); ++row)
            texts << rowTexts(model, row);
        return texts;
    }

private slots:
    void initTestCase() { gui__x_windows_set_off(true); }
    // Runs after the test function for each data row, also when a failed check made the function
    // return early, so a window left open cannot reach the next row.
    void cleanup() { QApplication::closeAllWindows(); }

    void createManager_data();
    void createManager();
    void flagsAndHeaders_data();
    void flagsAndHeaders();
    void bundledTables_data();
    void bundledTables();
    void termEdits_data();
    void termEdits();
    void saveAndReload_data();
    void saveAndReload();
    void emptiedRowStaysARow_data();
    void emptiedRowStaysARow();
    void ruleEditShowsInRowsOfSameName();
};

void TstDprsModels::createManager_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("className");
    // The names are looked up by the number of the rule type, so their order must follow the enum,
    // and the types from dprsTypes() must lie between 0 and 6.
    const char* classes[] = {"ComponentsTableModel", "FiducialsTableModel", "RestrictionsTableModel",
                             "TestPointsTableModel", "HolesTableModel",     "IgnoreTableModel",
                             "LabelsTableModel"};
    for (RuleType type : dprsTypes())
        QTest::newRow(qPrintable(typeName(type))) << int(type) << QString::fromLatin1(classes[type]);
}

void TstDprsModels::createManager()
{
    QFETCH(int, type);
    QFETCH(QString, className);
    FixtureRoot root;
    QVERIFY(root.isValid());
    DprsTestEditor editor{RuleType(type)};
    // The model has a unique_ptr and a QObject parent. It is declared after the editor and so
    // deleted first, which takes it off the editor's child list; the other way round it would be
    // deleted twice.
    std::unique_ptr<DprsTableModel> model(DprsTableModel::create(RuleType(type), &editor));
    QVERIFY(model);
    // The meta object reports the runtime class with its namespace, which shows that create()
    // picked the subclass that belongs to the type and not merely some DprsTableModel.
    QCOMPARE(QString::fromLatin1(model->metaObject()->className()), "KVX4RuleTable::" + className);
    QCOMPARE(model->parent(), &editor);
    QCOMPARE(int(model->ruleType()), type);

    Capture capture;
    // A supplier without rules and an unknown supplier end alike: false is returned, the manager
    // stays null and no message box appears. This has to be checked before the successful call
    // below, after which a manager exists.
    QVERIFY(!model->createManager(QString::fromLatin1(kNoRules)));
    QVERIFY(!model->createManager(QStringLiteral("Nobody")));
    QVERIFY(!model->getRuleTableManager());
    QVERIFY(capture.boxes().isEmpty());

    QVERIFY(model->createManager(QString::fromLatin1(kAlpha)));
    const auto manager = std::dynamic_pointer_cast<DprsTableManager>(model->getRuleTableManager());
    QVERIFY(manager);
    QCOMPARE(int(manager->getRuleType()), type);
    QCOMPARE(rowNames(*manager), (QStringList{"Parts", "Parts0", "Bare"}));
    // The manager stays, with its edits.
    manager->setTermValue(QString(), model->createIndex(BareRow, manager->getColumnCount() - 1), QStringLiteral("X1"),
                          BrimelGenerics::EQ);
    QVERIFY(model->createManager(QString::fromLatin1(kAlpha)));
    // This compares pointers, so it holds only if the second call kept the same manager object.
    // The changed mark on Bare then shows that its rows were not read afresh either.
    QCOMPARE(model->getRuleTableManager(), std::static_pointer_cast<RuleTableManager>(manager));
    QVERIFY(manager->getConditions().at(BareRow)->dataChanged());

    // Rule types outside the DPRS tables give null instead of a model of a default class.
    QVERIFY(!DprsTableModel::create(KVX4DataDef::ClassificationRules, &editor));
    QVERIFY(!DprsTableModel::create(KVX4DataDef::UnknownRuleType, &editor));
}

// One data row per DPRS type. saveAndReload and emptiedRowStaysARow use this table too, so a
// column added here has to be filled for all three tests.
void TstDprsModels::flagsAndHeaders_data()
{
    QTest::addColumn<int>("type");
    for (RuleType type : dprsTypes())
        QTest::newRow(qPrintable(typeName(type))) << int(type);
}

void TstDprsModels::flagsAndHeaders()
{
    QFETCH(int, type);
    FixtureRoot root;
    QVERIFY(root.isValid());
    DprsTestEditor editor{RuleType(type)};
    QVERIFY(editor.showSupplier(QString::fromLatin1(kAlpha)));
    DprsTableModel* model = editor.model();
    QStringList headers;
    for (const Column& column : expectedColumns(type))
        headers << column.name;
    // The counts are compared before the texts, so a missing or extra column is reported as a
    // count and not as a long list difference.
    QCOMPARE(model->columnCount(), headers.size());
    QStringList shownHeaders;
    for (int column = 0; column < model->columnCount(); ++column)
        shownHeaders << model->headerData(column, Qt::Horizontal).toString();
    QCOMPARE(shownHeaders, headers);

    // The flags are compared for equality, not tested one by one, so an additional flag such as
    // one for dragging would fail as well.
    const Qt::ItemFlags editable = Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsEnabled;
    for (int row = 0; row < model->rowCount(); ++row) {
        for (int column = 0; column < model->columnCount(); ++column)
            QCOMPARE(model->flags(model->index(row, column)), editable);
    }
    QCOMPARE(model->flags(QModelIndex()), Qt::NoItemFlags);
}

void TstDprsModels::bundledTables_data()
{
    QTest::addColumn<QString>("supplier");
    QTest::addColumn<int>("type");
    for (const char* supplier : {"Standard", "Turnkey Proto", "Volume Production"}) {
        // The tag joins supplier and type, so that a failing combination can be run alone by its
        // name.
        for (RuleType type : dprsTypes())
            QTest::addRow("%s, %s", supplier, qPrintable(typeName(type))) << QString::fromLatin1(supplier) << int(type);
    }
}

void TstDprsModels::bundledTables()
{
    QFETCH(QString, supplier);
    QFETCH(int, type);
    BundledRoot root;
    QVERIFY(root.isValid());
    // The capture starts before the editor is built, so that lines and boxes raised while the
    // table loads are counted too.
    Capture capture;
    DprsTestEditor editor{RuleType(type)};
    QVERIFY(editor.showSupplier(supplier));
    // The service's own rule set is the reference. It must hold at least one condition, or the
    // comparison of row names would pass with two empty lists.
    const BrimelGenerics::LeadRulesSet* stored = service()->getDprsRuleSet(RuleType(type), supplier);
    QVERIFY(stored);
    QVERIFY(stored->getConditionCount() > 0);
    // Every condition a row, by priority, each with its condition.
    QCOMPARE(shownNames(editor.proxy()), stored->orderedConditionNames());
    // Empty cells are normal and are left out. At least one cell must have text, and none may
    // consist of exactly "Unknown Value Type", since contains() on a string list matches whole
    // entries.
    QStringList filled;
    for (const QStringList& texts : allTexts(editor.proxy())) {
        for (const QString& text : texts) {
            if (!text.isEmpty())
                filled << text;
        }
    }
    QVERIFY(!filled.isEmpty());
    QVERIFY(!filled.contains(QStringLiteral("Unknown Value Type")));
    QVERIFY2(capture.lines().isEmpty(), qPrintable(capture.lines().join('\n')));
    QVERIFY(capture.boxes().isEmpty());
    // Loading and reading every cell must not count as an edit.
    QVERIFY(!editor.manager()->isChanged());
}

void TstDprsModels::termEdits_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("asText"); // stored through setStringData, else setTermData
    QTest::addColumn<QString>("stored"); // null: no term
    QTest::addColumn<QString>("text");
    QTest::newRow("empty removes") << "Refdes" << "" << false << QString() << "";
    QTest::newRow("text") << "Refdes" << "R*" << false << "R*" << "R*";
    // The separator differs between screen and storage: "A;C" goes in, the term holds "A|C", and
    // the cell shows "A;C" again.
    QTest::newRow("option list") << "MountType" << "A;C" << true << "A|C" << "A;C";
}

// Follows one edit from the model to the term in the manager, back to the displayed text, and on
// to the changed marks and the editor's signal. The restriction table is used because it has both
// the Refdes and the MountType column.
void TstDprsModels::termEdits()
{
    QFETCH(QString, column);
    QFETCH(QString, value);
    QFETCH(bool, asText);
    QFETCH(QString, stored);
    QFETCH(QString, text);
    FixtureRoot root;
    QVERIFY(root.isValid());
    DprsTestEditor editor{KVX4DataDef::RestrictionRules};
    QVERIFY(editor.showSupplier(QString::fromLatin1(kAlpha)));
    DprsTableModel* model = editor.model();
    const auto manager = editor.manager();
    const QModelIndex index = model->index(PartsRow, manager->getColumnIndex(column));
    // The spy is attached after the supplier is shown, so signals from loading are not in its
    // count. One edit must give exactly one signal.
    QSignalSpy changed(&editor, SIGNAL(dataChangedRequest(QString, bool)));

    if (asText)
        QVERIFY(model->setStringData(index, value, Qt::EditRole));
    else
        QVERIFY(model->setTermData(index, value, BrimelGenerics::EQ, Qt::EditRole));
    // The term is looked up by the column's name, and a missing term is turned into a null string
    // for the comparison.
    const BrimelGenerics::Term* term = manager->getConditions().at(PartsRow)->getTerm(column);
    QCOMPARE(term ? term->getStrValue() : QString(), stored);
    QCOMPARE(index.data().toString(), text);
    QVERIFY(manager->isRowChanged(index));
    QVERIFY(model->isModified());
    QCOMPARE(changed.size(), 1);
}

void TstDprsModels::saveAndReload_data()
{
    flagsAndHeaders_data();
}

// Edits, saves and reads back one table. The first editor lives in an inner block so that it is
// gone before the service drops the supplier; the second editor then has to get its rows from the
// file.
void TstDprsModels::saveAndReload()
{
    QFETCH(int, type);
    FixtureRoot root;
    QVERIFY(root.isValid());
    const QString alpha = QString::fromLatin1(kAlpha);
    QList<QStringList> texts;
    {
        DprsTestEditor editor{RuleType(type)};
        QVERIFY(editor.showSupplier(alpha));
        DprsTableModel* model = editor.model();
        const auto manager = editor.manager();
        const int lastColumn = model->columnCount() - 1;
        // A rule, a term and the order: Bare moves to the top.
        QVERIFY(model->setStringData(model->index(PartsRow, 0), QStringLiteral("No"), Qt::EditRole));
        QVERIFY(model->setTermData(model->index(BareRow, lastColumn), QStringLiteral("X*"), BrimelGenerics::EQ,
                                   Qt::EditRole));
        // Rows Parts, Parts0, Bare become Bare, Parts, Parts0. That is why the "No" set in the
        // Parts row is looked for at row 1 below, and the "X*" set in Bare at row 0.
        model->moveRow(BareRow, 0);
        QCOMPARE(rowNames(*manager), (QStringList{"Bare", "Parts", "Parts0"}));
        // Taken from the proxy, so the later comparison covers the displayed order as well as the
        // values.
        texts = allTexts(editor.proxy());
        QCOMPARE(texts.at(1).at(0), QStringLiteral("No"));
        QCOMPARE(texts.at(0).at(lastColumn), QStringLiteral("X*"));

        // Saving takes two steps. After the model's save the manager no longer counts as changed,
        // and saveSupplierData then has to return 0 before the file is read.
        model->save(type, true, alpha);
        QVERIFY(!manager->isChanged());
        QCOMPARE(service()->saveSupplierData(alpha, KVX4DataDef::SaveDprs), 0);
        QString error;
        const auto written = BrimelGenerics::RuleSetJson::read(root.filePath(alpha, RuleType(type)), &error);
        QVERIFY2(written, qPrintable(error));
        QString difference;
        // The text in difference tells where the contents part, which the plain true or false of
        // the check would not.
        QVERIFY2(written->sameContent(manager->getRuleSet(), &difference), qPrintable(difference));
        QCOMPARE(written->orderedConditionNames(), (QStringList{"Bare", "Parts", "Parts0"}));
    }
    // Read again from the file: the same rows in the same order with the same values.
    QCOMPARE(service()->removeSupplierData(alpha), 0);
    // A new editor has no texts or manager left over from the first, so equal rows mean that the
    // values survived the file.
    DprsTestEditor reloaded{RuleType(type)};
    QVERIFY(reloaded.showSupplier(alpha));
    QCOMPARE(shownNames(reloaded.proxy()), (QStringList{"Bare", "Parts", "Parts0"}));
    QCOMPARE(allTexts(reloaded.proxy()), texts);
}

void TstDprsModels::emptiedRowStaysARow_data()
{
    flagsAndHeaders_data();
}

// A condition without rules could vanish at loading, or turn into something that cannot be edited.
// The test empties Parts0, saves, reloads, adds a row after it and saves once more, checking at
// each stage that the row keeps its place.
void TstDprsModels::emptiedRowStaysARow()
{
    QFETCH(int, type);
    FixtureRoot root;
    QVERIFY(root.isValid());
    const QString alpha = QString::fromLatin1(kAlpha);
    Capture capture;
    QStringList emptiedTexts;
    {
        DprsTestEditor editor{RuleType(type)};
        QVERIFY(editor.showSupplier(alpha));
        DprsTableModel* model = editor.model();
        const auto manager = editor.manager();
        // Component: "Fiducial#" and "Fiducial Distance", the only rules of the row.
        int emptied = 0;
        // Only rule columns are visited; the row's terms stay as they are. Cells that are already
        // empty are skipped, so the count below covers real removals.
        for (int column = 0; column < manager->getRuleColumnCount(); ++column) {
            const QModelIndex index = model->index(Parts0Row, column);
            if (index.data().toString().isEmpty())
                continue;
            emptyCell(*model, index);
            ++emptied;
        }
        // Guards the loop itself: had it found nothing to empty, the rest of the test would pass
        // without testing anything.
        QCOMPARE(emptied, type == KVX4DataDef::ComponentRules ? 2 : 1);
        QCOMPARE(rowRules(*manager, Parts0Row), QStringList());
        QVERIFY(model->isModified());
        // Read from the source model, as is the row compared after reloading. Both use Parts0Row,
        // so the comparison also needs the row to keep its position.
        emptiedTexts = rowTexts(model, Parts0Row);
        model->save(type, true, alpha);
        QCOMPARE(service()->saveSupplierData(alpha, KVX4DataDef::SaveDprs), 0);
    }

    QCOMPARE(service()->removeSupplierData(alpha), 0);
    DprsTestEditor reloaded{RuleType(type)};
    QVERIFY(reloaded.showSupplier(alpha));
    DprsTableModel* model = reloaded.model();
    const auto manager = reloaded.manager();
    // Still a row of its own in its place: no line without a condition at the end.
    QCOMPARE(shownNames(reloaded.proxy()), (QStringList{"Parts", "Parts0", "Bare"}));
    QCOMPARE(rowTexts(model, Parts0Row), emptiedTexts);
    QVERIFY(manager->isRowEditable(model->index(Parts0Row, 0)));
    QVERIFY(model->flags(model->index(Parts0Row, 0)).testFlag(Qt::ItemIsEditable));

    // "Create entry" on it, through the view's row menu.
    reloaded.view()->selectRow(reloaded.proxy()->mapFromSource(model->index(Parts0Row, 0)).row());
    // The view works on proxy rows, hence the mapping before the selection. The new row lands
    // directly below the selected one and takes its name with a 0 appended: Parts0 gives Parts00,
    // ahead of Bare.
    reloaded.view()->newAppletClickedSlot();
    QCOMPARE(rowNames(*manager), (QStringList{"Parts", "Parts0", "Parts00", "Bare"}));

    // The next save keeps it too.
    model->save(type, true, alpha);
    QCOMPARE(service()->saveSupplierData(alpha, KVX4DataDef::SaveDprs), 0);
    const auto written = BrimelGenerics::RuleSetJson::read(root.filePath(alpha, RuleType(type)));
    QVERIFY(written);
    QCOMPARE(written->orderedConditionNames(), (QStringList{"Parts", "Parts0", "Parts00", "Bare"}));
    // The capture was declared before the first editor, so this covers both editors and both
    // saves.
    QVERIFY(capture.boxes().isEmpty());
}

void TstDprsModels::ruleEditShowsInRowsOfSameName()
{
    // Parts0 renamed PARTS: two rows whose names are equal ignoring case. A rule edit of the first goes to
    // the rules of the last one (or of both when the rule is new); the texts shown, kept once read, must
    // follow in every row.
    FixtureRoot root;
    QVERIFY(root.isValid());
    const RuleType type = KVX4DataDef::ComponentRules;
    QByteArray json = alphaJson(type);
    // QByteArray replaces every occurrence, so the condition and the entries that refer to it by
    // name change together. The plain name Parts does not match and stays.
    json.replace("Parts0", "PARTS");
    QFile file(root.filePath(QString::fromLatin1(kAlpha), type));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(json), qint64(json.size()));
    // Closing flushes the buffered bytes, so the service finds the whole file when the root is set
    // again on the next line.
    file.close();
    QCOMPARE(KVX4DataDef::SingleToneManager::GetInstance()->setDataRoot(root.path()), 0);
    DprsTestEditor editor{type};
    QVERIFY(editor.showSupplier(QString::fromLatin1(kAlpha)));
    DprsTableModel* model = editor.model();
    const auto manager = editor.manager();
    QCOMPARE(rowNames(*manager), (QStringList{"Parts", "PARTS", "Bare"}));
    // Asks the manager for the text of each cell directly, passing by the texts the model has
    // kept. It is the reference the model's own texts must match.
    const auto freshTexts = [&](int row) {
        QStringList texts;
        for (int column = 0; column < model->columnCount(); ++column)
            texts << manager->getCellText(model->index(row, column), "STANDARD", manager->getConditions());
        return texts;
    };
    // The first comparison also reads all cells, so the model has kept their texts before the
    // edit. Without it, a text that should have been dropped would simply be read fresh
    // afterwards, and the second comparison would prove nothing.
    for (const char* column : {"Shield", "Fiducial#", "Center Fiducial Required"}) {
        for (int row = 0; row < model->rowCount(); ++row)
            QCOMPARE(rowTexts(model, row), freshTexts(row));
        const int at = manager->getColumnIndex(QString::fromLatin1(column));
        QVERIFY(at >= 0);
        // "Fiducial#" is given a number, the other two columns a "No".
        const QString value = QString::fromLatin1(column) == QLatin1String("Fiducial#") ? "7" : "No";
        QVERIFY(model->setStringData(model->index(PartsRow, at), value, Qt::EditRole));
        for (int row = 0; row < model->rowCount(); ++row)
            QCOMPARE(rowTexts(model, row), freshTexts(row));
    }
}

// QTEST_MAIN creates the application object that the widgets need. The moc output is included
// below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TstDprsModels)
#include "tst_dprs_models.moc"
