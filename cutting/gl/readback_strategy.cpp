/*
 * Picks where a readback strategy keeps the stock image, from what the current context offers.
 * probeCurrentContext reads the aux-buffer count and the vendor string from GL, and
 * chooseReadbackStrategy ranks the options from that probe.
 */
#include "cutting/gl/readback_strategy.h"

#include <GL/gl.h>

#include <algorithm>
#include <cctype>

namespace cuttinggl {

ReadbackStrategy chooseReadbackStrategy(const ReadbackProbe& probe, bool accelerate)
{
    // Preference order: system memory when acceleration is off, then an aux buffer, then a pixel
    // buffer, then the Intel copy, and Plain when nothing matches.
    if (!accelerate) {
        return ReadbackStrategy::SystemMemory;
    }
    if (probe.auxBuffers > 0) {
        return ReadbackStrategy::AuxBuffer;
    }
    if (probe.pixelBuffers) {
        return ReadbackStrategy::PixelBuffer;
    }
    // Upper-cased so that any spelling of the vendor name matches, for example "intel" becomes
    // "INTEL".
    std::string vendor = probe.vendor;
    std::transform(vendor.begin(), vendor.end(), vendor.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    if (vendor.find("INTEL") != std::string::npos) {
        return ReadbackStrategy::Intel;
    }
    return ReadbackStrategy::Plain;
}

ReadbackProbe probeCurrentContext(bool pixelBuffers)
{
    ReadbackProbe probe;
    GLint aux = 0;
    glGetIntegerv(GL_AUX_BUFFERS, &aux);
    probe.auxBuffers = aux;
    probe.pixelBuffers = pixelBuffers;
    // A null vendor string leaves probe.vendor empty, which falls through to Plain.
    if (const auto* vendor = reinterpret_cast<const char*>(glGetString(GL_VENDOR))) {
        probe.vendor = vendor;
    }
    return probe;
}

}  // namespace cuttinggl
