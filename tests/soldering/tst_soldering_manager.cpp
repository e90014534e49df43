// The soldering manager and its option rules: columns, loading, cell texts per level and units,
// permitted options, new row names and rule lookups.
#include "soldering_fixture.h"

#include <gen_services.h>
#include <kvx4_datadef.h>

#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QtTest>

using namespace SolderingFixture;

// Checks what the soldering manager answers about a supplier's rules, and runs the option rules on
// their own without a manager. Qt Test calls a slot once per row of its _data function where it
// has one. A test that needs a supplier builds a FixtureRoot first, then a Table on top of it,
// verifies both and only then puts questions to the manager through table indexes. Row and column
// numbers come from the fixture's constants and are positions in the model. A Capture records
// boxes and log lines, so it is created before the call whose messages are checked.
class TstSolderingManager : public QObject
{
    Q_OBJECT

private:
    // A model over a supplier's soldering table at one level (no editor) and its manager.
    struct Table : TestSupport::ManagerTable<SolderingTableModel>
    {
        // The defaults open Beta at Level A with units 0, which the cell text cases show to be
        // mil; 1 is mm. Loading can fail without an exception, so each test verifies `ok` before
        // it touches `manager`.
        explicit Table(const char* supplier = kBeta, const QString& level = QStringLiteral("LevelA"), int units = 0)
            : ManagerTable(QString::fromLatin1(supplier), level, units)
        {
        }
        // The cast is unchecked and relies on the manager made by a SolderingTableModel being a
        // SolderingManager. It is needed only for calls such as getRuleByName that the tests make
        // on the derived type.
        SolderingManager& soldering() const { return *static_cast<SolderingManager*>(manager.get()); }
    };

    // "Column=value" pairs separated by ";" as the row values the option rules look at.
    static BrimelGenerics::RowValuePairs row(const QString& text)
    {
        // "LeadType=R;ExtLeadForm=Concave" gives two pairs in that order. Empty text gives no
        // pairs at all, because empty entries are skipped, and that is how the case without a lead
        // type is written.
        BrimelGenerics::RowValuePairs pairs;
        for (const QString& entry : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const QStringList parts = entry.split(QLatin1Char('='));
            // value() gives an empty string for a part that is absent, so an entry without "="
            // becomes a name with an empty value instead of an index error.
            pairs.append(qMakePair(parts.value(0), parts.value(1)));
        }
        return pairs;
    }

private slots:
    void initTestCase() { gui__x_windows_set_off(true); }

    void columns_data();
    void columns();
    void optionRules_data();
    void optionRules();
    void rowsAndLevels_data();
    void rowsAndLevels();
    void cellText_data();
    void cellText();
    void choiceShownAfterEdit_data();
    void choiceShownAfterEdit();
    void cellTextFailures_data();
    void cellTextFailures();
    void permitted_data();
    void permitted();
    void termOptions_data();
    void termOptions();
    void hasExtraRule();
    void newRowNames_data();
    void newRowNames();
    void newRowNameFailures();
    void ruleByName_data();
    void ruleByName();
};

void TstSolderingManager::columns_data()
{
    // The entries stand in column order and hold name, term type and kind. The first six, of kind
    // 0, are the rule columns and the next thirteen, of kind 1, the term columns. Moving an entry
    // breaks the `column < 6` check in columns().
    TestSupport::addColumnRows({{"Toe", 3, 0}, {"Heel", 3, 0}, {"Side", 3, 0}, {"Periphery", 8, 0},
                                {"Outer", 8, 0}, {"Inner", 8, 0}, {"Name", 5, 1}, {"LeadType", 1, 1},
                                {"ExtLeadForm", 1, 1}, {"FlatLug", 1, 1}, {"#Leads", 2, 1}, {"SubType", 1, 1},
                                {"Length", 3, 1}, {"Width", 3, 1}, {"Height", 3, 1}, {"Pitch", 3, 1},
                                {"LeadFormation", 1, 1}, {"PackageType", 1, 1}, {"PullBack", 1, 1}});
}

void TstSolderingManager::columns()
{
    QFETCH(int, column);
    QFETCH(QString, name);
    QFETCH(int, termType);
    QFETCH(int, kind);
    FixtureRoot root;
    QVERIFY(root.isValid());
    Table table;
    QVERIFY(table.ok);
    RuleTableManager& manager = *table.manager;
    QCOMPARE(manager.getColumnCount(), int(S::ColumnCount));
    QCOMPARE(manager.getRuleColumnCount(), 6);
    QCOMPARE(manager.getTermColumnCount(), 13);
    QCOMPARE(table.model.columnCount(), int(S::ColumnCount));
    // The column answers are asked through a cell index, so a row is needed; row 0 stands for any
    // row here.
    const QModelIndex index = table.index(0, column);
    QCOMPARE(manager.getColumnName(index), name);
    QCOMPARE(manager.getColumnTermType(index), termType);
    QCOMPARE(manager.getColumnKind(index), kind);
    // Rule columns come first without a gap: Inner at 5 is the last of them and Name at 6 is the
    // first term column.
    QCOMPARE(manager.isRuleColumn(index), column < 6);
    QCOMPARE(table.model.headerData(column, Qt::Horizontal).toString(), name);
}

// An answer is either a list of choices or one of two marks. "+" lets the cell hold a value
// without naming choices, and "-" means that nothing is permitted. A column that no rule handles
// for the row gives handled = false and an empty list, which is not the same as "-": the toe of G
// is unhandled, and permitted() expects it to be allowed.
void TstSolderingManager::optionRules_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("row");
    QTest::addColumn<bool>("handled");
    QTest::addColumn<QString>("answer"); // the options joined by "|"
    // The cases are kept as plain literals so that the table reads as one line per rule outcome.
    // For N the order of the checks shows: Concave forbids the periphery even when pulled back,
    // while without a lead form PullBack=Yes gives "+" and PullBack=No gives "-".
    const struct
    {
        const char* tag;
        const char* column;
        const char* row;
        bool handled;
        const char* answer;
    } cases[] = {
        {"ExtLeadForm of A", "ExtLeadForm", "LeadType=A", true, "Butt|Flatten-Post"},
        {"ExtLeadForm of B", "ExtLeadForm", "LeadType=B", true, "Collapsing|Non-collapsing"},
        {"ExtLeadForm of N", "ExtLeadForm", "LeadType=N", true, "Concave|Open-ring"},
        {"ExtLeadForm of R", "ExtLeadForm", "LeadType=R", true, "Nibble|Ring|Concave|Convex"},
        {"ExtLeadForm of G", "ExtLeadForm", "LeadType=G", true, "-"},
        {"ExtLeadForm without lead type", "ExtLeadForm", "", true, "-"},
        {"FlatLug of F", "FlatLug", "LeadType=F", true, "Yes|No"},
        {"FlatLug of G", "FlatLug", "LeadType=G", true, "-"},
        {"SubType of L", "SubType", "LeadType=L", true, "E|O"},
        {"SubType of N", "SubType", "LeadType=N", true, "-"},
        {"LeadFormation of N", "LeadFormation", "LeadType=N", true, "Quad"},
        {"LeadFormation of R", "LeadFormation", "LeadType=R", true, "Corner"},
        {"LeadFormation of G", "LeadFormation", "LeadType=G", true, "-"},
        {"PackageType of L", "PackageType", "LeadType=L", true, "CY"},
        {"PackageType of N", "PackageType", "LeadType=N", true, "GA|SO"},
        {"PackageType of R", "PackageType", "LeadType=R", true, "-"},
        {"PullBack of N", "PullBack", "LeadType=N", true, "Yes|No"},
        {"PullBack of G", "PullBack", "LeadType=G", true, "-"},
        {"Periphery of A", "Periphery", "LeadType=A;ExtLeadForm=Butt", true, "+"},
        {"Periphery of B", "Periphery", "LeadType=B", true, "+"},
        {"Periphery of M", "Periphery", "LeadType=M", true, "+"},
        {"Periphery of N Concave", "Periphery", "LeadType=N;ExtLeadForm=Concave", true, "-"},
        {"Periphery of N Concave pulled back", "Periphery", "LeadType=N;ExtLeadForm=Concave;PullBack=Yes", true, "-"},
        {"Periphery of N Open-ring", "Periphery", "LeadType=N;ExtLeadForm=Open-ring", true, "-"},
        {"Periphery of plain N", "Periphery", "LeadType=N", true, "+"},
        {"Periphery of N pulled back", "Periphery", "LeadType=N;PullBack=Yes", true, "+"},
        {"Periphery of N not pulled back", "Periphery", "LeadType=N;PullBack=No", true, "-"},
        {"Periphery of G", "Periphery", "LeadType=G", true, "-"},
        {"Periphery of R corner", "Periphery", "LeadType=R;ExtLeadForm=Concave;LeadFormation=Corner", true, "-"},
        {"Inner of R concave corner", "Inner", "LeadType=R;ExtLeadForm=Concave;LeadFormation=Corner", true, "+"},
        {"Inner of R concave, no corner", "Inner", "LeadType=R;ExtLeadForm=Concave", true, "-"},
        {"Inner of N Concave", "Inner", "LeadType=N;ExtLeadForm=Concave", true, "-"},
        {"Inner of A", "Inner", "LeadType=A", true, "-"},
        {"Outer of R concave corner", "Outer", "LeadType=R;ExtLeadForm=Concave;LeadFormation=Corner", true, "+"},
        {"Outer of N Open-ring", "Outer", "LeadType=N;ExtLeadForm=Open-ring", true, "-"},
        {"Outer of G", "Outer", "LeadType=G", true, "-"},
        {"Toe of A", "Toe", "LeadType=A", true, "+"},
        {"Toe of N Concave", "Toe", "LeadType=N;ExtLeadForm=Concave", true, "-"},
        {"Toe of N Concave pulled back", "Toe", "LeadType=N;ExtLeadForm=Concave;PullBack=Yes", true, "+"},
        {"Toe of N Open-ring", "Toe", "LeadType=N;ExtLeadForm=Open-ring", true, "-"},
        {"Toe of plain N", "Toe", "LeadType=N", true, "+"},
        {"Toe of R concave corner", "Toe", "LeadType=R;ExtLeadForm=Concave;LeadFormation=Corner", true, "+"},
        {"Toe of R ring: not handled", "Toe", "LeadType=R;ExtLeadForm=Ring", false, ""},
        {"Toe of G: not handled", "Toe", "LeadType=G", false, ""},
        {"Heel of N Concave", "Heel", "LeadType=N;ExtLeadForm=Concave", true, "-"},
        {"Heel of G: not handled", "Heel", "LeadType=G", false, ""},
        {"Side of N Open-ring", "Side", "LeadType=N;ExtLeadForm=Open-ring", true, "-"},
        {"Side of B", "Side", "LeadType=B", true, "+"},
        {"a column without rule", "LeadType", "LeadType=G", false, ""},
    };
    // The tag is what Qt Test prints on a failure and what selects a single case on the command
    // line, so tags are kept distinct.
    for (const auto& c : cases)
        QTest::newRow(c.tag) << QString::fromLatin1(c.column) << QString::fromLatin1(c.row) << c.handled
                             << QString::fromLatin1(c.answer);
}

// Asks the rules directly with hand-made row values, so a failure here points at the rules and not
// at loading or at the manager. cellText() and permitted() then check that the manager applies the
// same answers to real rows.
void TstSolderingManager::optionRules()
{
    QFETCH(QString, column);
    QFETCH(QString, row);
    QFETCH(bool, handled);
    QFETCH(QString, answer);
    SolderingPermittedOptions options;
    // The twelve are the columns with a handled case in the data: the six fillet columns and
    // ExtLeadForm, FlatLug, SubType, LeadFormation, PackageType and PullBack. A new rule changes
    // this count and needs its own cases.
    QCOMPARE(options.ruleCount(), 12);
    QCOMPARE(options.translatorCount(), 1);
    // Starts as the opposite of the expected value, so the comparison fails if getOptions leaves
    // the flag unwritten.
    bool wasHandled = !handled;
    // The class name is needed because the fetched local `row` hides the static function of the
    // same name.
    const QStringList options1 = options.getOptions(column, TstSolderingManager::row(row), wasHandled);
    QCOMPARE(wasHandled, handled);
    QCOMPARE(options1.join(QLatin1Char('|')), answer);
}

// "gw" and "GW" are two rows, so names that differ only in case have to stay apart on loading. The
// expected rows are in file order, not sorted.
void TstSolderingManager::rowsAndLevels_data()
{
    QTest::addColumn<QString>("supplier");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QStringList>("rulesAtC"); // the rules of the first row at Level C
    QTest::newRow("three levels; a row without fillets is a row")
        << kBeta << QStringList{"gw", "GW", "gw0", "pt0", "flat0", "nc0", "rc0", "nq0", "jl0"}
        << QStringList{"Heel=0.0098", "Side=0.0004", "Toe=0.0059"};
    // Levels B and C have no rules for x0, yet their lists still hold the row. The empty list of
    // rules at Level C is the expected answer, not a failed load.
    QTest::newRow("only Level A in the file") << kOnlyA << QStringList{"x0"} << QStringList();
}

void TstSolderingManager::rowsAndLevels()
{
    QFETCH(QString, supplier);
    QFETCH(QStringList, rows);
    QFETCH(QStringList, rulesAtC);
    FixtureRoot root;
    QVERIFY(root.isValid());
    // The manager is built anew for each level shown, which proves that the row list does not
    // depend on the level the table was opened at.
    for (const QString& level : S::levelTableNames()) {
        // The bytes behind qPrintable live until the end of this declaration. That is long enough,
        // since the constructor turns them into a QString and keeps no pointer.
        Table table(qPrintable(supplier), level);
        QVERIFY(table.ok);
        QCOMPARE(rowNames(*table.manager), rows);
        QCOMPARE(table.model.rowCount(), rows.size());
        // Every level's list is parallel to the rows.
        for (const QString& other : S::levelTableNames())
            QCOMPARE(listNames(*table.manager, other), rows);
        // Loading fills the lists through the manager, and none of that may count as an edit;
        // otherwise a table merely opened would ask to be saved.
        QVERIFY(!table.manager->isChanged());
        for (int r = 0; r < rows.size(); ++r)
            QVERIFY(!table.manager->isRowChanged(table.index(r, 0)));
        // Row 0 of Beta is gw, whose three Level C rules are compared as "name=value" texts. The
        // values are the stored ones, not the texts shown in cells.
        QCOMPARE(levelRules(*table.manager, QStringLiteral("LevelC"), 0), rulesAtC);
    }
}

// Stored lengths are in inches and are converted only for display. The toe of gw at Level A is
// stored as 0.0217, as ruleByName() shows, and appears as 21.7 mil.
void TstSolderingManager::cellText_data()
{
    QTest::addColumn<QString>("level");
    QTest::addColumn<int>("units");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");
    const QString a = QStringLiteral("LevelA");
    const QString b = QStringLiteral("LevelB");
    const QString c = QStringLiteral("LevelC");
    QTest::newRow("toe at A") << a << 0 << int(Gw) << int(S::ToeColumn) << "21.7 mil";
    QTest::newRow("toe at B") << b << 0 << int(Gw) << int(S::ToeColumn) << "13.8 mil";
    QTest::newRow("toe at C") << c << 0 << int(Gw) << int(S::ToeColumn) << "5.9 mil";
    // 0.0217 inch times 25.4 is 0.55118 mm, shown with three decimals as 0.551.
    QTest::newRow("toe at A in mm") << a << 1 << int(Gw) << int(S::ToeColumn) << "0.551 mm";
    QTest::newRow("heel at C") << c << 0 << int(Gw) << int(S::HeelColumn) << "9.8 mil";
    QTest::newRow("side at A") << a << 0 << int(Gw) << int(S::SideColumn) << "2 mil";
    // A stored zero is a value and is shown with its unit. Only an absent rule gives an empty
    // cell, as in the next case.
    QTest::newRow("zero toe") << c << 0 << int(Jl0) << int(S::ToeColumn) << "0 mil";
    // gw0 has a toe at Level A alone. The empty text proves that a level without the rule does not
    // fall back on another level's value.
    QTest::newRow("toe only at A, asked at B") << b << 0 << int(Gw0) << int(S::ToeColumn) << "";
    QTest::newRow("percentage at A") << a << 0 << int(Pt0) << int(S::PeripheryColumn) << "75 %";
    QTest::newRow("percentage at C") << c << 0 << int(Pt0) << int(S::PeripheryColumn) << "25 %";
    // A percentage has no length unit, so switching to mm leaves both number and sign as they are
    // at units 0.
    QTest::newRow("percentage in mm") << a << 1 << int(Pt0) << int(S::PeripheryColumn) << "75 %";
    QTest::newRow("corner inner at A") << a << 0 << int(Rc0) << int(S::InnerColumn) << "5 mil";
    QTest::newRow("corner inner at B") << b << 0 << int(Rc0) << int(S::InnerColumn) << "4 mil";
    QTest::newRow("corner outer") << a << 0 << int(Rc0) << int(S::OuterColumn) << "6 mil";
    QTest::newRow("corner toe") << a << 0 << int(Rc0) << int(S::ToeColumn) << "3 mil";
    QTest::newRow("no fillets at any level") << a << 0 << int(Flat0) << int(S::ToeColumn) << "";
    // Values the option rules forbid for the row are not shown.
    QTest::newRow("G: periphery hidden") << a << 0 << int(Gw) << int(S::PeripheryColumn) << "";
    QTest::newRow("N Concave: periphery hidden") << a << 0 << int(Nc0) << int(S::PeripheryColumn) << "";
    QTest::newRow("N Concave: inner hidden") << a << 0 << int(Nc0) << int(S::InnerColumn) << "";
    QTest::newRow("N Concave: inner hidden at B") << b << 0 << int(Nc0) << int(S::InnerColumn) << "";
    QTest::newRow("N Concave: outer hidden") << a << 0 << int(Nc0) << int(S::OuterColumn) << "";
    QTest::newRow("N Concave: toe hidden") << a << 0 << int(Nc0) << int(S::ToeColumn) << "";
    // The lead form of this row is Open-ring, which on its own forbids the toe in optionRules().
    // Being pulled back turns the answer round, so the stored value is shown.
    QTest::newRow("N pulled back: toe shown") << a << 0 << int(Nq0) << int(S::ToeColumn) << "8 mil";
    QTest::newRow("R corner: periphery hidden") << a << 0 << int(Rc0) << int(S::PeripheryColumn) << "";
    QTest::newRow("G: pull-back term hidden") << a << 0 << int(GwUpper) << int(S::PullBackColumn) << "";
    // Term columns.
    QTest::newRow("name") << b << 0 << int(GwUpper) << int(S::NameColumn) << "GW";
    QTest::newRow("lead type") << a << 0 << int(Gw) << int(S::LeadTypeColumn) << "G";
    QTest::newRow("lead form") << a << 0 << int(Nq0) << int(S::ExtLeadFormColumn) << "Open-ring";
    QTest::newRow("package type") << a << 0 << int(Nq0) << int(S::PackageTypeColumn) << "GA";
    // The trailing blank belongs to the expected text. A lead count has no unit to follow it, and
    // the comparison is exact.
    QTest::newRow("lead count") << a << 0 << int(Gw) << int(S::LeadsColumn) << "8 ";
    QTest::newRow("pitch") << a << 0 << int(Gw) << int(S::PitchColumn) << "50 mil";
    QTest::newRow("length interval") << a << 0 << int(GwUpper) << int(S::LengthColumn) << "[190, 200]  mil";
    // Both ends of the interval are converted: 190 mil times 0.0254 is 4.826 mm and 200 mil gives
    // 5.08 mm. The two blanks before the unit are part of the text, as in the mil case.
    QTest::newRow("length interval in mm") << c << 1 << int(GwUpper) << int(S::LengthColumn) << "[4.826, 5.08]  mm";
    QTest::newRow("no term") << a << 0 << int(Gw) << int(S::WidthColumn) << "";
}

void TstSolderingManager::cellText()
{
    QFETCH(QString, level);
    QFETCH(int, units);
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QString, text);
    FixtureRoot root;
    QVERIFY(root.isValid());
    Table table(kBeta, level, units);
    QVERIFY(table.ok);
    // Taken before the cell is read, so that the comparison after it would show a rule created by
    // the mere lookup of an empty cell.
    const QStringList rules = levelRules(*table.manager, level, row);
    Capture capture;
    QCOMPARE(table.text(row, column), text);
    // An empty cell is a normal answer. Forbidden or absent values must not raise a message box,
    // and if one appears its text is printed with the failure.
    QVERIFY2(capture.boxes().isEmpty(), qPrintable(capture.boxes().join('\n')));
    // Reading a cell makes no rule and changes nothing.
    QCOMPARE(levelRules(*table.manager, level, row), rules);
    QVERIFY(!table.manager->isChanged());
}

// Each case edits one cell of a row and then reads a cell, often another one, whose permission
// depends on the edit. Stored values stay in place when they are forbidden; only the text shown
// changes.
void TstSolderingManager::choiceShownAfterEdit_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("edited");
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");
    // The choice is checked against what the row holds now: its own value and the values its rule reads.
    QTest::newRow("N: lead form outside its choices") << int(Nc0) << int(S::ExtLeadFormColumn) << "Butt"
                                                      << int(S::ExtLeadFormColumn) << "";
    QTest::newRow("N: lead form among its choices") << int(Nc0) << int(S::ExtLeadFormColumn) << "Open-ring"
                                                    << int(S::ExtLeadFormColumn) << "Open-ring";
    // The lead forms of A are Butt and Flatten-Post, those of N Concave and Open-ring. They share
    // none, so whichever form the row held is no longer shown.
    QTest::newRow("A to N: lead form no longer a choice") << int(Pt0) << int(S::LeadTypeColumn) << "N"
                                                          << int(S::ExtLeadFormColumn) << "";
    // The row stores PullBack=Yes all along, but G forbids it and cellText() expects an empty
    // cell. With N the choices are Yes and No, and the kept value shows again.
    QTest::newRow("G to N: pull-back a choice") << int(GwUpper) << int(S::LeadTypeColumn) << "N"
                                                << int(S::PullBackColumn) << "Yes";
    // Inner needs R, Concave and Corner together. Changing the formation to Quad breaks one of the
    // three, so the 5 mil shown before disappears.
    QTest::newRow("R no longer a corner: inner fillet hidden") << int(Rc0) << int(S::LeadFormationColumn) << "Quad"
                                                               << int(S::InnerColumn) << "";
    // The inner fillet rule does not look at the package type. This is the counter-case that an
    // edit elsewhere in the row hides nothing.
    QTest::newRow("R still a corner: inner fillet shown") << int(Rc0) << int(S::PackageTypeColumn) << "GA"
                                                          << int(S::InnerColumn) << "5 mil";
}

void TstSolderingManager::choiceShownAfterEdit()
{
    QFETCH(int, row);
    QFETCH(int, edited);
    QFETCH(QString, value);
    QFETCH(int, column);
    QFETCH(QString, text);
    FixtureRoot root;
    QVERIFY(root.isValid());
    Table table;
    QVERIFY(table.ok);
    // Nothing of the row was read before: no kept text stands in for the check.
    table.manager->setTermStringValue(table.index(row, edited), value);
    QCOMPARE(table.text(row, column), text);
}

// The expected text is the failed condition followed by the start of its source location, so
// rewording a condition in the manager also changes these cases.
void TstSolderingManager::cellTextFailures_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("level");
    QTest::addColumn<QString>("check");
    QTest::newRow("row beyond the rows") << 99 << "LevelA" << "(condition != NULL) at kvx4_soldering";
    // Row 0 exists at the real levels. It fails here because the list of an unknown level is
    // empty, so even 0 is not below its count.
    QTest::newRow("table the manager does not hold")
        << 0 << "LevelX" << "(index.row() < lrConditionsList.count()) at kvx4_soldering";
}

void TstSolderingManager::cellTextFailures()
{
    QFETCH(int, row);
    QFETCH(QString, level);
    QFETCH(QString, check);
    FixtureRoot root;
    QVERIFY(root.isValid());
    Table table;
    QVERIFY(table.ok);
    Capture capture;
    // A wait cursor is set on purpose, as during a long operation. The failure path has to take it
    // off again before its box appears, which the check for a remaining override cursor proves.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // createIndex does no range check, whereas index() would turn row 99 into an invalid index and
    // the row would never reach the manager.
    const QString text =
        table.manager->getCellText(table.model.createIndex(row, 0), level, table.manager->getConditions());
    QVERIFY(text.isEmpty());
    QVERIFY(!QGuiApplication::overrideCursor());
    // Exactly one box: the failure is reported, and it is not reported again on the way out.
    QCOMPARE(capture.boxes().size(), 1);
    QVERIFY2(capture.logged(check), qPrintable(capture.lines().join('\n')));
}

// Expects true when the rule gives "+" or the row's value is among the choices, and also when no
// rule handles the column. It expects false for "-", whatever value is stored.
void TstSolderingManager::permitted_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("permitted");
    QTest::newRow("N Concave: periphery") << int(Nc0) << int(S::PeripheryColumn) << false;
    QTest::newRow("N Concave: inner") << int(Nc0) << int(S::InnerColumn) << false;
    QTest::newRow("N Concave: outer") << int(Nc0) << int(S::OuterColumn) << false;
    QTest::newRow("N Concave: toe") << int(Nc0) << int(S::ToeColumn) << false;
    QTest::newRow("N Concave: lead form") << int(Nc0) << int(S::ExtLeadFormColumn) << true;
    QTest::newRow("R corner: inner") << int(Rc0) << int(S::InnerColumn) << true;
    QTest::newRow("R corner: periphery") << int(Rc0) << int(S::PeripheryColumn) << false;
    // No rule handles the toe of G, so it is permitted by default. The lead form of G in the next
    // case is handled with "-" and therefore refused.
    QTest::newRow("G: toe") << int(Gw) << int(S::ToeColumn) << true;
    QTest::newRow("G: lead form") << int(Gw) << int(S::ExtLeadFormColumn) << false;
    QTest::newRow("G: pull-back") << int(GwUpper) << int(S::PullBackColumn) << false;
    QTest::newRow("A: periphery") << int(Pt0) << int(S::PeripheryColumn) << true;
    QTest::newRow("F: flat lug") << int(Flat0) << int(S::FlatLugColumn) << true;
    QTest::newRow("N: package type GA") << int(Nq0) << int(S::PackageTypeColumn) << true;
    QTest::newRow("no rule: length") << int(Gw) << int(S::LengthColumn) << true;
}

void TstSolderingManager::permitted()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(bool, permitted);
    FixtureRoot root;
    QVERIFY(root.isValid());
    Table table;
    QVERIFY(table.ok);
    QCOMPARE(table.manager->isPermitted(table.index(row, column)), permitted);
}

// An empty list has a meaning only together with `restricted`. True with no options says that
// nothing can be chosen, as for the lead form of G; false says that no option rule limits the
// list.
void TstSolderingManager::termOptions_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("restricted");
    QTest::addColumn<QStringList>("options");
    QTest::newRow("G: no lead forms") << int(Gw) << int(S::ExtLeadFormColumn) << true << QStringList();
    QTest::newRow("A: its lead forms") << int(Pt0) << int(S::ExtLeadFormColumn) << true
                                       << QStringList{"Butt", "Flatten-Post"};
    QTest::newRow("F: flat lug") << int(Flat0) << int(S::FlatLugColumn) << true << QStringList{"Yes", "No"};
    QTest::newRow("G: no flat lug") << int(Gw) << int(S::FlatLugColumn) << true << QStringList();
    // LeadType has no option rule because the other rules depend on it. The list therefore holds
    // the full texts, code and description, and not bare codes such as "G".
    QTest::newRow("lead type: every option")
        << int(Gw) << int(S::LeadTypeColumn) << false
        << QStringList{"A-Post Terminal", "B-Ball", "F-Flat", "G-Gullwing", "J-J Bend", "N-No Lead", "R-Wraparound"};
}

void TstSolderingManager::termOptions()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(bool, restricted);
    QFETCH(QStringList, options);
    FixtureRoot root;
    QVERIFY(root.isValid());
    Table table;
    QVERIFY(table.ok);
    // Set to the wrong value first, so that a getTermOptions that does not write the flag is
    // noticed.
    bool wasRestricted = !restricted;
    QCOMPARE(table.manager->getTermOptions(table.index(row, column), wasRestricted), options);
    QCOMPARE(wasRestricted, restricted);
    // getCellOptions has to offer the same list as getTermOptions for a term cell, including the
    // empty list of a restricted one.
    QCOMPARE(table.manager->getCellOptions(table.index(row, column)), options);
}

void TstSolderingManager::hasExtraRule()
{
    FixtureRoot root;
    QVERIFY(root.isValid());
    Table table;
    QVERIFY(table.ok);
    // Manager and model are both asked for each column, since the model answers by way of its
    // manager and the two must not drift apart.
    for (int column = 0; column < S::ColumnCount; ++column) {
        QCOMPARE(table.manager->hasExtraRule(table.index(0, column)), column == S::LeadTypeColumn);
        QCOMPARE(table.model.hasExtraRule(table.index(0, column)), column == S::LeadTypeColumn);
    }
    // A model without a manager has to answer false rather than reach through a null pointer. The
    // index is borrowed from the other table because the empty model has no valid one to give.
    SolderingTableModel empty(nullptr);
    QVERIFY(!empty.hasExtraRule(table.index(0, S::LeadTypeColumn)));
}

// A new name is the row's name with the first free number from 0 on. gw tries gw0, finds it taken
// and gets gw1. GW gets GW0, because gw0 counts as a different name.
void TstSolderingManager::newRowNames_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("name");
    QTest::newRow("X0 taken: X1") << int(Gw) << "gw1";
    QTest::newRow("names differ in case") << int(GwUpper) << "GW0";
    // The number is appended to the whole name, digits included: gw0 becomes gw00 and is not
    // counted up to gw1.
    QTest::newRow("X00") << int(Gw0) << "gw00";
    QTest::newRow("locked row") << int(Jl0) << "jl00";
}

void TstSolderingManager::newRowNames()
{
    QFETCH(int, row);
    QFETCH(QString, name);
    FixtureRoot root;
    QVERIFY(root.isValid());
    Table table(kBeta, QStringLiteral("LevelB"));
    QVERIFY(table.ok);
    // Through a proxy whose rows are not the model's.
    QSortFilterProxyModel proxy;
    proxy.setSourceModel(&table.model);
    // Watches the proxy for breaches of the item model contract while it is sorted and queried,
    // and reports them as test failures.
    QAbstractItemModelTester tester(&proxy, QAbstractItemModelTester::FailureReportingMode::QtTest);
    proxy.sort(S::NameColumn, Qt::DescendingOrder);
    const QModelIndex proxyIndex = proxy.mapFromSource(table.index(row, S::ToeColumn));
    // Guards the test itself. If sorting left the row in place, using the proxy's row as the
    // model's would go unnoticed.
    QVERIFY(proxyIndex.row() != row);
    // The result is a pair of equal names. The plain model index in the next line has to give the
    // same, so callers may pass either kind.
    QCOMPARE(table.manager->getNewRowNames(proxyIndex), (QStringList{name, name}));
    QCOMPARE(table.manager->getNewRowNames(table.index(row, S::ToeColumn)), (QStringList{name, name}));
}

void TstSolderingManager::newRowNameFailures()
{
    FixtureRoot root;
    QVERIFY(root.isValid());
    Table table;
    QVERIFY(table.ok);
    Capture capture;
    // A default index belongs to no model, so the manager cannot find the table and has to throw
    // rather than return names.
    QVERIFY_EXCEPTION_THROWN(table.manager->getNewRowNames(QModelIndex()), InternalException);
    QVERIFY(capture.logged("(proxyModel != NULL) at kvx4_soldering"));
    QStandardItemModel other(3, 3);
    QSortFilterProxyModel proxy;
    proxy.setSourceModel(&other);
    // Here the index is valid and does come from a proxy, but the model underneath is not a
    // soldering model. That is a separate check with its own log line.
    QVERIFY_EXCEPTION_THROWN(table.manager->getNewRowNames(proxy.index(0, 0)), InternalException);
    QVERIFY(capture.logged("(solderingModel != NULL) at kvx4_soldering"));
    // A model bound to a table the manager does not hold gives no names.
    table.model.setSupplier(QString::fromLatin1(kBeta), QStringLiteral("LevelX"), false, false);
    // Unlike the two cases above, this returns an empty list and does not throw. The index is made
    // with createIndex so that it is valid even if the unknown table has no rows.
    QCOMPARE(table.manager->getNewRowNames(table.model.createIndex(0, 0)), QStringList());
}

// Rule names are found without regard to case, unlike row names, where gw and GW differ. The
// values are the stored texts: 0.0217 and not "21.7 mil", "25%" and not "25 %".
void TstSolderingManager::ruleByName_data()
{
    QTest::addColumn<QString>("level");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("rule");
    QTest::addColumn<QString>("value"); // "<none>": no rule
    QTest::newRow("toe, lower case") << "LevelA" << int(Gw) << "toe" << "0.0217";
    QTest::newRow("heel, upper case") << "LevelB" << int(Gw) << "HEEL" << "0.0138";
    QTest::newRow("percentage") << "LevelC" << int(Pt0) << "Periphery" << "25%";
    QTest::newRow("no such rule at the level") << "LevelC" << int(Gw) << "Periphery" << "<none>";
    QTest::newRow("row without fillets") << "LevelA" << int(Flat0) << "Toe" << "<none>";
}

void TstSolderingManager::ruleByName()
{
    QFETCH(QString, level);
    QFETCH(int, row);
    QFETCH(QString, rule);
    QFETCH(QString, value);
    FixtureRoot root;
    QVERIFY(root.isValid());
    Table table;
    QVERIFY(table.ok);
    // The level argument decides which rules are searched, not the level the table shows, which is
    // Level A in every case. Null means that the row has no such rule and is a normal answer.
    const BrimelGenerics::LeadRule* found = table.soldering().getRuleByName(table.index(row, 0), level, rule);
    QCOMPARE(found ? found->getStrValue() : QStringLiteral("<none>"), value);

    Capture capture;
    // A missing row, in contrast to a missing rule, is an error and throws. The check is repeated
    // for each data row, so it holds for any level and rule name used here.
    QVERIFY_EXCEPTION_THROWN(table.soldering().getRuleByName(table.model.createIndex(99, 0), level, rule),
                             InternalException);
    QVERIFY(capture.logged("(lrCondition != NULL) at kvx4_soldering"));
}

// Makes the application object that the models and cursor calls need. The moc file is included
// below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TstSolderingManager)
#include "tst_soldering_manager.moc"
