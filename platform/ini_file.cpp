/*
 * Keeps a profile file as a list of lines, each with its text and its own line ending, so bytes()
 * gives back the parsed input byte for byte until something is written. Lookups go through
 * findSection, which builds an index of header lines when one is needed, and findKey, which scans
 * the lines of one section. value, readInt, readString and readStruct all read through value.
 * Every method that changes the lines drops the index through IndexInvalidator when it returns, so
 * the next lookup rebuilds it. encodeStruct and decodeStruct give the hex-and-checksum text that
 * the struct methods store.
 */
#include "platform/ini_file.h"

#include "platform/file_io.h"

#include <algorithm>
#include <charconv>
#include <climits>

namespace platform {
namespace {

// Only space and tab count as blanks; other bytes, including those of GBK characters, are never
// trimmed.
bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view trim(std::string_view s)
{
    while (!s.empty() && isBlank(s.front())) {
        s.remove_prefix(1);
    }
    while (!s.empty() && isBlank(s.back())) {
        s.remove_suffix(1);
    }
    return s;
}

// The section name of a "[name]" line, or nothing for any other line.
std::optional<std::string_view> sectionOf(std::string_view line)
{
    line = trim(line);
    if (line.empty() || line.front() != '[') {
        return std::nullopt;
    }
    // The name ends at the first ']' and anything after it is ignored: "[ Tools ]x" gives "Tools".
    const auto close = line.find(']');
    if (close == std::string_view::npos) {
        return std::nullopt;
    }
    return trim(line.substr(1, close - 1));
}

struct KeyLine {
    std::string_view key;
    std::string_view value;
};

std::optional<KeyLine> keyOf(std::string_view line)
{
    // The key ends at the first '=', so a value may hold further '=' signs: "a=b=c" gives key "a"
    // and value "b=c".
    const auto eq = line.find('=');
    if (eq == std::string_view::npos) {
        return std::nullopt;
    }
    const auto key = trim(line.substr(0, eq));
    // A key starting with ';' makes the whole line a comment, even when it holds '='.
    if (key.empty() || key.front() == ';') {
        return std::nullopt;
    }
    return KeyLine{key, trim(line.substr(eq + 1))};
}

std::string joined(std::string_view a, std::string_view b, std::string_view c)
{
    std::string out;
    out.reserve(a.size() + b.size() + c.size());
    out.append(a).append(b).append(c);
    return out;
}

std::string unquote(std::string_view v)
{
    // Only one matching pair is taken off: "x" in two pairs of double quotes comes back with one
    // pair, and a value opened by one kind of quote and closed by the other stays as it is.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
        v = v.substr(1, v.size() - 2);
    }
    return std::string(v);
}

// A section name a "[name]" line gives back: the line ends the name at its first ']'.
bool readsBackAsSection(std::string_view section) { return section.find(']') == std::string_view::npos; }

// A key name a "key=value" line gives back, in a line no reader takes for a section or a
// comment.
bool readsBackAsKey(std::string_view key)
{
    key = trim(key);
    // The key is checked as reading will see it, after trimming; a key starting with '[' could
    // make its line read as a section header.
    return !key.empty() && key.find('=') == std::string_view::npos && key.front() != ';' && key.front() != '[';
}

// The value as its line holds it: a value that reading would trim or unquote is written in
// double quotes, which reading takes off again; any other value as it is.
std::string storedValue(std::string_view value)
{
    // Example: " a" is stored in double quotes, and so is a value already in single quotes;
    // unquote takes off only the outer pair, so both read back unchanged.
    const bool blankAtEnd = !value.empty() && (isBlank(value.front()) || isBlank(value.back()));
    const bool quoted =
        value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front();
    if (!blankAtEnd && !quoted) {
        return std::string(value);
    }
    return joined("\"", value, "\"");
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

bool equalsIgnoreCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // Folds only ASCII letters; bytes from 0x80 up, as GBK characters use, must match
               // exactly.
               auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; };
               return lower(static_cast<unsigned char>(x)) == lower(static_cast<unsigned char>(y));
           });
}

IniFile IniFile::parse(std::string_view bytes)
{
    IniFile ini;
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        std::size_t end = pos;
        // A line ends at CR, LF or CR LF, and each ending is kept as found, so mixed endings save
        // unchanged. Example: "a\r\n\nb" gives "a" with CR LF, "" with LF and "b" with an empty
        // ending.
        while (end < bytes.size() && bytes[end] != '\r' && bytes[end] != '\n') {
            ++end;
        }
        Line line{std::string(bytes.substr(pos, end - pos)), {}};
        if (end < bytes.size()) {
            std::size_t eolEnd = end + 1;
            // A CR followed by LF is one ending; a lone CR ends a line by itself.
            if (bytes[end] == '\r' && eolEnd < bytes.size() && bytes[eolEnd] == '\n') {
                ++eolEnd;
            }
            line.eol = std::string(bytes.substr(end, eolEnd - end));
            end = eolEnd;
        }
        ini.m_lines.push_back(std::move(line));
        pos = end;
    }
    return ini;
}

IniFile IniFile::load(const std::filesystem::path& file, std::error_code* ec)
{
    std::string bytes;
    const auto error = readFile(file, bytes);
    if (ec != nullptr) {
        *ec = error;
    }
    return error ? IniFile{} : parse(bytes);
}

std::error_code IniFile::save(const std::filesystem::path& file) const { return writeFileAtomically(file, bytes()); }

std::string IniFile::bytes() const
{
    std::string out;
    for (const auto& line : m_lines) {
        out += line.text;
        out += line.eol;
    }
    return out;
}

namespace {
std::string foldCase(std::string_view s)
{
    // The same ASCII-only folding that equalsIgnoreCase uses, so section names match the way key
    // names do.
    std::string out(s);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c + 32);
        }
    }
    return out;
}
}  // namespace

// Drops the section index when a change to the lines is complete.
struct IniFile::IndexInvalidator {
    explicit IndexInvalidator(IniFile& ini) : ini(ini) {}
    // Runs on every return path of a change, after the lines have moved, so an index built during
    // the change is dropped and never used with stale line positions.
    ~IndexInvalidator() { ini.invalidateIndex(); }
    IniFile& ini;
};

void IniFile::buildIndex() const
{
    m_headers.clear();
    m_firstHeader.clear();
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        if (const auto name = sectionOf(m_lines[i].text)) {
            // try_emplace keeps the first header with a name, so a repeated section is never found
            // by name; its header still ends the range of the section before it.
            m_firstHeader.try_emplace(foldCase(*name), m_headers.size());
            m_headers.push_back(i);
        }
    }
    m_indexValid = true;
}

std::optional<IniFile::SectionRange> IniFile::findSection(std::string_view section) const
{
    if (!m_indexValid) {
        buildIndex();
    }
    // Names are looked up as the lines give them: without blanks around them.
    const auto it = m_firstHeader.find(foldCase(trim(section)));
    if (it == m_firstHeader.end()) {
        return std::nullopt;
    }
    const std::size_t k = it->second;
    const std::size_t end = k + 1 < m_headers.size() ? m_headers[k + 1] : m_lines.size();
    return SectionRange{m_headers[k], end};
}

std::optional<std::size_t> IniFile::findKey(const SectionRange& range, std::string_view key) const
{
    // Lines before the first header belong to no section and are never searched.
    for (std::size_t i = range.header + 1; i < range.end; ++i) {
        const auto kv = keyOf(m_lines[i].text);
        if (kv && equalsIgnoreCase(kv->key, trim(key))) {
            return i;
        }
    }
    return std::nullopt;
}

std::optional<std::string> IniFile::value(std::string_view section, std::string_view key) const
{
    const auto range = findSection(section);
    if (!range) {
        return std::nullopt;
    }
    const auto index = findKey(*range, key);
    if (!index) {
        return std::nullopt;
    }
    return unquote(keyOf(m_lines[*index].text)->value);
}

bool IniFile::hasSection(std::string_view section) const { return findSection(section).has_value(); }

std::vector<std::string> IniFile::sectionNames() const
{
    std::vector<std::string> names;
    for (const auto& line : m_lines) {
        // Lists every header in file order, repeats included, without going through the index.
        if (const auto name = sectionOf(line.text)) {
            names.emplace_back(*name);
        }
    }
    return names;
}

std::vector<std::string> IniFile::keyNames(std::string_view section) const
{
    std::vector<std::string> names;
    if (const auto range = findSection(section)) {
        for (std::size_t i = range->header + 1; i < range->end; ++i) {
            // A key repeated in the section is listed each time it occurs.
            if (const auto kv = keyOf(m_lines[i].text)) {
                names.emplace_back(kv->key);
            }
        }
    }
    return names;
}

int IniFile::readInt(std::string_view section, std::string_view key, int def) const
{
    const auto text = value(section, key);
    if (!text) {
        return def;
    }
    std::string_view s = *text;
    bool negative = false;
    if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    long long v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') {
            break;
        }
        // Capping at INT_MAX + 1 keeps v from overflowing on long digit runs and still lets
        // "-2147483648" reach INT_MIN. Example: "99999999999" stops at 2147483648 and the clamp
        // gives INT_MAX; with a minus sign it gives INT_MIN.
        v = std::min<long long>(v * 10 + (c - '0'), static_cast<long long>(INT_MAX) + 1);
    }
    if (negative) {
        v = -v;
    }
    return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
}

std::string IniFile::readString(std::string_view section, std::string_view key, std::string_view def,
                                std::size_t bufferSize) const
{
    // Returning early keeps bufferSize - 1 from wrapping to the largest size_t.
    if (bufferSize == 0) {
        return {};
    }
    const auto text = value(section, key);
    std::string result = text ? *text : std::string(def);
    // Example: bufferSize 4 keeps "abc" of "abcdef", leaving room for the terminating zero a
    // Windows buffer needs.
    if (result.size() > bufferSize - 1) {
        result.resize(bufferSize - 1);
    }
    return result;
}

bool IniFile::readStruct(std::string_view section, std::string_view key, std::span<std::uint8_t> out) const
{
    const auto text = value(section, key);
    // decodeStruct fills out only after its length, digit and checksum checks pass, so a missing
    // or bad value leaves out as it was.
    return text && decodeStruct(*text, out);
}

void IniFile::ensureLastLineEnded()
{
    // Without an ending on the last line, an appended line would join it in bytes() and in the
    // next parse.
    if (!m_lines.empty() && m_lines.back().eol.empty()) {
        m_lines.back().eol = "\r\n";
    }
}

bool IniFile::writeString(std::string_view section, std::string_view key, std::string_view value)
{
    if (!fitsOnOneLine(section) || !fitsOnOneLine(key) || !fitsOnOneLine(value) || !readsBackAsSection(section) ||
        !readsBackAsKey(key)) {
        // The checks come before any change, so false leaves the document untouched.
        return false;
    }
    const std::string stored = storedValue(value);
    // Declared before findSection so the index built for this lookup is dropped on every return
    // below, after the lines change.
    const IndexInvalidator invalidate(*this);
    auto range = findSection(section);
    if (!range) {
        ensureLastLineEnded();
        // A new section goes at the end of the file, followed by its key line.
        m_lines.push_back({joined("[", section, "]"), "\r\n"});
        m_lines.push_back({joined(key, "=", stored), "\r\n"});
        return true;
    }
    if (const auto index = findKey(*range, key)) {
        // Keep the key as the file spells it.
        const auto kv = keyOf(m_lines[*index].text);
        // Only the text is replaced; the line keeps its own ending.
        m_lines[*index].text = joined(kv->key, "=", stored);
        return true;
    }
    // After the last non-blank line of the section.
    std::size_t at = range->end;
    // Blank lines (empty or only spaces and tabs) at the end of a section stay after the new key,
    // as a gap before the next header. Example: header at 3, key at 4, blank at 5 and next header
    // at 6 give at = 5.
    while (at > range->header + 1 && trim(m_lines[at - 1].text).empty()) {
        --at;
    }
    // Adding after the last line of the file needs that line ended first.
    if (at == m_lines.size()) {
        ensureLastLineEnded();
    } else if (m_lines[at - 1].eol.empty()) {
        m_lines[at - 1].eol = "\r\n";
    }
    m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(at), Line{joined(key, "=", stored), "\r\n"});
    return true;
}

bool IniFile::writeInt(std::string_view section, std::string_view key, long long value)
{
    char buffer[24];
    // 24 bytes hold any long long in decimal (at most 20 characters with the sign), so to_chars
    // has room here.
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return writeString(section, key, std::string_view(buffer, static_cast<std::size_t>(end - buffer)));
}

bool IniFile::writeStruct(std::string_view section, std::string_view key, std::span<const std::uint8_t> data)
{
    return writeString(section, key, encodeStruct(data));
}

void IniFile::removeKey(std::string_view section, std::string_view key)
{
    const IndexInvalidator invalidate(*this);
    if (const auto range = findSection(section)) {
        // Only the first matching key line goes; a repeat later in the section then becomes the
        // one value finds.
        if (const auto index = findKey(*range, key)) {
            m_lines.erase(m_lines.begin() + static_cast<std::ptrdiff_t>(*index));
        }
    }
}

void IniFile::removeSection(std::string_view section)
{
    const IndexInvalidator invalidate(*this);
    if (const auto range = findSection(section)) {
        // Removes the header and every line up to the next header, comments and blank lines
        // included; a later section of the same name stays.
        m_lines.erase(m_lines.begin() + static_cast<std::ptrdiff_t>(range->header),
                      m_lines.begin() + static_cast<std::ptrdiff_t>(range->end));
    }
}

std::string encodeStruct(std::span<const std::uint8_t> data)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(data.size() * 2 + 2);
    // Only the low 8 bits of sum are used, and unsigned wrap-around keeps them right however much
    // data there is.
    unsigned sum = 0;
    auto put = [&](std::uint8_t b) {
        text += digits[b >> 4];
        text += digits[b & 15];
    };
    for (std::uint8_t b : data) {
        put(b);
        sum += b;
    }
    // Example: bytes 01 FF give "01FF", and the checksum (0x01 + 0xFF) & 0xFF = 0x00 makes the
    // text "01FF00".
    put(static_cast<std::uint8_t>(sum & 0xFF));
    return text;
}

bool decodeStruct(std::string_view text, std::span<std::uint8_t> out)
{
    // Two hex digits per byte plus two for the checksum: a two-byte out needs exactly six
    // characters.
    if (text.size() != out.size() * 2 + 2) {
        return false;
    }
    // Decoding into a separate buffer keeps out unchanged when a digit or the checksum is wrong.
    std::vector<std::uint8_t> bytes(out.size() + 1);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Lower-case hex digits are accepted too, though encodeStruct writes upper case.
        const int hi = hexDigit(text[2 * i]);
        const int lo = hexDigit(text[2 * i + 1]);
        if (hi < 0 || lo < 0) {
            return false;
        }
        bytes[i] = static_cast<std::uint8_t>(hi * 16 + lo);
    }
    unsigned sum = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        sum += bytes[i];
    }
    if ((sum & 0xFF) != bytes.back()) {
        return false;
    }
    std::copy(bytes.begin(), bytes.end() - 1, out.begin());
    return true;
}

}  // namespace platform
