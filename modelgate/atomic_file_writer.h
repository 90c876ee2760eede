#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace modelgate {

// Writes a file through a temporary file beside it and a rename: the old file stays as it
// was until commit succeeds, and a write error, a discard or a destruction without commit
// leaves it untouched. Output is buffered, so many small appends cost few system calls.
class AtomicFileWriter {
public:
    explicit AtomicFileWriter(const std::string& path);
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    // False when the temporary file could not be made.
    bool isOpen() const { return m_fd >= 0; }
    void append(std::string_view bytes);
    // Buffer space for up to size bytes; confirm what was used with commitReserved.
    char* reserve(std::size_t size);
    void commitReserved(std::size_t used) { m_used += used; }

    // Flushes, syncs and renames over the target; false on any error (the target is kept).
    bool commit();
    void discard();

private:
    void flush();

    std::string m_path;
    std::string m_tempPath;
    int m_fd = -1;
    bool m_failed = false;
    std::vector<char> m_buffer;
    std::size_t m_used = 0;
};

}  // namespace modelgate
