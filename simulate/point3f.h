#pragma once

// A point of the move records and of the unit circle: three single floats, laid out as
// the records store them.

namespace simulate {

struct Point3f {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;

  friend bool operator==(const Point3f&, const Point3f&) = default;
};

}  // namespace simulate
