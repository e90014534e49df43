#pragma once
// SingleToneManager: the file-backed data-definition service over one data root.
#include "datadef_design.h"
#include "datadef_filestamp.h"
#include "datadef_types.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <array>
#include <map>
#include <functional>
#include <memory>

#include "kvx4datadef_export.h"

namespace BrimelGenerics {
class LeadRulesSet;
}

namespace KVX4DataDef {

// What the service knows of a supplier.
struct SupplierDefinition
{
    QString name;
    QString folder; // <root>/suppliers/<name>
};

// The data-definition service: the suppliers of a data root, their rule sets per rule kind, storing,
// the package-type descriptions, the designs the tests run against and the results of the last test.
//
// Data root layout:
//   suppliers/<Supplier>/classification.json, soldering.json, dprs/<TypeName>.json
//   lang/ (language data; lang/messages.txt is loaded as the message catalogue when present)
//   package_types.json, designs/<name>.json
//
// Rule sets are read on first request and kept. A file that cannot be read or parsed is logged (file
// and position) and that rule kind of that supplier is absent (null); the file is left as it is. So is
// a classification file without a "STANDARD" table, and a file behind a symbolic link whose target
// does not exist or that loops.
//
// Rule-set files are never read or written through a symbolic link that leads out of the data root
// (the real path is checked; log line, the kind absent or the store refused). Links that stay inside
// the root are followed.
//
// When a supplier is first read or stored, the temporary files an interrupted atomic save leaves
// beside its rule-set files (<file>.json.XXXXXX) are removed, with a log line each.
//
// Three levels: edits live in an editor; storeRuleSet makes a rule set the supplier's current one in the
// service, marked unsaved; saveSupplierData writes it to its file. What was read of every file (size,
// time, content hash) is remembered and refreshed by every save, so a save never replaces a file that
// another writer changed meanwhile, nor one read as broken, unless the host asks for it (SaveOverwrite).
//
// Ownership: a rule set handed out by getClassificationRuleSet, getSolderingRuleSet, getDprsRuleSet or
// getRuleSet stays owned by the service. It is valid until that kind of that supplier is stored again,
// or revertSupplierData, removeSupplierData or setDataRoot runs; callers copy it. storeRuleSet takes
// ownership of the set it is given, also when it refuses it.
// Rule sets are shared, never changed once held: shareRuleSet hands out a share of the set the service
// holds, storeSharedRuleSet takes one. Whoever shares a set copies it before changing it, so what the
// service holds changes only by a store.
//
// Supplier names are refused (log line, non-zero status or null, nothing read or written) when empty,
// "." or "..", or when they contain "/", "\", a control character or a UTF-16 surrogate that is not
// part of a pair. Folders under suppliers/ whose names are no supplier name, or not valid UTF-8, are
// not listed (log line).
//
// Rule kinds: RuleType 0-6 DPRS, 7 classification, 8 soldering. saveSupplierData takes a SaveKind
// (6 classification, 7 DPRS, 8 soldering).
class KVX4DATADEF_EXPORT SingleToneManager
{
public:
    // A service over `dataRoot`; an empty path gives a service without data (no suppliers).
    explicit SingleToneManager(const QString& dataRoot = QString());
    ~SingleToneManager();
    SingleToneManager(const SingleToneManager&) = delete;
    SingleToneManager& operator=(const SingleToneManager&) = delete;

    // The one service object of the process, opened on first use over KVX4_DATA_DIR when set, else
    // over bundledDataRoot().
    static SingleToneManager* GetInstance();
    // The sample data root shipped with the library (the source tree's data/ when run from the build tree).
    static QString bundledDataRoot();
    // The language-data folder of GetInstance() (<root>/lang).
    static QString getLangDataPath();
    static bool isValidSupplierName(const QString& name);

    // Switches to another data root: forgets every loaded rule set, unsaved store and test result,
    // lists the suppliers, and (for GetInstance()) loads <root>/lang/messages.txt as the message
    // catalogue when it exists. 0 on success; StatusNoDataRoot (and a log line) when the folder does not exist, in which
    // case the service has no data.
    int setDataRoot(const QString& path);
    const QString& getDataRoot() const { return mDataRoot; }
    // <root>/lang; empty without a data root.
    QString langDataPath() const;

    // ---- suppliers (names compared case-sensitively, listed sorted ignoring case)
    bool isSupplierDefined(const QString& supplier) const;
    // All supplier names; `selection` is accepted for the host's calls (1) and selects nothing else.
    QStringList getSupplierNames(int selection = 1) const;
    // Null for an unknown or refused name. Owned by the service; valid until setDataRoot.
    const SupplierDefinition* getSupplierDefinition(const QString& supplier) const;
    // The supplier the host made active; the first supplier until it sets one.
    QString getActiveSupplierName() const;
    // 0, or a non-zero status for a refused or unknown name (the active supplier stays).
    int setActiveSupplierName(const QString& supplier);

    // ---- rule sets (null when the supplier has none of that kind, or it could not be read)
    BrimelGenerics::LeadRulesSet* getClassificationRuleSet(const QString& supplier);
    BrimelGenerics::LeadRulesSet* getSolderingRuleSet(const QString& supplier);
    BrimelGenerics::LeadRulesSet* getDprsRuleSet(RuleType type, const QString& supplier);
    BrimelGenerics::LeadRulesSet* getRuleSet(const QString& supplier, RuleType kind);
    // The same set as getRuleSet, as a share that stays valid after the service lets go of it.
    std::shared_ptr<const BrimelGenerics::LeadRulesSet> shareRuleSet(const QString& supplier, RuleType kind);
    // The share of `ruleSet` when it is a set the service holds now; null otherwise.
    std::shared_ptr<const BrimelGenerics::LeadRulesSet> shareOf(const BrimelGenerics::LeadRulesSet* ruleSet) const;
    // Why the last read of the supplier's file of `kind` failed (the logged text, naming the file and
    // the place), handed out once per read: empty afterwards, and when the file loaded, is absent or
    // has not been read. For the one error report a caller shows per broken file.
    QString takeLoadError(const QString& supplier, RuleType kind);
    // Whether the last read of that file failed (also once takeLoadError has handed out its text);
    // false when it loaded, is absent, has not been read or has been stored since.
    bool hasLoadError(const QString& supplier, RuleType kind) const;

    // Takes `ruleSet` (owned from here on, also on refusal) as the supplier's current rule set of `kind`
    // (RuleType 0-8): what getRuleSet hands out from here on, marked unsaved; no file is written. A valid
    // name that is not a supplier yet becomes one, unless it differs only in case from a supplier's name:
    // refused then (StatusInvalidSupplierName, log line), since a case-blind file system gives both one
    // folder. 0, or a non-zero status (log line) for a refused name, an unknown kind, no set or no data
    // root.
    int storeRuleSet(const QString& supplier, BrimelGenerics::LeadRulesSet* ruleSet, int kind);
    // storeRuleSet of a shared set, without a copy: the service keeps a share. Nobody changes the set
    // from here on (a sharer that wants to change it copies it first). The set must have been made as a
    // non-const LeadRulesSet: the getters above hand it out as one.
    int storeSharedRuleSet(const QString& supplier, std::shared_ptr<const BrimelGenerics::LeadRulesSet> ruleSet,
                           int kind);
    // Writes the supplier's unsaved rule sets of a SaveKind, each atomically, and clears their unsaved
    // marks. 0 when nothing of that kind is left unsaved. A file that changed on disk since it was read
    // (other content, or created or removed meanwhile) gives StatusChangedOnDisk, one that was read as
    // broken StatusReadAsBroken: that file is not written, unless `mode` is SaveOverwrite. A failed write
    // gives StatusWriteFailed, the old file intact. Every refusal and failure keeps the unsaved mark and
    // logs the file; the first one is returned, the other kinds are still written.
    int saveSupplierData(const QString& supplier, int kind, SaveMode mode = SaveIfUnchanged);
    // Drops the supplier's rule sets of a SaveKind, unsaved ones included, so that they are read from the
    // files again on next request. 0; non-zero (log line) for a refused or unknown name or kind.
    int revertSupplierData(const QString& supplier, int kind);
    // The same for every kind: the supplier's rule sets are read again from the files on next request;
    // the files are not touched. Unsaved rule sets are dropped with a log line each.
    int removeSupplierData(const QString& supplier);
    // Whether the service holds a rule set of the supplier (of a SaveKind) that is not saved.
    bool hasUnsavedData(const QString& supplier) const;
    bool hasUnsavedData(const QString& supplier, SaveKind kind) const;
    // The rule kinds of the supplier that are unsaved, in RuleType order.
    QList<RuleType> unsavedRuleKinds(const QString& supplier) const;
    // Suppliers with unsaved rule sets, sorted ignoring case.
    QStringList suppliersWithUnsavedData() const;

    // Called with the supplier's name whenever a rule kind of it becomes unsaved or stops being so
    // (store, save, revert, removeSupplierData, setDataRoot). A plain callback: the service is no QObject,
    // so that the process instance may outlive the application object. The id removes it again.
    using UnsavedStateListener = std::function<void(const QString& supplier)>;
    int addUnsavedStateListener(UnsavedStateListener listener);
    void removeUnsavedStateListener(int id);

    // ---- paths
    // <root>/suppliers into `folder`; 0, or StatusNoDataRoot without a data root.
    int getSuppliersFolder(QString& folder) const;
    // The file of a supplier's rule kind; empty for a refused name, an unknown kind or no data root.
    QString getSupplierFilePath(const QString& supplier, int kind) const;

    // ---- values for display
    // Trims every entry and drops empty ones; numbers and texts are otherwise kept as they are.
    void rewriteValueList(QStringList& values) const;
    // The "Alias" rule values of the supplier's classification rule set, sorted ignoring case, each
    // once. 0; non-zero (empty list) for an unknown supplier or one without classification rules.
    int getPackageTypeValues(QStringList& values, const QString& supplier);
    // The description of a package type (condition name) from package_types.json; the name itself when
    // none is known.
    QString getPackageTypeDescription(const QString& name) const;

    // ---- tests (results kept until the next run)
    // The design the tests run against: `text` itself when given, else the default design (the first
    // design name, sorted ignoring case; empty when there is none).
    QString getTestArgument(const QString& text) const;
    // Names of designs/<name>.json, sorted ignoring case.
    QStringList getDesignNames() const;
    // Classifies every component of the design with the supplier's classification rules (first matching
    // condition by priority). One result per component; an empty condition where none matched.
    int runPackageTypeTest(const QString& supplier, const QString& design);
    // Matches the board items of a design (empty: the default design) against the supplier's DPRS rules
    // of a type (named as Database::dprsType2Name gives): every item gets the first rule, by priority,
    // that matches it. Only matched items give results.
    int runDprsTest(const QString& supplier, const QString& typeName, const QString& design = QString());
    // Every item of the design that the one rule of `condition` matches.
    int runDprsConditionTest(const QString& supplier, const QString& typeName, const QString& condition,
                             const QString& design = QString());
    const QList<TestResult>& lastTestResults() const { return mLastResults; }
    // The rule kind of the last test run (ClassificationRules or a DPRS type); UnknownRuleType before
    // any run or after a failed one.
    RuleType lastTestKind() const { return mLastTestKind; }
    const QString& lastTestDesign() const { return mLastTestDesign; }

    // ---- language data
    // The first line of <lang>/all/qbx/display_names/<prefix><code>.str; the code itself when there is
    // no such file (or the code could not be a file name).
    QString languageDisplayName(const QString& prefix, const QString& code) const;
    // The header text of a column (<lang>/all/qbx/display_names/columns.json); the name when unknown.
    QString columnDisplayName(const QString& column) const;

private:
    // The process instance (GetInstance) also loads the message catalogue of its data root.
    SingleToneManager(const QString& dataRoot, bool processInstance);

    struct RuleSetSlot
    {
        // Shared, and changed by nobody while held (see storeSharedRuleSet); created non-const, so
        // the raw getters may hand it out as such.
        std::shared_ptr<const BrimelGenerics::LeadRulesSet> ruleSet;
        bool loaded = false;
        bool unsaved = false;
        bool failed = false;     // the last read failed
        bool readBroken = false; // the file on disk was read as broken and not saved over since
        FileStamp stamp;         // the file as last read or saved by this service
        bool stamped = false;
        QString loadError; // why the read failed, until handed out by takeLoadError
    };
    struct SupplierData
    {
        SupplierDefinition definition;
        std::array<RuleSetSlot, 9> ruleSets;
        bool opened = false; // stale temporary files removed
    };

    SupplierData* supplierData(const QString& supplier) const;
    SupplierData* addSupplier(const QString& supplier);
    // A supplier's name equal to `supplier` ignoring case; empty when there is none.
    QString supplierNameIgnoringCase(const QString& supplier) const;
    BrimelGenerics::LeadRulesSet* loadSlot(SupplierData& data, int kind);
    int writeSlot(SupplierData& supplier, int kind, SaveMode mode);
    void setUnsaved(SupplierData& data, int kind, bool unsaved);
    // Forgets the slots; unsaved ones are logged under `operation` unless it is null.
    void dropSlots(SupplierData& data, const QList<int>& kinds, const char* operation);
    void notifyUnsavedState(const QString& supplier);
    void openSupplier(SupplierData& data);
    void removeStaleTemporaries(const QString& folder, const QStringList& fileNames);
    void listUndecodableFolders(const QString& folder);
    bool checkSupplierName(const QString& supplier, const char* operation) const;
    void scanSuppliers();
    void loadPackageTypes();
    void loadLanguageData();
    void loadColumnNames();
    std::unique_ptr<Design> loadDesign(const QString& argument, int* status) const;
    int runDprs(const QString& supplier, const QString& typeName, const QString& condition, bool oneRule,
                const QString& design);
    void startTest();

    QString mDataRoot;
    QString mRealDataRoot; // mDataRoot with every symbolic link resolved
    std::map<QString, std::unique_ptr<SupplierData>> mSuppliers;
    QStringList mSupplierNames; // sorted ignoring case
    QString mActiveSupplier;
    QHash<QString, QString> mPackageTypes;
    QHash<QString, QString> mColumnNames;
    mutable QHash<QString, QString> mDisplayNames; // prefix + code -> display name
    QList<TestResult> mLastResults;
    RuleType mLastTestKind = UnknownRuleType;
    QString mLastTestDesign;
    std::map<int, UnsavedStateListener> mUnsavedListeners;
    int mNextListenerId = 1;
    bool mProcessInstance = false;
    bool mCatalogueLoaded = false;
};

} // namespace KVX4DataDef
