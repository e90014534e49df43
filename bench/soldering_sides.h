#pragma once
// The two sides of the soldering comparison: the soldering editor, and three plain Qt tables (one per
// level) on the tabs of a QTabWidget.
#include "bench_side.h"

#include <memory>

namespace KVX4Bench {

// A table of a supplier's soldering rows at three levels, Level A shown after open. Of BenchSide,
// load is the level switch A -> C -> A, sort takes "Toe" or "LeadType", filter the lead type (the
// picture strip on our side), edit the middle row's "Toe" at the level shown and its "LeadType" (with
// the six choice cells it empties).
class SolderingBenchSide : public BenchSide
{
public:
    // The middle row dragged to the top at Level A (the other levels follow); back again on the next call.
    virtual void drag() = 0;
    // A row added below the middle row, then deleted (at all levels).
    virtual void addAndDelete() = 0;
    int columnCount() const override { return 19; }
};

std::unique_ptr<SolderingBenchSide> makeOurSolderingSide();
std::unique_ptr<SolderingBenchSide> makeBaselineSolderingSide();

} // namespace KVX4Bench
