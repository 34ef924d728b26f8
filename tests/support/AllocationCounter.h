#pragma once

#include <cstddef>

namespace lantern::test {

// Counts the allocations (calls of the global operator new) made on this thread while it lives.
// The test binary replaces the global operator new and delete for this (AllocationCounter.cpp).
class AllocationCounter {
public:
    AllocationCounter();
    ~AllocationCounter();
    AllocationCounter(const AllocationCounter&) = delete;
    AllocationCounter& operator=(const AllocationCounter&) = delete;

    std::size_t count() const { return count_; }

private:
    std::size_t count_ = 0;
    std::size_t* outer_;
};

} // namespace lantern::test
