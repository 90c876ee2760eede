#pragma once

// The CAM-style program of the interpreter benchmark (feed moves in X, Y and Z with arcs,
// drilling blocks and one rotated block) and a hash of everything a run hands out, so
// that a test pins the record stream the benchmark times and two builds can be compared
// by the benchmark's label alone.

#include "nc/nc_interpreter.h"

#include "platform/user_prompt.h"

#include <charconv>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace nctest {

namespace detail {

inline void appendNumber(std::string& text, char letter, int thousandths)
{
    char buffer[24];
    text += letter;
    if (thousandths < 0) {
        text += '-';
        thousandths = -thousandths;
    }
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, thousandths / 1000);
    text.append(buffer, end);
    text += '.';
    const int fraction = thousandths % 1000;
    buffer[0] = static_cast<char>('0' + fraction / 100);
    buffer[1] = static_cast<char>('0' + fraction / 10 % 10);
    buffer[2] = static_cast<char>('0' + fraction % 10);
    text.append(buffer, 3);
}

}  // namespace detail

// The program as one buffer and its lines as views into it, as a loaded file is held.
struct GeneratedProgram {
    std::string text;
    std::vector<std::string_view> lines;
};

inline GeneratedProgram generateProgram(std::size_t lineCount)
{
    GeneratedProgram p;
    p.text.reserve(lineCount * 40);
    std::vector<std::size_t> ends;
    ends.reserve(lineCount);
    auto endLine = [&] {
        p.text += "\r\n";
        ends.push_back(p.text.size());
    };
    p.text += "%";
    endLine();
    p.text += "G90 G17 G40 G49 G80 T1 M6";
    endLine();
    p.text += "G0 X0. Y0. Z50. S12000 M3";
    endLine();
    unsigned seed = 12345;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 8) % 100000);
    };
    int x = 0, y = 0;
    std::size_t n = 3;
    while (n + 8 < lineCount) {
        const std::size_t kind = n % 1000;
        if (kind == 500 && n > lineCount / 2 && n < lineCount / 2 + 1000) {
            p.text += "G68 X0. Y0. R30.";
            endLine();
            p.text += "G1 X10. Y10. F800.";
            endLine();
            p.text += "G69";
            endLine();
            n += 3;
        } else if (kind == 900) {
            p.text += "G0 Z50.";
            endLine();
            p.text += "G99 G81 X10. Y10. Z-5. R2. F120.";
            endLine();
            p.text += "X20.";
            endLine();
            p.text += "X30.";
            endLine();
            p.text += "G80";
            endLine();
            n += 5;
        } else if (n % 17 == 0) {
            const int nx = x + 5000;
            p.text += n % 2 ? "G2 " : "G3 ";
            detail::appendNumber(p.text, 'X', nx);
            p.text += ' ';
            detail::appendNumber(p.text, 'Y', y);
            p.text += " R5.";
            endLine();
            x = nx;
            ++n;
        } else {
            x = next() - 50000;
            y = next() - 50000;
            p.text += "G1 ";
            detail::appendNumber(p.text, 'X', x);
            p.text += ' ';
            detail::appendNumber(p.text, 'Y', y);
            p.text += ' ';
            detail::appendNumber(p.text, 'Z', -(next() % 5000));
            if (n % 10 == 0) {
                p.text += " F1500.";
            }
            endLine();
            ++n;
        }
    }
    p.text += "M30";
    endLine();
    p.text += "%";
    endLine();
    p.lines.reserve(ends.size());
    std::size_t start = 0;
    for (std::size_t e : ends) {
        p.lines.emplace_back(p.text.data() + start, e - start);
        start = e;
    }
    return p;
}

// FNV-1a over bytes: enough to tell two record streams apart.
class StreamHash {
public:
    void add(const void* data, std::size_t size)
    {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            m_value = (m_value ^ bytes[i]) * 0x100000001b3ull;
        }
    }
    template <class Block>
    void addBlock(const Block& block)
    {
        const std::uint64_t count = block.size();
        add(&count, sizeof count);
        add(block.data(), block.bytesInUse());
    }
    std::uint64_t value() const { return m_value; }

private:
    std::uint64_t m_value = 0xcbf29ce484222325ull;
};

// Goes on at every question as the run without a prompt does, and hashes what was said.
class HashingPrompt final : public platform::IUserPrompt {
public:
    void message(std::string_view text, platform::MessageIcon icon) override
    {
        hash.add(text.data(), text.size());
        hash.add(&icon, sizeof icon);
    }
    int choose(std::string_view text, platform::MessageIcon icon, std::span<const std::string>, int) override
    {
        message(text, icon);
        return 0;
    }
    StreamHash hash;
};

// The hash of a finished run: what its prompt heard, then the four record arrays, the
// extents and the path kind.
inline std::uint64_t runHash(const HashingPrompt& prompt, const nc::PathResults& results,
                             const nc::CNcInterpreter& interpreter)
{
    StreamHash hash = prompt.hash;
    hash.addBlock(results.items);
    hash.addBlock(results.lines);
    hash.addBlock(results.arcs);
    hash.addBlock(results.matrices);
    const nc::PathExtents extents = interpreter.GetExtents();
    hash.add(&extents, sizeof extents);
    const int pathKind = interpreter.GetPathKind();
    hash.add(&pathKind, sizeof pathKind);
    return hash.value();
}

}  // namespace nctest
