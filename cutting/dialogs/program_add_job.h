#pragma once

// One program file added to the program manager's list: read, cut into lines and
// interpreted on a worker the job owns.
//
// Threads: the worker reads the file and runs the interpreter over a definition nobody
// changes; it touches no widget and shares nothing mutable with the UI thread. It hands
// every report to the UI thread through the context object (platform::ui::queueCall), in
// the order the work happens, and the finished entry by value. Questions and messages go
// through a platform::ui::MessageBoxPrompt. Stop (the in-row 取消, the owner's end) asks
// the run to end before its next line and answers a pending question with its cancel
// choice; the destructor stops and joins the worker, so the owner may free what the
// reports reach once the job is gone (reports still queued die with the context).

#include "nc/controller_model.h"
#include "nc/run_settings.h"
#include "tools/tool_record.h"
#include "zmap/program_entry.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

class QObject;

namespace platform {
class IProgress;
class StoppableProgress;
}
namespace platform::ui {
class MessageBoxPrompt;
}

namespace cutting::dialogs {

// What an add interprets with: the application interpreter's definition (null: the
// built-in dialect) and the run settings of the application. Without an interpreter an
// add ends once the file is read, with no row and no message.
struct ProgramRunSetup {
    bool hasInterpreter = true;
    std::shared_ptr<const nc::ControllerModel> definition;
    nc::RunSettings settings;
};

// One program to add: the file to read, the path the entry keeps, the tool it gets.
struct ProgramAddRequest {
    std::filesystem::path file;
    std::string entryPath;
    tools::ToolRecord tool;
};

// The reports of one add, each run on the UI thread, in this order: read once the lines
// are in (their count), range and position while the run goes on, then exactly one of
// finished (the entry, owning its records) and failed (rowShown: read came first). An add
// whose file gives no lines, or that has no interpreter, reports failed alone.
struct ProgramAddEvents {
    std::function<void(unsigned lineCount)> read;
    std::function<void(std::int64_t total)> range;
    std::function<void(std::int64_t position)> position;
    std::function<void(zmap::ProgramEntry entry)> finished;
    std::function<void(bool rowShown)> failed;
};

// The most lines an added program may have: its line array, doubled from 100 whenever the
// line just stored comes within 5 of its end, may not reach a tenth of the 32-bit limit.
inline constexpr std::size_t kMaxProgramLines = 209'715'195;

// The manager's own texts where the line loader has its own.
inline constexpr const char* kProgramFileMissingMessage = "文件不存在或损坏";

class ProgramAddJob {
public:
    explicit ProgramAddJob(QObject* context);
    ~ProgramAddJob();
    ProgramAddJob(const ProgramAddJob&) = delete;
    ProgramAddJob& operator=(const ProgramAddJob&) = delete;

    // Starts the worker for one add; a previous add must have reported its end.
    void Start(ProgramAddRequest request, ProgramRunSetup setup, ProgramAddEvents events);
    // From the UI thread: the run ends before its next line; a pending question is
    // answered with its cancel choice.
    void Stop();
    // Stop was asked since the last Start, even where the run had ended before it saw it.
    bool StopAsked() const;

private:
    QObject* m_context;
    // Hands the run's progress to the row; the stoppable progress reports through it.
    std::unique_ptr<platform::IProgress> m_rowProgress;
    std::unique_ptr<platform::StoppableProgress> m_progress;
    std::unique_ptr<platform::ui::MessageBoxPrompt> m_prompt;
    std::jthread m_worker;
};

}  // namespace cutting::dialogs
