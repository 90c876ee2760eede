#pragma once

// Small STL files built and taken apart byte by byte for the tests.

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace modelgate::test {

using Point = std::array<float, 3>;

struct StlFacet {
    Point normal;
    std::array<Point, 3> vertices;
};

// A binary STL with the given header text and facets.
std::string binaryStl(const std::vector<StlFacet>& facets, std::string_view headerText = "test");
// The facets of a binary STL (empty when the length does not match its count).
std::vector<StlFacet> facetsOfBinaryStl(std::string_view bytes);

// The right-hand normal of the facet's vertices (not normalised).
Point windingNormal(const StlFacet& facet);
float dot(const Point& a, const Point& b);

}  // namespace modelgate::test
