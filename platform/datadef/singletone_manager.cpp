/*
 * Serves supplier rule sets and display texts from a folder tree and keeps what it reads in
 * memory. setDataRoot empties the state tied to the old root, then lists the supplier folders
 * without opening a rule file. A rule set is read when getRuleSet first asks for it: loadSlot puts
 * the result in the supplier's slot, indexed by the RuleType number. Absent and broken files are
 * remembered in the slot as well, so asking again does not read the disk again.
 */
#include "singletone_manager.h"

#include "datadef_database.h"
#include "datadef_files.h"

#include <brimel_generics.h>
#include <gen_services.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <dirent.h>
#include <dlfcn.h>
#include <sys/stat.h>

namespace KVX4DataDef {

using DatadefFiles::escapedBytes;
using DatadefFiles::lessIgnoringCase;
using DatadefFiles::logLine;
using DatadefFiles::readTextMap;
using DatadefFiles::sortIgnoringCase;
using DatadefFiles::staysInsideRoot;

namespace {

// The folder of this library, when it can be found.
QString libraryFolder()
{
    // Looks up the module that contains this very function, which is the library and not the
    // program that loaded it. The canonical path has its links resolved, so bundledDataRoot can
    // compare it with the canonical build folder as plain text.
    Dl_info info;
    if (dladdr(reinterpret_cast<void*>(&libraryFolder), &info) == 0 || !info.dli_fname)
        return QString();
    return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).canonicalPath();
}

QString initialDataRoot()
{
    // A variable that is set but empty counts as unset. A value naming no folder is still returned
    // here; setDataRoot then logs it and leaves the service without data.
    const QByteArray fromEnvironment = qgetenv("KVX4_DATA_DIR");
    if (!fromEnvironment.isEmpty())
        return QString::fromLocal8Bit(fromEnvironment);
    return SingleToneManager::bundledDataRoot();
}

} // namespace

SingleToneManager::SingleToneManager(const QString& dataRoot)
{
    if (!dataRoot.isEmpty())
        setDataRoot(dataRoot);
}

// The flag is set in the initialiser list because setDataRoot, called from the body, reads it to
// decide whether to load the message catalogue.
SingleToneManager::SingleToneManager(const QString& dataRoot, bool processInstance)
    : mProcessInstance(processInstance)
{
    if (!dataRoot.isEmpty())
        setDataRoot(dataRoot);
}

SingleToneManager::~SingleToneManager() = default;

SingleToneManager* SingleToneManager::GetInstance()
{
    // The first call reads the environment and scans the data root; later changes to the variable
    // have no effect, and setDataRoot is the way to switch. Nothing that initialDataRoot calls may
    // use GetInstance, since that would re-enter this initialisation.
    static SingleToneManager instance(initialDataRoot(), true);
    return &instance;
}

// Tries the source tree when the library runs from its build folder, then the folder placed
// relative to the library, then the installed path. When none of them exists the source path is
// returned all the same, and setDataRoot reports it as missing.
QString SingleToneManager::bundledDataRoot()
{
    const QString source = QStringLiteral(KVX4_BUNDLED_DATA_DIR);
    const QString folder = libraryFolder();
    const QString buildFolder = QFileInfo(QStringLiteral(KVX4_BUILD_LIBRARY_DIR)).canonicalFilePath();
    if (!folder.isEmpty() && folder == buildFolder && QFileInfo(source).isDir())
        return source;
    if (!folder.isEmpty()) {
        const QString besideLibrary = QDir::cleanPath(QDir(folder).filePath(QStringLiteral(KVX4_DATA_DIR_FROM_LIB)));
        if (QFileInfo(besideLibrary).isDir())
            return besideLibrary;
    }
    const QString installed = QStringLiteral(KVX4_INSTALLED_DATA_DIR);
    if (QFileInfo(installed).isDir())
        return installed;
    return source;
}

QString SingleToneManager::getLangDataPath()
{
    return GetInstance()->langDataPath();
}

// The name becomes one folder name in a path, so separators and the two dot names, which would
// lead to another folder, are refused. "A/B" and ".." fail, while "..a" passes.
// languageDisplayName applies the same test to its file names.
bool SingleToneManager::isValidSupplierName(const QString& name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (int i = 0; i < name.size(); ++i) {
        const QChar c = name.at(i);
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control)
            return false;
        // A lone surrogate has no file name of its own: such names would share one folder.
        if (c.isHighSurrogate() && i + 1 < name.size() && name.at(i + 1).isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            return false;
    }
    return true;
}

bool SingleToneManager::checkSupplierName(const QString& supplier, const char* operation) const
{
    if (isValidSupplierName(supplier))
        return true;
    // Control characters are shown as "?", so a refused name with a line break in it still takes
    // one log line.
    QString shown = supplier;
    for (QChar& c : shown) {
        if (c.category() == QChar::Other_Control)
            c = QLatin1Char('?');
    }
    logLine(QStringLiteral("%1: supplier name \"%2\" refused").arg(QLatin1String(operation), shown));
    return false;
}

int SingleToneManager::setDataRoot(const QString& wanted)
{
    // A copy: `wanted` may be mDataRoot itself (getDataRoot), which is cleared below.
    const QString path = wanted;
    // Taken before the clearing below, after which the service no longer knows who had unsaved
    // sets. The list serves twice: for the log lines here and for the notifications at the end.
    const QStringList unsaved = suppliersWithUnsavedData();
    for (const QString& supplier : unsaved)
        logLine(QStringLiteral("setDataRoot: unsaved rule sets of supplier \"%1\" dropped").arg(supplier));
    // The old state goes before the new path is checked, so a wrong path leaves an empty service
    // and not the previous root. Rule-set pointers handed out earlier are invalid from here on,
    // unless a share keeps the set alive.
    mSuppliers.clear();
    mSupplierNames.clear();
    mActiveSupplier.clear();
    mPackageTypes.clear();
    mColumnNames.clear();
    mDisplayNames.clear();
    mLastResults.clear();
    mLastTestKind = UnknownRuleType;
    mLastTestDesign.clear();
    mDataRoot.clear();
    mRealDataRoot.clear();

    int status = StatusOk;
    if (path.isEmpty() || !QFileInfo(path).isDir()) {
        logLine(QStringLiteral("data root \"%1\" is not a folder; no supplier data").arg(path));
        status = StatusNoDataRoot;
    } else {
        // Both roots are set before the three loading steps, which build their paths from
        // mDataRoot. mDataRoot may still contain links; mRealDataRoot has them resolved and is
        // what staysInsideRoot is given.
        mDataRoot = QDir(path).absolutePath();
        mRealDataRoot = QFileInfo(mDataRoot).canonicalFilePath();
        scanSuppliers();
        loadPackageTypes();
        loadColumnNames();
    }
    // Runs after a failed switch too, so that a catalogue loaded for the previous root is dealt
    // with. Other instances skip it because the catalogue is loaded through a free function and
    // not into this object.
    if (mProcessInstance)
        loadLanguageData();
    // Listeners are called last, so one that queries the service from its callback sees the
    // finished state of the new root.
    for (const QString& supplier : unsaved)
        notifyUnsavedState(supplier);
    return status;
}

QString SingleToneManager::langDataPath() const
{
    return mDataRoot.isEmpty() ? QString() : mDataRoot + QStringLiteral("/lang");
}

void SingleToneManager::scanSuppliers()
{
    // Hidden folders are included, since a name such as ".x" is a valid supplier name. Without a
    // suppliers folder the list is empty and the service has no suppliers.
    const QDir folder(mDataRoot + QStringLiteral("/suppliers"));
    const QStringList names = folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QString& name : names) {
        if (!isValidSupplierName(name)) {
            logLine(QStringLiteral("%1: folder name is not a supplier name; skipped").arg(folder.filePath(name)));
            continue;
        }
        addSupplier(name);
    }
    listUndecodableFolders(folder.path());
}

// Folder names that do not decode are left out of QDir's listings without a word: log them.
void SingleToneManager::listUndecodableFolders(const QString& folder)
{
    const QByteArray encoded = QFile::encodeName(folder);
    DIR* dir = opendir(encoded.constData());
    if (!dir)
        return;
    while (const dirent* entry = readdir(dir)) {
        const QByteArray name(entry->d_name);
        // A name that survives decoding and encoding unchanged is one QDir can list, so
        // scanSuppliers has dealt with it. With UTF-8 names, a lone byte 0xFF decodes to the
        // replacement character, which encodes to three other bytes, so that name is reported.
        if (QFile::encodeName(QFile::decodeName(name)) == name)
            continue;
        struct stat info {};
        // stat follows links, so a link to a folder is reported like a folder; plain files are
        // passed over without a log line.
        if (stat((encoded + '/' + name).constData(), &info) != 0 || !S_ISDIR(info.st_mode))
            continue;
        logLine(QStringLiteral("%1/%2: folder name is not valid UTF-8; skipped").arg(folder, escapedBytes(name)));
    }
    closedir(dir);
}

void SingleToneManager::loadPackageTypes()
{
    readTextMap(mDataRoot + QStringLiteral("/package_types.json"), "kvx4-package-types", "descriptions",
                &mPackageTypes);
}

void SingleToneManager::loadColumnNames()
{
    readTextMap(langDataPath() + QStringLiteral("/all/qbx/display_names/columns.json"), "kvx4-display-names",
                "names", &mColumnNames);
}

// mCatalogueLoaded remembers that a catalogue was loaded for some root. The call without a path is
// therefore made once, on moving to a root without messages.txt, and not when no catalogue was
// ever loaded. A failed load leaves the flag as it was.
void SingleToneManager::loadLanguageData()
{
    const QString catalogue = langDataPath() + QStringLiteral("/messages.txt");
    if (!mDataRoot.isEmpty() && QFileInfo(catalogue).isFile()) {
        if (gen__nls_load_catalogue(catalogue))
            mCatalogueLoaded = true;
        else
            logLine(QStringLiteral("%1: message catalogue cannot be read").arg(catalogue));
    } else if (mCatalogueLoaded) {
        gen__nls_load_catalogue(QString());
        mCatalogueLoaded = false;
    }
}

// ---- suppliers

SingleToneManager::SupplierData* SingleToneManager::supplierData(const QString& supplier) const
{
    const auto found = mSuppliers.find(supplier);
    return found == mSuppliers.end() ? nullptr : found->second.get();
}

QString SingleToneManager::supplierNameIgnoringCase(const QString& supplier) const
{
    for (const QString& name : mSupplierNames) {
        if (name.compare(supplier, Qt::CaseInsensitive) == 0)
            return name;
    }
    return QString();
}

// Enters the supplier in the map and in the sorted name list, which must stay in step. The caller
// makes sure the name is new: a repeated one would replace the loaded rule sets and be listed
// twice.
SingleToneManager::SupplierData* SingleToneManager::addSupplier(const QString& supplier)
{
    auto data = std::make_unique<SupplierData>();
    data->definition.name = supplier;
    data->definition.folder = mDataRoot + QStringLiteral("/suppliers/") + supplier;
    SupplierData* result = data.get();
    mSuppliers[supplier] = std::move(data);
    // Inserting at the lower bound keeps the list sorted without a full sort: "beta" lands between
    // "Alpha" and "Gamma". The comparison must be the one the list is already ordered by.
    mSupplierNames.insert(std::lower_bound(mSupplierNames.begin(), mSupplierNames.end(), supplier, lessIgnoringCase),
                          supplier);
    return result;
}

bool SingleToneManager::isSupplierDefined(const QString& supplier) const
{
    return supplierData(supplier) != nullptr;
}

QStringList SingleToneManager::getSupplierNames(int /*selection*/) const
{
    return mSupplierNames;
}

const SupplierDefinition* SingleToneManager::getSupplierDefinition(const QString& supplier) const
{
    const SupplierData* data = supplierData(supplier);
    return data ? &data->definition : nullptr;
}

QString SingleToneManager::getActiveSupplierName() const
{
    if (!mActiveSupplier.isEmpty() && isSupplierDefined(mActiveSupplier))
        return mActiveSupplier;
    // value(0) gives an empty string when there are no suppliers, where at(0) would be out of
    // range.
    return mSupplierNames.value(0);
}

int SingleToneManager::setActiveSupplierName(const QString& supplier)
{
    if (!checkSupplierName(supplier, "setActiveSupplierName"))
        return StatusInvalidSupplierName;
    if (!isSupplierDefined(supplier)) {
        logLine(QStringLiteral("setActiveSupplierName: unknown supplier \"%1\"").arg(supplier));
        return StatusUnknownSupplier;
    }
    mActiveSupplier = supplier;
    return StatusOk;
}

// ---- rule sets

QString SingleToneManager::getSupplierFilePath(const QString& supplier, int kind) const
{
    // The supplier need not be defined, so a path can be had for a name that has no folder yet.
    // Links are not looked at here: whoever opens the file checks the path with staysInsideRoot
    // first, as loadSlot does.
    if (mDataRoot.isEmpty() || !isValidSupplierName(supplier) || kind < 0 || kind > SolderingRules)
        return QString();
    const QString folder = mDataRoot + QStringLiteral("/suppliers/") + supplier;
    if (kind == ClassificationRules)
        return folder + QStringLiteral("/classification.json");
    if (kind == SolderingRules)
        return folder + QStringLiteral("/soldering.json");
    return folder + QStringLiteral("/dprs/") + Database::dprsType2Name(static_cast<RuleType>(kind))
        + QStringLiteral(".json");
}

// First use of a supplier: removes the temporary files an interrupted save left beside its rule-set
// files ("<file>.json.XXXXXX", regular files only, in folders inside the data root).
void SingleToneManager::openSupplier(SupplierData& data)
{
    if (data.opened)
        return;
    // Set before the checks, so the clean-up is tried once per supplier even when its folder turns
    // out to lie outside the root.
    data.opened = true;
    QString problem;
    if (!staysInsideRoot(mRealDataRoot, data.definition.folder, &problem))
        return; // reads and writes there are refused (and logged) one by one
    removeStaleTemporaries(data.definition.folder,
                           {QStringLiteral("classification.json"), QStringLiteral("soldering.json")});
    QStringList dprsFiles;
    for (int kind = ComponentRules; kind <= LabelRules; ++kind)
        dprsFiles << Database::dprsType2Name(static_cast<RuleType>(kind)) + QStringLiteral(".json");
    const QString dprsFolder = data.definition.folder + QStringLiteral("/dprs");
    // Checked apart from the supplier folder, because dprs may itself be a link that leads out of
    // the root, and files would then be deleted there.
    if (staysInsideRoot(mRealDataRoot, dprsFolder, &problem))
        removeStaleTemporaries(dprsFolder, dprsFiles);
}

void SingleToneManager::removeStaleTemporaries(const QString& folder, const QStringList& fileNames)
{
    QStringList escaped;
    for (const QString& name : fileNames)
        escaped << QRegularExpression::escape(name);
    // Escaping makes the dot in each name literal. For the supplier folder the pattern accepts
    // "soldering.json.a1B2c3" but neither "soldering.json" itself nor "soldering.json.bak", whose
    // ending has three characters and not six.
    const QRegularExpression temporary(QStringLiteral("^(%1)\\.[A-Za-z0-9]{6}$").arg(escaped.join(QLatin1Char('|'))));
    const QDir dir(folder);
    const QFileInfoList entries = dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo& entry : entries) {
        // isFile follows links and would accept a link to a regular file, hence the separate link
        // test.
        if (entry.isSymLink() || !entry.isFile() || !temporary.match(entry.fileName()).hasMatch())
            continue;
        if (QFile::remove(entry.filePath()))
            logLine(QStringLiteral("%1: temporary file of an interrupted save removed").arg(entry.filePath()));
        else
            logLine(QStringLiteral("%1: temporary file of an interrupted save cannot be removed").arg(entry.filePath()));
    }
}

// Reads one rule kind on first use. It ends in one of three states: a set; absent, with null and
// no error; or broken, with null, a log line and both failure flags set. `kind` must be 0 to 8,
// which getRuleSet checks, as it indexes the nine slots directly.
BrimelGenerics::LeadRulesSet* SingleToneManager::loadSlot(SupplierData& data, int kind)
{
    RuleSetSlot& slot = data.ruleSets[static_cast<size_t>(kind)];
    // "Loaded" means that a read was tried, not that it succeeded: a broken or absent file gives
    // null here with no second read or log line.
    if (slot.loaded)
        return const_cast<BrimelGenerics::LeadRulesSet*>(slot.ruleSet.get());
    openSupplier(data);
    slot.loaded = true;
    const QString path = getSupplierFilePath(data.definition.name, kind);
    QString error;
    // This check comes before the existence test because QFileInfo::exists follows links and is
    // false for one whose target is gone. Such a file would otherwise pass as absent, and not as
    // one that cannot be read.
    if (!staysInsideRoot(mRealDataRoot, path, &error)) {
        slot.loadError = QStringLiteral("%1: not read: %2").arg(path, error);
    } else if (!QFileInfo::exists(path)) {
        slot.stamped = true; // absent: a file another writer creates meanwhile is a change on disk
        return nullptr;
    } else {
        QByteArray bytes;
        // Stamp and bytes come from one read, so the stamp describes the very content that is
        // parsed next. It is kept when parsing fails, so a later save can still tell whether the
        // broken file has changed.
        if (FileStamp::read(path, &slot.stamp, &bytes, &error)) {
            slot.stamped = true;
            slot.ruleSet = BrimelGenerics::RuleSetJson::fromJson(bytes, path, &error);
        }
        if (!slot.ruleSet) {
            slot.loadError = error;
        } else if (kind == ClassificationRules && !slot.ruleSet->getLeadRuleTable(QStringLiteral("STANDARD"))) {
            // The names are copied out before the set is dropped below. With tables A and B the
            // message ends in (tables: "A", "B"). Passing both texts to one arg call keeps a "%2"
            // inside the path from being replaced.
            const QStringList tables = slot.ruleSet->getAllNames();
            slot.loadError = QStringLiteral("%1: \"tables\": no \"STANDARD\" table (%2)")
                                 .arg(path, tables.isEmpty() ? QStringLiteral("there is no table")
                                                             : QStringLiteral("tables: \"%1\"")
                                                                   .arg(tables.join(QStringLiteral("\", \""))));
            slot.ruleSet.reset();
        }
    }
    // Only failures get here without a set, as an absent file has returned above. The two flags
    // live apart: hasLoadError reports `failed`, while `readBroken` concerns the file on disk and
    // guards it against being saved over.
    if (!slot.ruleSet) {
        slot.failed = true;
        slot.readBroken = true;
        logLine(QStringLiteral("%1; the rule set is left out").arg(slot.loadError));
    }
    return const_cast<BrimelGenerics::LeadRulesSet*>(slot.ruleSet.get());
}

QString SingleToneManager::takeLoadError(const QString& supplier, RuleType kind)
{
    SupplierData* data = kind >= 0 && kind <= SolderingRules && isValidSupplierName(supplier) ? supplierData(supplier)
                                                                                                : nullptr;
    if (!data)
        return QString();
    // The swap leaves the slot's text empty, so the next call returns nothing. `failed` is
    // untouched, and hasLoadError goes on reporting the failure. No read is started here.
    QString error;
    std::swap(error, data->ruleSets[static_cast<size_t>(kind)].loadError);
    return error;
}

bool SingleToneManager::hasLoadError(const QString& supplier, RuleType kind) const
{
    const SupplierData* data = kind >= 0 && kind <= SolderingRules ? supplierData(supplier) : nullptr;
    return data && data->ruleSets[static_cast<size_t>(kind)].failed;
}

BrimelGenerics::LeadRulesSet* SingleToneManager::getRuleSet(const QString& supplier, RuleType kind)
{
    if (!checkSupplierName(supplier, "getRuleSet"))
        return nullptr;
    if (kind < 0 || kind > SolderingRules) {
        logLine(QStringLiteral("getRuleSet: unknown rule kind %1").arg(static_cast<int>(kind)));
        return nullptr;
    }
    SupplierData* data = supplierData(supplier);
    // An unknown supplier gives null without a log line, unlike a refused name or kind.
    return data ? loadSlot(*data, kind) : nullptr;
}

std::shared_ptr<const BrimelGenerics::LeadRulesSet> SingleToneManager::shareRuleSet(const QString& supplier,
                                                                                    RuleType kind)
{
    // getRuleSet does the loading, so the slot is filled before it is read. A non-null set also
    // proves that the supplier exists, which is why the lookup below needs no null check.
    const BrimelGenerics::LeadRulesSet* set = getRuleSet(supplier, kind);
    return set ? supplierData(supplier)->ruleSets[static_cast<size_t>(kind)].ruleSet : nullptr;
}

std::shared_ptr<const BrimelGenerics::LeadRulesSet>
SingleToneManager::shareOf(const BrimelGenerics::LeadRulesSet* ruleSet) const
{
    if (!ruleSet)
        return nullptr;
    // Compares addresses, not content: a copy with equal rules is not found, nor is a set the
    // service has since replaced.
    for (const auto& entry : mSuppliers) {
        for (const RuleSetSlot& slot : entry.second->ruleSets) {
            if (slot.ruleSet.get() == ruleSet)
                return slot.ruleSet;
        }
    }
    return nullptr;
}

BrimelGenerics::LeadRulesSet* SingleToneManager::getClassificationRuleSet(const QString& supplier)
{
    return getRuleSet(supplier, ClassificationRules);
}

BrimelGenerics::LeadRulesSet* SingleToneManager::getSolderingRuleSet(const QString& supplier)
{
    return getRuleSet(supplier, SolderingRules);
}

BrimelGenerics::LeadRulesSet* SingleToneManager::getDprsRuleSet(RuleType type, const QString& supplier)
{
    // getRuleSet would accept 7 and 8 as well, so the narrower DPRS range, 0 to 6, has to be
    // enforced here.
    if (type < ComponentRules || type > LabelRules) {
        logLine(QStringLiteral("getDprsRuleSet: %1 is not a DPRS rule type").arg(static_cast<int>(type)));
        return nullptr;
    }
    return getRuleSet(supplier, type);
}

// ---- paths and values

int SingleToneManager::getSuppliersFolder(QString& folder) const
{
    // On failure `folder` keeps the caller's value. On success the path is returned without a test
    // that the folder exists.
    if (mDataRoot.isEmpty()) {
        logLine(QStringLiteral("getSuppliersFolder: no data root"));
        return StatusNoDataRoot;
    }
    folder = mDataRoot + QStringLiteral("/suppliers");
    return StatusOk;
}

void SingleToneManager::rewriteValueList(QStringList& values) const
{
    // Order and duplicates are kept: " 1.5 ", "  ", "A" becomes "1.5", "A".
    QStringList rewritten;
    rewritten.reserve(values.size());
    for (const QString& value : values) {
        const QString trimmed = value.trimmed();
        if (!trimmed.isEmpty())
            rewritten.append(trimmed);
    }
    values = rewritten;
}

int SingleToneManager::getPackageTypeValues(QStringList& values, const QString& supplier)
{
    // Cleared first, so that each error return below leaves an empty list and not the caller's old
    // values.
    values.clear();
    if (!checkSupplierName(supplier, "getPackageTypeValues"))
        return StatusInvalidSupplierName;
    if (!isSupplierDefined(supplier)) {
        logLine(QStringLiteral("getPackageTypeValues: unknown supplier \"%1\"").arg(supplier));
        return StatusUnknownSupplier;
    }
    const BrimelGenerics::LeadRulesSet* ruleSet = getClassificationRuleSet(supplier);
    if (!ruleSet)
        return StatusNoRuleSet;
    for (const QString& tableName : ruleSet->getAllNames()) {
        const BrimelGenerics::LeadRuleTable* table = ruleSet->getLeadRuleTable(tableName);
        // The null test sits in the loop condition, so a name without a table gives no passes.
        for (int i = 0; table && i < table->getRuleCount(); ++i) {
            const BrimelGenerics::LeadRule* rule = table->getRule(i);
            if (rule && rule->getName().compare(QLatin1String("Alias"), Qt::CaseInsensitive) == 0) {
                const QString value = rule->getStrValue().trimmed();
                if (!value.isEmpty())
                    values.append(value);
            }
        }
    }
    // std::unique removes equal neighbours only, so the sort has to come first. Its comparison is
    // case-sensitive: "SO" and "so" both stay.
    sortIgnoringCase(values);
    values.erase(std::unique(values.begin(), values.end()), values.end());
    return StatusOk;
}

QString SingleToneManager::getPackageTypeDescription(const QString& name) const
{
    return mPackageTypes.value(name, name);
}

QString SingleToneManager::languageDisplayName(const QString& prefix, const QString& code) const
{
    // Prefix and code together form a file name, so a code with a separator or control character
    // comes back as it is, before any path is built from it.
    if (mDataRoot.isEmpty() || !isValidSupplierName(prefix + code))
        return code;
    const QString key = prefix + code;
    const auto cached = mDisplayNames.constFind(key);
    if (cached != mDisplayNames.constEnd())
        return cached.value();
    QString text;
    QString name = code;
    if (BrimelGenerics::UtilHelpers::readTextFile(
            langDataPath() + QStringLiteral("/all/qbx/display_names/") + key + QStringLiteral(".str"), text)) {
        // Trimming also takes off the carriage return of a Windows line ending. A blank first line
        // leaves the code as the name.
        const QString firstLine = text.section(QLatin1Char('\n'), 0, 0).trimmed();
        if (!firstLine.isEmpty())
            name = firstLine;
    }
    // Misses are cached too, with the code as their text, so a missing file is looked for once. A
    // file added or edited later shows after setDataRoot has emptied the cache.
    mDisplayNames.insert(key, name);
    return name;
}

QString SingleToneManager::columnDisplayName(const QString& column) const
{
    return mColumnNames.value(column, column);
}

} // namespace KVX4DataDef
