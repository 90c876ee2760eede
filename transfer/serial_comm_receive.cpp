// Receiving: what the machine sends is filtered into a growing buffer, line by line.

#include "transfer/serial_comm.h"

#include "platform/serial/line_errors.h"
#include "transfer/transfer_texts.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

using platform::serial::IoStatus;

constexpr std::size_t kInitialCapacity = 1024;
constexpr std::size_t kReadBlock = 4096;
// Room kept free at the end of the buffer.
constexpr std::size_t kSlack = 50;
// After a read of fewer bytes than a fast line brings, the line gets this long to gather
// more: a machine at serial speeds (256000 baud fill 512 bytes in 20 ms) then costs one
// wake-up per pause instead of one per character burst.
constexpr int kGatherMs = 20;
constexpr std::size_t kShortRead = 512;
constexpr char kMachineStartSignal = 0x11;

}  // namespace

void CSerialComm::ReadData()
{
    beginTransfer(transfer::TransferDirection::Receiving);
    m_pendingLength = 0;
    m_receiveFilter = transfer::ReceiveFilter({m_receiveBeginChar, m_receiveEndChar, m_deleteSet, m_deleteBlankLines});

    bool haveBuffer = true;
    try {
        ensureReceiveRoom(kInitialCapacity - kSlack);
        m_readBlock.resize(kReadBlock);
    } catch (const std::bad_alloc&) {
        haveBuffer = false;
    }
    if (!haveBuffer) {
        m_prompt.message(transfer::texts::kOutOfMemory, platform::MessageIcon::Error);
        m_running = false;
    }

    if (keepGoing() && m_sendXon) {
        // Code 17 whatever the XON setting is: the machine's start signal. A flow-control
        // character, so an XOFF the machine holds cannot keep it (and the receive) waiting.
        m_port.sendStartCharacter(kMachineStartSignal);
    }

    // Framing, parity and overrun errors end the reception (where the driver counts them).
    const auto errorsAtStart = platform::serial::lineErrorCount(m_port.fd());
    while (reportAndCheck()) {
        std::size_t got = 0;
        if (readSomePolled(m_readBlock, m_receiveTimeoutMs, got) != IoStatus::Done) {
            // Time-out, stop or hang-up: the reception ends with what it has.
            break;
        }
        if (errorsAtStart && platform::serial::lineErrorCount(m_port.fd()).value_or(0) > *errorsAtStart) {
            m_prompt.message(transfer::texts::kReceiveError, platform::MessageIcon::Error);
            break;
        }
        if (m_discardNull) {
            got = static_cast<std::size_t>(std::remove(m_readBlock.begin(), m_readBlock.begin() + got, '\0') -
                                           m_readBlock.begin());
        }
        try {
            ensureReceiveRoom(got);
        } catch (const std::bad_alloc&) {
            m_prompt.message(transfer::texts::kOutOfMemory, platform::MessageIcon::Error);
            break;
        }
        DataReadProcess(m_readBlock.data(), got);
        if (got < kShortRead && m_running) {
            m_stop.wait(kGatherMs);
        }
    }
    // An unfinished last line is kept as it is.
    m_donePosition.store(m_donePosition.load() + m_pendingLength, std::memory_order_release);
    m_pendingLength = 0;
    endTransfer();
}

void CSerialComm::ensureReceiveRoom(std::size_t more)
{
    const std::size_t used = m_donePosition.load() + m_pendingLength;
    if (m_received && used + more + kSlack <= m_receivedCapacity) {
        return;
    }
    const std::size_t capacity = std::max({kInitialCapacity, 2 * used, used + more + kSlack});
    auto grown = std::make_unique_for_overwrite<char[]>(capacity);
    if (used > 0) {
        std::memcpy(grown.get(), m_received.get(), used);
    }
    // The echo copies from the buffer under the same lock.
    std::lock_guard lock(m_mutex);
    m_received = std::move(grown);
    m_receivedCapacity = capacity;
    m_data = m_received.get();
}

void CSerialComm::DataReadProcess(const char* block, std::size_t count)
{
    transfer::ReceivedText text{m_donePosition.load(std::memory_order_relaxed), m_pendingLength, 0};
    const bool goesOn = m_receiveFilter.filter(std::string_view(block, count), m_received.get(), text);
    m_pendingLength = text.pending;
    m_donePosition.store(text.committed, std::memory_order_release);
    m_linesDone += text.lines;
    if (!goesOn) {
        m_running = false;
    }
}
