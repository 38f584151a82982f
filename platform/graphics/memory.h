#pragma once

#include <cstddef>
#include <memory>

// The platform's memory. Every block that the graphics layer, the string formatting and the
// commands' row tables take comes through here, so that exhausted memory has one place to
// come from: a test can make a later request fail with std::bad_alloc, as a real shortage
// would, and check that every path out of a command releases what it holds.

// Throws std::bad_alloc when a failure injected by a test is due; costs a load otherwise.
void CheckAllocation();

template <class T>
std::unique_ptr<T[]> AllocateZeroed(std::size_t count) {
    CheckAllocation();
    return std::make_unique<T[]>(count);
}

template <class T>
std::unique_ptr<T[]> AllocateForOverwrite(std::size_t count) {
    CheckAllocation();
    return std::make_unique_for_overwrite<T[]>(count);
}

// Test seam: the n-th request from now on (1 = the next one) fails; 0 disarms. Returns the
// requests still to come before the failure, or 0 once it has happened or when disarmed.
void FailAllocationAfter(int n);
int AllocationsBeforeFailure();
