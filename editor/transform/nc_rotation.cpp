// Rotation of a program's XY coordinates and arc centres. Coordinates are modal, so the
// rotation follows the point from line to line: a line writes the rotated X and Y that
// changed, in the place of its first X or Y word, and drops its other X and Y words.

#include "editor/transform/line_rebuild.h"
#include "editor/transform/nc_line_scan.h"
#include "editor/transform/nc_text_transform.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>

namespace editor {
namespace {

enum WordRole { kRoleX, kRoleY, kRoleCentreX, kRoleCentreY, kRoleCount };

struct RecordedWord {
    WordRole role;
    std::size_t start;  // the word's first byte
    std::size_t end;    // after its number
};

constexpr double kNoPoint = std::numeric_limits<double>::max();
constexpr int kMaxDecimalDigits = 9;

}  // namespace

TextError CNcTextTransform::Rotate(const NcNumberFormat& format, float centreX, float centreY, float angle)
{
    const std::array<const std::string*, kRoleCount> words = {&word(nc::kAddrX), &word(nc::kAddrY),
                                                              &word(nc::kAddrCentreX), &word(nc::kAddrCentreY)};
    if (!hasTables() || std::all_of(words.begin(), words.end(), [](const std::string* w) { return w->empty(); })) {
        return TextError::None;
    }
    const double theta = static_cast<double>(angle) * std::numbers::pi / 180.0;
    const double cosT = std::cos(theta);
    const double sinT = std::sin(theta);
    const double cx = centreX;
    const double cy = centreY;
    // Rotated coordinates that moved less than the last written digit are not written.
    const double tolerance = std::pow(10.0, -std::clamp(format.decimalDigits, 0, kMaxDecimalDigits));

    // Kept from line to line: the point read (about the centre), the last rotated point,
    // the absolute arc centre read last.
    double relX = 0.0;
    double relY = 0.0;
    double lastX = kNoPoint;
    double lastY = kNoPoint;
    double absoluteI = 0.0;
    double absoluteJ = 0.0;
    bool usesSpaces = false;

    CNcLineScan scan(m_decimalComma);
    std::vector<RecordedWord> recorded;
    std::string piece;
    std::string number;
    auto appendWord = [&](WordRole role, double value) {
        if (!words[role]->empty()) {
            piece += *words[role];
            formatNumber(number, static_cast<float>(value), format);
            piece += number;
        }
    };
    return rewriteLines([&](int, std::string_view line, std::string& out) {
        usesSpaces = usesSpaces || line.find(' ') != std::string_view::npos;
        scan.Reset(line);
        recorded.clear();
        // Relative centres are the line's own; a word it leaves out is 0.
        double i = m_arcCentreAbsolute ? absoluteI : 0.0;
        double j = m_arcCentreAbsolute ? absoluteJ : 0.0;
        std::size_t p = 0;
        while (p < line.size()) {
            p = scan.NextTokenEnd(p);
            for (int role = 0; role < kRoleCount; ++role) {
                const std::string& w = *words[static_cast<std::size_t>(role)];
                if (!scan.EndsWithWordAt(w, p)) {
                    continue;
                }
                if (const std::optional<NcNumber> n = scan.ParseNumber(p)) {
                    recorded.push_back({static_cast<WordRole>(role), p - w.size(), n->end});
                    const double v = n->value;
                    switch (role) {
                    case kRoleX: relX = v - cx; break;
                    case kRoleY: relY = v - cy; break;
                    case kRoleCentreX: i = v; break;
                    default: j = v; break;
                    }
                    p = n->end;
                }
                break;
            }
        }
        if (recorded.empty()) {
            return false;
        }
        if (m_arcCentreAbsolute) {
            absoluteI = i;
            absoluteJ = j;
        }
        const double nx = relX * cosT - relY * sinT + cx;
        const double ny = relY * cosT + relX * sinT + cy;
        // A relative centre turns as a vector; an absolute one as a point about the centre.
        double ni = i * cosT - j * sinT;
        double nj = i * sinT + j * cosT;
        if (m_arcCentreAbsolute) {
            ni = (i - cx) * cosT - (j - cy) * sinT + cx;
            nj = (j - cy) * cosT + (i - cx) * sinT + cy;
        }
        CLineRebuild rebuild(line, out);
        bool coordinateWritten = false;
        bool centreWritten = false;
        for (const RecordedWord& r : recorded) {
            const bool isCoordinate = r.role == kRoleX || r.role == kRoleY;
            bool& written = isCoordinate ? coordinateWritten : centreWritten;
            if (written) {
                // A later word of the same kind: its value is in the first one's text.
                std::size_t from = r.start;
                while (from > rebuild.Copied() && line[from - 1] == ' ') {
                    --from;
                }
                rebuild.Replace(from, r.end, {});
                continue;
            }
            written = true;
            piece.clear();
            if (isCoordinate) {
                const bool writeX = std::fabs(nx - lastX) >= tolerance;
                if (writeX) {
                    appendWord(kRoleX, nx);
                }
                if (std::fabs(ny - lastY) >= tolerance) {
                    if (usesSpaces && writeX) {
                        piece += ' ';
                    }
                    appendWord(kRoleY, ny);
                }
                lastX = nx;
                lastY = ny;
            } else {
                appendWord(kRoleCentreX, ni);
                if (usesSpaces && !piece.empty()) {
                    piece += ' ';
                }
                appendWord(kRoleCentreY, nj);
            }
            rebuild.Replace(r.start, r.end, piece);
        }
        return rebuild.Finish();
    });
}

}  // namespace editor
