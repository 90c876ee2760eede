#pragma once

// A program file read and split into lines on a thread of its own, started before the
// window that will show it is built: the read overlaps the widgets' and the graphics
// driver's set-up instead of following it. The text is the one LoadProgramFile gives.

#include "editor/model/program_file.h"
#include "editor/model/program_text.h"

#include <filesystem>
#include <thread>

namespace editor {

class ProgramFileRead {
public:
    ProgramFileRead(std::filesystem::path file, TextLimits limits);
    // Waits for the read: nothing outlives the object.
    ~ProgramFileRead();
    ProgramFileRead(const ProgramFileRead&) = delete;
    ProgramFileRead& operator=(const ProgramFileRead&) = delete;

    const std::filesystem::path& File() const { return m_file; }
    const TextLimits& Limits() const { return m_limits; }

    // Waits for the read and gives what LoadProgramFile(File(), out, bytesAfterNul) gives:
    // on Loaded out holds the text, else out is as it was. Once only; a second call
    // reads the file again.
    LoadStatus Take(CProgramText& out, bool* bytesAfterNul);

private:
    void Wait();

    std::filesystem::path m_file;
    TextLimits m_limits;
    CProgramText m_text;
    LoadStatus m_status = LoadStatus::CannotOpen;
    bool m_bytesAfterNul = false;
    bool m_pending = false;  // the read has not been taken
    std::thread m_thread;
};

}  // namespace editor
