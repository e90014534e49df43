#pragma once
// Fixtures of the classification suites: data roots made the service's root (a small fixture root
// written into a temporary folder, or a copy of the bundled sample data), a minimal editor that shows
// one supplier's classification table with the classification model and delegate, and log and
// error-box capture.
#include <capture.h>
#include <testeditors.h>
#include <testhost.h>
#include <testmanagers.h>

#include <kvx4_componentclassificationwidgets.h>
#include <rulefilter.h>
#include <ruletableeditor.h>
#include <ruletablemodel.h>
#include <ruletablesortfilterproxymodel.h>
#include <ruletableview.h>

#include <QLabel>
#include <QStringList>
#include <memory>
#include <vector>

class QAbstractItemModelTester;

namespace ClassificationFixture {

using namespace KVX4RuleTable;

// Rows of the fixture supplier "Alpha", in row order:
//   so0    editable, terms BaseType so, Length [0.19,0.2], Pitch 0.05, #Leads 8, LeadForm Gullwing,
//          SubType IC|Memory, EDA Name *SO8*; rules Alias SO-8, SYMMETRICAL Yes, BaseType so
//   so1    editable, BaseType so, #Leads 14; Alias SO-14, SYMMETRICAL No, BaseType so
//   soic16 locked,   BaseType so, Length 0.4; Alias SO-16, SYMMETRICAL Yes, BaseType so
//   fp0    editable, BaseType fp; Alias QFP-44, BaseType fp (no SYMMETRICAL rule)
//   bga0   editable, no BaseType term, Pitch 0.04; Alias BGA-9, SYMMETRICAL Yes (no BaseType rule)
// package_types.json describes so0 ("Small outline, 8 leads") and so1 (by its own name).
enum Row { So0Row = 0, So1Row = 1, Soic16Row = 2, Fp0Row = 3, Bga0Row = 4, RowCount = 5 };

constexpr const char* kAlpha = "Alpha";
// A supplier folder without a classification rule set.
constexpr const char* kNoRules = "NoRules";

QByteArray alphaJson();

// The fixture root (suppliers Alpha and NoRules) in a temporary folder, made the service's data root
// while alive; the root open before comes back afterwards.
class FixtureRoot : public TestSupport::DataRoot
{
public:
    FixtureRoot();
};

using TestSupport::BundledRoot;

// A units provider reporting fixed display units; log, error-box and error-sound capture.
using TestSupport::Capture;
using TestSupport::UnitsProvider;

// The harness editor around the classification table: CmpClassTableModel models made on first request,
// the CmpClassItemDelegate, and an information label that also shows the delegate's hint updates.
class ClassTestEditor : public TestSupport::HarnessEditor
{
    Q_OBJECT
public:
    explicit ClassTestEditor(QWidget* parent = nullptr);
    ~ClassTestEditor() override;

    void setUnits(const BrimelGenerics::Units::UnitsEnum& units) override { mUnits = units; }

    CmpClassItemDelegate* delegate() const { return mDelegate; }
    CmpClassTableModel* model() const;
    RuleTableSortFilterProxyModel* proxy() const;
    std::shared_ptr<RuleTableManager> manager() const;
    // Proxy and source indexes of the shown table.
    QModelIndex proxyIndex(int row, int column) const;

private:
    CmpClassItemDelegate* mDelegate = nullptr;
};

// Names of the rules of a LeadRuleCondition, in list order.
QStringList ruleNames(const BrimelGenerics::LeadRuleCondition* lrc);
// "name=value" of every rule of a LeadRuleCondition, in list order.
using TestSupport::ruleTexts;
// The value of a rule of a row's LeadRuleCondition in "STANDARD"; a null text when there is none.
QString ruleValue(RuleTableManager& manager, int row, const QString& rule);
// The term of a row's condition; null when absent.
BrimelGenerics::Term* rowTerm(RuleTableManager& manager, int row, const QString& term);

} // namespace ClassificationFixture
