#pragma once

// The controller definition's address words and instruction codes arranged for finding
// the words of a program line: rows indexed by the last byte of their text, and the
// answers to "which row of this code takes this letter" and "which address row does
// this letter mean after this code" worked out once per run instead of per word.

#include "nc/controller_model.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace nc {

struct WordMatch {
    int row = -1;  // -1: nothing matched
    bool instruction = false;
    int length = 0;
};

class WordTable {
public:
    explicit WordTable(const ControllerModel& model);

    // The longest instruction code and address word that text ends with, decided as the
    // definition's dialect needs (see classify in the .cpp). next is the first byte after
    // the token that is not a space, or 0.
    WordMatch Classify(std::string_view prefix, char next, bool rapidMarkerOnLine) const
    {
        // Most tokens are numbers that end no code or word, or a letter that is only an
        // address word: both told by small tables.
        WordMatch match;
        const unsigned char last = static_cast<unsigned char>(prefix.back());
        const bool code = endsLongCode(prefix);
        if (!code && m_soleWord[last] >= 0) {
            match.row = m_soleWord[last];
            match.length = 1;
        } else if (code || m_endsShortWord[last]) {
            classify(prefix, next, rapidMarkerOnLine, match);
        }
        return match;
    }

    // The cell of instruction row's code and the letter of address row scanned. At a
    // cell: the first row of that code that takes the letter (-1 when none does), and the
    // address row the letter means after that code. A row taking the letter has the code
    // of the row asked about, so the cell stays when the word moves to that row.
    std::size_t LetterCell(int instructionRow, int scannedAddressRow) const
    {
        return cell(instructionRow, scannedAddressRow);
    }
    int TakingRowAt(std::size_t letterCell) const { return m_takingRow[letterCell]; }
    int AddressAt(std::size_t letterCell, int scannedAddressRow) const
    {
        const int row = m_addressRow[letterCell];
        return row >= 0 ? row : scannedAddressRow;
    }
    // The address row for position k (1-based) of a positional instruction, -1 when none.
    int PositionalAddress(int instructionRow, int k) const;

    int RapidRow() const { return m_rapidRow; }
    bool SameCode(int rowA, int rowB) const { return m_codeGroup[rowA] == m_codeGroup[rowB]; }
    bool HasRapidCode(int row) const { return m_rapidRow >= 0 && SameCode(row, m_rapidRow); }

private:
    std::size_t cell(int instructionRow, int scannedAddressRow) const
    {
        return static_cast<std::size_t>(m_codeGroup[static_cast<std::size_t>(instructionRow)]) * m_wordCount
               + m_wordId[static_cast<std::size_t>(scannedAddressRow)];
    }
    // Fills match field by field: a small struct handed back whole was put together in
    // memory and read back at once, which the processor could not forward.
    void classify(std::string_view prefix, char next, bool rapidMarkerOnLine, WordMatch& match) const;
    static std::size_t lastTwo(std::string_view text)
    {
        return static_cast<std::size_t>(static_cast<unsigned char>(text[text.size() - 2])) << 8
               | static_cast<unsigned char>(text.back());
    }
    static std::size_t lastThree(std::string_view text)
    {
        const auto byte = [&text](std::size_t back) {
            return static_cast<std::uint32_t>(static_cast<unsigned char>(text[text.size() - back]));
        };
        return ((byte(3) << 16 | byte(2) << 8 | byte(1)) * 0x9E3779B1u) >> 16;
    }
    static bool bit(const std::array<std::uint64_t, 1024>& bits, std::size_t at)
    {
        return (bits[at / 64] >> (at % 64) & 1u) != 0;
    }
    static void setBit(std::array<std::uint64_t, 1024>& bits, std::size_t at)
    {
        bits[at / 64] |= std::uint64_t{1} << (at % 64);
    }
    // Whether a code of two bytes or more may end text: never false when one does. Most
    // tokens end in two bytes no code ends in, told by one bit before any hashing.
    bool endsLongCode(std::string_view prefix) const
    {
        if (prefix.size() < 2) {
            return false;
        }
        const std::size_t two = lastTwo(prefix);
        return bit(m_codeLastTwo, two)
               && (bit(m_twoByteCodes, two) || (prefix.size() >= 3 && bit(m_longerCodeEnds, lastThree(prefix))));
    }

    const ControllerModel& m_model;
    // Whether a one-byte code or an address word ends with a byte: with the bits below,
    // what Classify can match, in a few cache lines.
    std::array<bool, 256> m_endsShortWord{};
    // A bit per byte pair that a two-byte code is, and per hash of the last three bytes
    // of the longer codes.
    std::array<std::uint64_t, 1024> m_codeLastTwo{};  // the last two bytes of every such code
    std::array<std::uint64_t, 1024> m_twoByteCodes{};
    std::array<std::uint64_t, 1024> m_longerCodeEnds{};
    // Per byte: the address row of the one-byte word it is, when no code of one byte and
    // no longer word ends with it (-1 otherwise); such a token is that word.
    std::array<int, 256> m_soleWord{};
    // What classify reads of a row, in a few bytes and in the order it is tried.
    struct CodeEntry {
        std::string_view code;  // the row's code, in the model
        int row;
        bool hasLetters;
        bool rapid;      // a rapid row
        bool rapidCode;  // a row of the rapid row's code
    };
    struct WordEntry {
        std::string_view word;  // the row's word, in the model
        int row;
    };
    CodeEntry entryOf(int row) const;
    // Instruction rows by their last two bytes (codes of two bytes or more; 0 means
    // none, else 1 + an index into m_lists) and one-byte codes by their byte, so that a
    // number token rarely meets a code to compare.
    std::vector<std::uint16_t> m_instructionsByLastTwo;
    std::array<std::vector<CodeEntry>, 256> m_oneByteInstructions;
    std::vector<std::vector<CodeEntry>> m_lists;
    std::array<std::vector<WordEntry>, 256> m_addressesByLastByte;
    std::vector<int> m_codeGroup;   // per instruction row: index of its distinct code
    std::vector<int> m_groupFirstRow;
    std::vector<int> m_wordId;      // per address row: index of its distinct word
    int m_wordCount = 0;
    std::vector<int> m_takingRow;   // [group * words + word]
    std::vector<int> m_addressRow;  // [group * words + word], -1: the scanned row
    int m_rapidRow = -1;
};

}  // namespace nc
