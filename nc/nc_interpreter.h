#pragma once

// The one interpreter object of the process: a controller definition loaded from a
// .ctl file and, with it, the run that turns program lines into move records. Without
// a definition the run falls back to the built-in generic dialect.
//
// This file holds the definition side and the results of a run; the run itself
// (Run, Stop, the table-driven and built-in passes) is added beside it.

#include "nc/controller_model.h"
#include "nc/path_extents.h"
#include "nc/path_results.h"

#include <array>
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

    // Results of the last run. TakeResults hands the arrays over; the object keeps none.
    PathResults TakeResults() { return m_records.Take(); }
    PathExtents GetExtents() const { return m_extents; }
    // 1 or 2 as set by the last run; any other value reads as 1.
    int GetPathKind();

private:
    ControllerModel m_model;
    bool m_ControllerLoaded = false;

    // Kept for the run.
    double m_Pi;
    double m_TwoPi;
    std::array<float, kAddressKindCount> m_Values{};

    PathRecorder m_records;
    PathExtents m_extents;
    int m_PathKind = 1;
};

}  // namespace nc
