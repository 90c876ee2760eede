#pragma once

// What a running transfer tells whoever shows it: a value handed out from the transfer's
// one worker thread, rate-limited there, through the progress interface that also
// cancels the transfer.

#include "platform/progress.h"

#include <ctime>
#include <string_view>

namespace transfer {

enum class TransferDirection { Sending, Receiving };

enum class TransferPhase {
    Started,  // the first report of a transfer
    Running,
    Ended,    // the last report: nothing follows
};

struct TransferStatus {
    TransferDirection direction = TransferDirection::Sending;
    TransferPhase phase = TransferPhase::Started;
    unsigned linesDone = 0;
    unsigned linesTotal = 0;  // a send's lines; 0 for a receive, which cannot know it
    std::time_t startTime = 0;
    std::string_view programName;  // UTF-8
    // The bytes sent or received so far (the program text as it stands, for the echo).
    // Valid only during the call.
    std::string_view doneText;
};

// A transfer's progress: setRange and setPosition count lines, transferStatus brings
// the whole value. Called on the transfer's worker (and from DisplayData and its kin on
// the caller's thread), so an implementation returns at once.
class ITransferProgress : public platform::IProgress {
public:
    virtual void transferStatus(const TransferStatus& status) = 0;
};

}  // namespace transfer
