#pragma once
// Shared fixtures of the rule table manager suites: a small manager subclass, a table model over it,
// a units provider, the fixture rule set, log and error-box capture, and the rows/lists invariant.
#include <capture.h>
#include <testmanagers.h>

#include <kvx4_ruletable.h>
#include <brimel_generics.h>

#include <QAbstractTableModel>
#include <QStringList>
#include <memory>

namespace RuleTableFixture {

using namespace KVX4RuleTable;
using BrimelGenerics::LeadRulesSet;

// Column positions of TestManager.
enum Column {
    PackageTypeCol = 0, // rule "Alias"
    FilletCol = 1,      // rule, type 8
    SymmetricalCol = 2, // rule
    BaseTypeCol = 3,
    PitchCol = 4,
    LeadsCol = 5,
    LeadFormCol = 6,
    NameCol = 7,
    ColumnCount = 8
};

// A manager with three rule columns and five term columns; cell text is the rule's value or the
// formatted term. New rows are named after the row's base type.
class TestManager : public TestSupport::TermCellManager
{
public:
    explicit TestManager(const LeadRulesSet& ruleSet, bool load = true);

    void initColumns() override;
    QStringList getNewRowNames(const QModelIndex& proxyIndex) override;
    bool afterRowInserted(const QString& first, const QString& newConditionName, const QModelIndex& index) override;
    // Changes the lists the way a subclass may, bypassing the manager's operations.
    LeadRuleConditionMap& rawLists() { return editLeadRuleConditions(); }
    void addColumn(const QString& name, int termType, int kind)
    {
        mTermData << std::make_shared<TermData>(name, termType, kind);
    }

    QStringList afterInsertCalls;
};

// The display units an editor would report; log, error-box and error-sound capture.
using TestSupport::Capture;
using TestSupport::UnitsProvider;

// A read-only table over a manager's rows and columns (cell text for the display role).
class ManagerModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    ManagerModel(std::shared_ptr<RuleTableManager> manager, const QString& tableName, QObject* parent = nullptr);
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // Re-reads the manager after it changed rows.
    void refresh();

private:
    std::shared_ptr<RuleTableManager> mManager;
    QString mTableName;
};

// The fixture rule set: tables EXTRA and STANDARD, conditions qfp0, so0, so1 (not editable) and bga0
// (named only by a "BaseType" rule).
QByteArray fixtureJson();
std::unique_ptr<LeadRulesSet> fixtureSet();
std::unique_ptr<LeadRulesSet> setFromJson(const QByteArray& json);

using TestSupport::listNames;
using TestSupport::rowNames;
QList<int> rowPriorities(RuleTableManager& manager);
// "name=value" of every rule, in list order.
inline QStringList ruleNames(const BrimelGenerics::LeadRuleCondition* lrc)
{
    return TestSupport::ruleTexts(lrc);
}

// Rows and lists are parallel: for every table, entry r names row r's condition; entries beyond the
// rows (conditions without a row) come last and name no row. With `priorities`, row r has priority r + 1.
// Returns an empty text when it holds, else what is wrong.
QString parallelProblem(TestManager& manager, bool priorities = true);

} // namespace RuleTableFixture
