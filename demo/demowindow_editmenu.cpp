// DemoWindow: the Edit menu and toolbar over the current page's editor.
#include "demowindow.h"

#include <editoractions.h>
#include <kvx4_componentclassificationwidgets.h>
#include <kvx4_dprstablewidgets.h>
#include <kvx4_solderingwidgets.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QStackedWidget>
#include <QStatusBar>
#include <QToolBar>

using KVX4RuleTable::EditorActions;
using KVX4RuleTable::RuleTableEditor;

// Keeps one Edit menu and one toolbar filled with the actions of the rule table editor on the
// current page. createEditMenu builds both once and connects the page stack to showEditActions,
// which refills them at each change of page. The menu bar, the page stack and the editors must
// exist before it runs, since it uses them all.
void DemoWindow::createEditMenu()
{
    mEditMenu = new QMenu(tr("&Edit"), this);
    mEditMenu->setObjectName("editMenu");
    // After the File menu.
    menuBar()->insertMenu(menuBar()->actions().value(1), mEditMenu);
    mEditToolBar = addToolBar(tr("Edit"));
    mEditToolBar->setObjectName("editToolBar");
    mEditToolBar->setIconSize(QSize(16, 16));
    for (RuleTableEditor* editor : editors())
        connect(editor->editorActions(), &EditorActions::statusMessage, this,
                [this](const QString& text) { statusBar()->showMessage(text, 6000); });
    connect(mStack, &QStackedWidget::currentChanged, this, &DemoWindow::showEditActions);
    // The stack signals only later changes, so the page already showing is filled in here.
    showEditActions(currentPage());
}

void DemoWindow::showEditActions(int page)
{
    RuleTableEditor* editor = nullptr;
    if (page == ClassificationPageIndex)
        editor = mClassEditor;
    else if (page == SolderingPageIndex)
        editor = mSolderingEditor;
    else if (page == DprsPageIndex)
        editor = mDprsEditor;
    // Clearing the menu deletes just the entries it owns itself, such as separators and the
    // disabled notice.
    mEditMenu->clear();
    mEditToolBar->clear();
    if (!editor) {
        mEditMenu->addAction(tr("No rule table on this page"))->setEnabled(false);
        mEditToolBar->setEnabled(false);
        return;
    }
    mEditToolBar->setEnabled(true);
    EditorActions* actions = editor->editorActions();
    // Menu and toolbar get the same action objects, so an action disabled or renamed once changes
    // in both places.
    const auto add = [actions](QWidget* to, std::initializer_list<EditorActions::Action> group) {
        for (EditorActions::Action which : group)
            to->addAction(actions->action(which));
    };
    add(mEditMenu, {EditorActions::Undo, EditorActions::Redo});
    mEditMenu->addSeparator();
    add(mEditMenu, {EditorActions::NewRow, EditorActions::CopyRow, EditorActions::DeleteRows});
    mEditMenu->addSeparator();
    add(mEditMenu, {EditorActions::Copy, EditorActions::Paste});
    mEditMenu->addSeparator();
    add(mEditMenu, {EditorActions::ExportCsv, EditorActions::ImportCsv});
    add(mEditToolBar, {EditorActions::NewRow, EditorActions::CopyRow, EditorActions::DeleteRows});
    mEditToolBar->addSeparator();
    add(mEditToolBar, {EditorActions::Undo, EditorActions::Redo});
    mEditToolBar->addSeparator();
    add(mEditToolBar, {EditorActions::Copy, EditorActions::Paste});
    // Comes last, and only for a page with an editor; the early return above skips it.
    actions->updateStates();
}
