#pragma once
// Fixtures of the DPRS suites: the expected columns of every rule type, a small fixture root written
// into a temporary folder (or a copy of the bundled sample data) made the service's root, and a minimal
// editor that shows one supplier's DPRS table of one rule type through a proxy and a view.
#include <capture.h>
#include <testeditors.h>
#include <testhost.h>
#include <testmanagers.h>

#include <kvx4_dprstablewidgets.h>
#include <ruletablesortfilterproxymodel.h>
#include <ruletableview.h>

#include <QStringList>
#include <QVector>
#include <memory>
#include <vector>

class QAbstractItemModelTester;

namespace DprsFixture {

using namespace KVX4RuleTable;
using KVX4DataDef::RuleType;
using TestSupport::BundledRoot;
using TestSupport::Capture;
using TestSupport::UnitsProvider;

// One column as the rule type defines it: name, value type, kind (0 rule, 1 term).
struct Column
{
    QString name;
    int termType;
    int kind;
};

// The columns of a rule type, in display order; any type outside 0 to 6 has the Component columns.
QVector<Column> expectedColumns(int ruleType);
// The seven DPRS rule types.
QVector<RuleType> dprsTypes();
QString typeName(RuleType type);

// Fixture supplier with a table of every type. Its rows, in priority order:
//   Parts   every rule column and every term column set
//   Parts0  one term (the first term column); rules: the numeric rule columns when the type has some
//           (Component: "Fiducial#", "Fiducial Distance"), else the last rule column, all named in
//           lower case
//   Bare    no terms; no rule names it
// Values by value type: terms 1 "A|B", 2 "8", 3 "0.05" (inches), 5 "U*", 9 "sym*"; rules of Parts
// 1 "Yes", 2 "3", 3 "0.1"; rules of Parts0 1 "No", 2 "2", 3 "0.2". Term columns default to "d:<name>";
// option terms offer A, B, C and option rules Yes, No.
constexpr const char* kAlpha = "Alpha";
enum Row { PartsRow = 0, Parts0Row = 1, BareRow = 2, RowCount = 3 };
// A supplier folder without DPRS rules.
constexpr const char* kNoRules = "NoRules";
// A supplier whose Label table has no conditions and whose Fiducial file has one condition ("Lone")
// and no rule table at all.
constexpr const char* kSparse = "Sparse";

QByteArray alphaJson(RuleType type);
// The cell text of a Parts or Parts0 cell in the display units (0 mil, 1 mm).
QString expectedText(int row, const Column& column, int units);
// Whether Parts0 has a rule in that column.
bool parts0HasRule(RuleType type, const Column& column);

// The fixture root in a temporary folder, made the service's data root while alive.
class FixtureRoot : public TestSupport::DataRoot
{
public:
    FixtureRoot();
    QString filePath(const QString& supplier, RuleType type) const;
};

// The harness editor showing one supplier's proxy over the DPRS model of the editor's rule type, with
// the row menu; every model and proxy it makes gets a tester.
class DprsTestEditor : public TestSupport::HarnessEditor
{
    Q_OBJECT
public:
    explicit DprsTestEditor(RuleType type, QWidget* parent = nullptr);
    ~DprsTestEditor() override;

    KVX4DataDef::RuleType getCurrentType() override { return mType; }
    void setUnits(const BrimelGenerics::Units::UnitsEnum& units) override { mUnits = units; }

    DprsTableModel* model() const;
    RuleTableSortFilterProxyModel* proxy() const;
    std::shared_ptr<DprsTableManager> manager() const;

private:
    RuleType mType;
};

// The display texts of a row of a model (or proxy), column by column.
QStringList rowTexts(const QAbstractItemModel* model, int row);
// The condition names of the rows a model (or proxy) shows, read through role 257.
QStringList shownNames(const QAbstractItemModel* model);
using TestSupport::rowNames;
using TestSupport::ruleTexts;
// "name=value" of the rules of a row's LeadRuleCondition in "STANDARD".
QStringList rowRules(RuleTableManager& manager, int row);

} // namespace DprsFixture
