// Cell edits through the real widgets: a rule table view with the delegate base over a model of a fixture
// rule set, editors opened with the view's edit() and committed with Return or Tab. Leaving a cell as it
// was opened stores nothing; typed values are stored as the user means them or refused with the hint;
// values a cell cannot show are shown as stored; list and choice editors keep values they do not offer.
#include <capture.h>
#include <cellsfixture.h>
#include <testeditors.h>
#include <testmanagers.h>

#include <celleditortable.h>
#include <lineedit.h>
#include <ruletableitemdelegate.h>
#include <ruletablemodel.h>
#include <ruletablesortfilterproxymodel.h>
#include <ruletableview.h>
#include <suppliermodels.h>

#include <bcheckboxlist.h>
#include <gen_services.h>
#include <kvx4_datadef.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>

using namespace KVX4RuleTable;
using TestSupport::Capture;
using TestSupport::HarnessEditor;

namespace {

using namespace TestSupport::Cells;

} // namespace

class TstCellEdits : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void unchangedCommitStoresNothing_data();
    void unchangedCommitStoresNothing();
    void typedValues_data();
    void typedValues();
    void storedValueShownAsStored();
    void unchangedBoundKeepsItsValue_data();
    void unchangedBoundKeepsItsValue();
    void notApplicableShownAsSuch_data();
    void notApplicableShownAsSuch();
    void checkBoxListKeepsUnofferedEntry();
    void choiceKeepsUnofferedValue();

private:
    RuleTableModel* model() const;
    RuleTableManager& manager() const;
    QModelIndex proxyIndex(int row, int column) const;
    // Opens the cell's editor through the view.
    QWidget* open(int row, int column);
    // Every term of every row ("c1.Pitch=EQ 0.022", "-" for none) and every rule.
    QStringList stored() const;
    bool anyRowMarked() const;
    void setUnits(int units);

    std::unique_ptr<Root> mRoot;
    std::unique_ptr<HarnessEditor> mEditor;
    // Not owned here. makeEditor fills it in init, so it has to be used between init and cleanup.
    RuleTableItemDelegate* mDelegate = nullptr;
};

void TstCellEdits::initTestCase()
{
    gui__x_windows_set_off(true);
}

void TstCellEdits::init()
{
    mRoot = std::make_unique<Root>();
    QVERIFY(mRoot->isValid());
    mEditor = TestSupport::Cells::makeEditor(&mDelegate);
    QVERIFY(mEditor);
    mEditor->resize(900, 400);
    mEditor->show();
    // A widget gets the keyboard focus only in an active window, so without this wait the setFocus
    // in open() might have no effect.
    QVERIFY(QTest::qWaitForWindowActive(mEditor.get()));
}

void TstCellEdits::cleanup()
{
    // The editor can be null when init stopped at a failed check.
    if (mEditor) {
        // Nothing applied at close.
        mEditor->models().drop(QString::fromLatin1(kSupplier));
        mEditor->close();
    }
    // The editor goes before the root whose data it shows.
    mEditor.reset();
    mRoot.reset();
}

// Looked up through the proxy on each call instead of being kept, so there is no pointer to go
// stale when the editor is rebuilt.
RuleTableModel* TstCellEdits::model() const
{
    return qobject_cast<RuleTableModel*>(mEditor->getProxyTableModel(QString::fromLatin1(kSupplier))->sourceModel());
}

// Neither the model nor its manager is checked for null; call it only while the supplier's model
// is registered.
RuleTableManager& TstCellEdits::manager() const
{
    return *model()->getRuleTableManager();
}

// Row and column are those of the source model. The view needs proxy indexes, and the mapping
// keeps C1 to C3 pointing at the same conditions whatever order the proxy shows.
QModelIndex TstCellEdits::proxyIndex(int row, int column) const
{
    return mEditor->getProxyTableModel(QString::fromLatin1(kSupplier))->mapFromSource(model()->index(row, column));
}

QWidget* TstCellEdits::open(int row, int column)
{
    RuleTableView* view = mEditor->view();
    const QModelIndex index = proxyIndex(row, column);
    view->setCurrentIndex(index);
    view->edit(index);
    // Returns the open editor of the cell, or null if the view opened none; callers must check for
    // that. The focus is set by hand so that the editor has it before keys are sent.
    QWidget* editor = view->indexWidget(index);
    if (editor)
        editor->setFocus();
    return editor;
}

// Covers the whole table and not just the edited cell, so a value written to a wrong row or column
// also shows up as a difference.
QStringList TstCellEdits::stored() const
{
    QStringList values;
    for (const ConditionPtr& condition : manager().getConditions()) {
        for (const QString& name : kTerms) {
            const BrimelGenerics::Term* term = condition->getTerm(name);
            // All three texts are filled in with one arg() call, so a percent sign in a name or
            // value is not taken for another placeholder.
            values << QStringLiteral("%1.%2=%3").arg(condition->getName(), name,
                                                     term ? term->getOpCodeAsString() + ' ' + term->getStrValue()
                                                          : QStringLiteral("-"));
        }
    }
    for (const LeadRuleConditionPtr& lrc : manager().getLeadRuleConditions(QString::fromLatin1(kTable)))
        values << TestSupport::ruleTexts(lrc.get());
    return values;
}

// Looks at the marks of the rows and at the model's own flag, since either one would make an
// untouched table count as edited.
bool TstCellEdits::anyRowMarked() const
{
    for (const ConditionPtr& condition : manager().getConditions()) {
        if (condition->dataChanged())
            return true;
    }
    return model()->isModified();
}

// Takes the number from the data tables, where 0 stands for mil and 1 for mm.
void TstCellEdits::setUnits(int units)
{
    mEditor->setUnits(static_cast<BrimelGenerics::Units::UnitsEnum>(units));
}

void TstCellEdits::unchangedCommitStoresNothing_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("units");
    QTest::addColumn<int>("key"); // 0: the delegate's setModelData
    const QVector<QPair<const char*, int>> units{{"mil", 0}, {"mm", 1}};
    const QVector<QPair<const char*, int>> keys{{"Return", Qt::Key_Return}, {"Tab", Qt::Key_Tab}};
    // A line edit cell gives four data rows, two units by two keys. A list cell gives two, with
    // key 0, because it is committed through the delegate and not by a key. With twelve line edit
    // cells and two list cells that makes 52.
    auto rows = [&](const char* what, int row, int column, bool lineEdit) {
        for (const auto& unit : units) {
            if (!lineEdit) {
                QTest::addRow("%s, %s", what, unit.first) << row << column << unit.second << 0;
                continue;
            }
            for (const auto& key : keys)
                QTest::addRow("%s, %s, %s", what, unit.first, key.first) << row << column << unit.second << key.second;
        }
    };
    rows("rule text", C1, AliasCol, true);
    rows("list", C1, ShapeCol, false);
    rows("list with an entry that is no option", C2, ShapeCol, false);
    // The cell shows fewer digits than are stored. Parsing the unchanged text and storing it would
    // replace the exact length with the rounded one.
    rows("length rounded for display", C1, PitchCol, true);
    rows("interval of metric lengths", C1, BodyCol, true);
    rows("N/A length", C1, HeightCol, true);
    // A reversed interval is refused when typed, yet one that is already stored must survive being
    // opened and left.
    rows("reversed interval", C2, PitchCol, true);
    rows("count comparison", C1, LeadsCol, true);
    rows("count list", C2, LeadsCol, true);
    rows("percentage", C1, RatioCol, true);
    rows("percentage comparison", C2, RatioCol, true);
    rows("text", C1, NoteCol, true);
    rows("empty length", C3, PitchCol, true);
    rows("empty text", C3, NoteCol, true);
}

// Opens a cell and commits it untouched. Terms, rules, changed marks, the editor's signal and the
// displayed text must all be as before.
void TstCellEdits::unchangedCommitStoresNothing()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(int, units);
    QFETCH(int, key);
    setUnits(units);
    // Values and displayed text are recorded before the editor opens, so a change caused by
    // opening alone would be noticed too.
    const QStringList before = stored();
    const QString shown = proxyIndex(row, column).data().toString();
    QSignalSpy changed(mEditor.get(), SIGNAL(dataChangedRequest(QString, bool)));

    QWidget* editor = open(row, column);
    QVERIFY(editor);
    if (key == 0) {
        mDelegate->setModelData(editor, mEditor->view()->model(), proxyIndex(row, column));
    } else {
        QVERIFY(qobject_cast<QLineEdit*>(editor));
        QTest::keyClick(editor, Qt::Key(key));
        // Lets work that the key press left in the event queue run, so that the next check sees
        // whether the editor has closed.
        QCoreApplication::processEvents();
        QVERIFY(!mEditor->view()->indexWidget(proxyIndex(row, column)));
    }

    QCOMPARE(stored(), before);
    QVERIFY(!anyRowMarked());
    QCOMPARE(changed.count(), 0);
    QCOMPARE(proxyIndex(row, column).data().toString(), shown);
}

void TstCellEdits::typedValues_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("units");
    QTest::addColumn<QString>("input");
    QTest::addColumn<bool>("paste");     // put in as a whole (else typed key by key)
    QTest::addColumn<QString>("taken");  // the editor's text afterwards
    QTest::addColumn<QString>("stored"); // "OP value" of the term after Return; null: refused, nothing stored
    QTest::addColumn<QString>("shown");  // the cell afterwards (refused: the editor's hint)

    auto stores = [](const char* tag, int column, int units, const QString& typed, const QString& stored,
                     const QString& shown) {
        QTest::newRow(tag) << column << units << typed << false << typed << stored << shown;
    };
    // Refused on Return: the editor stays open with the text and says why.
    auto refused = [](const char* tag, int column, int units, const QString& typed, const QString& why) {
        QTest::newRow(tag) << column << units << typed << false << typed << QString() << why;
    };
    // Not taken as a whole: the editor keeps its text and the cell its value.
    auto notTaken = [](const char* tag, int column, int units, const QString& pasted) {
        QTest::newRow(tag) << column << units << pasted << true << QString() << QString() << QString();
    };
    const char* value = "Enter a value or a range.";

    stores("length in mil", PitchCol, 0, "20", "VAL 0.02", "20 mil");
    stores("comparison with its unit", PitchCol, 0, "<= 30 mil", "LE 0.03", "<= 30 mil");
    stores("mm typed in mil display", PitchCol, 0, "0.5mm", "VAL 0.019685", "19.685 mil");
    stores("mil typed in mm display", PitchCol, 1, "20mil", "VAL 0.02", "0.508 mm");
    stores("ml typed in mm display", PitchCol, 1, "20ml", "VAL 0.02", "0.508 mm");
    stores("length in mm", PitchCol, 1, "0.5", "VAL 0.019685", "0.5 mm");
    stores("interval in mil", PitchCol, 0, "[20, 40]", "CC 0.02,0.04", "[20, 40]  mil");
    stores("interval with its unit in mil display", PitchCol, 0, "(0.5, 1] mm", "OC 0.019685,0.03937",
           "(19.685, 39.37]  mil");
    stores("range of lengths is an interval", PitchCol, 0, "1:5", "CC 0.001,0.005", "[1, 5]  mil");
    stores("range in mm", PitchCol, 1, "1 : 5", "CC 0.03937,0.19685", "[1, 5]  mm");
    stores("list of lengths", PitchCol, 0, "10; 20", "VAL 0.01,0.02", "10; 20 mil");
    stores("negative length", PitchCol, 1, "-0.5", "VAL -0.019685", "-0.5 mm");
    stores("metric length type in mil", BodyCol, 0, "40", "VAL 0.04", "40 mil");
    stores("inch length type in mm", HeightCol, 1, "1.27", "VAL 0.05", "1.27 mm");
    stores("count", LeadsCol, 0, "12", "VAL 12", "12 ");
    stores("count comparison", LeadsCol, 1, ">=4", "GE 4", ">= 4 ");
    stores("range of counts is an interval", LeadsCol, 0, "1:5", "CC 1,5", "[1, 5]  ");
    stores("percentage", RatioCol, 0, "12.5%", "VAL 12.5", "12.5 %");
    stores("percentage comparison", RatioCol, 1, "<= 5 %", "LE 5", "<= 5 %");
    stores("equal bounds of a closed interval", LeadsCol, 0, "[4,4]", "CC 4,4", "4  ");

    refused("reversed interval", PitchCol, 0, "[30,20]", "The lower bound must not be above the upper bound.");
    refused("reversed interval in mm", PitchCol, 1, "(3, 2)", "The lower bound must not be above the upper bound.");
    refused("reversed range", LeadsCol, 0, "5:1", "The lower bound must not be above the upper bound.");
    refused("empty open interval", LeadsCol, 0, "(4,4]", "An interval with equal bounds must include them");
    refused("interval with one bound", PitchCol, 0, "[30,", "The value is not complete.");
    refused("interval without its closing bracket", PitchCol, 1, "[1, 5", "The value is not complete.");
    refused("two units", PitchCol, 0, "[1mm, 50mil]", "Write one unit for the whole value.");
    refused("lone operator", LeadsCol, 0, ">=", "The value is not complete.");
    refused("unfinished unit", PitchCol, 0, "5m", value);
    // Numbers the cell could show only rounded to an exponent ("1e+14"), which cannot be typed back.
    refused("count too large to show", LeadsCol, 0, "99999999999999", "The value is too large for this cell.");
    refused("length too large in mil", PitchCol, 0, "1000000", "The value is too large for this cell.");
    refused("length too large in mil, typed with its unit", PitchCol, 0, "30000 mm", "The value is too large for this cell.");
    refused("count comparison too large", LeadsCol, 1, "<= 1234567", "The value is too large for this cell.");
    stores("largest count shown in full", LeadsCol, 0, "999999", "VAL 999999", "999999 ");
    refused("count of seven digits", LeadsCol, 0, "1234567", "The value is too large for this cell.");
    refused("percentage of seven significant digits", RatioCol, 0, "12.34567%", "The cell shows at most six significant digits.");

    // A text of value characters the cell cannot take stays as typed and is refused: dropping a character
    // could leave another number (1.2.3 as 1.23, 1e3 as 13, 1.5 as 15, 5% as 5).
    const char* notTakenText = "This cell does not take this text.";
    refused("two decimal points", PitchCol, 0, "1.2.3", notTakenText);
    refused("percentage in a length", PitchCol, 1, "5%", notTakenText);
    refused("exponent", PitchCol, 0, "1e3", notTakenText);
    refused("two intervals", PitchCol, 0, "(1,2)(3,4)", notTakenText);
    refused("unit in a count", LeadsCol, 0, "5mm", notTakenText);
    refused("decimal count", LeadsCol, 0, "1.5", notTakenText);
    refused("length unit in a percentage", RatioCol, 0, "5mm", notTakenText);
    refused("word", PitchCol, 0, "abc", notTakenText);
    // A sign no value has is not taken, as a whole or typed key by key.
    notTaken("currency sign", PitchCol, 0, "12$");
    QTest::newRow("currency sign dropped as typed") << int(PitchCol) << 0 << "12$" << false << "12" << "VAL 0.012"
                                                    << "12 mil";
}

// Types or pastes into a cell of row C3 and presses Return. Refused input must leave the storage
// alone; accepted input must be stored, shown and marked, and must survive being opened and
// committed again.
void TstCellEdits::typedValues()
{
    QFETCH(int, column);
    QFETCH(int, units);
    QFETCH(QString, input);
    QFETCH(bool, paste);
    QFETCH(QString, taken);
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    setUnits(units);
    // The fetched variable named stored hides the method of that name, hence the this->.
    const QStringList before = this->stored();
    const QModelIndex index = proxyIndex(C3, column);

    auto* lineEdit = qobject_cast<LineEdit*>(open(C3, column));
    QVERIFY(lineEdit);
    // The cell's own hint is read before anything is typed, so that the error text can later be
    // checked to stand in front of it.
    const QString hint = mEditor->infoLabel()->text();
    QVERIFY(!hint.isEmpty());
    // Selecting all makes the input replace the present text and not extend it.
    lineEdit->selectAll();
    // insert() offers the text in one piece and is turned down in one piece, while keyClicks sends
    // single characters and loses just the bad ones: "1.2.3" pasted leaves an empty text, typed it
    // leaves "1.23".
    if (paste)
        lineEdit->insert(input);
    else
        QTest::keyClicks(lineEdit, input);
    QCOMPARE(lineEdit->text(), taken);
    QTest::keyClick(lineEdit, Qt::Key_Return);
    QCoreApplication::processEvents();

    // Column 0 holds the rule, so term number n sits in column n + 1. The column must therefore be
    // a term column.
    const BrimelGenerics::Term* term = manager().getConditions().at(C3)->getTerm(kTerms.at(column - 1));
    // isNull() and not isEmpty() is used, because null is the mark for refused input.
    if (stored.isNull()) {
        QCOMPARE(this->stored(), before);
        QVERIFY(!anyRowMarked());
        if (!paste) {
            // The editor stays open, its text shown in red, and the label says why.
            QCOMPARE(mEditor->view()->indexWidget(index), static_cast<QWidget*>(lineEdit));
            QCOMPARE(lineEdit->text(), input);
            QCOMPARE(lineEdit->palette().color(QPalette::Text), QColor(Qt::red));
            QVERIFY2(mEditor->infoLabel()->text().contains(shown), qPrintable(mEditor->infoLabel()->text()));
            // ... followed by the cell's hint.
            QVERIFY2(mEditor->infoLabel()->text().endsWith(hint), qPrintable(mEditor->infoLabel()->text()));
            // Tab is refused the same way.
            QTest::keyClick(lineEdit, Qt::Key_Tab);
            QCOMPARE(mEditor->view()->indexWidget(index), static_cast<QWidget*>(lineEdit));
            QCOMPARE(this->stored(), before);
        }
        // For pasted input the check ends with the storage: nothing was taken, so there is no bad
        // text for the editor to stay open with.
        return;
    }
    QVERIFY(term);
    QCOMPARE(term->getOpCodeAsString() + ' ' + term->getStrValue(), stored);
    QCOMPARE(index.data().toString(), shown);
    QVERIFY(manager().getConditions().at(C3)->dataChanged());
    QVERIFY(model()->isModified());
    // Opened again, the value reads back and leaving it changes nothing.
    const QStringList after = this->stored();
    // The displayed text has to lead back to the same value. A length shown as 19.685 mil, for
    // one, must not drift from 0.019685 when it is committed again.
    QWidget* again = open(C3, column);
    QVERIFY(again);
    QTest::keyClick(again, Qt::Key_Return);
    QCoreApplication::processEvents();
    QCOMPARE(this->stored(), after);
}

void TstCellEdits::unchangedBoundKeepsItsValue_data()
{
    QTest::addColumn<QString>("storedInMil");
    QTest::addColumn<QString>("typedInMm");
    // The term stored afterwards: the bound left as shown keeps its stored inches exactly.
    QTest::addColumn<QString>("stored");
    QTest::newRow("upper bound changed") << "[22, 26]" << "[0.559, 0.7]" << "CC 0.022,0.027559";
    QTest::newRow("lower bound changed") << "[22, 26]" << "[0.5, 0.66]" << "CC 0.019685,0.026";
    QTest::newRow("brackets changed") << "[22, 26]" << "(0.559, 0.66]" << "OC 0.022,0.026";
    QTest::newRow("list, one entry changed") << "22; 26" << "0.559; 0.7" << "VAL 0.022,0.027559";
}

// A length the cell shows rounded (22 mil as 0.559 mm) and that the user left as shown keeps its stored value:
// 0.559 mm typed back would be 22.008 mil.
void TstCellEdits::unchangedBoundKeepsItsValue()
{
    QFETCH(QString, storedInMil);
    QFETCH(QString, typedInMm);
    QFETCH(QString, stored);
    const BrimelGenerics::Term* pitch = nullptr;
    const auto type = [&](const QString& text) {
        auto* lineEdit = qobject_cast<LineEdit*>(open(C3, PitchCol));
        QVERIFY(lineEdit);
        lineEdit->selectAll();
        QTest::keyClicks(lineEdit, text);
        QTest::keyClick(lineEdit, Qt::Key_Return);
        QCoreApplication::processEvents();
        pitch = manager().getConditions().at(C3)->getTerm("Pitch");
        QVERIFY(pitch);
    };
    setUnits(0);
    type(storedInMil);
    setUnits(1);
    type(typedInMm);
    QCOMPARE(pitch->getOpCodeAsString() + ' ' + pitch->getStrValue(), stored);
}

void TstCellEdits::notApplicableShownAsSuch_data()
{
    QTest::addColumn<int>("units");
    QTest::newRow("mil") << 0;
    QTest::newRow("mm") << 1;
}

// A "N/A" length (the property must be absent) shows "N/A", not its unit alone, which looks like a cell
// without a term (that matches everything); its editor opens on "N/A", and typing what it shows keeps it.
void TstCellEdits::notApplicableShownAsSuch()
{
    QFETCH(int, units);
    setUnits(units);
    QCOMPARE(proxyIndex(C1, HeightCol).data().toString(), QStringLiteral("N/A"));
    auto* lineEdit = qobject_cast<LineEdit*>(open(C1, HeightCol));
    QVERIFY(lineEdit);
    QCOMPARE(lineEdit->text(), QStringLiteral("N/A"));
    lineEdit->selectAll();
    QTest::keyClicks(lineEdit, proxyIndex(C1, HeightCol).data().toString());
    QTest::keyClick(lineEdit, Qt::Key_Return);
    QCoreApplication::processEvents();
    const BrimelGenerics::Term* height = manager().getConditions().at(C1)->getTerm("Height");
    QVERIFY(height);
    QCOMPARE(int(height->getOpCode()), int(BrimelGenerics::NA));
    QVERIFY(!anyRowMarked());
}

// A stored value that cannot be shown in the usual form must appear as it is stored, be logged
// once, stay put when left unchanged, and give way to a valid entry.
void TstCellEdits::storedValueShownAsStored()
{
    // A reversed interval no other test shows, so its log line is this test's.
    BrimelGenerics::Term* pitch = manager().getConditions().at(C2)->getTerm("Pitch");
    QVERIFY(pitch);
    // Set on the term itself, without going through the model, so the row does not count as
    // changed. The operator stays CC.
    pitch->setValue(QStringLiteral("0.05,0.04"));
    Capture capture;
    const QModelIndex index = proxyIndex(C2, PitchCol);
    mEditor->view()->update(index);
    // Painting again and again neither raises an error box nor logs more than once.
    for (int i = 0; i < 3; ++i) {
        // repaint() paints at once, whereas several update() calls may be merged into one. The
        // loop thus really paints three times.
        mEditor->view()->viewport()->repaint();
        QCOMPARE(index.data().toString(), QStringLiteral("CC 0.05,0.04"));
    }
    QVERIFY(capture.boxes().isEmpty());
    QCOMPARE(capture.sounds(), 0);
    QStringList lines;
    // Filtered by the value, so that lines about other cells do not disturb the count.
    for (const QString& line : capture.lines()) {
        if (line.contains(QLatin1String("CC 0.05,0.04")))
            lines << line;
    }
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines.at(0).contains(QLatin1String("Pitch")) && lines.at(0).contains(QLatin1String("kvx4_ruletable")),
             qPrintable(lines.at(0)));

    // Left unchanged it stays as stored.
    QWidget* editor = open(C2, PitchCol);
    QVERIFY(editor);
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    QCOMPARE(pitch->getStrValue(), QStringLiteral("0.05,0.04"));
    QVERIFY(!anyRowMarked());

    // A corrected value replaces it.
    auto* lineEdit = qobject_cast<LineEdit*>(open(C2, PitchCol));
    QVERIFY(lineEdit);
    lineEdit->selectAll();
    QTest::keyClicks(lineEdit, "[20,30]");
    QTest::keyClick(lineEdit, Qt::Key_Return);
    QCoreApplication::processEvents();
    QCOMPARE(index.data().toString(), QStringLiteral("[20, 30]  mil"));
    // The term pointer from the start of the test is read again here, so this relies on the edit
    // changing that term in place.
    QCOMPARE(pitch->getStrValue(), QStringLiteral("0.02,0.03"));
    QCOMPARE(int(pitch->getOpCode()), int(BrimelGenerics::CC));
}

// Row c2 holds "round|hexagon", and hexagon is not among the options. The list must still show it
// as checked and keep it when another entry is added.
void TstCellEdits::checkBoxListKeepsUnofferedEntry()
{
    auto* box = qobject_cast<BCheckBoxList*>(open(C2, ShapeCol));
    QVERIFY(box);
    QCOMPARE(box->checkedItems(), (QStringList{"round", "hexagon"}));
    QCOMPARE(box->currentText(), QStringLiteral("hexagon"));

    box->setItemChecked(box->findText("square"), true);
    mDelegate->setModelData(box, mEditor->view()->model(), proxyIndex(C2, ShapeCol));
    // square stands before hexagon although it was checked later, so the result does not follow
    // the order of checking.
    QCOMPARE(manager().getConditions().at(C2)->getTerm("Shape")->getStrValue(), QStringLiteral("round|square|hexagon"));
    QCOMPARE(proxyIndex(C2, ShapeCol).data().toString(), QStringLiteral("round;square;hexagon"));
}

void TstCellEdits::choiceKeepsUnofferedValue()
{
    // A delegate whose list cells are choices with an empty first item.
    CellEditorEntry choice = CellEditors::choice(CellEditors::cellOptions(true));
    class ChoiceDelegate : public RuleTableItemDelegate
    {
    public:
        ChoiceDelegate(QObject* parent, RuleTableView* view, const CellEditorEntry& entry)
            : RuleTableItemDelegate(parent, view)
        {
            // Registered in the constructor, so the choice editor is in place for list terms
            // before the first cell opens.
            cellEditors().registerEditor(BrimelGenerics::TermList, entry);
        }
    };
    // The editor is the parent and deletes the delegate, because the view does not own it.
    // mDelegate still points to the earlier delegate, so the commits below go through this local
    // one.
    auto* delegate = new ChoiceDelegate(mEditor.get(), mEditor->view(), choice);
    delegate->setEditor(mEditor.get());
    mEditor->view()->setItemDelegate(delegate);

    // c2 holds "round|hexagon": not one of the items.
    auto* combo = qobject_cast<QComboBox*>(open(C2, ShapeCol));
    QVERIFY(combo);
    QCOMPARE(combo->itemText(0), QString());
    // The combo box shows the stored value as its text even though no item matches. Falling back
    // to the empty first item would wipe the term at commit.
    QCOMPARE(combo->currentText(), QStringLiteral("round;hexagon"));
    const QStringList before = stored();
    delegate->setModelData(combo, mEditor->view()->model(), proxyIndex(C2, ShapeCol));
    QCOMPARE(stored(), before);
    QVERIFY(!anyRowMarked());
    // setModelData stores but does not close. Emitting the signal makes the view close this editor
    // before the next cell is opened.
    emit delegate->closeEditor(combo);

    combo = qobject_cast<QComboBox*>(open(C1, ShapeCol));
    QVERIFY(combo);
    QCOMPARE(combo->currentText(), QStringLiteral("round"));
    // The counterpart to the unchanged commit: a real choice is stored, so the check above does
    // not pass merely because nothing is ever written.
    combo->setCurrentIndex(combo->findText("square"));
    delegate->setModelData(combo, mEditor->view()->model(), proxyIndex(C1, ShapeCol));
    QCOMPARE(manager().getConditions().at(C1)->getTerm("Shape")->getStrValue(), QStringLiteral("square"));
}

QTEST_MAIN(TstCellEdits)
#include "tst_cell_edits.moc"
