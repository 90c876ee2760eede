#pragma once

// What the tool-path view says about the graphics adapter when it gets its context. The
// advice is given only when the user asked for it (CheckCompatible); a context that could
// not be made is always reported, and the view then refuses its commands.

#include <string>
#include <string_view>
#include <vector>

namespace toolpath {

inline constexpr std::string_view kNoContextMessage = "SetPixelFormat failed";
inline constexpr std::string_view kColourDepthAdvice = "为了最大限度提升程序效率，请设置显示适配器颜色为32位";
inline constexpr std::string_view kAntialiasingAdvice =
    "为了最大限度提升程序效率，请设置显示适配器的抗锯齿(平滑处理)选项为程序控制或关闭";
inline constexpr std::string_view kNoAccelerationAdvice = "不支持图形硬件加速，请升级显卡硬件或驱动";

// Below this many bits of red, green, blue and alpha together the colour depth advice
// is given.
inline constexpr int kFullColourBits = 32;

struct AdapterFacts {
    bool validContext = false;
    int redBits = 0;
    int greenBits = 0;
    int blueBits = 0;
    int alphaBits = 0;
    int samples = 0;
    std::string renderer;  // GL_RENDERER

    int colourBits() const { return redBits + greenBits + blueBits + alphaBits; }
};

// The messages to show, in order (UTF-8).
std::vector<std::string_view> adapterAdvice(const AdapterFacts& facts, bool checkCompatible);

// A renderer that draws in software on the processor.
bool isSoftwareRenderer(std::string_view renderer);

}  // namespace toolpath
