// Each editor destroyed in the event-loop turn after a commit that filtered the edited row away: the
// hidden cell editor still has the focus then, and losing it as the window goes must reach nothing the
// editor has already freed (the suite runs under AddressSanitizer).
#include <testhost.h>

#include <cmpclasseditor.h>
#include <dprseditor.h>
#include <ruletablemanager.h>
#include <ruletablemodel.h>
#include <ruletablesortfilterproxymodel.h>
#include <ruletableview.h>
#include <solderingeditor.h>


#include <QApplication>
#include <QtTest>

using namespace KVX4RuleTable;
using TestSupport::EditorKind;

class TstEditorLifetime : public QObject
{
    Q_OBJECT

private slots:
    void destroyedAfterCommitHidingTheRow_data();
    void destroyedAfterCommitHidingTheRow();
};

void TstEditorLifetime::destroyedAfterCommitHidingTheRow_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("column");
    QTest::newRow("classification JEDEC list") << int(EditorKind::Classification) << "JEDEC";
    QTest::newRow("classification SYMMETRICAL list") << int(EditorKind::Classification) << "SYMMETRICAL";
    QTest::newRow("soldering LeadType choice") << int(EditorKind::Soldering) << "LeadType";
    QTest::newRow("dprs Component Ignore choice") << int(EditorKind::Dprs) << "Component Ignore";
}

void TstEditorLifetime::destroyedAfterCommitHidingTheRow()
{
    QFETCH(int, kind);
    QFETCH(QString, column);
    TestSupport::BundledRoot root;
    QVERIFY(root.isValid());
    TestSupport::Host host;
    std::unique_ptr<RuleTableEditor> editor = TestSupport::makeEditor(EditorKind(kind));
    QVERIFY(TestSupport::connectToHost(host, *editor));
    editor->resize(1280, 800);
    editor->show();
    QVERIFY(QTest::qWaitForWindowExposed(editor.get()));

    RuleTableView* view = editor->getCurrentView();
    QVERIFY(view);
    QAbstractItemModel* proxy = view->model();
    const std::shared_ptr<RuleTableManager> manager = view->getRuleTableModel()->getRuleTableManager();
    const int columnIndex = manager->getColumnIndex(column);
    QVERIFY(columnIndex >= 0);

    // The first row whose cell opens a list with another value to choose.
    QWidget* cellEditor = nullptr;
    QString shownBefore;
    for (int row = 0; row < proxy->rowCount() && !cellEditor; ++row) {
        const QModelIndex index = proxy->index(row, columnIndex);
        shownBefore = index.data().toString();
        if (shownBefore.trimmed().isEmpty())
            continue;
        // Filtered to the row's value: a commit of another value takes the row out of the table.
        view->filterChanged(columnIndex, {shownBefore});
        const QModelIndex shown = proxy->match(proxy->index(0, columnIndex), Qt::DisplayRole, shownBefore).value(0);
        view->setCurrentIndex(shown);
        view->edit(shown);
        QWidget* open = view->indexWidget(shown);
        if (TestSupport::chooseAnotherValue(open, shownBefore))
            cellEditor = open;
        if (!cellEditor) {
            if (open)
                QTest::keyClick(open, Qt::Key_Escape);
            view->filterCleared(columnIndex);
        }
    }
    QVERIFY2(cellEditor, "no row offers another value");
    cellEditor->setFocus();
    const int shownRows = proxy->rowCount();
    // Return commits in the next turn of the event loop; the window goes in the turn after it.
    QTest::keyClick(cellEditor, Qt::Key_Return);
    QApplication::processEvents();
    QVERIFY(editor->editorDataChanged());
    QCOMPARE(proxy->rowCount(), shownRows - 1);
    editor.reset();
}

QTEST_MAIN(TstEditorLifetime)
#include "tst_editor_lifetime.moc"
