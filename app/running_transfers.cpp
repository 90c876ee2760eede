// Kept apart from the Qt sources: the transfer engine's header uses names that Qt
// defines as keywords.
#include "app/running_transfers.h"

#include "transfer/serial_comm.h"

namespace quorel {

int runningTransferCount() { return CSerialComm::GetRunningTransferCount(); }

}  // namespace quorel
