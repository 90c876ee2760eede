#pragma once

// The texts of the query answers, lines separated by "\r\n": coordinates and distances
// with four decimals, area and volume with two, halves rounded away from zero.

#include <QString>

namespace cutting::dialogs {

// "点坐标:\r\nX=1.0000  Y=2.0000  Z=3.0000\r\n法向:\r\nX=0.0000  Y=0.0000  Z=1.0000"
QString PointInfoText(float x, float y, float z, float nx, float ny, float nz);
// "坐标:\r\nX=…  Y=…  Z=…", a picked point of a distance.
QString PickedPointText(float x, float y, float z);
// "距离:\r\n13.0000"
QString DistanceText(float distance);
// "12.35", an area or a volume.
QString QueryValueText(float value);

}  // namespace cutting::dialogs
