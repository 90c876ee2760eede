/*
 * Forwards the serial transfer engine's count of running transfers unchanged.
 */
#include "app/running_transfers.h"

#include "transfer/serial_comm.h"

namespace quorel {

int runningTransferCount() { return CSerialComm::GetRunningTransferCount(); }

}  // namespace quorel
