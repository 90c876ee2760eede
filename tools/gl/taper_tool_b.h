#pragma once

// The taper mill: the holder's shape from the bottom radius at the tip to the top radius,
// the cone's side leaning the angle off the axis; drawn by CHolderB::Draw.

#include "tools/gl/holder_b.h"

namespace tools {

class CTaperToolB : public CHolderB {
public:
    using CHolderB::CHolderB;

    // The cone's height, (top radius - bottom radius) / tan(angle), may equal the length;
    // the top radius must exceed the bottom radius.
    void Initial(float topRadius, float bottomRadius, float angle, float length, bool shaded);
};

}  // namespace tools
