/*
 * Runs IGES and STEP reads in a separate kernel program and brings its mesh back into the caller's
 * container. readInKernelProcess makes two memory files, one sized and mapped as the shared Status
 * page and one left empty for the result. It starts the kernel with them at descriptors 3 and 4,
 * then polls every 10 ms: it mirrors progress into the OperationControl, stops or continues the
 * child on pause, and kills it on cancel. Only a clean exit leads to takeResult, which maps the
 * result file and appends its triangles. Descriptor, Mapping and KernelChild close, unmap and reap
 * on every return.
 */
#include "modelgate/kernel_process.h"

#include "modelgate/kernel_channel.h"
#include "modelgate/out_of_memory.h"
#include "modelgate/triangle_buffer.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <charconv>
#include <csignal>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <filesystem>
#include <new>
#include <poll.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

extern char** environ;

namespace modelgate {
namespace {

constexpr int kPollMilliseconds = 10;          // the pause and cancel poll of every operation
constexpr int kFirstPrivateDescriptor = 10;    // above the two the child finds at 3 and 4
// Triangles appended between two cancel checks while the result is taken in.
constexpr std::size_t kTrianglesPerPoll = 65536;
constexpr const char* kProgramName = "modelgate_kernel";

// A descriptor that closes itself.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : m_fd(fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    // Swapping hands the old descriptor to the moved-from object, which closes it when it is
    // destroyed.
    Descriptor& operator=(Descriptor&& other) noexcept
    {
        std::swap(m_fd, other.m_fd);
        return *this;
    }
    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }

private:
    int m_fd;
};

// A memory file above the descriptors the child expects, closed on exec in every other child.
Descriptor memoryFile(const char* name)
{
    // memfd_create may return 3 or 4. With status at 4 and result at 3, the spawn's dup2 of status
    // onto 3 would overwrite the result descriptor before it is duplicated. Copying to 10 or above
    // avoids that, and the low descriptor closes when first goes out of scope; a failed fcntl
    // gives -1, an invalid Descriptor.
    const Descriptor first(static_cast<int>(::memfd_create(name, MFD_CLOEXEC)));
    if (!first.valid()) {
        return Descriptor();
    }
    return Descriptor(::fcntl(first.get(), F_DUPFD_CLOEXEC, kFirstPrivateDescriptor));
}

// A shared mapping that unmaps itself.
class Mapping {
public:
    // A failed mmap is kept as null, which every caller tests through get().
    Mapping(int fd, std::size_t size, int protection) : m_size(size)
    {
        void* address = ::mmap(nullptr, size, protection, MAP_SHARED, fd, 0);
        m_address = address == MAP_FAILED ? nullptr : address;
    }
    ~Mapping()
    {
        if (m_address != nullptr) {
            ::munmap(m_address, m_size);
        }
    }
    Mapping(const Mapping&) = delete;
    Mapping& operator=(const Mapping&) = delete;
    void* get() const { return m_address; }

private:
    void* m_address = nullptr;
    std::size_t m_size;
};

// The kernel process: started, waited for with the pause and cancel of the operation
// applied to it, and never left behind.
class KernelChild {
public:
    KernelChild() = default;
    // A child still running is killed and reaped here, so no return path of the read leaves a
    // running or zombie process.
    ~KernelChild()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            reap();
        }
    }
    KernelChild(const KernelChild&) = delete;
    KernelChild& operator=(const KernelChild&) = delete;

    // 0 once started, else the errno value that says why not.
    int start(const std::string& program, const std::vector<std::string>& arguments, int statusFd, int resultFd)
    {
        posix_spawn_file_actions_t actions;
        // The actions point stdin at /dev/null and dup2 the two files onto 3 and 4. dup2 clears
        // close-on-exec on the copies, so the child keeps those two while the originals at 10 and
        // above close on exec.
        if (const int error = ::posix_spawn_file_actions_init(&actions); error != 0) {
            return error;
        }
        ::posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        ::posix_spawn_file_actions_adddup2(&actions, statusFd, kernel::kStatusDescriptor);
        ::posix_spawn_file_actions_adddup2(&actions, resultFd, kernel::kResultDescriptor);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(program.c_str()));
        for (const std::string& argument : arguments) {
            argv.push_back(const_cast<char*>(argument.c_str()));
        }
        argv.push_back(nullptr);
        pid_t pid = 0;
        // posix_spawn returns the error number itself rather than setting errno, and start hands
        // that number on as its result.
        const int spawned = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
        ::posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0) {
            return spawned;
        }
        m_pid = pid;
        // If pidfd_open fails, m_pidFd stays invalid and waitOnePoll sleeps for the interval
        // instead of polling.
        m_pidFd = Descriptor(static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)));
        return 0;
    }

    // Waits up to one poll interval; true once the child has ended (its status is kept).
    bool waitOnePoll()
    {
        if (m_pidFd.valid()) {
            // The pidfd becomes readable when the child ends, so the poll returns early instead of
            // waiting the full interval.
            pollfd ended{m_pidFd.get(), POLLIN, 0};
            ::poll(&ended, 1, kPollMilliseconds);
        } else {
            ::usleep(kPollMilliseconds * 1000);
        }
        // With WNOHANG a running child gives 0 and the caller polls again; once the child is
        // reaped, m_pid is 0, so hold, end and the destructor leave it alone.
        const pid_t done = ::waitpid(m_pid, &m_status, WNOHANG);
        if (done == m_pid) {
            m_pid = 0;
            return true;
        }
        return false;
    }

    // Signals only when the pause state changes, so calling this on every pass sends one SIGSTOP
    // per pause and one SIGCONT per resume.
    void hold(bool paused)
    {
        if (paused != m_stopped && m_pid > 0) {
            ::kill(m_pid, paused ? SIGSTOP : SIGCONT);
            m_stopped = paused;
        }
    }

    // SIGKILL also ends a child stopped by a pause, and the blocking reap then collects it.
    void end()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            reap();
        }
    }

    // Only after the child has ended: its exit code, or -1 when a signal ended it.
    int exitCode() const { return WIFEXITED(m_status) ? WEXITSTATUS(m_status) : -1; }

private:
    // Blocks until the child is collected, retrying while a signal interrupts waitpid.
    void reap()
    {
        while (::waitpid(m_pid, &m_status, 0) < 0 && errno == EINTR) {
        }
        m_pid = 0;
    }

    pid_t m_pid = 0;
    Descriptor m_pidFd;
    int m_status = 0;
    bool m_stopped = false;
};

// A total of 0 means the child has not set one yet and is skipped; setTotal is called only when
// the total changes.
void mirrorStatus(const kernel::Status& status, OperationControl& control)
{
    if (const int total = status.total.load(std::memory_order_relaxed); total > 0 && control.total() != total) {
        control.setTotal(total);
    }
    control.advanceProgressTo(status.progress.load(std::memory_order_relaxed));
}

// A cancel empties the container but reports success, so Import keeps the empty container and
// returns true.
bool cancelledRead(QLTriangles& out)
{
    out.Clear();
    return true;
}

// Appends the mesh the child wrote, as the in-process read would have appended it.
bool takeResult(int resultFd, QLTriangles& out, OperationControl& control, ImportNotes& notes)
{
    kernel::ResultHeader header;
    // pread reads at offset 0 whatever offset the child's writes left on the shared file
    // description.
    if (::pread(resultFd, &header, sizeof(header), 0) != static_cast<ssize_t>(sizeof(header))) {
        return false;
    }
    notes.unreadFaces = header.unreadFaces;
    notes.unmeshedFaces = header.unmeshedFaces;
    // The file must be exactly the header plus 12 floats per triangle: 1000 triangles give 16 +
    // 48000 bytes. Any other size fails the read.
    const std::size_t bytes = sizeof(header) + header.triangles * 12 * sizeof(float);
    struct stat st {};
    if (::fstat(resultFd, &st) != 0 || static_cast<std::size_t>(st.st_size) != bytes) {
        return false;
    }
    const Mapping mapping(resultFd, bytes, PROT_READ);
    if (mapping.get() == nullptr) {
        return false;
    }
    const auto* vertices = reinterpret_cast<const float*>(static_cast<const char*>(mapping.get()) + sizeof(header));
    const float* normals = vertices + header.triangles * 9;
    // A CTriangleBuffer reserves once and takes whole batches; any other QLTriangles gets each
    // triangle through AddTriangle and AddNormal.
    auto* buffer = dynamic_cast<CTriangleBuffer*>(&out);
    if (buffer != nullptr) {
        buffer->reserveTriangles(header.triangles);
    }
    // Cancel is checked before each batch: 200000 triangles make four batches, the last one of
    // 3392.
    for (std::size_t first = 0; first < header.triangles; first += kTrianglesPerPoll) {
        if (control.shouldStop()) {
            return cancelledRead(out);
        }
        const std::size_t batch = std::min<std::size_t>(kTrianglesPerPoll, header.triangles - first);
        const float* v = vertices + first * 9;
        const float* n = normals + first * 3;
        if (buffer != nullptr) {
            if (!buffer->appendTriangles(v, n, batch)) {
                return false;
            }
            continue;
        }
        for (std::size_t t = 0; t < batch; ++t) {
            if (!out.AddTriangle(v + 9 * t, v + 9 * t + 3, v + 9 * t + 6)) {
                return false;
            }
            out.AddNormal(n + 3 * t);
        }
    }
    return out.Compact();
}

// Rejects a NaN, infinite, zero or negative deflection here, since the child only checks that the
// text parses.
bool readInKernelProcess(const char* format, const std::string& path, double deflection, QLTriangles& out,
                         OperationControl& control, const MeshOptions& options, ImportNotes& notes)
{
    if (!std::isfinite(deflection) || deflection <= 0.0) {
        return false;
    }
    const Descriptor statusFile = memoryFile("modelgate-status");
    const Descriptor resultFile = memoryFile("modelgate-result");
    // ftruncate gives the status file one zero-filled Status; the result file stays empty for the
    // child to write.
    if (!statusFile.valid() || !resultFile.valid() || ::ftruncate(statusFile.get(), sizeof(kernel::Status)) != 0) {
        return false;
    }
    const Mapping statusMapping(statusFile.get(), sizeof(kernel::Status), PROT_READ | PROT_WRITE);
    if (statusMapping.get() == nullptr) {
        return false;
    }
    // Placement new starts the lifetime of the two atomics in the shared page before the child
    // maps it.
    const auto* status = new (statusMapping.get()) kernel::Status();

    std::array<char, 32> number{};
    // to_chars without a format writes the shortest text that parses back to the same double, so
    // the child's from_chars gets exactly this deflection.
    const auto written = std::to_chars(number.data(), number.data() + number.size(), deflection);
    const std::vector<std::string> arguments = {format, std::string(number.data(), written.ptr),
                                                options.parallel ? "1" : "0", path};
    KernelChild child;
    const std::string program = kernelProgramPath();
    // A failed spawn records the program path and the error number, so the notes can say which
    // program could not start and why.
    if (const int error = child.start(program, arguments, statusFile.get(), resultFile.get()); error != 0) {
        notes.kernelNotStarted = program;
        notes.kernelStartError = error;
        return false;
    }
    // Each pass waits up to one interval and mirrors progress, even on the pass where the child
    // ended, so its last stores are seen.
    for (;;) {
        const bool ended = child.waitOnePoll();
        mirrorStatus(*status, control);
        if (ended) {
            break;
        }
        // A cancel kills the child at once, even while a pause has it stopped.
        if (control.cancelled()) {
            child.end();
            return cancelledRead(out);
        }
        child.hold(control.paused());
    }
    // A cancel that arrived while the child was ending also discards its result.
    if (control.cancelled()) {
        return cancelledRead(out);
    }
    // A signal gives -1, and that or any exit code outside the four lands in default as a kernel
    // fault.
    switch (child.exitCode()) {
    case kernel::kRead:
        return takeResult(resultFile.get(), out, control, notes);
    case kernel::kOutOfMemory:
        reportOutOfMemory();
        return false;
    case kernel::kRefused:
    case kernel::kBadArguments:
        return false;
    default:
        notes.kernelFault = true;
        return false;
    }
}

}  // namespace

// dladdr on this function finds the file it was loaded from. Without that, the bare name is
// returned, and posix_spawn, which does not search PATH, looks for it in the working directory.
std::string kernelProgramPath()
{
    Dl_info info{};
    if (::dladdr(reinterpret_cast<const void*>(&kernelProgramPath), &info) == 0 || info.dli_fname == nullptr) {
        return kProgramName;
    }
    // Linked in as a shared library: beside it; linked into a program: beside that. The
    // library may be loaded through a link (a versioned name, a program's own folder of
    // links): the kernel is beside the file the link leads to.
    const std::string_view name(info.dli_fname);
    // A name with ".so" and a slash is taken as the shared library itself; otherwise this code is
    // in the executable, which /proc/self/exe names.
    const bool library = name.find(".so") != std::string_view::npos && name.find('/') != std::string_view::npos;
    std::error_code error;
    std::filesystem::path module = std::filesystem::canonical(library ? std::filesystem::path(name) : "/proc/self/exe", error);
    // If canonical fails, the name dladdr gave is used as it stands, and the kernel is looked for
    // in its folder.
    if (error) {
        module = name;
    }
    return (module.parent_path() / kProgramName).string();
}

// Both formats take the same path through readInKernelProcess; only the format word handed to the
// kernel differs.
bool ReadIges(const std::string& path, double deflection, QLTriangles& out, OperationControl& control,
              const MeshOptions& options, ImportNotes& notes)
{
    return readInKernelProcess("iges", path, deflection, out, control, options, notes);
}

bool ReadStep(const std::string& path, double deflection, QLTriangles& out, OperationControl& control,
              const MeshOptions& options, ImportNotes& notes)
{
    return readInKernelProcess("step", path, deflection, out, control, options, notes);
}

}  // namespace modelgate
