#pragma once
// Box2D's maths for the shapes the queries meet and make most, worked out here rather than
// through virtual calls and library entry points: most of a short query's cost was getting
// to the maths, not the maths. Each step is Box2D's own, in the same order and with the same
// float operations, so the answers come out bit for bit as Box2D gives them (a test holds the
// two side by side): replays recorded against Box2D's answers play the same.
#include <box2d/b2_collision.h>
#include <box2d/b2_polygon_shape.h>

namespace platform {

// A ray against one polygon: b2PolygonShape::RayCast, clipping the ray by each edge in turn.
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

// b2PolygonShape::SetAsBox for an unturned box (angle +0 or -0, whose sine is the angle
// itself and cosine 1), without the library's sine and cosine.
inline void SetUnturnedBox(b2PolygonShape& box, float hx, float hy, b2Vec2 center, float zeroAngle) {
    b2Transform xf;
    xf.p = center;
    xf.q.s = zeroAngle;
    xf.q.c = 1.0f;
    box.m_count = 4;
    box.m_vertices[0].Set(-hx, -hy);
    box.m_vertices[1].Set(hx, -hy);
    box.m_vertices[2].Set(hx, hy);
    box.m_vertices[3].Set(-hx, hy);
    box.m_normals[0].Set(0.0f, -1.0f);
    box.m_normals[1].Set(1.0f, 0.0f);
    box.m_normals[2].Set(0.0f, 1.0f);
    box.m_normals[3].Set(-1.0f, 0.0f);
    box.m_centroid = center;
    for (int i = 0; i < 4; ++i) {
        box.m_vertices[i] = b2Mul(xf, box.m_vertices[i]);
        box.m_normals[i] = b2Mul(xf.q, box.m_normals[i]);
    }
}

}  // namespace platform
