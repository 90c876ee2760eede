// The kernel process: reads one IGES or STEP model with the geometry kernel, meshes it and
// hands the triangles to the importer that started it (kernel_channel.h). Whatever the
// kernel does to this process, the importer's stays whole.
#include "modelgate/kernel_channel.h"
#include "modelgate/occt_reader.h"
#include "modelgate/out_of_memory.h"
#include "modelgate/triangles_handle.h"

#include <atomic>
#include <charconv>
#include <chrono>
#include <csignal>
#include <cstring>
#include <string_view>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace modelgate;

// How often the mirror thread copies the control's total and progress into the shared page; the
// importer reads that page on its own 10 ms poll.
constexpr auto kMirrorInterval = std::chrono::milliseconds(10);

// Set by the out-of-memory handler while the kernel reads, and checked once the read is over, so a
// read that ran out of memory exits with kOutOfMemory rather than kRefused or kRead.
std::atomic<bool> g_outOfMemory{false};

void noteOutOfMemory() { g_outOfMemory.store(true); }

// Loops until every byte is written, going on after partial writes and retrying when a signal
// interrupts; a write that fails or writes nothing gives false.
bool writeAll(int fd, const void* data, std::size_t size)
{
    const auto* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd, bytes, size);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        bytes += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// Writes the layout takeResult expects: the header, then 9 vertex floats for every triangle, then
// 3 normal floats for every triangle. For 2 triangles that is 16 header bytes, then 72 bytes of
// vertices and 24 of normals.
bool writeResult(QLTriangles& triangles, const KernelReadNotes& notes)
{
    kernel::ResultHeader header;
    header.triangles = triangles.GetTriangleCount();
    header.unreadFaces = notes.unreadFaces;
    header.unmeshedFaces = notes.unmeshedFaces;
    if (!writeAll(kernel::kResultDescriptor, &header, sizeof(header))) {
        return false;
    }
    // An empty mesh is only the header; the importer then expects a file exactly the size of the
    // header.
    if (header.triangles == 0) {
        return true;
    }
    return writeAll(kernel::kResultDescriptor, triangles.GetVertices(), header.triangles * 9 * sizeof(float))
           && writeAll(kernel::kResultDescriptor, triangles.GetNormals(), header.triangles * 3 * sizeof(float));
}

// Parses the arguments and maps the status page the importer set up at descriptor 3. It then reads
// the model while a thread mirrors progress into that page, and turns the outcome into one of the
// exit codes the importer switches on.
int run(int argc, char** argv)
{
    if (argc != kernel::kArgumentCount) {
        return kernel::kBadArguments;
    }
    const std::string_view format = argv[1];
    const std::string_view deflectionText = argv[2];
    double deflection = 0.0;
    // A deflection that does not parse as a number, or a format other than the two, ends the
    // process at once with kBadArguments.
    if (std::from_chars(deflectionText.data(), deflectionText.data() + deflectionText.size(), deflection).ec
            != std::errc()
        || (format != "step" && format != "iges")) {
        return kernel::kBadArguments;
    }
    MeshOptions options;
    options.parallel = std::string_view(argv[3]) == "1";

    // The importer sized and zeroed this page before the spawn; mapping it shared makes the stores
    // below visible through the importer's own mapping.
    void* shared = ::mmap(nullptr, sizeof(kernel::Status), PROT_READ | PROT_WRITE, MAP_SHARED,
                          kernel::kStatusDescriptor, 0);
    if (shared == MAP_FAILED) {
        return kernel::kBadArguments;
    }
    auto* status = static_cast<kernel::Status*>(shared);

    // Installed before the first allocation of the read, so any failed allocation in the kernel
    // sets g_outOfMemory.
    SetOutOfMemoryHandler(&noteOutOfMemory);
    OperationControl control;
    TrianglesHandle triangles = makeTriangles();
    if (triangles == nullptr) {
        return kernel::kOutOfMemory;
    }
    KernelReadNotes notes;
    bool read = false;
    {
        // The jthread's destructor at the end of this block requests stop and joins, so the mirror
        // has finished before the final stores below.
        const std::jthread mirror([&](std::stop_token stop) {
            while (!stop.stop_requested()) {
                status->total.store(control.total(), std::memory_order_relaxed);
                status->progress.store(control.progress(), std::memory_order_relaxed);
                std::this_thread::sleep_for(kMirrorInterval);
            }
        });
        read = format == "step" ? readStepInProcess(argv[4], deflection, *triangles, control, options, notes)
                                : readIgesInProcess(argv[4], deflection, *triangles, control, options, notes);
    }
    // One last copy after the join, so the importer sees the final numbers even when the read
    // ended between two mirror passes.
    status->total.store(control.total(), std::memory_order_relaxed);
    status->progress.store(control.progress(), std::memory_order_relaxed);
    // Checked before the read's own result, so a read that hit the handler exits as out of memory
    // whatever it returned.
    if (g_outOfMemory.load()) {
        return kernel::kOutOfMemory;
    }
    if (!read) {
        return kernel::kRefused;
    }
    // A result that cannot be written in full is reported as out of memory.
    return writeResult(*triangles, notes) ? kernel::kRead : kernel::kOutOfMemory;
}

}  // namespace

// _exit skips static destructors and atexit handlers; the exit code is the only thing the importer
// reads besides the two memory files.
int main(int argc, char** argv)
{
    // Ends with the importer's thread that started it.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // The kernel's process-long state is not worth tearing down: leave at once.
    ::_exit(run(argc, argv));
}
