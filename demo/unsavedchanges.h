#pragma once
#include <QObject>
#include <QPointer>
#include <QStringList>

class QWidget;
class SupplierSelector;

namespace KVX4DataDef {
class SingleToneManager;
}
namespace KVX4RuleTable {
class RuleTableEditor;
}

// The host's part in saving: a supplier has unsaved changes while an editor holds edits of it or the
// service holds rule sets of it that are not saved, and the selector marks exactly those. Save applies
// the editors' edits and saves the supplier; a file changed on disk since it was read (or read as
// broken) is reloaded or overwritten as the user chooses. Revert drops the supplier's edits and unsaved
// rule sets and reads its files again. Closing asks once for every supplier with unsaved changes.
class UnsavedChanges : public QObject
{
    Q_OBJECT
public:
    // Boxes open over `window`.
    UnsavedChanges(KVX4DataDef::SingleToneManager* service, SupplierSelector* selector, QWidget* window);
    ~UnsavedChanges() override;

    void addEditor(KVX4RuleTable::RuleTableEditor* editor);
    bool hasUnsavedChanges(const QString& supplier) const;
    QStringList suppliersWithUnsavedChanges() const;

    // Applies every editor's edits, then saves the supplier. True when nothing of it is left unsaved.
    bool save(const QString& supplier);
    // Asks first (when `ask`); true when the supplier was reverted.
    bool revert(const QString& supplier, bool ask = true);
    // The close question: applies the editors' edits, then asks once about the suppliers with unsaved
    // changes (Save / Discard / Cancel). True when the window may close.
    bool confirmClose();
    // Forgets every editor model, before the data root is opened afresh.
    void dropEditorModels();

public slots:
    void refreshMarks();
    void refreshMark(const QString& supplier);

signals:
    // A line for the status bar.
    void statusMessage(const QString& text);
    // Everything of the supplier is saved now (or was read again from its files).
    void supplierSaved(const QString& supplier);

private slots:
    void onEditor_dataChangedRequest(const QString& supplier, bool changed);

private:
    QList<KVX4RuleTable::RuleTableEditor*> editors() const;
    void applyEditorEdits();
    // The supplier's files of its unsaved rule kinds (of those SaveKinds), relative to its folder.
    QStringList unsavedFiles(const QString& supplier, const QList<int>& saveKinds) const;
    QStringList unsavedFiles(const QString& supplier) const;
    // Drops the editors' models of the supplier and the service's rule sets of the SaveKinds, then shows
    // the supplier again when it is on show.
    void dropAndReload(const QString& supplier, const QList<int>& saveKinds);

    KVX4DataDef::SingleToneManager* mService;
    QPointer<SupplierSelector> mSelector;
    QWidget* mWindow;
    QList<QPointer<KVX4RuleTable::RuleTableEditor>> mEditors;
    int mListener = 0;
};
