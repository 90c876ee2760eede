#pragma once

// The one interpreter object of the process: a controller definition loaded from a
// .ctl file and, with it, the run that turns program lines into move records. Without
// a definition the run falls back to the built-in generic dialect.
//
// Run may be called on any thread, one run at a time; Stop from any thread.

#include "nc/controller_model.h"
#include "nc/coordinate_transform.h"
#include "nc/path_extents.h"
#include "nc/path_results.h"
#include "nc/program_lines.h"
#include "nc/run_settings.h"

#include "simulate/unit_circle_table.h"

#include <array>
#include <atomic>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace nc {

class CNcInterpreter {
public:
    // Loads the definition at ctlPath; IsControllerLoaded tells whether it could be.
    explicit CNcInterpreter(const std::filesystem::path& ctlPath);
    CNcInterpreter(const CNcInterpreter&) = delete;
    CNcInterpreter& operator=(const CNcInterpreter&) = delete;

    // Reads and parses a definition file; shows nothing. A missing, oversized, damaged
    // or incomplete file gives false and leaves no definition in force.
    bool LoadControllerFile(const std::filesystem::path& path);
    bool IsControllerLoaded() const { return m_ControllerLoaded; }

    // The rotary-axis geometry with both direction vectors normalised (in the model as
    // well; a zero vector stays as it is).
    MultiAxisParams GetMultiAxisParams();

    // The tables and settings the NC text transforms read; valid while the object lives.
    std::span<const AddressRow> GetAddressTable() const { return m_model.addresses; }
    std::span<const InstructionRow> GetInstructionTable() const { return m_model.instructions; }
    void GetRapidExtraCode(std::string& code, bool& arcCentreAbsolute) const;
    void GetProgramFormat(std::string& start, std::string& end, std::string& commentStart,
                          std::string& commentEnd, bool& exactMatch) const;
    const ControllerModel& GetControllerModel() const { return m_model; }

    // Upper case, no spaces, no leading zeros: how codes, words and program lines are
    // compared unless the definition asks for an exact match.
    static std::string NormalizeWord(std::string_view text);

    // Interprets the program into move records. True when the run made at least one
    // path item (or ended at the program end marker). A failed run keeps the records it
    // made for TakeResults; a run that fails before its pass keeps none.
    bool Run(const ProgramLines& lines, const RunSettings& settings);
    // Ends a run in progress before its next line; callable from any thread.
    void Stop() { m_KeepRunning.store(false, std::memory_order_relaxed); }
    // The greatest byte length among the lines (up to a NUL); 0 for no lines.
    static std::size_t GetLongestLineLength(const ProgramLines& lines);

    // Results of the last run. TakeResults hands the arrays over; the object keeps none.
    PathResults TakeResults() { return m_records.Take(); }
    PathExtents GetExtents() const { return m_extents; }
    // 1 or 2 as set by the last run; any other value reads as 1.
    int GetPathKind();

private:
    // One message for a run that made no move: why, as far as the run can tell.
    void tellNoMoves(const RunSettings& settings, bool startFound) const;

    ControllerModel m_model;
    bool m_ControllerLoaded = false;

    // Kept for the run.
    double m_Pi;
    double m_TwoPi;
    std::array<float, kAddressKindCount> m_Values{};

    PathRecorder m_records;
    PathExtents m_extents;
    int m_PathKind = 1;
    CoordinateTransform m_transform;
    simulate::UnitCircleTable m_circle;
    std::atomic<bool> m_KeepRunning{true};
};

}  // namespace nc
