#include "simulate/unit_circle_table.h"

#include <cmath>

namespace simulate {

UnitCircleTable BuildUnitCircleTable() {
  UnitCircleTable table{};
  for (std::size_t i = 0; i < kUnitCirclePoints; ++i) {
    // The product is taken wider than float so the step's error does not accumulate.
    const long double angle = static_cast<long double>(i) * static_cast<long double>(kUnitCircleStep);
    table[i] = {static_cast<float>(std::cos(angle)), static_cast<float>(std::sin(angle)), 0.0f};
  }
  table[kUnitCirclePoints - 1] = table[0];
  return table;
}

}  // namespace simulate
