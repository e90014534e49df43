// Rule table manager: cell and row edits, saving through the data-definition service.
#include "ruletable_fixture.h"

#include <gen_services.h>
#include <kvx4_datadef.h>

#include <QAbstractItemModelTester>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>

using namespace RuleTableFixture;
using BrimelGenerics::LeadRuleCondition;
using BrimelGenerics::Term;
using KVX4DataDef::SingleToneManager;

// A row edit made on the manager; the model shows the manager's rows.
using RowEdit = std::function<void(TestManager&, ManagerModel&)>;
// A QVariant has to hold a RowEdit for it to be a column of test data, so the type is made known
// to the meta-type system. QTest::addColumn<RowEdit>() and QFETCH(RowEdit, edit) would not compile
// without it.
Q_DECLARE_METATYPE(RowEdit)

class TestRuleTableEditing : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs initTestCase() once before the tests, then init() and cleanup() around each
    // test function and, where there is a _data() function, around each of its rows. Every data
    // row therefore starts with a new manager and model.
    void initTestCase();
    void init();
    void cleanup();

    void termEdits_data();
    void termEdits();
    void setOpCode();
    void caughtFailuresAreReported_data();
    void caughtFailuresAreReported();
    void ruleValueEdits();
    void ruleValueText_data();
    void ruleValueText();
    void ruleValueTextFindsTheCondition();
    void setRuleNameSetsTheValue();
    void renameCondition();
    void applyNameEdit();
    void addAndCopyRows_data();
    void addAndCopyRows();
    void addRowNeedsNames();
    void insertRowIntoTableWithoutEntry();
    void insertRowFindsAnEntryOutOfPlace_data();
    void insertRowFindsAnEntryOutOfPlace();
    void insertRowCopyChecksFirst();
    void deleteRows_data();
    void deleteRows();
    void deleteTheOnlyRow();
    void applyRules();
    void moveRows();
    void rowEditsRenumberEveryRow_data();
    void rowEditsRenumberEveryRow();
    void makeUniqueName_data();
    void makeUniqueName();
    void saveAndReload();
    void saveUnderSupplierName();
    void supplierFilePath_data();
    void supplierFilePath();
    void removeRuleSet();

private:
    // Has to return void because QVERIFY leaves the function with a plain return. A failure inside
    // it is recorded, but the calling function still goes on with its next line.
    void writeSupplier(const QString& supplier);
    QString mRootPath;
    QTemporaryDir mRoot;
    // Shared with the model, which gets the same pointer. Tests edit the manager directly, so the
    // model learns of added, removed or moved rows by a call to its refresh().
    std::shared_ptr<TestManager> mManager;
    std::unique_ptr<ManagerModel> mModel;
    std::unique_ptr<QAbstractItemModelTester> mTester;
    // The manager gets the address of this member, so it must outlive the manager. cleanup() drops
    // the manager long before the test object, and this member with it, is destroyed.
    UnitsProvider mUnits{0};
};

// Puts the fixture's JSON in place as the supplier's classification file and creates the folder if
// needed. An existing file is overwritten, so calling it again resets a supplier that a test has
// saved to.
void TestRuleTableEditing::writeSupplier(const QString& supplier)
{
    const QString folder = mRoot.filePath("suppliers/" + supplier);
    QVERIFY(QDir().mkpath(folder));
    QFile file(folder + "/classification.json");
    // WriteOnly on its own truncates the file, so no tail of a longer saved version is left behind
    // the fixture's text.
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The data reaches the disk at the latest when the local QFile is destroyed at the end of the
    // function, so callers can read the file as soon as this returns.
    file.write(fixtureJson());
}

// A failure here makes Qt Test skip the test functions, which is right for a temporary folder that
// could not be created: they all depend on it through init().
void TestRuleTableEditing::initTestCase()
{
    QVERIFY(mRoot.isValid());
    mRootPath = mRoot.path();
    writeSupplier("Acme");
}

// Builds the chain from the bottom up: file, service root, manager, model, tester. The file comes
// before setDataRoot(), so what the service loads afterwards is the fixture and not what
// saveAndReload() left there.
void TestRuleTableEditing::init()
{
    gui__x_windows_set_off(true);
    writeSupplier("Acme");
    QCOMPARE(SingleToneManager::GetInstance()->setDataRoot(mRootPath), 0);
    // This manager is built from the fixture directly and not from the service's rule set. Tests
    // that need the data read from the file, such as saveAndReload(), make a manager of their own.
    mManager = std::make_shared<TestManager>(*fixtureSet());
    mManager->setUnitsProvider(&mUnits);
    // The model shows the table "STANDARD" only. The fixture's second table, "EXTRA", is not
    // visible through it, so tests look at that one through the manager.
    mModel = std::make_unique<ManagerModel>(mManager, "STANDARD");
    // The tester follows the model's signals and checks its consistency through the whole test, so
    // a faulty row change in the model fails a test even where no line compares it.
    mTester = std::make_unique<QAbstractItemModelTester>(mModel.get());
}

// Takes things down in reverse order of construction: the tester watches the model and the model
// uses the manager. Qt Test also calls this after a failed test, so it can't count on the test
// having reached its end.
void TestRuleTableEditing::cleanup()
{
    mTester.reset();
    mModel.reset();
    mManager.reset();
    // Qt keeps override cursors on a stack. caughtFailuresAreReported() pushes one and may stop
    // early at a failed check, so the loop pops until none is left and the next test starts
    // without one.
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
}

// The columns up to "opCode" are the edit, the rest is the expected state after it. "opCode" is
// used by setTermValue() only, so the string rows pass 0. "defaultValue" is filled where row 0
// gets a term it did not have; edits of row 1's existing terms expect it empty.
void TestRuleTableEditing::termEdits_data()
{
    QTest::addColumn<bool>("asString"); // setTermStringValue instead of setTermValue
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("opCode");
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QString>("op");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("defaultValue");
    QTest::addColumn<int>("type");
    // The expected dataChanged() of the row's condition. It is true in just one case, a string
    // edit that gives an existing term another value; creating or removing a term leaves the flag
    // unset, and so do the edits through setTermValue().
    QTest::addColumn<bool>("rowChanged");

    QTest::newRow("value edit") << false << 1 << int(PitchCol) << "0.04,0.06" << int(BrimelGenerics::CO) << true << "CO"
                                << "0.04,0.06" << "" << 3 << false;
    // An empty value removes the term with this operator, but keeps it with NA, as two rows
    // further down. The operator decides what an empty value means, so the two must be passed
    // together.
    QTest::newRow("value edit to empty removes") << false << 1 << int(PitchCol) << "" << 1 << false << "" << "" << ""
                                                 << 0 << false;
    QTest::newRow("empty for a missing term") << false << 0 << int(PitchCol) << "" << 1 << false << "" << "" << ""
                                              << 0 << false;
    // "N/A" keeps the term with its operator: the rule then asks for the property to be absent.
    QTest::newRow("N/A keeps the term") << false << 1 << int(PitchCol) << "" << int(BrimelGenerics::NA) << true
                                        << "NA" << "" << "" << 3 << false;
    // With NA even an empty value creates a term. It takes the column's default "0.05" as its
    // default while its stored value stays empty.
    QTest::newRow("N/A for a missing term") << false << 0 << int(PitchCol) << "" << int(BrimelGenerics::NA) << true
                                            << "NA" << "" << "0.05" << 3 << false;
    QTest::newRow("new term by value") << false << 0 << int(PitchCol) << "0.05" << int(BrimelGenerics::LT) << true
                                       << "LT" << "0.05" << "0.05" << 3 << false;
    QTest::newRow("new term carries EQ") << false << 0 << int(LeadFormCol) << "Flat" << int(BrimelGenerics::EQ) << true
                                         << "EQ" << "Flat" << "Gullwing" << 1 << false;
    // setTermStringValue() takes no operator. The term comes out as "EQ", for the existing term
    // here and for the new one in the next case.
    QTest::newRow("string edit") << true << 1 << int(LeadFormCol) << "Flat" << 0 << true << "EQ" << "Flat" << ""
                                 << 1 << true;
    QTest::newRow("new string term") << true << 0 << int(LeadFormCol) << "J-Lead|Flat" << 0 << true << "EQ"
                                     << "J-Lead|Flat" << "Gullwing" << 1 << false;
    QTest::newRow("string edit to empty removes") << true << 1 << int(LeadFormCol) << "" << 0 << false << "" << ""
                                                  << "" << 0 << false;
}

// Runs one edit through either of the two setters and compares the resulting term with the
// expectations. A case that expects no term skips the comparisons of the term but still checks
// that the rest of the row was left alone.
void TestRuleTableEditing::termEdits()
{
    QFETCH(bool, asString);
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QString, value);
    QFETCH(int, opCode);
    QFETCH(bool, exists);
    QFETCH(QString, op);
    QFETCH(QString, stored);
    QFETCH(QString, defaultValue);
    QFETCH(int, type);
    QFETCH(bool, rowChanged);

    const QModelIndex index = mModel->index(row, column);
    // The condition is held across the edit, so the checks below also show that the edit works on
    // the same object and does not put another condition in the row.
    const ConditionPtr condition = mManager->getConditions().at(row);
    const QString columnName = mManager->getColumnName(index);
    // The name of the edited column is taken out of the list, so the same lambda gives equal lists
    // before and after, whether the edit adds, changes or removes that term.
    auto otherTermNames = [&condition, &columnName] {
        QStringList names = condition->getTermNames();
        names.removeAll(columnName);
        return names;
    };
    const QStringList otherTerms = otherTermNames();
    Capture capture;
    if (asString)
        mManager->setTermStringValue(index, value);
    else
        mManager->setTermValue("STANDARD", index, value, BrimelGenerics::OpCode(opCode));

    // The term is looked up only after the edit, because the edit may have created or removed it.
    const Term* term = condition->getTerm(mManager->getColumnName(index));
    QCOMPARE(term != nullptr, exists);
    if (term) {
        QCOMPARE(term->getOpCodeAsString(), op);
        QCOMPARE(term->getStrValue(), stored);
        QCOMPARE(term->getDefault(), defaultValue);
        QCOMPARE(term->getTermType(), type);
        QVERIFY(term->isValueValid());
        QCOMPARE(mManager->getOpCodeText(index), op);
    }
    // Only the edited term changes.
    QCOMPARE(otherTermNames(), otherTerms);
    QCOMPARE(condition->dataChanged(), rowChanged);
    QVERIFY(capture.boxes().isEmpty());
    // parallelProblem() is the fixture's check that the rows and the tables' entries still match;
    // an empty string means it found nothing. Most edits in these tests end with this comparison.
    QCOMPARE(parallelProblem(*mManager), QString());
}

// Changing the operator keeps the value: so0's pitch still shows 45 and 55, now with round
// brackets because both ends are open. A cell without a term is ignored, but a row past the end
// throws.
void TestRuleTableEditing::setOpCode()
{
    mManager->setOpCode(mModel->index(1, PitchCol), BrimelGenerics::OO);
    QCOMPARE(mManager->getOpCodeText(mModel->index(1, PitchCol)), QStringLiteral("OO"));
    QCOMPARE(mModel->data(mModel->index(1, PitchCol)).toString(), QStringLiteral("(45, 55)  mil"));
    // No term: nothing.
    mManager->setOpCode(mModel->index(0, PitchCol), BrimelGenerics::OO);
    QVERIFY(!mManager->getConditions().at(0)->getTerm("Pitch"));
    // A plain ten-row model supplies valid indexes past the manager's three rows. Row 5 then
    // reaches the manager's own range check, where 5 < 3 fails.
    QStandardItemModel cells(10, 8);
    QAbstractItemModelTester tester(&cells);
    Capture capture;
    QVERIFY_EXCEPTION_THROWN(mManager->setOpCode(cells.index(5, PitchCol), BrimelGenerics::OO), InternalException);
    // The expected text quotes the failed condition and the module it is in. Rewording the check
    // or renaming mConditionOrigData in the manager means changing this string and the ones in
    // caughtFailuresAreReported_data().
    QVERIFY(capture.logged("(index.row() < mConditionOrigData.size()) at kvx4_ruletable "));
}

void TestRuleTableEditing::caughtFailuresAreReported_data()
{
    // The number picks the branch of the switch in caughtFailuresAreReported(), with 3 handled by
    // its default branch. A new case needs a new number and a branch for it.
    QTest::addColumn<int>("operation");
    QTest::addColumn<QString>("check");
    const QString row = "(index.row() < mConditionOrigData.size()) at kvx4_ruletable ";
    QTest::newRow("setTermStringValue beyond the rows") << 0 << row;
    QTest::newRow("setRuleValue beyond the rows") << 1 << row;
    QTest::newRow("setRuleValue without a row condition") << 2 << "(condition != NULL) at kvx4_ruletable ";
    QTest::newRow("setRuleValue without the table's entry") << 3 << "(leadRuleCondition != NULL) at kvx4_ruletable ";
}

// setTermStringValue() and setRuleValue() deal with a failed check themselves: they show one
// message box, write a log line and return normally. setOpCode(), setRuleName() and
// renameCondition() let the exception through instead, so callers have to treat the two groups
// differently.
void TestRuleTableEditing::caughtFailuresAreReported()
{
    QFETCH(int, operation);
    QFETCH(QString, check);
    QStandardItemModel cells(10, 8);
    QAbstractItemModelTester tester(&cells);
    Capture capture;
    // Stands for an operation that was showing the wait cursor when the failure came. With no
    // cursor pushed, the last check would pass even if the handler did nothing about it.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    switch (operation) {
    case 0:
        mManager->setTermStringValue(cells.index(5, LeadFormCol), "Flat");
        break;
    case 1:
        mManager->setRuleValue(cells.index(5, SymmetricalCol), "No", "STANDARD");
        break;
    case 2:
        // getConditions() gives access to the manager's own list, so the row exists but holds no
        // condition. Row 1 passes the range check (1 < 3) and the next check, on the condition, is
        // the one that fails.
        mManager->getConditions()[1] = nullptr;
        mManager->setRuleValue(cells.index(1, SymmetricalCol), "No", "STANDARD");
        break;
    default:
        // Row and condition are fine here, but the fixture has no table "OTHER", so the lookup of
        // the row's entry in that table is what fails.
        mManager->setRuleValue(cells.index(1, SymmetricalCol), "No", "OTHER");
        break;
    }
    // Comparing the whole list shows that there was exactly one box, so a failure is not reported
    // twice on its way up.
    QCOMPARE(capture.boxes(), QStringList{InternalException(876001).getMessage()});
    QVERIFY2(capture.logged(check), qPrintable(capture.lines().join("|")));
    // The handler restores the override cursor.
    QVERIFY(!QGuiApplication::overrideCursor());
}

// Follows one rule through its states: a null string leaves it alone, a text sets it, an empty
// string removes it. It then covers a rule that did not exist and a column whose heading differs
// from the name of its rule.
void TestRuleTableEditing::ruleValueEdits()
{
    const QModelIndex symmetrical = mModel->index(1, SymmetricalCol);
    LeadRuleCondition* so0 = mManager->findLeadRuleCondition("STANDARD", "so0");
    const QStringList before = ruleNames(so0);

    // A default QString is null, which is not the same as the empty string used further down. Null
    // means no edit here, so neither the rules nor the changed flag may move.
    mManager->setRuleValue(symmetrical, QString(), "STANDARD");
    QCOMPARE(ruleNames(so0), before);
    QVERIFY(!so0->dataChanged());

    mManager->setRuleValue(symmetrical, "No", "STANDARD");
    QCOMPARE(mManager->getRuleValueText("STANDARD", symmetrical), QStringLiteral("No"));
    // A rule edit marks both the entry in the table and the condition of the row, so either of
    // them tells that the row has unsaved changes.
    QVERIFY(so0->dataChanged());
    QVERIFY(mManager->getConditions().at(1)->dataChanged());

    // Empty but not null: this removes the rule from the entry, and its text then reads as empty.
    // Merging the two checks into one isEmpty() test would make the null case delete rules.
    mManager->setRuleValue(symmetrical, QStringLiteral(""), "STANDARD");
    QVERIFY(!so0->getRule("SYMMETRICAL"));
    QCOMPARE(mManager->getRuleValueText("STANDARD", symmetrical), QString());

    // A missing rule is made by the read that comes first, then takes the value.
    const QModelIndex so1Symmetrical = mModel->index(2, SymmetricalCol);
    mManager->setRuleValue(so1Symmetrical, "Yes", "STANDARD");
    QCOMPARE(mModel->data(so1Symmetrical).toString(), QStringLiteral("Yes"));
    QCOMPARE(mManager->findLeadRuleCondition("STANDARD", "so1")->getRule("SYMMETRICAL")->getCondition(),
             QStringLiteral("so1"));
    // The "Package Type" column edits the "Alias" rule.
    mManager->setRuleValue(mModel->index(2, PackageTypeCol), "SOIC-16", "STANDARD");
    QCOMPARE(mManager->findLeadRuleCondition("STANDARD", "so1")->getRule("Alias")->getStrValue(),
             QStringLiteral("SOIC-16"));
    QCOMPARE(parallelProblem(*mManager), QString());
}

// A "%" in the text makes the rule type 6, a plain number type 3. Only a change of type needs a
// new rule object: "5%" to "6%" edits the rule in place, while "5%" to "<= 4" goes from 6 to 3 and
// replaces it.
void TestRuleTableEditing::ruleValueText_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    // Tells whether the object differs, not whether the value does. It is not looked at when
    // "type" is negative, as there is no rule left to compare then.
    QTest::addColumn<bool>("replaced"); // the second edit puts a new rule object in
    // The expected term type, or -1 when the edit should leave no rule at all.
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("text");

    // The fixture's Fillet rule of so0 holds the number 5 (type 3).
    QTest::newRow("number to percentage") << QString() << ">= 5%" << true << 6 << "5%";
    // A number stays a number, so the rule object is kept and only its value goes from 5 to 7.
    QTest::newRow("number to number") << QString() << "7" << false << 3 << "7";
    QTest::newRow("percentage to percentage") << "5%" << "6%" << false << 6 << "6%";
    // The comparison sign in front is dropped from what is stored: "<= 4" becomes "4", just as ">=
    // 5%" becomes "5%".
    QTest::newRow("percentage to number") << "5%" << "<= 4" << true << 3 << "4";
    // The blank between number and sign stays in the stored text, and the value still counts as a
    // percentage.
    QTest::newRow("percentage with a blank") << QString() << "5 %" << true << 6 << "5 %";
    QTest::newRow("empty removes") << QString() << "" << true << -1 << "";
    QTest::newRow("null changes nothing") << QString() << QString() << false << 3 << "5";
}

void TestRuleTableEditing::ruleValueText()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(bool, replaced);
    QFETCH(int, type);
    QFETCH(QString, text);

    const QModelIndex fillet = mModel->index(1, FilletCol);
    const TermDataPtr column = mManager->getTermData(fillet);
    LeadRuleCondition* so0 = mManager->findLeadRuleCondition("STANDARD", "so0");
    // A null "first" means that the case starts from the fixture's rule. Otherwise this edit
    // brings the rule to the type the case needs before the edit under test.
    if (!first.isNull())
        mManager->setRuleValueText(fillet, "STANDARD", "so0", first, column);
    // Holding this pointer keeps the old rule alive. A replacement can't then be allocated at the
    // same address, so comparing the two pointers below gives a reliable answer.
    const LeadRulePtr before = so0->getRule("Fillet");
    QVERIFY(before);
    mManager->setRuleValueText(fillet, "STANDARD", "so0", second, column);
    const LeadRulePtr after = so0->getRule("Fillet");
    if (type < 0) {
        QVERIFY(!after);
    } else {
        QVERIFY(after);
        QCOMPARE(after != before, replaced);
        QCOMPARE(after->getTermType(), type);
        QCOMPARE(after->getStrValue(), text);
        QCOMPARE(after->getCondition(), QStringLiteral("so0"));
        // The rule must be in the entry's list exactly once: a replacement that was added without
        // taking out the old rule, or added twice, would be saved as a duplicate.
        QCOMPARE(so0->getListOfRules().count(after), 1);
    }
    QCOMPARE(mManager->getRuleValueText("STANDARD", fillet), text);
}

void TestRuleTableEditing::ruleValueTextFindsTheCondition()
{
    const TermDataPtr column = mManager->getTermData(mModel->index(0, FilletCol));
    // The row's entry does not carry that name: the first entry of it is edited.
    mManager->setRuleValueText(mModel->index(0, FilletCol), "STANDARD", "so1", "3%", column);
    const LeadRulePtr created = mManager->findLeadRuleCondition("STANDARD", "so1")->getRule("Fillet");
    QVERIFY(created);
    QCOMPARE(created->getTermType(), 6);
    QCOMPARE(created->getCondition(), QStringLiteral("so1"));
    // The index points at row 0, which is qfp0, but the name asked for was "so1". The name wins
    // over the row, so qfp0 must not have gained a rule.
    QVERIFY(!mManager->findLeadRuleCondition("STANDARD", "qfp0")->getRule("Fillet"));

    Capture capture;
    // With no entry of that name anywhere in the table there is nothing to edit, and the exception
    // reaches the caller. No message box is shown by the manager on this path as a substitute for
    // handling it.
    QVERIFY_EXCEPTION_THROWN(mManager->setRuleValueText(mModel->index(0, FilletCol), "STANDARD", "none", "3", column),
                             InternalException);
    QVERIFY(capture.logged("(ruleCondition != NULL) at kvx4_ruletable "));
}

// Despite the method's name the rule stays "Alias" and gets a new value. The count of four rules
// at the end of the first part shows that the existing rule was changed and no second one added.
void TestRuleTableEditing::setRuleNameSetsTheValue()
{
    const QModelIndex packageType = mModel->index(1, PackageTypeCol);
    mManager->setRuleName("STANDARD", packageType, "SOIC-8");
    LeadRuleCondition* so0 = mManager->findLeadRuleCondition("STANDARD", "so0");
    QCOMPARE(so0->getRule("Alias")->getStrValue(), QStringLiteral("SOIC-8"));
    QVERIFY(so0->dataChanged());
    QCOMPARE(mModel->data(packageType).toString(), QStringLiteral("SOIC-8"));
    QCOMPARE(so0->getListOfRules().size(), 4);

    QStandardItemModel cells(10, 8);
    QAbstractItemModelTester tester(&cells);
    QVERIFY_EXCEPTION_THROWN(mManager->setRuleName("STANDARD", cells.index(6, 0), "x"), InternalException);
}

// The name is the link between the rows, the working set, the entries of each table and the rules
// in them. A rename has to reach all of these, or lookups by name stop finding the row's data.
void TestRuleTableEditing::renameCondition()
{
    mManager->renameCondition(mModel->index(1, 0), "so9");
    QCOMPARE(rowNames(*mManager), (QStringList{"qfp0", "so9", "so1"}));
    QVERIFY(mManager->workingSet().getConditionByName("so9"));
    QVERIFY(!mManager->workingSet().getConditionByName("so0"));
    QCOMPARE(parallelProblem(*mManager), QString());
    // The row is renamed in every table, not only in the one the model shows, and each rule
    // carries the condition name itself, so the rules are checked one by one.
    for (const QString& table : {QStringLiteral("STANDARD"), QStringLiteral("EXTRA")}) {
        const LeadRuleCondition* lrc = mManager->findLeadRuleCondition(table, "so9");
        QVERIFY(lrc);
        for (const LeadRulePtr& rule : lrc->getListOfRules())
            QCOMPARE(rule->getCondition(), QStringLiteral("so9"));
    }
    QCOMPARE(mModel->data(mModel->index(1, PackageTypeCol)).toString(), QStringLiteral("SOIC"));

    // A name another row has, or an empty one, is refused and changes nothing.
    Capture capture;
    QVERIFY_EXCEPTION_THROWN(mManager->renameCondition(mModel->index(1, 0), "qfp0"), InternalException);
    QVERIFY_EXCEPTION_THROWN(mManager->renameCondition(mModel->index(1, 0), ""), InternalException);
    QCOMPARE(rowNames(*mManager), (QStringList{"qfp0", "so9", "so1"}));
    QCOMPARE(parallelProblem(*mManager), QString());
    QStandardItemModel cells(10, 8);
    QAbstractItemModelTester tester(&cells);
    // Row 3 is the first one past the three rows, so this pins the exact limit of the check: 2
    // passes, 3 does not.
    QVERIFY_EXCEPTION_THROWN(mManager->renameCondition(cells.index(3, 0), "x"), InternalException);
    QVERIFY(capture.logged("(index.row() < mConditionOrigData.size()) at kvx4_ruletable "));
}

// The same rename as renameCondition(), but started from an edited cell: the column of the index
// decides whether anything happens. Edits in other columns return without touching the name.
void TestRuleTableEditing::applyNameEdit()
{
    const ConditionPtr so0 = mManager->getConditions().at(1);
    // Only the "Name" column renames.
    mManager->applyNameEdit(so0, mModel->index(1, PitchCol), "x1");
    QCOMPARE(so0->getName(), QStringLiteral("so0"));

    mManager->applyNameEdit(so0, mModel->index(1, NameCol), "x1");
    QCOMPARE(rowNames(*mManager), (QStringList{"qfp0", "x1", "so1"}));
    QVERIFY(mManager->workingSet().getConditionByName("x1"));
    QCOMPARE(parallelProblem(*mManager), QString());
    // The entry keeps its number through the rename; only names change, and the order of the
    // entries stays as it was.
    QCOMPARE(mManager->findLeadRuleCondition("STANDARD", "x1")->getNumber(), 2);
    QCOMPARE(ruleNames(mManager->findLeadRuleCondition("EXTRA", "x1")), QStringList{"Alias=SO-X"});
    QCOMPARE(mManager->findLeadRuleCondition("EXTRA", "x1")->getRule("Alias")->getCondition(), QStringLiteral("x1"));

    // "so1" belongs to another row, so the edit is refused. The condition must still be called
    // "x1" afterwards, which shows that the name is checked before anything is written.
    QVERIFY_EXCEPTION_THROWN(mManager->applyNameEdit(so0, mModel->index(1, NameCol), "so1"), InternalException);
    QCOMPARE(so0->getName(), QStringLiteral("x1"));
    QCOMPARE(parallelProblem(*mManager), QString());
}

// New names are the base type plus the lowest free number: with so0 and so1 present a new "so" row
// is so2, and next to qfp0 it is qfp1. The new row goes directly below its source.
void TestRuleTableEditing::addAndCopyRows_data()
{
    QTest::addColumn<bool>("copy");
    QTest::addColumn<int>("row");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QStringList>("terms");
    // The expected number of the new entry. An added row gets the source's number plus one, a copy
    // takes the source's own: below so0, which has 2, that is 3 for an added row and 2 for a copy.
    QTest::addColumn<int>("number");

    QTest::newRow("add below so0") << false << 1 << QStringList{"qfp0", "so0", "so2", "so1"} << QStringList() << 3;
    QTest::newRow("add below the last row") << false << 2 << QStringList{"qfp0", "so0", "so1", "so2"} << QStringList()
                                            << 4;
    QTest::newRow("add below the first row") << false << 0 << QStringList{"qfp0", "qfp1", "so0", "so1"}
                                             << QStringList() << 2;
    QTest::newRow("copy of so0") << true << 1 << QStringList{"qfp0", "so0", "so2", "so1"}
                                 << QStringList{"BaseType", "Pitch", "LeadForm"} << 2;
    // The source can't be edited, but its copy can; addAndCopyRows() checks isEditable() on the
    // new row for every case.
    QTest::newRow("copy of the non-editable so1") << true << 2 << QStringList{"qfp0", "so0", "so1", "so2"}
                                                  << QStringList{"BaseType"} << 3;
}

// Adding and copying differ only in the terms of the new row and in its entry's number: an added
// row has no terms, a copy has those of its source. Both take over the source's rules, so the
// remaining checks are shared.
void TestRuleTableEditing::addAndCopyRows()
{
    QFETCH(bool, copy);
    QFETCH(int, row);
    QFETCH(QStringList, rows);
    QFETCH(QStringList, terms);
    QFETCH(int, number);

    // The current row comes as an index of a sorting proxy.
    QSortFilterProxyModel proxy;
    proxy.setSourceModel(mModel.get());
    QAbstractItemModelTester proxyTester(&proxy);
    // Sorting the base types in descending order puts the "so" rows ahead of qfp0. Proxy rows then
    // differ from the manager's rows, and a row number used without mapping back to the source
    // model would pick the wrong row.
    proxy.sort(BaseTypeCol, Qt::DescendingOrder);
    const QModelIndex current = proxy.mapFromSource(mModel->index(row, 0));
    const ConditionPtr source = mManager->getConditions().at(row);
    // Taken before the edit, so that the comparison below is with the rules as they were and not
    // with whatever the edit may have done to the source.
    const QStringList sourceRules = ruleNames(mManager->findLeadRuleCondition("STANDARD", source->getName()));

    Capture capture;
    QVERIFY(copy ? mManager->copyRow(current) : mManager->addRow(current));
    // The manager has four rows now while the model still knows three. Without the refresh the
    // indexes for row + 1 used further down could not be relied on.
    mModel->refresh();

    QCOMPARE(rowNames(*mManager), rows);
    QCOMPARE(parallelProblem(*mManager), QString());
    QCOMPARE(rowPriorities(*mManager), (QList<int>{1, 2, 3, 4}));
    const ConditionPtr added = mManager->getConditions().at(row + 1);
    QCOMPARE(added->getTermNames(), terms);
    QVERIFY(added->dataChanged());
    QVERIFY(added->isEditable());
    // The manager's hook is called once per insertion with the base type, the new name and the
    // source row: "so so2 1" for a row below so0.
    QCOMPARE(mManager->afterInsertCalls,
             QStringList{QStringLiteral("%1 %2 %3").arg(source->getTerm("BaseType")->getStrValue(), added->getName())
                             .arg(row)});
    const BrimelGenerics::Condition* inSet = mManager->workingSet().getConditionByName(added->getName());
    QVERIFY(inSet);
    // Priorities count from 1 and the new row sits at index row + 1, so its priority is row + 2.
    // Below row 1 it is the third row and has priority 3.
    QCOMPARE(inSet->getPriority(), row + 2);

    // The new row starts with the rule values of its source row, as rules of its own.
    LeadRuleCondition* addedRules = mManager->findLeadRuleCondition("STANDARD", added->getName());
    QCOMPARE(ruleNames(addedRules), sourceRules);
    QCOMPARE(addedRules->getNumber(), number);
    for (const LeadRulePtr& rule : addedRules->getListOfRules())
        QCOMPARE(rule->getCondition(), added->getName());
    // Writes to the new row and then reads both rows. If the rules were shared with the source
    // instead of copied, the source's cell would show "NEW" as well.
    mManager->setRuleValue(mModel->index(row + 1, PackageTypeCol), "NEW", "STANDARD");
    QCOMPARE(mModel->data(mModel->index(row + 1, PackageTypeCol)).toString(), QStringLiteral("NEW"));
    QVERIFY(mModel->data(mModel->index(row, PackageTypeCol)).toString() != QStringLiteral("NEW"));
    QCOMPARE(capture.sounds(), 0);
}

void TestRuleTableEditing::addRowNeedsNames()
{
    // The name of a new row is built from the base type. Without this term there are not enough
    // name parts, so both adding and copying throw before any row or entry is made.
    mManager->getConditions().at(1)->removeTerm("BaseType");
    Capture capture;
    QVERIFY_EXCEPTION_THROWN(mManager->addRow(mModel->index(1, 0)), InternalException);
    QVERIFY(capture.logged("(list.count() >= 2) at kvx4_ruletable "));
    QVERIFY_EXCEPTION_THROWN(mManager->copyRow(mModel->index(1, 0)), InternalException);
    QCOMPARE(rowNames(*mManager), (QStringList{"qfp0", "so0", "so1"}));
    QCOMPARE(parallelProblem(*mManager), QString());

    // A copy of a row that does not exist is no row.
    QStandardItemModel cells(10, 8);
    QAbstractItemModelTester tester(&cells);
    QVERIFY(!mManager->insertRowCopy("x0", cells.index(7, 0)));
    QCOMPARE(rowNames(*mManager), (QStringList{"qfp0", "so0", "so1"}));
    // A name the rule set has already would overwrite that condition: refused.
    QVERIFY_EXCEPTION_THROWN(mManager->insertRow("so1", mModel->index(0, 0)), InternalException);
    // The caller chooses the name for insertRow() and insertRowCopy(), unlike for addRow() and
    // copyRow(), so these two have to check for a name already in use themselves.
    QVERIFY_EXCEPTION_THROWN(mManager->insertRowCopy("qfp0", mModel->index(0, 0)), InternalException);
    QCOMPARE(rowNames(*mManager), (QStringList{"qfp0", "so0", "so1"}));
}

// insertRow() carries on when a table has no entry for the source row: it logs the failed check,
// sounds once and lays the table out again to match the rows. insertRowCopy() refuses in the same
// situation, see insertRowCopyChecksFirst().
void TestRuleTableEditing::insertRowIntoTableWithoutEntry()
{
    // A table entered by a read has no entries at all.
    QVERIFY(mManager->getConditionRules("NEW", mManager->getConditions().at(0)).isEmpty());
    Capture capture;
    const ConditionPtr added = mManager->insertRow("so7", mModel->index(1, 0));
    QVERIFY(added);
    QVERIFY(capture.logged("(lRC != 0) at kvx4_ruletable "));
    // One sound although the insertion succeeded, and no box. Callers can't take the sound as a
    // sign that no row was added; the returned condition tells that.
    QCOMPARE(capture.sounds(), 1);
    QVERIFY(capture.boxes().isEmpty());
    // Every table is parallel to the rows again; the one without entries gets one without rules per row.
    QCOMPARE(listNames(*mManager, "STANDARD"), (QStringList{"qfp0", "so0", "so7", "so1", "bga0"}));
    // bga0 has entries in the tables but no row. Such entries stay behind those of the rows, which
    // is why the new entry goes in before so1 and not at the end of the list.
    QCOMPARE(listNames(*mManager, "EXTRA"), (QStringList{"qfp0", "so0", "so7", "so1", "bga0"}));
    QCOMPARE(listNames(*mManager, "NEW"), (QStringList{"qfp0", "so0", "so7", "so1"}));
    for (const LeadRuleConditionPtr& lrc : mManager->getLeadRuleConditions("NEW"))
        QVERIFY(lrc->getListOfRules().isEmpty());
    QCOMPARE(parallelProblem(*mManager), QString());

    // A table whose entry of the source row went astray is laid out again, and nothing is dropped.
    auto stray = std::make_shared<LeadRuleCondition>("stray");
    stray->addRule(std::make_shared<BrimelGenerics::LeadRule>("Alias", "kept", "stray", 5));
    // rawLists() gives the manager's own lists, so the test can build a state that its editing
    // methods would not produce.
    LeadRuleConditionList& extra = mManager->rawLists()["EXTRA"];
    // Keeps so0's old entry alive after it is overwritten, so that the address comparison at the
    // end can't be fooled by a new entry reusing the same memory.
    const LeadRuleConditionPtr extraSo0 = extra.at(1);
    extra[1] = stray;
    mManager->insertRow("so8", mModel->index(1, 0));
    // The rows' entries come first in row order, then those without a row in the order they had.
    // "stray" stood before bga0 and still does, with its rule intact, and so0 gets a new entry.
    QCOMPARE(listNames(*mManager, "EXTRA"), (QStringList{"qfp0", "so0", "so8", "so7", "so1", "stray", "bga0"}));
    QCOMPARE(listNames(*mManager, "STANDARD"), (QStringList{"qfp0", "so0", "so8", "so7", "so1", "bga0"}));
    QCOMPARE(ruleNames(mManager->findLeadRuleCondition("EXTRA", "stray")), QStringList{"Alias=kept"});
    QVERIFY(mManager->findLeadRuleCondition("EXTRA", "so0") != extraSo0.get());
    QCOMPARE(parallelProblem(*mManager), QString());
}

// Adding and copying expect the same rules: both take them from the source's entry, which has to
// be found by name because it is not at the position of its row.
void TestRuleTableEditing::insertRowFindsAnEntryOutOfPlace_data()
{
    QTest::addColumn<bool>("copy");
    QTest::addColumn<QStringList>("rules"); // of the new row in EXTRA
    QTest::newRow("add") << false << QStringList{"Alias=SO-X"};
    QTest::newRow("copy") << true << QStringList{"Alias=SO-X"};
}

void TestRuleTableEditing::insertRowFindsAnEntryOutOfPlace()
{
    QFETCH(bool, copy);
    QFETCH(QStringList, rules);
    // so0's entry of EXTRA sits at the end of the list instead of in row 1.
    LeadRuleConditionList& extra = mManager->rawLists()["EXTRA"];
    // With four entries this moves index 1 to index 3 and turns qfp0, so0, so1, bga0 into qfp0,
    // so1, bga0, so0. Position 1 now holds so1, the wrong entry for row 1.
    extra.move(1, extra.size() - 1);
    Capture capture;
    const ConditionPtr added = copy ? mManager->insertRowCopy("so5", mModel->index(1, 0))
                                    : mManager->insertRow("so5", mModel->index(1, 0));
    QVERIFY(added);
    // The entry exists and is only in the wrong place, so this is not the reported case of
    // insertRowIntoTableWithoutEntry(). The list is put back in row order without a sound.
    QCOMPARE(capture.sounds(), 0);
    QCOMPARE(listNames(*mManager, "EXTRA"), (QStringList{"qfp0", "so0", "so5", "so1", "bga0"}));
    QCOMPARE(ruleNames(mManager->findLeadRuleCondition("EXTRA", "so5")), rules);
    QCOMPARE(ruleNames(mManager->findLeadRuleCondition("EXTRA", "so0")), QStringList{"Alias=SO-X"});
    QCOMPARE(parallelProblem(*mManager), QString());
}

void TestRuleTableEditing::insertRowCopyChecksFirst()
{
    // "STANDARD" still has so0 and only "EXTRA" lacks it. The copy must therefore look at every
    // table before it changes any, or "STANDARD" would be left with an entry for a row that was
    // never made.
    mManager->removeLeadRuleCondition("EXTRA", "so0");
    const QStringList standard = listNames(*mManager, "STANDARD");
    Capture capture;
    QVERIFY_EXCEPTION_THROWN(mManager->insertRowCopy("so5", mModel->index(1, 0)), InternalException);
    QVERIFY(capture.logged("(lRC != NULL) at kvx4_ruletable "));
    QCOMPARE(rowNames(*mManager), (QStringList{"qfp0", "so0", "so1"}));
    QCOMPARE(listNames(*mManager, "STANDARD"), standard);
    // The rule set is checked too, because a condition left there would block the name "so5" for a
    // later attempt.
    QVERIFY(!mManager->workingSet().getConditionByName("so5"));
}

void TestRuleTableEditing::deleteRows_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("deleted");
    QTest::addColumn<QStringList>("rows");
    QTest::newRow("editable row") << 1 << true << QStringList{"qfp0", "so1"};
    QTest::newRow("first row") << 0 << true << QStringList{"so0", "so1"};
    QTest::newRow("non-editable row") << 2 << false << QStringList{"qfp0", "so0", "so1"};
}

// Deletion is all or nothing. A refused row leaves names, lists and the changed flag alone; an
// accepted one disappears from the rows, the rule set, the entries of both tables and the stored
// rules, although only "STANDARD" is named in the call.
void TestRuleTableEditing::deleteRows()
{
    QFETCH(int, row);
    QFETCH(bool, deleted);
    QFETCH(QStringList, rows);
    const QString name = mManager->getConditions().at(row)->getName();
    const QStringList standard = listNames(*mManager, "STANDARD");

    QCOMPARE(mManager->deleteRow("STANDARD", mModel->index(row, 0)), deleted);
    mModel->refresh();
    QCOMPARE(rowNames(*mManager), rows);
    QCOMPARE(mManager->isDataChanged(), deleted);
    QCOMPARE(parallelProblem(*mManager), QString());
    if (!deleted) {
        QCOMPARE(listNames(*mManager, "STANDARD"), standard);
        return;
    }
    // Gone from the rule set and from every table, rules included.
    QVERIFY(!mManager->workingSet().getConditionByName(name));
    for (const QString& table : {QStringLiteral("STANDARD"), QStringLiteral("EXTRA")}) {
        QVERIFY(!mManager->findLeadRuleCondition(table, name));
        // The rule set keeps its own rule list for each table, apart from the manager's entries.
        // Rules left there under the deleted name would come back with the next save, so that list
        // is searched as well.
        const BrimelGenerics::LeadRuleTable* rules = mManager->workingSet().getLeadRuleTable(table);
        for (int i = 0; i < rules->getRuleCount(); ++i)
            QVERIFY(rules->getRule(i)->getCondition() != name);
    }
}

// The last remaining row can't be deleted. Row 0 is deleted twice, first qfp0 and then so0, which
// leaves so1 as the only one.
void TestRuleTableEditing::deleteTheOnlyRow()
{
    QVERIFY(mManager->deleteRow("STANDARD", mModel->index(0, 0)));
    QVERIFY(mManager->deleteRow("STANDARD", mModel->index(0, 0)));
    mModel->refresh();
    // so1 is not editable and would be refused for that reason alone. Making it editable leaves
    // its being the only row as the one reason for the refusal checked below.
    mManager->getConditions().at(0)->setEditable(true);
    const QStringList standard = listNames(*mManager, "STANDARD");
    const QStringList extra = listNames(*mManager, "EXTRA");
    QVERIFY(!mManager->deleteRow("STANDARD", mModel->index(0, 0)));
    QCOMPARE(rowNames(*mManager), QStringList{"so1"});
    QCOMPARE(listNames(*mManager, "STANDARD"), standard);
    QCOMPARE(listNames(*mManager, "EXTRA"), extra);
    QVERIFY(mManager->workingSet().getConditionByName("so1"));
    QCOMPARE(parallelProblem(*mManager), QString());
}

// Rule edits first go into the manager's entries and reach the rule set's table only with
// applyRules(), one table per call. Before that call the table still has the old "Yes", afterwards
// it has the new values in the order of the entries.
void TestRuleTableEditing::applyRules()
{
    mManager->setRuleValue(mModel->index(1, SymmetricalCol), "No", "STANDARD");
    mManager->setRuleValue(mModel->index(0, PackageTypeCol), "QFP", "STANDARD");
    // The edits stay in the groups until applied.
    const BrimelGenerics::LeadRuleTable* table = mManager->workingSet().getLeadRuleTable("STANDARD");
    QCOMPARE(table->getRule(1)->getName(), QStringLiteral("SYMMETRICAL"));
    QCOMPARE(table->getRule(1)->getStrValue(), QStringLiteral("Yes"));
    mManager->applyRules("STANDARD");
    QVERIFY(!mManager->isChanged());
    // Every group's rules, list by list and in each list's order, become the table's rules (copies).
    table = mManager->workingSet().getLeadRuleTable("STANDARD");
    QStringList stored;
    for (int i = 0; i < table->getRuleCount(); ++i)
        stored << table->getRule(i)->getCondition() + ":" + table->getRule(i)->getName() + "="
                + table->getRule(i)->getStrValue();
    // Eight rules in the order of the entries: two of qfp0, four of so0, one of so1 and one of
    // bga0. qfp0's "Alias" is the rule that the edit above created, and bga0 is included although
    // it has no row.
    QCOMPARE(stored, (QStringList{"qfp0:BaseType=qfp", "qfp0:Alias=QFP", "so0:Fillet=5", "so0:BaseType=so", "so0:SYMMETRICAL=No",
                                  "so0:Alias=SOIC", "so1:Alias=SOIC-W", "bga0:BaseType=bga"}));
    // Changes the manager's entry after the apply. Rule 4 of the table is so0's SYMMETRICAL,
    // counted from 0 in the list above, and it must keep "No", since the table holds copies.
    mManager->findLeadRuleCondition("STANDARD", "so0")->getRule("SYMMETRICAL")->setValue("Yes");
    QCOMPARE(table->getRule(4)->getStrValue(), QStringLiteral("No"));

    // A table without entries is given an empty rule list.
    QVERIFY(mManager->getConditionRules("NEW", mManager->getConditions().at(0)).isEmpty());
    // An empty list of entries still produces a table in the rule set, so later code can look up
    // "NEW" without getting null.
    mManager->applyRules("NEW");
    QVERIFY(mManager->workingSet().getLeadRuleTable("NEW"));
    QCOMPARE(mManager->workingSet().getLeadRuleTable("NEW")->getRuleCount(), 0);
}

// moveRow() moves the row and the entry of the one table it is given. For the other tables the
// caller has to call moveLeadRuleConditionRow() with the same positions, or their entries no
// longer match the rows.
void TestRuleTableEditing::moveRows()
{
    QStringList extra = listNames(*mManager, "EXTRA");
    // The target is the position after the move: taking row 0 to 2 turns qfp0, so0, so1 into so0,
    // so1, qfp0. bga0 has no row and stays last.
    mManager->moveRow("STANDARD", 0, 2);
    QCOMPARE(rowNames(*mManager), (QStringList{"so0", "so1", "qfp0"}));
    QCOMPARE(listNames(*mManager, "STANDARD"), (QStringList{"so0", "so1", "qfp0", "bga0"}));
    QCOMPARE(listNames(*mManager, "EXTRA"), extra); // only the named table moves
    QCOMPARE(rowPriorities(*mManager), (QList<int>{1, 2, 3}));
    // Only the row that was moved is marked as changed. so0 also got a new priority, by moving up
    // one place, but is not marked.
    QVERIFY(mManager->getConditions().at(2)->dataChanged());
    QVERIFY(!mManager->getConditions().at(0)->dataChanged());
    QCOMPARE(mManager->workingSet().getConditionByName("qfp0")->getPriority(), 3);

    // The same move for the second table brings it back in line, so the parallel check succeeds
    // only from here on.
    mManager->moveLeadRuleConditionRow("EXTRA", 0, 2);
    QCOMPARE(parallelProblem(*mManager), QString());
    mModel->refresh();
    QCOMPARE(mModel->data(mModel->index(2, PackageTypeCol)).toString(), QString());
    QCOMPARE(mModel->data(mModel->index(0, PackageTypeCol)).toString(), QStringLiteral("SOIC"));

    // Negative positions do nothing; positions beyond the rows fail the check and change nothing.
    mManager->moveRow("STANDARD", -1, 1);
    mManager->moveRow("STANDARD", 1, -1);
    mManager->moveLeadRuleConditionRow("EXTRA", -1, 0);
    Capture capture;
    QVERIFY_EXCEPTION_THROWN(mManager->moveRow("STANDARD", 0, 3), InternalException);
    QVERIFY_EXCEPTION_THROWN(mManager->moveRow("NOPE", 0, 1), InternalException);
    // "EXTRA" has four entries, so 5 is beyond its list as well as beyond the rows.
    QVERIFY_EXCEPTION_THROWN(mManager->moveLeadRuleConditionRow("EXTRA", 5, 0), InternalException);
    QCOMPARE(rowNames(*mManager), (QStringList{"so0", "so1", "qfp0"}));
    QCOMPARE(parallelProblem(*mManager), QString());
}

// Each case carries its edit as a function, so that one test body can rebuild the manager first
// and then apply a move, a deletion or an insertion to it.
void TestRuleTableEditing::rowEditsRenumberEveryRow_data()
{
    QTest::addColumn<RowEdit>("edit");
    QTest::addColumn<QStringList>("rows");
    // Rows 1 and 2 only change places: row 0 is renumbered all the same.
    QTest::newRow("move") << RowEdit([](TestManager& m, ManagerModel&) {
        // moveRow() takes care of "STANDARD" only. The second call keeps "EXTRA" in step, which
        // the parallel check after the edit needs.
        m.moveRow("STANDARD", 1, 2);
        m.moveLeadRuleConditionRow("EXTRA", 1, 2);
    })
                          << QStringList{"qfp0", "so1", "so0"};
    QTest::newRow("delete") << RowEdit([](TestManager& m, ManagerModel& model) {
        // QVERIFY returns from the lambda only. A failure is recorded, and the test body still
        // goes on to compare the rows.
        QVERIFY(m.deleteRow("STANDARD", model.index(1, 0)));
    }) << QStringList{"qfp0", "so1"};
    QTest::newRow("insert") << RowEdit([](TestManager& m, ManagerModel& model) {
        QVERIFY(m.addRow(model.index(1, 0)));
    }) << QStringList{"qfp0", "so0", "so2", "so1"};
}

void TestRuleTableEditing::rowEditsRenumberEveryRow()
{
    QFETCH(RowEdit, edit);
    QFETCH(QStringList, rows);

    // A file numbering its conditions 10, 20, ...: the first row edit numbers every row 1..n, in the
    // set as well.
    QByteArray json = fixtureJson();
    // Appends a zero to each priority in the JSON text: 1 becomes 10 and 3 becomes 30. The pattern
    // has to match the fixture's spelling, including the blank after the colon.
    for (int p = 4; p >= 1; --p)
        json.replace("\"priority\": " + QByteArray::number(p), "\"priority\": " + QByteArray::number(p * 10));
    // The tester and the model go before the manager they work on is replaced, in the same order
    // as in cleanup().
    mTester.reset();
    mModel.reset();
    mManager = std::make_shared<TestManager>(*setFromJson(json));
    mManager->setUnitsProvider(&mUnits);
    mModel = std::make_unique<ManagerModel>(mManager, "STANDARD");
    mTester = std::make_unique<QAbstractItemModelTester>(mModel.get());
    // Confirms that the replacement in the text took effect and that loading alone keeps the
    // file's numbers. Without it, numbers that were 1, 2, 3 from the start would pass the final
    // check unnoticed.
    QCOMPARE(rowPriorities(*mManager), (QList<int>{10, 20, 30}));

    edit(*mManager, *mModel);
    mModel->refresh();
    QCOMPARE(rowNames(*mManager), rows);
    QCOMPARE(parallelProblem(*mManager), QString());
    // Looks the rows up in the rule set by name, because the set holds the priorities that get
    // saved. Index r must have priority r + 1, including the rows the edit did not touch.
    for (int r = 0; r < rows.size(); ++r) {
        const BrimelGenerics::Condition* inSet = mManager->workingSet().getConditionByName(rows.at(r));
        QVERIFY2(inSet, qPrintable(rows.at(r)));
        QCOMPARE(inSet->getPriority(), r + 1);
    }
}

// The result is the base followed by the smallest number from 0 up that gives a name not in the
// list. Gaps are filled: with Rule0 and Rule2 taken, the answer is Rule1 and not Rule3.
void TestRuleTableEditing::makeUniqueName_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("result");
    QTest::newRow("next free number") << QStringList{"Rule0", "Rule1"} << "Rule" << "Rule2";
    QTest::newRow("empty list") << QStringList() << "Rule" << "Rule0";
    QTest::newRow("gap") << QStringList{"Rule0", "Rule2"} << "Rule" << "Rule1";
    QTest::newRow("case-sensitive") << QStringList{"rule0"} << "Rule" << "Rule0";
    // Whole names are compared: so10 neither blocks so2 nor raises the number to 11.
    QTest::newRow("no separator") << QStringList{"so0", "so1", "so10"} << "so" << "so2";
    QTest::newRow("empty base") << QStringList{"0"} << "" << "1";
}

void TestRuleTableEditing::makeUniqueName()
{
    QFETCH(QStringList, names);
    QFETCH(QString, base);
    QFETCH(QString, result);
    QCOMPARE(mManager->makeUniqueName(names, base), result);
}

// Takes a rule set from the service through a series of edits, saves it to the file, drops it from
// the service and reads it again. What the second manager shows can therefore only have come from
// the file.
void TestRuleTableEditing::saveAndReload()
{
    SingleToneManager* service = SingleToneManager::GetInstance();
    const BrimelGenerics::LeadRulesSet* stored = service->getClassificationRuleSet("Acme");
    QVERIFY(stored);
    auto manager = std::make_shared<TestManager>(*stored);
    manager->setUnitsProvider(&mUnits);
    ManagerModel model(manager, "STANDARD");
    QAbstractItemModelTester tester(&model);

    manager->setTermValue("STANDARD", model.index(1, PitchCol), "0.04,0.06", BrimelGenerics::CO);
    // The "Name" column has no term behind it. This edit must leave no trace, which the check for
    // a "Name" term after the reload confirms.
    manager->setTermValue("STANDARD", model.index(1, NameCol), "shown only", BrimelGenerics::EQ);
    manager->setRuleValue(model.index(1, SymmetricalCol), "No", "STANDARD");
    manager->setRuleValueText(model.index(1, FilletCol), "STANDARD", "so0", ">= 5%",
                              manager->getTermData(model.index(1, FilletCol)));
    // From here the rows are, step by step: qfp0, qfp1, so0, so1 after the addition; so0, qfp0,
    // qfp1, so1 after moving row 2 to 0; so0, qfp1, so1 after deleting row 1, which by then is
    // qfp0.
    QVERIFY(manager->addRow(model.index(0, 0)));
    manager->moveRow("STANDARD", 2, 0);
    // Repeats the move for "EXTRA" before the deletion. The deletion relies on the tables being in
    // the same order as the rows.
    manager->moveLeadRuleConditionRow("EXTRA", 2, 0);
    QVERIFY(manager->deleteRow("STANDARD", model.index(1, 0)));
    model.refresh();
    QCOMPARE(rowNames(*manager), (QStringList{"so0", "qfp1", "so1"}));
    QCOMPARE(parallelProblem(*manager), QString());

    // Saved the way the model saves.
    manager->setConditions(manager->getConditions());
    // keys() returns a list of its own, so the loop does not depend on the map staying as it is
    // while applyRules() runs.
    for (const QString& table : manager->getLeadRuleConditionMap().keys())
        manager->applyRules(table);
    // Hands the rules to the service only; the file is written by saveSupplierData() below. The
    // conditions and the rules of every table have to be put into the rule set before this call,
    // or the old ones are saved.
    QCOMPARE(manager->saveRuleSet(KVX4DataDef::ClassificationRules, "Acme"), 0);
    manager->resetChanged();
    QVERIFY(!manager->isChanged());
    QCOMPARE(service->saveSupplierData("Acme", KVX4DataDef::SaveClassification), 0);

    // A fresh load, from the file.
    QCOMPARE(service->removeSupplierData("Acme"), 0);
    const BrimelGenerics::LeadRulesSet* reread = service->getClassificationRuleSet("Acme");
    QVERIFY(reread);
    auto fresh = std::make_shared<TestManager>(*reread);
    fresh->setUnitsProvider(&mUnits);
    ManagerModel freshModel(fresh, "STANDARD");
    QAbstractItemModelTester freshTester(&freshModel);
    QCOMPARE(rowNames(*fresh), (QStringList{"so0", "qfp1", "so1"}));
    QCOMPARE(rowPriorities(*fresh), (QList<int>{1, 2, 3}));
    QCOMPARE(parallelProblem(*fresh), QString());
    // so0 is row 0 now. Its stored pitch of 0.04,0.06 is shown in mil, times 1000, and CO gives a
    // closed lower and an open upper end: "[40, 60)".
    QCOMPARE(freshModel.data(freshModel.index(0, PitchCol)).toString(), QStringLiteral("[40, 60)  mil"));
    QCOMPARE(freshModel.data(freshModel.index(0, SymmetricalCol)).toString(), QStringLiteral("No"));
    QCOMPARE(freshModel.data(freshModel.index(0, FilletCol)).toString(), QStringLiteral("5%"));
    QCOMPARE(freshModel.data(freshModel.index(0, PackageTypeCol)).toString(), QStringLiteral("SOIC"));
    QCOMPARE(fresh->findLeadRuleCondition("EXTRA", "so0")->getRule("Alias")->getStrValue(), QStringLiteral("SO-X"));
    // The added row kept its source's rule values; the deleted one is gone with its rules.
    QCOMPARE(fresh->findLeadRuleCondition("EXTRA", "qfp1")->getRule("Alias")->getStrValue(), QStringLiteral("QFP-X"));
    QVERIFY(!reread->getConditionByName("qfp0"));
    // The "Name" column is never stored as a term.
    QVERIFY(!fresh->getConditions().at(0)->getTerm("Name"));
    // The condition only a "BaseType" rule names survives the save.
    QVERIFY(reread->getConditionByName("bga0"));
}

// An empty supplier argument makes saveRuleSet() fall back on the name set with setSupplierName().
// The second half removes that name too, and the save must then fail without touching the supplier
// already on disk.
void TestRuleTableEditing::saveUnderSupplierName()
{
    SingleToneManager* service = SingleToneManager::GetInstance();
    // Later checks want to see "Beta" come into being through the save, so it must not exist yet.
    QVERIFY(!service->isSupplierDefined("Beta"));
    mManager->setSupplierName("Beta");
    QCOMPARE(mManager->getSupplierName(), QStringLiteral("Beta"));
    mManager->setTermValue("STANDARD", mModel->index(1, LeadsCol), "14", BrimelGenerics::VAL);
    QCOMPARE(mManager->saveRuleSet(KVX4DataDef::ClassificationRules, QString()), 0);
    QVERIFY(service->isSupplierDefined("Beta"));
    // The service holds the new rule set in memory at this point. The file is written by the next
    // call, which is what the check for its existence relies on.
    QVERIFY(service->hasUnsavedData("Beta"));
    QCOMPARE(service->saveSupplierData("Beta", KVX4DataDef::SaveClassification), 0);
    QVERIFY(QFile::exists(mRoot.filePath("suppliers/Beta/classification.json")));
    QCOMPARE(service->getClassificationRuleSet("Beta")->getConditionByName("so0")->getTerm("#Leads")->getStrValue(),
             QStringLiteral("14"));
    // The data root is shared by all tests of the run, so the new supplier is taken away again.
    // rmdir() removes empty folders only, hence the file goes first.
    QVERIFY(QFile::remove(mRoot.filePath("suppliers/Beta/classification.json")));
    QVERIFY(QDir(mRoot.filePath("suppliers")).rmdir("Beta"));

    // Without a supplier name the service refuses, and the caller hears of it.
    mManager->setSupplierName(QString());
    // Keeps the exact bytes of Acme's file before the refused save, to compare with them at the
    // end.
    const QByteArray acme = [this] {
        QFile file(mRoot.filePath("suppliers/Acme/classification.json"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    Capture capture;
    int code = 0;
    // Caught by hand because the code in the exception is what matters here;
    // QVERIFY_EXCEPTION_THROWN checks only the type. If nothing is thrown, "code" stays 0 and the
    // comparison fails.
    try {
        mManager->saveRuleSet(KVX4DataDef::ClassificationRules, QString());
    } catch (const InternalException& e) {
        code = e.getCode();
    }
    QCOMPARE(code, int(KVX4DataDef::StatusInvalidSupplierName));
    QVERIFY(capture.logged("kvx4_ruletable"));
    QFile file(mRoot.filePath("suppliers/Acme/classification.json"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), acme);
}

void TestRuleTableEditing::supplierFilePath_data()
{
    QTest::addColumn<QString>("supplier");
    QTest::addColumn<QString>("path"); // below the suppliers folder; empty: refused
    QTest::newRow("own folder") << "Acme" << "/Acme/pkg.str";
    // This one name, spelled exactly so, maps to the suppliers folder itself. In lower case it is
    // an ordinary supplier with a folder of its own, as the next case shows.
    QTest::newRow("My Classifications has none") << "My Classifications" << "/pkg.str";
    QTest::newRow("letter case matters") << "my classifications" << "/my classifications/pkg.str";
    // A supplier name must be a single folder name. "..", a name with a slash and an empty name
    // would all lead to a path other than a folder directly below the suppliers folder.
    QTest::newRow("parent folder refused") << ".." << QString();
    QTest::newRow("path refused") << "a/b" << QString();
    QTest::newRow("empty refused") << "" << QString();
}

void TestRuleTableEditing::supplierFilePath()
{
    QFETCH(QString, supplier);
    QFETCH(QString, path);
    QString folder;
    QCOMPARE(SingleToneManager::GetInstance()->getSuppliersFolder(folder), 0);
    // A value that no successful call would produce. It shows that a refusal leaves the caller's
    // string untouched.
    QString result = "stale";
    if (path.isEmpty()) {
        Capture capture;
        int code = 0;
        try {
            mManager->getSupplierFilePath(supplier, "pkg.str", result);
        } catch (const InternalException& e) {
            code = e.getCode();
        }
        QCOMPARE(code, int(KVX4DataDef::StatusInvalidSupplierName));
        QCOMPARE(result, QStringLiteral("stale"));
        return;
    }
    // The method fills the string it is given and returns a reference to it. Comparing the
    // addresses makes sure that the reference is to the caller's variable and not to some other
    // string.
    QString& returned = mManager->getSupplierFilePath(supplier, "pkg.str", result);
    QCOMPARE(&returned, &result);
    QCOMPARE(result, folder + path);
}

// Removing a supplier's rule set succeeds but leaves its file on disk, and the service can still
// deliver the rule set afterwards. An unknown supplier and a name with a path in it give a
// non-zero status, not an exception.
void TestRuleTableEditing::removeRuleSet()
{
    SingleToneManager* service = SingleToneManager::GetInstance();
    const BrimelGenerics::LeadRulesSet* before = service->getClassificationRuleSet("Acme");
    QVERIFY(before);
    QCOMPARE(mManager->removeRuleSet("Acme"), 0);
    QVERIFY(QFile::exists(mRoot.filePath("suppliers/Acme/classification.json")));
    QVERIFY(service->getClassificationRuleSet("Acme"));
    // The service's refusal reaches the caller instead of a success.
    Capture capture;
    QVERIFY(mManager->removeRuleSet("Nobody") != 0);
    QVERIFY(mManager->removeRuleSet("../Acme") != 0);
    QVERIFY(QFile::exists(mRoot.filePath("suppliers/Acme/classification.json")));
}

// Supplies main() and runs the private slots as tests. The .moc file has to be included below
// because a class with Q_OBJECT is defined in this .cpp and not in a header.
QTEST_MAIN(TestRuleTableEditing)
#include "tst_ruletable_editing.moc"
