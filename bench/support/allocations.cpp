// The allocation counting of the benchmarks (engine::test::AllocationCounter),
// built once into every benchmark executable: the benchmarks of the test
// build share one executable, so no benchmark's file may replace the global
// allocation functions itself.
#include "engine/core/allocation_counter_impl.h"
