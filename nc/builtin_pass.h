#pragma once

// The interpretation of a program without a controller definition: a fixed reader of a
// generic controller, letter by letter, knowing the words G, X, Y, Z, R, I, J, K, F, T
// and M, the codes G0-G3, G17-G19, G28, G73, G74, G76, G80-G89, G90, G91, G98, G99 and
// M6. Moves start in rapid mode. No transforms, no rotary axes, no program markers; "(",
// ")", "/" and ";" end the reading of a line.

#include "nc/motion_emitter.h"
#include "nc/program_lines.h"

#include <optional>
#include <string>

namespace nc {

class RunPacer;

// Why no start value was found: the axis it needed, and the first line where a word of
// that axis stood behind a G91 or G28 (whose lines give no start value).
struct MissingStartValue {
    char axis = 'Z';
    bool axisWords = false;  // the program has X, Y or Z words at all
    int skippedLine = -1;    // 0-based; -1: no such word was passed over
    int skippedBy = 0;       // 91 or 28
};

class BuiltinPass {
public:
    BuiltinPass(MotionEmitter& emitter, const RunSettings& settings, double pi);

    // False without a start height (no Z in the XY plane, no Y in ZX, no X in YZ), when
    // stopped, ended by a question or a full array, or when no path item was made.
    bool Run(const ProgramLines& lines, RunPacer& pacer);
    int PathKind() const { return m_pathKind; }
    // Set when Run found no start value.
    const std::optional<MissingStartValue>& MissingStart() const { return m_missingStart; }

private:
    struct Axis {
        float previous = 0;
        float current = 0;
        int state = 0;  // 0 never given, 1 given and unchanged, 2 changed on this line
    };

    template <class OnWord>
    void forEachWord(std::string_view line, OnWord&& onWord);
    bool findStartHeight(const ProgramLines& lines);
    void applyG(int code, bool& stopLine);
    void applyAxis(Axis& axis, float value, bool isZ);
    bool emitLine(int line);
    bool emitCycle(int line);

    MotionEmitter& m_emitter;
    const RunSettings& m_settings;
    std::string m_number;  // the number text of a word, decimal comma replaced

    int m_mode = 0;  // 0 rapid, 1 feed, 2 clockwise, 3 counter-clockwise, 5 canned cycle
    bool m_absolute = true;
    bool m_returnToInitial = true;
    int m_plane = kPlaneXY;
    Axis m_axes[3];
    float m_radius = 0;
    float m_i = 0, m_j = 0, m_k = 0;
    bool m_centreGiven = false;
    bool m_radiusGiven = false;
    float m_feed = 0;
    int m_tool = -1;
    int m_mCode = -1;
    float m_initialHeight = 0;
    float m_rPlane = 0;
    bool m_newBlock = false;
    float m_lastRetract = 0;
    long long m_zLetters = 0;
    int m_pathKind = 0;
    std::optional<MissingStartValue> m_missingStart;
};

}  // namespace nc
