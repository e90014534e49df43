/*
 * Keeps track of suppliers with unsaved changes and carries out saving, reverting and the question
 * on closing. Changes can sit in two places: as edits still in an editor, or as applied data in
 * the service that is not yet in the files. Both report here, and the result goes to the selector
 * as a mark. Saving therefore applies the editors' edits first and then has the service write its
 * files, while reverting clears both places. The service has to outlive this object, whose
 * destructor still calls it.
 */
#include "unsavedchanges.h"

#include "supplierselector.h"

#include <ruletableeditor.h>
#include <singletone_manager.h>

#include <QAbstractButton>
#include <QDir>
#include <QMessageBox>

using KVX4RuleTable::RuleTableEditor;
namespace DataDef = KVX4DataDef;

namespace {

const QList<int> SaveKinds{DataDef::SaveClassification, DataDef::SaveSoldering, DataDef::SaveDprs};

// Every rule kind other than classification and soldering belongs to the one DPRS save, so
// LabelRules gives SaveDprs.
int saveKindOf(DataDef::RuleType kind)
{
    if (kind == DataDef::ClassificationRules)
        return DataDef::SaveClassification;
    return kind == DataDef::SolderingRules ? DataDef::SaveSoldering : DataDef::SaveDprs;
}

// These two results are put to the user, who can reload or overwrite; any other result but
// StatusOk counts as a failure.
bool isConflict(int status)
{
    return status == DataDef::StatusChangedOnDisk || status == DataDef::StatusReadAsBroken;
}

} // namespace

UnsavedChanges::UnsavedChanges(DataDef::SingleToneManager* service, SupplierSelector* selector, QWidget* window)
    : QObject(window)
    , mService(service)
    , mSelector(selector)
    , mWindow(window)
{
    // The callback captures this object, so the destructor has to remove it before the service can
    // report another change.
    if (mService)
        mListener = mService->addUnsavedStateListener([this](const QString& supplier) { refreshMark(supplier); });
}

UnsavedChanges::~UnsavedChanges()
{
    if (mService)
        mService->removeUnsavedStateListener(mListener);
}

void UnsavedChanges::addEditor(RuleTableEditor* editor)
{
    mEditors << editor;
    // This form of connect matches the signatures as text at run time. Changing the parameters of
    // either side still compiles, but the connection is then not made and Qt only logs a warning.
    connect(editor, SIGNAL(dataChangedRequest(QString, bool)), this, SLOT(onEditor_dataChangedRequest(QString, bool)));
}

// The list holds guarded pointers, so an editor that was destroyed in the meantime is skipped and
// need not be removed.
QList<RuleTableEditor*> UnsavedChanges::editors() const
{
    QList<RuleTableEditor*> list;
    for (const QPointer<RuleTableEditor>& editor : mEditors)
        if (editor)
            list << editor.data();
    return list;
}

// Asks the service first and then each editor, since an edit that has not been applied is known
// only to its editor.
bool UnsavedChanges::hasUnsavedChanges(const QString& supplier) const
{
    if (mService && mService->hasUnsavedData(supplier))
        return true;
    for (RuleTableEditor* editor : editors())
        if (editor->dataHasChanged(supplier))
            return true;
    return false;
}

QStringList UnsavedChanges::suppliersWithUnsavedChanges() const
{
    QStringList names;
    for (const QString& supplier : mSelector->suppliers())
        if (hasUnsavedChanges(supplier))
            names << supplier;
    return names;
}

void UnsavedChanges::onEditor_dataChangedRequest(const QString& supplier, bool changed)
{
    // A report of true is enough to set the mark. A report of false speaks for one editor only, so
    // the mark goes only when the service and the other editors have no changes either.
    if (mSelector)
        mSelector->markSupplier(supplier, changed || hasUnsavedChanges(supplier));
}

void UnsavedChanges::refreshMark(const QString& supplier)
{
    // The service outlives the window: a change told while the window goes has nothing to mark.
    if (!mSelector)
        return;
    mSelector->markSupplier(supplier, hasUnsavedChanges(supplier));
}

void UnsavedChanges::refreshMarks()
{
    for (const QString& supplier : mSelector ? mSelector->suppliers() : QStringList())
        refreshMark(supplier);
}

// Has to run before unsaved files are listed, because unsavedFiles asks only the service and knows
// nothing of edits still in an editor.
void UnsavedChanges::applyEditorEdits()
{
    for (RuleTableEditor* editor : editors())
        editor->applyEditorData();
}

// Names the unsaved files that belong to the given save kinds, relative to the supplier's folder,
// or with the path the service gives when the supplier has no definition. It needs a service; save
// checks for one before calling.
QStringList UnsavedChanges::unsavedFiles(const QString& supplier, const QList<int>& saveKinds) const
{
    QStringList files;
    const DataDef::SupplierDefinition* definition = mService->getSupplierDefinition(supplier);
    for (DataDef::RuleType kind : mService->unsavedRuleKinds(supplier)) {
        if (!saveKinds.contains(saveKindOf(kind)))
            continue;
        const QString path = mService->getSupplierFilePath(supplier, kind);
        files << (definition ? QDir(definition->folder).relativeFilePath(path) : path);
    }
    return files;
}

QStringList UnsavedChanges::unsavedFiles(const QString& supplier) const
{
    return unsavedFiles(supplier, SaveKinds);
}

// Writes all the supplier's changes and returns true when the service has no unsaved file left for
// it. The lists of unsaved files taken before and after the writing are compared to report what
// happened to each file.
bool UnsavedChanges::save(const QString& supplier)
{
    if (!mService || supplier.isEmpty())
        return false;
    applyEditorEdits();
    const QStringList before = unsavedFiles(supplier);
    // No unsaved file can also mean that an editor still holds an edit it could not apply; the
    // message and the result tell the two cases apart.
    if (before.isEmpty()) {
        refreshMark(supplier);
        emit statusMessage(hasUnsavedChanges(supplier)
                               ? tr("%1: the edits could not be applied; nothing was saved").arg(supplier)
                               : tr("Nothing had changed in %1").arg(supplier));
        return !hasUnsavedChanges(supplier);
    }
    QList<int> conflicts;
    QStringList reloaded;
    bool failed = false;
    // Each kind is tried even after another has failed, so one bad file does not keep the others
    // from being saved.
    for (int kind : SaveKinds) {
        const int status = mService->saveSupplierData(supplier, kind);
        if (isConflict(status))
            conflicts << kind;
        else if (status != DataDef::StatusOk)
            failed = true;
    }
    if (!conflicts.isEmpty()) {
        // Taken after the first round of saving, so only files still unsaved in the conflicting
        // kinds are named.
        const QStringList files = unsavedFiles(supplier, conflicts);
        QMessageBox box(QMessageBox::Warning, tr("Changed on disk"),
                        tr("Files of %1 changed on disk since they were read, or were read as broken: %2.")
                            .arg(supplier, files.join(QStringLiteral(", "))),
                        QMessageBox::Reset | QMessageBox::Save | QMessageBox::Cancel, mWindow);
        box.setInformativeText(tr("Reload drops your unsaved changes of these files and reads them again; "
                                  "Overwrite replaces them with your changes."));
        // The buttons get new texts but keep their standard ids, so the answers below are still
        // compared with Reset and Save.
        box.button(QMessageBox::Reset)->setText(tr("Reload"));
        box.button(QMessageBox::Save)->setText(tr("Overwrite"));
        box.setDefaultButton(QMessageBox::Cancel);
        const int answer = box.exec();
        if (answer == QMessageBox::Reset) {
            // Remembered because a reloaded file is no longer unsaved either and would otherwise
            // be reported as saved.
            reloaded = files;
            dropAndReload(supplier, conflicts);
        } else if (answer == QMessageBox::Save) {
            for (int kind : conflicts)
                if (mService->saveSupplierData(supplier, kind, DataDef::SaveOverwrite) != DataDef::StatusOk)
                    failed = true;
        }
    }
    // If the classification file was written, the soldering file reloaded and the DPRS file
    // failed, then after holds only the DPRS file, saved only the classification file, and the
    // result is false. Cancelling a conflict also leaves its files in after, but without the
    // failure warning.
    const QStringList after = unsavedFiles(supplier);
    QStringList saved;
    for (const QString& file : before)
        if (!after.contains(file) && !reloaded.contains(file))
            saved << file;
    refreshMark(supplier);
    if (failed) {
        QMessageBox::warning(mWindow, tr("Not saved"),
                             tr("%1: %2 could not be saved; the log names the file and the reason. Your changes "
                                "are kept.")
                                 .arg(supplier, after.join(QStringLiteral(", "))));
    }
    if (after.isEmpty())
        emit supplierSaved(supplier);
    QStringList report;
    if (!saved.isEmpty())
        report << tr("saved %1").arg(saved.join(QStringLiteral(", ")));
    if (!reloaded.isEmpty())
        report << tr("read %1 again from disk").arg(reloaded.join(QStringLiteral(", ")));
    if (!after.isEmpty())
        report << tr("not saved: %1").arg(after.join(QStringLiteral(", ")));
    emit statusMessage(tr("%1: %2").arg(supplier, report.join(QStringLiteral("; "))));
    return after.isEmpty();
}

// Clears the editors first and the service second, so that no old edit is left when the tables are
// built again from the reverted data.
void UnsavedChanges::dropAndReload(const QString& supplier, const QList<int>& saveKinds)
{
    for (RuleTableEditor* editor : editors())
        editor->deleteSupplier(supplier);
    for (int kind : saveKinds)
        mService->revertSupplierData(supplier, kind);
    // The editors build their tables again from the files.
    if (supplier == mSelector->currentSupplier())
        mSelector->selectSupplier(supplier);
    refreshMark(supplier);
}

// True only when something was reverted; having nothing to revert and answering No both give
// false. With ask false the changes are dropped without a question.
bool UnsavedChanges::revert(const QString& supplier, bool ask)
{
    if (!mService || supplier.isEmpty())
        return false;
    if (!hasUnsavedChanges(supplier)) {
        emit statusMessage(tr("Nothing to revert in %1").arg(supplier));
        return false;
    }
    if (ask
        && QMessageBox::question(mWindow, tr("Revert"),
                                 tr("Revert %1 to its saved files? Its edits and unsaved changes are lost.")
                                     .arg(supplier),
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
               != QMessageBox::Yes)
        return false;
    dropAndReload(supplier, SaveKinds);
    emit statusMessage(tr("Reverted %1 to its saved files").arg(supplier));
    return true;
}

// True means that the window may close. Edits are applied before the question, so they stay
// applied in the service even when the user cancels.
bool UnsavedChanges::confirmClose()
{
    applyEditorEdits();
    const QStringList names = suppliersWithUnsavedChanges();
    if (names.isEmpty())
        return true;
    QMessageBox box(QMessageBox::Question, tr("Unsaved changes"),
                    tr("Save the changes of %1 before closing?").arg(names.join(QStringLiteral(", "))),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, mWindow);
    box.setDefaultButton(QMessageBox::Save);
    const int answer = box.exec();
    if (answer == QMessageBox::Save) {
        bool all = true;
        for (const QString& supplier : names)
            all = save(supplier) && all;
        if (!all)
            emit statusMessage(tr("Not everything was saved; the window stays open"));
        return all;
    }
    if (answer == QMessageBox::Discard) {
        // The service lives on after the window, so discarded changes have to be reverted there or
        // they would still be pending.
        for (const QString& supplier : names)
            for (int kind : SaveKinds)
                mService->revertSupplierData(supplier, kind);
        return true;
    }
    emit statusMessage(tr("Closing cancelled"));
    return false;
}

// Goes by the selector's list, so it has to run while the list still names the suppliers whose
// editor data should go.
void UnsavedChanges::dropEditorModels()
{
    for (const QString& supplier : mSelector->suppliers())
        for (RuleTableEditor* editor : editors())
            editor->deleteSupplier(supplier);
}
