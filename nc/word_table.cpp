/*
 * Builds the lookup tables that WordTable's Classify, LetterCell, TakingRowAt and AddressAt read,
 * and answers the slower cases. The constructor numbers distinct instruction codes and address
 * words in order of first appearance. It files codes by their last byte or their last two bytes
 * and words by their last byte, then fills per code-and-word tables of taking rows and address
 * rows. classify settles a token the inline filters could not, and PositionalAddress looks up
 * "k@code" words.
 */
#include "nc/word_table.h"

#include "nc/byte_scan.h"

#include <algorithm>
#include <string>
#include <unordered_map>

namespace nc {

WordTable::WordTable(const ControllerModel& model) : m_model(model)
{
    const auto& ins = model.instructions;
    const auto& adr = model.addresses;
    std::unordered_map<std::string_view, int> groups;
    m_codeGroup.resize(ins.size());
    for (std::size_t r = 0; r < ins.size(); ++r) {
        // A new code gets the next group number, so codes G0, G1, G0 give groups 0, 1, 0 and
        // m_groupFirstRow {0, 1}; the map's views point into the model's strings.
        auto [it, added] = groups.try_emplace(ins[r].code, static_cast<int>(groups.size()));
        if (added) {
            m_groupFirstRow.push_back(static_cast<int>(r));
        }
        m_codeGroup[r] = it->second;
        const std::string& code = ins[r].code;
        if (code.size() == 1) {
            m_oneByteInstructions[static_cast<unsigned char>(code[0])].push_back(
                {code, static_cast<int>(r), false, false, false});
            m_endsShortWord[static_cast<unsigned char>(code[0])] = true;
        } else if (code.size() > 1) {
            if (m_instructionsByLastTwo.empty()) {
                // Allocated only once a code of two bytes or more appears; classify checks for
                // emptiness before indexing.
                m_instructionsByLastTwo.assign(65536, 0);
            }
            std::uint16_t& slot = m_instructionsByLastTwo[lastTwo(code)];
            // Slot 0 means no list, so a uint16_t slot holds at most 65535 lists; a code whose
            // byte pair finds no slot stays out of the lists and the bits alike.
            if (slot == 0 && m_lists.size() < 65535) {
                m_lists.emplace_back();
                slot = static_cast<std::uint16_t>(m_lists.size());
            }
            if (slot != 0) {
                m_lists[slot - 1u].push_back({code, static_cast<int>(r), false, false, false});
                setBit(m_codeLastTwo, lastTwo(code));
                if (code.size() == 2) {
                    setBit(m_twoByteCodes, lastTwo(code));
                } else {
                    setBit(m_longerCodeEnds, lastThree(code));
                }
            }
        }
        // Only the first row with the rapid function counts.
        if (m_rapidRow < 0 && ins[r].function == kFnRapid) {
            m_rapidRow = static_cast<int>(r);
        }
    }
    // The entries' flags (false until here) need the rapid row and the code groups, known
    // only now.
    auto completeEntries = [this](std::vector<CodeEntry>& list) {
        // Rebuilt through entryOf, which needs m_rapidRow and the full m_codeGroup through
        // HasRapidCode.
        for (CodeEntry& entry : list) {
            entry = entryOf(entry.row);
        }
    };
    std::for_each(m_lists.begin(), m_lists.end(), completeEntries);
    std::for_each(m_oneByteInstructions.begin(), m_oneByteInstructions.end(), completeEntries);
    std::unordered_map<std::string_view, int> words;
    m_wordId.resize(adr.size());
    for (std::size_t w = 0; w < adr.size(); ++w) {
        // Address rows with the same text share one id; empty words get an id but are never
        // indexed by last byte.
        m_wordId[w] = words.try_emplace(adr[w].word, static_cast<int>(words.size())).first->second;
        if (!adr[w].word.empty()) {
            m_addressesByLastByte[static_cast<unsigned char>(adr[w].word.back())].push_back(
                {adr[w].word, static_cast<int>(w)});
            m_endsShortWord[static_cast<unsigned char>(adr[w].word.back())] = true;
        }
    }
    m_wordCount = static_cast<int>(words.size());
    for (std::size_t b = 0; b < m_soleWord.size(); ++b) {
        const auto& candidates = m_addressesByLastByte[b];
        const bool oneByteWords = std::all_of(candidates.begin(), candidates.end(),
                                              [](const WordEntry& e) { return e.word.size() == 1; });
        // Only when every word ending in b is one byte long and no one-byte code is b; front() is
        // the first such row, as classify would pick.
        m_soleWord[b] =
            !candidates.empty() && oneByteWords && m_oneByteInstructions[b].empty() ? candidates.front().row : -1;
    }

    const std::size_t cells = m_groupFirstRow.size() * static_cast<std::size_t>(m_wordCount);
    m_takingRow.assign(cells, -1);
    m_addressRow.assign(cells, -1);
    // Rows 3 and 7 of one code both taking X: row 7 is written first, then row 3 overwrites it.
    for (std::size_t r = ins.size(); r-- > 0;) {  // backwards: the first row taking a letter wins
        for (const auto& [word, id] : words) {
            if (ins[r].letters.Find(word) >= 0) {
                m_takingRow[static_cast<std::size_t>(m_codeGroup[r]) * m_wordCount + id] = static_cast<int>(r);
            }
        }
    }
    for (std::size_t g = 0; g < m_groupFirstRow.size(); ++g) {
        const std::string_view code = ins[static_cast<std::size_t>(m_groupFirstRow[g])].code;
        for (int id = 0; id < m_wordCount; ++id) {
            int activated = -1;
            int general = -1;
            // The last row listing this code in its activating codes wins; failing that, the last
            // row with no activating codes; -1 tells AddressAt to keep the scanned row.
            for (std::size_t w = 0; w < adr.size(); ++w) {
                if (m_wordId[w] != id) {
                    continue;
                }
                if (adr[w].activatingCodes.Find(code) >= 0) {
                    activated = static_cast<int>(w);
                } else if (adr[w].activatingCodes.GetCount() == 0) {
                    general = static_cast<int>(w);
                }
            }
            m_addressRow[g * m_wordCount + static_cast<std::size_t>(id)] = activated >= 0 ? activated : general;
        }
    }
}

// Instruction: a longer code wins; at equal length a row with letters beats one without,
// the first row with letters and the last row without. With a rapid extra code, a rapid
// row counts only on a line that carries the marker, and once it is taken later rows of
// the rapid code do not. Address: the first of the longest words. Between the two, the
// longer wins; at equal length a number after the token makes it an address word.
void WordTable::classify(std::string_view prefix, char next, bool rapidMarkerOnLine, WordMatch& match) const
{
    const unsigned char last = static_cast<unsigned char>(prefix.back());
    const bool rapidExtra = !m_model.rapidExtraCode.empty();
    int bestRow = -1;
    int bestLength = 0;
    bool bestHasLetters = false;
    bool rapidTaken = false;
    auto consider = [&](const std::vector<CodeEntry>& list) {
        for (const CodeEntry& entry : list) {
            if (!endsWith(prefix, entry.code)) {
                continue;
            }
            if (rapidExtra) {
                if (entry.rapid && !rapidMarkerOnLine) {
                    continue;
                }
                if (rapidTaken && entry.rapidCode) {
                    continue;
                }
            }
            const int length = static_cast<int>(entry.code.size());
            bool take = false;
            if (length > bestLength) {
                take = true;
            } else if (length == bestLength) {
                // This amounts to !bestHasLetters: a held row with letters keeps its place, while
                // a held row without letters gives way to any equal-length row that comes later.
                take = (entry.hasLetters && !bestHasLetters) || (!entry.hasLetters && !bestHasLetters);
            }
            if (take) {
                bestRow = entry.row;
                bestLength = length;
                bestHasLetters = entry.hasLetters;
                rapidTaken = rapidTaken || entry.rapid;
            }
        }
    };
    // Longer codes first: a one-byte code can only win when no longer one matches.
    if (prefix.size() >= 2 && !m_instructionsByLastTwo.empty()) {
        if (const std::uint16_t slot = m_instructionsByLastTwo[lastTwo(prefix)]; slot != 0) {
            consider(m_lists[slot - 1u]);
        }
    }
    consider(m_oneByteInstructions[last]);
    int addressRow = -1;
    int addressLength = 0;
    for (const WordEntry& entry : m_addressesByLastByte[last]) {
        // Strictly longer only, so the first of equal-length words stays.
        if (static_cast<int>(entry.word.size()) > addressLength && endsWith(prefix, entry.word)) {
            addressRow = entry.row;
            addressLength = static_cast<int>(entry.word.size());
        }
    }
    if (bestLength == 0 && addressLength == 0) {
        return;
    }
    // Code X and word X both length 1: next '5' makes an address, next 'Y' an instruction; with no
    // code matched bestLength is 0, so a matched word wins.
    const bool instruction = bestLength > addressLength || (bestLength == addressLength && !isNumberChar(next));
    match.row = instruction ? bestRow : addressRow;
    match.instruction = instruction;
    match.length = instruction ? bestLength : addressLength;
}

WordTable::CodeEntry WordTable::entryOf(int row) const
{
    const InstructionRow& ins = m_model.instructions[static_cast<std::size_t>(row)];
    return {ins.code, row, ins.letters.GetCount() > 0, ins.function == kFnRapid, HasRapidCode(row)};
}

int WordTable::PositionalAddress(int instructionRow, int k) const
{
    const std::string_view code = m_model.instructions[static_cast<std::size_t>(instructionRow)].code;
    // For k 2 and code G81 the key is "2@G81".
    const std::string key = std::to_string(k) + "@" + std::string(code);
    for (std::size_t w = 0; w < m_model.addresses.size(); ++w) {
        const AddressRow& row = m_model.addresses[w];
        // The word alone is not enough: the row must also list the code among its activating
        // codes.
        if (row.word == key && row.activatingCodes.GetCount() > 0 && row.activatingCodes.Find(code) >= 0) {
            return static_cast<int>(w);
        }
    }
    return -1;
}

}  // namespace nc
