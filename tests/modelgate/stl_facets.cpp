/*
 * Builds binary STL bytes from facets and parses them back, and gives the winding normal and dot
 * product that the tests use to check orientation. The layout is an 80-byte header and a 4-byte
 * facet count, then one 50-byte record per facet: normal, three vertices and two zero bytes.
 * Floats and count are copied in host byte order.
 */
#include "stl_facets.h"

#include <cstdint>
#include <cstring>

namespace modelgate::test {

std::string binaryStl(const std::vector<StlFacet>& facets, std::string_view headerText)
{
    std::string bytes(80, '\0');
    bytes.replace(0, headerText.size(), headerText);
    const auto count = static_cast<std::uint32_t>(facets.size());
    bytes.append(reinterpret_cast<const char*>(&count), 4);
    for (const StlFacet& facet : facets) {
        bytes.append(reinterpret_cast<const char*>(facet.normal.data()), 12);
        for (const Point& vertex : facet.vertices) {
            bytes.append(reinterpret_cast<const char*>(vertex.data()), 12);
        }
        bytes.append(2, '\0');
    }
    return bytes;
}

std::vector<StlFacet> facetsOfBinaryStl(std::string_view bytes)
{
    std::vector<StlFacet> facets;
    if (bytes.size() < 84) {
        return facets;
    }
    std::uint32_t count = 0;
    std::memcpy(&count, bytes.data() + 80, 4);
    // The length must match the count exactly: 5 facets need 84 + 250 = 334 bytes. The count is
    // widened first so that 50 times it cannot wrap.
    if (84 + 50 * std::size_t{count} != bytes.size()) {
        return facets;
    }
    for (std::size_t p = 84; p < bytes.size(); p += 50) {
        StlFacet facet;
        std::memcpy(facet.normal.data(), bytes.data() + p, 12);
        for (std::size_t v = 0; v < 3; ++v) {
            std::memcpy(facet.vertices[v].data(), bytes.data() + p + 12 + 12 * v, 12);
        }
        facets.push_back(facet);
    }
    return facets;
}

// Cross product of the edges a to b and b to c. For (0,0,0), (1,0,0), (0,1,0) this gives (1,0,0) ×
// (-1,1,0) = (0,0,1).
Point windingNormal(const StlFacet& facet)
{
    const auto& [a, b, c] = facet.vertices;
    const Point e1{b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    const Point e2{c[0] - b[0], c[1] - b[1], c[2] - b[2]};
    return {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2], e1[0] * e2[1] - e1[1] * e2[0]};
}

float dot(const Point& a, const Point& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

}  // namespace modelgate::test
