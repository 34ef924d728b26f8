#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace lantern {

// A 64-bit digest of what a frame would draw (its renders, items, lights and UI quads), so that
// a frame showing exactly what the last one showed need not be drawn again.
class FrameFingerprint {
public:
    void add(const void* bytes, std::size_t size);
    template <typename T> void add(const T& value) {
        static_assert(std::is_trivially_copyable_v<T>);
        add(&value, sizeof(T));
    }

    std::uint64_t value() const { return hash_; }

private:
    std::uint64_t hash_ = 14695981039346656037ull; // FNV-1a's offset basis
};

} // namespace lantern
