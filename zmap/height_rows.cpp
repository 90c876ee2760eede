#include "zmap/height_rows.h"

#include <algorithm>
#include <new>

namespace zmap {

std::unique_ptr<float[]> HeapRowAllocator::allocate(std::size_t count)
{
    return std::unique_ptr<float[]>(new (std::nothrow) float[count]);
}

IRowAllocator& defaultRowAllocator()
{
    static HeapRowAllocator heap;
    return heap;
}

bool HeightRows::reserveSlots(int columnCount, int rowCount)
{
    clear();
    if (columnCount <= 0 || rowCount <= 0) {
        return false;
    }
    try {
        m_owned.resize(static_cast<std::size_t>(rowCount));
        m_pointers.assign(static_cast<std::size_t>(rowCount), nullptr);
    } catch (const std::bad_alloc&) {
        clear();
        return false;
    }
    m_columns = columnCount;
    return true;
}

bool HeightRows::allocate(int columnCount, int rowCount, float fill, IRowAllocator& allocator)
{
    if (!reserveSlots(columnCount, rowCount)) {
        return false;
    }
    const auto columns = static_cast<std::size_t>(columnCount);
    for (int r = 0; r < rowCount; ++r) {
        auto data = allocator.allocate(columns);
        if (!data) {
            return false;
        }
        std::fill_n(data.get(), columns, fill);
        adopt(r, std::move(data));
    }
    return true;
}

void HeightRows::adopt(int row, std::unique_ptr<float[]> data)
{
    const auto index = static_cast<std::size_t>(row);
    m_pointers[index] = data.get();
    m_owned[index] = std::move(data);
}

void HeightRows::release(int row)
{
    const auto index = static_cast<std::size_t>(row);
    m_owned[index].reset();
    m_pointers[index] = nullptr;
}

void HeightRows::clear()
{
    m_owned.clear();
    m_owned.shrink_to_fit();
    m_pointers.clear();
    m_pointers.shrink_to_fit();
    m_columns = 0;
}

bool HeightRows::complete() const
{
    return !m_pointers.empty() && std::all_of(m_pointers.begin(), m_pointers.end(), [](float* p) { return p != nullptr; });
}

}  // namespace zmap
