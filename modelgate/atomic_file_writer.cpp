/*
 * Collects appends in a 1 MiB buffer that flush hands to the AtomicFile in one write. commit
 * flushes what is left before the file's own commit.
 */
#include "modelgate/atomic_file_writer.h"

#include <cstring>

namespace modelgate {
namespace {

constexpr std::size_t kBufferSize = std::size_t{1} << 20;

}  // namespace

AtomicFileWriter::AtomicFileWriter(const std::string& path) : m_file(path)
{
    if (m_file.isOpen()) {
        m_buffer.resize(kBufferSize);
    }
}

char* AtomicFileWriter::reserve(std::size_t size)
{
    // A request that does not fit flushes first. One larger than the whole buffer then grows it:
    // reserving 3 MiB resizes the buffer to 3 MiB.
    if (m_used + size > m_buffer.size()) {
        flush();
        if (size > m_buffer.size()) {
            m_buffer.resize(size);
        }
    }
    return m_buffer.data() + m_used;
}

void AtomicFileWriter::append(std::string_view bytes)
{
    char* target = reserve(bytes.size());
    std::memcpy(target, bytes.data(), bytes.size());
    m_used += bytes.size();
}

void AtomicFileWriter::flush()
{
    if (m_file.isOpen()) {
        m_file.write({m_buffer.data(), m_used});
    }
    // Reset even when the file is not open, so appends to such a writer are dropped.
    m_used = 0;
}

std::error_code AtomicFileWriter::commit()
{
    if (!m_file.isOpen()) {
        return m_file.error();
    }
    flush();
    return m_file.commit();
}

}  // namespace modelgate
