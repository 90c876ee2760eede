#pragma once

// Settings for a transfer against a MachinePeer: 8N1, no flow control, no waiting for
// XON, no sending of XON, no time-outs; tests change what they are about.

#include "machine_peer.h"
#include "transfer/comm_settings.h"

#include <chrono>
#include <functional>
#include <thread>

namespace transfertest {

inline transfer::CommSettings plainLineTo(const MachinePeer& peer)
{
    transfer::CommSettings s;
    s.portName = peer.portPath();
    s.baudIndex = 11;
    s.parityIndex = 0;
    s.dataBitIndex = 4;
    s.stopBitIndex = 0;
    s.flowControl = 0;
    s.waitXon = false;
    s.sendXon = false;
    s.sendTimeoutMs = -1;
    s.receiveTimeoutMs = -1;
    return s;
}

// Polls until holds() or the time-out.
inline bool eventually(const std::function<bool()>& holds,
                       std::chrono::milliseconds timeout = std::chrono::milliseconds(5000))
{
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!holds()) {
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

}  // namespace transfertest
