/*
 * Builds a run's move records. Each Add call first makes room in the recorder, then records any
 * pending coordinate transform as a matrix and an item, then appends its line or arc with an item
 * carrying the current matrix index. The box growth is computed on a copy and kept only when every
 * float is finite. Program errors become continue-or-abort questions, asked only when grammar
 * checking is on, and a storage failure shows one message and ends the run; m_spoke remembers
 * either.
 */
#include "nc/motion_emitter.h"

#include "simulate/arc_angles.h"
#include "simulate/arc_centre.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <initializer_list>
#include <string>

namespace nc {
namespace {

// v - v is 0 for every finite v and NaN for an infinity or a NaN: one sum tells all,
// without a branch per value.
bool allFinite(std::initializer_list<float> values)
{
    // Example: {1, inf} sums 0 + NaN, which compares unequal to 0, so the list is not all finite.
    float zero = 0.0f;
    for (const float v : values) {
        zero += v - v;
    }
    return zero == 0.0f;
}

bool isFinite(const PathLine& l)
{
    return allFinite({l.startX, l.startY, l.startZ, l.endX, l.endY, l.endZ, l.feed, l.angle4, l.angle5});
}

bool isFinite(const PathArc& a)
{
    return allFinite({a.startX, a.startY, a.startZ, a.endX, a.endY, a.endZ, a.centreX, a.centreY, a.centreZ, a.radius,
                      a.startAngle, a.endAngle, a.feed});
}

// An empty box holds the float limits, which are finite.
bool isFinite(const PathExtents& e) { return allFinite({e.minX, e.minY, e.minZ, e.maxX, e.maxY, e.maxZ}); }


// Only the first %d is filled, with the 1-based line; a question without %d is shown as it is.
std::string withLineNumber(std::string_view question, int line)
{
    std::string text;
    const std::size_t at = question.find("%d");
    char digits[16];
    const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, static_cast<long long>(line) + 1);
    (void)ec;
    if (at == std::string_view::npos) {
        text = question;
    } else {
        text.append(question.substr(0, at)).append(digits, end).append(question.substr(at + 2));
    }
    return text;
}

}  // namespace

// pi is narrowed to float once, so every sweep comparison in AddArc uses the same float value.
MotionEmitter::MotionEmitter(PathRecorder& records, PathExtents& extents, CoordinateTransform& transform,
                             const simulate::UnitCircleTable& circle, const RunSettings& settings,
                             platform::IUserPrompt& prompt, std::array<float, kAddressKindCount>* values, double pi)
    : m_records(records), m_extents(extents), m_transform(transform), m_circle(circle), m_settings(settings),
      m_prompt(prompt),
      m_values(values), m_pi(static_cast<float>(pi))
{
}

void MotionEmitter::SetRotaryAxes(bool has4, bool ccwPositive4, bool has5, bool ccwPositive5)
{
    m_has4 = has4;
    m_ccw4 = ccwPositive4;
    m_has5 = has5;
    m_ccw5 = ccwPositive5;
}

bool MotionEmitter::Ask(std::string_view question, int line)
{
    m_spoke = true;
    const std::string buttons[] = {std::string(kContinueButton), std::string(kAbortButton)};
    // Button 0 is the continue button, so true means the user chose to go on; callers return false
    // on any other answer.
    return m_prompt.choose(withLineNumber(question, line), platform::MessageIcon::Question, buttons, 1) == 0;
}

bool MotionEmitter::growFailed(GrowResult r)
{
    m_spoke = true;
    // The too-large case has its own message and every other failure gets the out-of-memory one.
    // It returns false so that callers can return its result directly.
    m_prompt.message(r == GrowResult::TooLarge ? kRecordsTooLargeMessage : kRecordsOutOfMemoryMessage,
                     platform::MessageIcon::Error);
    return false;
}

bool MotionEmitter::makeRoom(int itemsFree, bool lines, bool arcs)
{
    // The items grow first, then lines and arcs by one move's reserve; the first failure stops and
    // reports.
    if (const GrowResult r = m_records.items.MakeRoom(itemsFree); r != GrowResult::Ok) {
        return growFailed(r);
    }
    if (lines) {
        if (const GrowResult r = m_records.lines.MakeRoom(PathRecorder::kMoveReserve); r != GrowResult::Ok) {
            return growFailed(r);
        }
    }
    if (arcs) {
        if (const GrowResult r = m_records.arcs.MakeRoom(PathRecorder::kMoveReserve); r != GrowResult::Ok) {
            return growFailed(r);
        }
    }
    return true;
}

bool MotionEmitter::AddStartMatrix(const PathMatrix& m)
{
    // No item is appended, so later items refer to this matrix through MatrixIndex until a change
    // is committed.
    if (const GrowResult r = m_records.matrices.MakeRoom(PathRecorder::kMatrixReserve); r != GrowResult::Ok) {
        return growFailed(r);
    }
    m_records.matrices.Append(m);
    return true;
}

bool MotionEmitter::commitTransform(Point3f* start)
{
    if (!m_transform.IsChanged()) {
        return true;
    }
    // Room for the matrix and its item is secured before CommitChange is called, so a storage
    // failure leaves the change uncommitted.
    if (const GrowResult r = m_records.matrices.MakeRoom(PathRecorder::kMatrixReserve); r != GrowResult::Ok) {
        return growFailed(r);
    }
    if (!makeRoom(PathRecorder::kMoveReserve, false, false)) {
        return false;
    }
    const int index = m_records.matrices.Append(m_transform.CommitChange(start, m_circle));
    if (m_values != nullptr) {
        for (int kind = 18; kind <= 26; ++kind) {
            (*m_values)[static_cast<std::size_t>(kind)] = 0.0f;
        }
    }
    // The transform item carries the new matrix's index in its last field, with no record or line.
    m_records.items.Append({kItemTransformChange, -1, -1, index});
    return true;
}

bool MotionEmitter::PrepareMove(Point3f& start)
{
    // This short-circuits: when room cannot be made, the transform stays pending and start is not
    // moved.
    return makeRoom(PathRecorder::kMoveReserve, true, true) && commitTransform(&start);
}

void MotionEmitter::AppendLine(int kind, Point3f from, Point3f to, float feed, int line, bool mergeRapid)
{
    // Rapids store feed 0 whatever is passed, and the rotary angles stay 0 for an absent axis.
    PathLine record{from.x, from.y, from.z, to.x, to.y, to.z, kind == kItemRapid ? 0.0f : feed, 0.0f, 0.0f};
    if (m_has4) {
        record.angle4 = m_ccw4 ? m_angle4 : -m_angle4;
    }
    if (m_has5) {
        record.angle5 = m_ccw5 ? m_angle5 : -m_angle5;
    }
    // The record is dropped when it is not finite, and the extents are then left as they were.
    PathExtents extents = m_extents;
    if (kind != kItemRapid || mergeRapid) {
        m_transform.MergePoint(extents, from.x, from.y, from.z);
        m_transform.MergePoint(extents, to.x, to.y, to.z);
    }
    // A move beyond the float range is no move, as a number beyond it is no number.
    if (!isFinite(record) || !isFinite(extents)) {
        return;
    }
    const int index = m_records.lines.Append(record);
    m_records.items.Append({kind, index, line, MatrixIndex()});
    m_extents = extents;
}

bool MotionEmitter::AddRapidMove(Point3f& start, Point3f target, int line)
{
    if (!PrepareMove(start)) {
        return false;
    }
    AppendLine(kItemRapid, start, target, 0.0f, line);
    return true;
}

bool MotionEmitter::AddFeedMove(Point3f& start, Point3f target, float feed, int line)
{
    // The feed question comes before PrepareMove here; AddArc asks its questions only after
    // PrepareMove has committed a pending transform.
    if (feed == 0.0f && m_settings.checkGrammar && !Ask(kFeedZeroQuestion, line)) {
        return false;
    }
    if (!PrepareMove(start)) {
        return false;
    }
    AppendLine(kItemFeed, start, target, feed, line);
    return true;
}

bool MotionEmitter::AddArc(Point3f& start, Point3f target, const ArcRequest& arc, int line)
{
    if (!PrepareMove(start)) {
        return false;
    }
    const bool check = m_settings.checkGrammar;
    if (arc.feed == 0.0f && check && !Ask(kFeedZeroQuestion, line)) {
        return false;
    }
    const Point3f& s = start;
    const Point3f& t = target;
    float cx = 0, cy = 0, cz = 0, a = 0, b = 0, r = 0;
    if (arc.radiusForm) {
        r = arc.radius;
        if (r == 0.0f && check && !Ask(kRadiusZeroQuestion, line)) {
            return false;
        }
        // In the radius form, the helpers find the centre and both angles from the two points and
        // the radius. A failed calculation asks the arc's own question for clockwise arcs.
        const bool ok = arc.clockwise
                            ? simulate::CalcuCenterAndAngleCw(s.x, s.y, s.z, t.x, t.y, t.z, r, arc.plane, cx, cy, cz, a, b)
                            : simulate::CalcuCenterAndAngleCcw(s.x, s.y, s.z, t.x, t.y, t.z, r, arc.plane, cx, cy, cz, a, b);
        if (!ok && check && !Ask(arc.clockwise ? arc.invalidRadiusArcQuestion : kInvalidArcQuestion, line)) {
            return false;
        }
    } else {
        bool zeroOffsets = false;
        // For an absolute centre, the coordinate along the plane's normal comes from the start,
        // and the radius is the start's distance from the centre, taken in double.
        if (arc.centreAbsolute) {
            cx = arc.i;
            cy = arc.j;
            cz = arc.k;
            switch (arc.plane) {
            case kPlaneZX: cy = s.y; break;
            case kPlaneYZ: cx = s.x; break;
            default: cz = s.z; break;
            }
            const double dx = double(s.x) - cx, dy = double(s.y) - cy, dz = double(s.z) - cz;
            r = static_cast<float>(std::sqrt(dx * dx + dy * dy + dz * dz));
        } else {
            // For an incremental centre, the offsets are added to the start and du, dv are the
            // in-plane offsets: in the XY plane, i = 3 and j = 4 give r = 5.
            double du = 0, dv = 0;
            switch (arc.plane) {
            case kPlaneZX:
                cx = s.x + arc.i, cy = s.y, cz = s.z + arc.k;
                du = arc.k, dv = arc.i;
                break;
            case kPlaneYZ:
                cx = s.x, cy = s.y + arc.j, cz = s.z + arc.k;
                du = arc.j, dv = arc.k;
                break;
            default:
                cx = s.x + arc.i, cy = s.y + arc.j, cz = s.z;
                du = arc.i, dv = arc.j;
                break;
            }
            zeroOffsets = du == 0.0 && dv == 0.0;
            r = static_cast<float>(std::sqrt(du * du + dv * dv));
        }
        if (zeroOffsets && check && !Ask(kInvalidCentreQuestion, line)) {
            return false;
        }
        if (r == 0.0f && check && !Ask(kRadiusZeroQuestion, line)) {
            return false;
        }
        const bool ok = arc.clockwise
                            ? simulate::CalAngleCw(s.x, s.y, s.z, t.x, t.y, t.z, cx, cy, cz, r, arc.plane, a, b)
                            : simulate::CalAngleCcw(s.x, s.y, s.z, t.x, t.y, t.z, cx, cy, cz, r, arc.plane, a, b);
        if (!ok && check && !Ask(kInvalidArcQuestion, line)) {
            return false;
        }
        // The sign of the radius tells a sweep of more than half a turn. Compared in float
        // so that a half circle (pi rounded up) stays positive. A full turn keeps its two
        // equal angles (see PathArc): a whole turn added in float would not survive the
        // fold back into one turn.
        const float twoPi = 2.0f * m_pi;
        const simulate::PlanePoint ps = simulate::toPlane(s, arc.plane);
        const simulate::PlanePoint pt = simulate::toPlane(t, arc.plane);
        // A full turn needs a valid angle calculation, a non-zero radius, and start and end equal
        // in both plane coordinates.
        const bool fullTurn = ok && r != 0.0f && ps.u == pt.u && ps.v == pt.v;
        if (fullTurn) {
            b = a;
            r = -r;
        } else if (arc.clockwise) {
            const float start = a < b ? a + twoPi : a;
            if (start - b > m_pi) {
                r = -r;
            }
        } else {
            const float end = a > b ? b + twoPi : b;
            if (end - a > m_pi) {
                r = -r;
            }
        }
    }
    const PathArc record{s.x, s.y, s.z, t.x, t.y, t.z, cx, cy, cz, r, a, b, arc.feed, arc.plane};
    PathExtents extents = m_extents;
    // The arc's box is merged into a copy, as for lines.
    m_transform.MergeArc(extents, record, arc.clockwise);
    // An arc whose centre, radius or box leaves the float range is an invalid arc, and
    // none is recorded even when the run goes on.
    if (!isFinite(record) || !isFinite(extents)) {
        // Without grammar checking the arc is skipped without a question and the run goes on.
        return !check || Ask(kInvalidArcQuestion, line);
    }
    const int index = m_records.arcs.Append(record);
    m_records.items.Append({arc.clockwise ? kItemCwArc : kItemCcwArc, index, line, MatrixIndex()});
    m_extents = extents;
    return true;
}

bool MotionEmitter::AddToolChange(int tool, int lineField, Point3f* start)
{
    // A negative tool adds nothing and succeeds.
    if (tool < 0) {
        return true;
    }
    if (!makeRoom(PathRecorder::kMoveReserve, false, false) || !commitTransform(start)) {
        return false;
    }
    // The tool number and lineField take the item's record-index and line fields.
    m_records.items.Append({kItemToolChange, tool, lineField, MatrixIndex()});
    return true;
}

bool MotionEmitter::AddProgramEnd()
{
    if (!makeRoom(PathRecorder::kMoveReserve, false, false)) {
        return false;
    }
    m_records.items.Append({kItemProgramEnd, -1, -1, MatrixIndex()});
    return true;
}

}  // namespace nc
