// The transfer engine's header comes first: it uses a name that Qt's headers, which the
// monitor's interface header brings in, define as a keyword.
#include "transfer/serial_comm.h"

#include "transfer/ui/serial_transfer.h"

namespace transfer::ui {

void SerialTransfer::TerminateComm() { m_comm.TerminateComm(); }

void SerialTransfer::StopSendOrReceive() { m_comm.StopSendOrReceive(); }

void SerialTransfer::DisplayTransmittingData(bool on) { m_comm.DisplayTransmittingData(on); }

void SerialTransfer::UpdatePosOnMonitorPanel(int delta) { m_comm.UpdatePosOnMonitorPanel(delta); }

}  // namespace transfer::ui
