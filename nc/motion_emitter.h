#pragma once

// Turns the decisions of an interpreter pass into records: straight moves, arcs from a
// radius or a centre, tool changes, program ends and transform changes, with the
// program-error questions ("确定" goes on, "终止操作" ends the run). Both the
// table-driven and the built-in pass emit through it.
//
// A full turn (an arc in the centre form whose end is its start) is stored with angles a
// whole turn apart (counter-clockwise: end = start + 2 pi; clockwise: start = end + 2 pi)
// and a negative radius, so a consumer tells it from a zero-length arc by the sign.

#include "nc/address_kind.h"
#include "nc/coordinate_transform.h"
#include "nc/path_extents.h"
#include "nc/path_results.h"
#include "nc/run_settings.h"

#include "simulate/unit_circle_table.h"

#include <array>
#include <string_view>

namespace nc {

// The program-error questions; %d is the 1-based line number.
inline constexpr std::string_view kFeedZeroQuestion = "程序错误:刀具进给为0，行数: %d";
inline constexpr std::string_view kRadiusZeroQuestion = "程序错误：圆弧半径为0，行数: %d";
inline constexpr std::string_view kInvalidCwArcQuestion = "程序错误：无效圆弧: %d";
inline constexpr std::string_view kInvalidArcQuestion = "程序错误：无效圆弧，行数: %d";
inline constexpr std::string_view kInvalidCentreQuestion = "程序错误：无效圆弧中心位置，行数: %d";
inline constexpr std::string_view kContinueButton = "确定";
inline constexpr std::string_view kAbortButton = "终止操作";

struct ArcRequest {
    bool clockwise = false;
    int plane = kPlaneXY;
    bool radiusForm = true;
    float radius = 0;           // radius form, as programmed
    bool centreAbsolute = false;  // centre form: (i, j, k) is the centre itself
    float i = 0, j = 0, k = 0;
    float feed = 0;
    std::string_view invalidRadiusArcQuestion = kInvalidArcQuestion;
};

class MotionEmitter {
public:
    // values: the pass's word values; a transform record clears the transform words
    // (kinds 18 to 26). pi as the interpreter keeps it.
    MotionEmitter(PathRecorder& records, PathExtents& extents, CoordinateTransform& transform,
                  const simulate::UnitCircleTable& circle, const RunSettings& settings,
                  platform::IUserPrompt& prompt, std::array<float, kAddressKindCount>* values, double pi);

    // Rotary-axis angle fields of line records: written only for a present axis, negated
    // when its counter-clockwise direction is not positive.
    void SetRotaryAxes(bool has4, bool ccwPositive4, bool has5, bool ccwPositive5);
    void SetAngles(float angle4, float angle5) { m_angle4 = angle4; m_angle5 = angle5; }

    // The question with the 1-based line number; true goes on.
    bool Ask(std::string_view question, int line);

    // Room for a move (up to three lines or one arc with their items) and, when a
    // transform change is pending, its record with start moved into the new frame.
    // False after the too-large or out-of-memory message: the run ends.
    bool PrepareMove(Point3f& start);

    // Record appenders; call PrepareMove first. Feed lines and cycle legs (kinds 1, 5)
    // extend the box, rapids (kind 0) only when merge is asked for.
    void AppendLine(int kind, Point3f from, Point3f to, float feed, int line, bool mergeRapid = false);

    // The feed question, then a feed line.
    bool AddFeedMove(Point3f& start, Point3f target, float feed, int line);
    bool AddRapidMove(Point3f& start, Point3f target, int line);
    // Centre, angles and signed radius with their questions, then the record.
    bool AddArc(Point3f& start, Point3f target, const ArcRequest& arc, int line);

    // A tool change item; a pending transform is recorded first and start (when given)
    // moves into its frame. False when the items cannot grow.
    bool AddToolChange(int tool, int lineField, Point3f* start);
    bool AddProgramEnd();

    int MatrixIndex() const { return m_records.matrices.size() - 1; }
    int ItemCount() const { return m_records.items.size(); }
    // Whether the user has been told or asked anything during the run.
    bool Spoke() const { return m_spoke; }
    // The transform record of the run's start frame, without an item.
    bool AddStartMatrix(const PathMatrix& m);

private:
    bool makeRoom(int itemsFree, bool lines, bool arcs);
    bool growFailed(GrowResult r);
    bool commitTransform(Point3f* start);

    PathRecorder& m_records;
    PathExtents& m_extents;
    CoordinateTransform& m_transform;
    const simulate::UnitCircleTable& m_circle;
    const RunSettings& m_settings;
    platform::IUserPrompt& m_prompt;
    std::array<float, kAddressKindCount>* m_values;
    float m_pi;
    bool m_has4 = false, m_ccw4 = true, m_has5 = false, m_ccw5 = true;
    bool m_spoke = false;
    float m_angle4 = 0, m_angle5 = 0;
};

}  // namespace nc
