#pragma once

// The lines of a program as a run reads them, whoever holds them: the editor's text
// model, a file loaded whole, or a test's literal. A line is its bytes with or without
// its line end (CR, LF or CR LF); a NUL ends it as it ends a C string.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace nc {

class ProgramLines {
public:
    virtual ~ProgramLines() = default;
    virtual std::size_t Count() const = 0;
    // Valid until the next call; never called with i >= Count().
    virtual std::string_view Line(std::size_t i) const = 0;
};

// Lines held as views (a loaded buffer cut into lines).
class ViewProgramLines final : public ProgramLines {
public:
    explicit ViewProgramLines(std::span<const std::string_view> lines) : m_lines(lines) {}
    std::size_t Count() const override { return m_lines.size(); }
    std::string_view Line(std::size_t i) const override { return m_lines[i]; }

private:
    std::span<const std::string_view> m_lines;
};

// Lines held as strings.
class StringProgramLines final : public ProgramLines {
public:
    explicit StringProgramLines(std::span<const std::string> lines) : m_lines(lines) {}
    std::size_t Count() const override { return m_lines.size(); }
    std::string_view Line(std::size_t i) const override { return m_lines[i]; }

private:
    std::span<const std::string> m_lines;
};

}  // namespace nc
