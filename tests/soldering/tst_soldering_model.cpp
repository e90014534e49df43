// The soldering model over its manager: manager creation, flags, name edits, adding, copying and
// deleting rows at all levels, fillets set to N/A, the lead-type reset, and saving and reloading.
#include "soldering_fixture.h"

#include <gen_services.h>
#include <kvx4_datadef.h>

#include <QMessageBox>
#include <QSignalSpy>
#include <QtTest>

using namespace SolderingFixture;
using BrimelGenerics::OpCode;

// Drives the soldering model as an editor does and checks that each edit reaches the rows, the
// lists of all levels and the rule set alike. Most tests build a Shown, which holds a fixture root
// and an editor open on a supplier, then edit through the model and compare snapshots taken before
// and after. Tests of lasting changes call save(), read the rules back and build a new
// SolderingManager on them. Row names, level lists and rules must stay parallel throughout, since
// an index into one is used for the others.
class TstSolderingModel : public QObject
{
    Q_OBJECT

private:
    // An editor showing Beta at a level.
    struct Shown
    {
        explicit Shown(const char* supplier = kBeta, const QString& level = QStringLiteral("LevelB"))
            : supplier(QString::fromLatin1(supplier))
        {
            // `this->` picks the QString member, because the constructor's parameter has the same
            // name. The editor is asked to show something only if the fixture root is valid.
            ok = root.isValid() && editor.show(this->supplier, level);
        }
        SolderingTableModel& model() const { return *editor.model(); }
        RuleTableManager& manager() const { return *editor.manager(); }
        // Takes model rows and not the proxy's, so tests can use the fixture's row constants even
        // when the editor is sorted. The operator tells how to read the value, and N/A can be
        // given by the operator alone.
        bool edit(int row, int column, const QVariant& value, int opCode = BrimelGenerics::VAL)
        {
            return model().setTermData(editor.index(row, column), value, OpCode(opCode), Qt::EditRole);
        }
        // Applied to the service and saved to the file, as a host's save does.
        void save()
        {
            // The order matters: the model first hands its rules to the service, and the service
            // then writes what it holds. The other way round the file would get the rules from
            // before the edit.
            model().save(KVX4DataDef::SolderingRules, true, supplier);
            QCOMPARE(service()->saveSupplierData(supplier, KVX4DataDef::SaveSoldering), 0);
        }

        // Members are built in this order and destroyed in reverse, so the root is there before
        // the editor opens and outlives it.
        FixtureRoot root;
        SolderTestEditor editor;
        QString supplier;
        bool ok = false;
    };

    // The expected names in model order. Row constants such as Gw and Gw0 index this list
    // directly, so it has to follow the order in the fixture's file.
    static const QStringList& betaRows()
    {
        static const QStringList rows{"gw", "GW", "gw0", "pt0", "flat0", "nc0", "rc0", "nq0", "jl0"};
        return rows;
    }

    static KVX4DataDef::SingleToneManager* service() { return KVX4DataDef::SingleToneManager::GetInstance(); }

private slots:
    void initTestCase() { gui__x_windows_set_off(true); }
    // Qt Test calls this after each test function and each of its data rows, so a window left open
    // by a failed case does not reach the next one.
    void cleanup() { QApplication::closeAllWindows(); }

    void createManager_data();
    void createManager();
    void flags();
    void nameEdit();
    void nameEditRefused_data();
    void nameEditRefused();
    void insertBelow_data();
    void insertBelow();
    void insertBelowRowWithoutLeadType();
    void deleteRow_data();
    void deleteRow();
    void deleteLastRow();
    void filletNotApplicable_data();
    void filletNotApplicable();
    void notApplicableOnEmptyFillet();
    void resetDependentCells_data();
    void resetDependentCells();
    void saveAndReloadKeepRowsAndNumbers_data();
    void saveAndReloadKeepRowsAndNumbers();
    void bundledSuppliers();
};

// A supplier without soldering rules and a name that does not exist are answered alike: no manager
// and no message.
void TstSolderingModel::createManager_data()
{
    QTest::addColumn<QString>("supplier");
    QTest::addColumn<bool>("created");
    QTest::addColumn<int>("rows");
    QTest::newRow("soldering rules") << kBeta << true << int(RowCount);
    QTest::newRow("no soldering rules") << kNoRules << false << 0;
    QTest::newRow("unknown supplier") << "Gamma" << false << 0;
}

void TstSolderingModel::createManager()
{
    QFETCH(QString, supplier);
    QFETCH(bool, created);
    QFETCH(int, rows);
    FixtureRoot root;
    QVERIFY(root.isValid());
    SolderTestEditor editor;
    SolderingTableModel model(&editor);
    Capture capture;
    QCOMPARE(model.createManager(supplier), created);
    // A supplier without soldering rules is the editor's to report.
    QVERIFY(capture.boxes().isEmpty());
    // Held as a shared pointer for the comparison at the end. A second createManager that replaced
    // the manager would give a different pointer and lose unsaved edits.
    const std::shared_ptr<RuleTableManager> manager = model.getRuleTableManager();
    QCOMPARE(bool(manager), created);
    // Nothing below applies without a manager, and the next lines would go through a null pointer.
    if (!created)
        return;
    QVERIFY(dynamic_cast<SolderingManager*>(manager.get()));
    QCOMPARE(manager->getConditions().size(), rows);
    QVERIFY(manager->hasPermittedOptions());
    // A second call keeps the manager and its edits.
    QVERIFY(model.createManager(supplier));
    QCOMPARE(model.getRuleTableManager(), manager);
}

void TstSolderingModel::flags()
{
    Shown shown(kBeta, QStringLiteral("LevelA"));
    QVERIFY(shown.ok);
    // The flags do not reflect what the option rules permit. A forbidden cell has to stay editable
    // here, so code that needs to know has to ask the manager's isPermitted.
    const Qt::ItemFlags all = Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsEnabled;
    // Also the cells the option rules forbid (the N Concave fillets) and the locked row.
    for (int row = 0; row < RowCount; ++row) {
        for (int column = 0; column < S::ColumnCount; ++column)
            QCOMPARE(shown.model().flags(shown.editor.index(row, column)), all);
    }
    QCOMPARE(shown.model().flags(QModelIndex()), Qt::NoItemFlags);
}

// Renames a row and follows the new name through the places that hold it: the cell, the row list,
// each level's list and the key in the rule set. It then does the same with the stored copy.
void TstSolderingModel::nameEdit()
{
    Shown shown;
    QVERIFY(shown.ok);
    QSignalSpy edited(&shown.model(), &QAbstractItemModel::dataChanged);
    QVERIFY(shown.edit(Gw0, S::NameColumn, QStringLiteral("gw-short"), BrimelGenerics::EQ));
    // One edit, one signal: a rename touches several lists, but views are told once.
    QCOMPARE(edited.size(), 1);
    QCOMPARE(shown.editor.index(Gw0, S::NameColumn).data().toString(), QStringLiteral("gw-short"));
    QStringList rows = betaRows();
    rows[Gw0] = QStringLiteral("gw-short");
    QCOMPARE(rowNames(shown.manager()), rows);
    for (const QString& level : S::levelTableNames())
        QCOMPARE(listNames(shown.manager(), level), rows);
    // The row keeps its fillets at every level.
    QCOMPARE(levelRules(shown.manager(), QStringLiteral("LevelA"), Gw0), QStringList{"Toe=0.019"});
    QVERIFY(shown.manager().getRuleSet().hasCondition(QStringLiteral("gw-short")));
    QVERIFY(!shown.manager().getRuleSet().hasCondition(QStringLiteral("gw0")));
    // The edit goes through the call used for terms, but a name must not be stored as a "Name"
    // term. The check is repeated after saving and on the stored rules.
    QVERIFY(!shown.manager().getConditions().at(Gw0)->getTerm(QStringLiteral("Name")));
    QVERIFY(shown.manager().isRowChanged(shown.editor.index(Gw0, 0)));

    shown.save();
    QVERIFY(!shown.manager().getConditions().at(Gw0)->getTerm(QStringLiteral("Name")));
    const BrimelGenerics::LeadRulesSet* stored = reread(shown.supplier);
    QVERIFY(stored);
    QVERIFY(!stored->hasCondition(QStringLiteral("gw0")));
    for (const QString& name : stored->conditionNames())
        QVERIFY2(!stored->getConditionByName(name)->getTerm(QStringLiteral("Name")), qPrintable(name));
    // A new manager on the stored rules shares no lists with the edited one, so equal rows here
    // prove that names and order were really written.
    SolderingManager reloaded(*stored);
    QCOMPARE(rowNames(reloaded), rows);
    QCOMPARE(levelRules(reloaded, QStringLiteral("LevelA"), Gw0), QStringList{"Toe=0.019"});
}

// Each name is refused for the row gw. "GW" exists exactly as written, so the case also shows that
// a change of case alone does not let a duplicate through.
void TstSolderingModel::nameEditRefused_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("empty") << "";
    QTest::newRow("another row's") << "gw0";
    QTest::newRow("another row's, differing from this one in case only") << "GW";
    QTest::newRow("a locked row's") << "jl0";
}

void TstSolderingModel::nameEditRefused()
{
    QFETCH(QString, name);
    Shown shown;
    QVERIFY(shown.ok);
    // A refused rename must have no partial effect. The snapshot covers the whole rule set, and
    // the checks after the exception cover the lists, the change marks and the signals.
    const QStringList before = dump(shown.manager().getRuleSet());
    QSignalSpy edited(&shown.model(), &QAbstractItemModel::dataChanged);
    Capture capture;
    QVERIFY_EXCEPTION_THROWN(shown.edit(Gw, S::NameColumn, QVariant(name), BrimelGenerics::EQ), InternalException);
    QVERIFY(capture.logged("at kvx4_ruletable"));
    QCOMPARE(rowNames(shown.manager()), betaRows());
    for (const QString& level : S::levelTableNames())
        QCOMPARE(listNames(shown.manager(), level), betaRows());
    QCOMPARE(dump(shown.manager().getRuleSet()), before);
    QVERIFY(!shown.manager().getConditions().at(Gw)->getTerm(QStringLiteral("Name")));
    QVERIFY(!shown.manager().isRowChanged(shown.editor.index(Gw, 0)));
    QVERIFY(!shown.model().isModified());
    QCOMPARE(edited.size(), 0);
}

// gw has three terms. Adding a row takes over just its lead type, copying takes all three. The
// fillets come along both ways, as the checks in insertBelow() expect.
void TstSolderingModel::insertBelow_data()
{
    QTest::addColumn<bool>("copy");
    QTest::addColumn<QStringList>("terms");
    QTest::newRow("add: the lead type only") << false << QStringList{"LeadType"};
    QTest::newRow("copy: every term") << true << QStringList{"LeadType", "Pitch", "#Leads"};
}

void TstSolderingModel::insertBelow()
{
    QFETCH(bool, copy);
    QFETCH(QStringList, terms);
    Shown shown;
    QVERIFY(shown.ok);
    // addRow and copyRow take the index as a view has it, from the proxy, unlike edit(), which
    // uses the model's own.
    const QModelIndex proxyIndex = shown.editor.proxyIndex(Gw, S::ToeColumn);
    QVERIFY(copy ? shown.model().copyRow(proxyIndex, Qt::EditRole) : shown.model().addRow(proxyIndex, Qt::EditRole));

    QStringList rows = betaRows();
    // The new row stands directly below its source and is named gw1, since gw0 is already taken.
    // The rows from GW on move down by one.
    rows.insert(Gw + 1, QStringLiteral("gw1"));
    QCOMPARE(rowNames(shown.manager()), rows);
    QCOMPARE(shown.model().rowCount(), rows.size());
    const ConditionPtr added = shown.manager().getConditions().at(Gw + 1);
    QCOMPARE(added->getTermNames(), terms);
    QCOMPARE(added->getTerm(QStringLiteral("LeadType"))->getStrValue(), QStringLiteral("G"));
    // The table shows Level B, where the toe of gw is 0.0138 inch, so the new row shows 13.8 mil
    // even when it was only added.
    QCOMPARE(shown.editor.index(Gw + 1, S::ToeColumn).data().toString(), QStringLiteral("13.8 mil"));
    for (const QString& level : S::levelTableNames()) {
        QCOMPARE(listNames(shown.manager(), level), rows);
        // Fillets are taken over at every level, not just the one shown. Otherwise the new row
        // would be empty once the user changed the level.
        QCOMPARE(levelRules(shown.manager(), level, Gw + 1), levelRules(shown.manager(), level, Gw));
    }
    QVERIFY(!dump(shown.manager().getRuleSet()).join('\n').contains(QStringLiteral("BaseType")));

    shown.save();
    QVERIFY(!storedFile(shown.supplier).contains("BaseType"));
    const BrimelGenerics::LeadRulesSet* stored = reread(shown.supplier);
    QVERIFY(stored);
    SolderingManager reloaded(*stored);
    QCOMPARE(rowNames(reloaded), rows);
    QCOMPARE(reloaded.getConditions().at(Gw + 1)->getTermNames(), terms);
    for (const QString& level : S::levelTableNames())
        QCOMPARE(levelRules(reloaded, level, Gw + 1), levelRules(reloaded, level, Gw));
    // The loop above would also pass if both rows had lost their rules. Fixed numbers for Level C
    // rule that out.
    QCOMPARE(levelRules(reloaded, QStringLiteral("LevelC"), Gw + 1),
             (QStringList{"Heel=0.0098", "Side=0.0004", "Toe=0.0059"}));
}

// x0 has no lead type, which a new row has to take over, so adding below it throws. The lists, the
// rule set and the row count must still be as before, with no half-made row in any of them.
void TstSolderingModel::insertBelowRowWithoutLeadType()
{
    Shown shown(kOnlyA);
    QVERIFY(shown.ok);
    Capture capture;
    QVERIFY_EXCEPTION_THROWN(shown.model().addRow(shown.editor.proxyIndex(0, 0), Qt::EditRole), InternalException);
    QVERIFY2(capture.logged("(term != NULL) at kvx4_soldering"), qPrintable(capture.lines().join('\n')));
    QCOMPARE(rowNames(shown.manager()), QStringList{"x0"});
    for (const QString& level : S::levelTableNames())
        QCOMPARE(listNames(shown.manager(), level), QStringList{"x0"});
    QCOMPARE(shown.manager().getRuleSet().conditionNames(), QStringList{"x0"});
    QCOMPARE(shown.model().rowCount(), 1);
}

// `asked` is the number of boxes expected. Closing the box without a button counts as Cancel, and
// for the locked row the Ok is never used because the refusal comes before the question.
void TstSolderingModel::deleteRow_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("button");
    QTest::addColumn<bool>("deleted");
    QTest::addColumn<int>("asked");
    QTest::newRow("Cancel changes nothing") << int(Gw) << int(QMessageBox::Cancel) << false << 1;
    QTest::newRow("closing the box changes nothing") << int(Gw) << int(QMessageBox::NoButton) << false << 1;
    // "GW" after "gw": each level loses the entry at the row, not the first of a case-blind name.
    QTest::newRow("Ok removes the row at every level") << int(GwUpper) << int(QMessageBox::Ok) << true << 1;
    QTest::newRow("Ok removes a row without fillets") << int(Flat0) << int(QMessageBox::Ok) << true << 1;
    QTest::newRow("a locked row stays, nothing asked") << int(Jl0) << int(QMessageBox::Ok) << false << 0;
}

void TstSolderingModel::deleteRow()
{
    QFETCH(int, row);
    QFETCH(int, button);
    QFETCH(bool, deleted);
    QFETCH(int, asked);
    Shown shown;
    QVERIFY(shown.ok);
    const QString name = betaRows().at(row);
    // Keeps the rules of each row at each level. After a deletion the same lists less the deleted
    // entry are the expected result, so a rule that slipped to a neighbouring row is found.
    QMap<QString, QList<QStringList>> rulesBefore;
    for (const QString& level : S::levelTableNames()) {
        for (int r = 0; r < RowCount; ++r)
            rulesBefore[level] << levelRules(shown.manager(), level, r);
    }
    const QStringList before = dump(shown.manager().getRuleSet());

    // Has to exist before deleteRow, which does not return until its message box is answered.
    BoxAnswerer answerer(button);
    QCOMPARE(shown.model().deleteRow(shown.editor.proxyIndex(row, S::NameColumn)), deleted);
    QCOMPARE(answerer.asked(), asked);
    if (asked) {
        QCOMPARE(answerer.titles().value(0), QStringLiteral("Warning"));
        QCOMPARE(answerer.texts().value(0), QStringLiteral("The entry will be deleted for all the levels"));
        QCOMPARE(answerer.informativeTexts().value(0), QStringLiteral("Do you want to continue?"));
    }
    // A refused or cancelled deletion ends here, after checking that rows and rules are untouched;
    // the rest describes a row that is gone.
    if (!deleted) {
        QCOMPARE(rowNames(shown.manager()), betaRows());
        QCOMPARE(dump(shown.manager().getRuleSet()), before);
        QCOMPARE(shown.model().rowCount(), int(RowCount));
        return;
    }
    QStringList rows = betaRows();
    rows.removeAt(row);
    QCOMPARE(rowNames(shown.manager()), rows);
    QCOMPARE(shown.model().rowCount(), rows.size());
    QVERIFY(!shown.manager().getRuleSet().hasCondition(name));
    for (const QString& level : S::levelTableNames()) {
        QCOMPARE(listNames(shown.manager(), level), rows);
        QList<QStringList> expected = rulesBefore.value(level);
        expected.removeAt(row);
        for (int r = 0; r < rows.size(); ++r)
            QCOMPARE(levelRules(shown.manager(), level, r), expected.at(r));
    }
    shown.save();
    const BrimelGenerics::LeadRulesSet* stored = reread(shown.supplier);
    QVERIFY(stored);
    QVERIFY(!stored->hasCondition(name));
    for (const QString& line : dump(*stored))
        QVERIFY2(!line.contains(QStringLiteral(" %1.").arg(name)), qPrintable(line));
    SolderingManager reloaded(*stored);
    QCOMPARE(rowNames(reloaded), rows);
    // Both deleted rows lie below gw, so its index is still valid. For the GW case this also
    // proves that the rules of gw were not taken in its place.
    QCOMPARE(levelRules(reloaded, QStringLiteral("LevelB"), Gw), rulesBefore.value(QStringLiteral("LevelB")).at(Gw));
}

// Deletes the single row of a supplier. The table has to end up empty and usable: no rows, no
// conditions, and an empty list at each level, including the two that had no rules.
void TstSolderingModel::deleteLastRow()
{
    Shown shown(kOnlyA);
    QVERIFY(shown.ok);
    BoxAnswerer answerer(QMessageBox::Ok);
    QVERIFY(shown.model().deleteRow(shown.editor.proxyIndex(0, 0)));
    QCOMPARE(answerer.asked(), 1);
    QCOMPARE(shown.model().rowCount(), 0);
    QVERIFY(shown.manager().getConditions().isEmpty());
    for (const QString& level : S::levelTableNames())
        QVERIFY(shown.manager().getLeadRuleConditions(level).isEmpty());
    QVERIFY(shown.manager().getRuleSet().conditionNames().isEmpty());
}

// Five ways to say that a fillet does not apply, all with the same result: the rule is removed.
// The operator wins over the value, so "0" with NA is not a fillet of zero, and typed text counts
// regardless of case and blanks.
void TstSolderingModel::filletNotApplicable_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<int>("opCode");
    QTest::newRow("N/A") << QVariant(QStringLiteral("N/A")) << int(BrimelGenerics::NA);
    QTest::newRow("N/A, the operator alone") << QVariant(QStringLiteral("0")) << int(BrimelGenerics::NA);
    QTest::newRow("n/a typed with blanks") << QVariant(QStringLiteral(" n/a ")) << int(BrimelGenerics::EQ);
    QTest::newRow("emptied") << QVariant(QStringLiteral("")) << int(BrimelGenerics::VAL);
    QTest::newRow("null text") << QVariant(QString()) << int(BrimelGenerics::VAL);
}

void TstSolderingModel::filletNotApplicable()
{
    QFETCH(QVariant, value);
    QFETCH(int, opCode);
    Shown shown;
    QVERIFY(shown.ok);
    QVERIFY(shown.edit(Gw, S::ToeColumn, value, opCode));
    QCOMPARE(shown.editor.index(Gw, S::ToeColumn).data().toString(), QString());
    // The rule itself has to be gone, since an empty cell alone would not prove it: a forbidden
    // value is also shown as empty. Heel and side stay.
    QCOMPARE(levelRules(shown.manager(), QStringLiteral("LevelB"), Gw), (QStringList{"Heel=0.0138", "Side=0.0012"}));
    QVERIFY(shown.manager().isRowChanged(shown.editor.index(Gw, 0)));
    QVERIFY(shown.model().isModified());

    shown.save();
    const BrimelGenerics::LeadRulesSet* stored = reread(shown.supplier);
    QVERIFY(stored);
    const QStringList lines = dump(*stored);
    // Looks first for the likeliest mistake, a toe written as zero, which would later be shown as
    // "0 mil". The next check excludes a toe line with any value.
    QVERIFY(!lines.contains(QStringLiteral("LevelB gw.Toe t3 = 0")));
    QVERIFY(!lines.join('\n').contains(QStringLiteral("LevelB gw.Toe")));
    // The other levels keep their toe fillet.
    QVERIFY(lines.contains(QStringLiteral("LevelA gw.Toe t3 = 0.0217")));
    QVERIFY(lines.contains(QStringLiteral("LevelC gw.Toe t3 = 0.0059")));
}

// gw0 has no toe at Level B, so there is nothing to remove. The edit still counts as accepted and
// returns true, but it must neither signal a change nor mark the row, the model or the manager.
void TstSolderingModel::notApplicableOnEmptyFillet()
{
    Shown shown;
    QVERIFY(shown.ok);
    QSignalSpy edited(&shown.model(), &QAbstractItemModel::dataChanged);
    QVERIFY(shown.edit(Gw0, S::ToeColumn, QStringLiteral("N/A"), BrimelGenerics::NA));
    QCOMPARE(edited.size(), 0);
    QVERIFY(levelRules(shown.manager(), QStringLiteral("LevelB"), Gw0).isEmpty());
    QVERIFY(!shown.manager().isRowChanged(shown.editor.index(Gw0, 0)));
    QVERIFY(!shown.model().isModified());
    QVERIFY(!shown.manager().isChanged());
}

// Clearing covers the lead type and the terms that depend on it. rc0 is left without terms, while
// nq0 keeps its lead count and length, which do not depend on the lead type.
void TstSolderingModel::resetDependentCells_data()
{
    QTest::addColumn<bool>("throughProxy");
    QTest::addColumn<int>("row");
    QTest::addColumn<QStringList>("termsLeft");
    QTest::newRow("source index") << false << int(Rc0) << QStringList();
    // The proxy sorts by name, so its rows are not the model's.
    QTest::newRow("sorted proxy's index") << true << int(Nq0) << QStringList{"#Leads", "Length"};
}

void TstSolderingModel::resetDependentCells()
{
    QFETCH(bool, throughProxy);
    QFETCH(int, row);
    QFETCH(QStringList, termsLeft);
    Shown shown(kBeta, QStringLiteral("LevelA"));
    QVERIFY(shown.ok);
    shown.editor.proxy()->sort(S::NameColumn, Qt::DescendingOrder);
    // resetDependentCells accepts an index of either model. The two data rows cover both, and the
    // sort above makes the row numbers differ.
    const QModelIndex index = throughProxy ? shown.editor.proxyIndex(row, S::LeadTypeColumn)
                                           : shown.editor.index(row, S::LeadTypeColumn);
    // Without a different row number the proxy case would prove nothing, because an unmapped index
    // would still hit the right row.
    QVERIFY(!throughProxy || index.row() != row);
    // The terms of the other rows, compared again afterwards. A wrong mapping from proxy to model
    // would clear one of them.
    QStringList others;
    for (int r = 0; r < RowCount; ++r) {
        if (r != row)
            others << shown.manager().getConditions().at(r)->getTermNames().join(',');
    }

    shown.model().resetDependentCells(index);
    const ConditionPtr condition = shown.manager().getConditions().at(row);
    QCOMPARE(condition->getTermNames(), termsLeft);
    QCOMPARE(condition->getName(), betaRows().at(row));
    QStringList othersAfter;
    for (int r = 0; r < RowCount; ++r) {
        if (r != row)
            othersAfter << shown.manager().getConditions().at(r)->getTermNames().join(',');
    }
    QCOMPARE(othersAfter, others);
    // The fillets stay; without a lead type the corner fillets are no longer limited to it.
    QCOMPARE(levelRules(shown.manager(), QStringLiteral("LevelA"), Rc0),
             (QStringList{"Inner=0.005", "Outer=0.006", "Periphery=0.004", "Toe=0.003"}));
}

// The units only affect display. Both are run because a conversion written back would do harm in
// mm and might go unnoticed in mil.
void TstSolderingModel::saveAndReloadKeepRowsAndNumbers_data()
{
    QTest::addColumn<int>("units");
    QTest::newRow("shown in mil") << 0;
    QTest::newRow("shown in mm") << 1;
}

void TstSolderingModel::saveAndReloadKeepRowsAndNumbers()
{
    QFETCH(int, units);
    Shown shown;
    QVERIFY(shown.ok);
    shown.editor.setUnits(BrimelGenerics::Units::UnitsEnum(units));
    const QStringList original = dump(shown.manager().getRuleSet());
    // Every cell of every level is shown in the display units before the save.
    for (const QString& level : S::levelTableNames()) {
        shown.model().setSupplier(shown.supplier, level, false, false);
        // The returned texts are dropped on purpose; reading is the step under test. If shown
        // numbers found their way back, the toe of gw, 0.0217 inch shown as 0.551 mm, would be
        // stored as about 0.02169.
        for (int row = 0; row < shown.model().rowCount(); ++row) {
            for (int column = 0; column < S::ColumnCount; ++column)
                shown.editor.index(row, column).data();
        }
    }
    shown.save();
    const BrimelGenerics::LeadRulesSet* stored = reread(shown.supplier);
    QVERIFY(stored);
    QCOMPARE(dump(*stored), original);
    SolderingManager reloaded(*stored);
    QCOMPARE(rowNames(reloaded), betaRows());
    for (const QString& level : S::levelTableNames())
        QCOMPARE(listNames(reloaded, level), betaRows());

    // A second round trip stores the same again.
    SolderingTableModel again(&shown.editor);
    QVERIFY(again.createManager(shown.supplier));
    again.save(KVX4DataDef::SolderingRules, true, shown.supplier);
    QCOMPARE(dump(*reread(shown.supplier)), original);
}

// Repeats the unedited round trip on the supplier data that comes with the program, where the
// expected rows are read from the rule set rather than written out here.
void TstSolderingModel::bundledSuppliers()
{
    BundledRoot root;
    QVERIFY(root.isValid());
    const QStringList suppliers = service()->getSupplierNames();
    QCOMPARE(suppliers.size(), 3);
    for (const QString& supplier : suppliers) {
        const BrimelGenerics::LeadRulesSet* ruleSet = service()->getSolderingRuleSet(supplier);
        QVERIFY2(ruleSet, qPrintable(supplier));
        const QStringList original = dump(*ruleSet);
        // The ordered names are needed because the table has to show the rows in the order of the
        // rules, and the lists are compared position by position.
        const QStringList conditions = ruleSet->orderedConditionNames();
        SolderTestEditor editor;
        // Spans the three levels, so a box raised while opening or reading any of them fails the
        // supplier.
        Capture capture;
        for (const QString& level : S::levelTableNames()) {
            QVERIFY(editor.show(supplier, level));
            QCOMPARE(rowNames(*editor.manager()), conditions);
            QCOMPARE(listNames(*editor.manager(), level), conditions);
            QCOMPARE(editor.model()->rowCount(), conditions.size());
            // Counts the rows with a toe text at this level. One is enough: it guards against a
            // level that loads the right rows but shows no values, which the name checks would
            // miss.
            int filled = 0;
            for (int row = 0; row < conditions.size(); ++row)
                filled += editor.index(row, S::ToeColumn).data().toString().isEmpty() ? 0 : 1;
            QVERIFY2(filled > 0, qPrintable(supplier + QLatin1Char(' ') + level));
        }
        QVERIFY2(capture.boxes().isEmpty(), qPrintable(capture.boxes().join('\n')));
        // Saved without an edit, so the rules read back have to match the first snapshot line by
        // line.
        editor.model()->save(KVX4DataDef::SolderingRules, true, supplier);
        QCOMPARE(dump(*reread(supplier)), original);
    }
}

// Provides main() with the application object that the editor's widgets need, and runs the slots
// in the order of their declaration.
QTEST_MAIN(TstSolderingModel)
#include "tst_soldering_model.moc"
