// The tiled sprite renderer's mesh: how many quads, where their edges fall, which part of
// the tile image each shows, and what happens with sizes and offsets it cannot tile.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "level_objects/scenery/scene_object_utils.h"
#include "level_objects/scenery/tiled_sprite_renderer.h"
#include "platform/render/mesh_renderer.h"
#include "support/test_engine.h"

using namespace platform;
using namespace game;
using testing_support::MakeEngine;
using testing_support::Step;
using Alignment = TiledSpriteRenderer::Alignment;

namespace {

// A tile of 16 × 16 pixels at 16 pixels per unit (1 × 1 units), filling its texture.
SpritePtr UnitTile(int pixels = 16) {
    // The one count sets the texture's side, the rectangle and the pixels per unit, so the tile
    // stays one unit square whatever is passed: 32 pixels at 32 per unit are still 1 unit.
    auto s = std::make_shared<Sprite>();
    s->SourceTexture = Texture::Create(pixels, pixels, std::vector<std::uint32_t>(pixels * pixels, 0xffffffffu));
    s->Rectangle = {0, 0, static_cast<float>(pixels), static_cast<float>(pixels)};
    s->PixelsPerUnit = static_cast<float>(pixels);
    return s;
}

// Tests look straight at the renderer's vertex, uv and colour arrays as well as at the mesh built
// from them. SetTiling rebuilds at once, so most checks need no frame; scrolling and template
// instances do need one.
class TiledSpriteRendererTest : public ::testing::Test {
protected:
    std::unique_ptr<Engine> engine = MakeEngine({.registerContent = false});
    TiledSpriteRenderer& Make(const char* name = "Tiled") {
        return engine->CreateObject(name).AddComponent<TiledSpriteRenderer>();
    }
    // The x edges of the bottom row's quads.
    static std::vector<std::pair<float, float>> BottomColumns(const TiledSpriteRenderer& t) {
        std::vector<std::pair<float, float>> out;
        // tileEdgeCount counts edges, one more than the columns. Each quad owns four vertices and
        // the bottom row comes first, so quad q starts at 4q; its corner 0 is bottom-left and its
        // corner 2 top-right, which gives the left and right x.
        for (int q = 0; q < static_cast<int>(t.tileEdgeCount.x) - 1; ++q)
            out.emplace_back(t.vertices[4 * q].x, t.vertices[4 * q + 2].x);
        return out;
    }
    // The same walk over the texture coordinates. A pair runs from the left edge to the right one,
    // so it falls instead of rising when the tile is flipped.
    static std::vector<std::pair<float, float>> BottomUs(const TiledSpriteRenderer& t) {
        std::vector<std::pair<float, float>> out;
        for (int q = 0; q < static_cast<int>(t.tileEdgeCount.x) - 1; ++q)
            out.emplace_back(t.uv[4 * q].x, t.uv[4 * q + 2].x);
        return out;
    }
};

TEST_F(TiledSpriteRendererTest, FourByTwoGivesEightWholeQuadsBottomRowFirstInCornerOrder) {
    TiledSpriteRenderer& t = Make();
    t.SetTiling({4, 2}, UnitTile(), Alignment::BottomLeft);

    // Four columns have five edges and two rows have three. The 8 quads share no vertices, which
    // makes 8 × 4 = 32 vertices and 8 × 6 = 48 triangle indices.
    EXPECT_EQ(t.tileEdgeCount, (Vec2{5, 3}));
    ASSERT_EQ(t.vertices.size(), 32u);
    ASSERT_EQ(t.mesh->Triangles.size(), 48u);
    // The centre pivot puts the rectangle at -2..2 × -1..1.
    for (int q = 0; q < 8; ++q) {
        // The remainder gives the column and the whole division the row: quad 6 is column 2 of row
        // 1, so its bottom-left corner is at (0, 0).
        float x0 = -2.0f + static_cast<float>(q % 4), y0 = -1.0f + static_cast<float>(q / 4);
        const Vec3* v = &t.vertices[static_cast<std::size_t>(4 * q)];
        EXPECT_EQ(v[0], (Vec3{x0, y0, 0})) << "quad " << q << " bottom-left";
        EXPECT_EQ(v[1], (Vec3{x0, y0 + 1, 0})) << "quad " << q << " top-left";
        EXPECT_EQ(v[2], (Vec3{x0 + 1, y0 + 1, 0})) << "quad " << q << " top-right";
        EXPECT_EQ(v[3], (Vec3{x0 + 1, y0, 0})) << "quad " << q << " bottom-right";
        const Vec2* u = &t.uv[static_cast<std::size_t>(4 * q)];
        EXPECT_EQ(u[0], (Vec2{0, 0}));
        EXPECT_EQ(u[1], (Vec2{0, 1}));
        EXPECT_EQ(u[2], (Vec2{1, 1}));
        EXPECT_EQ(u[3], (Vec2{1, 0}));
        const int* tri = &t.mesh->Triangles[static_cast<std::size_t>(6 * q)];
        // The two triangles share the diagonal from bottom-left to top-right and wind the same
        // way, clockwise; turning one round would make it face away.
        EXPECT_EQ(std::vector<int>(tri, tri + 6), (std::vector<int>{4 * q, 4 * q + 1, 4 * q + 2, 4 * q, 4 * q + 2, 4 * q + 3}));
    }
    EXPECT_EQ(t.mesh->Vertices.size(), 32u);
    EXPECT_EQ(t.mesh->Name, "Tile Grid");
}

// One layout along x: the inputs to SetTiling and the expected result for each column from left to
// right. Both lists need one entry per column, since the test reads them with the same index.
struct AxisCase {
    const char* name;
    float length;
    Alignment anchor;
    float offset;
    std::vector<std::pair<float, float>> columns;  // x from .. to, pivot at bottom-left
    std::vector<std::pair<float, float>> us;       // the part of the tile image each shows
};
// GoogleTest finds this by its name and prints the case's name in messages, where it would
// otherwise dump the struct's bytes.
void PrintTo(const AxisCase& c, std::ostream* os) { *os << c.name; }

class TiledAxis : public TiledSpriteRendererTest, public ::testing::WithParamInterface<AxisCase> {};

TEST_P(TiledAxis, ColumnsAndTheirPartOfTheTile) {
    const AxisCase& c = GetParam();
    TiledSpriteRenderer& t = Make();
    // Written before SetTiling so that the first build already uses it. The expected x then run
    // from 0, not from minus half the length as with the centre pivot.
    t.m_pivot = Alignment::BottomLeft;
    t.SetTiling({c.length, 1}, UnitTile(), c.anchor, {c.offset, 0});
    auto columns = BottomColumns(t);
    auto us = BottomUs(t);
    // The loop below indexes the expected lists by the actual columns, so a different count has to
    // stop the test here.
    ASSERT_EQ(columns.size(), c.columns.size());
    for (std::size_t i = 0; i < columns.size(); ++i) {
        EXPECT_NEAR(columns[i].first, c.columns[i].first, 1e-5) << "column " << i;
        EXPECT_NEAR(columns[i].second, c.columns[i].second, 1e-5) << "column " << i;
        EXPECT_NEAR(us[i].first, c.us[i].first, 1e-5) << "column " << i;
        EXPECT_NEAR(us[i].second, c.us[i].second, 1e-5) << "column " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TiledAxis,
    ::testing::Values(
        AxisCase{"TwoAndAHalfBottomLeftCutsTheLastColumn", 2.5f, Alignment::BottomLeft, 0,
                 {{0, 1}, {1, 2}, {2, 2.5f}}, {{0, 1}, {0, 1}, {0, 0.5f}}},
        AxisCase{"TwoAndAHalfBottomRightCutsTheFirstColumn", 2.5f, Alignment::BottomRight, 0,
                 {{0, 0.5f}, {0.5f, 1.5f}, {1.5f, 2.5f}}, {{0.5f, 1}, {0, 1}, {0, 1}}},
        AxisCase{"QuarterOffsetSplitsOneTile", 1, Alignment::BottomLeft, 0.25f, {{0, 0.25f}, {0.25f, 1}},
                 {{0.75f, 1}, {0, 0.75f}}},
        AxisCase{"CentreAnchorCutsBothEnds", 2, Alignment::BottomCenter, 0, {{0, 0.5f}, {0.5f, 1.5f}, {1.5f, 2}},
                 {{0.5f, 1}, {0, 1}, {0, 0.5f}}},
        AxisCase{"OneTileFillsTheAxis", 1, Alignment::BottomLeft, 0, {{0, 1}}, {{0, 1}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TiledSpriteRendererTest, TileLargerThanTheRectangleShowsOnlyItsNearPart) {
    TiledSpriteRenderer& t = Make();
    t.m_pivot = Alignment::BottomLeft;
    auto big = UnitTile();
    // A copy of the sprite, so the new scale leaves the first one as it was; both point to the
    // same texture.
    auto four = std::make_shared<Sprite>(*big);
    four->PixelsPerUnit = 4;  // 4 × 4 units
    t.SetTiling({1, 1}, four, Alignment::BottomLeft);
    ASSERT_EQ(t.vertices.size(), 4u);
    EXPECT_EQ(t.vertices[2], (Vec3{1, 1, 0}));
    // The rectangle covers 1 of the tile's 4 units on each axis, so a quarter of the image is
    // shown and it is not squeezed to fit.
    EXPECT_NEAR(t.uv[2].x, 0.25f, 1e-6);
    EXPECT_NEAR(t.uv[2].y, 0.25f, 1e-6);
}

TEST_F(TiledSpriteRendererTest, SheetSpritesUseTheirRectangleOfTheTexture) {
    auto s = std::make_shared<Sprite>();
    s->SourceTexture = Texture::Create(32, 16, std::vector<std::uint32_t>(32 * 16, 0xffffffffu));
    s->Rectangle = {16, 0, 16, 16};  // the right half
    s->PixelsPerUnit = 16;
    TiledSpriteRenderer& t = Make();
    t.SetTiling({1.5f, 1}, s, Alignment::BottomLeft);
    auto us = BottomUs(t);
    ASSERT_EQ(us.size(), 2u);
    // The sprite begins at pixel 16 of 32, so a whole tile runs from 0.5 to 1. The half tile after
    // it stops midway through that range, at 0.5 + 0.5 × 0.5 = 0.75, not midway through the
    // texture.
    EXPECT_EQ(us[0], (std::pair{0.5f, 1.0f}));
    EXPECT_EQ(us[1], (std::pair{0.5f, 0.75f}));
    EXPECT_EQ(t.meshRenderer()->MainTexture, s->SourceTexture);
}

TEST_F(TiledSpriteRendererTest, PivotAndPivotOffsetPlaceTheRectangle) {
    TiledSpriteRenderer& t = Make();
    t.SetTiling({4, 2}, UnitTile(), Alignment::BottomLeft);
    EXPECT_EQ(t.mesh->Bounds(), (Rect{-2, -1, 4, 2}));
    t.SetPivot(Alignment::TopRight);
    t.SetPivotOffset({1, -0.5f});
    t.UpdateMesh(false);
    // A top-right pivot alone puts the lower left corner at (-4, -2); the offset of (1, -0.5) then
    // moves it to (-3, -2.5).
    EXPECT_EQ(t.mesh->Bounds(), (Rect{-3, -2.5f, 4, 2}));
    t.SetPivot(Alignment::Custom);  // becomes the centre
    EXPECT_EQ(t.pivot(), Alignment::Center);
}

TEST_F(TiledSpriteRendererTest, TooManyEdgesAreCappedWithOneErrorPerRebuildAndTheLastColumnStretches) {
    TiledSpriteRenderer& t = Make();
    t.m_pivot = Alignment::BottomLeft;
    t.SetTiling({199, 1}, UnitTile(), Alignment::BottomLeft);  // 200 edges along x
    // An axis holds at most 128 edges, hence 127 columns here. The limit applies to each axis by
    // itself, so the single row keeps its 2 edges.
    EXPECT_EQ(t.tileEdgeCount, (Vec2{128, 2}));
    EXPECT_EQ(t.vertices.size(), static_cast<std::size_t>(4 * 127));
    EXPECT_EQ(t.vertices.back().x, 199.0f);
    // The last four vertices are the last quad, bottom-left first and bottom-right at the end. It
    // starts at 126 and reaches 199, so the area is still covered although one tile is drawn 73
    // units wide.
    EXPECT_EQ(t.vertices.end()[-4].x, 126.0f);
    const char* line = "[TiledSpriteRenderer] Vertex limit exceeded! Number of tiles clamped. Try making your "
                       "TiledSprite smaller or using bigger tiles.";
    EXPECT_EQ(engine->GetLog().Count(line), 1);
    t.UpdateMesh(false);
    // The message belongs to the rebuild, so building again with the same sizes logs it again.
    EXPECT_EQ(engine->GetLog().Count(line), 2);
}

TEST_F(TiledSpriteRendererTest, ValidationMendsSizesAnchorsAndOffsets) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    TiledSpriteRenderer& t = Make();
    // Only the bad width is replaced, by 1; the height of 2 stays. The offset of 3 is held to 1
    // and the one that is not a number becomes 0, while a Custom anchor turns into BottomLeft.
    for (float bad : {0.0f, nan, inf, -3.0f}) {
        t.SetTiling({bad, 2}, UnitTile(), Alignment::Custom, {3, nan});
        EXPECT_EQ(t.size(), (Vec2{1, 2})) << bad;
        EXPECT_EQ(t.tileAnchor(), Alignment::BottomLeft);
        EXPECT_EQ(t.tileOffset(), (Vec2{1, 0}));
    }
}

// A tile that has no size, or an offset that is not a number, cannot be tiled: nothing is
// drawn and the renderer says so once, instead of looping or dividing by zero.
TEST_F(TiledSpriteRendererTest, ZeroTileOrNonFiniteOffsetDrawsNothingAndSaysSoOnce) {
    TiledSpriteRenderer& t = Make();
    auto empty = std::make_shared<Sprite>(*UnitTile());
    // Changed on a copy with its texture intact, so the zero width alone makes the tile impossible
    // to lay out.
    empty->Rectangle.width = 0;
    t.SetTiling({4, 2}, empty, Alignment::BottomLeft);
    EXPECT_TRUE(t.vertices.empty());
    EXPECT_TRUE(t.mesh->Vertices.empty());
    EXPECT_EQ(engine->GetLog().Count("draws nothing"), 1);

    // A tiling that works comes between the two failures. It draws again and lets the renderer
    // report the next failure, which is why the count can reach 2.
    t.SetTiling({4, 2}, UnitTile(), Alignment::BottomLeft);
    EXPECT_EQ(t.vertices.size(), 32u);
    t.HorizontalScrollSpeed = std::numeric_limits<float>::quiet_NaN();
    // The speed spoils the offset in the first of these frames; the other two meet the same
    // trouble and must add no further message.
    Step(*engine, 3);
    EXPECT_TRUE(t.mesh->Vertices.empty());
    EXPECT_EQ(engine->GetLog().Count("draws nothing"), 2);
}

TEST_F(TiledSpriteRendererTest, FarOffsetsWrapIntoOneTileAtOnce) {
    // Stepping by one tile would never finish here: a float of this size does not change when 1 is
    // added to it. The wrap has to be computed in one go.
    auto edges = TiledSpriteRenderer::CalculateEdges(2.5f, 1, 0, -1e30f, 1.0f / 32);
    EXPECT_GE(edges.edges, 3);
    EXPECT_LE(edges.edges, 4);
    // Eight whole tiles separate the two offsets, -7.25 + 8 = 0.75, so the edges must come out the
    // same.
    auto same = TiledSpriteRenderer::CalculateEdges(2.5f, 1, 0, -7.25f, 1.0f / 32);
    auto near = TiledSpriteRenderer::CalculateEdges(2.5f, 1, 0, 0.75f, 1.0f / 32);
    EXPECT_EQ(same.edges, near.edges);
    EXPECT_FLOAT_EQ(same.first, near.first);
}

TEST_F(TiledSpriteRendererTest, FlippingTwiceToTheSameValueMirrorsOnce) {
    TiledSpriteRenderer& t = Make();
    t.m_pivot = Alignment::BottomLeft;
    t.SetTiling({2.5f, 1}, UnitTile(), Alignment::BottomLeft);
    t.SetFlipHorizontal(true);
    // The second call must change nothing. If each call simply swapped the coordinates, this one
    // would undo the first.
    t.SetFlipHorizontal(true);
    auto us = BottomUs(t);
    EXPECT_EQ(us[0], (std::pair{1.0f, 0.0f}));
    // Mirroring turns u into 1 - u, so the cut column's 0 to 0.5 becomes 1 to 0.5 and shows the
    // other half of the tile.
    EXPECT_EQ(us[2], (std::pair{1.0f, 0.5f}));
    // Index 8 is the first corner of the third quad; the mesh must carry the flipped values and
    // not just the renderer's own array.
    EXPECT_EQ(t.mesh->UV[8].x, 1.0f);
    // A rebuild keeps the flip; turning it off restores the coordinates.
    t.UpdateMesh(false);
    EXPECT_EQ(BottomUs(t)[2], (std::pair{1.0f, 0.5f}));
    t.SetFlipHorizontal(false);
    EXPECT_EQ(BottomUs(t)[2], (std::pair{0.0f, 0.5f}));
    t.SetFlipVertical(true);
    // Corners 0 and 1 are the bottom and top of the left edge, so their v values trade places.
    EXPECT_EQ(t.uv[0].y, 1.0f);
    EXPECT_EQ(t.uv[1].y, 0.0f);
}

TEST_F(TiledSpriteRendererTest, ScrollingWrapsBothOffsetsBetweenMinusOneAndOne) {
    TiledSpriteRenderer& t = Make();
    t.SetTiling({4, 2}, UnitTile(), Alignment::BottomLeft);
    t.VerticalScrollSpeed = 0.5f;
    t.HorizontalScrollSpeed = -0.5f;
    float previous = 0;
    bool wrapped = false;
    // At half a tile a second the offset moves 1/120 a frame and needs about 120 frames to get
    // from 0 to 1. That leaves some 30 frames after the wrap, ending near -0.75 and 0.75.
    for (int frame = 0; frame < 150; ++frame) {
        Step(*engine);
        if (previous > 0.99f && t.verticalOffset < 0) {
            // The offset lands exactly on the opposite limit, so whatever went past 1 is dropped.
            // The speeds are equal and opposite, so both axes wrap in the same frame.
            EXPECT_EQ(t.verticalOffset, -1.0f);
            EXPECT_EQ(t.horizontalOffset, 1.0f);
            wrapped = true;
        }
        previous = t.verticalOffset;
        EXPECT_LE(std::fabs(t.horizontalOffset), 1.0f);
    }
    // Without this the test would pass even if the branch above had never run.
    EXPECT_TRUE(wrapped);
    EXPECT_EQ(t.tileOffset(), (Vec2{t.horizontalOffset, t.verticalOffset}));
    EXPECT_EQ(t.vertices.size(), 4u * 5 * 3);  // a 4 × 2 area cut off the grid: 5 × 3 tiles
}

TEST_F(TiledSpriteRendererTest, ClippingCoordinatesRunFromBottomLeftToTopRight) {
    TiledSpriteRenderer& t = Make();
    // Set before SetTiling, since the second coordinate set is filled while the mesh is built.
    t.m_enableClippingUV = true;
    t.SetTiling({4, 2}, UnitTile(), Alignment::BottomLeft);
    ASSERT_EQ(t.mesh->UV2.size(), 32u);
    EXPECT_EQ(t.mesh->UV2[0], (Vec2{0, 0}));
    // These coordinates span the whole rectangle and do not restart with each tile. The last
    // vertex is the bottom-right of the upper row, halfway up; 30 = 4 × 7 + 2 is the top-right of
    // the same quad, and 5 = 4 + 1 the top-left of the second quad, a quarter of the way across.
    EXPECT_EQ(t.mesh->UV2.back(), (Vec2{1, 0.5f}));
    EXPECT_EQ(t.mesh->UV2[30], (Vec2{1, 1}));
    EXPECT_EQ(t.mesh->UV2[5], (Vec2{0.25f, 0.5f}));
}

TEST_F(TiledSpriteRendererTest, ColourTintsEveryVertexInEightBits) {
    TiledSpriteRenderer& t = Make();
    t.SetTiling({2, 1}, UnitTile(), Alignment::BottomLeft);
    t.SetColor({1, 0.5f, 0, 0.25f});
    ASSERT_EQ(t.colors.size(), 8u);
    // Channels are rounded to the nearest step: 0.5 × 255 = 127.5 gives 128 and 0.25 × 255 = 63.75
    // gives 64.
    for (auto& c : t.colors) EXPECT_EQ(c, (TiledSpriteRenderer::Color32{255, 128, 0, 64}));
    EXPECT_EQ(t.mesh->Colors.size(), 8u);
    // The mesh gets the rounded value back as a float, 0.50196 and not 0.5; the tolerance is tight
    // enough to tell them apart.
    EXPECT_NEAR(t.mesh->Colors[7].g, 128 / 255.0f, 1e-6);
}

TEST_F(TiledSpriteRendererTest, SameTileCountKeepsTheTriangleList) {
    TiledSpriteRenderer& t = Make();
    t.SetTiling({4, 2}, UnitTile(), Alignment::BottomLeft);
    const int* triangles = t.mesh->Triangles.data();
    t.SetSize({4, 2.5f});  // 4 × 3 tiles: a new list
    EXPECT_NE(t.mesh->Triangles.size(), 48u);
    triangles = t.mesh->Triangles.data();
    t.SetSize({3.5f, 2.25f});  // still 4 × 3
    // The same address shows that the list was neither rebuilt nor moved. Indices depend on the
    // number of quads alone, so only the vertices need to follow the new size, as the width below
    // confirms.
    EXPECT_EQ(t.mesh->Triangles.data(), triangles);
    EXPECT_EQ(t.mesh->Bounds().width, 3.5f);
}

TEST_F(TiledSpriteRendererTest, ACopyGetsAMeshOfItsOwn) {
    engine->RegisterTemplate("Test/Tiled", [](Object& root) {
        auto& t = root.AddComponent<TiledSpriteRenderer>();
        // The fields are written directly, without the setters that rebuild, so the mesh is filled
        // in the Step further down.
        t.m_size = {3, 1};
        t.m_sprite = UnitTile();
    });
    Object* original = engine->Instantiate("Test/Tiled", {0, 0, 0});
    ASSERT_NE(original, nullptr);
    // Copied before a frame has run, which is when a mesh shared by mistake would be carried into
    // both.
    Object* copy = engine->Instantiate(*original, {5, 0, 0});
    ASSERT_NE(copy, nullptr);
    Step(*engine);
    auto* a = original->GetComponent<TiledSpriteRenderer>();
    auto* b = copy->GetComponent<TiledSpriteRenderer>();
    EXPECT_NE(a->mesh, b->mesh);
    // Three whole tiles of four vertices each.
    EXPECT_EQ(b->mesh->VertexCount(), 12);

    // One handed the other's mesh (as an editor copy would be) takes a new one.
    Object& third = engine->CreateObject("Third");
    // The borrowed mesh is in place before the tiled renderer is added, which must see that
    // another renderer uses it. Sharing it would let each rebuild overwrite the other's tiles.
    third.AddComponent<MeshRenderer>().SharedMesh = a->mesh;
    auto& c = third.AddComponent<TiledSpriteRenderer>();
    EXPECT_NE(c.mesh, a->mesh);
    EXPECT_TRUE(c.regenerateMesh);

    // Kept as a plain address, only to ask whether it is still listed. Destroying the owner must
    // remove its entry and leave the copy's alone.
    const Mesh* first = a->mesh.get();
    engine->Destroy(*original);
    Step(*engine);
    EXPECT_FALSE(TiledSpriteRenderer::MeshInUse(first));
    EXPECT_TRUE(TiledSpriteRenderer::MeshInUse(b->mesh.get()));
}

TEST_F(TiledSpriteRendererTest, DrawsThroughItsMeshRendererWhileEnabled) {
    TiledSpriteRenderer& t = Make();
    t.SetTiling({4, 2}, UnitTile(), Alignment::BottomLeft);
    t.SetSortingLayer("Background");
    t.SetSortingOrder(3);
    MeshRenderer* r = t.meshRenderer();
    ASSERT_NE(r, nullptr);
    EXPECT_TRUE(r->Enabled());
    EXPECT_EQ(r->SortingLayerName(), "Background");
    EXPECT_EQ(r->SortingOrder(), 3);
    // The mesh renderer does the drawing, so it has to be switched off along with this component
    // or the tiles would stay visible.
    t.SetEnabled(false);
    EXPECT_FALSE(r->Enabled());
    t.SetSharedMaterial("Sprites/Silhouette");
    EXPECT_TRUE(r->Silhouette);
}

// --- SceneObjectUtils -------------------------------------------------------------------

TEST_F(TiledSpriteRendererTest, FindChildFollowsPathsAndWildcardsFromTheLastChild) {
    Object& root = engine->CreateObject("Root");
    Object& a = engine->CreateObject("Arm", &root);
    engine->CreateObject("Hand1", &a);
    Object& hand2 = engine->CreateObject("Hand2", &a);
    engine->CreateObject("Other", &a);
    // The second child of the same name makes the search order visible: the later one is found.
    Object& arm2 = engine->CreateObject("Arm", &root);
    EXPECT_EQ(SceneObjectUtils::FindChild(&root, "Arm", false), &arm2);
    engine->CreateObject("Hand", &arm2);
    // The last "Arm" has no "Hand*" but "Hand": the wildcard search goes in the last Arm only.
    EXPECT_EQ(SceneObjectUtils::FindChild(&root, "Arm/Hand*", true)->Parent(), &arm2);
    arm2.SetName("Leg");
    // With the last Arm renamed, the path leads into the first one. Its children are also searched
    // from the last: Other does not match, so Hand2 is found before Hand1.
    EXPECT_EQ(SceneObjectUtils::FindChild(&root, "Arm/Hand*", true), &hand2);
    // Without the wildcard flag the star is an ordinary character, and no child has it in its
    // name.
    EXPECT_EQ(SceneObjectUtils::FindChild(&root, "Arm/Hand*", false), nullptr);
    EXPECT_EQ(SceneObjectUtils::FindChild(&root, "Arm/Nose", true), nullptr);
}

TEST_F(TiledSpriteRendererTest, FindChildObjectsWithTagWalksFromTheBackOfItsStack) {
    Object& root = engine->CreateObject("Root");
    root.SetTag("T");
    Object& a = engine->CreateObject("A", &root);
    Object& a1 = engine->CreateObject("A1", &a);
    Object& b = engine->CreateObject("B", &root);
    for (Object* o : {&a, &a1, &b}) o->SetTag("T");
    auto found = SceneObjectUtils::FindChildObjectsWithTag(&root, "T");
    // The root is included. Its children go on the stack as A, B and the last one comes off first;
    // A1 is pushed only when A is taken, so it ends the list.
    EXPECT_EQ(found, (std::vector<Object*>{&root, &b, &a, &a1}));
    EXPECT_TRUE(SceneObjectUtils::FindChildObjectsWithTag(&root, "").empty());
    EXPECT_TRUE(engine->GetLog().Contains("illegal arguments"));
    // A null root gives an empty list.
    EXPECT_TRUE(SceneObjectUtils::FindChildObjectsWithTag(nullptr, "T").empty());
}

TEST_F(TiledSpriteRendererTest, SetCopiesTheLocalTransformAndTheParent) {
    Object& parent = engine->CreateObject("Parent");
    parent.GetTransform().SetPosition({10, 0, 0});
    Object& from = engine->CreateObject("From", &parent);
    from.GetTransform().SetLocalPosition({1, 2, 3});
    from.GetTransform().SetLocalEulerZ(90);
    from.GetTransform().SetLocalScale({2, 2, 1});
    Object& to = engine->CreateObject("To");
    SceneObjectUtils::Set(to.GetTransform(), from.GetTransform(), true);
    EXPECT_EQ(to.Parent(), &parent);
    // The values are copied as local ones. The parent stands at x = 10, so copying the world
    // position would give 11 here.
    EXPECT_EQ(to.GetTransform().LocalPosition(), (Vec3{1, 2, 3}));
    EXPECT_EQ(to.GetTransform().LocalEulerZ(), 90.0f);
    EXPECT_EQ(to.GetTransform().LocalScale(), (Vec3{2, 2, 1}));
}

}  // namespace
