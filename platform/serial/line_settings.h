#pragma once

#include <cstdint>

namespace platform::serial {

enum class Parity { None, Odd, Even, Mark, Space };
enum class FlowControl { None, XonXoff, RtsCts, DtrDsr };

// What a serial line is set to: speed, frame and flow control.
struct LineSettings {
    std::uint32_t baudRate = 9600;
    int dataBits = 8;  // 5 to 8
    Parity parity = Parity::None;
    int stopBits = 1;  // 1 or 2
    FlowControl flow = FlowControl::None;
    char xonChar = 0x11;
    char xoffChar = 0x13;
};

}  // namespace platform::serial
