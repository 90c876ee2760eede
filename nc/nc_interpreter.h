#pragma once

// The interpreter object: a controller definition loaded from a .ctl file and, with it,
// runs that turn program lines into move records. Without a definition the run falls
// back to the built-in generic dialect. The definition is immutable once loaded and
// shared: Definition() hands it to another interpreter object, and each object's runs
// keep all their state to themselves, so objects on different threads run at once.
//
// Run may be called on any thread, one run at a time per object; Stop from any thread.

#include "nc/controller_model.h"
#include "nc/interpret.h"
#include "nc/path_extents.h"
#include "nc/path_results.h"
#include "nc/program_lines.h"
#include "nc/run_settings.h"

#include "platform/progress.h"

#include <filesystem>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>

namespace nc {

// The message for a definition file refused because a number lies beyond the float range.
std::string ControllerFieldOutOfRangeMessage(const std::filesystem::path& file, std::string_view field);

class CNcInterpreter {
public:
    // Loads the definition at ctlPath; IsControllerLoaded tells whether it could be.
    explicit CNcInterpreter(const std::filesystem::path& ctlPath);
    // Shares a definition another object loaded; null runs the built-in dialect.
    explicit CNcInterpreter(std::shared_ptr<const ControllerModel> definition);
    CNcInterpreter(const CNcInterpreter&) = delete;
    CNcInterpreter& operator=(const CNcInterpreter&) = delete;

    // Reads and parses a definition file; shows nothing. A missing, oversized, damaged
    // or incomplete file gives false and leaves no definition in force.
    // Not while this object runs.
    bool LoadControllerFile(const std::filesystem::path& path);
    bool IsControllerLoaded() const { return m_definition != nullptr; }
    // Why the last load refused its file, when a number was beyond the float range; else empty.
    const std::string& LoadError() const { return m_loadError; }
    // The definition in force; null without one.
    std::shared_ptr<const ControllerModel> Definition() const { return m_definition; }

    // The rotary-axis geometry with both direction vectors normalised (they are from
    // loading on, in the model as well; a zero vector stays as it is).
    MultiAxisParams GetMultiAxisParams() const { return GetControllerModel().multiAxis; }

    // The tables and settings the NC text transforms read; valid while the object lives.
    std::span<const AddressRow> GetAddressTable() const { return GetControllerModel().addresses; }
    std::span<const InstructionRow> GetInstructionTable() const { return GetControllerModel().instructions; }
    void GetRapidExtraCode(std::string& code, bool& arcCentreAbsolute) const;
    void GetProgramFormat(std::string& start, std::string& end, std::string& commentStart,
                          std::string& commentEnd, bool& exactMatch) const;
    // An empty model without a definition.
    const ControllerModel& GetControllerModel() const;

    // Upper case, no spaces, no leading zeros: how codes, words and program lines are
    // compared unless the definition asks for an exact match.
    static std::string NormalizeWord(std::string_view text);

    // Interprets the program into move records (see Interpret). True when the run made
    // at least one path item (or ended at the program end marker). A failed run keeps
    // the records it made for TakeResults; a run that fails before its pass keeps none.
    // Without a prompt, questions go on as "确定" would.
    bool Run(const ProgramLines& lines, const RunSettings& settings, platform::IProgress* progress = nullptr,
             platform::IUserPrompt* prompt = nullptr);
    // Ends a run in progress before its next line, through the run's progress (as a
    // cancel would); callable from any thread.
    void Stop();
    // The greatest byte length among the lines (up to a NUL); 0 for no lines.
    static std::size_t GetLongestLineLength(const ProgramLines& lines) { return LongestLineLength(lines); }

    // Results of the last run. TakeResults hands the arrays over; the object keeps none.
    PathResults TakeResults() { return std::move(m_last.records); }
    PathExtents GetExtents() const { return m_last.extents; }
    // 1 or 2 as set by the last run.
    int GetPathKind() const { return m_last.pathKind; }

private:
    std::shared_ptr<const ControllerModel> m_definition;
    std::string m_loadError;
    InterpretResult m_last;
    // The progress of the run in progress, for Stop.
    std::mutex m_runMutex;
    platform::StoppableProgress* m_running = nullptr;
};

}  // namespace nc
