#pragma once
// The two sides of the DPRS comparison: the DPRS editor, and seven plain Qt tables (one per rule type,
// each its own file) on the tabs of a QTabWidget.
#include "bench_side.h"

#include <memory>

namespace KVX4Bench {

// A supplier's seven DPRS tables of N rows each, the Components tab shown after open. Of BenchSide, load
// loads the Components table again into its view, sort takes "Package Type" or "Height" and filter
// "MountType" (all on the Components tab), edit commits the middle row's "Height" and "Shield", save
// stores the edited tables; cellText counts the columns of the seven tables one after the other.
class DprsBenchSide : public BenchSide
{
public:
    // Restrictions shown, then Components again.
    virtual void switchTab() = 0;
    // Only the middle row's "Height" of the Components table committed (alternating values).
    virtual void editOne() = 0;
    // The Test of the tab shown (ours only; the baseline has none and does nothing).
    virtual void test() = 0;
    int columnCount() const override;
    QString columnName(int column) const override;
};

std::unique_ptr<DprsBenchSide> makeOurDprsSide();
std::unique_ptr<DprsBenchSide> makeBaselineDprsSide();

} // namespace KVX4Bench
