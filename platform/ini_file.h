#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <unordered_map>
#include <vector>

namespace platform {

// A text a profile line can hold: no line break (it would end the line and start a new
// key or section) and no zero byte.
inline bool fitsOnOneLine(std::string_view text)
{
    return text.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

// A Windows profile (INI) file held as its lines, byte for byte.
//
// Reading follows the Windows profile functions: section and key names match without
// regard to ASCII case or the blanks around them, the first matching section and key win,
// values are trimmed and lose one pair of enclosing quotes. Writing a key changes only
// that key's line (or adds one); every other line, comment, unknown key and line ending
// stays as it was. New lines end in CR LF. Texts are bytes (GBK in practice) and are
// never converted.
class IniFile {
public:
    IniFile() = default;

    static IniFile parse(std::string_view bytes);
    // A missing or unreadable file gives an empty document; the error goes to ec when asked.
    static IniFile load(const std::filesystem::path& file, std::error_code* ec = nullptr);
    // Writes through a temporary file and a rename: a failure leaves the old file intact.
    std::error_code save(const std::filesystem::path& file) const;
    std::string bytes() const;

    std::optional<std::string> value(std::string_view section, std::string_view key) const;
    bool hasSection(std::string_view section) const;
    std::vector<std::string> sectionNames() const;
    std::vector<std::string> keyNames(std::string_view section) const;

    // Leading decimal digits with an optional sign ("12ab" reads 12); a present key with
    // no digits reads 0; a missing key reads def. Values beyond 32 bits saturate.
    int readInt(std::string_view section, std::string_view key, int def) const;
    // At most bufferSize - 1 bytes of the value (or of def when the key is missing), as a
    // Windows buffer of bufferSize characters holds.
    std::string readString(std::string_view section, std::string_view key, std::string_view def,
                           std::size_t bufferSize) const;
    // A block of exactly out.size() bytes with a matching checksum fills out and gives
    // true; anything else leaves out untouched and gives false.
    bool readStruct(std::string_view section, std::string_view key, std::span<std::uint8_t> out) const;

    // False, with nothing changed, when the section, the key or the value does not fit on
    // one line, or when no line could give the section or the key back (a section name
    // with ']'; a key that is empty, holds '=' or starts with ';' or '['). A value with
    // blanks at either end, or in a pair of quotes, is written in double quotes, so that
    // it reads back as it was written.
    bool writeString(std::string_view section, std::string_view key, std::string_view value);
    bool writeInt(std::string_view section, std::string_view key, long long value);
    bool writeStruct(std::string_view section, std::string_view key, std::span<const std::uint8_t> data);
    void removeKey(std::string_view section, std::string_view key);
    void removeSection(std::string_view section);

private:
    struct Line {
        std::string text;
        std::string eol;
    };
    struct SectionRange {
        std::size_t header;  // index of the [section] line
        std::size_t end;     // one past its last line
    };

    std::optional<SectionRange> findSection(std::string_view section) const;
    void buildIndex() const;
    void invalidateIndex() { m_indexValid = false; }
    struct IndexInvalidator;
    std::optional<std::size_t> findKey(const SectionRange& range, std::string_view key) const;
    void ensureLastLineEnded();

    std::vector<Line> m_lines;

    // Section lookups go through an index so that files of thousands of sections (the
    // tool library) are listed in linear time; any change to the lines drops it.
    mutable bool m_indexValid = false;
    mutable std::vector<std::size_t> m_headers;                        // header line indices, in order
    mutable std::unordered_map<std::string, std::size_t> m_firstHeader;  // folded name -> position in m_headers
};

// The block form of the profile-struct functions: every byte as two upper-case hex
// digits, then the checksum byte (sum of the bytes modulo 256) in the same form.
std::string encodeStruct(std::span<const std::uint8_t> data);
// True and out filled only when text holds exactly out.size() bytes and the checksum.
bool decodeStruct(std::string_view text, std::span<std::uint8_t> out);

bool equalsIgnoreCase(std::string_view a, std::string_view b);

}  // namespace platform
