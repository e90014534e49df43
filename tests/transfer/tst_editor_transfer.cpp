// The three editors as a host embeds them: a CSV export imported again gives the same cells (on the
// suites' fixture data, below a row of the table or into a supplier without rows, saved and read
// again), a refused import of the bundled data leaves the table and its change state as they were, a
// pasted block may not give two rows one name, and Ctrl+C / Ctrl+V in a view copy and paste as
// tab-separated text.
#include <classification_fixture.h>
#include <dprs_fixture.h>
#include <soldering_fixture.h>

#include <capture.h>
#include <testfiles.h>
#include <testhost.h>

#include <cmpclasseditor.h>
#include <dprseditor.h>
#include <ruletableeditor.h>
#include <ruletableitemdelegate.h>
#include <ruletablesortfilterproxymodel.h>
#include <ruletableview.h>
#include <solderingeditor.h>
#include <tabletransfer.h>
#include <delimitedtext.h>

#include <bcheckboxlist.h>
#include <gen_gui.h>
#include <kvx4_datadef.h>

#include <QApplication>
#include <QComboBox>
#include <QRegularExpression>
#include <QFile>
#include <QUndoStack>
#include <QClipboard>
#include <QItemSelectionModel>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest>
#include <functional>
#include <memory>

using namespace KVX4RuleTable;
using TestSupport::BundledRoot;
using TestSupport::Capture;
using TestSupport::Host;

namespace {

using Table = QVector<QStringList>;
using MakeEditor = std::function<RuleTableEditor*(QWidget* host)>;
// A data root made the service's root while it lives; false when it could not be made.
using MakeRoot = std::function<std::shared_ptr<void>(bool& valid)>;

template <typename Root>
MakeRoot rootOf()
{
    return [](bool& valid) {
        auto root = std::make_shared<Root>();
        valid = root->isValid();
        return std::shared_ptr<void>(root);
    };
}

// An editor as a host embeds it, on a data root of its own.
struct Embedded
{
    explicit Embedded(const MakeEditor& make, const MakeRoot& makeRoot = rootOf<BundledRoot>())
    {
        bool valid = false;
        root = makeRoot(valid);
        if (!valid)
            return;
        auto* layout = new QVBoxLayout(&host);
        editor = make(&host);
        layout->addWidget(editor);
        editor->setParent(static_cast<QWidget*>(&host));
        host.resize(1280, 800);
        host.show();
        ok = QTest::qWaitForWindowExposed(&host) && view() && view()->model();
    }
    RuleTableView* view() const { return editor->getCurrentView(); }
    QAbstractItemModel* proxy() const { return view()->model(); }
    // The shown cells. Left out: the classification title, which the table derives from the row's name, and
    // the row names, which rows imported next to the rows they came from cannot take (unless `withNames`).
    Table table(bool withNames = false) const
    {
        Table rows;
        for (int row = 0; row < proxy()->rowCount(); ++row) {
            QStringList texts;
            for (int column = 0; column < proxy()->columnCount(); ++column) {
                const QString title = proxy()->headerData(column, Qt::Horizontal).toString();
                const bool derived = title == QLatin1String("Title") || (!withNames && title == QLatin1String("Name"));
                texts << (derived ? QString() : proxy()->index(row, column).data().toString());
            }
            rows << texts;
        }
        return rows;
    }
    void select(int row, int column = -1)
    {
        QItemSelectionModel* selection = view()->selectionModel();
        if (column < 0) {
            selection->select(proxy()->index(row, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            selection->setCurrentIndex(proxy()->index(row, 0), QItemSelectionModel::NoUpdate);
            return;
        }
        view()->setSelectionBehavior(QAbstractItemView::SelectItems);
        selection->setCurrentIndex(proxy()->index(row, column), QItemSelectionModel::ClearAndSelect);
    }
    // The column under the title; -1 when there is none.
    int columnOf(const QString& title) const
    {
        for (int column = 0; column < proxy()->columnCount(); ++column) {
            if (proxy()->headerData(column, Qt::Horizontal).toString() == title)
                return column;
        }
        return -1;
    }
    // The table exported to `path`, and the rows of the file written; false, with `status` saying why, when
    // the export or the reading failed.
    bool exportTo(const QString& path, DelimitedText::Rows* rows, QString* status)
    {
        if (!TableTransfer::exportCsv(*editor, path, status))
            return false;
        QString csv;
        DelimitedText::Error error;
        if (DelimitedText::decodeUtf8(TestSupport::readFile(path), csv, &error))
            *rows = DelimitedText::parse(csv, QLatin1Char(','), &error);
        *status = error.toString();
        return error.isNull();
    }
    // The table exported to a CSV file and that file imported below the first row; "" when both worked,
    // else the status of the one that failed.
    QString exportAndImportBelowFirstRow()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("table.csv"));
        QString status;
        if (!TableTransfer::exportCsv(*editor, path, &status))
            return status;
        select(0);
        return TableTransfer::importCsv(*editor, path, nullptr, &status) ? QString() : status;
    }
    bool changed() { return editor->dataHasChanged(KVX4DataDef::SingleToneManager::GetInstance()->getActiveSupplierName()); }
    // Types `text` into the cell of the first row under the column `title`, as its cell editor commits it.
    QString typeInto(int row, const QString& title, const QString& text)
    {
        auto* delegate = qobject_cast<RuleTableItemDelegate*>(view()->itemDelegate());
        for (int column = 0; delegate && column < proxy()->columnCount(); ++column) {
            if (proxy()->headerData(column, Qt::Horizontal).toString() != title)
                continue;
            const QModelIndex source = view()->getProxyModel()->mapToSource(proxy()->index(row, column));
            const QString problem = delegate->typedTextProblem(source, text);
            if (problem.isEmpty())
                delegate->storeTypedText(source, text);
            return problem;
        }
        return QStringLiteral("no column ") + title;
    }

    std::shared_ptr<void> root;
    Host host;
    RuleTableEditor* editor = nullptr;
    bool ok = false;
};

} // namespace

Q_DECLARE_METATYPE(MakeEditor)
Q_DECLARE_METATYPE(MakeRoot)

namespace {

KVX4DataDef::SingleToneManager* service()
{
    return KVX4DataDef::SingleToneManager::GetInstance();
}

// The supplier `to` with the rule files of `from` without their rows, listed by the service.
bool addEmptySupplier(const QString& from, const QString& to)
{
    const QString root = service()->getDataRoot();
    return TestSupport::copySupplierWithoutRows(root, from, to) && service()->setDataRoot(root) == 0
        && service()->setActiveSupplierName(from) == 0;
}

} // namespace

class TstEditorTransfer : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { gui__x_windows_set_off(true); }
    void cleanup() { QApplication::closeAllWindows(); }

    void csvRoundTrip_data();
    void csvRoundTrip();
    void csvIntoSupplierWithoutRows_data();
    void csvIntoSupplierWithoutRows();
    void failedImportChangesNothing_data();
    void failedImportChangesNothing();
    void clipboardKeys();
    void pastedNamesTakenRefused_data();
    void pastedNamesTakenRefused();
    void pastedTitleWordIsText_data();
    void pastedTitleWordIsText();
    void csvTextsNeverFormulas_data();
    void csvTextsNeverFormulas();
    void importTakesWhatTypingTakes_data();
    void importTakesWhatTypingTakes();
    void pastedLineBreakRefused();
    void pasteCheckedAgainstTheRowItMakes();
    void bundledCountsImportAgain();
    void csvWritesPlainValues_data();
    void csvWritesPlainValues();
    void singleChoiceCellsTakeOneValue_data();
    void singleChoiceCellsTakeOneValue();
};

void editorRows(bool fixtures)
{
    QTest::addColumn<MakeEditor>("make");
    QTest::addColumn<MakeRoot>("root");
    const MakeEditor classification = [](QWidget* host) { return new CmpClassEditor(host); };
    const MakeEditor soldering = [](QWidget* host) { return new SolderingEditor(host); };
    const MakeEditor dprs = [](QWidget* host) { return new DprsEditor(host); };
    if (fixtures) {
        QTest::newRow("classification") << classification << rootOf<ClassificationFixture::FixtureRoot>();
        QTest::newRow("soldering") << soldering << rootOf<SolderingFixture::FixtureRoot>();
        QTest::newRow("dprs") << dprs << rootOf<DprsFixture::FixtureRoot>();
    } else {
        QTest::newRow("classification") << classification << rootOf<BundledRoot>();
        QTest::newRow("soldering") << soldering << rootOf<BundledRoot>();
        QTest::newRow("dprs") << dprs << rootOf<BundledRoot>();
    }
}

void TstEditorTransfer::csvRoundTrip_data()
{
    editorRows(true);
}

void TstEditorTransfer::csvIntoSupplierWithoutRows_data()
{
    QTest::addColumn<MakeEditor>("make");
    QTest::addColumn<MakeRoot>("root");
    QTest::addColumn<QString>("supplier");
    // (column, text) typed into the first row before the export: quotes, commas, ";" lists, non-ASCII.
    QTest::addColumn<QVector<QStringList>>("typed");
    QTest::newRow("classification")
        << MakeEditor([](QWidget* host) { return new CmpClassEditor(host); })
        << rootOf<ClassificationFixture::FixtureRoot>() << QString::fromLatin1(ClassificationFixture::kAlpha)
        << QVector<QStringList>{{"EDA Name", "*Möwe, \"8\"*"}, {"SubType", "IC;Diode"}};
    QTest::newRow("soldering")
        << MakeEditor([](QWidget* host) { return new SolderingEditor(host); })
        << rootOf<SolderingFixture::FixtureRoot>() << QString::fromLatin1(SolderingFixture::kBeta)
        << QVector<QStringList>{{"Name", "gw \"ä\", 1"}};
    QTest::newRow("dprs")
        << MakeEditor([](QWidget* host) { return new DprsEditor(host); })
        << rootOf<DprsFixture::FixtureRoot>() << QString::fromLatin1(DprsFixture::kAlpha)
        << QVector<QStringList>{{"Refdes", "R\"1\", µ*"}, {"EDA Name", "Ünïcode, \"x\""}};
}

void TstEditorTransfer::csvIntoSupplierWithoutRows()
{
    QFETCH(MakeEditor, make);
    QFETCH(MakeRoot, root);
    QFETCH(QString, supplier);
    QFETCH(QVector<QStringList>, typed);
    const QString empty = QStringLiteral("Empty");
    bool valid = false;
    const std::shared_ptr<void> data = root(valid);
    QVERIFY(valid);
    QVERIFY(addEmptySupplier(supplier, empty));
    const auto openRoot = [&](bool& ok) { return ok = true, data; };
    Table after;
    {
        Embedded shown(make, openRoot);
        QVERIFY(shown.ok);
        for (const QStringList& cell : typed) {
            const QString problem = shown.typeInto(0, cell.at(0), cell.at(1));
            QVERIFY2(problem.isEmpty(), qPrintable(cell.join(QLatin1String(": ")) + QLatin1String(": ") + problem));
        }
        const Table before = shown.table(true);
        QVERIFY(before.size() >= 2);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("table.csv"));
        QString status;
        QVERIFY2(TableTransfer::exportCsv(*shown.editor, path, &status), qPrintable(status));

        QCOMPARE(service()->setActiveSupplierName(empty), 0);
        emit shown.host.setSupplierRequest(empty);
        QCOMPARE(shown.proxy()->rowCount(), 0);
        QUndoStack* stack = shown.view()->getRuleTableModel()->undoStack();
        QVERIFY(stack);
        QVERIFY2(TableTransfer::importCsv(*shown.editor, path, stack, &status), qPrintable(status));
        QVERIFY2(!status.contains(QStringLiteral("names were taken")), qPrintable(status));
        after = shown.table(true);
        QCOMPARE(after.size(), before.size());
        for (int row = 0; row < before.size(); ++row)
            QCOMPARE(after.at(row).join(QLatin1Char('|')), before.at(row).join(QLatin1Char('|')));
        QVERIFY(shown.changed());

        // One step: undone, the supplier has no rows and no change again; redone, the rows are back.
        QCOMPARE(stack->count(), 1);
        stack->undo();
        QCOMPARE(shown.proxy()->rowCount(), 0);
        QVERIFY(!shown.changed());
        stack->redo();
        QCOMPARE(shown.table(true), after);

        QVERIFY(QObject::connect(&shown.host, SIGNAL(saveSupplierRequest(const QString&)), shown.editor,
                                 SLOT(saveSupplierRequestSlot(const QString&))));
        emit shown.host.saveSupplierRequest(empty);
        QVERIFY(!service()->hasUnsavedData(empty));
        shown.host.close();
    }

    // Read again from its files, the supplier shows the same cells.
    QCOMPARE(service()->setDataRoot(service()->getDataRoot()), 0);
    QCOMPARE(service()->setActiveSupplierName(empty), 0);
    Embedded reread(make, openRoot);
    QVERIFY(reread.ok);
    emit reread.host.setSupplierRequest(empty);
    QCOMPARE(reread.table(true), after);
}

void TstEditorTransfer::failedImportChangesNothing_data()
{
    editorRows(false);
}

void TstEditorTransfer::csvRoundTrip()
{
    QFETCH(MakeEditor, make);
    QFETCH(MakeRoot, root);
    Embedded shown(make, root);
    QVERIFY(shown.ok);
    const Table before = shown.table();
    QVERIFY(before.size() >= 2);
    // Imported below the first row: the whole table again between its first and its second row.
    const QString status = shown.exportAndImportBelowFirstRow();
    QVERIFY2(status.isEmpty(), qPrintable(status));
    const Table after = shown.table();
    QCOMPARE(after.size(), 2 * before.size());
    QCOMPARE(after.first(), before.first());
    for (int row = 0; row < before.size(); ++row)
        QVERIFY2(after.at(1 + row) == before.at(row), qPrintable(QString::number(row) + ": " + after.at(1 + row).join("|") + " / " + before.at(row).join("|") + " " + status));
    QCOMPARE(after.mid(1 + before.size()), before.mid(1));
    QVERIFY(shown.changed());
}

void TstEditorTransfer::failedImportChangesNothing()
{
    QFETCH(MakeEditor, make);
    QFETCH(MakeRoot, root);
    Embedded shown(make, root);
    QVERIFY(shown.ok);
    const Table before = shown.table();
    QVERIFY(!shown.changed());
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("table.csv"));
    QVERIFY(TableTransfer::exportCsv(*shown.editor, path));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray exported = file.readAll();
    file.close();
    const int fields = exported.left(exported.indexOf('\n')).count(',') + 1;
    const int lastLine = before.size() + 2;
    shown.select(0);

    // A line no cell takes, after every row of the table: the rows added before it go again. (The
    // bundled data also holds shown texts no cell takes typed, which may end the import earlier.)
    QByteArray bad = exported;
    for (int field = 0; field < fields; ++field)
        bad += (field > 0 ? ",\"[9,1]\"" : "\"[9,1]\"");
    QVERIFY(TestSupport::writeFile(path, bad + "\r\n"));
    {
        Capture capture;
        QString status;
        QVERIFY(!TableTransfer::importCsv(*shown.editor, path, nullptr, &status));
        QVERIFY2(status.contains(QRegularExpression(QStringLiteral("\\nLine \\d+, field \\d+ \\(\""))),
                 qPrintable(status));
        QCOMPARE(capture.boxes(), QStringList{status});
        QCOMPARE(shown.table(), before);
        QVERIFY(!shown.changed());
    }

    // A file that cannot be read is not read at all.
    QVERIFY(TestSupport::writeFile(path, exported + "x\"y\r\n"));
    {
        Capture capture;
        QString status;
        QVERIFY(!TableTransfer::importCsv(*shown.editor, path, nullptr, &status));
        QVERIFY2(status.contains(QStringLiteral("line %1, column 2").arg(lastLine)), qPrintable(status));
        QCOMPARE(capture.boxes().size(), 1);
        QCOMPARE(shown.table(), before);
    }
}

void TstEditorTransfer::clipboardKeys()
{
    Embedded shown([](QWidget* host) { return new CmpClassEditor(host); });
    QVERIFY(shown.ok);
    QApplication::setActiveWindow(&shown.host);
    shown.view()->setFocus();
    const QModelIndex first = shown.proxy()->index(0, 0);
    const QModelIndex second = shown.proxy()->index(1, 0);
    QVERIFY(first.data().toString() != second.data().toString());

    shown.select(0, 0);
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(shown.view(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), TableTransfer::selectionText(*shown.editor));
    QCOMPARE(QGuiApplication::clipboard()->text(), first.data().toString() + QStringLiteral("\n"));

    shown.select(1, 0);
    QTest::keyClick(shown.view(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(second.data().toString(), first.data().toString());
    QVERIFY(shown.changed());
}

void TstEditorTransfer::pastedNamesTakenRefused_data()
{
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("named");
    QTest::newRow("one new name twice") << "zz\nzz\n" << "zz";
    QTest::newRow("the name of a row below") << "zz\nyy\n" << "";
}

// A block pasted into the "Name" cells of the first two rows may not give two rows one name: refused
// whole, with the name, nothing changed.
void TstEditorTransfer::pastedNamesTakenRefused()
{
    QFETCH(QString, pasted);
    QFETCH(QString, named);
    Embedded shown([](QWidget* host) { return new SolderingEditor(host); }, rootOf<SolderingFixture::FixtureRoot>());
    QVERIFY(shown.ok);
    const int nameColumn = shown.columnOf(QStringLiteral("Name"));
    QVERIFY(nameColumn >= 0);
    // The second case: the first row takes the name the row after the block has.
    const QString below = shown.proxy()->index(2, nameColumn).data().toString();
    if (named.isEmpty()) {
        pasted = below + QStringLiteral("\nyy\n");
        named = below;
    }
    const Table before = shown.table(true);
    shown.select(0, nameColumn);
    shown.view()->selectionModel()->select(shown.proxy()->index(1, nameColumn), QItemSelectionModel::Select);
    Capture capture;
    QString status;
    const bool pastedOk = TableTransfer::pasteText(*shown.editor, pasted, nullptr, &status);
    QVERIFY(!pastedOk);
    QVERIFY2(status.contains(QStringLiteral("\"%1\" is taken").arg(named)), qPrintable(status));
    QCOMPARE(capture.boxes(), QStringList{status});
    QVERIFY2(capture.lines().filter(QStringLiteral("INTERNAL")).isEmpty(), qPrintable(capture.lines().join('\n')));
    QCOMPARE(shown.table(true), before);
    QVERIFY(!shown.changed());
}

void TstEditorTransfer::pastedTitleWordIsText_data()
{
    QTest::addColumn<QString>("pasted");
    QTest::newRow("a title") << "#Leads";
    QTest::newRow("a title and a line end") << "#Leads\n";
}

// A single word that is a column title, pasted into a text cell, is that cell's text: a block is rows with
// titles only when its first line names the columns and rows follow.
void TstEditorTransfer::pastedTitleWordIsText()
{
    QFETCH(QString, pasted);
    Embedded shown([](QWidget* host) { return new CmpClassEditor(host); });
    QVERIFY(shown.ok);
    const int textColumn = shown.columnOf(QStringLiteral("EDA Name"));
    QVERIFY(textColumn >= 0);
    const int rows = shown.proxy()->rowCount();
    shown.select(0, textColumn);
    QString status;
    QVERIFY2(TableTransfer::pasteText(*shown.editor, pasted, nullptr, &status), qPrintable(status));
    QCOMPARE(shown.proxy()->index(0, textColumn).data().toString(), QStringLiteral("#Leads"));
    QCOMPARE(shown.proxy()->rowCount(), rows);
    QVERIFY(shown.changed());
}

void TstEditorTransfer::csvTextsNeverFormulas_data()
{
    QTest::addColumn<MakeEditor>("make");
    QTest::addColumn<MakeRoot>("root");
    QTest::addColumn<QString>("title");
    QTest::newRow("classification") << MakeEditor([](QWidget* host) { return new CmpClassEditor(host); })
                                    << rootOf<ClassificationFixture::FixtureRoot>() << "EDA Name";
    QTest::newRow("soldering") << MakeEditor([](QWidget* host) { return new SolderingEditor(host); })
                               << rootOf<SolderingFixture::FixtureRoot>() << "Name";
    QTest::newRow("dprs") << MakeEditor([](QWidget* host) { return new DprsEditor(host); })
                          << rootOf<DprsFixture::FixtureRoot>() << "EDA Name";
}

// Text cells that a spreadsheet would evaluate as formulas are exported with a leading apostrophe, which
// the import removes again: the texts come back as they were. Numbers (a negative one too) are not escaped.
void TstEditorTransfer::csvTextsNeverFormulas()
{
    QFETCH(MakeEditor, make);
    QFETCH(MakeRoot, root);
    QFETCH(QString, title);
    Embedded shown(make, root);
    QVERIFY(shown.ok);
    const QStringList formulas{"=cmd|' /C calc'!A0", "=HYPERLINK(\"http://example.invalid\")", "@SUM(1+1)", "+1+2",
                               "-x", "'=quoted", "plain"};
    const int textColumn = shown.columnOf(title);
    QVERIFY(textColumn >= 0);
    // Rows enough for every text, then each text typed into a row that takes it (a locked row does not).
    while (shown.proxy()->rowCount() < 2 * formulas.size()) {
        shown.select(0);
        QVERIFY(shown.view()->copySelectedRows().done);
    }
    QMap<int, QString> typed;
    for (int row = 0, next = 0; row < shown.proxy()->rowCount() && next < formulas.size(); ++row) {
        if (shown.typeInto(row, title, formulas.at(next)).isEmpty())
            typed.insert(row, formulas.at(next++));
    }
    QCOMPARE(typed.size(), formulas.size());
    for (auto it = typed.cbegin(); it != typed.cend(); ++it)
        QCOMPARE(shown.proxy()->index(it.key(), textColumn).data().toString(), it.value());

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("table.csv"));
    QString status;
    DelimitedText::Rows written;
    QVERIFY2(shown.exportTo(path, &written, &status), qPrintable(status));
    const int field = int(written.first().indexOf(title));
    QVERIFY(field >= 0);
    for (auto it = typed.cbegin(); it != typed.cend(); ++it)
        QCOMPARE(written.at(1 + it.key()).at(field), it.value() == QLatin1String("plain") ? it.value() : "'" + it.value());
    // Only the text column is escaped.
    for (const QStringList& line : written.mid(1)) {
        for (int each = 0; each < line.size(); ++each)
            QVERIFY2(each == field || !line.at(each).startsWith('\''), qPrintable(line.join(',')));
    }

    // Imported below the first row, the texts come back as they were (rows imported beside the rows they
    // came from take names of their own: a name is not imported).
    shown.select(0);
    const int before = shown.proxy()->rowCount();
    QVERIFY2(TableTransfer::importCsv(*shown.editor, path, nullptr, &status), qPrintable(status));
    QCOMPARE(shown.proxy()->rowCount(), 2 * before);
    if (title == QLatin1String("Name"))
        return;
    for (auto it = typed.cbegin(); it != typed.cend(); ++it)
        QCOMPARE(shown.proxy()->index(1 + it.key(), textColumn).data().toString(), it.value());
}

void TstEditorTransfer::importTakesWhatTypingTakes_data()
{
    QTest::addColumn<QByteArray>("file");
    // Parts of the refusal; empty: the file imports, adding `rows` rows.
    QTest::addColumn<QStringList>("refusal");
    QTest::addColumn<int>("rows");
    QTest::newRow("a column named twice") << QByteArray("EDA Name,EDA Name\na,b\n")
                                          << QStringList{"field 2", "\"EDA Name\"", "twice"} << 0;
    QTest::newRow("a NUL in a field") << QByteArray("EDA Name\nab\0c\n", sizeof "EDA Name\nab\0c\n" - 1)
                                      << QStringList{"Line 2, field 1", "control character"} << 0;
    QTest::newRow("a quoted line break in a text") << QByteArray("EDA Name\n\"a\nb\"\n")
                                                   << QStringList{"Line 2, field 1", "line break"} << 0;
    QTest::newRow("UTF-8 cut off at the end") << QByteArray("EDA Name\n*ab\xC3")
                                              << QStringList{"line 2, column 4", "UTF-8"} << 0;
    QTest::newRow("UTF-8 cut off before a line end") << QByteArray("EDA Name\n*ab\xC3\n")
                                                     << QStringList{"line 2, column 4", "UTF-8"} << 0;
    QTest::newRow("every refused field listed") << QByteArray("#Leads,EDA Name\nx,a\n5,b\n1.5,\"c\nd\"\n")
                                                << QStringList{"Line 2, field 1", "Line 4, field 1", "Line 4, field 2"}
                                                << 0;
    QTest::newRow("blank lines of a one-column file") << QByteArray("EDA Name\nq1\n\nq2\n\n") << QStringList() << 2;
}

// An imported value goes by the rules of typing: what typing cannot enter is refused with its line and
// field, nothing changed; blank lines are no rows.
void TstEditorTransfer::importTakesWhatTypingTakes()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, refusal);
    QFETCH(int, rows);
    Embedded shown([](QWidget* host) { return new CmpClassEditor(host); }, rootOf<ClassificationFixture::FixtureRoot>());
    QVERIFY(shown.ok);
    const Table before = shown.table(true);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("rows.csv"));
    QVERIFY(TestSupport::writeFile(path, file));
    shown.select(0);
    QString status;
    Capture capture;
    const bool imported = TableTransfer::importCsv(*shown.editor, path, nullptr, &status);
    if (refusal.isEmpty()) {
        QVERIFY2(imported, qPrintable(status));
        QCOMPARE(shown.proxy()->rowCount(), before.size() + rows);
        return;
    }
    QVERIFY(!imported);
    for (const QString& part : refusal)
        QVERIFY2(status.contains(part), qPrintable(status));
    QVERIFY2(capture.lines().filter(QStringLiteral("INTERNAL")).isEmpty(), qPrintable(capture.lines().join('\n')));
    QCOMPARE(shown.table(true), before);
    QVERIFY(!shown.changed());
}

// A line break pasted into a text cell is refused as typing refuses it; a long refused value is cut in the
// message.
void TstEditorTransfer::pastedLineBreakRefused()
{
    Embedded shown([](QWidget* host) { return new CmpClassEditor(host); }, rootOf<ClassificationFixture::FixtureRoot>());
    QVERIFY(shown.ok);
    const int textColumn = shown.columnOf(QStringLiteral("EDA Name"));
    QVERIFY(textColumn >= 0);
    const Table before = shown.table(true);
    shown.select(0, textColumn);
    QString status;
    QVERIFY(!TableTransfer::pasteText(*shown.editor, QStringLiteral("\"a\nb\""), nullptr, &status));
    QVERIFY2(status.contains(QStringLiteral("line break")), qPrintable(status));
    QCOMPARE(shown.table(true), before);

    const QString huge = QStringLiteral("\"x\n") + QString(100000, QLatin1Char('y')) + QLatin1Char('"');
    QVERIFY(!TableTransfer::pasteText(*shown.editor, huge, nullptr, &status));
    QVERIFY2(status.size() < 1000, qPrintable(status.left(200)));
    QCOMPARE(shown.table(true), before);
    QVERIFY(!shown.changed());
}

// A pasted block is checked against the row as the paste makes it: a new lead type that rules out a cell
// pasted after it refuses the paste whole, nothing changed, instead of dropping that cell's value.
void TstEditorTransfer::pasteCheckedAgainstTheRowItMakes()
{
    Embedded shown([](QWidget* host) { return new SolderingEditor(host); }, rootOf<SolderingFixture::FixtureRoot>());
    QVERIFY(shown.ok);
    const int leadType = shown.columnOf(QStringLiteral("LeadType"));
    const int extLeadForm = shown.columnOf(QStringLiteral("ExtLeadForm"));
    QCOMPARE(extLeadForm, leadType + 1);
    int row = -1;
    for (int each = 0; each < shown.proxy()->rowCount() && row < 0; ++each) {
        if (shown.proxy()->index(each, leadType).data().toString() == QLatin1String("N")
            && shown.proxy()->index(each, extLeadForm).data().toString() == QLatin1String("Concave"))
            row = each;
    }
    QVERIFY(row >= 0);
    const Table before = shown.table(true);
    shown.select(row, leadType);
    QString status;
    Capture capture;
    QVERIFY2(!TableTransfer::pasteText(*shown.editor, QStringLiteral("A\tConcave"), nullptr, &status), qPrintable(status));
    QVERIFY2(status.contains(QStringLiteral("ExtLeadForm")), qPrintable(status));
    QCOMPARE(shown.table(true), before);
    QVERIFY(!shown.changed());

    // A value the new lead type takes is pasted with it.
    QVERIFY2(TableTransfer::pasteText(*shown.editor, QStringLiteral("A\tButt"), nullptr, &status), qPrintable(status));
    QCOMPARE(shown.proxy()->index(row, leadType).data().toString(), QStringLiteral("A"));
    QCOMPARE(shown.proxy()->index(row, extLeadForm).data().toString(), QStringLiteral("Butt"));
}

// The count cells of the bundled classification tables, lists and intervals among them, type back as they
// are shown: their export imports again with the same counts.
void TstEditorTransfer::bundledCountsImportAgain()
{
    Embedded shown([](QWidget* host) { return new CmpClassEditor(host); });
    QVERIFY(shown.ok);
    const QList<int> counts{shown.columnOf(QStringLiteral("#Leads")), shown.columnOf(QStringLiteral("Leaded Sides"))};
    QVERIFY(!counts.contains(-1));
    const int rows = shown.proxy()->rowCount();
    QStringList before;
    for (int row = 0; row < rows; ++row)
        for (int column : counts)
            before << shown.proxy()->index(row, column).data().toString();
    QVERIFY2(before.filter(QStringLiteral(";")).size() > 0 && before.filter(QStringLiteral(", ")).size() > 0,
             "the bundled counts hold lists and intervals");
    const QString status = shown.exportAndImportBelowFirstRow();
    QVERIFY2(status.isEmpty(), qPrintable(status));
    QCOMPARE(shown.proxy()->rowCount(), 2 * rows);
    QStringList imported;
    for (int row = 1; row <= rows; ++row)
        for (int column : counts)
            imported << shown.proxy()->index(row, column).data().toString();
    QCOMPARE(imported, before);
}

void TstEditorTransfer::csvWritesPlainValues_data()
{
    editorRows(true);
}

// A value is written as a file holds it: no blanks around it, and no unit where the title names it.
void TstEditorTransfer::csvWritesPlainValues()
{
    QFETCH(MakeEditor, make);
    QFETCH(MakeRoot, root);
    Embedded shown(make, root);
    QVERIFY(shown.ok);
    QTemporaryDir dir;
    QString status;
    DelimitedText::Rows written;
    QVERIFY2(shown.exportTo(dir.filePath(QStringLiteral("table.csv")), &written, &status), qPrintable(status));
    QVERIFY(written.size() > 1);
    int lengths = 0;
    for (int field = 0; field < written.first().size(); ++field) {
        const bool length = written.first().at(field).endsWith(QLatin1String("[mil]"));
        lengths += length;
        for (const QStringList& line : written.mid(1)) {
            const QString value = line.value(field);
            QVERIFY2(value == value.trimmed(), qPrintable(written.first().at(field) + ": \"" + value + '"'));
            QVERIFY2(!length || !value.endsWith(QLatin1String("mil")), qPrintable(value));
        }
    }
    QVERIFY(lengths > 0);
}

void TstEditorTransfer::singleChoiceCellsTakeOneValue_data()
{
    QTest::addColumn<MakeEditor>("make");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("pasted");
    const MakeEditor classification = [](QWidget* host) { return new CmpClassEditor(host); };
    const MakeEditor dprs = [](QWidget* host) { return new DprsEditor(host); };
    QTest::newRow("classification SYMMETRICAL") << classification << "SYMMETRICAL" << "Yes;No";
    QTest::newRow("classification JEDEC") << classification << "JEDEC" << "so;xd";
    QTest::newRow("dprs Shadowed") << dprs << "Shadowed" << "Yes;No";
}

// A cell that holds one choice (a rule's value, a row's base type) opens a box to pick one, and a paste of
// two is refused, nothing changed.
void TstEditorTransfer::singleChoiceCellsTakeOneValue()
{
    QFETCH(MakeEditor, make);
    QFETCH(QString, title);
    QFETCH(QString, pasted);
    Embedded shown(make);
    QVERIFY(shown.ok);
    const int column = shown.columnOf(title);
    QVERIFY(column >= 0);
    int row = 0;
    while (row < shown.proxy()->rowCount() && !(shown.proxy()->flags(shown.proxy()->index(row, column)) & Qt::ItemIsEditable))
        ++row;
    QVERIFY(row < shown.proxy()->rowCount());
    const QModelIndex index = shown.proxy()->index(row, column);
    shown.view()->setCurrentIndex(index);
    shown.view()->edit(index);
    QWidget* editor = shown.view()->indexWidget(index);
    QVERIFY(qobject_cast<QComboBox*>(editor));
    QVERIFY(!qobject_cast<BCheckBoxList*>(editor));
    QTest::keyClick(editor, Qt::Key_Escape);

    const Table before = shown.table(true);
    shown.select(row, column);
    QString status;
    QVERIFY2(!TableTransfer::pasteText(*shown.editor, pasted, nullptr, &status), qPrintable(status));
    QCOMPARE(shown.table(true), before);
    QVERIFY(!shown.changed());
}

QTEST_MAIN(TstEditorTransfer)
#include "tst_editor_transfer.moc"
