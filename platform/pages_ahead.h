#pragma once

// Faults in the pages of blocks that one thread fills front to back, a little ahead of
// it, on a thread of its own. On a virtual machine the first touch of fresh memory costs
// about a millisecond per megabyte, all of it in the kernel and the host; a writer that
// computes what it writes then spends that time computing while this thread waits for
// the pages instead.
//
// Only a lead past the writer's last told positions is faulted in, never a block's whole
// reserved capacity, so the memory in use grows with the writing as before. Where the
// system cannot fault pages in without writing them (MADV_POPULATE_WRITE), nothing is
// done and the writer faults them itself. Standard library and POSIX only.

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {

class PagesAhead {
public:
    // Bytes faulted in past the writer's positions, all blocks together (each block
    // gets its share by how fast it is written, and at least a huge page).
    static constexpr std::size_t kDefaultLead = std::size_t{8} << 20;

    // lanes blocks (lanes 0..lanes-1), each placed with Place before its writer tells a position.
    explicit PagesAhead(std::size_t lanes, std::size_t lead = kDefaultLead);
    ~PagesAhead();
    PagesAhead(const PagesAhead&) = delete;
    PagesAhead& operator=(const PagesAhead&) = delete;

    // Starts the thread; false (nothing will be faulted in) when there is none to have.
    bool Start();
    // Ends and joins the thread; no page is faulted in after it returns. Safe to repeat.
    void Stop();

    // Held by the writer while one of the blocks moves or grows: no page is being faulted
    // in meanwhile, and none is afterwards at the old place.
    [[nodiscard]] std::unique_lock<std::mutex> HoldStill();
    // The block of lane now lies at data with mapped bytes (at the start, or after a move
    // under HoldStill). Bytes already faulted in count at the new place.
    void Place(std::size_t lane, void* data, std::size_t mapped);
    // The writer of lane has written its block up to offset written (called every few
    // megabytes, not per record).
    void Written(std::size_t lane, std::size_t written);

    // The offset up to which the block of lane has been faulted in.
    std::size_t Populated(std::size_t lane) const;

private:
    struct Lane {
        char* data = nullptr;
        std::size_t mapped = 0;
        std::size_t written = 0;
        std::size_t populated = 0;
    };
    struct Work {
        char* at = nullptr;
        std::size_t lane = 0;
        std::size_t from = 0;
        std::size_t to = 0;
    };

    void run();
    // The next piece to fault in, nothing (to == from) when every lane is far enough
    // ahead; under m_state.
    Work nextWork() const;

    const std::size_t m_lead;
    std::mutex m_move;           // held while pages are faulted in, and by the writer while a block moves
    mutable std::mutex m_state;  // m_lanes, m_stop, m_failed; taken after m_move
    std::condition_variable m_wake;
    std::vector<Lane> m_lanes;
    bool m_stop = false;
    bool m_failed = false;  // the system cannot fault pages in: the thread has given up
    std::thread m_thread;
};

}  // namespace platform
