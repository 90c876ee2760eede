/*
 * Formats the measurement texts and keeps the state of the two-point measurement. Click records
 * the point of the pressed button and returns the dialog texts. MoveBand places the rubber line.
 * Restart and ViewRedrawn clear the state, with ViewRedrawn keeping the points.
 */
#include "toolpath/screen_measure.h"

#include "numtext/read_out.h"

#include <cmath>

namespace toolpath {

namespace {

constexpr int kDecimals = 2;

}  // namespace

std::string measurePointText(const Point3& p)
{
    std::string text = "X=";
    app::AppendReadOut(text, p[0], kDecimals);
    text += "  Y=";
    app::AppendReadOut(text, p[1], kDecimals);
    text += "  Z=";
    app::AppendReadOut(text, p[2], kDecimals);
    return text;
}

std::string measureDistanceText(double distance)
{
    std::string text = "距离=";
    app::AppendReadOut(text, distance, kDecimals);
    return text;
}

MeasureClickResult ScreenMeasure::Click(MeasureButton pressed, const Point3& p)
{
    MeasureClickResult result;
    result.press = pressed;
    // With no button pressed nothing changes, and the result carries press None and no texts.
    if (pressed == MeasureButton::None) {
        return result;
    }
    const bool choosingFirst = pressed == MeasureButton::First;
    // The first point of a measurement: the other button chooses the next one.
    if (!m_firstChosen && !m_secondChosen) {
        result.press = choosingFirst ? MeasureButton::Second : MeasureButton::First;
    }
    (choosingFirst ? m_firstChosen : m_secondChosen) = true;
    // The marks stay hidden until both points are chosen, so replacing one point hides them and
    // sets them again.
    m_marksShown = false;
    (choosingFirst ? m_first : m_second) = p;
    (choosingFirst ? result.firstText : result.secondText) = measurePointText(p);
    const bool otherChosen = choosingFirst ? m_secondChosen : m_firstChosen;
    if (!otherChosen) {
        (choosingFirst ? result.secondText : result.firstText) = choosingFirst ? kChooseSecondPoint : kChooseFirstPoint;
        return result;
    }
    // The differences are taken in double from the float coordinates.
    const double dx = static_cast<double>(m_first[0]) - m_second[0];
    const double dy = static_cast<double>(m_first[1]) - m_second[1];
    const double dz = static_cast<double>(m_first[2]) - m_second[2];
    result.distanceText = measureDistanceText(std::sqrt(dx * dx + dy * dy + dz * dz));
    m_marksShown = true;
    return result;
}

bool ScreenMeasure::MoveBand(MeasureButton pressed, const Point3& p)
{
    // No band before any point is chosen, or while no button is pressed.
    if ((!m_firstChosen && !m_secondChosen) || pressed == MeasureButton::None) {
        return false;
    }
    // While First is pressed the first point is being chosen, so the band starts at the second.
    m_bandFromSecond = pressed == MeasureButton::First;
    m_bandEnd = p;
    m_bandShown = true;
    return true;
}

void ScreenMeasure::Restart()
{
    // The stored coordinates remain but count as not chosen.
    m_firstChosen = m_secondChosen = false;
    m_marksShown = m_bandShown = false;
}

void ScreenMeasure::ViewRedrawn() { m_marksShown = m_bandShown = false; }

}  // namespace toolpath
