/*
 * Mixes bytes one by one into the running hash, so their order counts as well as their values.
 */
#include "player/render/FrameFingerprint.h"

namespace lantern {

void FrameFingerprint::add(const void* bytes, std::size_t size) {
    const auto* p = static_cast<const unsigned char*>(bytes);
    for (std::size_t i = 0; i < size; ++i)
        hash_ = (hash_ ^ p[i]) * 1099511628211ull; // FNV-1a's prime
}

} // namespace lantern
