#include "editor/model/program_file.h"

#include "editor/model/huge_buffer.h"
#include "editor/model/line_strings.h"
#include "platform/atomic_file.h"
#include "platform/read_in_parts.h"

#include <algorithm>
#include <memory>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace editor {
namespace {

// Chunk sizes of a loaded text (as the text model's own).
constexpr std::size_t kChunkBytes = 64 * 1024;
constexpr std::size_t kChunkLines = 4096;

// The storage of a loaded text: the file's bytes, compacted in place into the lines'
// texts, and the lines' end offsets. Chunks of the text share it until edits replace them.
struct LoadArena {
    HugeBuffer bytes;
    HugeBuffer ends;
};

// Splits the first length bytes of the arena into lines and hands them to out. Each
// line's text moves down over the line ends before it, so the bytes need no second
// buffer. The longest line is measured by the bytes each line consumed, one more for
// the last line (the position after it is the end of the text).
LoadStatus buildText(std::shared_ptr<LoadArena> arena, std::size_t length, CProgramText& out,
                     bool* bytesAfterNul = nullptr)
{
    const TextLimits limits = out.Limits();
    char* data = arena->bytes.data();
    arena->ends = HugeBuffer((length + 1) * sizeof(std::uint32_t));
    auto* ends = reinterpret_cast<std::uint32_t*>(arena->ends.data());
    const std::string_view text(data, length);

    std::vector<CProgramText::LoadedChunk> chunks;
    CProgramText::LoadedChunk chunk{data, ends, 0, 0};
    std::size_t chunkStart = 0;  // write position where the chunk's bytes begin
    std::size_t write = 0;
    std::size_t read = 0;
    std::size_t lines = 0;
    std::size_t textEnd = length;
    std::uint32_t chunkLongest = 0;
    int longestLine = 0;
    std::uint32_t longestLen = 0;

    while (read < textEnd) {
        const std::size_t end = FindLineBreak(text.substr(0, textEnd), read);
        if (end < textEnd && data[end] == '\0') {
            textEnd = end;
            if (read >= textEnd) {
                break;
            }
        }
        const std::size_t lineLength = end - read;
        if (static_cast<std::int64_t>(lines) + 1 > limits.maxLines ||
            static_cast<std::int64_t>(lineLength) > limits.maxLineBytes) {
            return LoadStatus::TooLarge;
        }
        if (chunk.count > 0 && (chunk.count >= kChunkLines || write - chunkStart + lineLength > kChunkBytes)) {
            chunks.push_back(chunk);
            chunk = CProgramText::LoadedChunk{data + write, ends + lines, 0, 0};
            chunkStart = write;
            chunkLongest = 0;
        }
        if (write != read) {
            std::memmove(data + write, data + read, lineLength);
        }
        write += lineLength;
        if (chunk.count == 0 || lineLength > chunkLongest) {
            chunk.longest = chunk.count;
            chunkLongest = static_cast<std::uint32_t>(lineLength);
        }
        ends[lines] = static_cast<std::uint32_t>(write - chunkStart);
        ++chunk.count;

        std::size_t next = end;
        if (next < textEnd && data[next] == '\r') {
            ++next;
        }
        if (next < textEnd && data[next] == '\n') {
            ++next;
        }
        if (next < textEnd && data[next] == '\0') {
            textEnd = next;
        }
        const bool last = next >= textEnd;
        const auto consumed = static_cast<std::uint32_t>(next - read + (last ? 1 : 0));
        if (consumed > longestLen) {
            longestLen = consumed;
            longestLine = static_cast<int>(lines);
        }
        ++lines;
        read = next;
    }
    if (chunk.count > 0) {
        chunks.push_back(chunk);
    }
    // The bytes past the compacted texts, and the unused end offsets, go back.
    arena->bytes.ReleaseFrom(write);
    arena->ends.ReleaseFrom(lines * sizeof(std::uint32_t));
    out.AdoptLoaded(std::move(arena), std::move(chunks));
    if (lines > 0) {
        out.SetLongest(longestLine, longestLen);
    }
    if (bytesAfterNul != nullptr) {
        // The text ends at the first NUL, if there is one.
        *bytesAfterNul = textEnd + 1 < length;
    }
    return LoadStatus::Loaded;
}

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor()
    {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

}  // namespace

LoadStatus LoadProgramBytes(std::string_view bytes, CProgramText& out)
{
    try {
        auto arena = std::make_shared<LoadArena>();
        arena->bytes = HugeBuffer(bytes.size());
        std::memcpy(arena->bytes.data(), bytes.data(), bytes.size());
        CProgramText text(out.Limits());
        const LoadStatus status = buildText(std::move(arena), bytes.size(), text);
        if (status == LoadStatus::Loaded) {
            out = std::move(text);
        }
        return status;
    } catch (const std::bad_alloc&) {
        return LoadStatus::OutOfMemory;
    }
}

LoadStatus LoadProgramFile(const std::filesystem::path& file, CProgramText& out, bool* bytesAfterNul)
{
    FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) {
        return LoadStatus::CannotOpen;
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0 || S_ISDIR(st.st_mode)) {
        return LoadStatus::CannotOpen;
    }
    try {
        // The whole file goes into one buffer, its known size read in parts at once; a file
        // that grew since its size was taken (or that reports no size) moves to a larger one.
        auto arena = std::make_shared<LoadArena>();
        arena->bytes = HugeBuffer(static_cast<std::size_t>(st.st_size) + 1);
        std::size_t length = 0;
        if (S_ISREG(st.st_mode)) {
            const std::int64_t start =
                platform::readFileStart(fd.get(), arena->bytes.data(), static_cast<std::size_t>(st.st_size));
            if (start < 0 || ::lseek(fd.get(), static_cast<off_t>(start), SEEK_SET) < 0) {
                return LoadStatus::CannotOpen;
            }
            length = static_cast<std::size_t>(start);
        }
        for (;;) {
            if (length == arena->bytes.size()) {
                HugeBuffer larger(std::max<std::size_t>(arena->bytes.size() * 2, 1 << 16));
                std::memcpy(larger.data(), arena->bytes.data(), length);
                arena->bytes = std::move(larger);
            }
            const ssize_t n = ::read(fd.get(), arena->bytes.data() + length, arena->bytes.size() - length);
            if (n < 0) {
                if (errno == EINTR) {
                    continue;
                }
                return LoadStatus::CannotOpen;
            }
            if (n == 0) {
                break;
            }
            length += static_cast<std::size_t>(n);
        }
        CProgramText text(out.Limits());
        const LoadStatus status = buildText(std::move(arena), length, text, bytesAfterNul);
        if (status == LoadStatus::Loaded) {
            out = std::move(text);
        }
        return status;
    } catch (const std::bad_alloc&) {
        return LoadStatus::OutOfMemory;
    }
}

std::error_code SaveProgramFile(const std::filesystem::path& file, const CProgramText& text,
                                platform::IProgress* progress)
{
    platform::AtomicFile out(file);
    constexpr std::size_t kBlock = 1 << 20;
    std::string block;
    block.reserve(kBlock);
    std::int64_t done = 0;
    bool cancelled = false;
    if (progress != nullptr) {
        progress->setRange(text.GetLineCount());
    }
    text.ForEachLine([&](std::string_view line) {
        if (out.error() || cancelled) {
            return;
        }
        if (block.size() + line.size() + 2 > kBlock) {
            out.write(block);
            block.clear();
        }
        if (line.size() + 2 > kBlock) {
            out.write(line);
            out.write("\r\n");
        } else {
            block.append(line);
            block.append("\r\n");
        }
        if (progress != nullptr && (++done & 0xFFFF) == 0) {
            progress->setPosition(done);
            cancelled = progress->cancelled();
        }
    });
    if (cancelled) {
        return std::make_error_code(std::errc::operation_canceled);
    }
    out.write(block);
    return out.commit();
}

}  // namespace editor
