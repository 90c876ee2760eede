#pragma once

// The interpretation of a program with a controller definition: a pre-pass that finds
// the start point, then one pass that recognises the words of each line through the
// definition's tables, applies them to the run state, executes the line's instructions
// and emits its motion.

#include "nc/controller_model.h"
#include "nc/coordinate_transform.h"
#include "nc/int_queue.h"
#include "nc/interval_table.h"
#include "nc/motion_emitter.h"
#include "nc/program_lines.h"
#include "nc/word_table.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace nc {

class RunPacer;

class TableDrivenPass {
public:
    TableDrivenPass(const ControllerModel& model, MotionEmitter& emitter, CoordinateTransform& transform,
                    std::array<float, kAddressKindCount>& values, const RunSettings& settings, double pi);

    // values hold the unknown axes at the largest float. False when stopped, ended by
    // a question or a full array, or when no path item was made.
    bool Run(const ProgramLines& lines, RunPacer& pacer);
    int PathKind() const { return m_pathKind; }
    // Whether the definition's start marker was met (always, without one).
    bool StartFound() const { return m_started; }
    // The 0-based line where the start marker was first met, -1 when none was; and
    // whether a motion word or an axis word stood before it (those lines are not run).
    int StartLine() const { return m_startLine; }
    bool MotionBeforeStart() const { return m_motionBeforeStart; }

private:
    enum class LineEnd { Continue, ProgramEnded, Failed };

    void resetModes();
    // Room for a longer line of lineBytes than the last; throws std::bad_alloc when it
    // cannot be had.
    void makeLineRoom(std::size_t lineBytes);
    // Copies, normalises and scans line i into spans; false when the line is skipped.
    bool prepareLine(std::string_view text);
    // The word scan with the program and comment markers; ProgramEnded at the end marker.
    LineEnd scanWords();
    // Whether words count: after the start marker and outside a comment.
    bool isListening() const { return m_started && !(m_commentOpen && !m_model.commentStart.empty()); }
    // Marks a motion or axis word met before the start marker.
    void noteWordBeforeStart(std::string_view prefix, char next);
    bool applyWords(int& modalRow);
    bool applyWord(int offset, int& contextRow, int scannedRow);
    bool applyValue(const AddressRow& row, int offset);
    bool storeValue(const AddressRow& row, float value, bool positional);
    int readPositionalValues(int row, int offset);
    bool readNumber(int offset, float& value) const;
    // The words of eight digits or more on a side of the point, and those with a second
    // point: out of line, so the usual word's reading stays small.
    bool readLongNumber(int start, const char* p, bool negative, float& value) const;
    bool executeImmediate(int function);
    bool executeQueue(int modalRow);
    bool emitMotion(int& modalRow);
    bool addCannedCycle(Point3f target);
    bool addReturnToReference(bool withValues);
    bool addToolChange();
    void finishPathKind();

    const ControllerModel& m_model;
    WordTable m_words;
    MotionEmitter& m_emitter;
    CoordinateTransform& m_transform;
    std::array<float, kAddressKindCount>& m_Values;
    const RunSettings& m_settings;
    double m_pi;
    // The kinds (as bits) whose word makes the line a move: the rotary angles only with a
    // rotary axis.
    std::uint64_t m_motionKinds;

    // The last bytes of the program and comment markers: a token ending otherwise
    // meets none of them.
    std::array<bool, 256> m_markerEnds{};

    // Working buffers, sized once per run.
    std::string m_buffer;
    std::size_t m_lineRoom = 0;  // bytes of a line the buffer and the word table have room for
    int m_length = 0;
    CIntervalTable m_WordSpans;
    CIntQueue m_FunctionQueue;
    std::vector<char> m_RowPending;

    // Run state.
    bool m_prePass = false;
    int m_line = 0;
    bool m_AbsoluteMode = true;
    int m_Plane = kPlaneXY;
    bool m_ReturnToInitial = true;
    bool m_ArcFormRadius = true;
    bool m_DirectionWordOnLine = false;
    bool m_CycleCallOnLine = false;
    bool m_CycleCancelled = false;
    bool m_NewCycleBlock = true;
    float m_CycleInitialZ = 0, m_CycleRPlane = 0;
    float m_Angle4 = 0, m_Angle5 = 0;
    long long m_ZWordCount = 0;
    int m_pathKind = 0;
    bool m_rapidMarkerOnLine = false;
    bool m_motionPending = false;
    bool m_firstMoveMade = false;
    bool m_returnedToReference = false;
    bool m_started = false;
    int m_startLine = -1;
    bool m_motionBeforeStart = false;
    bool m_ended = false;
    bool m_commentOpen = false;
    Point3f m_current;
};

}  // namespace nc
