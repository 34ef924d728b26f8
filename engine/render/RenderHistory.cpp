#include "engine/render/RenderHistory.h"

namespace lantern {

RenderRecord& RenderHistory::push() {
    if (size_ < capacity_) {
        if (slots_.size() < capacity_ && first_ + size_ == slots_.size()) {
            slots_.emplace_back();
            return slots_[first_ + size_++];
        }
        return (*this)[size_++];
    }
    // Full: the oldest record becomes the newest.
    RenderRecord& reused = slots_[first_];
    first_ = (first_ + 1) % slots_.size();
    return reused;
}

void RenderHistory::clear() {
    // The records stay, for their storage; only the count goes.
    first_ = 0;
    size_ = 0;
}

} // namespace lantern
