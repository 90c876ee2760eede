#pragma once

#include <cstddef>
#include <memory>

namespace zmap {

// Where the height grid gets its rows. The heap is the only real source; tests put a
// failing allocator in its place to see that a grid set-up that runs out of memory
// leaves nothing behind.
class IRowAllocator {
public:
    virtual ~IRowAllocator() = default;
    // count floats, or null when the memory is not there.
    virtual std::unique_ptr<float[]> allocate(std::size_t count) = 0;
};

class HeapRowAllocator final : public IRowAllocator {
public:
    std::unique_ptr<float[]> allocate(std::size_t count) override;
};

// The allocator used when nobody installed another one.
IRowAllocator& defaultRowAllocator();

}  // namespace zmap
