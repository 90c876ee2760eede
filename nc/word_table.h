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
    // definition's dialect needs (see Classify in the .cpp). next is the first byte after
    // the token that is not a space, or 0.
    WordMatch Classify(std::string_view prefix, char next, bool rapidMarkerOnLine) const;

    // The first row of instruction row's code that takes the letter of address row
    // scanned, -1 when none does.
    int RowTakingLetter(int instructionRow, int scannedAddressRow) const;
    // The address row the letter of scanned means after instruction row's code.
    int AddressFor(int instructionRow, int scannedAddressRow) const;
    // The address row for position k (1-based) of a positional instruction, -1 when none.
    int PositionalAddress(int instructionRow, int k) const;

    int RapidRow() const { return m_rapidRow; }
    bool SameCode(int rowA, int rowB) const { return m_codeGroup[rowA] == m_codeGroup[rowB]; }
    bool HasRapidCode(int row) const { return m_rapidRow >= 0 && SameCode(row, m_rapidRow); }

private:
    const ControllerModel& m_model;
    // Instruction rows by their last two bytes (codes of two bytes or more; 0 means
    // none, else 1 + an index into m_lists) and one-byte codes by their byte, so that a
    // number token rarely meets a code to compare.
    std::vector<std::uint16_t> m_instructionsByLastTwo;
    std::array<std::vector<int>, 256> m_oneByteInstructions;
    std::vector<std::vector<int>> m_lists;
    std::array<std::vector<int>, 256> m_addressesByLastByte;
    std::vector<int> m_codeGroup;   // per instruction row: index of its distinct code
    std::vector<int> m_groupFirstRow;
    std::vector<int> m_wordId;      // per address row: index of its distinct word
    int m_wordCount = 0;
    std::vector<int> m_takingRow;   // [group * words + word]
    std::vector<int> m_addressRow;  // [group * words + word], -1: the scanned row
    int m_rapidRow = -1;
};

}  // namespace nc
