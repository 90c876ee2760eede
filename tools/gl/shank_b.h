#pragma once

// The shank between the tool and the holder: the holder's shape, initialised and drawn
// by CHolderB's calls.

#include "tools/gl/holder_b.h"

namespace tools {

class CShankB : public CHolderB {
public:
    using CHolderB::CHolderB;
};

}  // namespace tools
