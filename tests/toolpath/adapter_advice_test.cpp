// What the tool-path view says about the graphics adapter, by what the context reports
// and whether the user asked for the advice.
#include "toolpath/adapter_advice.h"

#include <gtest/gtest.h>

namespace {

using toolpath::AdapterFacts;

// Facts that call for no advice: a valid context, 8 bits per channel, no multisampling and a
// hardware renderer name. Each case below changes one fact from these.
AdapterFacts hardware()
{
    AdapterFacts facts;
    facts.validContext = true;
    facts.redBits = facts.greenBits = facts.blueBits = facts.alphaBits = 8;
    facts.samples = 0;
    facts.renderer = "Radeon RX 6600";
    return facts;
}

TEST(AdapterAdvice, IsGivenOnlyWhenAskedButAMissingContextIsAlwaysReported)
{
    struct Case {
        const char* name;
        AdapterFacts facts;
        bool check;
        std::vector<std::string_view> advice;
    };
    AdapterFacts sixteenBit = hardware();
    // A 5-6-5 layout with no alpha is 16-bit colour.
    sixteenBit.redBits = 5;
    sixteenBit.greenBits = 6;
    sixteenBit.blueBits = 5;
    sixteenBit.alphaBits = 0;
    AdapterFacts smoothed = hardware();
    smoothed.samples = 4;
    AdapterFacts software = hardware();
    // Both software renderer names expect the no-acceleration advice when asked, and nothing when
    // not.
    software.renderer = "llvmpipe (LLVM 15.0.6, 256 bits)";
    AdapterFacts softpipe = hardware();
    softpipe.renderer = "softpipe";
    // A default AdapterFacts stands for a missing context; its message is expected whether or not
    // advice was asked for.
    AdapterFacts none;
    const Case cases[] = {
        {"good adapter", hardware(), true, {}},
        {"16-bit colour", sixteenBit, true, {toolpath::kColourDepthAdvice}},
        {"16-bit colour, not asked", sixteenBit, false, {}},
        {"multisampled", smoothed, true, {toolpath::kAntialiasingAdvice}},
        {"llvmpipe", software, true, {toolpath::kNoAccelerationAdvice}},
        {"softpipe", softpipe, true, {toolpath::kNoAccelerationAdvice}},
        {"llvmpipe, not asked", software, false, {}},
        {"no context, not asked", none, false, {toolpath::kNoContextMessage}},
        {"no context, asked", none, true, {toolpath::kNoContextMessage}},
    };
    for (const Case& c : cases) {
        // Comparing whole vectors checks that no extra advice appears; the case name labels a
        // failure.
        EXPECT_EQ(toolpath::adapterAdvice(c.facts, c.check), c.advice) << c.name;
    }
}

}  // namespace
