// The editors' row and edit actions through the views' keys: Delete, Insert and Ctrl+D on the selected
// rows, Ctrl+Z, Ctrl+Shift+Z and Ctrl+Y; the actions' enabled states, texts and status messages; locked
// rows refusing a deletion of several rows; the soldering editor's deleted rows coming back at every
// level; the change marks when undoing back to the saved rows; Discard leaving no steps; the keys kept
// by a line edit of the editor; a table without rows.
#include "undo_fixture.h"
#include <testhost.h>
#include <testmanagers.h>

#include <editoractions.h>
#include <kvx4_componentclassificationwidgets.h>
#include <kvx4_datadef.h>
#include <kvx4_solderingwidgets.h>
#include <ruletablemanager.h>
#include <ruletablemodel.h>
#include <ruletablesortfilterproxymodel.h>
#include <ruletableview.h>
#include <tabletransfer.h>

#include <filterpopup.h>
#include <gen_services.h>
#include <testfiles.h>

#include <QAction>
#include <QClipboard>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QMessageBox>
#include <QSignalSpy>
#include <QUndoStack>
#include <QScrollBar>
#include <QAbstractAnimation>
#include <QtTest>

using namespace KVX4RuleTable;
using TestSupport::BoxAnswerer;
using TestSupport::BundledRoot;
using TestSupport::Host;
using TestSupport::rowNames;
using UndoFixture::Rows;

// Each test and each data row gets its own data root and host from init, then makes its editor
// with makeEditor; the helpers below reach through that editor and must not be used earlier.
// Helpers take rows of the source model and translate them to view rows themselves, so a test can
// use one row number for the manager's lists and for the selection.
class TstUndoActions : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { gui__x_windows_set_off(true); }
    void init();
    void cleanup();

    void shortcuts_data();
    void shortcuts();
    void deleteKeyAndCtrlZInView_data();
    void deleteKeyAndCtrlZInView();
    void enabledStatesAndTexts();
    void transferActions();
    void severalRowsDeletedAsOneStep();
    void lockedRowRefusesTheWholeDeletion();
    void newRowsSelectedAndInView_data();
    void newRowsSelectedAndInView();
    void solderingRowBackAtEveryLevel();
    void undoToSavedRowsClearsMarks();
    void discardLeavesNoSteps();
    void typingInAnOpenCellIsAStepOfItsOwn();
    void actionKeysOutsideViews_data();
    void actionKeysOutsideViews();
    void tableWithoutRows_data();
    void tableWithoutRows();

private:
    // Passing true makes the soldering editor; the default is the classification editor.
    void makeEditor(bool soldering = false);
    RuleTableView* view() const { return mEditor->getCurrentView(); }
    RuleTableModel* model() const { return view()->getRuleTableModel(); }
    RuleTableManager& manager() const { return *model()->getRuleTableManager(); }
    QAction* action(EditorActions::Action which) const { return mEditor->editorActions()->action(which); }
    // The view row of a source row.
    int shown(int sourceRow) const;
    // The first editable source rows, `count` of them.
    QList<int> editableRows(int count) const;
    int lockedRow() const;
    void selectRows(const QList<int>& sourceRows);
    void key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // Every table's rows as text, once their lists are checked to be in step with the rows.
    Rows allTables() const;
    // The number of the edited column is written to `column` when a pointer is given.
    bool editListCell(int row, int* column = nullptr);

    // The order matters: members are destroyed from the last to the first, so the editor goes
    // before the host that is its parent, and the data root goes last. cleanup resets them in the
    // same order.
    std::unique_ptr<BundledRoot> mRoot;
    std::unique_ptr<Host> mHost;
    std::unique_ptr<RuleTableEditor> mEditor;
};

void TstUndoActions::init()
{
    mRoot = std::make_unique<BundledRoot>();
    QVERIFY(mRoot->isValid());
    mHost = std::make_unique<Host>();
}

void TstUndoActions::cleanup()
{
    // There is no editor if a test stopped before makeEditor.
    if (mEditor)
        mEditor->applyEditorData();
    // The editor is a child of the host and is also owned by this pointer. Were the host deleted
    // first, it would delete the editor as its child, and the pointer would then delete it a
    // second time.
    mEditor.reset();
    mHost.reset();
    mRoot.reset();
}

void TstUndoActions::makeEditor(bool soldering)
{
    if (soldering)
        mEditor = std::make_unique<SolderingEditor>();
    else
        mEditor = std::make_unique<CmpClassEditor>();
    mEditor->setParent(mHost.get());
    // Connected by signature text, which is matched when the test runs, so a changed signature
    // shows up as a warning and a save that does not happen, not as a build error. Tests save by
    // emitting this signal from the host.
    connect(mHost.get(), SIGNAL(saveSupplierRequest(const QString&)), mEditor.get(),
            SLOT(saveSupplierRequestSlot(const QString&)));
    mEditor->resize(1280, 800);
    mEditor->show();
    QVERIFY(QTest::qWaitForWindowExposed(mEditor.get()));
    QCoreApplication::processEvents();
    // Tests pick several rows, so the bundled table has to hold more than five.
    QVERIFY(view() && model() && model()->rowCount() > 5);
}

// A source row that the proxy filters out maps to an invalid index, and the result is then -1.
int TstUndoActions::shown(int sourceRow) const
{
    auto* proxy = static_cast<QAbstractProxyModel*>(view()->model());
    return proxy->mapFromSource(model()->index(sourceRow, 0)).row();
}

// The manager's conditions stand in the same order as the model's source rows, so an index into
// the list is a row number. The result is ascending and shorter than `count` when there are not
// enough editable rows.
QList<int> TstUndoActions::editableRows(int count) const
{
    QList<int> rows;
    const ConditionList& conditions = manager().getConditions();
    for (int row = 0; row < conditions.size() && rows.size() < count; ++row) {
        if (conditions.at(row)->isEditable())
            rows << row;
    }
    return rows;
}

// The first row that takes no edits, or -1 when each row is editable; callers check for that
// before using it.
int TstUndoActions::lockedRow() const
{
    const ConditionList& conditions = manager().getConditions();
    for (int row = 0; row < conditions.size(); ++row) {
        if (!conditions.at(row)->isEditable())
            return row;
    }
    return -1;
}

// Shortcuts work only in the active window and near the focus, so both are set here before the
// selection is made. Rows are added one at a time, which allows selections with gaps.
void TstUndoActions::selectRows(const QList<int>& sourceRows)
{
    QApplication::setActiveWindow(mEditor.get());
    view()->setFocus();
    view()->clearSelection();
    for (int row : sourceRows)
        view()->selectionModel()->select(view()->model()->index(shown(row), 0),
                                         QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

// The focus is set again for each key, since an action or a box may have moved it. The click goes
// to the view, while the actions belong to the editor around it.
void TstUndoActions::key(int key, Qt::KeyboardModifiers modifiers)
{
    QApplication::setActiveWindow(mEditor.get());
    view()->setFocus();
    QTest::keyClick(view(), Qt::Key(key), modifiers);
}

Rows TstUndoActions::allTables() const
{
    // If the manager's lists disagree with the rows, a single marker row is returned instead.
    // Comparing it with a real table fails, and the output names the reason.
    if (!UndoFixture::listsInStep(manager()))
        return Rows{UndoFixture::RowCopy{QStringLiteral("<lists out of step>"), {}}};
    return UndoFixture::tableRows(manager(), *model());
}

bool TstUndoActions::editListCell(int row, int* editedColumn)
{
    return UndoFixture::setOtherOption(*view(), row, {}, 0, editedColumn);
}

// The keys are written in the portable form that QKeySequence::toString gives by default, so "Ins"
// and "Del" hold on a translated system too. Several shortcuts are joined with a comma, and an
// action without any gives an empty text, as for export and import.
void TstUndoActions::shortcuts_data()
{
    QTest::addColumn<int>("action");
    QTest::addColumn<QString>("keys");
    QTest::newRow("new row") << int(EditorActions::NewRow) << "Ins";
    QTest::newRow("copy row") << int(EditorActions::CopyRow) << "Ctrl+D";
    QTest::newRow("delete rows") << int(EditorActions::DeleteRows) << "Del";
    QTest::newRow("undo") << int(EditorActions::Undo) << "Ctrl+Z";
    QTest::newRow("redo") << int(EditorActions::Redo) << "Ctrl+Shift+Z, Ctrl+Y";
    QTest::newRow("copy") << int(EditorActions::Copy) << "Ctrl+C";
    QTest::newRow("paste") << int(EditorActions::Paste) << "Ctrl+V";
    QTest::newRow("export") << int(EditorActions::ExportCsv) << "";
    QTest::newRow("import") << int(EditorActions::ImportCsv) << "";
}

void TstUndoActions::shortcuts()
{
    QFETCH(int, action);
    QFETCH(QString, keys);
    makeEditor();
    // The fetched value hides the member function of the same name, hence `this->`.
    QAction* found = this->action(EditorActions::Action(action));
    QStringList texts;
    for (const QKeySequence& sequence : found->shortcuts())
        texts << sequence.toString();
    QCOMPARE(texts.join(QStringLiteral(", ")), keys);
    // In the editor and every child of it, the views included.
    QCOMPARE(found->shortcutContext(), Qt::WidgetWithChildrenShortcut);
    // The action is added to the editor alone. Its context covers the children, so a key pressed
    // in a view still reaches it.
    QVERIFY(mEditor->actions().contains(found));
    QVERIFY(!view()->actions().contains(found));
}

void TstUndoActions::deleteKeyAndCtrlZInView_data()
{
    QTest::addColumn<int>("redoKey");
    QTest::addColumn<int>("redoModifiers");
    QTest::newRow("Ctrl+Shift+Z") << int(Qt::Key_Z) << int(Qt::ControlModifier | Qt::ShiftModifier);
    QTest::newRow("Ctrl+Y") << int(Qt::Key_Y) << int(Qt::ControlModifier);
}

void TstUndoActions::deleteKeyAndCtrlZInView()
{
    QFETCH(int, redoKey);
    QFETCH(int, redoModifiers);
    makeEditor();
    const Rows before = allTables();
    const QStringList names = rowNames(manager());
    // An empty list gives -1 here, which the next check turns into a plain failure instead of an
    // access past the end.
    const int row = editableRows(1).value(0, -1);
    QVERIFY(row >= 0);
    selectRows({row});
    key(Qt::Key_Delete);
    QStringList deleted = names;
    deleted.removeAt(row);
    QCOMPARE(rowNames(manager()), deleted);
    key(Qt::Key_Z, Qt::ControlModifier);
    // Undo is compared on the whole contents of the tables, not only on the names: the row has to
    // return to its old place with all its cells.
    QCOMPARE(allTables(), before);
    key(redoKey, Qt::KeyboardModifiers(redoModifiers));
    QCOMPARE(rowNames(manager()), deleted);
}

void TstUndoActions::enabledStatesAndTexts()
{
    makeEditor();
    QSignalSpy status(mEditor->editorActions(), &EditorActions::statusMessage);
    view()->clearSelection();
    // clearSelection leaves the current index where it is. It is removed as well, so that no cell
    // is left for the actions to work on.
    view()->selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    // With text on the clipboard, Paste can only be disabled because there is no cell to paste to.
    QGuiApplication::clipboard()->setText(QStringLiteral("x"));
    for (auto which : {EditorActions::NewRow, EditorActions::CopyRow, EditorActions::DeleteRows, EditorActions::Undo,
                       EditorActions::Redo, EditorActions::Copy, EditorActions::Paste})
        QVERIFY2(!action(which)->isEnabled(), qPrintable(action(which)->text()));
    // A table on show can be exported and imported into.
    QVERIFY(action(EditorActions::ExportCsv)->isEnabled());
    QVERIFY(action(EditorActions::ImportCsv)->isEnabled());
    QCOMPARE(action(EditorActions::Undo)->text(), QStringLiteral("Undo"));

    const int row = editableRows(1).first();
    selectRows({row});
    for (auto which : {EditorActions::NewRow, EditorActions::CopyRow, EditorActions::DeleteRows, EditorActions::Copy,
                       EditorActions::Paste})
        QVERIFY(action(which)->isEnabled());
    // Paste follows the clipboard.
    QGuiApplication::clipboard()->clear();
    QVERIFY(!action(EditorActions::Paste)->isEnabled());
    QGuiApplication::clipboard()->setText(QStringLiteral("x"));
    QVERIFY(action(EditorActions::Paste)->isEnabled());
    int column = -1;
    QVERIFY(editListCell(row, &column));
    // The step's text is made of the column's title and the row's name. The column is not known
    // beforehand, so it comes from the edit itself.
    const QString step = QStringLiteral("edit %1 of %2")
                             .arg(model()->headerData(column, Qt::Horizontal).toString(), rowNames(manager()).at(row));
    QVERIFY(action(EditorActions::Undo)->isEnabled());
    QCOMPARE(action(EditorActions::Undo)->text(), QStringLiteral("Undo ") + step);
    QVERIFY(!action(EditorActions::Redo)->isEnabled());

    action(EditorActions::Undo)->trigger();
    // The spy holds one list of arguments for each signal. takeLast removes the newest, so the
    // check after Redo reads a message of its own.
    QCOMPARE(status.takeLast().first().toString(), QStringLiteral("Undone: ") + step);
    // The edit was the only step on the stack, so after taking it back there is nothing more to
    // undo.
    QVERIFY(!action(EditorActions::Undo)->isEnabled());
    QCOMPARE(action(EditorActions::Redo)->text(), QStringLiteral("Redo ") + step);
    action(EditorActions::Redo)->trigger();
    QCOMPARE(status.takeLast().first().toString(), QStringLiteral("Redone: ") + step);
}

void TstUndoActions::transferActions()
{
    makeEditor();
    QSignalSpy status(mEditor->editorActions(), &EditorActions::statusMessage);
    const Rows before = allTables();
    const int count = manager().getConditions().size();
    // The first rows of the sample table type back as they are shown.
    selectRows({0, 1});
    action(EditorActions::Copy)->trigger();
    QCOMPARE(QGuiApplication::clipboard()->text(), TableTransfer::selectionText(*mEditor));
    QVERIFY(!status.isEmpty());
    // Whole rows paste as new rows below the selection, one step.
    selectRows({1});
    action(EditorActions::Paste)->trigger();
    QCOMPARE(manager().getConditions().size(), count + 2);
    action(EditorActions::Undo)->trigger();
    QCOMPARE(allTables(), before);

    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("shown.csv"));
    QStringList asked;
    // The chooser stands in for the file dialog. It captures `asked` and `path` by reference, so
    // it may be called only while this function runs; further down it is replaced by one that
    // captures nothing.
    mEditor->editorActions()->setFileChooser([&](bool save, const QString&) {
        asked << (save ? QStringLiteral("save") : QStringLiteral("open"));
        return path;
    });
    action(EditorActions::ExportCsv)->trigger();
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    file.close();
    // Splitting at the line breaks leaves an empty piece after the last one. With 10 rows that
    // makes 12 pieces: the titles, the 10 rows and the empty end.
    QCOMPARE(lines.size(), count + 2); // the title line, the rows, the last line break
    // A "N/A" length is written as it is shown, "N/A", never as its unit alone.
    QVERIFY(lines.join('\n').contains(",N/A,"));
    QVERIFY(!lines.join('\n').contains(", mil,"));
    QVERIFY2(!status.takeLast().first().toString().isEmpty(), "export says what it wrote");

    // The title line and the first two rows imported below the selection: one step.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Index 0 is the title line with the byte order mark still in front, then come two rows. The
    // split removed only the line feeds, so joining with them restores the lines as they were
    // exported.
    file.write(lines.mid(0, 3).join('\n') + '\n');
    file.close();
    selectRows({1});
    action(EditorActions::ImportCsv)->trigger();
    // Each action asked for a file once, first to save and then to open.
    QCOMPARE(asked, QStringList({QStringLiteral("save"), QStringLiteral("open")}));
    QCOMPARE(manager().getConditions().size(), count + 2);
    action(EditorActions::Undo)->trigger();
    QCOMPARE(allTables(), before);

    // A cancelled file choice does nothing.
    mEditor->editorActions()->setFileChooser([](bool, const QString&) { return QString(); });
    // Emptied first, so that the check after the import shows that the cancelled choice sent no
    // message.
    status.clear();
    action(EditorActions::ImportCsv)->trigger();
    QVERIFY(status.isEmpty());
    QCOMPARE(allTables(), before);
}

void TstUndoActions::severalRowsDeletedAsOneStep()
{
    makeEditor();
    QSignalSpy status(mEditor->editorActions(), &EditorActions::statusMessage);
    const Rows before = allTables();
    const QList<int> rows = editableRows(3);
    QCOMPARE(rows.size(), 3);
    QStringList names = rowNames(manager());
    selectRows(rows);
    key(Qt::Key_Delete);
    // Removed from the end, because each removal shifts the later names up. For rows 2, 4 and 5,
    // taking out 5 first leaves 2 and 4 pointing at the right names.
    for (int i = rows.size() - 1; i >= 0; --i)
        names.removeAt(rows.at(i));
    QCOMPARE(rowNames(manager()), names);
    QCOMPARE(status.takeLast().first().toString(), QStringLiteral("Deleted 3 rows"));
    // Three rows went, yet there is one step, so a single Ctrl+Z has to bring back all of them.
    QCOMPARE(mEditor->undoStack()->count(), 1);
    QCOMPARE(action(EditorActions::Undo)->text(), QStringLiteral("Undo delete 3 rows"));
    key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(allTables(), before);
}

void TstUndoActions::lockedRowRefusesTheWholeDeletion()
{
    makeEditor();
    QSignalSpy status(mEditor->editorActions(), &EditorActions::statusMessage);
    const int locked = lockedRow();
    QVERIFY(locked >= 0);
    const Rows before = allTables();
    const QString lockedName = rowNames(manager()).at(locked);
    // A locked row alone cannot be deleted at all.
    selectRows({locked});
    QVERIFY(!action(EditorActions::DeleteRows)->isEnabled());
    QVERIFY(action(EditorActions::CopyRow)->isEnabled());
    // One editable row in the selection is enough to keep the action enabled. The locked row is
    // found only when the action runs, and then the editable one stays too.
    selectRows({editableRows(1).first(), locked});
    QVERIFY(action(EditorActions::DeleteRows)->isEnabled());
    key(Qt::Key_Delete);
    QCOMPARE(allTables(), before);
    // The refusal must not leave an empty step that Ctrl+Z would take back without effect.
    QCOMPARE(mEditor->undoStack()->count(), 0);
    const QString message = status.takeLast().first().toString();
    QVERIFY2(message.contains(lockedName) && message.contains("Nothing was deleted"), qPrintable(message));
}

void TstUndoActions::newRowsSelectedAndInView_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("selected");
    QTest::addColumn<QString>("step");
    QTest::newRow("Insert after the last of two") << int(Qt::Key_Insert) << int(Qt::NoModifier) << 2 << "add row";
    QTest::newRow("Ctrl+D copies each of two") << int(Qt::Key_D) << int(Qt::ControlModifier) << 2 << "copy 2 rows";
    QTest::newRow("Ctrl+D copies one") << int(Qt::Key_D) << int(Qt::ControlModifier) << 1 << "copy row";
}

void TstUndoActions::newRowsSelectedAndInView()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, selected);
    QFETCH(QString, step);
    makeEditor();
    // Rows far down, so that the new ones must be scrolled to.
    const int last = model()->rowCount() - 1;
    QList<int> rows;
    // Walks up from the last row in steps of three and keeps the editable ones, so that two
    // selected rows are not neighbours. Prepending keeps the list ascending, which the sums below
    // rely on.
    for (int row = last; row >= 0 && rows.size() < selected; row -= 3) {
        if (manager().getConditions().at(row)->isEditable())
            rows.prepend(row);
    }
    QCOMPARE(rows.size(), selected);
    view()->scrollToTop();
    const QStringList names = rowNames(manager());
    const Rows before = allTables();
    selectRows(rows);
    this->key(key, Qt::KeyboardModifiers(modifiers));

    const bool add = key == Qt::Key_Insert;
    QList<int> made;
    // Insert makes one row however many are selected, right below the last of them.
    if (add)
        made << rows.last() + 1;
    else
        for (int i = 0; i < rows.size(); ++i)
            made << rows.at(i) + i + 1;
    QCOMPARE(rowNames(manager()).size(), names.size() + made.size());
    QCOMPARE(view()->selectedSourceRows(), made);
    // The view was scrolled to the top before, so the last new row can only be in the viewport if
    // the action scrolled to it.
    const QRect shownRect = view()->visualRect(view()->model()->index(shown(made.last()), 0));
    QVERIFY(view()->viewport()->rect().intersects(shownRect));
    QVERIFY(action(EditorActions::Undo)->text().startsWith(QStringLiteral("Undo ") + step));
    // The rows kept their order around the new ones.
    QStringList others = rowNames(manager());
    // Taking the new rows out again from the end must leave the old list of names; going forwards,
    // each removal would shift the places still to come.
    for (int i = made.size() - 1; i >= 0; --i)
        others.removeAt(made.at(i));
    QCOMPARE(others, names);
    // One step takes them all back.
    this->key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(allTables(), before);
}

void TstUndoActions::solderingRowBackAtEveryLevel()
{
    makeEditor(true);
    const Rows before = allTables();
    QCOMPARE(manager().leadRuleConditions().keys(), (QStringList{"LevelA", "LevelB", "LevelC"}));
    const QList<int> rows = editableRows(2);
    // Deleting in the soldering editor asks first. This answers OK, and the count below shows that
    // the question came once and not for each row.
    BoxAnswerer answerer(QMessageBox::Ok);
    selectRows(rows);
    key(Qt::Key_Delete);
    // One question for both rows.
    QCOMPARE(answerer.asked(), 1);
    // The manager's names and the model's rows have to shrink together.
    QCOMPARE(rowNames(manager()).size(), model()->rowCount());
    QVERIFY(allTables() != before);
    key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(allTables(), before);
    // Saved and read back: the rows and their fillets at every level.
    const QString supplier = model()->getSupplier();
    emit mHost->saveSupplierRequest(supplier);
    // The save above has to come first, as this drops the supplier's data held in memory. With the
    // supplier also taken out of the editor, setting it again must read what was saved.
    KVX4DataDef::SingleToneManager::GetInstance()->removeSupplierData(supplier);
    mEditor->deleteSupplier(supplier);
    emit mHost->setSupplierRequest(supplier);
    QCOMPARE(allTables(), before);
}

void TstUndoActions::undoToSavedRowsClearsMarks()
{
    makeEditor();
    const QString supplier = model()->getSupplier();
    // Records the supplier and whether it has changed each time the editor announces it; the last
    // entry is what the host currently believes.
    QSignalSpy marks(mEditor.get(), SIGNAL(dataChangedRequest(QString, bool)));
    const QList<int> rows = editableRows(2);
    const auto rowMarked = [this](int row) { return manager().isRowChanged(model()->index(row, 0)); };

    // Two edits with a save between them: the saved state is the one after the first step. From
    // the end, one undo reaches it and a second goes past it, and the two redos come back the same
    // way.
    QVERIFY(editListCell(rows.at(0)));
    QVERIFY(mEditor->dataHasChanged(supplier));
    emit mHost->saveSupplierRequest(supplier);
    QVERIFY(!mEditor->dataHasChanged(supplier));
    QVERIFY(editListCell(rows.at(1)));
    QVERIFY(mEditor->dataHasChanged(supplier) && rowMarked(rows.at(1)));

    // Back at the saved rows: no mark, and the host hears that the supplier is unchanged.
    marks.clear();
    key(Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(!mEditor->dataHasChanged(supplier));
    QVERIFY(!rowMarked(rows.at(1)));
    QCOMPARE(marks.last(), (QVariantList{supplier, false}));
    // Before the save: the row edited then differs from the saved one again.
    key(Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(mEditor->dataHasChanged(supplier) && rowMarked(rows.at(0)));
    QCOMPARE(marks.last(), (QVariantList{supplier, true}));
    key(Qt::Key_Y, Qt::ControlModifier);
    QVERIFY(!mEditor->dataHasChanged(supplier));
    key(Qt::Key_Y, Qt::ControlModifier);
    QVERIFY(mEditor->dataHasChanged(supplier) && rowMarked(rows.at(1)));
}

void TstUndoActions::discardLeavesNoSteps()
{
    makeEditor();
    QVERIFY(editListCell(editableRows(1).first()));
    QCOMPARE(mEditor->undoStack()->count(), 1);
    // Closing with unsaved changes asks once, and this chooses Discard.
    BoxAnswerer answerer(QMessageBox::Discard);
    mEditor->close();
    QCOMPARE(answerer.asked(), 1);
    // The editor keeps its stack after the discard; only the steps are gone, since they would
    // refer to edits that no longer exist.
    QVERIFY(mEditor->undoStack());
    QCOMPARE(mEditor->undoStack()->count(), 0);
    QVERIFY(!action(EditorActions::Undo)->isEnabled());
}

void TstUndoActions::typingInAnOpenCellIsAStepOfItsOwn()
{
    makeEditor();
    const int row = editableRows(1).first();
    int column = manager().getRuleColumnCount();
    // Searches from the first column after the rule columns for one that holds free text, as only
    // such a cell opens a line edit to type in. The bound is tested first, so no index past the
    // last column is asked for.
    while (column < model()->columnCount() && manager().getColumnTermType(model()->index(row, column)) != BrimelGenerics::TermString)
        ++column;
    QVERIFY(column < model()->columnCount());
    const QModelIndex cell = view()->model()->index(shown(row), column);
    const QString original = cell.data().toString();
    // Puts another step on the stack first, so the test can tell whether Undo takes back the
    // typing or this earlier edit.
    QVERIFY(editListCell(row));
    view()->setCurrentIndex(cell);
    view()->edit(cell);
    // Committing may delete the cell's line edit, and the QPointer then turns null, which the
    // check after Undo allows for.
    QPointer<QLineEdit> lineEdit;
    for (QLineEdit* candidate : view()->viewport()->findChildren<QLineEdit*>())
        if (candidate->isVisible())
            lineEdit = candidate;
    QVERIFY(lineEdit);
    lineEdit->selectAll();
    QTest::keyClicks(lineEdit, "ZZTYPED");
    // The toolbar's Undo while the cell editor is open: the typing is committed, then undone.
    action(EditorActions::Undo)->trigger();
    QVERIFY(!lineEdit || !lineEdit->isVisible());
    QCOMPARE(view()->model()->index(shown(row), column).data().toString(), original);
    // Undone steps stay on the stack until something new is pushed, so the count is 2: the list
    // edit and the typing. The typed text was therefore stored as a step before it was undone.
    QCOMPARE(mEditor->undoStack()->count(), 2);
    action(EditorActions::Redo)->trigger();
    QCOMPARE(view()->model()->index(shown(row), column).data().toString(), QStringLiteral("ZZTYPED"));
}

void TstUndoActions::actionKeysOutsideViews_data()
{
    QTest::addColumn<bool>("filterBox");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    // The eight keys are listed once and crossed with the two widgets below, which makes 16 data
    // rows.
    const struct
    {
        const char* name;
        int key;
        int modifiers;
    } keys[] = {
        {"Insert", Qt::Key_Insert, Qt::NoModifier},
        {"Delete", Qt::Key_Delete, Qt::NoModifier},
        {"Ctrl+D", Qt::Key_D, Qt::ControlModifier},
        {"Ctrl+Z", Qt::Key_Z, Qt::ControlModifier},
        {"Ctrl+Shift+Z", Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier},
        {"Ctrl+Y", Qt::Key_Y, Qt::ControlModifier},
        {"Ctrl+C", Qt::Key_C, Qt::ControlModifier},
        {"Ctrl+V", Qt::Key_V, Qt::ControlModifier},
    };
    for (bool filterBox : {true, false}) {
        for (const auto& key : keys)
            QTest::addRow("%s, %s", filterBox ? "filter box" : "button", key.name)
                << filterBox << key.key << key.modifiers;
    }
}

// The keys of the actions typed into a line edit of the editor (a column's filter box) are the line
// edit's, and on another widget of the editor (its Test button) they do nothing: no row, step, copy or
// paste happens. In the view they act (the tests above).
void TstUndoActions::actionKeysOutsideViews()
{
    QFETCH(bool, filterBox);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    makeEditor();
    const int row = editableRows(1).first();
    // A step to undo and one to redo.
    QVERIFY(editListCell(row));
    QVERIFY(editListCell(row));
    // Two edits and one undo leave the stack at index 1 of 2, so both Undo and Redo could act.
    action(EditorActions::Undo)->trigger();
    const Rows before = allTables();
    const int index = mEditor->undoStack()->index();
    selectRows({row});
    QGuiApplication::clipboard()->setText(QStringLiteral("pasted"));
    // Each action has to be enabled here. A disabled one would ignore its key anyway, and the test
    // would not show that the focus makes the difference.
    for (auto which : {EditorActions::NewRow, EditorActions::CopyRow, EditorActions::DeleteRows, EditorActions::Undo,
                       EditorActions::Redo, EditorActions::Copy, EditorActions::Paste})
        QVERIFY(action(which)->isEnabled());

    QPointer<FilterPopup> popup;
    QWidget* focused = mEditor->findChild<QPushButton*>(QStringLiteral("testButton"));
    if (filterBox) {
        view()->showFilterPopup(manager().getRuleColumnCount());
        popup = view()->filterPopup();
        QVERIFY(popup && QTest::qWaitForWindowExposed(popup));
        focused = popup->searchEdit();
    }
    QVERIFY(focused);
    // The popup is a window of its own, so the window of the focused widget is activated, not the
    // editor.
    QApplication::setActiveWindow(focused->window());
    focused->setFocus();
    QVERIFY(focused->hasFocus());
    // Null for the button; the checks on the text below are skipped then.
    auto* search = qobject_cast<QLineEdit*>(focused);
    if (search) {
        QTest::keyClicks(search, QStringLiteral("ab"));
        // The cursor stands between the two letters, so each key leaves its own trace: Delete
        // takes the "b" and leaves "a", and Ctrl+V gives "apastedb".
        search->setCursorPosition(1);
        // The clear button's fade-in ends before the popup goes: Qt leaves a running one to the leak checker.
        for (QAbstractAnimation* fade : search->findChildren<QAbstractAnimation*>())
            fade->setCurrentTime(fade->totalDuration());
        // Objects marked with deleteLater are freed only when this event is delivered, so it is
        // sent at once instead of waiting for the event loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QTest::keyClick(focused, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCoreApplication::processEvents();

    QCOMPARE(allTables(), before);
    QCOMPARE(mEditor->undoStack()->index(), index);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("pasted"));
    // That the table did not change is not enough; the line edit has to have acted on the key
    // itself.
    if (search && key == Qt::Key_Delete)
        QCOMPARE(search->text(), QStringLiteral("a"));
    if (search && key == Qt::Key_V)
        QCOMPARE(search->text(), QStringLiteral("apastedb"));
    if (popup) {
        popup->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The QPointer is null only once the popup has really been deleted, so closing it must
        // have done more than hide it.
        QVERIFY(popup.isNull());
    }
}

void TstUndoActions::tableWithoutRows_data()
{
    QTest::addColumn<bool>("soldering");
    QTest::newRow("classification") << false;
    QTest::newRow("soldering") << true;
}

// A supplier whose table has no rows: New row makes its first row, rows copied from another supplier
// paste into it without a selection, Import CSV can act; what needs a row stays disabled.
void TstUndoActions::tableWithoutRows()
{
    QFETCH(bool, soldering);
    auto* service = KVX4DataDef::SingleToneManager::GetInstance();
    // Listed after the bundled suppliers, so that the editor starts on the first of them.
    const QString empty = QStringLiteral("Without Rows");
    // The supplier is created before the editor, and the data root is then set again so that the
    // service takes it in.
    QVERIFY(TestSupport::copySupplierWithoutRows(mRoot->path(), QStringLiteral("Standard"), empty));
    QCOMPARE(service->setDataRoot(mRoot->path()), 0);
    makeEditor(soldering);
    QSignalSpy status(mEditor->editorActions(), &EditorActions::statusMessage);
    selectRows({0, 1});
    action(EditorActions::Copy)->trigger();
    // Kept aside because the clipboard is overwritten below. The rows are copied while a supplier
    // with rows is shown, since the empty table has nothing to copy.
    const QString copiedRows = QGuiApplication::clipboard()->text();

    QCOMPARE(service->setActiveSupplierName(empty), 0);
    emit mHost->setSupplierRequest(empty);
    QCoreApplication::processEvents();
    QCOMPARE(model()->getSupplier(), empty);
    QCOMPARE(model()->rowCount(), 0);
    mEditor->editorActions()->updateStates();
    for (auto which : {EditorActions::NewRow, EditorActions::Paste, EditorActions::ExportCsv, EditorActions::ImportCsv})
        QVERIFY2(action(which)->isEnabled(), qPrintable(action(which)->text()));
    for (auto which : {EditorActions::CopyRow, EditorActions::DeleteRows, EditorActions::Undo, EditorActions::Redo,
                       EditorActions::Copy})
        QVERIFY2(!action(which)->isEnabled(), qPrintable(action(which)->text()));
    // Cells without the title line have no cell to go to.
    QGuiApplication::clipboard()->setText(QStringLiteral("x\ty\n"));
    QVERIFY(!action(EditorActions::Paste)->isEnabled());
    // The same clipboard with the copied rows enables Paste again: their title line marks them as
    // whole rows, which need no selected cell.
    QGuiApplication::clipboard()->setText(copiedRows);
    QVERIFY(action(EditorActions::Paste)->isEnabled());

    action(EditorActions::Paste)->trigger();
    QCOMPARE(model()->rowCount(), 2);
    // There is text to copy, so the pasted rows are left selected.
    QCOMPARE(TableTransfer::selectionText(*mEditor).isEmpty(), false);
    action(EditorActions::Undo)->trigger();
    QCOMPARE(model()->rowCount(), 0);
    // Back at no rows, the supplier equals its saved state and is not marked as changed.
    QVERIFY(!mEditor->dataHasChanged(empty));

    QVERIFY(action(EditorActions::NewRow)->isEnabled());
    action(EditorActions::NewRow)->trigger();
    QCOMPARE(model()->rowCount(), 1);
    // The first row has no row above it to go below, so it is made at 0 and selected there.
    QCOMPARE(view()->selectedSourceRows(), QList<int>{0});
    QCOMPARE(status.takeLast().first().toString(), QStringLiteral("Added row ") + model()->rowName(0));
    // Beginning from empty lists, the manager's lists must have grown together with the model's
    // single row.
    QVERIFY(UndoFixture::listsInStep(manager()));
    QVERIFY(mEditor->dataHasChanged(empty));
    QVERIFY(action(EditorActions::CopyRow)->isEnabled());
    action(EditorActions::Undo)->trigger();
    QCOMPARE(model()->rowCount(), 0);
    QVERIFY(!mEditor->dataHasChanged(empty));
}

QTEST_MAIN(TstUndoActions)
#include "tst_undo_actions.moc"
