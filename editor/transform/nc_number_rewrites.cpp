// The transforms that rewrite the number after a word one word at a time: feed and
// spindle scaling, translation and mirroring.

#include "editor/transform/line_rebuild.h"
#include "editor/transform/nc_line_scan.h"
#include "editor/transform/nc_text_transform.h"
#include "editor/transform/scaled_number.h"

#include "nc/function_code.h"

#include <optional>

namespace editor {

TextError CNcTextTransform::ScaleFeed(bool byPercent, bool addZero, int percent, int value)
{
    // addZero only picks the style that is passed on, and WholeNumberText and ScaleNumberText
    // decide what that style writes.
    return scaleWord(nc::kAddrFeed, byPercent, percent, value, addZero ? ScaledStyle::FeedAddZero : ScaledStyle::Feed);
}

TextError CNcTextTransform::ScaleSpindle(bool byPercent, int percent, int value)
{
    return scaleWord(nc::kAddrSpindleSpeed, byPercent, percent, value, ScaledStyle::Spindle);
}

TextError CNcTextTransform::scaleWord(int kind, bool byPercent, int percent, int value, ScaledStyle style)
{
    // An empty word means the table defines none for this kind, so the program is left as it is.
    const std::string& w = word(kind);
    if (!hasTables() || w.empty()) {
        return TextError::None;
    }
    const char point = m_decimalComma ? ',' : '.';
    // The fixed replacement is formatted once and used for every matched word when byPercent is
    // false.
    const std::string newValue = WholeNumberText(value, style, point);
    CNcLineScan scan(m_decimalComma);
    return rewriteLines([&](int, std::string_view line, std::string& out) {
        // A line without the word's last byte cannot have the word end anywhere in it, so the scan
        // and rebuild are skipped.
        if (line.find(w.back()) == std::string_view::npos) {
            return false;
        }
        scan.Reset(line);
        CLineRebuild rebuild(line, out);
        std::size_t p = 0;
        while (p < line.size()) {
            p = scan.NextTokenEnd(p);
            if (!scan.EndsWithWordAt(w, p)) {
                continue;
            }
            const std::optional<NcNumber> number = scan.ParseNumber(p);
            if (!number) {
                continue;
            }
            if (!byPercent) {
                // The range starts at p, after the word, so the word stays; a space between word
                // and number is replaced along with the number.
                rebuild.Replace(p, number->end, newValue);
            } else if (const auto scaled = ScaleNumberText(scan.NumberRun(p), percent, style, point)) {
                rebuild.Replace(p, number->end, *scaled);
            }
            p = number->end;
        }
        return rebuild.Finish();
    });
}

TextError CNcTextTransform::Translate(const NcNumberFormat& format, float dx, float dy, float dz)
{
    if (!hasTables()) {
        return TextError::None;
    }
    struct Axis {
        const std::string* word;
        float offset;
    };
    std::vector<Axis> axes;
    // Only axes with a word and a non-zero offset are kept, so an axis with offset 0 keeps its
    // text byte for byte, and with no such axis the program is untouched.
    for (const Axis axis : {Axis{&word(nc::kAddrX), dx}, Axis{&word(nc::kAddrY), dy}, Axis{&word(nc::kAddrZ), dz}}) {
        if (!axis.word->empty() && axis.offset != 0.0f) {
            axes.push_back(axis);
        }
    }
    if (axes.empty()) {
        return TextError::None;
    }
    CNcLineScan scan(m_decimalComma);
    std::string piece;
    return rewriteLines([&](int, std::string_view line, std::string& out) {
        scan.Reset(line);
        CLineRebuild rebuild(line, out);
        std::size_t p = 0;
        while (p < line.size()) {
            p = scan.NextTokenEnd(p);
            // The first axis whose word ends at p wins and the loop breaks; if no number can be
            // read, the scan goes on from p.
            for (const Axis& axis : axes) {
                if (!scan.EndsWithWordAt(*axis.word, p)) {
                    continue;
                }
                if (const std::optional<NcNumber> number = scan.ParseNumber(p)) {
                    formatNumber(piece, number->value + axis.offset, format);
                    rebuild.Replace(p, number->end, piece);
                    p = number->end;
                }
                break;
            }
        }
        return rebuild.Finish();
    });
}

TextError CNcTextTransform::Mirror(const NcNumberFormat& format, int axis, float x, float y)
{
    if (!hasTables() || (axis != 0 && axis != 1)) {
        return TextError::None;
    }
    // Each arc direction takes the address table's word when there is one, otherwise the code of
    // the first instruction row with the arc function; EndsWithWordAt refuses an empty one.
    const std::string_view clockwise =
        word(nc::kAddrArcClockwise).empty() ? FindInstructionCode(nc::kFnCwArc) : word(nc::kAddrArcClockwise);
    const std::string_view counterClockwise = word(nc::kAddrArcCounterClockwise).empty()
                                                  ? FindInstructionCode(nc::kFnCcwArc)
                                                  : word(nc::kAddrArcCounterClockwise);
    const std::string& coordinate = word(axis == 0 ? nc::kAddrX : nc::kAddrY);
    const std::string& centre = word(axis == 0 ? nc::kAddrCentreX : nc::kAddrCentreY);
    const float plane = axis == 0 ? x : y;
    CNcLineScan scan(m_decimalComma);
    std::string piece;
    return rewriteLines([&](int, std::string_view line, std::string& out) {
        scan.Reset(line);
        CLineRebuild rebuild(line, out);
        std::size_t p = 0;
        while (p < line.size()) {
            p = scan.NextTokenEnd(p);
            // Counter-clockwise is tested first and the loop then continues, so a token end swaps
            // one arc word at most and the swapped text is never tested again.
            if (scan.EndsWithWordAt(counterClockwise, p)) {
                rebuild.Replace(p - counterClockwise.size(), p, clockwise);
                continue;
            }
            if (scan.EndsWithWordAt(clockwise, p)) {
                rebuild.Replace(p - clockwise.size(), p, counterClockwise);
                continue;
            }
            const bool isCoordinate = scan.EndsWithWordAt(coordinate, p);
            if (!isCoordinate && !scan.EndsWithWordAt(centre, p)) {
                continue;
            }
            const std::optional<NcNumber> number = scan.ParseNumber(p);
            if (!number) {
                continue;
            }
            // Relative arc centres are vectors: mirroring only turns their direction.
            const float mirrored =
                isCoordinate || m_arcCentreAbsolute ? 2 * plane - number->value : -number->value;
            // Mirroring X at 10 turns X3 into 2*10-3 = 17; the centre word I3 becomes -3 when
            // centres are relative and 17 when they are absolute.
            formatNumber(piece, mirrored, format);
            rebuild.Replace(p, number->end, piece);
            p = number->end;
        }
        return rebuild.Finish();
    });
}

}  // namespace editor
