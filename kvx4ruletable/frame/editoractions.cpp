/*
 * Builds the editor's actions, keeps their states in step with the table on show and carries them
 * out. Nearly everything passes through updateStates, which finds the current view, model and
 * stack, lets follow renew the signal connections when one of them changed, and then sets each
 * action's state. The run methods call it before acting, so that they test fresh states, and again
 * after the work. The event filter decides who gets a shortcut key: a line edit, the action or
 * nobody.
 */
#include "editoractions.h"

#include "error_reports.h"
#include "ruletableeditor.h"
#include "ruletablemanager.h"
#include "ruletablemodel.h"
#include "ruletableview.h"
#include "tabletransfer.h"

#include <QAction>
#include <QClipboard>
#include <QFileDialog>
#include <QGuiApplication>
#include <QFileInfo>
#include <QIcon>
#include <QApplication>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTabWidget>
#include <QUndoStack>

namespace KVX4RuleTable {

namespace {

// A host icon of the resource folder the row menu uses too, when the host registered it.
QIcon hostIcon(const QString& name)
{
    const QString path = QStringLiteral(":/Resources/Resources/%1.png").arg(name);
    // Without the file the icon is null and the action shows its text alone.
    return QFileInfo::exists(path) ? QIcon(path) : QIcon();
}

} // namespace

EditorActions::EditorActions(RuleTableEditor* editor)
    : QObject(editor)
    , mEditor(editor)
{
    struct Definition
    {
        const char* text;
        QList<QKeySequence> keys;
        const char* icon;
    };
    // The order must match the Action enum, since the loop below stores entry i as mActions[i].
    // QT_TR_NOOP only marks the texts for translation; tr translates them when the action is made.
    const Definition definitions[ActionCount] = {
        {QT_TR_NOOP("New row"), {QKeySequence(Qt::Key_Insert)}, "New"},
        {QT_TR_NOOP("Copy row"), {QKeySequence(Qt::CTRL + Qt::Key_D)}, "copy"},
        {QT_TR_NOOP("Delete rows"), {QKeySequence(Qt::Key_Delete)}, "Delete"},
        {QT_TR_NOOP("Undo"), {QKeySequence(Qt::CTRL + Qt::Key_Z)}, "undo"},
        {QT_TR_NOOP("Redo"), {QKeySequence(Qt::CTRL + Qt::SHIFT + Qt::Key_Z), QKeySequence(Qt::CTRL + Qt::Key_Y)}, "redo"},
        {QT_TR_NOOP("Copy"), {QKeySequence(Qt::CTRL + Qt::Key_C)}, "copyCells"},
        {QT_TR_NOOP("Paste"), {QKeySequence(Qt::CTRL + Qt::Key_V)}, "paste"},
        {QT_TR_NOOP("Export CSV..."), {}, "exportCsv"},
        {QT_TR_NOOP("Import CSV..."), {}, "importCsv"},
    };
    for (int which = 0; which < ActionCount; ++which) {
        auto* action = new QAction(tr(definitions[which].text), this);
        action->setShortcuts(definitions[which].keys);
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        action->setIcon(hostIcon(QString::fromLatin1(definitions[which].icon)));
        // Stays off until the first updateStates finds a table it can act on.
        action->setEnabled(false);
        // Lets eventFilter see the Shortcut event that a key sends to the action, and stop it
        // before the action triggers.
        action->installEventFilter(this);
        mEditor->addAction(action);
        mActions[which] = action;
    }
    connect(mActions[NewRow], &QAction::triggered, this, [this] { runRowAction(NewRow); });
    connect(mActions[CopyRow], &QAction::triggered, this, [this] { runRowAction(CopyRow); });
    connect(mActions[DeleteRows], &QAction::triggered, this, [this] { runRowAction(DeleteRows); });
    connect(mActions[Undo], &QAction::triggered, this, [this] { runUndo(false); });
    connect(mActions[Redo], &QAction::triggered, this, [this] { runUndo(true); });
    // `which` is captured by value, as the loop variable is gone by the time the action triggers.
    for (Action which : {Copy, Paste, ExportCsv, ImportCsv})
        connect(mActions[which], &QAction::triggered, this, [this, which] { runTransfer(which); });
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, &EditorActions::updateStates);
    // A line edit keeps Insert, Delete, Ctrl+D, Ctrl+Z, Ctrl+C ... for itself while it has the focus.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        // Line edits such as cell editors come and go, so each is caught when it gets the focus.
        // Installing the same filter again on a line edit does not make it run twice.
        if (qobject_cast<QLineEdit*>(now) && isInEditor(now))
            now->installEventFilter(this);
    });
    mFileChooser = [this](bool save, const QString& suggestedName) {
        const QString filter = tr("CSV files (*.csv);;All files (*)");
        return save ? QFileDialog::getSaveFileName(mEditor, tr("Export CSV"), suggestedName, filter)
                    : QFileDialog::getOpenFileName(mEditor, tr("Import CSV"), QString(), filter);
    };
}

void EditorActions::setFileChooser(FileChooser chooser)
{
    mFileChooser = std::move(chooser);
}

// Cut here, while the members still exist. QObject's own destructor would drop these connections
// too, but only after mView, mSelection and mStack are gone, and updateStates uses them.
EditorActions::~EditorActions()
{
    for (const QMetaObject::Connection& connection : qAsConst(mFollowed))
        disconnect(connection);
}

// Climbs through the parents without stopping at a window, so a line edit in a popup whose parent
// chain leads to the editor counts as well. isFocusInView, in contrast, stops at the window.
bool EditorActions::isInEditor(const QWidget* widget) const
{
    for (; widget; widget = widget->parentWidget()) {
        if (widget == mEditor)
            return true;
    }
    return false;
}

// Compares shortcuts only, not whether the action is enabled: a line edit keeps Ctrl+Z even when
// the table has nothing to undo.
bool EditorActions::isActionKey(const QKeyEvent& key) const
{
    // The keypad flag is removed because the shortcuts are defined without it; otherwise Delete on
    // the keypad would not equal Qt::Key_Delete. Ctrl+Shift+Z becomes CTRL + SHIFT + Key_Z and
    // matches Redo's first shortcut.
    const QKeySequence pressed(int(key.modifiers() & ~Qt::KeypadModifier) | key.key());
    for (const QAction* action : mActions) {
        if (action->shortcuts().contains(pressed))
            return true;
    }
    return false;
}

bool EditorActions::isFocusInView() const
{
    // Up to the focus widget's window: a popup of a view (a filter box) is not the view.
    for (const QWidget* widget = QApplication::focusWidget(); widget; widget = widget->parentWidget()) {
        if (qobject_cast<const RuleTableView*>(widget))
            return true;
        // Tested after the view check, so a view that is itself a window still counts.
        if (widget->isWindow())
            break;
    }
    return false;
}

bool EditorActions::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride && qobject_cast<QLineEdit*>(watched)
        && isActionKey(*static_cast<QKeyEvent*>(event))) {
        // Accepted, the key goes to the line edit as a key press instead of to the action.
        event->accept();
        return true;
    }
    // The keys act on the table only from its view; menus and toolbars trigger the actions anywhere.
    if (event->type() == QEvent::Shortcut && qobject_cast<QAction*>(watched) && !isFocusInView())
        return true;
    return QObject::eventFilter(watched, event);
}

QList<QAction*> EditorActions::actions() const
{
    QList<QAction*> all;
    for (QAction* action : mActions)
        all << action;
    return all;
}

// Moves the connections to a new view, selection model or stack. Each may be null, in which case
// its signals are just not connected.
void EditorActions::follow(RuleTableView* view, QUndoStack* stack)
{
    QItemSelectionModel* selection = view ? view->selectionModel() : nullptr;
    // updateStates calls this every time, so the usual case must end here without reconnecting.
    // The selection model is compared too, because a view that is given another model gets a new
    // selection model while the view itself stays the same.
    if (view == mView && selection == mSelection && stack == mStack)
        return;
    for (const QMetaObject::Connection& connection : qAsConst(mFollowed))
        disconnect(connection);
    // The old connections have to be cut and forgotten first, or each change would add another set
    // and updateStates would run several times for one signal.
    mFollowed.clear();
    mView = view;
    mSelection = selection;
    mStack = stack;
    if (selection)
        mFollowed << connect(selection, &QItemSelectionModel::selectionChanged, this, &EditorActions::updateStates);
    if (view && view->model()) {
        // Rows going and coming change the selection; queued, as a drag gives the view its model again
        // after the layout change.
        QAbstractItemModel* shown = view->model();
        for (auto signal : {&QAbstractItemModel::rowsRemoved, &QAbstractItemModel::rowsInserted})
            mFollowed << connect(shown, signal, this, &EditorActions::updateStates, Qt::QueuedConnection);
        mFollowed << connect(shown, &QAbstractItemModel::modelReset, this, &EditorActions::updateStates,
                             Qt::QueuedConnection)
                  << connect(shown, &QAbstractItemModel::layoutChanged, this, &EditorActions::updateStates,
                             Qt::QueuedConnection);
    }
    if (stack)
        mFollowed << connect(stack, &QUndoStack::indexChanged, this, &EditorActions::updateStates);
    // Another tab shows another table. Queued: tabs change while the editor goes, too.
    for (QTabWidget* tabs : mEditor->findChildren<QTabWidget*>())
        mFollowed << connect(tabs, &QTabWidget::currentChanged, this, &EditorActions::updateStates,
                             Qt::QueuedConnection);
}

// Works down from view to model to stack and manager, each null when the one before it is; the
// conditions below turn that into disabled actions.
void EditorActions::updateStates()
{
    RuleTableView* view = mEditor->getCurrentView();
    RuleTableModel* model = view ? view->getRuleTableModel() : nullptr;
    QUndoStack* stack = model ? model->undoStack() : nullptr;
    // Must come before the states are worked out: it sets mSelection, which Copy and Paste are
    // judged by.
    follow(view, stack);
    const std::shared_ptr<RuleTableManager> manager = model ? model->getRuleTableManager() : nullptr;
    const QList<int> rows = manager ? view->selectedSourceRows() : QList<int>();
    // A table without rows takes its first row and pasted rows without a selection.
    const bool noRows = manager && model->rowCount() == 0;
    mActions[NewRow]->setEnabled(!rows.isEmpty() || noRows);
    mActions[CopyRow]->setEnabled(!rows.isEmpty());
    // Locked rows among others refuse the deletion with a message; locked rows alone cannot be deleted.
    bool editable = false;
    if (manager) {
        const ConditionList& conditions = manager->getConditions();
        // One editable row is enough: with rows 2 and 5 selected and only row 5 editable, the
        // result is true. Rows beyond the list or without a condition do not count.
        for (int row : rows)
            editable = editable || (row < conditions.size() && conditions.at(row) && conditions.at(row)->isEditable());
    }
    mActions[DeleteRows]->setEnabled(editable);
    const bool canUndo = stack && stack->canUndo();
    const bool canRedo = stack && stack->canRedo();
    const bool selected = mSelection && mSelection->hasSelection();
    mActions[Copy]->setEnabled(selected);
    // A current cell is enough to paste at, even when nothing is selected; Copy needs a real
    // selection.
    const bool pasteAt = manager && (selected || (mSelection && mSelection->currentIndex().isValid()));
    const QString clipboardText = QGuiApplication::clipboard()->text();
    // Text on the clipboard is always required. Without a place to paste at, only a table without
    // rows accepts it, and only if TableTransfer recognises rows in it.
    mActions[Paste]->setEnabled(!clipboardText.isEmpty()
                                && (pasteAt || (noRows && TableTransfer::holdsRows(*mEditor, clipboardText))));
    // Export needs just a model to read from, while import also needs the manager.
    mActions[ExportCsv]->setEnabled(model != nullptr);
    mActions[ImportCsv]->setEnabled(manager != nullptr);
    mActions[Undo]->setEnabled(canUndo);
    mActions[Redo]->setEnabled(canRedo);
    // The step's name is used only when there is a step; otherwise the text goes back to the plain
    // word.
    mActions[Undo]->setText(canUndo ? tr("Undo %1").arg(stack->undoText()) : tr("Undo"));
    mActions[Redo]->setText(canRedo ? tr("Redo %1").arg(stack->redoText()) : tr("Redo"));
}

void EditorActions::runRowAction(Action which)
{
    // Refreshes mView and the enabled states first, so the test below judges the table and
    // selection of this moment.
    updateStates();
    RuleTableView* view = mView;
    if (!view || !mActions[which]->isEnabled())
        return;
    RuleTableView::RowActionResult result;
    switch (which) {
    case NewRow:
        result = view->addRowAfterSelection();
        break;
    case CopyRow:
        result = view->copySelectedRows();
        break;
    case DeleteRows:
        result = view->deleteSelectedRows();
        break;
    default:
        return;
    }
    // An empty message means there is nothing to say, and no signal is sent.
    if (!result.message.isEmpty())
        emit statusMessage(result.message);
    updateStates();
}

void EditorActions::runUndo(bool redo)
{
    // Typing in an open cell is a step of its own first.
    if (mView)
        mView->commitOpenEditor();
    // After the commit, because the edit just stored can add a step and so change what can be
    // undone or redone.
    updateStates();
    QUndoStack* stack = mStack;
    if (!stack || !(redo ? stack->canRedo() : stack->canUndo()))
        return;
    // Read before the step runs, since the stack's texts move on with it. With steps A and B done,
    // undoing B must report B; afterwards undoText would name A.
    const QString text = redo ? stack->redoText() : stack->undoText();
    runInErrorHandler([&] { redo ? stack->redo() : stack->undo(); });
    emit statusMessage(redo ? tr("Redone: %1").arg(text) : tr("Undone: %1").arg(text));
    updateStates();
}

void EditorActions::runTransfer(Action which)
{
    // A value still being typed is stored first, so that a copy or export contains it and a paste
    // or import starts from it.
    if (mView)
        mView->commitOpenEditor();
    updateStates();
    // The commit and the refresh can change the states, so the action is tested again here even
    // though it was enabled when triggered.
    if (!mActions[which]->isEnabled())
        return;
    QString status;
    switch (which) {
    case Copy:
        TableTransfer::copySelection(*mEditor, &status);
        break;
    case Paste:
        TableTransfer::paste(*mEditor, mStack, &status);
        break;
    case ExportCsv:
    case ImportCsv: {
        const bool save = which == ExportCsv;
        const QString name = mView && mView->getRuleTableModel() ? mView->getRuleTableModel()->getTableName() : QString();
        // The suggested name is the table name plus ".csv". The default dialog uses it for saving
        // only.
        const QString path = mFileChooser ? mFileChooser(save, name + QStringLiteral(".csv")) : QString();
        // Cancelled, or no chooser set: leaves without a status message.
        if (path.isEmpty())
            return;
        if (save)
            TableTransfer::exportCsv(*mEditor, path, &status);
        else
            TableTransfer::importCsv(*mEditor, path, mStack, &status);
        break;
    }
    // Row and undo actions have their own run methods and do nothing here.
    default:
        return;
    }
    if (!status.isEmpty())
        emit statusMessage(status);
    updateStates();
}

} // namespace KVX4RuleTable
