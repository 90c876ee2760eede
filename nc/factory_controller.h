#pragma once

// The factory controller definition: the defaults of every page of the controller
// editor, and the file a fresh install starts with (Controller/Fanuc.ctl). Also the
// row form of the two tables as the editor pages hold them, and their section writers.

#include "nc/ctl_format.h"

#include <string>
#include <vector>

namespace nc {

// One row of the address table as edited: texts as typed (GBK), the flag on the row.
struct AddressTableRow {
    std::string word;
    std::string kindName;
    bool incremental = false;
    bool hasValue = true;  // written "Y"; false is written "N"
    std::string activatingCodes;

    bool operator==(const AddressTableRow&) const = default;
};

// One row of the instruction table as edited.
struct InstructionTableRow {
    std::string code;
    std::string functionName;
    bool modal = true;
    std::string letters;

    bool operator==(const InstructionTableRow&) const = default;
};

std::vector<AddressTableRow> FactoryAddressTable();
std::vector<InstructionTableRow> FactoryInstructionTable();

// Section texts of the tables, rows in order; a row without a word (code) is left out.
// An empty last field leaves the section ending in a separator.
std::string FormatAddressSection(const std::vector<AddressTableRow>& rows);
std::string FormatInstructionSection(const std::vector<InstructionTableRow>& rows);

// The factory sections, in file order.
ControllerSections FactoryControllerSections();
// The bytes of the factory definition file.
std::string FactoryControllerFile();

}  // namespace nc
