#pragma once
// Fixtures of the soldering suites: a small data root written into a temporary folder (or a copy of the
// bundled sample data) made the service's root, a minimal editor that shows one supplier's soldering
// table at one level through its proxy, a modal-box answerer, and helpers that turn rows and rule sets
// into text.
#include <capture.h>
#include <testeditors.h>
#include <testhost.h>
#include <testmanagers.h>

#include <kvx4_solderingwidgets.h>

#include <QPointer>
#include <QStringList>
#include <memory>

class QMessageBox;
class QTimer;

namespace SolderingFixture {

using namespace KVX4RuleTable;
using S = SolderingManager;
using TestSupport::Capture;

// Rows of the fixture supplier "Beta", in row (priority) order. Fillets in inches, A / B / C:
//   gw     G, Pitch 0.05, #Leads 8; Toe 0.0217 / 0.0138 / 0.0059, Heel 0.0177 / 0.0138 / 0.0098,
//          Side 0.002 / 0.0012 / 0.0004; Periphery 0.01 at A (a G row has none: hidden)
//   GW     G, Length [0.19, 0.2], PullBack Yes (a G row has none: hidden); Toe 0.02 / 0.015 / 0.01
//   gw0    G; Toe 0.019 at A only
//   pt0    A, ExtLeadForm Butt; Periphery 75% / 50% / 25%
//   flat0  F, FlatLug Yes; no fillet at any level
//   nc0    N, ExtLeadForm Concave; at A Toe 0.01, Periphery 50%, Inner 0.01, Outer 0.012; Inner 0.008 at B
//   rc0    R, ExtLeadForm Concave, LeadFormation Corner; at A Toe 0.003, Inner 0.005, Outer 0.006,
//          Periphery 0.004; Inner 0.004 / 0.003 at B / C
//   nq0    N, ExtLeadForm Open-ring, PullBack Yes, LeadFormation Quad, PackageType GA, #Leads 20,
//          Length 0.2; Toe 0.008 at A
//   jl0    J, locked; Toe 0.004 / 0.002 / 0
// "OnlyA": one row x0 without a lead type (Pitch 0.05; Toe 0.01), only the table "LevelA".
// "NoRules": a supplier folder without soldering rules.
enum Row { Gw = 0, GwUpper, Gw0, Pt0, Flat0, Nc0, Rc0, Nq0, Jl0, RowCount };

constexpr const char* kBeta = "Beta";
constexpr const char* kOnlyA = "OnlyA";
constexpr const char* kNoRules = "NoRules";

QByteArray betaJson();

// The fixture root in a temporary folder, made the service's data root while alive; the root open
// before comes back afterwards.
class FixtureRoot : public TestSupport::DataRoot
{
public:
    FixtureRoot();
};

// The harness editor around the soldering model: SolderingTableModel models made on first request (each
// with a model tester on it and on its proxy), one view showing the current supplier at one level.
class SolderTestEditor : public TestSupport::HarnessEditor
{
    Q_OBJECT
public:
    explicit SolderTestEditor(QWidget* parent = nullptr);
    ~SolderTestEditor() override;

    KVX4DataDef::RuleType getCurrentType() override { return KVX4DataDef::SolderingRules; }

    // Shows the supplier's table of a level (its model is made when missing); false when it has none.
    bool show(const QString& supplier, const QString& level = QStringLiteral("LevelA"));
    SolderingTableModel* model() const;
    RuleTableSortFilterProxyModel* proxy() const;
    std::shared_ptr<RuleTableManager> manager() const;
    // Source and proxy indexes of the shown table.
    QModelIndex index(int row, int column) const;
    QModelIndex proxyIndex(int row, int column) const;
};

using TestSupport::BoxAnswerer;
using TestSupport::BundledRoot;
using TestSupport::listNames;
using TestSupport::rowNames;
using TestSupport::ruleTexts;

// "name=value" of every rule of a row's entry at a level, sorted ("<no entry>" when the list has none
// there).
QStringList levelRules(RuleTableManager& manager, const QString& level, int row);
// The rows of a rule set by priority, each with its terms, then every table's rules (sorted), as lines of
// text.
QStringList dump(const BrimelGenerics::LeadRulesSet& ruleSet);
// The supplier's soldering rule set as the service reads it from its file now (null when absent).
const BrimelGenerics::LeadRulesSet* reread(const QString& supplier);
// The supplier's stored soldering file ("<unreadable>" when it cannot be read).
QByteArray storedFile(const QString& supplier);

} // namespace SolderingFixture
