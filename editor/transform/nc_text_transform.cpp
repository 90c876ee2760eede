/*
 * Builds CNcTextTransform's copies of the controller tables and carries out the line-number and
 * space operations. The constructor reads the interpreter's address words, per-kind words,
 * instruction rows, program and comment markers and arc-centre mode once, and every operation then
 * works from these copies. Each operation hands a per-line builder to rewriteLines, which stores
 * only the lines the builder reports as changed. AddSpaces indexes the table words by their last
 * byte, records each word it matches as an interval of the line, and then rebuilds the line with a
 * space before each interval that lacks one.
 */
#include "editor/transform/nc_text_transform.h"

#include "editor/transform/line_rebuild.h"
#include "editor/transform/nc_line_scan.h"

#include "numtext/format_nc_number.h"
#include "nc/byte_scan.h"
#include "nc/interval_table.h"
#include "nc/nc_interpreter.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

namespace editor {
namespace {

// Table words are matched with their spaces removed, so a table word written with a space inside
// still finds the same word written without it in a line.
std::string withoutSpaces(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    std::copy_if(text.begin(), text.end(), std::back_inserter(out), [](char c) { return c != ' '; });
    return out;
}

// The bytes of the leading line number (the word, its digits and the spaces among
// them) at the start of a line; 0 when the line does not start with one.
std::size_t leadingLineNumber(const CNcLineScan& scan, std::string_view word)
{
    const std::string_view line = scan.Line();
    std::size_t j = 0;
    bool found = false;
    // Spaces, the word and the digits that follow a found word are all consumed; the first byte
    // that is none of these stops the scan, and a line whose first non-space is not the word gives
    // 0.
    while (j < line.size()) {
        if (line[j] == ' ') {
            ++j;
        } else if (scan.EndsWithWordAt(word, j + word.size())) {
            found = true;
            j += word.size();
        } else if (found && nc::isDigit(line[j])) {
            ++j;
        } else {
            break;
        }
    }
    return found ? j : 0;
}

// Words that may end at a position, looked up by their last byte: a line's token ends
// are tested against a few rows instead of the whole table.
class CWordsByLastByte {
public:
    void Add(std::string_view word, int value)
    {
        if (!word.empty()) {
            m_rows[static_cast<unsigned char>(word.back())].push_back({std::string(word), value});
        }
    }
    // The longest word that ends at p (the first of equally long ones): its length and
    // value, or length 0.
    std::pair<std::size_t, int> FindLongestWord(const CNcLineScan& scan, std::size_t p) const
    {
        std::pair<std::size_t, int> best{0, -1};
        // At 0 there is no byte before p, and past the line there is none to look up.
        if (p == 0 || p > scan.Size()) {
            return best;
        }
        // Only the row for the byte before p is searched; because the test is a strict >, a later
        // word of equal length does not displace the first.
        for (const Row& row : m_rows[static_cast<unsigned char>(scan.Line()[p - 1])]) {
            if (row.word.size() > best.first && scan.EndsWithWordAt(row.word, p)) {
                best = {row.word.size(), row.value};
            }
        }
        return best;
    }

private:
    struct Row {
        std::string word;
        int value = -1;
    };
    // One row per byte value, indexed by a word's last byte read as unsigned char.
    std::array<std::vector<Row>, 256> m_rows;
};

}  // namespace

CNcTextTransform::CNcTextTransform(const nc::CNcInterpreter* interpreter, CProgramText& text, bool decimalComma)
    : m_text(text), m_decimalComma(decimalComma)
{
    // Without an interpreter every table stays empty, so hasTables is false.
    if (interpreter == nullptr) {
        return;
    }
    for (const nc::AddressRow& row : interpreter->GetAddressTable()) {
        m_addresses.push_back(row.word);
        // A row whose kind is out of range still goes into m_addresses but sets no per-kind word,
        // and a later row of a kind overwrites an earlier one.
        if (row.kind >= 0 && row.kind < nc::kAddressKindCount) {
            m_words[static_cast<std::size_t>(row.kind)] = row.word;
        }
    }
    for (const nc::InstructionRow& row : interpreter->GetInstructionTable()) {
        m_instructions.push_back({row.code, row.function});
    }
    std::string commentEnd;
    bool exactMatch = false;
    // Of what is read here, this object keeps only the program start and end, the comment start
    // and the arc-centre mode.
    interpreter->GetProgramFormat(m_programStart, m_programEnd, m_commentStart, commentEnd, exactMatch);
    std::string rapidExtraCode;
    interpreter->GetRapidExtraCode(rapidExtraCode, m_arcCentreAbsolute);
}

CNcTextTransform::~CNcTextTransform() = default;

std::string_view CNcTextTransform::FindInstructionCode(int function) const
{
    const auto it = std::find_if(m_instructions.begin(), m_instructions.end(),
                                 [function](const Instruction& row) { return row.function == function; });
    return it == m_instructions.end() ? std::string_view() : std::string_view(it->code);
}

void CNcTextTransform::formatNumber(std::string& out, float value, const NcNumberFormat& format) const
{
    app::FormatNcNumber(out, value, format.integerDigits, format.decimalDigits, format.leadZero, format.trailZero,
                        format.sign);
    // The formatter writes a point, and under decimal comma each point becomes a comma, matching
    // how CNcLineScan reads numbers.
    if (m_decimalComma) {
        std::replace(out.begin(), out.end(), '.', ',');
    }
}

TextError CNcTextTransform::DeleteSpaces()
{
    return rewriteLines([](int, std::string_view line, std::string& out) {
        // A line with no space is reported as unchanged, so rewriteLines leaves it alone.
        if (line.find(' ') == std::string_view::npos) {
            return false;
        }
        out.clear();
        std::copy_if(line.begin(), line.end(), std::back_inserter(out), [](char c) { return c != ' '; });
        return true;
    });
}

TextError CNcTextTransform::DeleteLineNumbers()
{
    const std::string& number = word(nc::kAddrLineNumber);
    if (!hasTables() || number.empty()) {
        return TextError::None;
    }
    CNcLineScan scan(m_decimalComma);
    return rewriteLines([&](int, std::string_view line, std::string& out) {
        scan.Reset(line);
        // With word "N", the line " N10 X5" loses everything up to X and becomes "X5".
        const std::size_t end = leadingLineNumber(scan, number);
        if (end == 0) {
            return false;
        }
        out.assign(line.substr(end));
        return true;
    });
}

TextError CNcTextTransform::AddLineNumbers(int start, int maximum, int step)
{
    if (!hasTables()) {
        return TextError::None;
    }
    const std::string& number = word(nc::kAddrLineNumber);
    CNcLineScan scan(m_decimalComma);
    // n is 64-bit, so adding step does not overflow an int before the maximum test, and 24 bytes
    // hold any int64 in decimal with its sign.
    std::int64_t n = start;
    return rewriteLines([&](int, std::string_view line, std::string& out) {
        scan.Reset(line);
        // An existing leading number is removed first, so numbers do not stack up over repeated
        // runs; with no line-number word nothing is removed and the digits are written bare.
        const std::size_t end = number.empty() ? 0 : leadingLineNumber(scan, number);
        char digits[24];
        const auto printed = std::to_chars(digits, digits + sizeof digits, n);
        out.assign(number);
        out.append(digits, printed.ptr);
        out += ' ';
        out.append(line.substr(end));
        n += step;
        // With start 10, step 10 and maximum 30, the lines get 10, 20, 30, 10, and so on, because
        // n returns to start once it passes maximum.
        if (n > maximum) {
            n = start;
        }
        // Every line is reported as changed, an empty one included.
        return true;
    });
}

TextError CNcTextTransform::AddSpaces()
{
    if (!hasTables() || m_instructions.empty()) {
        return TextError::None;
    }
    // Words are matched without their spaces and written back as the table holds them.
    std::vector<const std::string*> texts;
    CWordsByLastByte addresses;
    for (const std::string& w : m_addresses) {
        // A word's value is its index in texts, so an interval leads back to the table's own text,
        // spaces included.
        addresses.Add(withoutSpaces(w), static_cast<int>(texts.size()));
        texts.push_back(&w);
    }
    CWordsByLastByte instructions;
    for (const Instruction& row : m_instructions) {
        instructions.Add(withoutSpaces(row.code), static_cast<int>(texts.size()));
        texts.push_back(&row.code);
    }
    struct Marker {
        std::string word;
        int text = -1;
    };
    std::vector<Marker> markers;  // program start, program end, comment start, in this order
    // At each token end the markers are tested before the words, and the first marker found ends
    // the scan of the line.
    for (const std::string* m : {&m_programStart, &m_programEnd, &m_commentStart}) {
        if (!m->empty()) {
            markers.push_back({withoutSpaces(*m), static_cast<int>(texts.size())});
            texts.push_back(m);
        }
    }

    CNcLineScan scan(m_decimalComma);
    nc::CIntervalTable intervals;
    std::string piece;
    return rewriteLines([&](int, std::string_view line, std::string& out) {
        // A line holds at most one interval per byte.
        const int capacity = static_cast<int>(line.size()) + 1;
        // Throwing bad_alloc lets rewriteLines flush the lines already built and return
        // OutOfMemory.
        if (intervals.GetCapacity() < capacity && !intervals.Allocate(capacity)) {
            throw std::bad_alloc();
        }
        intervals.Clear();
        scan.Reset(line);
        std::size_t p = 0;
        bool stop = false;
        while (p < line.size() && !stop) {
            p = scan.NextTokenEnd(p);
            for (const Marker& marker : markers) {
                const std::size_t k = marker.word.size();
                if (scan.EndsWithWordAt(marker.word, p)) {
                    // The rest of the line is a comment or the program marker's own.
                    if (p > 1) {
                        // The interval covers the marker's k bytes up to p - 1 inclusive, so the
                        // marker is written back as the table holds it.
                        intervals.Insert(static_cast<int>(p - k), static_cast<int>(p) - 1, marker.text, 0);
                    }
                    stop = true;
                    break;
                }
            }
            // A token end below 2 is passed over, so a one-byte word at the line's start, which
            // needs no space, is not recorded.
            if (stop || p < 2) {
                continue;
            }
            // Address and instruction words are looked up separately at each token end, each table
            // giving its longest word.
            for (const CWordsByLastByte* table : {&addresses, &instructions}) {
                const auto [k, text] = table->FindLongestWord(scan, p);
                if (k > 0) {
                    intervals.Insert(static_cast<int>(p - k), static_cast<int>(p) - 1, text, 0);
                }
            }
        }
        if (intervals.GetCount() == 0) {
            return false;
        }
        CLineRebuild rebuild(line, out);
        for (int i = 0; i < intervals.GetCount(); ++i) {
            const nc::IntervalRecord r = intervals.GetAt(i);
            const auto a = static_cast<std::size_t>(r.start);
            // An interval that already follows a space is skipped, and its bytes keep their text.
            if (a > 0 && line[a - 1] == ' ') {
                continue;
            }
            // The word goes back as the table holds it, after one space unless it starts the line:
            // with words X and Y, "X10Y5" becomes "X10 Y5".
            piece.assign(a > 0 ? " " : "");
            piece += *texts[static_cast<std::size_t>(r.value)];
            // r.end is inclusive, hence the +1; Replace refuses an interval that starts before the
            // end of the one replaced before it, so an overlapping later interval is ignored.
            rebuild.Replace(a, static_cast<std::size_t>(r.end) + 1, piece);
        }
        return rebuild.Finish();
    });
}

}  // namespace editor
