#pragma once

// A running CSerialComm as the main frame's slots and the monitor see it. The transfer
// object stays on its worker's stack; this holds a reference while the worker keeps the
// slot filled.

#include "docview/comm_monitor.h"

class CSerialComm;

namespace transfer::ui {

class SerialTransfer final : public quorel::ITransfer {
public:
    explicit SerialTransfer(CSerialComm& comm) : m_comm(comm) {}

    void TerminateComm() override;
    void StopSendOrReceive() override;
    void DisplayTransmittingData(bool on) override;
    void UpdatePosOnMonitorPanel(int delta) override;

private:
    CSerialComm& m_comm;
};

}  // namespace transfer::ui
