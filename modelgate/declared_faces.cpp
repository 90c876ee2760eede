#include "modelgate/declared_faces.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace modelgate {
namespace {

// IGES fixed-column lines: eight fields of eight columns, the section letter in column 73.
constexpr std::size_t kIgesFieldWidth = 8;
constexpr std::size_t kIgesSectionColumn = 72;
constexpr std::size_t kIgesStatusField = 8;        // first directory line: blank, subordinate, use, hierarchy
constexpr std::size_t kIgesSubordinateOffset = 2;  // two digits inside the status field
constexpr std::size_t kIgesDataColumns = 64;       // parameter data before the pointer back to the entry
constexpr std::size_t kIgesBackPointerColumn = 65;
constexpr std::size_t kIgesBackPointerWidth = 7;

// Face entities, transferred as one face each wherever they stand.
constexpr std::array<int, 3> kIgesFaceTypes = {143, 144, 510};
// Parametric surfaces: one face each when no other entity uses them as its surface (a group
// that lists them, a logical dependence, still gives each its face).
constexpr std::array<int, 6> kIgesSurfaceTypes = {114, 118, 120, 122, 128, 140};

template <std::size_t N>
bool isOneOf(int type, const std::array<int, N>& types)
{
    return std::find(types.begin(), types.end(), type) != types.end();
}

// A right-justified number in a fixed field; -1 for blank or garbled.
int fieldNumber(std::string_view field)
{
    const std::size_t first = field.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        return -1;
    }
    field.remove_prefix(first);
    field = field.substr(0, field.find(' '));
    int value = 0;
    const auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), value);
    return ec == std::errc() && end == field.data() + field.size() ? value : -1;
}

// The type number that opens an entity's parameter data (digits up to the delimiter).
int leadingNumber(std::string_view data)
{
    const std::size_t first = data.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        return -1;
    }
    int value = 0;
    const auto [end, ec] = std::from_chars(data.data() + first, data.data() + data.size(), value);
    return ec == std::errc() && end != data.data() + first ? value : -1;
}

std::string_view igesField(std::string_view line, std::size_t field)
{
    return line.substr(std::min(line.size(), field * kIgesFieldWidth), kIgesFieldWidth);
}

struct IgesEntry {
    bool face = false;
    bool surface = false;
    bool standsAlone = false;  // no other entity holds it as a part of its own
};

void noteIgesType(IgesEntry& entry, int type)
{
    entry.face = entry.face || isOneOf(type, kIgesFaceTypes);
    entry.surface = entry.surface || isOneOf(type, kIgesSurfaceTypes);
}

// STEP entity names. Shells and face sets list faces only, bare or oriented.
constexpr std::array<std::string_view, 2> kStepFaceNames = {"ADVANCED_FACE", "FACE_SURFACE"};
constexpr std::string_view kStepOrientedFace = "ORIENTED_FACE";
constexpr std::array<std::string_view, 3> kStepFaceListNames = {"CLOSED_SHELL", "OPEN_SHELL", "CONNECTED_FACE_SET"};
constexpr std::size_t kStepReadBytes = std::size_t{1} << 16;

bool isStepFace(std::string_view name)
{
    return std::find(kStepFaceNames.begin(), kStepFaceNames.end(), name) != kStepFaceNames.end();
}

bool isNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; }

bool isBlank(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }

// What ends a record, or opens a text or a comment inside it.
bool isStepMark(char c) { return c == ';' || c == '\'' || c == '/'; }

// Reads the instance records of a STEP file with their strings emptied and their blanks and
// comments taken out, and sorts out what they say about faces. A record's text is kept only
// as far as it matters: its name, and the whole of a shell or a complex record.
class StepFaceScan {
public:
    void feed(std::string_view text)
    {
        std::size_t i = 0;
        while (i < text.size()) {
            // Most of a file is records of no interest and the texts inside them: only the
            // marks that end these are looked at, and the rest is kept a run at a time.
            if (m_state == State::String) {
                i = std::min(text.find('\'', i), text.size());
            } else if (m_state == State::Record && m_keep == Keep::Nothing) {
                while (i < text.size() && !isStepMark(text[i])) {
                    ++i;
                }
            } else if (m_state == State::Record) {
                std::size_t run = i;
                while (run < text.size() && !isStepMark(text[run]) && text[run] != '(' && !isBlank(text[run])) {
                    ++run;
                }
                m_record.append(text.data() + i, run - i);
                i = run;
            }
            if (i < text.size()) {
                take(text[i++]);
            }
        }
    }

    int declaredFaces()
    {
        for (std::vector<std::uint64_t>* ids : {&m_faces, &m_oriented, &m_members}) {
            std::sort(ids->begin(), ids->end());
            ids->erase(std::unique(ids->begin(), ids->end()), ids->end());
        }
        std::size_t faces = m_faces.size();
        for (const std::uint64_t member : m_members) {
            const bool known = std::binary_search(m_faces.begin(), m_faces.end(), member) ||
                               std::binary_search(m_oriented.begin(), m_oriented.end(), member);
            faces += known ? 0 : 1;
        }
        return static_cast<int>(std::min<std::size_t>(faces, std::numeric_limits<int>::max()));
    }

private:
    enum class State { Record, String, CommentStart, Comment, CommentEnd };
    enum class Keep { Name, Whole, Nothing };

    void take(char c)
    {
        switch (m_state) {
        case State::String:
            if (c == '\'') {
                keep(c);  // a doubled quote inside the text reopens it at once
                m_state = State::Record;
            }
            return;
        case State::CommentStart:
            if (c == '*') {
                m_state = State::Comment;
                return;
            }
            keep('/');
            m_state = State::Record;
            break;
        case State::Comment:
            m_state = c == '*' ? State::CommentEnd : State::Comment;
            return;
        case State::CommentEnd:
            m_state = c == '/' ? State::Record : c == '*' ? State::CommentEnd : State::Comment;
            return;
        case State::Record:
            break;
        }
        if (c == ';') {
            endRecord();
        } else if (c == '\'') {
            keep(c);
            m_state = State::String;
        } else if (c == '/') {
            m_state = State::CommentStart;
        } else if (!isBlank(c)) {
            keep(c);
        }
    }

    void keep(char c)
    {
        if (m_keep == Keep::Nothing) {
            return;
        }
        if (m_keep == Keep::Name && c == '(') {
            decide();
            if (m_keep == Keep::Nothing) {
                return;
            }
        }
        m_record.push_back(c);
    }

    // At the first parenthesis of "#12=NAME(" or of the complex "#12=(": a face or an oriented
    // face is noted by its name alone; a shell, a face set and a complex record are kept whole.
    // Header records have no '#'.
    void decide()
    {
        m_keep = Keep::Nothing;
        const std::string_view record = m_record;
        if (record.size() < 2 || record.front() != '#') {
            return;
        }
        const auto [end, ec] = std::from_chars(record.data() + 1, record.data() + record.size(), m_id);
        const std::size_t at = static_cast<std::size_t>(end - record.data());
        if (ec != std::errc() || at >= record.size() || record[at] != '=') {
            return;
        }
        const std::string_view name = record.substr(at + 1);
        if (isStepFace(name)) {
            m_faces.push_back(m_id);
        } else if (name == kStepOrientedFace) {
            m_oriented.push_back(m_id);
        } else if (name.empty() ||
                   std::find(kStepFaceListNames.begin(), kStepFaceListNames.end(), name) != kStepFaceListNames.end()) {
            m_record.erase(0, at + 1);
            m_keep = Keep::Whole;
        }
    }

    void endRecord()
    {
        if (m_keep == Keep::Whole) {
            const std::string_view body = m_record;
            if (body.front() == '(') {
                if (complexHoldsFace(body)) {
                    m_faces.push_back(m_id);
                }
            } else {
                collectMembers(body.substr(body.find('(')));
            }
        }
        m_record.clear();
        m_keep = Keep::Name;
    }

    // The names of a complex record's parts stand at its first depth of parentheses.
    static bool complexHoldsFace(std::string_view body)
    {
        int depth = 0;
        for (std::size_t i = 0; i < body.size(); ++i) {
            const char c = body[i];
            if (c == '(') {
                ++depth;
            } else if (c == ')') {
                --depth;
            } else if (c == '\'') {
                i = std::min(body.find('\'', i + 1), body.size());
            } else if (depth == 1 && isNameChar(c) && (i == 0 || !isNameChar(body[i - 1]))) {
                std::size_t end = i;
                while (end < body.size() && isNameChar(body[end])) {
                    ++end;
                }
                if (isStepFace(body.substr(i, end - i))) {
                    return true;
                }
                i = end - 1;
            }
        }
        return false;
    }

    void collectMembers(std::string_view parameters)
    {
        for (std::size_t at = parameters.find('#'); at != std::string_view::npos; at = parameters.find('#', at + 1)) {
            std::uint64_t member = 0;
            if (std::from_chars(parameters.data() + at + 1, parameters.data() + parameters.size(), member).ec ==
                std::errc()) {
                m_members.push_back(member);
            }
        }
    }

    State m_state = State::Record;
    Keep m_keep = Keep::Name;
    std::uint64_t m_id = 0;
    std::string m_record;
    std::vector<std::uint64_t> m_faces;
    std::vector<std::uint64_t> m_oriented;
    std::vector<std::uint64_t> m_members;
};

}  // namespace

int countDeclaredIgesFaces(std::istream& in)
{
    std::vector<IgesEntry> entries;
    bool secondLine = false;
    int previousEntry = 0;
    std::string text;
    while (std::getline(in, text)) {
        const std::string_view line = text;
        if (line.size() <= kIgesSectionColumn) {
            continue;
        }
        const char section = line[kIgesSectionColumn];
        if (section == 'D') {
            // Entries are told apart by their place, not their sequence numbers, which damage
            // may have changed.
            if (!secondLine) {
                IgesEntry& entry = entries.emplace_back();
                const std::string_view status = igesField(line, kIgesStatusField);
                const int subordinate =
                    status.size() == kIgesFieldWidth ? fieldNumber(status.substr(kIgesSubordinateOffset, 2)) : -1;
                entry.standsAlone = subordinate >= 0 && subordinate % 2 == 0;  // not physically dependent
            }
            noteIgesType(entries.back(), fieldNumber(igesField(line, 0)));
            secondLine = !secondLine;
        } else if (section == 'P') {
            // Every line of an entity's parameters points back to its entry; the type number
            // leads the first of them.
            const int entry = fieldNumber(line.substr(kIgesBackPointerColumn, kIgesBackPointerWidth));
            const std::size_t index = entry > 0 ? static_cast<std::size_t>(entry - 1) / 2 : entries.size();
            if (entry != previousEntry && index < entries.size()) {
                noteIgesType(entries[index], leadingNumber(line.substr(0, kIgesDataColumns)));
            }
            previousEntry = entry;
        }
    }
    int faces = 0;
    for (const IgesEntry& entry : entries) {
        faces += entry.face || (entry.surface && entry.standsAlone) ? 1 : 0;
    }
    return faces;
}

int countDeclaredStepFaces(std::istream& in)
{
    StepFaceScan scan;
    std::string buffer(kStepReadBytes, '\0');
    while (in) {
        in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        scan.feed(std::string_view(buffer.data(), static_cast<std::size_t>(in.gcount())));
    }
    return scan.declaredFaces();
}

}  // namespace modelgate
