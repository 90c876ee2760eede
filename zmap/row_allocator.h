#pragma once

#include <cstddef>
#include <memory>

namespace zmap {

// Where the height grid gets its rows. The heap is the only real source; tests put a
// failing allocator in its place to see that a grid set-up that runs out of memory
// leaves nothing behind.
// One mapping that holds a whole grid's rows side by side, given back when it goes.
class RowBlock {
public:
    RowBlock() = default;
    RowBlock(float* data, std::size_t mapped) : m_data(data), m_mapped(mapped) {}
    ~RowBlock();
    RowBlock(RowBlock&& other) noexcept;
    RowBlock& operator=(RowBlock&& other) noexcept;
    RowBlock(const RowBlock&) = delete;
    RowBlock& operator=(const RowBlock&) = delete;

    float* data() const { return m_data; }
    std::size_t mapped() const { return m_mapped; }
    explicit operator bool() const { return m_data != nullptr; }
    // Whether the block can hold bytes where it lies; its pages past bytes are given back.
    bool fit(std::size_t bytes);

private:
    float* m_data = nullptr;
    std::size_t m_mapped = 0;
};

class IRowAllocator {
public:
    virtual ~IRowAllocator() = default;
    // count floats, or null when the memory is not there.
    virtual std::unique_ptr<float[]> allocate(std::size_t count) = 0;
    // rows rows of count floats in one block, or an empty block when this source gives
    // rows one at a time only (the grid then asks for each) or has no such block.
    virtual RowBlock allocateRows(std::size_t /*count*/, std::size_t /*rows*/) { return {}; }
};

class HeapRowAllocator final : public IRowAllocator {
public:
    std::unique_ptr<float[]> allocate(std::size_t count) override;
    // In huge pages where the system has them: first touching a grid's fresh memory page
    // by page costs several times what filling it does, above all on a virtual machine.
    RowBlock allocateRows(std::size_t count, std::size_t rows) override;
};

// The allocator used when nobody installed another one.
IRowAllocator& defaultRowAllocator();

}  // namespace zmap
