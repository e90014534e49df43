// The cell editor delegate base: painting (changed, current, selected and locked rows), row heights,
// storing a value line edit with its operator, converting typed lengths to inches, and its helpers.
#include "editor_fixture.h"

#include <gen_services.h>
#include <kvx4_datadef.h>

#include <QApplication>
#include <QComboBox>
#include <QPainter>
#include <QSignalSpy>
#include <QtTest>

using namespace EditorFixture;

namespace {

// Sum of the red, green and blue differences, from 0 for equal colours to 765 for black against
// white; alpha is ignored. Red against black gives 255.
int colourDistance(QColor a, QColor b)
{
    return qAbs(a.red() - b.red()) + qAbs(a.green() - b.green()) + qAbs(a.blue() - b.blue());
}

// Whether some pixel of the image is close to the colour.
bool hasPixelNear(const QImage& image, QColor colour)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // The limit leaves room for smoothed glyph edges yet keeps the text colours apart:
            // black, red and the test's green (0, 200, 0) are at least 200 from one another.
            if (colourDistance(image.pixelColor(x, y), colour) < 40)
                return true;
        }
    }
    return false;
}

// The colour the translucent locked-cell brush gives on white.
QColor lockedOnWhite()
{
    const QColor grey = RuleTableItemDelegate::notEditableColor();
    // Source-over blending on white for one channel: alpha 0 leaves 255, alpha 1 gives the channel
    // itself, and a channel of 0 at alpha 0.5 gives 127.5, rounded to 128.
    auto blend = [&](int channel) { return qRound(255 + (channel - 255) * grey.alphaF()); };
    return QColor(blend(grey.red()), blend(grey.green()), blend(grey.blue()));
}

} // namespace

// Qt Test runs init() and cleanup() around each data row as well as around each plain test, so
// every case starts with a new root and editor and may leave stored values, sorting or changed
// flags behind.
class TstEditorDelegate : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    // Qt Test calls a _data function before init(), so the tables can use constants and static
    // members but must not touch mEditor or mRoot.
    void convertToInches_data();
    void convertToInches();
    void setLineEditModelData_data();
    void setLineEditModelData();
    void setLineEditModelDataWithoutModel();
    void paintCell_data();
    void paintCell();
    void paintedTextsFollowWidthAndFont();
    void textStyle_data();
    void textStyle();
    void layoutLines_data();
    void layoutLines();
    void sizeHintFollowsLines();
    void comboContentWidth();
    void enterInCellEditorCommits();
    void infoTextSignal();

private:
    // Returns a borrowed pointer to the source model under the proxy; it is valid only until
    // cleanup() destroys the editor.
    RuleTableModel* alphaModel();
    // Declared before mEditor so that implicit destruction also removes the editor first, the same
    // order cleanup() uses.
    std::unique_ptr<DataRoot> mRoot;
    std::unique_ptr<TestEditor> mEditor;
};

void TstEditorDelegate::init()
{
    gui__x_windows_set_off(true);
    mRoot = std::make_unique<DataRoot>(QStringList{"Alpha"});
    // On failure this returns from init() before the editor exists, which is why cleanup() checks
    // mEditor before closing it.
    QVERIFY(mRoot->isValid());
    mEditor = std::make_unique<TestEditor>();
    mEditor->resize(700, 400);
}

void TstEditorDelegate::cleanup()
{
    if (mEditor) {
        // Tests leave rows marked as changed, so closing may raise a question. The answerer has to
        // be alive before close() is called, as an open message box would stall the run.
        BoxAnswerer discard(QMessageBox::Discard);
        mEditor->close();
    }
    mEditor.reset();
    mRoot.reset();
}

RuleTableModel* TstEditorDelegate::alphaModel()
{
    // Proxy rows and source rows are different numbers once the view is sorted; indexes made from
    // this model address source rows.
    return qobject_cast<RuleTableModel*>(mEditor->getProxyTableModel("Alpha")->sourceModel());
}

// In these rows units 2 divides by 1000 (mil), units 1 divides by 25.4 (mm) and units 4 passes the
// number through. Results have at most six decimals with trailing zeros dropped.
void TstEditorDelegate::convertToInches_data()
{
    QTest::addColumn<QString>("values");
    QTest::addColumn<int>("units");
    QTest::addColumn<QString>("inches");
    QTest::newRow("empty") << "" << 2 << "";
    QTest::newRow("mil") << "1500" << 2 << "1.5";
    QTest::newRow("mm") << "25.4" << 1 << "1";
    QTest::newRow("other units unchanged") << "12.5" << 4 << "12.5";
    QTest::newRow("two numbers") << "1500,2500" << 2 << "1.5,2.5";
    // A missing list entry becomes 0 so the other entries keep their positions, while a wholly
    // empty text stays empty, as the first row shows.
    QTest::newRow("empty part") << "10,,20" << 2 << "0.01,0,0.02";
    // The conversion itself does not refuse bad text, it yields 0. Refusal happens earlier, in
    // setLineEditModelData, whose table has the same text as a refused row.
    QTest::newRow("not a number") << "1.2.3" << 2 << "0";
    QTest::newRow("unit word") << "12 mil" << 2 << "0.012";
    // A unit written with a number decides how it is read.
    QTest::newRow("mm in mil units") << "0.5mm" << 2 << "0.019685";
    // The written unit wins over the units argument: 20 / 1000 = 0.02, whereas reading 20 as mm
    // would give 0.787402.
    QTest::newRow("mil in mm units") << "20mil" << 1 << "0.02";
    QTest::newRow("negative") << "-254" << 1 << "-10";
    // 1 / 25.4 = 0.0393700787, which rounds to 0.039370 and is written without its last zero.
    QTest::newRow("six decimals") << "1" << 1 << "0.03937";
    // A range keeps both ends and its separator.
    QTest::newRow("range") << "1:5" << 2 << "0.001:0.005";
    // The blanks around the colon are dropped: 2.54 / 25.4 = 0.1 and 25.4 / 25.4 = 1.
    QTest::newRow("range mm") << "2.54 : 25.4" << 1 << "0.1:1";
}

void TstEditorDelegate::convertToInches()
{
    QFETCH(QString, values);
    QFETCH(int, units);
    QFETCH(QString, inches);
    QCOMPARE(mEditor->delegate()->convertToInches(values, units), inches);
}

// The operator codes these rows expect are 4 for >=, 5 for <=, 8 for a plain value or list, 11 for
// an interval open at its lower end and 12 for a closed one. The 0 in refused rows is a filler
// that is not compared.
void TstEditorDelegate::setLineEditModelData_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("units");
    QTest::addColumn<QString>("stored"); // null: refused, the term keeps its value
    QTest::addColumn<int>("opCode");
    // Counts (type 2) are stored as typed, without unit conversion.
    QTest::newRow("count with operator") << "<= 12" << int(LeadsCol) << 2 << "12" << 5;
    QTest::newRow("negative count") << ">= -3" << int(LeadsCol) << 2 << "-3" << 4;
    QTest::newRow("count with a unit refused") << "<= 12 mil" << int(LeadsCol) << 2 << QString() << 0;
    QTest::newRow("length in mil") << "<= 30 mil" << int(PitchCol) << 2 << "0.03" << 5;
    QTest::newRow("length in mm") << "1.27" << int(PitchCol) << 1 << "0.05" << 8;
    QTest::newRow("mm typed in mil display") << "0.5mm" << int(PitchCol) << 2 << "0.019685" << 8;
    QTest::newRow("mil typed in mm display") << "20mil" << int(PitchCol) << 1 << "0.02" << 8;
    QTest::newRow("ml typed in mm display") << "20 ml" << int(PitchCol) << 1 << "0.02" << 8;
    QTest::newRow("interval") << "[20, 40]" << int(PitchCol) << 2 << "0.02,0.04" << 12;
    // The bracket changes only the operator, 11 instead of 12; the stored ends are the same as for
    // the closed interval.
    QTest::newRow("half open interval") << "(20,40]" << int(PitchCol) << 2 << "0.02,0.04" << 11;
    // A unit after the closing bracket applies to both ends: 0.5 / 25.4 = 0.019685 and 1 / 25.4 =
    // 0.03937.
    QTest::newRow("interval with a unit") << "[0.5, 1] mm" << int(PitchCol) << 2 << "0.019685,0.03937" << 12;
    QTest::newRow("negative length") << "-0.5" << int(PitchCol) << 1 << "-0.019685" << 8;
    // A range is the closed interval of its ends.
    QTest::newRow("range") << "10:50" << int(PitchCol) << 2 << "0.01,0.05" << 12;
    QTest::newRow("count range") << "1:5" << int(LeadsCol) << 2 << "1,5" << 12;
    // Lists and intervals are both stored with commas, so the operator code, 8 here against 12 for
    // an interval, is what tells them apart.
    QTest::newRow("list") << "10; 20" << int(PitchCol) << 2 << "0.01,0.02" << 8;
    // Ends in the wrong order are rejected, not swapped.
    QTest::newRow("reversed interval refused") << "[30,20]" << int(PitchCol) << 2 << QString() << 0;
    QTest::newRow("reversed range refused") << "5:1" << int(LeadsCol) << 2 << QString() << 0;
    // With both ends excluded, no count can satisfy (5,5).
    QTest::newRow("empty open interval refused") << "(5,5)" << int(LeadsCol) << 2 << QString() << 0;
    QTest::newRow("mixed units refused") << "[1mm, 50mil]" << int(PitchCol) << 2 << QString() << 0;
    QTest::newRow("two dots refused") << "1.2.3" << int(PitchCol) << 2 << QString() << 0;
    QTest::newRow("exponent refused") << "1e3" << int(PitchCol) << 2 << QString() << 0;
    QTest::newRow("percent in a length refused") << "5%" << int(PitchCol) << 2 << QString() << 0;
    QTest::newRow("two intervals refused") << "(1,2)(3,4)" << int(PitchCol) << 2 << QString() << 0;
}

// Hands a filled line edit straight to the delegate, without opening an editor in the view, then
// checks either the stored term or that nothing changed.
void TstEditorDelegate::setLineEditModelData()
{
    QFETCH(QString, typed);
    QFETCH(int, column);
    QFETCH(int, units);
    QFETCH(QString, stored);
    QFETCH(int, opCode);
    RuleTableSortFilterProxyModel* proxy = mEditor->getProxyTableModel("Alpha");
    std::shared_ptr<RuleTableManager> manager = alphaModel()->getRuleTableManager();
    const QString term = manager->getColumnName(alphaModel()->index(0, column));
    const int termType = manager->getColumnTermType(alphaModel()->index(0, column));
    // Value and operator are noted before the edit because a refused text must leave both as they
    // were.
    const QString before = termValue(*manager, 0, term);
    const int opBefore = int(manager->getConditions().at(0)->getTerm(term)->getOpCode());

    // The view shows the rows sorted ascending: view row 2 is the source row 0.
    mEditor->sort(BaseTypeCol, 0);
    // Makes the view row differ from the source row, so a delegate that skipped the proxy mapping
    // would write to source row 2 and fail the checks on row 0.
    QCOMPARE(proxy->mapToSource(proxy->index(2, column)).row(), 0);

    // Set up together with the signal spy before the call, since log lines, boxes and hints are
    // produced while it runs.
    Capture capture;
    QSignalSpy hints(mEditor->delegate(), SIGNAL(infoTextUpdate(QString)));
    LineEdit lineEdit(nullptr, 8, QStringLiteral("mil"));
    lineEdit.setText(typed);
    mEditor->delegate()->setLineEditModelData(&lineEdit, proxy->index(2, column), units, termType);

    // Fetched again after the edit, so the checks do not depend on whether storing keeps the same
    // term object.
    const BrimelGenerics::Term* value = manager->getConditions().at(0)->getTerm(term);
    QVERIFY(value);
    // Only a null QString marks a refusal; an empty but non-null text would count as an expected
    // value.
    if (stored.isNull()) {
        QCOMPARE(termValue(*manager, 0, term), before);
        QCOMPARE(int(value->getOpCode()), opBefore);
        QVERIFY(!alphaModel()->isRowChanged(alphaModel()->index(0, 0)));
        QVERIFY(capture.logged(QStringLiteral("is not stored")));
        // A refusal is reported by exactly one hint and a log line, and must not interrupt the
        // user with a message box.
        QCOMPARE(hints.count(), 1);
        QVERIFY(capture.boxes().isEmpty());
        return;
    }
    QCOMPARE(termValue(*manager, 0, term), stored);
    QCOMPARE(int(value->getOpCode()), opCode);
    // The other rows are untouched.
    QCOMPARE(termValue(*manager, 1, "Pitch"), QStringLiteral("0.02"));
    QCOMPARE(termValue(*manager, 1, "#Leads"), QStringLiteral("32"));
    // Storing marks just the edited row as changed, which later decides its red text when painted.
    QVERIFY(alphaModel()->isRowChanged(alphaModel()->index(0, 0)));
    QVERIFY(!alphaModel()->isRowChanged(alphaModel()->index(1, 0)));
}

void TstEditorDelegate::setLineEditModelDataWithoutModel()
{
    Capture capture;
    RuleTableView view;
    RuleTableItemDelegate delegate(nullptr, &view);
    LineEdit lineEdit(nullptr, 8, QStringLiteral("mil"));
    lineEdit.setText("12");
    try {
        // A default QModelIndex has no model, which is the precondition the delegate checks before
        // it uses the index.
        delegate.setLineEditModelData(&lineEdit, QModelIndex(), 2, 3);
        QFAIL("no exception");
    } catch (const InternalException& e) {
        QCOMPARE(e.getCode(), 876001);
    }
    // The failed condition must also reach the log, not only the exception.
    QVERIFY(capture.logged("(model != NULL) at kvx4_ruletablewidgets"));
}

// Expected precedence: the locked background beats the current row's highlight, the highlight
// beats selection, and red text for a changed row beats the selected text colour.
void TstEditorDelegate::paintCell_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("changed");
    QTest::addColumn<bool>("current");
    QTest::addColumn<bool>("selected");
    QTest::addColumn<QString>("background");
    QTest::addColumn<QString>("text");
    // Source rows: 0 and 1 editable, 2 locked.
    QTest::newRow("plain") << 0 << false << false << false << "white" << "black";
    QTest::newRow("changed") << 0 << true << false << false << "white" << "red";
    QTest::newRow("changed current") << 0 << true << true << false << "highlight" << "red";
    // A changed row that is selected keeps the plain white background instead of the base colour
    // used for an unchanged selected row.
    QTest::newRow("changed selected") << 0 << true << false << true << "white" << "red";
    QTest::newRow("current") << 1 << false << true << false << "highlight" << "black";
    QTest::newRow("selected") << 0 << false << false << true << "base" << "highlightedText";
    QTest::newRow("selected current") << 0 << false << true << true << "highlight" << "highlightedText";
    QTest::newRow("locked") << 2 << false << false << false << "locked" << "black";
    QTest::newRow("locked current") << 2 << false << true << false << "locked" << "black";
    QTest::newRow("locked changed") << 2 << true << false << false << "locked" << "red";
}

void TstEditorDelegate::paintCell()
{
    QFETCH(int, row);
    QFETCH(bool, changed);
    QFETCH(bool, current);
    QFETCH(bool, selected);
    QFETCH(QString, background);
    QFETCH(QString, text);

    RuleTableView* view = mEditor->getCurrentView();
    RuleTableSortFilterProxyModel* proxy = mEditor->getProxyTableModel("Alpha");
    // The flag is set by source row while the cell is painted by proxy row. That works because
    // this test does not sort, so both orders agree.
    alphaModel()->getRuleTableManager()->getConditions().at(row)->dataChanged(changed);
    // The current index goes in a different column from the painted one, so the highlight must
    // follow the row. If the row should not be current, the next one is chosen: row 2 gives (2 +
    // 1) % 3 = 0.
    view->setCurrentIndex(proxy->index(current ? row : (row + 1) % 3, BaseTypeCol));

    const QPalette application = QApplication::palette(view);
    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, 160, 40);
    option.font = view->font();
    option.palette = application;
    // A distinct green lets the pixel search tell selected text from black and red, whatever the
    // platform palette uses.
    option.palette.setColor(QPalette::HighlightedText, QColor(0, 200, 0));
    option.state = QStyle::State_Enabled | QStyle::State_Active;
    if (selected)
        option.state |= QStyle::State_Selected;

    QImage image(option.rect.size(), QImage::Format_ARGB32);
    // The white start also serves as the expected background where the delegate adds no fill of
    // its own.
    image.fill(Qt::white);
    {
        // The inner block ends the painter before the image's pixels are read.
        QPainter painter(&image);
        mEditor->delegate()->paint(&painter, option, proxy->index(row, AliasCol));
    }

    const QMap<QString, QColor> colours{{"white", Qt::white},
                                        {"base", application.color(QPalette::Base)},
                                        {"highlight", application.color(QPalette::Highlight)},
                                        {"locked", lockedOnWhite()},
                                        {"black", Qt::black},
                                        {"red", Qt::red},
                                        {"highlightedText", QColor(0, 200, 0)}};
    // The bottom right corner is outside the text.
    const QColor corner = image.pixelColor(option.rect.width() - 2, option.rect.height() - 2);
    // The small tolerance covers rounding when the translucent brush is blended.
    QVERIFY2(colourDistance(corner, colours.value(background)) <= 6, qPrintable(corner.name()));
    // Each text colour must be present exactly when expected, so text drawn in a second, wrong
    // colour fails too.
    for (const QString& candidate : {QStringLiteral("black"), QStringLiteral("red"), QStringLiteral("highlightedText")})
        QVERIFY2(hasPixelNear(image, colours.value(candidate)) == (candidate == text), qPrintable(candidate));
}

// Cells paint the same through the texts the delegate remembers as through a delegate that paints them
// for the first time, whatever cell, width and font (a changed row's) it painted before.
void TstEditorDelegate::paintedTextsFollowWidthAndFont()
{
    RuleTableView* view = mEditor->getCurrentView();
    RuleTableSortFilterProxyModel* proxy = mEditor->getProxyTableModel("Alpha");
    const QModelIndex first = proxy->index(0, AliasCol);
    const QModelIndex second = proxy->index(1, AliasCol);
    // The explicit line break and the long second line give the layout both a forced and a
    // width-dependent wrap; the short text in the other row shows up any mix-up between cells.
    QVERIFY(proxy->setStringDataAt(first, QStringLiteral("SOIC wide body\nwith a longer second line"), Qt::EditRole));
    QVERIFY(proxy->setStringDataAt(second, QStringLiteral("QFP"), Qt::EditRole));
    const auto paintWith = [&](const RuleTableItemDelegate& delegate, const QModelIndex& cell, int width, bool changed) {
        // The delegate takes the changed state from the row, not from the style option, so it has
        // to be set before painting.
        alphaModel()->getRuleTableManager()->getConditions().at(cell.row())->dataChanged(changed);
        QStyleOptionViewItem option;
        option.rect = QRect(0, 0, width, 60);
        option.font = view->font();
        option.palette = QApplication::palette(view);
        option.state = QStyle::State_Enabled | QStyle::State_Active;
        QImage image(option.rect.size(), QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        delegate.paint(&painter, option, cell);
        return image;
    };
    // Widths and changed states alternate, so a remembered layout reused for the wrong width or
    // font would differ from the fresh painting.
    const QList<QPair<int, bool>> cases{{220, false}, {70, false}, {220, true}, {70, true}, {16, false}, {16, true}};
    // The first pass fills the delegate's memory; the second repeats all cases after every other
    // one has been painted, making 24 comparisons in total.
    for (int pass = 0; pass < 2; ++pass) {
        for (const auto& paintCase : cases) {
            for (const QModelIndex& cell : {first, second}) {
                const QImage remembered = paintWith(*mEditor->delegate(), cell, paintCase.first, paintCase.second);
                // Built anew for each comparison so that it has nothing remembered from an earlier
                // cell.
                TestDelegate fresh(nullptr, view);
                QVERIFY2(remembered == paintWith(fresh, cell, paintCase.first, paintCase.second),
                         qPrintable(QStringLiteral("pass %1, row %2, width %3, changed %4")
                                        .arg(pass)
                                        .arg(cell.row())
                                        .arg(paintCase.first)
                                        .arg(paintCase.second)));
            }
        }
    }
}

void TstEditorDelegate::textStyle_data()
{
    QTest::addColumn<bool>("changed");
    QTest::addColumn<QColor>("expected");
    QTest::newRow("changed") << true << QColor(Qt::red);
    QTest::newRow("unchanged") << false << QColor(Qt::darkBlue);
}

void TstEditorDelegate::textStyle()
{
    QFETCH(bool, changed);
    QFETCH(QColor, expected);
    QStyleOptionViewItem option;
    // Starts with the opposite weight, so the delegate has to switch bold on for changed rows and
    // off for unchanged ones.
    option.font.setBold(!changed);
    // The passed colour applies only to unchanged text; a changed row replaces it with red.
    mEditor->delegate()->setTextStyle(option, changed, Qt::darkBlue);
    QCOMPARE(option.palette.color(QPalette::Text), expected);
    QCOMPARE(option.font.bold(), changed);
}

void TstEditorDelegate::layoutLines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("lines");
    QStringList many;
    for (int i = 0; i < 150; ++i)
        many << QStringLiteral("line %1").arg(i);
    QTest::newRow("one word") << "word" << 200 << 1;
    QTest::newRow("three paragraphs") << "one\ntwo\nthree" << 200 << 3;
    // 150 paragraphs are laid out, but the count must stop at the cap; the row needs the cap to
    // stay below 150 to prove anything.
    QTest::newRow("more than the cap") << many.join('\n') << 200 << int(RuleTableItemDelegate::MaxLayoutLines);
}

void TstEditorDelegate::layoutLines()
{
    QFETCH(QString, text);
    QFETCH(int, width);
    QFETCH(int, lines);
    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, width, 20);
    // Both results start at -1, so an output the delegate failed to set would break the checks
    // below.
    int counted = -1;
    int measured = -1;
    mEditor->delegate()->layoutText(text, option.font, option, counted, measured);
    QCOMPARE(counted, lines);
    // The measured width does not shrink to the text: a single short word still reports at least
    // the full cell width.
    QVERIFY(measured >= width);
}

void TstEditorDelegate::sizeHintFollowsLines()
{
    RuleTableSortFilterProxyModel* proxy = mEditor->getProxyTableModel("Alpha");
    const QModelIndex alias = proxy->index(0, AliasCol);
    QStyleOptionViewItem option;
    option.font = mEditor->font();
    const QString text = alias.data().toString();
    QFontMetrics metrics(option.font);
    const int textWidth = metrics.horizontalAdvance(text);

    QList<int> lineCounts;
    // Four times the text width leaves room for one line, a third of it forces wrapping.
    for (int width : {textWidth * 4, textWidth / 3}) {
        option.rect = QRect(0, 0, width, 20);
        int lines = 0;
        int measured = 0;
        mEditor->delegate()->layoutText(text, option.font, option, lines, measured);
        const QSize size = mEditor->delegate()->sizeHint(option, alias);
        // The height is the font height per line plus 6 pixels in all, not per line: a 16 pixel
        // font with 3 lines gives 54.
        QCOMPARE(size.height(), metrics.height() * lines + 6);
        lineCounts << lines;
    }
    // A narrow cell wraps the text onto more lines.
    QCOMPARE(lineCounts.at(0), 1);
    QVERIFY(lineCounts.at(1) > 1);
}

void TstEditorDelegate::comboContentWidth()
{
    RuleTableItemDelegate* delegate = mEditor->delegate();
    QComboBox combo;
    // A missing combo box and one without items both count as width 0.
    QCOMPARE(delegate->comboContentWidth(nullptr, &combo), 0);
    QCOMPARE(delegate->comboContentWidth(&combo, &combo), 0);

    combo.addItems({"so", "a much longer option", "qfp"});
    QWidget fontWidget;
    QFont big = fontWidget.font();
    // The enlarged font belongs to the second argument, so the test shows that the width is
    // measured with that widget's font and not the combo's own.
    big.setPointSize(big.pointSize() * 3);
    fontWidget.setFont(big);
    const int expected = QFontMetrics(big).horizontalAdvance(QStringLiteral("a much longer option"));
    QCOMPARE(delegate->comboContentWidth(&combo, &fontWidget), expected);
    // Guards the previous check: if the two fonts gave equal widths, measuring with the wrong one
    // would pass unnoticed.
    QVERIFY(expected > QFontMetrics(combo.font()).horizontalAdvance(QStringLiteral("a much longer option")));
}

// Follows the whole path of a user edit: the view opens the editor, keys are typed, and Return
// stores the value and gives the focus back.
void TstEditorDelegate::enterInCellEditorCommits()
{
    mEditor->show();
    QVERIFY(QTest::qWaitForWindowExposed(mEditor.get()));
    RuleTableView* view = mEditor->getCurrentView();
    const QModelIndex leads = view->model()->index(1, LeadsCol);
    view->setCurrentIndex(leads);
    view->edit(leads);
    // Item views create their cell editors as children of the viewport, so the open editor is
    // found there.
    auto* lineEdit = view->viewport()->findChild<LineEdit*>();
    QVERIFY(lineEdit);
    lineEdit->setFocus();
    // Typing replaces the selection; without it the keys would be added to the count already
    // shown.
    lineEdit->selectAll();
    QTest::keyClicks(lineEdit, ">40");
    QCOMPARE(lineEdit->text(), QStringLiteral(">40"));
    QTest::keyClick(lineEdit, Qt::Key_Return);
    // Qt's standard item delegates commit on Return through a queued call, so pending events must
    // run before the term is read.
    QCoreApplication::processEvents();

    QCOMPARE(mEditor->focusWidget(), static_cast<QWidget*>(view));
    const BrimelGenerics::Term* term = alphaModel()->getRuleTableManager()->getConditions().at(1)->getTerm("#Leads");
    QVERIFY(term);
    QCOMPARE(term->getStrValue(), QStringLiteral("40"));
    // The typed text is split: 40 is the value and 3 is the code of the > operator.
    QCOMPARE(int(term->getOpCode()), 3);
}

void TstEditorDelegate::infoTextSignal()
{
    RuleTableItemDelegate* delegate = mEditor->delegate();
    QSignalSpy spy(delegate, SIGNAL(infoTextUpdate(QString)));
    delegate->updateInfoText("Enter number ");
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toString(), QStringLiteral("Enter number "));
    // The text travels only in the signal; the delegate's own info text stays empty after the
    // update.
    QCOMPARE(delegate->getInfoText(), QString());
}

QTEST_MAIN(TstEditorDelegate)
#include "tst_editor_delegate.moc"
