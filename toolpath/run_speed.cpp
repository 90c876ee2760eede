#include "toolpath/run_speed.h"

#include <algorithm>

namespace toolpath {
namespace {

// Above this speed a frame comes twice as seldom per thousand.
constexpr int kDenseFramesBelow = 35000;
constexpr int kSpeedPerFrame = 1000;
constexpr int kSpeedPerFrameDense = 500;

}  // namespace

RunSpeed runSpeed(int speed)
{
    RunSpeed pace;
    pace.speed = speed;
    pace.delayValue = kLargestSpeed - speed;
    pace.fast = speed >= kFastSpeed;
    pace.frameSkip = std::max(1, speed < kDenseFramesBelow ? speed / kSpeedPerFrame : speed / kSpeedPerFrameDense);
    return pace;
}

}  // namespace toolpath
