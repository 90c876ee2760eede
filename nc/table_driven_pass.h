#pragma once

// The interpretation of a program with a controller definition: a pre-pass that finds
// the start point, then one pass that recognises the words of each line through the
// definition's tables, applies them to the run state, executes the line's instructions
// and emits its motion. A long program's lines are copied, normalised and scanned on a
// second thread a few batches ahead of the one that applies them, with the same records.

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
class ScannedLineRing;

class TableDrivenPass {
    static constexpr std::size_t kCacheLine = 64;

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

    // Whether a long program's lines are scanned ahead on a second thread: Auto takes it
    // for long programs when a second core is usable. The records are the same either way;
    // tests compare the two.
    enum class ScanThread { Auto, Always, Never };
    static void SetScanThreadForTests(ScanThread use);

private:
    enum class LineEnd { Continue, ProgramEnded, Failed };

    // What scanning a line needs and leaves: the line's normalised bytes, its words, and
    // the program and comment markers met so far. Owned by whichever thread scans; on
    // cache lines of its own, as a scan thread writes it per word.
    struct alignas(kCacheLine) LineScan {
        std::string buffer;
        std::size_t lineRoom = 0;  // bytes of a line the buffer and the word table have room for
        int length = 0;
        CIntervalTable spans;
        bool rapidMarkerOnLine = false;
        bool started = false;
        int startLine = -1;
        bool motionBeforeStart = false;
        bool ended = false;
        bool commentOpen = false;
    };

    void resetModes();
    // Room for a longer line of lineBytes than the last; throws std::bad_alloc when it
    // cannot be had.
    static void makeLineRoom(LineScan& scan, std::size_t lineBytes);
    // Readies the scan for the next line once this one's words are used: no words, and no
    // comment open (a comment ends with its line).
    static void endLineScan(LineScan& scan)
    {
        scan.spans.Clear();
        scan.commentOpen = false;
    }
    // Copies and normalises a line into the scan's buffer; false when the line is skipped.
    // Reads only what stays the same through the pass, so that another thread may call it.
    bool prepareLine(LineScan& scan, std::string_view text) const;
    // The word scan of line with the program and comment markers; ProgramEnded at the
    // end marker. Reads only what stays the same through the pass.
    LineEnd scanWords(LineScan& scan, int line) const;
    // Whether words count: after the start marker and outside a comment.
    bool isListening(const LineScan& scan) const { return scan.started && !inComment(scan); }
    bool inComment(const LineScan& scan) const { return scan.commentOpen && !m_model.commentStart.empty(); }
    // Marks a motion or axis word met before the start marker (outside a comment).
    void noteWordBeforeStart(LineScan& scan, std::string_view prefix, char next) const;
    // The applier takes a scanned line: its bytes, its rapid marker, the markers' outcome.
    void takeLine(const char* text, int length, bool rapidMarkerOnLine);
    void takeMarkers(bool started, int startLine, bool motionBeforeStart);
    // Applies a scanned line's words, runs its instructions and emits its motion; false
    // when the run is to end.
    template <class Spans>
    bool applyLine(const Spans& spans, int& modalRow, int rapidRow);
    bool runOneThread(const ProgramLines& lines, RunPacer& pacer, int modalRow, int rapidRow);
    bool runWithScanThread(const ProgramLines& lines, RunPacer& pacer, int modalRow, int rapidRow);
    // The scan thread's work: every line from the first, batch by batch, until the end
    // marker, the last line, a failure or the ring's close.
    void scanAhead(const ProgramLines& lines, ScannedLineRing& ring) const;
    template <class Spans>
    bool applyWords(const Spans& spans, int& modalRow);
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

    // The scanner's state: the run's thread's, or the scan thread's while one runs.
    LineScan m_scan;
    // The line being applied: its bytes (with the read-ahead beyond them), length with
    // CR LF.
    const char* m_text = nullptr;
    int m_length = 0;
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
    // The markers' outcome as of the last line applied.
    bool m_started = false;
    int m_startLine = -1;
    bool m_motionBeforeStart = false;
    Point3f m_current;
};

}  // namespace nc
