#pragma once

#include "platform/atomic_file.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace modelgate {

// Buffers a file written through platform::AtomicFile, so many small appends cost few
// system calls: the old file stays as it was until commit succeeds, and a write error, a
// discard or a destruction without commit leaves it untouched.
class AtomicFileWriter {
public:
    explicit AtomicFileWriter(const std::string& path);
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    // False when the temporary file could not be made (error() says why).
    bool isOpen() const { return m_file.isOpen(); }
    std::error_code error() const { return m_file.error(); }
    void append(std::string_view bytes);
    // Buffer space for up to size bytes; confirm what was used with commitReserved.
    char* reserve(std::size_t size);
    void commitReserved(std::size_t used) { m_used += used; }

    // Flushes, syncs and renames over the target; the first error of the whole write (the
    // target is then kept).
    std::error_code commit();
    void discard() { m_file.discard(); }

private:
    void flush();

    platform::AtomicFile m_file;
    std::vector<char> m_buffer;
    std::size_t m_used = 0;
};

}  // namespace modelgate
