// Copy, paste, CSV export and import through the classification editor: what the clipboard and the
// file hold, rows and blocks pasted back, the round trip of a file, and refused values changing nothing.
#include <classification_fixture.h>

#include <cmpclassmanager.h>
#include <tabletransfer.h>
#include <testfiles.h>

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTemporaryDir>
#include <QUndoStack>
#include <delimitedtext.h>
#include <QtTest>

using namespace ClassificationFixture;
using C = CmpClassManager;

namespace {

// Gives each test its own fixture root and its own editor showing the kAlpha supplier. Row and
// column arguments are places in the proxy, that is, in the table as it is sorted on screen, not
// in the source model.
struct Shown
{
    // The body runs once root and editor are built, and showSupplier is tried only on a valid
    // root. The outcome is kept in ok instead of being checked here, so a test has to check ok
    // before it uses anything else.
    Shown() { ok = root.isValid() && editor.showSupplier(QString::fromLatin1(kAlpha)); }

    QString text(int row, int column) const { return editor.proxyIndex(row, column).data().toString(); }
    QStringList rowTexts(int row) const
    {
        QStringList texts;
        // The title column's text is replaced by an empty string, so rows compare equal whatever
        // that column shows. Its place in the list stays, which keeps the column constants usable
        // as list indexes.
        for (int column = 0; column < editor.proxy()->columnCount(); ++column)
            texts << (column == C::TitleColumn ? QString() : text(row, column));
        return texts;
    }
    QVector<QStringList> table() const
    {
        QVector<QStringList> rows;
        for (int row = 0; row < editor.proxy()->rowCount(); ++row)
            rows << rowTexts(row);
        return rows;
    }
    // Adds the rows one by one to an emptied selection. The current index is moved with NoUpdate,
    // as any other command would change the selection just made; it ends on the last row.
    void selectRows(int first, int last)
    {
        QItemSelectionModel* selection = editor.view()->selectionModel();
        selection->clearSelection();
        for (int row = first; row <= last; ++row)
            selection->select(editor.proxyIndex(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        selection->setCurrentIndex(editor.proxyIndex(last, 0), QItemSelectionModel::NoUpdate);
    }
    // Switches the view to selecting single cells, and the view stays so for the rest of the test.
    // A later selectRows still takes whole rows, because it passes the Rows flag itself. The top
    // left cell becomes current.
    void selectCells(int top, int left, int bottom, int right)
    {
        editor.view()->setSelectionBehavior(QAbstractItemView::SelectItems);
        editor.view()->setSelectionMode(QAbstractItemView::ExtendedSelection);
        QItemSelectionModel* selection = editor.view()->selectionModel();
        selection->select(QItemSelection(editor.proxyIndex(top, left), editor.proxyIndex(bottom, right)),
                          QItemSelectionModel::ClearAndSelect);
        selection->setCurrentIndex(editor.proxyIndex(top, left), QItemSelectionModel::NoUpdate);
    }
    bool changed() { return editor.dataHasChanged(QString::fromLatin1(kAlpha)); }

    // Declared before editor so that it is built first and destroyed last: the editor works on the
    // data in this root for its whole life.
    FixtureRoot root;
    ClassTestEditor editor;
    bool ok = false;
};

// The bare header text without a unit; tests that expect a unit, as in "Length [mil]", append it
// themselves.
QString title(const Shown& shown, int column)
{
    return shown.editor.proxy()->headerData(column, Qt::Horizontal).toString();
}

} // namespace

class TstTableTransfer : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { gui__x_windows_set_off(true); }
    // Runs after each test function and each data row, also after a failed one, so that a window
    // left open does not stay for the next.
    void cleanup() { QApplication::closeAllWindows(); }

    void copyRowsHasHeader();
    void rowsPastedBack();
    void rowsInOtherUnitsRefused();
    void blockPastedBack();
    void refusedPasteChangesNothing_data();
    void refusedPasteChangesNothing();
    void refusedRowsChangeNothing();
    void exportShowsTable();
    void csvRoundTrip();
    void refusedImportChangesNothing_data();
    void refusedImportChangesNothing();
    void oneUndoStepEach();
    void exportFollowsSort();
};

void TstTableTransfer::copyRowsHasHeader()
{
    Shown shown;
    QVERIFY(shown.ok);
    shown.selectRows(So0Row, So1Row);
    QString status;
    QVERIFY(TableTransfer::copySelection(shown.editor, &status));
    QCOMPARE(status, QStringLiteral("Copied 2 rows."));
    // The copied text ends its lines with a line break, and skipping empty parts drops the empty
    // piece after the last one. Two rows therefore give three lines: the titles and one line for
    // each row.
    const QStringList lines = QGuiApplication::clipboard()->text().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 3);
    const QStringList header = lines.at(0).split(QLatin1Char('\t'));
    QCOMPARE(header.at(C::PackageTypeColumn), title(shown, C::PackageTypeColumn));
    // A column with a unit carries it in its copied title, which is what lets a paste notice a
    // table shown in other units. A plain count such as the leads has the title alone.
    QCOMPARE(header.at(C::LengthColumn), title(shown, C::LengthColumn) + QStringLiteral(" [mil]"));
    QCOMPARE(header.at(C::LeadsColumn), title(shown, C::LeadsColumn));
    const QStringList so0 = lines.at(1).split(QLatin1Char('\t'));
    QCOMPARE(so0.at(C::LengthColumn), shown.text(So0Row, C::LengthColumn));
    QCOMPARE(so0.at(C::SubTypeColumn), shown.text(So0Row, C::SubTypeColumn));
}

void TstTableTransfer::rowsPastedBack()
{
    Shown shown;
    QVERIFY(shown.ok);
    // Taken before anything is pasted; the checks below compare places in this list with places in
    // the changed table.
    const QVector<QStringList> before = shown.table();
    shown.selectRows(So0Row, So1Row);
    QVERIFY(TableTransfer::copySelection(shown.editor));
    // New rows go below the selected row.
    shown.selectRows(Fp0Row, Fp0Row);
    QString status;
    QVERIFY2(TableTransfer::paste(shown.editor, nullptr, &status), qPrintable(status));
    QVERIFY2(status.startsWith(QStringLiteral("Paste rows: added 2 rows.")), qPrintable(status));
    const QVector<QStringList> after = shown.table();
    QCOMPARE(after.size(), RowCount + 2);
    // Everything up to and including the selected row is untouched. The two copies follow in their
    // copied order, and the row that stood right below the selection has moved down by two, from
    // Fp0Row + 1 to Fp0Row + 3.
    QCOMPARE(after.mid(0, Fp0Row + 1), before.mid(0, Fp0Row + 1));
    QCOMPARE(after.at(Fp0Row + 1), before.at(So0Row));
    QCOMPARE(after.at(Fp0Row + 2), before.at(So1Row));
    QCOMPARE(after.at(Fp0Row + 3), before.at(Bga0Row));
    QVERIFY(shown.changed());
}

void TstTableTransfer::rowsInOtherUnitsRefused()
{
    Shown shown;
    QVERIFY(shown.ok);
    const QVector<QStringList> before = shown.table();
    shown.selectRows(So0Row, So0Row);
    // Takes the copied text directly, without the clipboard, so it can be handed to pasteText
    // after the units have changed.
    const QString copied = TableTransfer::selectionText(shown.editor);
    QVERIFY(copied.contains(QStringLiteral("Length [mil]")));
    shown.editor.setUnits(BrimelGenerics::Units::UnitsEnum(1));
    Capture capture;
    QString status;
    QVERIFY(!TableTransfer::pasteText(shown.editor, copied, nullptr, &status));
    QVERIFY2(status.contains(QStringLiteral("the column \"Length\" is in mm here, not in mil.")), qPrintable(status));
    // Lengths are shown in the current unit, and the snapshot was taken in mil. Without going back
    // to the first unit the texts would differ even though no value changed.
    shown.editor.setUnits(BrimelGenerics::Units::UnitsEnum(0));
    QCOMPARE(shown.table(), before);
}

void TstTableTransfer::blockPastedBack()
{
    Shown shown;
    QVERIFY(shown.ok);
    // Two rows by the six columns from length to pitch, hence the 12 cells in the status. A block
    // smaller than whole rows is copied without a title line, as the check for the length title
    // shows.
    shown.selectCells(So0Row, C::LengthColumn, So1Row, C::PitchColumn);
    QString status;
    QVERIFY(TableTransfer::copySelection(shown.editor, &status));
    QCOMPARE(status, QStringLiteral("Copied 12 cells."));
    QVERIFY(!QGuiApplication::clipboard()->text().contains(title(shown, C::LengthColumn)));
    const QStringList so0 = shown.rowTexts(So0Row).mid(C::LengthColumn, 6);
    const QStringList so1 = shown.rowTexts(So1Row).mid(C::LengthColumn, 6);

    // A single selected cell is the top left corner of the pasted block. It spreads over six
    // columns and two rows from there, so the second copied row lands in Bga0Row, the row below,
    // and the row count stays as it was.
    shown.selectCells(Fp0Row, C::LengthColumn, Fp0Row, C::LengthColumn);
    QVERIFY2(TableTransfer::paste(shown.editor, nullptr, &status), qPrintable(status));
    QCOMPARE(status, QStringLiteral("Pasted 12 cells."));
    QCOMPARE(shown.rowTexts(Fp0Row).mid(C::LengthColumn, 6), so0);
    QCOMPARE(shown.rowTexts(Bga0Row).mid(C::LengthColumn, 6), so1);
    QCOMPARE(shown.editor.proxy()->rowCount(), int(RowCount));
}

void TstTableTransfer::refusedPasteChangesNothing_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("bad");
    QTest::addColumn<QString>("where");
    QTest::addColumn<QString>("why");
    // The pasted text has just one line, so the row number in the expected message is the place of
    // the target row in the table counted from one, not a line of the text.
    QTest::newRow("word in a count") << int(So1Row) << int(C::LeadsColumn) << "many" << "Row 2, column \"#Leads\""
                                     << "does not take this text";
    QTest::newRow("reversed interval") << int(So1Row) << int(C::LengthColumn) << "[5,1]"
                                       << "Row 2, column \"Length [mil]\"" << "lower bound";
    QTest::newRow("not an option") << int(So1Row) << int(C::SubTypeColumn) << "IC;Resistor"
                                   << "Row 2, column \"SubType\"" << "Resistor";
    // Here the value is an ordinary count; the refusal comes from the row, which takes no edits.
    QTest::newRow("locked row") << int(Soic16Row) << int(C::LeadsColumn) << "12" << "Row 3, column \"#Leads\""
                                << "cannot be edited";
}

void TstTableTransfer::refusedPasteChangesNothing()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QString, bad);
    QFETCH(QString, where);
    QFETCH(QString, why);
    Shown shown;
    QVERIFY(shown.ok);
    const QVector<QStringList> before = shown.table();
    Capture capture;
    // The good values before the bad one are not stored either.
    shown.selectCells(row, C::PackageTypeColumn, row, C::PackageTypeColumn);
    QStringList fields;
    // Builds one line from the package type column to the refused column. It starts with "SO-99",
    // a value the row does not hold, repeats the row's own texts in between and ends with the bad
    // one. Had the paste stored cells as it went, the table would now show "SO-99".
    for (int c = C::PackageTypeColumn; c <= column; ++c)
        fields << (c == column ? bad : c == C::PackageTypeColumn ? QStringLiteral("SO-99") : shown.text(row, c));
    QString status;
    QVERIFY(!TableTransfer::pasteText(shown.editor, fields.join(QLatin1Char('\t')) + "\n", nullptr, &status));
    QCOMPARE(shown.table(), before);
    QVERIFY(!shown.changed());
    // One box for the whole paste, with the same text the caller gets in status. The later count
    // of "Row " checks that it names a single cell.
    QCOMPARE(capture.boxes().size(), 1);
    QCOMPARE(capture.boxes().first(), status);
    QVERIFY2(status.contains(where + QStringLiteral(": ")), qPrintable(status));
    QVERIFY2(status.contains(why), qPrintable(status));
    QCOMPARE(status.count(QStringLiteral("Row ")), 1);
}

void TstTableTransfer::refusedRowsChangeNothing()
{
    Shown shown;
    QVERIFY(shown.ok);
    const QVector<QStringList> before = shown.table();
    shown.selectRows(So0Row, So1Row);
    QString text = TableTransfer::selectionText(shown.editor);
    // The second pasted row has a count that is no number.
    QStringList lines = text.split(QLatin1Char('\n'));
    // The first line holds the titles, so the second copied row is at index 2. Only its leads
    // field is spoiled; the row before it is good and must not be added either.
    QStringList so1 = lines.at(2).split(QLatin1Char('\t'));
    so1[C::LeadsColumn] = QStringLiteral("x1");
    lines[2] = so1.join(QLatin1Char('\t'));
    Capture capture;
    QString status;
    QVERIFY(!TableTransfer::pasteText(shown.editor, lines.join(QLatin1Char('\n')), nullptr, &status));
    QCOMPARE(shown.editor.proxy()->rowCount(), int(RowCount));
    QCOMPARE(shown.table(), before);
    QVERIFY(!shown.changed());
    QCOMPARE(capture.boxes().size(), 1);
    // For whole rows the number counts the pasted rows without the title line: the bad row is the
    // third line of the text but "Row 2" in the message.
    QVERIFY2(status.contains(QStringLiteral("Row 2, column \"#Leads\": ")), qPrintable(status));
}

void TstTableTransfer::exportShowsTable()
{
    Shown shown;
    QVERIFY(shown.ok);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("alpha.csv"));
    // The export follows the header as shown: the hidden title column is left out and the moved
    // leads column comes first. The first three titles are then leads, package type and
    // symmetrical.
    shown.editor.view()->horizontalHeader()->hideSection(C::TitleColumn);
    shown.editor.view()->horizontalHeader()->moveSection(C::LeadsColumn, 0);
    QString status;
    QVERIFY(TableTransfer::exportCsv(shown.editor, path, &status));
    QCOMPARE(status, QStringLiteral("Exported 5 rows to alpha.csv."));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The file starts with the three bytes of the UTF-8 byte order mark. They are cut off before
    // the lines are split, as otherwise the first title would not match.
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
    const QStringList lines = QString::fromUtf8(bytes.mid(3)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), RowCount + 1);
    QVERIFY2(lines.at(0).startsWith(title(shown, C::LeadsColumn) + QStringLiteral(",") + title(shown, C::PackageTypeColumn)
                                    + QStringLiteral(",") + title(shown, C::SymmetricalColumn)),
             qPrintable(lines.at(0)));
    QVERIFY(!lines.at(0).contains(title(shown, C::TitleColumn)));
    // Values as a file holds them: without the blanks around them and the unit the title names.
    QVERIFY2(lines.at(1).startsWith(shown.text(So0Row, C::LeadsColumn).trimmed() + QStringLiteral(",SO-8,")),
             qPrintable(lines.at(1)));
    // A list of entries and an interval are quoted where they hold a comma.
    QVERIFY2(lines.at(1).contains(QStringLiteral("\"[190, 200]\"")), qPrintable(lines.at(1)));

    // Written whole or not at all: a path that cannot be written leaves nothing.
    Capture capture;
    // The folders in this path do not exist, so the file cannot be created. The failure is
    // reported in one box.
    QVERIFY(!TableTransfer::exportCsv(shown.editor, dir.filePath(QStringLiteral("no/such/dir/x.csv")), &status));
    QCOMPARE(capture.boxes().size(), 1);
}

void TstTableTransfer::csvRoundTrip()
{
    Shown shown;
    QVERIFY(shown.ok);
    const QVector<QStringList> before = shown.table();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("alpha.csv"));
    QVERIFY(TableTransfer::exportCsv(shown.editor, path));
    // The exported file holds the whole table, and importing it adds those rows below this one
    // rather than replacing any.
    shown.selectRows(Fp0Row, Fp0Row);
    QString status;
    QVERIFY2(TableTransfer::importCsv(shown.editor, path, nullptr, &status), qPrintable(status));
    QVERIFY2(status.startsWith(QStringLiteral("Import alpha.csv: added 5 rows.")), qPrintable(status));
    const QVector<QStringList> after = shown.table();
    QCOMPARE(after.mid(0, Fp0Row + 1), before.mid(0, Fp0Row + 1));
    // The file's rows arrive in their own order: row 0 of the old table is now at Fp0Row + 1, row
    // 1 at Fp0Row + 2, and so on. The joined texts in the message show which cell differs.
    for (int row = 0; row < RowCount; ++row)
        QVERIFY2(after.at(Fp0Row + 1 + row) == before.at(row), qPrintable(QString::number(row) + ": " + after.at(Fp0Row + 1 + row).join("|") + " / " + before.at(row).join("|")));
    QCOMPARE(after.last(), before.last());
}

void TstTableTransfer::refusedImportChangesNothing_data()
{
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<QString>("where");
    QTest::newRow("bad count on line 3") << QByteArray("\"#Leads\",Length [mil]\r\n8,\r\nmany,5\r\n")
                                         << "Line 3, field 1";
    QTest::newRow("unknown column") << QByteArray("#Leads,Colour\r\n8,red\r\n") << "Line 1, field 2: the table has no column";
    QTest::newRow("other units") << QByteArray("#Leads,Length [mm]\r\n8,5\r\n")
                                 << "Line 1, field 2: the column \"Length\" is in mil here, not in mm.";
    // The quote that is still open at the end of the file is reported where it began, not where
    // the text ran out.
    QTest::newRow("unclosed quote") << QByteArray("#Leads\r\n8\r\n\"9\r\n") << "line 3, column 1";
    QTest::newRow("too many fields") << QByteArray("#Leads\n8\n9,10\n") << "Line 3 has 2 fields";
    // The byte FF cannot occur in UTF-8, so the file is refused while it is being decoded, before
    // there are any fields to name.
    QTest::newRow("not UTF-8") << QByteArray("#Leads\n\xFF\n") << "line 2, column 1";
    // A quoted line break is a field's; a cell takes none, as typing enters none.
    QTest::newRow("a quoted line break") << QByteArray("EDA Name,#Leads\n\"a\nb\",1\nc,x\n") << "Line 2, field 1";
}

void TstTableTransfer::refusedImportChangesNothing()
{
    QFETCH(QByteArray, csv);
    QFETCH(QString, where);
    Shown shown;
    QVERIFY(shown.ok);
    const QVector<QStringList> before = shown.table();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("in.csv"));
    QVERIFY(TestSupport::writeFile(path, csv));
    // Gives the import a place for its rows, so that a refusal comes from the file and not from a
    // missing selection.
    shown.selectRows(Fp0Row, Fp0Row);
    Capture capture;
    QString status;
    QVERIFY(!TableTransfer::importCsv(shown.editor, path, nullptr, &status));
    QCOMPARE(shown.table(), before);
    QVERIFY(!shown.changed());
    QCOMPARE(capture.boxes().size(), 1);
    QVERIFY2(status.contains(where), qPrintable(status));
}

void TstTableTransfer::oneUndoStepEach()
{
    Shown shown;
    QVERIFY(shown.ok);
    // Declared after shown, so it is destroyed first and its steps are gone before the editor they
    // work on.
    QUndoStack stack;
    shown.selectCells(So0Row, C::LengthColumn, So1Row, C::PitchColumn);
    QVERIFY(TableTransfer::copySelection(shown.editor));
    shown.selectCells(Fp0Row, C::LengthColumn, Fp0Row, C::LengthColumn);
    QVERIFY(TableTransfer::paste(shown.editor, &stack));
    QCOMPARE(stack.count(), 1);
    QCOMPARE(stack.undoText(), QStringLiteral("Paste 12 cells"));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("alpha.csv"));
    QVERIFY(TableTransfer::exportCsv(shown.editor, path));
    shown.selectRows(Fp0Row, Fp0Row);
    QVERIFY(TableTransfer::importCsv(shown.editor, path, &stack));
    QCOMPARE(stack.count(), 2);
    QCOMPARE(stack.undoText(), QStringLiteral("Import alpha.csv (5 rows)"));

    // Refused: no step, and nothing to redo.
    Capture capture;
    // Overwrites the file exported above, so the same path that was just imported now holds a
    // count that is no number.
    QVERIFY(TestSupport::writeFile(path, "#Leads\n8\nmany\n"));
    shown.selectRows(Fp0Row, Fp0Row);
    QVERIFY(!TableTransfer::importCsv(shown.editor, path, &stack));
    shown.selectCells(So0Row, C::LeadsColumn, So0Row, C::LeadsColumn);
    QVERIFY(!TableTransfer::pasteText(shown.editor, QStringLiteral("many\n"), &stack));
    QCOMPARE(stack.count(), 2);
    // The index equal to the count means that both steps are still done. A refused change that had
    // been pushed and then undone would leave a step to redo.
    QCOMPARE(stack.index(), 2);
    QVERIFY(!stack.canRedo());
    QCOMPARE(capture.boxes().size(), 2);
}

void TstTableTransfer::exportFollowsSort()
{
    Shown shown;
    QVERIFY(shown.ok);
    shown.editor.onRuleTableView_sortColumnRequest(C::LeadsColumn, 1);
    QAbstractItemModel* proxy = shown.editor.proxy();
    QStringList shownLeads;
    QStringList sourceLeads;
    for (int row = 0; row < proxy->rowCount(); ++row) {
        shownLeads << proxy->index(row, C::LeadsColumn).data().toString().trimmed();
        sourceLeads << shown.editor.model()->index(row, C::LeadsColumn).data().toString().trimmed();
    }
    // Makes sure that the sort really moved rows. If both orders were the same, an export in
    // source order would pass as well.
    QVERIFY(shownLeads != sourceLeads);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("alpha.csv"));
    QVERIFY(TableTransfer::exportCsv(shown.editor, path));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QString text;
    QVERIFY(DelimitedText::decodeUtf8(file.readAll(), text, nullptr));
    const DelimitedText::Rows rows = DelimitedText::parse(text, QLatin1Char(','), nullptr);
    QStringList exportedLeads;
    // Row 0 holds the titles. No column is hidden or moved in this test, so the column constant is
    // also the number of the field in the file.
    for (int row = 1; row < rows.size(); ++row)
        exportedLeads << rows.at(row).at(C::LeadsColumn).trimmed();
    QCOMPARE(exportedLeads, shownLeads);
}

QTEST_MAIN(TstTableTransfer)
#include "tst_tabletransfer.moc"
