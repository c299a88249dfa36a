#pragma once
// The last `capacity` items pushed, oldest first. Storage is taken once, up
// front; once full, a push assigns over the oldest item, so items that own
// memory (strings) reuse what they already have and a steady stream of
// pushes allocates nothing.
//
//   RingBuffer<int> last(3);
//   for (int i = 0; i < 5; ++i) last.push_back(i);   // holds 2, 3, 4
//   last[0] == 2; last.back() == 4;

#include <cassert>
#include <cstddef>
#include <vector>

namespace engine {

template <typename T>
class RingBuffer {
public:
    explicit RingBuffer(std::size_t capacity) : capacity_(capacity ? capacity : 1) { items_.reserve(capacity_); }

    void push_back(const T& item) {
        if (items_.size() < capacity_) {
            items_.push_back(item);
            return;
        }
        items_[oldest_] = item;
        oldest_ = (oldest_ + 1) % capacity_;
    }

    std::size_t size() const { return items_.size(); }
    std::size_t capacity() const { return capacity_; }
    bool empty() const { return items_.empty(); }

    // 0 is the oldest item still held.
    const T& operator[](std::size_t i) const {
        assert(i < items_.size());
        return items_[(oldest_ + i) % items_.size()];
    }
    const T& front() const { return (*this)[0]; }
    const T& back() const { return (*this)[items_.size() - 1]; }

    // Forgets the items; the storage is kept.
    void clear() {
        items_.clear();
        oldest_ = 0;
    }

private:
    std::size_t capacity_;
    std::vector<T> items_;
    std::size_t oldest_ = 0;
};

}  // namespace engine
