#pragma once
// EditorActions: the row and edit actions of one editor, for a host's menus and toolbars.
#include "kvx4ruletable_global.h"

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class QAction;
class QKeyEvent;
class QItemSelectionModel;
class QUndoStack;
class RuleTableView;

namespace KVX4RuleTable {

class RuleTableEditor;

// The actions every editor has: New row (Insert), Copy row (Ctrl+D), Delete rows (Delete), Undo
// (Ctrl+Z), Redo (Ctrl+Shift+Z, Ctrl+Y), Copy (Ctrl+C), Paste (Ctrl+V), Export CSV and Import CSV.
// They belong to the editor widget, so their shortcuts work while the focus is in the editor or any of
// its children (the table views), and act on the table on show: its selected rows and its undo stack.
// The keys act only while the focus is in a view: in a line edit of the editor (a filter box, a cell
// editor) they are the line edit's own, on its other widgets they do nothing; a menu or a toolbar
// triggers the actions wherever the focus is.
// An action is enabled only when it can act: the row actions with a selected row (Delete rows with one
// that is not locked; locked rows among others refuse the deletion with a message; New row also in a
// table without rows, which gets its first row), Undo and Redo with a step to undo or redo (their texts
// name it, "Undo edit Length of soic8"), Copy with selected cells, Paste with text on the clipboard and a
// row to paste at (in a table without rows: rows after their title line), Export CSV with a table on
// show and Import CSV with a table of rules to add rows to (also one without rows). Copy, Paste,
// Export CSV and Import CSV run TableTransfer; a paste or an import is one undo step. Every action that
// acts says what it did through statusMessage, which a host shows in its status bar.
class KVX4RULETABLE_EXPORT EditorActions : public QObject
{
    Q_OBJECT
public:
    enum Action { NewRow, CopyRow, DeleteRows, Undo, Redo, Copy, Paste, ExportCsv, ImportCsv, ActionCount };

    // The actions are children of this object and added to the editor widget.
    explicit EditorActions(RuleTableEditor* editor);
    ~EditorActions() override;

    QAction* action(Action which) const { return mActions[which]; }
    // All nine, in the order of Action.
    QList<QAction*> actions() const;

    // Asks for the file Export CSV writes (`save`) or Import CSV reads; an empty path cancels. The
    // default asks with a file dialog; a host or a test may ask otherwise.
    using FileChooser = std::function<QString(bool save, const QString& suggestedName)>;
    void setFileChooser(FileChooser chooser);

public slots:
    // The enabled states and the Undo and Redo texts, for the table on show now; follows the view, its
    // selection and the undo stack from here on.
    void updateStates();

signals:
    void statusMessage(const QString& text);

protected:
    // A line edit of the editor takes the keys of the actions (ShortcutOverride).
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Whether the widget is the editor or lies in it, also in a popup window of it.
    bool isInEditor(const QWidget* widget) const;
    bool isActionKey(const QKeyEvent& key) const;
    // Whether the focus is in a table view of the editor's window (a cell editor included).
    bool isFocusInView() const;
    void runRowAction(Action which);
    void runUndo(bool redo);
    void runTransfer(Action which);
    // Follows the current view's selection and model and the current stack; true when they changed.
    void follow(RuleTableView* view, QUndoStack* stack);

    RuleTableEditor* mEditor;
    QAction* mActions[ActionCount] = {};
    QPointer<RuleTableView> mView;
    QPointer<QItemSelectionModel> mSelection;
    QPointer<QUndoStack> mStack;
    QList<QMetaObject::Connection> mFollowed;
    FileChooser mFileChooser;
};

} // namespace KVX4RuleTable
