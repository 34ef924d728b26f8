#pragma once

#include "engine/render/RenderRecord.h"

#include <cstddef>
#include <iterator>
#include <vector>

namespace lantern {

// The latest renders, oldest first, in a ring of fixed capacity whose records are reused: once
// full, a new render overwrites the oldest record in place, so its strings keep their storage and
// a steady frame allocates nothing for its records.
class RenderHistory {
public:
    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = RenderRecord;
        using difference_type = std::ptrdiff_t;
        using pointer = const RenderRecord*;
        using reference = const RenderRecord&;

        Iterator() = default;
        Iterator(const RenderHistory* history, std::size_t index) : history_(history), index_(index) {}
        reference operator*() const { return (*history_)[index_]; }
        pointer operator->() const { return &(*history_)[index_]; }
        Iterator& operator++() {
            ++index_;
            return *this;
        }
        Iterator operator++(int) {
            Iterator before = *this;
            ++index_;
            return before;
        }
        friend bool operator==(const Iterator& a, const Iterator& b) { return a.index_ == b.index_; }

    private:
        const RenderHistory* history_ = nullptr;
        std::size_t index_ = 0;
    };

    explicit RenderHistory(std::size_t capacity) : capacity_(capacity < 1 ? 1 : capacity) {}

    // The record of a new render, to be filled in: a fresh one, or the oldest one reused.
    RenderRecord& push();
    void clear();

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    // 0 is the oldest.
    const RenderRecord& operator[](std::size_t i) const { return slots_[(first_ + i) % slots_.size()]; }
    RenderRecord& operator[](std::size_t i) { return slots_[(first_ + i) % slots_.size()]; }
    const RenderRecord& front() const { return (*this)[0]; }
    const RenderRecord& back() const { return (*this)[size_ - 1]; }
    Iterator begin() const { return Iterator(this, 0); }
    Iterator end() const { return Iterator(this, size_); }

private:
    std::size_t capacity_;
    std::vector<RenderRecord> slots_; // grows to the capacity, then stays
    std::size_t first_ = 0;           // slot of the oldest record
    std::size_t size_ = 0;
};

} // namespace lantern
