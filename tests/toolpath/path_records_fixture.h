#pragma once

// Move records made by hand for the report and estimate tests: each add appends the item
// and its record, as the interpreter hands them out.

#include "nc/path_records.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace toolpath::testing {

class PathRecordsFixture {
public:
    PathRecordsFixture& line(std::int32_t kind, float x1, float y1, float z1, float x2, float y2, float z2,
                             float feed = 0)
    {
        m_items.push_back({kind, static_cast<std::int32_t>(m_lines.size()), 0, 0});
        m_lines.push_back({x1, y1, z1, x2, y2, z2, feed, 0, 0});
        return *this;
    }
    // An arc in the XY plane about (cx, cy) at z 0 with its angles in radians.
    PathRecordsFixture& arc(std::int32_t kind, float cx, float cy, float radius, float startAngle, float endAngle,
                            float feed = 0)
    {
        const float r = radius < 0 ? -radius : radius;
        nc::PathArc record;
        record.startX = cx + r * std::cos(startAngle);
        record.startY = cy + r * std::sin(startAngle);
        record.endX = cx + r * std::cos(endAngle);
        record.endY = cy + r * std::sin(endAngle);
        if (startAngle == endAngle) {
            record.endX = record.startX;
            record.endY = record.startY;
        }
        record.centreX = cx;
        record.centreY = cy;
        record.radius = radius;
        record.startAngle = startAngle;
        record.endAngle = endAngle;
        record.feed = feed;
        m_items.push_back({kind, static_cast<std::int32_t>(m_arcs.size()), 0, 0});
        m_arcs.push_back(record);
        return *this;
    }
    // A tool change, a program end or a transform change.
    PathRecordsFixture& event(std::int32_t kind)
    {
        m_items.push_back({kind, -1, -1, 0});
        return *this;
    }
    // An item whose record index lies beyond its array.
    PathRecordsFixture& dangling(std::int32_t kind)
    {
        m_items.push_back({kind, 1000, 0, 0});
        return *this;
    }
    nc::PathRecordsView View() const { return {m_items, m_lines, m_arcs, {}}; }

private:
    std::vector<nc::PathItem> m_items;
    std::vector<nc::PathLine> m_lines;
    std::vector<nc::PathArc> m_arcs;
};

}  // namespace toolpath::testing
