/*
 * Holds the out-of-memory handler in an atomic, so any thread may report while another installs
 * one.
 */
#include "modelgate/out_of_memory.h"

#include <atomic>
#include <unistd.h>

namespace modelgate {
namespace {

void writeToStandardError()
{
    static constexpr char text[] = "内存不足\n";
    [[maybe_unused]] const auto written = ::write(STDERR_FILENO, text, sizeof(text) - 1);
}

std::atomic<OutOfMemoryHandler> g_handler{&writeToStandardError};

}  // namespace

void SetOutOfMemoryHandler(OutOfMemoryHandler handler)
{
    // A null handler restores the standard-error default.
    g_handler.store(handler != nullptr ? handler : &writeToStandardError);
}

void reportOutOfMemory() { g_handler.load()(); }

}  // namespace modelgate
