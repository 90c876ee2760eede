#pragma once

// What the speed slider's value (0..40000) sets for a run: the delay value every
// animation derives its waits from, the fast pace (straight moves in one piece, frames
// copied), and how many sub-steps (and moves) pass between two frames (and reports).
// One home for the rule: the slider, the checking run and the animation all read it.

namespace toolpath {

inline constexpr int kLargestSpeed = 40000;
inline constexpr int kFastSpeed = 20000;

struct RunSpeed {
    int speed = 0;
    int delayValue = kLargestSpeed;  // 40000 - speed
    bool fast = false;               // speed 20000 or more
    int frameSkip = 1;               // at least 1

    // Waits of a straight move's and of an arc's sub-step, in microseconds.
    int lineSubStepDelay() const { return delayValue / 4; }
    int arcSubStepDelay() const { return static_cast<int>(static_cast<double>(delayValue) * 0.02); }
};

RunSpeed runSpeed(int speed);

}  // namespace toolpath
