#pragma once

namespace quorel {

// The number of transfers whose data transfer runs now (the transfer engine's count).
int runningTransferCount();

}  // namespace quorel
