#pragma once

// A row allocator that gives out blocks until its budget is used up, then refuses: the
// tests see what a grid set-up that runs out of memory leaves behind.

#include "zmap/row_allocator.h"

#include <memory>

namespace zmaptest {

class RationedAllocator final : public zmap::IRowAllocator {
public:
    explicit RationedAllocator(int blocks) : m_left(blocks) {}
    std::unique_ptr<float[]> allocate(std::size_t count) override
    {
        if (m_left-- <= 0) {
            return nullptr;
        }
        return std::make_unique<float[]>(count);
    }

private:
    int m_left;
};

}  // namespace zmaptest

namespace zmaptest {

// An allocator that gives nothing and counts what it was asked for: a test sees whether
// a grid was tried at all.
class RefusingAllocator final : public zmap::IRowAllocator {
public:
    std::unique_ptr<float[]> allocate(std::size_t) override
    {
        ++requests;
        return nullptr;
    }
    zmap::RowBlock allocateRows(std::size_t, std::size_t) override
    {
        ++requests;
        return {};
    }
    int requests = 0;
};

}  // namespace zmaptest
