// The classification model and delegate: manager creation, flags, row moves, cell editors, commits.
#include "classification_fixture.h"

#include <bcheckboxlist.h>
#include <gen_services.h>
#include <kvx4_datadef.h>
#include <lineedit.h>
#include <testfiles.h>

#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>

using namespace ClassificationFixture;
using C = CmpClassManager;

// Each test function builds its own data root and editor, so one test can edit rules without
// another seeing it. Row numbers such as So0Row and the column numbers of C count in the source
// model; view and delegate calls take proxy indexes, made with proxyIndex().
class TstCmpClassModel : public QObject
{
    Q_OBJECT

private:
    // An editor showing Alpha.
    struct Shown
    {
        // The && keeps the supplier from being shown when the data root could not be set up. The
        // outcome goes into ok because a QVERIFY here would only leave the constructor, and the
        // test function would carry on; each user of Shown therefore checks ok first.
        Shown() { ok = root.isValid() && editor.showSupplier(QString::fromLatin1(kAlpha)); }
        // Asks the delegate directly, so the view neither tracks nor closes the widget and the
        // caller owns it. The result is null where the cell offers no editor. Hold it in a
        // unique_ptr declared after the Shown: it is then destroyed first and leaves its parent,
        // the viewport, before that deletes its children. setEditorData() is not called here, so
        // tests of list and combo cells call it themselves.
        QWidget* open(int row, int column)
        {
            return editor.delegate()->createEditor(editor.view()->viewport(), QStyleOptionViewItem(),
                                                   editor.proxyIndex(row, column));
        }
        QString text(int row, int column) const { return editor.proxyIndex(row, column).data().toString(); }

        // Must stay declared before editor: members are built in this order and destroyed in
        // reverse, so the data root exists for as long as the editor does.
        FixtureRoot root;
        ClassTestEditor editor;
        bool ok = false;
    };

private slots:
    void initTestCase() { gui__x_windows_set_off(true); }
    // Qt Test runs this after each test function and each data row, also after a failed one, so a
    // window left open does not reach the next test and take its focus.
    void cleanup() { QApplication::closeAllWindows(); }

    void createManager();
    void createManagerWithoutRuleSet();
    // Qt Test pairs functions by name: flags_data() fills the table, then flags() runs once per
    // row. The suffix must stay exactly _data, or the QFETCH calls find no data.
    void flags_data();
    void flags();
    void canMoveRow_data();
    void canMoveRow();
    void canMoveRowWithoutBaseType();
    void editors_data();
    void editors();
    void lineEditContents_data();
    void lineEditContents();
    void typedEntries_data();
    void typedEntries();
    void checkBoxListFromCell_data();
    void checkBoxListFromCell();
    void singleChoiceFromCell_data();
    void singleChoiceFromCell();
    void editorDataFailure();
    void commits_data();
    void commits();
    void commitFailures_data();
    void commitFailures();
    void commitThroughView();
    void unchangedCommitThroughView_data();
    void unchangedCommitThroughView();
    void returnHandsFocusBack();
    void ruleEditShowsInRowsOfSameName();
};

// Works on a model of its own rather than the editor's, to see the state before a manager exists:
// null first, then created on demand.
void TstCmpClassModel::createManager()
{
    FixtureRoot root;
    QVERIFY(root.isValid());
    ClassTestEditor editor;
    CmpClassTableModel model(&editor);
    QVERIFY(!model.getRuleTableManager());
    QVERIFY(model.createManager(QString::fromLatin1(kAlpha)));
    // Holding the first manager here keeps it alive, so the pointer comparison at the end cannot
    // pass by chance with a new manager placed at the same address.
    const std::shared_ptr<RuleTableManager> manager = model.getRuleTableManager();
    QVERIFY(std::dynamic_pointer_cast<CmpClassManager>(manager));
    // One condition per fixture row: the other tests rely on this when they use a row number as an
    // index into getConditions().
    QCOMPARE(manager->getConditions().size(), int(RowCount));
    // A second call keeps the manager and its edits.
    QVERIFY(model.createManager(QString::fromLatin1(kAlpha)));
    QCOMPARE(model.getRuleTableManager(), manager);
}

// A supplier without a rule set makes createManager() return false instead of throwing: the user
// gets one message box, the failed check is logged and no manager is left behind.
void TstCmpClassModel::createManagerWithoutRuleSet()
{
    FixtureRoot root;
    QVERIFY(root.isValid());
    ClassTestEditor editor;
    CmpClassTableModel model(&editor);
    // Made before the call, so that the box and the log lines of the failure are caught by it.
    Capture capture;
    // Puts a wait cursor in place so that its removal can be observed: overrideCursor() returns
    // null only when no override is left, and without this line the check below would pass even if
    // the failure path never touched the cursor.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    QVERIFY(!model.createManager(QString::fromLatin1(kNoRules)));
    QVERIFY(!QGuiApplication::overrideCursor());
    QVERIFY(!model.getRuleTableManager());
    QCOMPARE(capture.boxes().size(), 1);
    QVERIFY2(capture.logged("(ruleSet != NULL) at kvx4_componentclassificationwidgets"),
             qPrintable(capture.lines().join('\n')));
}

// Open and locked rows expect the same flags: only the title column is not editable. Locking shows
// later, when an editor is asked for; see the locked rows of editors_data().
void TstCmpClassModel::flags_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("editable");
    for (int column = 0; column < C::ColumnCount; ++column) {
        QTest::addRow("editable row, column %d", column) << int(So0Row) << column << (column != C::TitleColumn);
        QTest::addRow("locked row, column %d", column) << int(Soic16Row) << column << (column != C::TitleColumn);
    }
}

void TstCmpClassModel::flags()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(bool, editable);
    Shown shown;
    QVERIFY(shown.ok);
    const Qt::ItemFlags flags = shown.editor.model()->flags(shown.editor.model()->index(row, column));
    QVERIFY(flags.testFlag(Qt::ItemIsSelectable));
    QVERIFY(flags.testFlag(Qt::ItemIsEnabled));
    QCOMPARE(flags.testFlag(Qt::ItemIsEditable), editable);
    // The root index is no cell and must report no flags at all.
    QCOMPARE(shown.editor.model()->flags(QModelIndex()), Qt::NoItemFlags);
}

// from and to are source rows. A move is allowed in either direction between unlocked rows of
// equal base type; a locked row at either end forbids it.
void TstCmpClassModel::canMoveRow_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<bool>("allowed");
    QTest::newRow("same base type") << int(So0Row) << int(So1Row) << true;
    QTest::newRow("same base type, upwards") << int(So1Row) << int(So0Row) << true;
    QTest::newRow("other base type") << int(So1Row) << int(Fp0Row) << false;
    QTest::newRow("onto a locked row") << int(So0Row) << int(Soic16Row) << false;
    QTest::newRow("a locked row") << int(Soic16Row) << int(So1Row) << false;
    // Locked rows are refused before the base types are looked at.
    QTest::newRow("locked row and no base type") << int(Soic16Row) << int(Bga0Row) << false;
}

void TstCmpClassModel::canMoveRow()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(bool, allowed);
    Shown shown;
    QVERIFY(shown.ok);
    QCOMPARE(shown.editor.model()->canMoveRow(from, to), allowed);
}

// Both rows are unlocked, so the comparison of base types is reached. A target without one is an
// internal error that is logged and thrown to the caller, not an answer of false.
void TstCmpClassModel::canMoveRowWithoutBaseType()
{
    Shown shown;
    QVERIFY(shown.ok);
    Capture capture;
    QVERIFY_EXCEPTION_THROWN(shown.editor.model()->canMoveRow(So0Row, Bga0Row), InternalException);
    QVERIFY(capture.logged("(dstTerm != NULL)"));
}

// The editor depends on the column and on whether the row is locked. A locked row still opens
// package type and symmetrical, while jedec, length and the text term give no editor there.
void TstCmpClassModel::editors_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("widgetClass"); // empty: no editor
    QTest::addColumn<QString>("hint");
    // The hints are compared for equality, so these strings have to match the delegate's letter
    // for letter, including the two spaces in the value hint.
    const QString list = QStringLiteral("Select from availabe options from drop down list");
    const QString value = QStringLiteral(
        "Enter a value or a range.  Use symbols '>','<','=' or interval symbols '[]','()'");
    const QString text = QStringLiteral("Enter text up to 255 symbols long");
    QTest::newRow("package type") << int(So0Row) << int(C::PackageTypeColumn) << "QLineEdit" << text;
    // One value each: a combo box, not a list to tick.
    QTest::newRow("symmetrical") << int(So0Row) << int(C::SymmetricalColumn) << "QComboBox" << list;
    QTest::newRow("jedec") << int(So0Row) << int(C::JedecColumn) << "QComboBox" << list;
    QTest::newRow("length") << int(So0Row) << int(C::LengthColumn) << "LineEdit" << value;
    QTest::newRow("lead count") << int(So1Row) << int(C::LeadsColumn) << "LineEdit" << value;
    QTest::newRow("leaded sides, empty cell") << int(So1Row) << int(C::LeadedSidesColumn) << "LineEdit" << value;
    QTest::newRow("list term") << int(So0Row) << int(C::SubTypeColumn) << "BCheckBoxList" << list;
    QTest::newRow("text term") << int(So0Row) << int(C::EdaNameColumn) << "QLineEdit" << text;
    // With nothing to choose from, no list is opened at all: the expected editor is null, not an
    // empty list.
    QTest::newRow("list without options") << int(So0Row) << int(C::LeadPositionColumn) << "" << "";
    QTest::newRow("locked: package type") << int(Soic16Row) << int(C::PackageTypeColumn) << "QLineEdit" << text;
    QTest::newRow("locked: symmetrical") << int(Soic16Row) << int(C::SymmetricalColumn) << "QComboBox" << list;
    QTest::newRow("locked: jedec") << int(Soic16Row) << int(C::JedecColumn) << "" << "";
    QTest::newRow("locked: length") << int(Soic16Row) << int(C::LengthColumn) << "" << "";
    QTest::newRow("locked: text term") << int(Soic16Row) << int(C::EdaNameColumn) << "" << "";
}

// Checks what createEditor() alone does: the class of the widget, its parent, the hint it writes
// and the items it fills in.
void TstCmpClassModel::editors()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QString, widgetClass);
    QFETCH(QString, hint);
    Shown shown;
    QVERIFY(shown.ok);
    // A text no editor uses, so that the comparison below proves that opening the editor wrote the
    // hint and did not just find it there.
    shown.editor.infoLabel()->setText(QStringLiteral("old hint"));
    std::unique_ptr<QWidget> widget(shown.open(row, column));
    // Cells without an editor end here; nothing is asserted about what the label then shows.
    if (widgetClass.isEmpty()) {
        QVERIFY(!widget);
        return;
    }
    QVERIFY(widget);
    // Compares the exact class name, since a cast to QLineEdit would also accept the derived
    // LineEdit and hide a mix-up of text and value editors.
    QCOMPARE(QString::fromLatin1(widget->metaObject()->className()), widgetClass);
    QCOMPARE(widget->parentWidget(), shown.editor.view()->viewport());
    QCOMPARE(shown.editor.infoLabel()->text(), hint);
    // setEditorData() has not run yet, so the items must come from createEditor(): the options of
    // the cell in the manager's order, each with true as its item data.
    if (auto* box = qobject_cast<BCheckBoxList*>(widget.get())) {
        const QStringList options = shown.editor.manager()->getCellOptions(shown.editor.model()->index(row, column));
        QVERIFY(!options.isEmpty());
        QCOMPARE(box->count(), options.size());
        for (int i = 0; i < box->count(); ++i) {
            QCOMPARE(box->itemText(i), options.at(i));
            QCOMPARE(box->itemData(i), QVariant(true));
        }
    }
}

void TstCmpClassModel::lineEditContents_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::newRow("package type") << int(So0Row) << int(C::PackageTypeColumn);
    QTest::newRow("length interval") << int(So0Row) << int(C::LengthColumn);
    QTest::newRow("pitch") << int(So0Row) << int(C::PitchColumn);
    QTest::newRow("lead count") << int(So0Row) << int(C::LeadsColumn);
    QTest::newRow("text term") << int(So0Row) << int(C::EdaNameColumn);
}

// Line edits get their text when they are created, not in setEditorData(). The expected text is
// read from the cell itself, so the test holds whatever the fixture stores there, as long as the
// cell is not empty.
void TstCmpClassModel::lineEditContents()
{
    QFETCH(int, row);
    QFETCH(int, column);
    Shown shown;
    QVERIFY(shown.ok);
    const QString text = shown.text(row, column);
    QVERIFY(!text.isEmpty());
    std::unique_ptr<QWidget> widget(shown.open(row, column));
    auto* lineEdit = qobject_cast<QLineEdit*>(widget.get());
    QVERIFY(lineEdit);
    QCOMPARE(lineEdit->text(), text);
    // The whole text starts out selected, so the first key typed replaces the old value.
    QCOMPARE(lineEdit->selectedText(), text);
    // Applies to the length, pitch and lead count rows; package type and text term have a plain
    // QLineEdit. The operator must agree with what classifying the shown text gives, and the unit
    // text is mil even for the lead count.
    if (auto* valueEdit = qobject_cast<LineEdit*>(lineEdit)) {
        QCOMPARE(valueEdit->mOpCode, LineEdit::classifyValueText(text));
        QCOMPARE(valueEdit->mUnitText, QStringLiteral("mil"));
    }
}

// taken is what is left in the field after typing. A key that is turned away is dropped and typing
// goes on: in "SO-.8" the '.' after '-' is refused, the 8 is accepted, and "SO-8" remains. In the
// same way "12$" leaves "12", and the last of 256 symbols is lost.
void TstCmpClassModel::typedEntries_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("taken");
    // Whether Return may commit it; a count the cell cannot take is kept as typed and refused on commit.
    QTest::addColumn<bool>("acceptable");
    QTest::newRow("count 0") << int(C::LeadsColumn) << "0" << "0" << true;
    QTest::newRow("count 12") << int(C::LeadsColumn) << "12" << "12" << true;
    QTest::newRow("count <=20") << int(C::LeadsColumn) << "<=20" << "<=20" << true;
    QTest::newRow("count [2,8)") << int(C::LeadedSidesColumn) << "[2,8)" << "[2,8)" << true;
    QTest::newRow("count (1,100]") << int(C::LeadedSidesColumn) << "(1,100]" << "(1,100]" << true;
    QTest::newRow("count <0 refused") << int(C::LeadsColumn) << "<0" << "<0" << false;
    // A single 0 is accepted for a count, but an interval starting at 0 is not.
    QTest::newRow("count [0,5] refused") << int(C::LeadsColumn) << "[0,5]" << "[0,5]" << false;
    QTest::newRow("count 123456 refused") << int(C::LeadsColumn) << "123456" << "123456" << false;
    QTest::newRow("count 1.5 refused") << int(C::LeadsColumn) << "1.5" << "1.5" << false;
    QTest::newRow("count list") << int(C::LeadedSidesColumn) << "1; 2; 4" << "1; 2; 4" << true;
    QTest::newRow("count interval as shown") << int(C::LeadsColumn) << "[38, 41]" << "[38, 41]" << true;
    QTest::newRow("count -2 refused") << int(C::LeadsColumn) << "-2" << "-2" << false;
    QTest::newRow("count with a sign no value has") << int(C::LeadsColumn) << "12$" << "12" << true;
    QTest::newRow("package type groups") << int(C::PackageTypeColumn) << "SOIC-8.1" << "SOIC-8.1" << true;
    QTest::newRow("package type underscore") << int(C::PackageTypeColumn) << "SO_8" << "SO8" << true;
    QTest::newRow("package type two separators") << int(C::PackageTypeColumn) << "SO-.8" << "SO-8" << true;
    QTest::newRow("text anything") << int(C::EdaNameColumn) << "a_b c!*?" << "a_b c!*?" << true;
    QTest::newRow("text 255 symbols") << int(C::EdaNameColumn) << QString(255, 'x') << QString(255, 'x') << true;
    QTest::newRow("text 256 symbols") << int(C::EdaNameColumn) << QString(256, 'y') << QString(255, 'y') << true;
}

// The editors are opened on So1Row, which is not locked; a locked row would give no editor for the
// count and text columns.
void TstCmpClassModel::typedEntries()
{
    QFETCH(int, column);
    QFETCH(QString, typed);
    QFETCH(QString, taken);
    QFETCH(bool, acceptable);
    Shown shown;
    QVERIFY(shown.ok);
    std::unique_ptr<QWidget> widget(shown.open(So1Row, column));
    auto* lineEdit = qobject_cast<QLineEdit*>(widget.get());
    QVERIFY(lineEdit);
    lineEdit->clear();
    // Sends the text key by key, so each half-typed state passes the validator. setText() would
    // skip that and show nothing about which keys are refused.
    QTest::keyClicks(lineEdit, typed);
    QCOMPARE(lineEdit->text(), taken);
    // QLineEdit consults this before it reports Return as pressed, so a text can be visible in the
    // field and still not be ready to commit.
    QCOMPARE(lineEdit->hasAcceptableInput(), acceptable);
}

// checked lists the ticked items in the order of the box: options first, in their own order, then
// entries that are no option. current is the last entry of the stored text instead. For "Diode |
// IC" the ticked items are IC, Diode, and the current one is IC.
void TstCmpClassModel::checkBoxListFromCell_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("stored"); // null: as in the fixture
    QTest::addColumn<QStringList>("checked");
    QTest::addColumn<QString>("current");
    QTest::newRow("two entries") << int(So0Row) << int(C::SubTypeColumn) << QString() << QStringList{"IC", "Memory"}
                                 << "Memory";
    QTest::newRow("one entry") << int(So0Row) << int(C::LeadFormColumn) << QString() << QStringList{"Gullwing"}
                               << "Gullwing";
    // An entry that is no option is added, checked, so committing the list keeps it.
    QTest::newRow("entry not an option kept") << int(So0Row) << int(C::SubTypeColumn) << "IC|Bogus"
                                              << QStringList{"IC", "Bogus"} << "Bogus";
    QTest::newRow("entries trimmed") << int(So0Row) << int(C::SubTypeColumn) << "Diode | IC"
                                     << QStringList{"IC", "Diode"} << "IC";
    // "ic" does not match the option IC, so it is added behind the options and comes after Memory.
    QTest::newRow("case-sensitive") << int(So0Row) << int(C::SubTypeColumn) << "ic|Memory"
                                    << QStringList{"Memory", "ic"} << "Memory";
    QTest::newRow("empty cell") << int(So1Row) << int(C::SubTypeColumn) << QString() << QStringList() << "";
}

void TstCmpClassModel::checkBoxListFromCell()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QString, stored);
    QFETCH(QStringList, checked);
    QFETCH(QString, current);
    Shown shown;
    QVERIFY(shown.ok);
    // Null means keep the fixture's value, which is why the test is isNull() and not isEmpty().
    // The text always goes to the SubType term, so a row that gives one must also name the SubType
    // column.
    if (!stored.isNull()) {
        BrimelGenerics::Term* term = rowTerm(*shown.editor.manager(), row, "SubType");
        QVERIFY(term);
        term->setValue(stored);
    }
    std::unique_ptr<QWidget> widget(shown.open(row, column));
    auto* box = qobject_cast<BCheckBoxList*>(widget.get());
    QVERIFY(box);
    // Ticks the last item on purpose. If setEditorData() only added ticks, this one would survive
    // and turn up in checkedItems().
    box->setItemChecked(box->count() - 1, true); // filling starts from nothing checked
    shown.editor.delegate()->setEditorData(box, shown.editor.proxyIndex(row, column));
    QCOMPARE(box->checkedItems(), checked);
    QCOMPARE(box->currentText(), current);
    // The closed box shows the ticked entries joined by its own separator, not by the '|' used in
    // the stored text.
    QCOMPARE(box->getDisplayText(), checked.join(BCheckBoxList::separator()));
}

void TstCmpClassModel::singleChoiceFromCell_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("current");
    QTest::newRow("base type") << int(Fp0Row) << int(C::JedecColumn) << "fp";
    QTest::newRow("rule column") << int(So1Row) << int(C::SymmetricalColumn) << "No";
    QTest::newRow("no base type") << int(Bga0Row) << int(C::JedecColumn) << "";
}

// A single-choice cell opens on its value, with an empty first item for none.
void TstCmpClassModel::singleChoiceFromCell()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QString, current);
    Shown shown;
    QVERIFY(shown.ok);
    std::unique_ptr<QWidget> widget(shown.open(row, column));
    auto* box = qobject_cast<QComboBox*>(widget.get());
    // The first cast would also accept a class derived from QComboBox, so the second rules out the
    // list to tick.
    QVERIFY(box && !qobject_cast<BCheckBoxList*>(box));
    shown.editor.delegate()->setEditorData(box, shown.editor.proxyIndex(row, column));
    QCOMPARE(box->currentText(), current);
    // Holds for each row of the table, also where the cell has a value: without the empty item a
    // user could not go back to having none.
    QCOMPARE(box->itemText(0), QString());
}

// Filling a list cell through a widget of the wrong type throws to the caller. Committing from one
// does not; see commitFailures().
void TstCmpClassModel::editorDataFailure()
{
    Shown shown;
    QVERIFY(shown.ok);
    QLineEdit wrong;
    Capture capture;
    QVERIFY_EXCEPTION_THROWN(
        shown.editor.delegate()->setEditorData(&wrong, shown.editor.proxyIndex(So0Row, C::SubTypeColumn)),
        InternalException);
    QVERIFY(capture.logged("(comboBox != NULL) at kvx4_componentclassificationwidgets"));
    // Line edits are filled when they are made: nothing is done for them here.
    wrong.setText(QStringLiteral("kept"));
    // The widget type fits the text cell this time. "kept" differs from the cell's own text, so
    // any refill would be noticed.
    shown.editor.delegate()->setEditorData(&wrong, shown.editor.proxyIndex(So0Row, C::EdaNameColumn));
    QCOMPARE(wrong.text(), QStringLiteral("kept"));
}

// Stored and shown values differ in form. Lengths typed in mil are stored divided by 1000: 200
// becomes 0.2, and 50 becomes 0.05. An interval loses its brackets to the operator: "[2,8)" is
// stored as "2,8" with operator 10 and shown as "[2, 8)  ", where the two trailing spaces belong
// to the expected text.
void TstCmpClassModel::commits_data()
{
    // input: the items to check (check-box lists, joined by ","), the item to choose (combo boxes) or the
    // text (line edits).
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("value"); // the rule's or term's value text afterwards; null: no term
    QTest::addColumn<int>("opCode");    // the term's operator; 0 for rules
    QTest::addColumn<QString>("shown");
    // False only for the package type rows: that column leaves the hint standing after a commit.
    QTest::addColumn<bool>("hintCleared");
    QTest::newRow("package type") << int(So1Row) << int(C::PackageTypeColumn) << "SOIC-14.1" << "SOIC-14.1" << 0
                                  << "SOIC-14.1" << false;
    QTest::newRow("package type of a locked row") << int(Soic16Row) << int(C::PackageTypeColumn) << "SO-16W"
                                                  << "SO-16W" << 0 << "SO-16W" << false;
    QTest::newRow("symmetrical") << int(So0Row) << int(C::SymmetricalColumn) << "No" << "No" << 0 << "No" << true;
    QTest::newRow("list entries") << int(So1Row) << int(C::SubTypeColumn) << "IC,Diode" << "IC|Diode" << 1
                                  << "IC;Diode" << true;
    // Unticking everything removes the term rather than storing an empty text, so value is null
    // and opCode is not compared.
    QTest::newRow("list emptied") << int(So0Row) << int(C::LeadFormColumn) << "" << QString() << 0 << "" << true;
    QTest::newRow("jedec") << int(Fp0Row) << int(C::JedecColumn) << "ga" << "ga" << 1 << "ga" << true;
    QTest::newRow("text") << int(So1Row) << int(C::EdaNameColumn) << "*SO14*" << "*SO14*" << 1 << "*SO14*"
                          << true;
    QTest::newRow("count interval") << int(So0Row) << int(C::LeadsColumn) << "[2,8)" << "2,8" << 10 << "[2, 8)  "
                                    << true;
    QTest::newRow("length in mil") << int(So1Row) << int(C::LengthColumn) << "200" << "0.2" << 8 << "200 mil"
                                   << true;
    QTest::newRow("pitch comparison") << int(So0Row) << int(C::PitchColumn) << "<=50" << "0.05" << 5 << "<= 50 mil"
                                      << true;
}

// Opens an editor, fills it as its type requires, commits through the delegate and then checks the
// stored value, the shown text, the modified flag, the signal and the hint.
void TstCmpClassModel::commits()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QString, input);
    QFETCH(QString, value);
    QFETCH(int, opCode);
    QFETCH(QString, shown);
    QFETCH(bool, hintCleared);
    Shown s;
    QVERIFY(s.ok);
    RuleTableManager& manager = *s.editor.manager();
    const QModelIndex index = s.editor.proxyIndex(row, column);
    std::unique_ptr<QWidget> widget(s.open(row, column));
    QVERIFY(widget);
    // Tested before QComboBox so that a list to tick is not handled as a single choice. Both kinds
    // are first filled from the cell, as the view would do, and then changed.
    if (auto* box = qobject_cast<BCheckBoxList*>(widget.get())) {
        s.editor.delegate()->setEditorData(box, index);
        box->setCheckedItems(input.isEmpty() ? QStringList() : input.split(QLatin1Char(',')));
    } else if (auto* choice = qobject_cast<QComboBox*>(widget.get())) {
        s.editor.delegate()->setEditorData(choice, index);
        // A missing item would give -1, and setCurrentIndex(-1) would quietly commit no choice at
        // all.
        QVERIFY(choice->findText(input) >= 0);
        choice->setCurrentIndex(choice->findText(input));
    } else {
        auto* lineEdit = qobject_cast<QLineEdit*>(widget.get());
        QVERIFY(lineEdit);
        lineEdit->setText(input);
    }
    // Set after the editor is opened, because opening writes a hint of its own.
    s.editor.infoLabel()->setText(QStringLiteral("hint"));
    QSignalSpy changed(&s.editor, SIGNAL(dataChangedRequest(QString, bool)));
    // Counted before the commit: together with the check for exactly one rule of that name, it
    // shows that the edit replaces the existing rule instead of adding a second one.
    const int rulesBefore = ruleNames(manager.findLeadRuleCondition(C::tableName(), manager.getConditions().at(row)->getName())).size();

    s.editor.delegate()->setModelData(widget.get(), s.editor.proxy(), index);

    // The manager works with source model indexes, so a new index is made here instead of passing
    // the proxy's. Two columns are stored under other names than their own: package type as the
    // rule Alias, jedec as the term BaseType.
    if (manager.isRuleColumn(s.editor.model()->index(row, column))) {
        const QString rule = column == C::PackageTypeColumn ? QStringLiteral("Alias") : manager.getColumnName(s.editor.model()->index(row, column));
        QCOMPARE(ruleValue(manager, row, rule), value);
        const QStringList names =
            ruleNames(manager.findLeadRuleCondition(C::tableName(), manager.getConditions().at(row)->getName()));
        QCOMPARE(names.size(), rulesBefore);
        QCOMPARE(names.count(rule), 1);
    } else {
        const QString termName = column == C::JedecColumn ? QStringLiteral("BaseType")
                                                          : manager.getColumnName(s.editor.model()->index(row, column));
        BrimelGenerics::Term* term = rowTerm(manager, row, termName);
        // Null and empty differ here: null expects that the term is gone, while any other text
        // expects a term with that value and operator.
        if (value.isNull()) {
            QVERIFY(!term);
        } else {
            QVERIFY(term);
            QCOMPARE(term->getValueAsString(false), value);
            QCOMPARE(int(term->getOpCode()), opCode);
        }
    }
    QCOMPARE(index.data().toString(), shown);
    QVERIFY(s.editor.model()->isModified());
    // One commit must send one signal, with the supplier's name as its first argument; a second
    // one would make listeners handle the same edit twice.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toString(), QString::fromLatin1(kAlpha));
    QCOMPARE(s.editor.infoLabel()->text().isEmpty(), hintCleared);
}

// check is the text of the failed condition, which names the pointer that came out null from the
// cast. It tells a plain line edit missing (qlineEdit) from a value editor missing (lineEdit).
void TstCmpClassModel::commitFailures_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("widget");
    QTest::addColumn<QString>("check");
    QTest::newRow("list cell, line edit") << int(C::SubTypeColumn) << "QLineEdit" << "(comboBox != NULL)";
    QTest::newRow("text cell, combo box") << int(C::EdaNameColumn) << "QComboBox" << "(qlineEdit != NULL)";
    // LineEdit derives from QLineEdit, but not the other way round, so the plain base class is
    // refused in a count cell.
    QTest::newRow("count cell, plain line edit") << int(C::LeadsColumn) << "QLineEdit" << "(lineEdit != NULL)";
    QTest::newRow("package type, combo box") << int(C::PackageTypeColumn) << "QComboBox" << "(qlineEdit != NULL)";
}

// A commit from the wrong widget must not throw: the delegate reports it in one message box, logs
// the failed check, drops the wait cursor and leaves cell, signal count and modified flag as they
// were.
void TstCmpClassModel::commitFailures()
{
    QFETCH(int, column);
    QFETCH(QString, widget);
    QFETCH(QString, check);
    Shown shown;
    QVERIFY(shown.ok);
    std::unique_ptr<QWidget> wrong;
    if (widget == QLatin1String("QComboBox")) {
        auto* box = new QComboBox;
        // Diode is an option of the SubType column, so in the list cell the refusal can only come
        // from the type of the widget, not from its content.
        box->addItem(QStringLiteral("Diode"));
        wrong.reset(box);
    } else {
        wrong.reset(new QLineEdit(QStringLiteral("Diode")));
    }
    const QModelIndex index = shown.editor.proxyIndex(So0Row, column);
    const QString before = index.data().toString();
    QSignalSpy changed(&shown.editor, SIGNAL(dataChangedRequest(QString, bool)));
    Capture capture;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);

    shown.editor.delegate()->setModelData(wrong.get(), shown.editor.proxy(), index);

    QVERIFY(!QGuiApplication::overrideCursor());
    QCOMPARE(capture.boxes().size(), 1);
    QVERIFY2(capture.logged(check + QStringLiteral(" at kvx4_componentclassificationwidgets")),
             qPrintable(capture.lines().join('\n')));
    QCOMPARE(index.data().toString(), before);
    QCOMPARE(changed.count(), 0);
    QVERIFY(!shown.editor.model()->isModified());
}

// Goes through the view, which creates the editor, listens to the delegate's signals and disposes
// of the widget, so no unique_ptr may own it here.
void TstCmpClassModel::commitThroughView()
{
    Shown shown;
    QVERIFY(shown.ok);
    RuleTableView* view = shown.editor.view();
    const QModelIndex index = shown.editor.proxyIndex(So1Row, C::PackageTypeColumn);
    view->setCurrentIndex(index);
    view->edit(index);
    auto* lineEdit = qobject_cast<QLineEdit*>(view->indexWidget(index));
    QVERIFY(lineEdit);
    QCOMPARE(lineEdit->selectedText(), QStringLiteral("SO-14"));
    // The old text is selected, so the first key replaces it. The underscore is refused while
    // typing, which leaves "SOP-14".
    QTest::keyClicks(lineEdit, QStringLiteral("SO_P-14"));
    QCOMPARE(lineEdit->text(), QStringLiteral("SOP-14"));
    // Stands in for the user ending the edit. The commit has to come first: the view reads the
    // text from the widget on commitData and gives the widget up on closeEditor.
    emit shown.editor.delegate()->commitData(lineEdit);
    emit shown.editor.delegate()->closeEditor(lineEdit);

    QCOMPARE(index.data().toString(), QStringLiteral("SOP-14"));
    RuleTableManager& manager = *shown.editor.manager();
    QCOMPARE(ruleValue(manager, So1Row, "Alias"), QStringLiteral("SOP-14"));
    // The full list is compared, so a duplicate Alias or a lost neighbouring rule would fail here.
    QCOMPARE(ruleNames(manager.findLeadRuleCondition(C::tableName(), "so1")),
             (QStringList{"BaseType", "SYMMETRICAL", "Alias"}));
    QVERIFY(shown.editor.model()->isModified());
    // The condition keeps its own changed mark besides the model's, and both must be set.
    QVERIFY(manager.getConditions().at(So1Row)->dataChanged());
}

// Each cell is tried in both units. In mm the editor starts from a converted length, and writing
// that text back could change the stored number slightly although the user changed nothing.
void TstCmpClassModel::unchangedCommitThroughView_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("units");
    struct Cell
    {
        const char* tag;
        int row;
        int column;
    };
    const Cell cells[] = {{"package type", So0Row, C::PackageTypeColumn},
                          {"package type of a locked row", Soic16Row, C::PackageTypeColumn},
                          {"symmetrical", So1Row, C::SymmetricalColumn},
                          {"jedec", So0Row, C::JedecColumn},
                          {"length interval", So0Row, C::LengthColumn},
                          {"pitch", So0Row, C::PitchColumn},
                          {"lead count", So0Row, C::LeadsColumn},
                          {"empty lead count", So1Row, C::LeadedSidesColumn},
                          {"list of two entries", So0Row, C::SubTypeColumn},
                          {"text", So0Row, C::EdaNameColumn}};
    for (const Cell& cell : cells) {
        QTest::addRow("%s, mil", cell.tag) << cell.row << cell.column << 0;
        QTest::addRow("%s, mm", cell.tag) << cell.row << cell.column << 1;
    }
}

void TstCmpClassModel::unchangedCommitThroughView()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(int, units);
    Shown shown;
    QVERIFY(shown.ok);
    // Set before the snapshot, the spy and the editor, so a change of units is not taken for an
    // effect of the commit.
    shown.editor.setUnits(static_cast<BrimelGenerics::Units::UnitsEnum>(units));
    shown.editor.show();
    // Key presses and focus need an active window, so the test waits for it instead of going on at
    // once.
    QVERIFY(QTest::qWaitForWindowActive(&shown.editor));
    RuleTableManager& manager = *shown.editor.manager();
    // Takes down what is stored, not what is shown, so a change hidden by rounding in the display
    // is still found. Each term gives its operator and value, or "-" if it is absent, which keeps
    // a missing term apart from an empty one. The rules of each row follow. All rows are covered,
    // since a commit could also touch another row.
    auto cells = [&] {
        QStringList texts;
        for (int r = 0; r < RowCount; ++r) {
            const ConditionPtr condition = manager.getConditions().at(r);
            for (const char* name : {"BaseType", "Length", "Pitch", "#Leads", "Leaded Sides", "SubType", "EDA Name"}) {
                const BrimelGenerics::Term* term = condition->getTerm(name);
                texts << (term ? term->getOpCodeAsString() + ' ' + term->getStrValue() : QStringLiteral("-"));
            }
            texts << ruleTexts(manager.findLeadRuleCondition(C::tableName(), condition->getName()));
        }
        return texts;
    };
    const QStringList before = cells();
    QSignalSpy changed(&shown.editor, SIGNAL(dataChangedRequest(QString, bool)));

    RuleTableView* view = shown.editor.view();
    const QModelIndex index = shown.editor.proxyIndex(row, column);
    view->setCurrentIndex(index);
    view->edit(index);
    QWidget* editor = view->indexWidget(index);
    QVERIFY(editor);
    // Line edits are ended with a real Return, and the pending events are run so that the view has
    // closed the editor before that is checked. Other editors are committed directly; view->edit()
    // has already filled them from the cell.
    if (qobject_cast<QLineEdit*>(editor)) {
        editor->setFocus();
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
        QVERIFY(!view->indexWidget(index));
    } else {
        shown.editor.delegate()->setModelData(editor, shown.editor.proxy(), index);
    }

    QCOMPARE(cells(), before);
    // No signal and no changed mark, on model or condition: opening and leaving a cell must not
    // make the user save.
    QCOMPARE(changed.count(), 0);
    QVERIFY(!shown.editor.model()->isModified());
    QVERIFY(!manager.getConditions().at(row)->dataChanged());
}

// The editor is opened by the delegate and not by the view, so the view does not close it on
// Return; the focus has to be handed back for the editor as the delegate made it.
void TstCmpClassModel::returnHandsFocusBack()
{
    Shown shown;
    QVERIFY(shown.ok);
    shown.editor.show();
    QVERIFY(QTest::qWaitForWindowActive(&shown.editor));
    std::unique_ptr<QWidget> widget(shown.open(So0Row, C::EdaNameColumn));
    auto* lineEdit = qobject_cast<QLineEdit*>(widget.get());
    QVERIFY(lineEdit);
    // A child created under a visible parent stays hidden until it is shown, and a hidden widget
    // cannot take the focus.
    lineEdit->show();
    lineEdit->setFocus();
    QVERIFY(lineEdit->hasFocus());
    QTest::keyClick(lineEdit, Qt::Key_Return);
    QVERIFY(shown.editor.view()->hasFocus());
}

void TstCmpClassModel::ruleEditShowsInRowsOfSameName()
{
    // so1 renamed SO0: two rows whose names are equal ignoring case. A rule edit of so0 goes to the rules
    // of the last of them; the texts shown, kept once read, must follow in every row.
    FixtureRoot root;
    QVERIFY(root.isValid());
    // The fixture's file is overwritten and the data root set again, so that the changed name is
    // in place before the editor shows the supplier; 0 is the expected return value for success.
    QByteArray json = alphaJson();
    json.replace("\"so1\"", "\"SO0\"");
    QVERIFY(TestSupport::writeFile(root.path() + "/suppliers/Alpha/classification.json", json));
    QCOMPARE(KVX4DataDef::SingleToneManager::GetInstance()->setDataRoot(root.path()), 0);
    ClassTestEditor editor;
    QVERIFY(editor.showSupplier(QString::fromLatin1(kAlpha)));
    CmpClassTableModel* model = editor.model();
    RuleTableManager& manager = *editor.manager();
    // Confirms that the replacement took effect. If the name were not found in the JSON, the test
    // would go on with distinct names and prove nothing.
    QCOMPARE(manager.getConditions().at(So1Row)->getName(), QStringLiteral("SO0"));
    // The texts as the model hands them out, which may come from those it has kept.
    const auto shownTexts = [&](int row) {
        QStringList texts;
        for (int column = 0; column < model->columnCount(); ++column)
            texts << model->index(row, column).data().toString();
        return texts;
    };
    // The same cells worked out by the manager from the current rules and terms, as the reference
    // for shownTexts().
    const auto freshTexts = [&](int row) {
        QStringList texts;
        for (int column = 0; column < model->columnCount(); ++column)
            texts << manager.getCellText(model->index(row, column), C::tableName(), manager.getConditions());
        return texts;
    };
    // More than a check of the start state: it reads every cell once, so the model holds a text
    // for each. Without this pass, the loop after the edits would read everything for the first
    // time and could not find an outdated text.
    for (int row = 0; row < model->rowCount(); ++row)
        QCOMPARE(shownTexts(row), freshTexts(row));
    // Both edits name So0Row only, yet the row renamed SO0 shares the rules, so the loop below
    // compares all rows and not just the edited one.
    QVERIFY(model->setStringData(model->index(So0Row, C::SymmetricalColumn), "No", Qt::EditRole));
    QVERIFY(model->setStringData(model->index(So0Row, C::PackageTypeColumn), "SO-99", Qt::EditRole));
    for (int row = 0; row < model->rowCount(); ++row)
        QCOMPARE(shownTexts(row), freshTexts(row));
}

// The class with Q_OBJECT is defined in this source file and not in a header, so the generated
// .moc file has to be included after it for the test to link.
QTEST_MAIN(TstCmpClassModel)
#include "tst_cmpclass_model.moc"
