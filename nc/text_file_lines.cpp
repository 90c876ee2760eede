/*
 * Reads a regular file through open, fstat and read in 1 MiB blocks, and hands each block to
 * LineCutter, which copies every line's text into one reserved byte buffer, appends CR LF after it
 * and records a view of the line with that CR LF. The byte buffer is reserved before the cutter is
 * built, because the cutter keeps a pointer to where the current line starts inside it. Reading
 * stops at end of file, a NUL byte, a full buffer, more than maxLines lines or exhausted memory.
 * Every failure leaves out empty, and some also tell the prompt why.
 */
#include "nc/text_file_lines.h"

#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace nc {
namespace {

class FileHandle {
public:
    // A failed open leaves m_fd negative; fd() reports that to the caller and the destructor skips
    // the close.
    explicit FileHandle(const std::filesystem::path& path) : m_fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}
    ~FileHandle()
    {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }
    // Copying is deleted so that only one object ever closes the descriptor.
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    int fd() const { return m_fd; }

private:
    int m_fd;
};

// A null prompt drops the message, so loading can run with no user interface.
void tell(platform::IUserPrompt* prompt, std::string_view text)
{
    if (prompt != nullptr) {
        prompt->message(text, platform::MessageIcon::Error);
    }
}

// Cuts blocks of a file into lines as they arrive; a CR at the end of one block and an
// LF at the start of the next are one line end. The output has room for the whole text.
class LineCutter {
public:
    explicit LineCutter(TextFileLines& out) : m_out(out) {}

    // False once the text has ended (a NUL byte).
    bool Feed(const char* data, std::size_t size)
    {
        const char* p = data;
        const char* end = data + size;
        // When the last block ended on a CR, an LF at the start of this one completes that line
        // end; skipping it keeps an empty line from appearing. For example, "A\r" then "\nB" gives
        // the lines A and B.
        if (m_afterCr && p < end && *p == '\n') {
            ++p;
        }
        m_afterCr = false;
        while (p < end) {
            const char* q = p;
            while (q < end && *q != '\r' && *q != '\n' && *q != '\0') {
                ++q;
            }
            if (!m_out.bytes.Append(p, static_cast<std::size_t>(q - p))) {
                return false;  // the file grew while it was read: what fitted is the text
            }
            // m_open records that the current line has text, so Finish closes an unterminated last
            // line. A line end followed by nothing adds no empty line.
            m_open = m_open || q > p;
            // The block ended mid-line: the text is already in bytes and m_lineStart is unchanged,
            // so the next Feed continues the same line.
            if (q == end) {
                return true;
            }
            if (*q == '\0') {
                return false;
            }
            endLine();
            // CR LF counts as one line end. A CR as the last byte of the block defers the choice
            // to the next Feed through m_afterCr. Trace: "A\r\nB\nC" gives A, then B, and C is
            // closed by Finish, three lines each stored with CR LF.
            if (*q == '\r') {
                if (q + 1 == end) {
                    m_afterCr = true;
                    return true;
                }
                if (q[1] == '\n') {
                    ++q;
                }
            }
            p = q + 1;
        }
        return true;
    }

    // The unterminated last line, if any.
    void Finish()
    {
        if (m_open) {
            endLine();
        }
    }

    std::size_t LineCount() const { return m_out.lines.size(); }
    bool OutOfMemory() const { return m_outOfMemory; }

private:
    void endLine()
    {
        if (!m_out.bytes.Append("\r\n", 2)) {
            return;
        }
        // end points just past the CR LF that was just appended, so each view spans the line's
        // text and its CR LF.
        const char* end = m_out.bytes.data() + m_out.bytes.size();
        if (m_out.lines.size() == m_out.lines.capacity() && !m_out.lines.Reserve(2 * m_out.lines.capacity() + 1024)) {
            m_outOfMemory = true;
        }
        m_out.lines.push_back(std::string_view(m_lineStart, static_cast<std::size_t>(end - m_lineStart)));
        m_lineStart = end;
        m_open = false;
    }

    TextFileLines& m_out;
    // This pointer into the byte buffer is valid only because LoadTextFileLines reserves the
    // buffer before the cutter is built.
    const char* m_lineStart = m_out.bytes.data();
    bool m_outOfMemory = false;
    bool m_afterCr = false;
    bool m_open = false;
};

}  // namespace

bool LoadTextFileLines(const std::filesystem::path& path, TextFileLines& out, platform::IUserPrompt* prompt,
                       std::size_t maxLines)
{
    // out is cleared first, so every early return leaves it empty.
    out = {};
    if (path.empty()) {
        tell(prompt, kChooseFileMessage);
        return false;
    }
    FileHandle file(path);
    struct stat info {};
    // Anything that is not a regular file, such as a directory, gets the same message as a missing
    // file.
    if (file.fd() < 0 || ::fstat(file.fd(), &info) != 0 || !S_ISREG(info.st_mode)) {
        tell(prompt, kFileMissingMessage);
        return false;
    }
    if (info.st_size == 0) {
        return false;
    }
    try {
        // Every line end may grow to CR LF and the last line gains one: untouched
        // reserve costs no memory.
        const std::size_t size = static_cast<std::size_t>(info.st_size);
        // The line views are reserved for an average of 32 bytes per line, and endLine grows them
        // beyond that. For example, a 1000-byte file reserves 2002 bytes and 47 views.
        if (!out.bytes.Reserve(size * 2 + 2) || !out.lines.Reserve(size / 32 + 16)) {
            out = {};
            return false;
        }
        LineCutter cutter(out);
        constexpr std::size_t kBlock = 1u << 20;
        const auto block = std::make_unique<char[]>(kBlock);
        for (;;) {
            const ssize_t got = ::read(file.fd(), block.get(), kBlock);
            if (got < 0) {
                if (errno == EINTR) {
                    continue;
                }
                out = {};
                tell(prompt, kFileMissingMessage);
                return false;
            }
            // got == 0 is end of file. A false from Feed means a NUL byte or a full buffer. In
            // every case Finish still closes the last line.
            if (got == 0 || !cutter.Feed(block.get(), static_cast<std::size_t>(got))) {
                break;
            }
            // This check runs once per block, so a block can cut more than maxLines lines before
            // reading stops.
            if (cutter.LineCount() > maxLines || cutter.OutOfMemory()) {
                break;
            }
        }
        cutter.Finish();
        if (cutter.OutOfMemory()) {
            out = {};
            return false;
        }
        // The count is checked again after Finish, because the unterminated last line can push it
        // over maxLines.
        if (cutter.LineCount() > maxLines) {
            out = {};
            tell(prompt, kFileTooLargeMessage);
            return false;
        }
    } catch (const std::bad_alloc&) {
        out = {};
        return false;
    }
    return true;
}

}  // namespace nc
