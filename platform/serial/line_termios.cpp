/*
 * Builds the termios of a raw line from LineSettings and maps standard rates to their B constants.
 * lineTermios starts from the driver's current termios, makes it raw, clears every frame and flow
 * bit, then sets only those the settings ask for; the speed is left to the caller.
 */
#include "platform/serial/line_termios.h"

namespace platform::serial {

namespace {

// Any value other than 5, 6 or 7 gives 8 data bits.
tcflag_t characterSize(int dataBits)
{
    switch (dataBits) {
    case 5: return CS5;
    case 6: return CS6;
    case 7: return CS7;
    default: return CS8;
    }
}

}  // namespace

speed_t standardSpeed(std::uint32_t baud)
{
    switch (baud) {
    case 300: return B300;
    case 600: return B600;
    case 1200: return B1200;
    case 2400: return B2400;
    case 4800: return B4800;
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    case 230400: return B230400;
    default: return 0;
    }
}

termios lineTermios(const termios& current, const LineSettings& settings)
{
    termios tio = current;
    ::cfmakeraw(&tio);
    tio.c_cflag |= CREAD | CLOCAL;
    // Clearing first means no parity, stop-bit or RTS/CTS setting of the current termios survives
    // when settings leave it off.
    tio.c_cflag &= ~(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS);
    tio.c_cflag |= characterSize(settings.dataBits);
    switch (settings.parity) {
    case Parity::None: break;
    case Parity::Odd: tio.c_cflag |= PARENB | PARODD; break;
    case Parity::Even: tio.c_cflag |= PARENB; break;
    // With CMSPAR the parity bit is fixed: PARODD makes it always 1 (mark), without it always 0
    // (space).
    case Parity::Mark: tio.c_cflag |= PARENB | CMSPAR | PARODD; break;
    case Parity::Space: tio.c_cflag |= PARENB | CMSPAR; break;
    }
    if (settings.parity != Parity::None) {
        tio.c_iflag |= INPCK;
    }
    if (settings.stopBits == 2) {
        tio.c_cflag |= CSTOPB;
    }
    // DtrDsr sets no termios flag, since termios has none for it: here it leaves every kind of
    // flow off, as None does.
    tio.c_iflag &= ~(IXON | IXOFF | IXANY);
    if (settings.flow == FlowControl::XonXoff) {
        tio.c_iflag |= IXON | IXOFF;
        tio.c_cc[VSTART] = static_cast<cc_t>(settings.xonChar);
        tio.c_cc[VSTOP] = static_cast<cc_t>(settings.xoffChar);
    } else if (settings.flow == FlowControl::RtsCts) {
        tio.c_cflag |= CRTSCTS;
    }
    // A read waits until at least one byte has arrived and has no timeout between bytes.
    tio.c_cc[VMIN] = 1;
    tio.c_cc[VTIME] = 0;
    return tio;
}

}  // namespace platform::serial
