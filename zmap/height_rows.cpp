/*
 * Holds height grids in memory. HeapRowAllocator maps one block per grid with room for a grid
 * twice its size, or hands out single rows, and RowBlock unmaps its block when destroyed.
 * HeightRows keeps one pointer per row, into its block or into rows it owns one by one, with
 * m_owned and m_pointers kept the same length. allocateUnfilled tries a spare block, then a new
 * block, then rows one by one, and takeBlock hands a block on so a later grid can reuse it as its
 * spare.
 */
#include "zmap/height_rows.h"

#include "platform/large_block.h"

#include <algorithm>
#include <limits>
#include <new>
#include <utility>

namespace zmap {
namespace {

// A grid's block has room for a grid this many times its size.
constexpr std::size_t kGrowthRoom = 2;

}  // namespace

std::unique_ptr<float[]> HeapRowAllocator::allocate(std::size_t count)
{
    // nothrow new makes a failed row come back null instead of throwing, which allocateUnfilled
    // and AllocateGrid test for.
    return std::unique_ptr<float[]>(new (std::nothrow) float[count]);
}

RowBlock HeapRowAllocator::allocateRows(std::size_t count, std::size_t rows)
{
    // Rejects an empty row and any count × rows × sizeof(float) that would overflow; dividing
    // keeps the test itself from overflowing.
    if (count == 0 || rows > std::numeric_limits<std::size_t>::max() / sizeof(float) / count) {
        return {};
    }
    // Mapped with room for a larger grid: the cut makes a later tool's finer grid in this
    // block once it is spare (its pages in memory already). Room never touched costs no
    // memory; without it the grid gets the block it needs.
    const std::size_t bytes = count * rows * sizeof(float);
    std::size_t mapped = 0;
    // The doubled size is asked for only when it cannot overflow; otherwise data stays null and
    // the exact size is tried.
    void* data = bytes <= std::numeric_limits<std::size_t>::max() / kGrowthRoom
                     ? platform::mapBlock(bytes * kGrowthRoom, platform::BlockRounding::HugePages, mapped)
                     : nullptr;
    if (data == nullptr) {
        data = platform::mapBlock(bytes, platform::BlockRounding::HugePages, mapped);
    }
    // The block keeps what mapBlock reports as mapped, and fit and relayout measure against that,
    // not against bytes.
    return data != nullptr ? RowBlock(static_cast<float*>(data), mapped) : RowBlock();
}

RowBlock::~RowBlock()
{
    if (m_data != nullptr) {
        platform::unmapBlock(m_data, m_mapped);
    }
}

RowBlock::RowBlock(RowBlock&& other) noexcept
    : m_data(std::exchange(other.m_data, nullptr)), m_mapped(std::exchange(other.m_mapped, 0))
{
}

RowBlock& RowBlock::operator=(RowBlock&& other) noexcept
{
    if (this != &other) {
        // The old block moves into gone and is unmapped when gone leaves scope; the self-check
        // stops a self-move from unmapping the block.
        RowBlock gone(std::move(*this));
        m_data = std::exchange(other.m_data, nullptr);
        m_mapped = std::exchange(other.m_mapped, 0);
    }
    return *this;
}

bool RowBlock::fit(std::size_t bytes)
{
    // Only where the block lies: a huge-page block moved to a new place was measured to
    // fill several times more slowly than fresh memory.
    if (m_data == nullptr || bytes > m_mapped) {
        return false;
    }
    // m_mapped stays whole, so a later, larger fit in the same block can still pass.
    platform::releasePagesFrom(m_data, m_mapped, bytes);
    return true;
}

IRowAllocator& defaultRowAllocator()
{
    static HeapRowAllocator heap;
    return heap;
}

bool HeightRows::reserveSlots(int columnCount, int rowCount)
{
    // Cleared first, so a false return leaves the grid empty.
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
    const bool made = allocateUnfilled(columnCount, rowCount, allocator);
    // Fills the rows that exist even when allocation failed part way.
    for (float* row : m_pointers) {
        if (row != nullptr) {
            std::fill_n(row, static_cast<std::size_t>(m_columns), fill);
        }
    }
    return made;
}

bool HeightRows::allocateUnfilled(int columnCount, int rowCount, IRowAllocator& allocator, RowBlock spare)
{
    if (!reserveSlots(columnCount, rowCount)) {
        return false;
    }
    const auto columns = static_cast<std::size_t>(columnCount);
    const auto rows = static_cast<std::size_t>(rowCount);
    // The spare is used only when the size cannot overflow and it fits; otherwise it is unmapped
    // when this call returns.
    if (spare && rows <= std::numeric_limits<std::size_t>::max() / sizeof(float) / columns
        && spare.fit(columns * rows * sizeof(float))) {
        m_block = std::move(spare);
    } else {
        m_block = allocator.allocateRows(columns, rows);
    }
    if (m_block) {
        for (std::size_t r = 0; r < m_pointers.size(); ++r) {
            m_pointers[r] = m_block.data() + r * columns;
        }
        return true;
    }
    // On failure the rows adopted so far stay and the rest are null.
    for (int r = 0; r < rowCount; ++r) {
        auto data = allocator.allocate(columns);
        if (!data) {
            return false;
        }
        adopt(r, std::move(data));
    }
    return true;
}

void HeightRows::adopt(int row, std::unique_ptr<float[]> data)
{
    const auto index = static_cast<std::size_t>(row);
    // The pointer is read before the move, which empties data.
    m_pointers[index] = data.get();
    m_owned[index] = std::move(data);
}

void HeightRows::release(int row)
{
    const auto index = static_cast<std::size_t>(row);
    m_owned[index].reset();
    m_pointers[index] = nullptr;
}

bool HeightRows::relayout(int columnCount, int rowCount)
{
    if (!m_block || columnCount <= 0 || rowCount <= 0) {
        return false;
    }
    const auto columns = static_cast<std::size_t>(columnCount);
    const auto rows = static_cast<std::size_t>(rowCount);
    // A 4096-byte block with 100 columns holds 1024 floats, so at most 10 rows.
    if (rows > m_block.mapped() / sizeof(float) / columns) {
        return false;
    }
    std::vector<float*> pointers;
    std::vector<std::unique_ptr<float[]>> owned;
    // The new tables are built aside, so a failed allocation leaves the old shape as it was.
    try {
        pointers.resize(rows);
        owned.resize(rows);
    } catch (const std::bad_alloc&) {
        return false;
    }
    for (std::size_t r = 0; r < rows; ++r) {
        pointers[r] = m_block.data() + r * columns;
    }
    m_pointers.swap(pointers);
    m_owned.swap(owned);
    m_columns = columnCount;
    return true;
}

RowBlock HeightRows::takeBlock()
{
    RowBlock block = std::move(m_block);
    clear();
    return block;
}

void HeightRows::clear()
{
    m_block = RowBlock();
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
