/*
 * Interprets a G-code program without a controller definition, turning each line's words into
 * moves for the MotionEmitter. Run first calls findStartHeight, which needs a value on the axis
 * normal to the plane before any move can start. It then passes each line through forEachWord,
 * applying G codes to modal state and axis values to each axis's previous and current coordinates.
 * After a line's words, any axis given on it makes emitLine send a rapid, feed, arc or expanded
 * drilling cycle; M6 with a tool sends a tool change first. The pacer is asked before every line,
 * and at the end m_pathKind is set from arcs met or from the share of Z letters.
 */
#include "nc/builtin_pass.h"

#include "nc/byte_scan.h"
#include "nc/number_text.h"
#include "nc/run_pacer.h"

#include <algorithm>
#include <cmath>

namespace nc {
namespace {


// Any of these bytes ends the reading of a line; nothing after it gives words.
bool endsReading(char c) { return c == '(' || c == ')' || c == '/' || c == ';'; }

bool isWordLetter(char c)
{
    switch (c) {
    // Only these letters start a word; any other byte is skipped.
    case 'G': case 'X': case 'Y': case 'Z': case 'R': case 'I': case 'J': case 'K': case 'F': case 'T': case 'M':
        return true;
    default:
        return false;
    }
}

// G, T and M take integers, so their number text stops at a sign, point or comma.
bool isIntegerLetter(char c) { return c == 'G' || c == 'T' || c == 'M'; }

bool inNumberText(char letter, char c)
{
    // Spaces stay inside a number text, so "X 1.5" gives the text " 1.5".
    if (isDigit(c) || c == ' ') {
        return true;
    }
    return !isIntegerLetter(letter) && (c == '+' || c == '-' || c == '.' || c == ',');
}

}  // namespace

BuiltinPass::BuiltinPass(MotionEmitter& emitter, const RunSettings& settings, double)
    : m_emitter(emitter), m_settings(settings)
{
}

// Calls onWord(letter, number text) for each word letter followed by a number text, up
// to the end of the line or a byte that ends its reading; onWord returns false to stop.
template <class OnWord>
void BuiltinPass::forEachWord(std::string_view line, OnWord&& onWord)
{
    line = line.substr(0, line.find('\0'));
    std::size_t i = 0;
    while (i < line.size()) {
        const char raw = line[i];
        if (endsReading(raw)) {
            return;
        }
        // Lower-case letters count as their upper-case forms.
        const char letter = (raw >= 'a' && raw <= 'z') ? static_cast<char>(raw - 'a' + 'A') : raw;
        ++i;
        if (!isWordLetter(letter)) {
            continue;
        }
        const std::size_t start = i;
        while (i < line.size() && inNumberText(letter, line[i])) {
            ++i;
        }
        std::string_view text = line.substr(start, i - start);
        // With a decimal comma, the text is copied into m_number with commas turned into points.
        // The view then points into m_number and holds only until the next word.
        if (m_settings.decimalComma && text.find(',') != std::string_view::npos) {
            m_number.assign(text);
            std::replace(m_number.begin(), m_number.end(), ',', '.');
            text = m_number;
        }
        if (!onWord(letter, text)) {
            return;
        }
    }
}

bool BuiltinPass::findStartHeight(const ProgramLines& lines)
{
    int plane = kPlaneXY;
    MissingStartValue missing;
    // The start axis is the one normal to the plane in effect: Z for XY, Y for ZX and X for YZ,
    // following the G17 to G19 codes met so far.
    auto startAxis = [&plane] { return plane == kPlaneXY ? 2 : plane == kPlaneZX ? 1 : 0; };
    for (std::size_t n = 0, count = lines.Count(); n < count; ++n) {
        bool found = false;
        int skippedBy = 0;  // G91 or G28 met: the rest of the line gives nothing
        forEachWord(lines.Line(n), [&](char letter, std::string_view text) {
            if (text.empty()) {
                return true;
            }
            const bool axisLetter = letter == 'X' || letter == 'Y' || letter == 'Z';
            missing.axisWords = missing.axisWords || axisLetter;
            if (skippedBy != 0) {
                // Only the first skipped start-axis word is kept, with the code that skipped it,
                // for the missing-start report.
                if (letter == "XYZ"[startAxis()] && missing.skippedLine < 0) {
                    missing.skippedLine = static_cast<int>(n);
                    missing.skippedBy = skippedBy;
                }
                return true;
            }
            if (letter == 'G') {
                const std::optional<int> g = ParseLeadingInt(text);
                if (g == 28 || g == 91) {
                    skippedBy = *g;
                    return true;
                }
                if (g == 17 || g == 18 || g == 19) {
                    plane = *g == 17 ? kPlaneXY : *g == 18 ? kPlaneZX : kPlaneYZ;
                }
                return true;
            }
            const int axis = startAxis();
            if (letter == "XYZ"[axis]) {
                if (const std::optional<float> v = ParseLeadingFloat(text)) {
                    // Previous and current are both set so that the first move starts from this
                    // value. Returning false ends this line's words.
                    m_axes[axis].previous = m_axes[axis].current = *v;
                    found = true;
                    return false;
                }
            }
            return true;
        });
        if (found) {
            return true;
        }
    }
    // On failure, the axis named is the one for the plane in effect after the last line.
    missing.axis = "XYZ"[startAxis()];
    m_missingStart = missing;
    return false;
}

void BuiltinPass::applyG(int code, bool& stopLine)
{
    Axis& z = m_axes[2];
    // Leaving a drilling cycle puts Z back at the initial height after G98, or at the R plane
    // after G99.
    auto leaveCycle = [&] {
        if (m_mode == 5) {
            z.current = z.previous = m_returnToInitial ? m_initialHeight : m_rPlane;
        }
    };
    switch (code) {
    // G28 makes Run stop reading the rest of the line.
    case 28: stopLine = true; break;
    case 0: case 1: case 2: case 3:
        leaveCycle();
        m_mode = code;
        break;
    case 98: m_returnToInitial = true; break;
    case 99: m_returnToInitial = false; break;
    // Entering a cycle stores the current Z as the initial height, and m_newBlock makes the first
    // hole start from it. A cycle code met inside a cycle keeps the first height.
    case 73: case 74: case 76: case 81: case 82: case 83: case 84: case 85: case 86: case 87: case 88: case 89:
        if (m_mode != 5) {
            m_initialHeight = z.current;
            m_mode = 5;
            m_newBlock = true;
        }
        break;
    case 80:
        if (m_mode == 5) {
            leaveCycle();
            m_mode = 0;
        }
        break;
    case 90: m_absolute = true; break;
    case 91: m_absolute = false; break;
    case 17: m_plane = kPlaneXY; break;
    case 18: m_plane = kPlaneZX; break;
    case 19: m_plane = kPlaneYZ; break;
    default: break;
    }
}

void BuiltinPass::applyAxis(Axis& axis, float value, bool isZ)
{
    // state 0 means never given, 1 means known from an earlier line, and 2 means given on this
    // line. An incremental Z inside a cycle is measured from the R plane: R plane 5 and Z-10 give
    // -5.
    const bool holeBottom = axis.state != 0 && isZ && !m_absolute && m_mode == 5;
    const float next = axis.state == 0 || m_absolute ? value : (holeBottom ? m_rPlane : axis.current) + value;
    // A sum beyond the float range is no number, as a word beyond it is: the word is ignored.
    if (!std::isfinite(next)) {
        return;
    }
    // An axis's first value is taken as is, even in incremental mode, and previous equals it, so
    // it implies no move.
    if (axis.state == 0) {
        axis.previous = value;
    } else if (!holeBottom) {
        axis.previous = axis.current;
    }
    axis.current = next;
    // Held at 2 until Run lowers it to 1 after the line.
    axis.state = std::min(axis.state + 1, 2);
}

bool BuiltinPass::emitLine(int line)
{
    Point3f p{m_axes[0].previous, m_axes[1].previous, m_axes[2].previous};
    const Point3f q{m_axes[0].current, m_axes[1].current, m_axes[2].current};
    switch (m_mode) {
    case 0: return m_emitter.AddRapidMove(p, q, line);
    case 1: return m_emitter.AddFeedMove(p, q, m_feed, line);
    case 2:
    case 3: {
        // 1 marks that an arc was met; Run then keeps this kind.
        m_pathKind = 1;
        ArcRequest arc;
        arc.clockwise = m_mode == 2;
        arc.plane = m_plane;
        // The radius form is used unless I, J or K came without R on this line.
        arc.radiusForm = !(m_centreGiven && !m_radiusGiven);
        arc.radius = m_radius;
        arc.i = m_i;
        arc.j = m_j;
        arc.k = m_k;
        arc.feed = m_feed;
        arc.invalidRadiusArcQuestion = kInvalidArcQuestion;
        return m_emitter.AddArc(p, q, arc, line);
    }
    case 5: return emitCycle(line);
    default: return true;
    }
}

bool BuiltinPass::emitCycle(int line)
{
    // A zero feed is asked about only when grammar checking is on; a refusal stops the run.
    if (m_feed == 0.0f && m_settings.checkGrammar && !m_emitter.Ask(kFeedZeroQuestion, line)) {
        return false;
    }
    Point3f p{m_axes[0].previous, m_axes[1].previous, m_axes[2].previous};
    const Point3f q{m_axes[0].current, m_axes[1].current, m_axes[2].current};
    // The first hole after entering a cycle starts at the initial height, and later ones at the
    // last retract. After G99 with R plane 5 and initial height 50, the first hole starts at 50
    // and the next at 5.
    const float startHeight = m_newBlock ? m_initialHeight : m_lastRetract;
    m_newBlock = false;
    if (!m_emitter.PrepareMove(p)) {
        return false;
    }
    const Point3f above{q.x, q.y, startHeight};
    // A rapid across at the start height is made only when X or Y changes.
    if (p.x != q.x || p.y != q.y) {
        m_emitter.AppendLine(kItemRapid, {p.x, p.y, startHeight}, above, 0.0f, line, true);
    }
    // G98 retracts to the initial height, and G99 to the R plane.
    const float retract = m_returnToInitial ? m_initialHeight : m_rPlane;
    m_emitter.AppendLine(kItemCycleFeed, above, q, m_feed, line);
    m_emitter.AppendLine(kItemCycleFeed, q, {q.x, q.y, retract}, m_feed, line);
    // The next move starts at the retract height, while the current Z still holds the hole bottom.
    m_axes[2].previous = retract;
    m_lastRetract = retract;
    return true;
}

bool BuiltinPass::Run(const ProgramLines& lines, RunPacer& pacer)
{
    // Only the per-run results reset; axis values and modal state carry over from any earlier run.
    m_pathKind = 0;
    m_missingStart.reset();
    // Without a start height nothing is emitted, and m_missingStart tells what was missing.
    if (!findStartHeight(lines)) {
        return false;
    }
    if (!m_emitter.AddStartMatrix(PathMatrix{})) {
        return false;
    }
    const std::size_t count = lines.Count();
    pacer.Begin(count);
    for (std::size_t n = 0; n < count; ++n) {
        if (!pacer.BeforeLine(n)) {
            return false;
        }
        const int line = static_cast<int>(n);
        // Arc centre offsets and the choice between R and IJK hold only for their own line.
        m_i = m_j = m_k = 0;
        m_centreGiven = m_radiusGiven = false;
        forEachWord(lines.Line(n), [&](char letter, std::string_view text) {
            if (letter == 'Z') {
                // Every Z letter counts toward the path kind at the end, even one without a
                // number.
                ++m_zLetters;
            }
            if (text.empty()) {
                return true;
            }
            if (isIntegerLetter(letter)) {
                const std::optional<int> value = ParseLeadingInt(text);
                if (!value) {
                    return true;
                }
                bool stop = false;
                if (letter == 'G') {
                    applyG(*value, stop);
                } else if (*value >= 0) {
                    (letter == 'T' ? m_tool : m_mCode) = *value;
                }
                // After a G28, the line's remaining words are not read.
                return !stop;
            }
            const std::optional<float> value = ParseLeadingFloat(text);
            if (!value) {
                return true;
            }
            const float v = *value;
            switch (letter) {
            case 'X': applyAxis(m_axes[0], v, false); break;
            case 'Y': applyAxis(m_axes[1], v, false); break;
            case 'Z': applyAxis(m_axes[2], v, true); break;
            case 'R':
                // R is the arc radius in modes 2 and 3 and the R plane in a cycle; a zero R is
                // ignored. In incremental mode the R plane is measured from the initial height:
                // initial height 50 and R-45 give 5.
                if (m_mode == 2 || m_mode == 3 || m_mode == 5) {
                    m_radiusGiven = true;
                    m_centreGiven = false;
                    if (v != 0.0f) {
                        m_radius = v;
                        const float plane = m_absolute ? v : m_initialHeight + v;
                        if (m_mode == 5 && std::isfinite(plane)) {
                            m_rPlane = plane;
                        }
                    }
                }
                break;
            case 'I':
            case 'J':
            case 'K':
                // Once R is given on a line, later I, J and K on that line are ignored.
                if ((m_mode == 2 || m_mode == 3) && !m_radiusGiven) {
                    m_centreGiven = true;
                    (letter == 'I' ? m_i : letter == 'J' ? m_j : m_k) = v;
                }
                break;
            case 'F':
                // A negative feed is ignored; the feed is modal.
                if (v >= 0.0f) {
                    m_feed = v;
                }
                break;
            default: break;
            }
            return true;
        });
        bool moves = false;
        // An axis known from earlier lines but not given on this one keeps its point and does not
        // move. The line moves when any axis was given on it.
        for (Axis& axis : m_axes) {
            if (axis.state == 1) {
                axis.previous = axis.current;
            }
            moves = moves || axis.state == 2;
        }
        // M6 with a known tool emits a tool change before the line's move, then clears the M code
        // so the change is sent once.
        if (m_mCode == 6 && m_tool >= 0) {
            if (!m_emitter.AddToolChange(m_tool, line, nullptr)) {
                return false;
            }
            m_mCode = -1;
        }
        if (moves && !emitLine(line)) {
            return false;
        }
        // Axes given on this line become known ones for the next line.
        for (Axis& axis : m_axes) {
            if (axis.state == 2) {
                axis.state = 1;
            }
        }
    }
    // Without arcs, the kind is 2 when Z letters are at least half the emitted items (6 of 10
    // gives 0.6), and 1 otherwise.
    if (m_pathKind != 1) {
        const int items = m_emitter.ItemCount();
        m_pathKind = items > 0 && static_cast<double>(m_zLetters) / items >= 0.5 ? 2 : 1;
    }
    // True only when the run emitted something.
    return m_emitter.ItemCount() > 0;
}

}  // namespace nc
