#include "memory.h"

#include <new>

namespace {
// Only the user-interface thread allocates through here.
int countdown = 0;
}  // namespace

void CheckAllocation() {
    if (countdown > 0 && --countdown == 0)
        throw std::bad_alloc();
}

void FailAllocationAfter(int n) {
    countdown = n > 0 ? n : 0;
}

int AllocationsBeforeFailure() {
    return countdown;
}
