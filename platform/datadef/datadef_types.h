#pragma once
// Rule kinds, save kinds and status codes of the data-definition service.
#include <QList>
#include <QPair>
#include <QString>

namespace KVX4DataDef {

// The rule kind a rule set is handed out and stored under: 0 to 6 the DPRS tables, 7 classification,
// 8 soldering.
enum RuleType {
    UnknownRuleType = -1,
    ComponentRules = 0,
    FiducialRules = 1,
    RestrictionRules = 2,
    TestpointRules = 3,
    HoleRules = 4,
    IgnoreRules = 5,
    LabelRules = 6,
    ClassificationRules = 7,
    SolderingRules = 8
};

// The kind saveSupplierData takes. It is numbered apart from RuleType: 6 classification, 7 all seven DPRS
// tables, 8 soldering.
enum SaveKind { SaveClassification = 6, SaveDprs = 7, SaveSoldering = 8 };

// Statuses of the service; 0 is success, every other value names the failure.
enum Status {
    StatusOk = 0,
    StatusInvalidSupplierName = 877001,
    StatusUnknownSupplier = 877002,
    StatusUnknownRuleType = 877003,
    StatusNoRuleSet = 877004,
    StatusUnknownDesign = 877005,
    StatusWriteFailed = 877006,
    StatusNoDataRoot = 877007,
    StatusUnknownCondition = 877008,
    StatusInvalidArgument = 877009,
    // A save found the file changed on disk since the service read it: nothing written.
    StatusChangedOnDisk = 877010,
    // A save would replace a file that was read as broken: nothing written.
    StatusReadAsBroken = 877011
};

// How saveSupplierData treats a file that changed on disk since it was read, or was read as broken.
enum SaveMode {
    SaveIfUnchanged = 0, // refuse (StatusChangedOnDisk, StatusReadAsBroken)
    SaveOverwrite = 1    // the host's explicit choice: replace it
};

// One result of a test run: the component or board item, the condition that matched it (empty when none
// did) and that condition's rule values (name, value text) in rule order.
struct TestResult
{
    QString item;
    QString condition;
    QList<QPair<QString, QString>> ruleValues;
};

} // namespace KVX4DataDef
