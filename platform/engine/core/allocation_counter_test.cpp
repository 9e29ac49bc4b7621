// The engine test executable's replacement of the allocation functions,
// behind test::AllocationCounter.
#include "engine/core/allocation_counter_impl.h"
