#pragma once
// Our side: the data-definition service and the classification editor.
#include "bench_side.h"

#include <memory>

namespace KVX4Bench {

std::unique_ptr<BenchSide> makeOurSide();

} // namespace KVX4Bench
