#pragma once

// The screen distance's measurement: two model points picked on the view plane, which of
// the dialog's two point buttons chooses the next one, and which marks are on the screen
// (the line between the points with a cross at each, the rubber line from the point
// already chosen to the cursor). A click gives the texts the dialog shows. Redrawing the
// view takes the marks off the screen; the points stay until a restart forgets them.

#include "toolpath/rectangle_outline.h"

#include <optional>
#include <string>

namespace toolpath {

// The pressed point button: the one the next click chooses.
enum class MeasureButton { None, First, Second };

inline constexpr const char* kChooseFirstPoint = "请选择第一点";
inline constexpr const char* kChooseSecondPoint = "请选择第二点";

// "X=%.2f  Y=%.2f  Z=%.2f" and "距离=%.2f", in any locale.
std::string measurePointText(const Point3& p);
std::string measureDistanceText(double distance);

// What a click changes in the dialog; a text that is not set stays as it is.
struct MeasureClickResult {
    MeasureButton press = MeasureButton::None;
    std::optional<std::string> firstText;
    std::optional<std::string> secondText;
    std::optional<std::string> distanceText;
};

class ScreenMeasure {
public:
    // A click at the model point p while the button is pressed. The first click of a
    // measurement passes the choice to the other button; later clicks replace the point
    // of the pressed button and, once both are chosen, show the distance and the marks.
    MeasureClickResult Click(MeasureButton pressed, const Point3& p);
    // The cursor at the model point p: the rubber line from the point not being chosen,
    // once a point is chosen; false (nothing shown) before.
    bool MoveBand(MeasureButton pressed, const Point3& p);
    // Both points forgotten and the marks off the screen.
    void Restart();
    // The view was drawn again: the marks are off the screen, the points stay.
    void ViewRedrawn();

    bool FirstChosen() const { return m_firstChosen; }
    bool SecondChosen() const { return m_secondChosen; }
    const Point3& First() const { return m_first; }
    const Point3& Second() const { return m_second; }
    // The line between the points and their crosses.
    bool MarksShown() const { return m_marksShown; }
    bool BandShown() const { return m_bandShown; }
    const Point3& BandStart() const { return m_bandFromSecond ? m_second : m_first; }
    const Point3& BandEnd() const { return m_bandEnd; }

private:
    Point3 m_first{};
    Point3 m_second{};
    Point3 m_bandEnd{};
    bool m_firstChosen = false;
    bool m_secondChosen = false;
    bool m_marksShown = false;
    bool m_bandShown = false;
    // The band starts at the second point while the first is being chosen.
    bool m_bandFromSecond = false;
};

}  // namespace toolpath
