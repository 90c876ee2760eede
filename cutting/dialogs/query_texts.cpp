/*
 * Formats the query answers by passing each number through app::ReadOut with a fixed count of
 * decimals and joining labelled lines with "\r\n".
 */
#include "cutting/dialogs/query_texts.h"

#include "numtext/read_out.h"

#include <string>

namespace cutting::dialogs {

namespace {

constexpr int kLengthDecimals = 4;
constexpr int kValueDecimals = 2;

// ReadOut returns a std::string; it is converted here so every text of this file is a QString.
QString number(float value, int decimals) { return QString::fromStdString(app::ReadOut(value, decimals)); }

QString coordinates(float x, float y, float z)
{
    // Two spaces separate the axes; the same form serves both a point and its normal.
    return QStringLiteral("X=%1  Y=%2  Z=%3")
        .arg(number(x, kLengthDecimals), number(y, kLengthDecimals), number(z, kLengthDecimals));
}

}  // namespace

QString PointInfoText(float x, float y, float z, float nx, float ny, float nz)
{
    return QStringLiteral("点坐标:\r\n") + coordinates(x, y, z) + QStringLiteral("\r\n法向:\r\n") +
           coordinates(nx, ny, nz);
}

QString PickedPointText(float x, float y, float z) { return QStringLiteral("坐标:\r\n") + coordinates(x, y, z); }

QString DistanceText(float distance) { return QStringLiteral("距离:\r\n") + number(distance, kLengthDecimals); }

QString QueryValueText(float value) { return number(value, kValueDecimals); }

}  // namespace cutting::dialogs
