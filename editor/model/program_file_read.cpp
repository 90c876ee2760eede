/*
 * Starts loading the file on a new thread at construction, into m_text, m_status and
 * m_bytesAfterNul; Take joins that thread and hands the text over, or loads on the caller's thread
 * when no thread could start or the read was already taken.
 */
#include "editor/model/program_file_read.h"

#include <system_error>
#include <utility>

namespace editor {

ProgramFileRead::ProgramFileRead(std::filesystem::path file, TextLimits limits)
    : m_file(std::move(file)), m_limits(limits), m_text(limits)
{
    try {
        // These three members are only read after Wait has joined the thread.
        m_thread = std::thread([this] { m_status = LoadProgramFile(m_file, m_text, &m_bytesAfterNul); });
        m_pending = true;
    } catch (const std::system_error&) {
        // No thread to be had: Take reads the file itself.
    }
}

ProgramFileRead::~ProgramFileRead() { Wait(); }

void ProgramFileRead::Wait()
{
    if (m_thread.joinable()) {
        m_thread.join();
    }
}

LoadStatus ProgramFileRead::Take(CProgramText& out, bool* bytesAfterNul)
{
    Wait();
    if (!std::exchange(m_pending, false)) {
        return LoadProgramFile(m_file, out, bytesAfterNul);
    }
    if (m_status == LoadStatus::Loaded) {
        out = std::move(m_text);
        // Gives m_text an empty text under the same limits, since its contents moved to out.
        m_text = CProgramText(m_limits);
    }
    if (bytesAfterNul != nullptr) {
        *bytesAfterNul = m_bytesAfterNul;
    }
    return m_status;
}

}  // namespace editor
