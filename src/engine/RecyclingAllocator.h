#pragma once
// An allocator for objects made and ended again and again (an advert view
// per load, a pending refresh): a freed block goes to a free list of its
// type and the next allocation takes it back, so after the first few the
// heap is not asked again. Single-object blocks only; arrays go to the heap.
//
//   auto view = std::allocate_shared<View>(engine::RecyclingAllocator<View>{}, ...);
//
// The lists are never handed back: they hold at most as many blocks as were
// alive at once. Any thread.

#include <cstddef>
#include <mutex>
#include <new>
#include <vector>

namespace engine {

template <typename T>
class RecyclingAllocator {
public:
    using value_type = T;

    RecyclingAllocator() noexcept = default;
    template <typename U>
    RecyclingAllocator(const RecyclingAllocator<U>&) noexcept {}

    T* allocate(std::size_t count) {
        if (count != 1) return static_cast<T*>(::operator new(count * sizeof(T)));
        FreeList& list = Blocks();
        std::lock_guard lock(list.mutex);
        if (list.blocks.empty()) {
            // A few blocks at once: a replacement is made while the object it
            // replaces is still held, and the next ones take these.
            for (std::size_t i = 1; i < kRefill; ++i) list.blocks.push_back(::operator new(sizeof(T)));
            return static_cast<T*>(::operator new(sizeof(T)));
        }
        void* block = list.blocks.back();
        list.blocks.pop_back();
        return static_cast<T*>(block);
    }

    void deallocate(T* block, std::size_t count) noexcept {
        if (count == 1) {
            FreeList& list = Blocks();
            std::lock_guard lock(list.mutex);
            try {
                list.blocks.push_back(block);
                return;
            } catch (const std::bad_alloc&) {
                // No room to keep it: it goes back to the heap below.
            }
        }
        ::operator delete(block);
    }

    template <typename U>
    bool operator==(const RecyclingAllocator<U>&) const noexcept {
        return true;
    }

private:
    static constexpr std::size_t kRefill = 4;     // blocks made when the list runs dry
    static constexpr std::size_t kListRoom = 16;  // blocks kept without the list growing
    struct FreeList {
        FreeList() { blocks.reserve(kListRoom); }
        std::mutex mutex;
        std::vector<void*> blocks;
    };
    // Made once and never destroyed: blocks may be freed during static
    // destruction, after a list of static storage would have ended.
    static FreeList& Blocks() {
        static FreeList* list = new FreeList;
        return *list;
    }
};

}  // namespace engine
