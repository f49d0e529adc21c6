#pragma once
// A ray against one polygon, worked out here rather than through the fixture and the shape's
// virtual call: rays meet polygons (boxes, tiles, platforms) far more than any other shape,
// and most of a meeting's cost was getting there. The maths is Box2D's own clipping of the
// ray by each edge, step by step in the same order and the same float operations, so the
// fraction and the normal come out bit for bit as b2PolygonShape::RayCast gives them (a test
// holds the two side by side).
#include <box2d/b2_collision.h>
#include <box2d/b2_polygon_shape.h>

namespace platform {

inline bool PolygonRayCast(const b2PolygonShape& poly, const b2Transform& xf, const b2RayCastInput& input,
                           b2RayCastOutput& output) {
    // The ray in the polygon's frame.
    const b2Vec2 p1 = b2MulT(xf.q, input.p1 - xf.p);
    const b2Vec2 p2 = b2MulT(xf.q, input.p2 - xf.p);
    const b2Vec2 d = p2 - p1;
    float lower = 0.0f, upper = input.maxFraction;
    int index = -1;
    for (int i = 0; i < poly.m_count; ++i) {
        // Where the ray crosses edge i's line: dot(n, p1 + t d - v) = 0.
        const float numerator = b2Dot(poly.m_normals[i], poly.m_vertices[i] - p1);
        const float denominator = b2Dot(poly.m_normals[i], d);
        if (denominator == 0.0f) {
            // Parallel to the edge: outside it, the ray never enters.
            if (numerator < 0.0f) return false;
        } else if (denominator < 0.0f && numerator < lower * denominator) {
            // Entering through this edge, later than through any before it.
            lower = numerator / denominator;
            index = i;
        } else if (denominator > 0.0f && numerator < upper * denominator) {
            upper = numerator / denominator;
        }
        if (upper < lower) return false;
    }
    if (index < 0) return false;
    output.fraction = lower;
    output.normal = b2Mul(xf.q, poly.m_normals[index]);
    return true;
}

}  // namespace platform
