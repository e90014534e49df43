// The row actions of an editor through its view's keys: Delete removes the selected rows, Ctrl+Z
// brings them back.
#include <testhost.h>

#include <kvx4_componentclassificationwidgets.h>
#include <kvx4_datadef.h>
#include <ruletablemanager.h>
#include <ruletablemodel.h>
#include <ruletableview.h>
#include <editoractions.h>
#include <QAction>

#include <gen_services.h>

#include <QtTest>

using namespace KVX4RuleTable;
using TestSupport::BundledRoot;
using TestSupport::Host;

namespace {

QStringList rowNames(RuleTableManager& manager)
{
    QStringList names;
    for (const ConditionPtr& condition : manager.getConditions())
        names << (condition ? condition->getName() : QString());
    return names;
}

} // namespace

class TstUndoActions : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { gui__x_windows_set_off(true); }
    void init();
    void cleanup();

    void deleteKeyAndCtrlZInView();

private:
    RuleTableView* view() const { return mEditor->getCurrentView(); }
    RuleTableManager& manager() const { return *view()->getRuleTableModel()->getRuleTableManager(); }

    std::unique_ptr<BundledRoot> mRoot;
    std::unique_ptr<Host> mHost;
    std::unique_ptr<CmpClassEditor> mEditor;
};

void TstUndoActions::init()
{
    mRoot = std::make_unique<BundledRoot>();
    QVERIFY(mRoot->isValid());
    mHost = std::make_unique<Host>();
    mEditor = std::make_unique<CmpClassEditor>();
    mEditor->setParent(mHost.get());
    mEditor->resize(1280, 800);
    mEditor->show();
    QVERIFY(QTest::qWaitForWindowExposed(mEditor.get()));
    QVERIFY(view() && view()->model()->rowCount() > 3);
}

void TstUndoActions::cleanup()
{
    if (mEditor)
        mEditor->applyEditorData();
    mEditor.reset();
    mHost.reset();
    mRoot.reset();
}

void TstUndoActions::deleteKeyAndCtrlZInView()
{
    const QStringList before = rowNames(manager());
    int row = 0;
    while (!manager().isRowEditable(view()->mapToSource(view()->model()->index(row, 0))))
        ++row;
    const int sourceRow = view()->mapToSource(view()->model()->index(row, 0)).row();
    view()->setFocus();
    view()->selectRow(row);
    QTest::keyClick(view(), Qt::Key_Delete);
    QStringList deleted = before;
    deleted.removeAt(sourceRow);
    QCOMPARE(rowNames(manager()), deleted);
    QTest::keyClick(view(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(rowNames(manager()), before);
}

QTEST_MAIN(TstUndoActions)
#include "tst_undo_actions.moc"
