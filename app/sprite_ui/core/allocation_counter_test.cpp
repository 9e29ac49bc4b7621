// The app test executable's replacement of the allocation functions, behind
// engine::test::AllocationCounter: every test of app/ counts through it.
#include "engine/core/allocation_counter_impl.h"
