#pragma once
// The cells fixture: a supplier "Alpha" whose STANDARD table has one rule column and a term column of
// every value type a cell takes, shown by a harness editor through the real delegate base.
#include "testeditors.h"
#include "testhost.h"

#include <QByteArray>
#include <QStringList>
#include <memory>

namespace KVX4RuleTable {
class RuleTableItemDelegate;
}

namespace TestSupport {
namespace Cells {

constexpr const char* kSupplier = "Alpha";
constexpr const char* kTable = "STANDARD";

// Columns: the rule column Alias, then Shape (1), Pitch (3), Body (4), Height (7), Leads (2), Ratio (6),
// Note (5).
enum Column { AliasCol, ShapeCol, PitchCol, BodyCol, HeightCol, LeadsCol, RatioCol, NoteCol, ColumnCount };
// The term of each term column (kTerms[column - 1]).
extern const QStringList kTerms;
// Rows: c1 and c2 hold values, c3 none.
enum Row { C1, C2, C3 };

// c1: Pitch 0.022 in (0.559 mm shown), Body [0.19, 0.2] in, Height N/A, Leads >= 8, Ratio 50 %.
// c2: Shape with an entry that is no option, Pitch a reversed interval, Leads a list, Ratio <= 10 %.
QByteArray ruleSetJson();

// A data root holding ruleSetJson() as Alpha's classification file, made the service's data root while alive.
class Root : public DataRoot
{
public:
    Root();
};

// A harness editor over the service's current data root (which must hold ruleSetJson() as Alpha's
// classification file) with a RuleTableItemDelegate on its view, its info label showing the delegate's
// hints, Alpha shown. Null when Alpha cannot be shown.
std::unique_ptr<HarnessEditor> makeEditor(KVX4RuleTable::RuleTableItemDelegate** delegate);

} // namespace Cells
} // namespace TestSupport
