/*
 * Forwards each ITransfer call straight to the referenced CSerialComm with no lock or check, so it
 * may be used only while that object lives.
 */
#include "transfer/ui/serial_transfer.h"

#include "transfer/serial_comm.h"

namespace transfer::ui {

void SerialTransfer::TerminateComm() { m_comm.TerminateComm(); }

void SerialTransfer::StopSendOrReceive() { m_comm.StopSendOrReceive(); }

void SerialTransfer::DisplayTransmittingData(bool on) { m_comm.DisplayTransmittingData(on); }

void SerialTransfer::UpdatePosOnMonitorPanel(int delta) { m_comm.UpdatePosOnMonitorPanel(delta); }

}  // namespace transfer::ui
