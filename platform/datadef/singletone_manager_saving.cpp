// SingleToneManager: storing rule sets in memory, saving them to their files, reverting them, and the
// unsaved-state notification.
#include "singletone_manager.h"

#include "datadef_backgroundrelease.h"
#include "datadef_files.h"

#include <brimel_generics.h>

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <future>
#include <system_error>

namespace KVX4DataDef {

using DatadefFiles::logLine;
using DatadefFiles::staysInsideRoot;

namespace {

// The rule kinds a SaveKind covers.
QList<int> kindsOfSave(int saveKind)
{
    switch (saveKind) {
    case SaveClassification:
        return {ClassificationRules};
    case SaveSoldering:
        return {SolderingRules};
    case SaveDprs:
        return {ComponentRules, FiducialRules, RestrictionRules, TestpointRules, HoleRules, IgnoreRules, LabelRules};
    default:
        return {};
    }
}

QList<int> allKinds()
{
    QList<int> kinds;
    for (int kind = ComponentRules; kind <= SolderingRules; ++kind)
        kinds << kind;
    return kinds;
}

// The file on disk as read for the check before a save.
struct DiskRead
{
    bool read = false;
    FileStamp now;
    QString error;
};

DiskRead readOnDisk(const QString& path, const FileStamp& known)
{
    DiskRead result;
    result.read = FileStamp::readAgainst(path, known, &result.now, &result.error);
    return result;
}

// The read on a thread of its own, so that it runs while the text is made; here when no thread starts.
std::future<DiskRead> startReadOnDisk(const QString& path, const FileStamp& known)
{
    try {
        return std::async(std::launch::async, readOnDisk, path, known);
    } catch (const std::system_error&) {
        return std::async(std::launch::deferred, readOnDisk, path, known);
    }
}

// StatusOk when the file holds what this service last read or saved there (`known`); otherwise the refusal.
int checkUnchangedOnDisk(const QString& path, const FileStamp& known, const DiskRead& onDisk)
{
    if (!onDisk.read) {
        logLine(QStringLiteral("%1; not saved").arg(onDisk.error));
        return StatusWriteFailed;
    }
    if (!onDisk.now.sameContent(known)) {
        logLine(QStringLiteral("%1: changed on disk since it was read (then %2, now %3); not saved")
                    .arg(path, known.describe(), onDisk.now.describe()));
        return StatusChangedOnDisk;
    }
    return StatusOk;
}

} // namespace

int SingleToneManager::storeRuleSet(const QString& supplier, BrimelGenerics::LeadRulesSet* ruleSet, int kind)
{
    return storeSharedRuleSet(supplier, std::shared_ptr<const BrimelGenerics::LeadRulesSet>(ruleSet), kind);
}

int SingleToneManager::storeSharedRuleSet(const QString& supplier,
                                          std::shared_ptr<const BrimelGenerics::LeadRulesSet> ruleSet, int kind)
{
    std::shared_ptr<const BrimelGenerics::LeadRulesSet> owned = std::move(ruleSet);
    if (!checkSupplierName(supplier, "storeRuleSet"))
        return StatusInvalidSupplierName;
    if (kind < 0 || kind > SolderingRules) {
        logLine(QStringLiteral("storeRuleSet: unknown rule kind %1 for supplier \"%2\"").arg(kind).arg(supplier));
        return StatusUnknownRuleType;
    }
    if (!owned) {
        logLine(QStringLiteral("storeRuleSet: no rule set given for supplier \"%1\"").arg(supplier));
        return StatusInvalidArgument;
    }
    if (mDataRoot.isEmpty()) {
        logLine(QStringLiteral("storeRuleSet: no data root; supplier \"%1\" is not stored").arg(supplier));
        return StatusNoDataRoot;
    }
    SupplierData* data = supplierData(supplier);
    if (!data) {
        // On a case-blind file system the two names would share one folder.
        const QString sameFolder = supplierNameIgnoringCase(supplier);
        if (!sameFolder.isEmpty()) {
            logLine(QStringLiteral("storeRuleSet: supplier name \"%1\" refused: it differs only in case from the "
                                   "supplier \"%2\"")
                        .arg(supplier, sameFolder));
            return StatusInvalidSupplierName;
        }
        data = addSupplier(supplier);
    }
    openSupplier(*data);
    RuleSetSlot& slot = data->ruleSets[static_cast<size_t>(kind)];
    if (!slot.stamped) {
        // Never read: the file as it is now is what this set replaces.
        QString error;
        const QString path = getSupplierFilePath(supplier, kind);
        slot.stamped =
            staysInsideRoot(mRealDataRoot, path, &error) && FileStamp::read(path, &slot.stamp, nullptr, &error);
    }
    // The set held before is let go only now: it may be the very set stored again. Unless a caller still
    // shares it, it is freed off this thread (what the raw getters handed out is valid only until this store).
    slot.ruleSet.swap(owned);
    BackgroundRelease::release(std::move(owned));
    slot.failed = false;
    slot.loadError.clear();
    slot.loaded = true;
    setUnsaved(*data, kind, true);
    return StatusOk;
}

int SingleToneManager::writeSlot(SupplierData& supplier, int kind, SaveMode mode)
{
    RuleSetSlot& slot = supplier.ruleSets[static_cast<size_t>(kind)];
    if (!slot.ruleSet)
        return StatusNoRuleSet;
    const QString path = getSupplierFilePath(supplier.definition.name, kind);
    const QString folder = QFileInfo(path).path();
    QString problem;
    if (!staysInsideRoot(mRealDataRoot, path, &problem)) {
        logLine(QStringLiteral("%1: the rule set is not stored: %2").arg(path, problem));
        return StatusWriteFailed;
    }
    std::future<DiskRead> onDisk;
    if (mode != SaveOverwrite) {
        if (slot.readBroken || !slot.stamped) {
            logLine(QStringLiteral("%1: the file was read as broken; not saved over it without an explicit overwrite")
                        .arg(path));
            return StatusReadAsBroken;
        }
        onDisk = startReadOnDisk(path, slot.stamp);
    }
    // Before anything is written: the file on disk is still the one last read or saved, and the folder
    // is there. A file changed on disk is refused before a missing folder or a set that cannot be
    // written is reported.
    bool checked = false;
    const auto checkBeforeWriting = [&]() -> int {
        checked = true;
        if (onDisk.valid()) {
            const int unchanged = checkUnchangedOnDisk(path, slot.stamp, onDisk.get());
            if (unchanged != StatusOk)
                return unchanged;
        }
        if (!QDir().mkpath(folder)) {
            logLine(QStringLiteral("%1: folder cannot be created; the rule set is not stored").arg(folder));
            return StatusWriteFailed;
        }
        return StatusOk;
    };
    // The text goes to the file and its hash as it is made (the read of the file on disk runs meanwhile);
    // the file is opened at its first piece, once the checks above passed.
    BrimelGenerics::AtomicFileWriter file(path);
    ContentHash written;
    int refused = StatusOk;
    QString writeError;
    const auto toFile = [&](const char* text, qint64 size) {
        if (!checked) {
            refused = checkBeforeWriting();
            if (refused == StatusOk && !file.open(&writeError))
                refused = StatusWriteFailed;
        }
        if (refused == StatusOk && !file.write(text, size, &writeError))
            refused = StatusWriteFailed;
        if (refused != StatusOk)
            return false;
        written.add(text, size);
        return true;
    };
    QString error;
    const bool made = BrimelGenerics::RuleSetJson::writeTo(*slot.ruleSet, toFile, &error);
    if (!checked)
        refused = checkBeforeWriting();
    if (refused == StatusOk && !made) {
        logLine(QStringLiteral("%1: the rule set is not stored: %2").arg(path, error));
        refused = StatusWriteFailed;
    }
    if (refused == StatusOk && !file.commit(&writeError))
        refused = StatusWriteFailed;
    if (refused != StatusOk) {
        file.cancel();
        if (!writeError.isEmpty())
            logLine(QStringLiteral("the rule set is not stored: %1").arg(writeError));
        return refused;
    }
    slot.stamp = FileStamp::ofWritten(path, written);
    slot.stamped = true;
    slot.readBroken = false;
    setUnsaved(supplier, kind, false);
    return StatusOk;
}

int SingleToneManager::saveSupplierData(const QString& supplier, int kind, SaveMode mode)
{
    if (!checkSupplierName(supplier, "saveSupplierData"))
        return StatusInvalidSupplierName;
    SupplierData* data = supplierData(supplier);
    if (!data) {
        logLine(QStringLiteral("saveSupplierData: unknown supplier \"%1\"").arg(supplier));
        return StatusUnknownSupplier;
    }
    const QList<int> kinds = kindsOfSave(kind);
    if (kinds.isEmpty()) {
        logLine(QStringLiteral("saveSupplierData: unknown kind %1 for supplier \"%2\"").arg(kind).arg(supplier));
        return StatusUnknownRuleType;
    }
    int status = StatusOk;
    for (int k : kinds) {
        if (!data->ruleSets[static_cast<size_t>(k)].unsaved)
            continue;
        const int written = writeSlot(*data, k, mode);
        if (status == StatusOk)
            status = written;
    }
    return status;
}

void SingleToneManager::dropSlots(SupplierData& data, const QList<int>& kinds, const char* operation)
{
    for (int kind : kinds) {
        RuleSetSlot& slot = data.ruleSets[static_cast<size_t>(kind)];
        const bool wasUnsaved = slot.unsaved;
        if (wasUnsaved && operation)
            logLine(QStringLiteral("%1: unsaved rule set %2 dropped")
                        .arg(QLatin1String(operation), getSupplierFilePath(data.definition.name, kind)));
        slot = RuleSetSlot();
        if (wasUnsaved)
            notifyUnsavedState(data.definition.name);
    }
}

int SingleToneManager::revertSupplierData(const QString& supplier, int kind)
{
    if (!checkSupplierName(supplier, "revertSupplierData"))
        return StatusInvalidSupplierName;
    SupplierData* data = supplierData(supplier);
    if (!data) {
        logLine(QStringLiteral("revertSupplierData: unknown supplier \"%1\"").arg(supplier));
        return StatusUnknownSupplier;
    }
    const QList<int> kinds = kindsOfSave(kind);
    if (kinds.isEmpty()) {
        logLine(QStringLiteral("revertSupplierData: unknown kind %1 for supplier \"%2\"").arg(kind).arg(supplier));
        return StatusUnknownRuleType;
    }
    dropSlots(*data, kinds, nullptr); // the host's choice: nothing to log
    return StatusOk;
}

int SingleToneManager::removeSupplierData(const QString& supplier)
{
    if (!checkSupplierName(supplier, "removeSupplierData"))
        return StatusInvalidSupplierName;
    SupplierData* data = supplierData(supplier);
    if (!data) {
        logLine(QStringLiteral("removeSupplierData: unknown supplier \"%1\"").arg(supplier));
        return StatusUnknownSupplier;
    }
    dropSlots(*data, allKinds(), "removeSupplierData");
    return StatusOk;
}

bool SingleToneManager::hasUnsavedData(const QString& supplier) const
{
    return !unsavedRuleKinds(supplier).isEmpty();
}

bool SingleToneManager::hasUnsavedData(const QString& supplier, SaveKind kind) const
{
    const SupplierData* data = supplierData(supplier);
    if (!data)
        return false;
    const QList<int> kinds = kindsOfSave(kind);
    return std::any_of(kinds.begin(), kinds.end(),
                       [data](int k) { return data->ruleSets[static_cast<size_t>(k)].unsaved; });
}

QList<RuleType> SingleToneManager::unsavedRuleKinds(const QString& supplier) const
{
    QList<RuleType> kinds;
    const SupplierData* data = supplierData(supplier);
    for (int kind = 0; data && kind <= SolderingRules; ++kind) {
        if (data->ruleSets[static_cast<size_t>(kind)].unsaved)
            kinds << static_cast<RuleType>(kind);
    }
    return kinds;
}

QStringList SingleToneManager::suppliersWithUnsavedData() const
{
    QStringList names;
    for (const QString& name : mSupplierNames) {
        if (hasUnsavedData(name))
            names << name;
    }
    return names;
}

void SingleToneManager::setUnsaved(SupplierData& data, int kind, bool unsaved)
{
    bool& mark = data.ruleSets[static_cast<size_t>(kind)].unsaved;
    if (mark == unsaved)
        return;
    mark = unsaved;
    notifyUnsavedState(data.definition.name);
}

int SingleToneManager::addUnsavedStateListener(UnsavedStateListener listener)
{
    const int id = mNextListenerId++;
    mUnsavedListeners[id] = std::move(listener);
    return id;
}

void SingleToneManager::removeUnsavedStateListener(int id)
{
    mUnsavedListeners.erase(id);
}

void SingleToneManager::notifyUnsavedState(const QString& supplier)
{
    // A copy: a listener may remove itself (or another) while it is called.
    const std::map<int, UnsavedStateListener> listeners = mUnsavedListeners;
    for (const auto& entry : listeners) {
        if (entry.second && mUnsavedListeners.count(entry.first))
            entry.second(supplier);
    }
}

} // namespace KVX4DataDef
