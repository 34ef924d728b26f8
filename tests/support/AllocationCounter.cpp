#include "tests/support/AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace {

// The innermost live counter of this thread, if any.
thread_local std::size_t* counting = nullptr;

void* allocate(std::size_t size) {
    if (counting)
        ++*counting;
    // malloc(0) may return null; operator new must not.
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

} // namespace

// Every form goes through malloc and free, so that a sanitizer's own replacements never see one
// half of a pair.
void* operator new(std::size_t size) {
    return allocate(size);
}
void* operator new[](std::size_t size) {
    return allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}

namespace lantern::test {

AllocationCounter::AllocationCounter() : outer_(counting) {
    counting = &count_;
}

AllocationCounter::~AllocationCounter() {
    counting = outer_;
}

} // namespace lantern::test
