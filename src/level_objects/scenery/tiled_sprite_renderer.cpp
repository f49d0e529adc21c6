/*
 * Turns a size, a sprite, an anchor and an offset into a quad mesh for the MeshRenderer. Setters
 * store values that the Update steps turn into mesh or renderer state; before Awake such a step
 * raises regenerateMesh instead, and Start then builds everything through OnChange. UpdateMesh is
 * the centre: it counts the edges per axis, places the vertices, writes and mirrors the texture
 * coordinates and copies the arrays to the mesh. tileEdgeCount and leftTopTileSize carry the count
 * to WriteTexCoords, so they must be current before it runs.
 */
#include "level_objects/scenery/tiled_sprite_renderer.h"

#include <cfloat>
#include <cmath>
#include <set>

#include "platform/render/sprite_renderer.h"

namespace game {

using namespace platform;

namespace {

// The meshes some renderer draws, so that a copied renderer notices it holds another's.
std::set<const Mesh*>& MeshRefs() {
    // One set for all renderers, built on the first call. It holds bare addresses and keeps no
    // mesh alive, so an entry has to go when its renderer gives up the mesh.
    static std::set<const Mesh*> refs;
    return refs;
}

TiledSpriteRenderer::Color32 ToColor32(Color c) {
    // Clamping comes first because a byte holds only 0 to 255. The product is rounded, not cut:
    // 0.5 gives 127.5 and is stored as 128.
    auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(mathf::Clamp01(v) * 255.0f)); };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

Color FromColor32(const TiledSpriteRenderer::Color32& c) {
    return {c[0] / 255.0f, c[1] / 255.0f, c[2] / 255.0f, c[3] / 255.0f};
}

bool Finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// The edges of one axis: the first at the start, the second after the first tile's length,
// then one tile apart, the last exactly at the rectangle's end.
std::vector<float> AxisEdgePositions(int count, float first, float area, float tile, float halfPixel, float pivot) {
    std::vector<float> edges(static_cast<std::size_t>(count));
    edges[0] = -pivot;
    float second = (first >= area - halfPixel ? area : first) - pivot;
    for (int k = 1; k < count; ++k) edges[static_cast<std::size_t>(k)] = second + static_cast<float>(k - 1) * tile;
    // Set from the area instead of by stepping, so the mesh ends on the border even when a sliver
    // was dropped or the count was capped. With count 5, first 1, area 10, tile 4 and pivot 0 the
    // edges are 0, 1, 5, 9 and 10.
    edges.back() = area - pivot;
    return edges;
}

}  // namespace

// Fractions of the rectangle with y pointing up, so the top is 1. The same table serves the tile
// anchor and the pivot.
Vec2 TiledSpriteRenderer::AlignmentPoint(Alignment alignment) {
    switch (alignment) {
        case Alignment::Center: return {0.5f, 0.5f};
        case Alignment::TopLeft: return {0, 1};
        case Alignment::TopCenter: return {0.5f, 1};
        case Alignment::TopRight: return {1, 1};
        case Alignment::LeftCenter: return {0, 0.5f};
        case Alignment::RightCenter: return {1, 0.5f};
        case Alignment::BottomLeft: return {0, 0};
        case Alignment::BottomCenter: return {0.5f, 0};
        case Alignment::BottomRight: return {1, 0};
        case Alignment::Custom: return {0, 0};
    }
    return {0, 0};
}

// --- properties --------------------------------------------------------------------------

void TiledSpriteRenderer::SetSize(Vec2 value) {
    m_size = value;
    // Must precede UpdateMesh, which builds from m_size as it stands and does not raise small
    // values to 1 itself.
    ValidateInput();
    UpdateMesh(false);
}

void TiledSpriteRenderer::SetSprite(SpritePtr value) {
    m_sprite = std::move(value);
    UpdateMesh(false);
    // A new sprite can change both the tile size and the texture, so the renderer is updated along
    // with the mesh.
    UpdateMaterial();
}

void TiledSpriteRenderer::SetTileAnchor(Alignment value) {
    m_tileAnchor = value;
    ValidateInput();
    UpdateMesh(false);
}

void TiledSpriteRenderer::SetPivot(Alignment value) {
    m_pivot = value;
    // The vertices take the new pivot at the next UpdateMesh, which Update runs.
    ValidateInput();
}

void TiledSpriteRenderer::SetPivotOffset(Vec2 value) {
    m_pivotOffset = value;
    ValidateInput();
}

void TiledSpriteRenderer::SetSharedMaterial(std::string value) {
    m_material = std::move(value);
    UpdateMaterial();
}

void TiledSpriteRenderer::SetColor(Color value) {
    m_color = value;
    UpdateColor();
}

// Mirroring twice restores the coordinates: mirror only on a change of the applied flip.
void TiledSpriteRenderer::SetFlipHorizontal(bool value) {
    m_flipHorizontal = value;
    if (value == flippedHorizontally) return;
    UpdateUV(true, false);
    flippedHorizontally = value;
}

void TiledSpriteRenderer::SetFlipVertical(bool value) {
    m_flipVertical = value;
    if (value == flippedVertically) return;
    UpdateUV(false, true);
    flippedVertically = value;
}

void TiledSpriteRenderer::SetSortingLayer(std::string value) {
    m_sortingLayer = std::move(value);
    UpdateSorting();
}

void TiledSpriteRenderer::SetSortingOrder(int value) {
    m_orderInLayer = value;
    UpdateSorting();
}

// --- operations --------------------------------------------------------------------------

void TiledSpriteRenderer::SetTiling(Vec2 size, SpritePtr sprite, Alignment anchor) {
    // Leaving out the offset resets it to zero; the previous one is not kept.
    SetTiling(size, std::move(sprite), anchor, {0, 0});
}

void TiledSpriteRenderer::SetTiling(Vec2 size, SpritePtr sprite, Alignment anchor, Vec2 offset) {
    m_size = size;
    m_sprite = std::move(sprite);
    m_tileAnchor = anchor;
    m_tileOffset = offset;
    ValidateInput();
    UpdateMesh(false);
    UpdateMaterial();
}

void TiledSpriteRenderer::OnChange() {
    // Colours are forced here because m_color may have changed without its setter, which an
    // unchanged vertex count would not reveal.
    UpdateMesh(true);
    UpdateMaterial();
    UpdateSorting();
}

// --- lifecycle ---------------------------------------------------------------------------

void TiledSpriteRenderer::Awake() {
    MeshRenderer* renderer = GetComponent<MeshRenderer>();
    if (!renderer) renderer = &GetObject().AddComponent<MeshRenderer>();
    _renderer = renderer;
    // Stays off until OnEnable, so nothing is drawn between Awake and the enabling.
    renderer->SetEnabled(false);
    // Empty arrays make UpdateMesh reload them from the mesh or rebuild them, so values carried
    // over from a copied component are not reused.
    vertices.clear();
    uv.clear();
    uv2.clear();
    colors.clear();
    // A copy of an object may come with its original's mesh: it gets one of its own.
    if (!renderer->SharedMesh || MeshInUse(renderer->SharedMesh.get())) {
        mesh = std::make_shared<Mesh>();
        mesh->Name = "Tile Grid";
        renderer->SharedMesh = mesh;
        regenerateMesh = true;
    } else {
        mesh = renderer->SharedMesh;
    }
    // Has to follow the MeshInUse check above; registered earlier, the renderer's own mesh would
    // look like another's and be replaced.
    RegisterMesh(mesh.get());
    // The flags name the flip to apply when coordinates are next written. Start does that for a
    // new mesh, and for an adopted one whose sprite has a texture.
    flippedHorizontally = m_flipHorizontal;
    flippedVertically = m_flipVertical;
    initialised = true;
}

void TiledSpriteRenderer::OnEnable() {
    if (MeshRenderer* r = _renderer.Get()) r->SetEnabled(true);
    UpdateSorting();
}

void TiledSpriteRenderer::OnDisable() {
    if (MeshRenderer* r = _renderer.Get()) r->SetEnabled(false);
}

void TiledSpriteRenderer::Start() {
    // Set by Awake for a new mesh, or by a setter that ran before Awake. The full rebuild covers
    // the steps below, hence the early return.
    if (regenerateMesh) {
        OnChange();
        regenerateMesh = false;
        return;
    }
    // Sheet sprites share one texture with their neighbours: their coordinates are a part of it.
    if (m_sprite && m_sprite->SourceTexture) RecalculateTexUV();
    if (!m_material.empty()) UpdateMaterial();
}

void TiledSpriteRenderer::Update() {
    float dt = GetTime().DeltaTime();
    verticalOffset += dt * VerticalScrollSpeed;
    horizontalOffset += dt * HorizontalScrollSpeed;
    // Offsets of 1 and -1 are both whole tiles, so the jump keeps the pattern in place except for
    // the overshoot: 1.02 becomes -1 and loses 0.02 of a tile.
    if (verticalOffset > 1) verticalOffset = -1;
    else if (verticalOffset < -1) verticalOffset = 1;
    // The horizontal offset wraps the same way: unbounded, it would lose precision and
    // push the tiling further from the rectangle every frame.
    if (horizontalOffset > 1) horizontalOffset = -1;
    else if (horizontalOffset < -1) horizontalOffset = 1;
    // The scroll counters replace whatever offset was stored before, even at zero speed.
    m_tileOffset = {horizontalOffset, verticalOffset};
    UpdateMesh(true);
}

void TiledSpriteRenderer::OnDestroy() {
    if (MeshRenderer* r = _renderer.Get()) r->SharedMesh = nullptr;
    // Needs the pointer, so it comes before the reset. A leftover address could match a later mesh
    // allocated at the same place and make it look taken.
    UnregisterMesh(mesh.get());
    mesh.reset();
}

// --- the steps ---------------------------------------------------------------------------

void TiledSpriteRenderer::ValidateInput() {
    auto atLeastOne = [](float& v) {
        // Zero, negative, infinite and NaN sizes all become 1, which keeps later divisions by the
        // size valid.
        if (!std::isfinite(v) || v < 1) v = 1;
    };
    atLeastOne(m_size.x);
    atLeastOne(m_size.y);
    if (m_tileAnchor == Alignment::Custom) m_tileAnchor = Alignment::BottomLeft;
    for (float* v : {&m_tileOffset.x, &m_tileOffset.y}) {
        // NaN is replaced before the clamp because comparisons with it are false; an infinite
        // offset is left for the clamp.
        if (std::isnan(*v)) *v = 0;
        *v = mathf::Clamp(*v, -1.0f, 1.0f);
    }
    // Differs from AlignmentPoint, where Custom means bottom-left: after validation a custom pivot
    // is the centre.
    if (m_pivot == Alignment::Custom) m_pivot = Alignment::Center;
}

// Returns the number of edges on one axis and the length of the first tile. With area 10, tile 4,
// anchor 0.5 and offset 0, a is -2 + 5 = 3: the edges are 0, 3, 7 and 10, with one whole tile
// centred on 5.
TiledSpriteRenderer::AxisEdges TiledSpriteRenderer::CalculateEdges(float areaSize, float tileSize, float anchorPos,
                                                                   float offset, float halfPixel) {
    // 1. where a tile edge falls, from the rectangle's start
    float a = (offset - anchorPos) * tileSize + areaSize * anchorPos;
    // 2. brought into the first tile (a remainder, so no offset makes this a long loop)
    a = std::fmod(a, tileSize);
    // fmod keeps the sign of its first argument, so with a tile of 4 a remainder of -1 becomes 3.
    if (a < 0) a += tileSize;
    // Adding a tile to a tiny negative remainder can round to exactly one tile, which is the same
    // edge as 0.
    if (a >= tileSize) a = 0;
    // 3. one tile spans the axis
    if (a >= areaSize - halfPixel) return {2, a};
    // 4. whole tiles, the cut first and last ones
    double rest = static_cast<double>(areaSize) - a;
    double n = std::floor(rest / tileSize);
    float r = std::fmod(areaSize - a, tileSize);
    // With area 10, tile 4 and a = 1: n is 2, r is 1, and both cut ends count, giving 2 + 1 + 1 +
    // 1 = 5 edges. A cut piece shorter than half a pixel gets no quad of its own.
    double edges = n + 1 + (r >= halfPixel ? 1 : 0) + (a >= halfPixel ? 1 : 0);
    // Far past the cap the count stays representable; the caller caps it.
    edges = std::min(edges, static_cast<double>(EDGE_COUNT_LIMIT_1D) * 1024);
    return {static_cast<int>(edges), a >= halfPixel ? a : tileSize};
}

TiledSpriteRenderer::Fragments TiledSpriteRenderer::CalculateFragmentsAndEdges() const {
    Fragments f;
    if (!m_sprite) {
        // Without a sprite the default two edges per axis make one quad as large as the rectangle.
        f.first = m_size;
        return f;
    }
    Vec2 tile = m_sprite->WorldSize();
    float pixels = m_sprite->Rectangle.width;
    // Tile size and pixel width are divisors further on. The negated comparison also rejects a NaN
    // width, which a plain "<= 0" would let through.
    if (!Finite(tile) || tile.x <= 0 || tile.y <= 0 || !(pixels > 0) || !Finite(m_tileOffset) || !Finite(m_size)) {
        f.invalid = true;
        return f;
    }
    // Taken from the width and used on both axes: a sprite 2 units and 64 pixels wide gives 2 / 64
    // / 2 = 0.015625.
    f.halfPixel = tile.x / pixels / 2;
    Vec2 anchor = AlignmentPoint(m_tileAnchor);
    AxisEdges x = CalculateEdges(m_size.x, tile.x, anchor.x, m_tileOffset.x, f.halfPixel);
    AxisEdges y = CalculateEdges(m_size.y, tile.y, anchor.y, m_tileOffset.y, f.halfPixel);
    f.edgesX = x.edges;
    f.edgesY = y.edges;
    f.first = {x.first, y.first};
    if (f.edgesX > EDGE_COUNT_LIMIT_1D || f.edgesY > EDGE_COUNT_LIMIT_1D) {
        f.edgesX = std::min(f.edgesX, EDGE_COUNT_LIMIT_1D);
        f.edgesY = std::min(f.edgesY, EDGE_COUNT_LIMIT_1D);
        f.outOfBounds = true;
    }
    return f;
}

Vec2 TiledSpriteRenderer::GetTexCoords1D(float tileSize, float areaSize, float first, int tileCount, Vec2 range) {
    // The first tile shows the far part of the tile image, the last one the near part.
    float start = mathf::Lerp(range.x, range.y, mathf::Clamp01((tileSize - first) / tileSize));
    float lastLength = tileCount == 1 ? tileSize - (first - areaSize)
                                      : areaSize - static_cast<float>(tileCount - 2) * tileSize - first;
    float end = mathf::Lerp(range.x, range.y, mathf::Clamp01(lastLength / tileSize));
    return {start, end};
}

Rect TiledSpriteRenderer::SpriteUVRect() const { return m_sprite ? m_sprite->UVRect() : Rect{0, 0, 1, 1}; }

Vec2 TiledSpriteRenderer::PivotPoint() const {
    Vec2 p = AlignmentPoint(m_pivot);
    // Measured from the bottom-left corner and subtracted from each edge, so a 32 by 32 rectangle
    // with a central pivot runs from -16 to 16, and a positive offset moves it right and up.
    return Vec2{p.x * m_size.x, p.y * m_size.y} - m_pivotOffset;
}

void TiledSpriteRenderer::UpdateMesh(bool forceColorUpdate) {
    if (!initialised) {
        regenerateMesh = true;
        return;
    }
    // 1. edges and first lengths
    Fragments f = CalculateFragmentsAndEdges();
    if (f.invalid) {
        // Nothing sensible to tile: draw nothing rather than loop or divide by zero.
        if (!_invalidLogged)
            GetLog().Error(std::string(LOG_TAG) + "Tile size or offset is zero or not a number; " +
                           GetObject().Name() + " draws nothing.");
        _invalidLogged = true;
        vertices.clear();
        uv.clear();
        uv2.clear();
        colors.clear();
        if (mesh) mesh->Clear();
        // Negative values mark the measurements as missing, so RecalculateTexUV works them out
        // again.
        tileEdgeCount = leftTopTileSize = {-1, -1};
        return;
    }
    _invalidLogged = false;
    tileEdgeCount = {static_cast<float>(f.edgesX), static_cast<float>(f.edgesY)};
    leftTopTileSize = f.first;
    _halfPixel = f.halfPixel;
    if (f.outOfBounds)
        GetLog().Error(std::string(LOG_TAG) +
                       "Vertex limit exceeded! Number of tiles clamped. Try making your TiledSprite smaller or "
                       "using bigger tiles.");

    // 2. the arrays: kept while the count stays, rebuilt (with the triangles) when it changes
    const int columns = f.edgesX - 1, rows = f.edgesY - 1;
    const std::size_t count = static_cast<std::size_t>(4 * columns * rows);
    bool regenerated = false;
    std::vector<int> triangles;
    if (vertices.size() == count) {
    } else if (vertices.empty() && mesh && static_cast<std::size_t>(mesh->VertexCount()) == count) {
        // Taken when Awake cleared the arrays but the mesh already has the right size; its
        // triangles stay in use.
        ReloadVertexData();
    } else {
        vertices.assign(count, {});
        uv.assign(count, {});
        colors.assign(count, {});
        if (mesh) mesh->Clear();
        // Quads share no vertices, because neighbouring tiles need different texture coordinates
        // on their common edge. Quad 1 uses the indices 4, 5, 6 and 4, 6, 7.
        triangles.reserve(count / 4 * 6);
        for (int q = 0; q < columns * rows; ++q)
            for (int i : {0, 1, 2, 0, 2, 3}) triangles.push_back(4 * q + i);
        regenerated = true;
    }
    // Coordinates or colours reloaded from a mesh may be fewer than its vertices, and the code
    // below relies on equal lengths.
    if (uv.size() != count) uv.assign(count, {});
    if (colors.size() != count) colors.assign(count, ToColor32(m_color));

    // 3.-5. the pivot, the edges, the quads bottom row first, left to right
    Vec2 P = PivotPoint();
    Vec2 tile = m_sprite ? m_sprite->WorldSize() : m_size;
    std::vector<float> xs = AxisEdgePositions(f.edgesX, f.first.x, m_size.x, tile.x, f.halfPixel, P.x);
    std::vector<float> ys = AxisEdgePositions(f.edgesY, f.first.y, m_size.y, tile.y, f.halfPixel, P.y);
    // Each quad goes bottom-left, top-left, top-right, bottom-right. WriteTexCoords fills uv in
    // the same order, so change both together.
    std::size_t v = 0;
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < columns; ++i) {
            float x0 = xs[static_cast<std::size_t>(i)], x1 = xs[static_cast<std::size_t>(i + 1)];
            float y0 = ys[static_cast<std::size_t>(j)], y1 = ys[static_cast<std::size_t>(j + 1)];
            vertices[v++] = {x0, y0, 0};
            vertices[v++] = {x0, y1, 0};
            vertices[v++] = {x1, y1, 0};
            vertices[v++] = {x1, y0, 0};
        }

    // 6. texture coordinates, 7. with the applied flips
    WriteTexCoords(SpriteUVRect());
    if (!mesh) return;
    mesh->Vertices = vertices;
    // The coordinates were just written unmirrored, so the applied flips are repeated. UpdateUV
    // pushes only when it mirrors something; otherwise the push is done here.
    if (!UpdateUV(flippedHorizontally, flippedVertically)) PushUVToMesh();

    // 8. the clipping coordinates
    if (m_enableClippingUV) {
        UpdateClippingUV();
        mesh->UV2 = uv2;
    } else {
        uv2.clear();
        mesh->UV2.clear();
    }

    // 9. colours, triangles, bounds
    if (forceColorUpdate || regenerated) UpdateColor();
    // Indices depend only on the number of quads, so a change from 2 by 3 to 3 by 2 tiles keeps
    // them.
    if (regenerated) mesh->Triangles = std::move(triangles);
    mesh->RecalculateBounds();
}

void TiledSpriteRenderer::WriteTexCoords(Rect r) {
    const int columns = static_cast<int>(tileEdgeCount.x) - 1, rows = static_cast<int>(tileEdgeCount.y) - 1;
    // Covers missing measurements (-1 edges give -2 columns) and a uv array that does not fit the
    // grid.
    if (columns < 1 || rows < 1 || uv.size() != static_cast<std::size_t>(4 * columns * rows)) return;
    Vec2 tile = m_sprite ? m_sprite->WorldSize() : m_size;
    Vec2 u = GetTexCoords1D(tile.x, m_size.x, leftTopTileSize.x, columns, {r.x, r.xMax()});
    Vec2 w = GetTexCoords1D(tile.y, m_size.y, leftTopTileSize.y, rows, {r.y, r.yMax()});
    auto span = [](int index, int count, Vec2 cut, float lo, float hi) -> Vec2 {
        // A single tile takes both cuts. Otherwise the first runs from its cut to the far side,
        // the last from the near side to its cut, and those between show the full range.
        if (count == 1) return cut;
        if (index == 0) return {cut.x, hi};
        if (index == count - 1) return {lo, cut.y};
        return {lo, hi};
    };
    std::size_t k = 0;
    for (int j = 0; j < rows; ++j) {
        Vec2 vs = span(j, rows, w, r.y, r.yMax());
        for (int i = 0; i < columns; ++i) {
            Vec2 us = span(i, columns, u, r.x, r.xMax());
            uv[k++] = {us.x, vs.x};
            uv[k++] = {us.x, vs.y};
            uv[k++] = {us.y, vs.y};
            uv[k++] = {us.y, vs.x};
        }
    }
}

void TiledSpriteRenderer::PushUVToMesh() {
    if (mesh) mesh->UV = uv;
}

// Mirrors the coordinates already in uv and returns whether it pushed them to the mesh.
bool TiledSpriteRenderer::UpdateUV(bool flipHorizontal, bool flipVertical) {
    if (!flipHorizontal && !flipVertical) return false;
    if (!initialised) {
        regenerateMesh = true;
        return false;
    }
    if (vertices.empty()) ReloadVertexData();
    Rect r = SpriteUVRect();
    for (Vec2& t : uv) {
        // Reflects within the sprite's own part of the texture, so a sheet sprite never shows its
        // neighbours: in a part from 0.25 to 0.5, 0.25 becomes 0.5.
        if (flipHorizontal) t.x = r.x + r.xMax() - t.x;
        if (flipVertical) t.y = r.y + r.yMax() - t.y;
    }
    PushUVToMesh();
    return true;
}

void TiledSpriteRenderer::UpdateClippingUV() {
    if (uv2.size() != vertices.size() || uv2.empty()) uv2.assign(vertices.size(), {});
    // Adding the pivot back undoes the shift in UpdateMesh: with width 32 and pivot 16, x = -16, 0
    // and 16 give 0, 0.5 and 1.
    Vec2 P = PivotPoint();
    float width = m_size.x < FLT_MIN ? 1 : m_size.x;
    float height = m_size.y < FLT_MIN ? 1 : m_size.y;
    for (std::size_t i = 0; i < vertices.size(); ++i)
        uv2[i] = {mathf::Clamp01((vertices[i].x + P.x) / width), mathf::Clamp01((vertices[i].y + P.y) / height)};
}

void TiledSpriteRenderer::UpdateColor() {
    if (!initialised) {
        regenerateMesh = true;
        return;
    }
    Color32 c = ToColor32(m_color);
    std::fill(colors.begin(), colors.end(), c);
    // The mesh gets the rounded bytes turned back into floats, so it holds the same colour as the
    // array.
    if (mesh) mesh->Colors.assign(colors.size(), FromColor32(c));
}

void TiledSpriteRenderer::UpdateMaterial() {
    if (!initialised) {
        regenerateMesh = true;
        return;
    }
    MeshRenderer* renderer = _renderer.Get();
    if (!renderer) return;
    // The material name only selects the silhouette flag; the texture comes from the sprite.
    renderer->Silhouette = m_material == SpriteRenderer::SilhouetteMaterial;
    if (m_sprite && m_sprite->SourceTexture) renderer->MainTexture = m_sprite->SourceTexture;
    else renderer->MainTexture = nullptr;
}

void TiledSpriteRenderer::UpdateSorting() {
    if (!initialised) {
        regenerateMesh = true;
        return;
    }
    if (MeshRenderer* renderer = _renderer.Get()) {
        renderer->SetSortingLayerName(m_sortingLayer);
        renderer->SetSortingOrder(m_orderInLayer);
    }
}

void TiledSpriteRenderer::RecalculateTexUV() {
    if (tileEdgeCount.x < 0 || tileEdgeCount.y < 0 || leftTopTileSize.x < 0 || leftTopTileSize.y < 0) {
        Fragments f = CalculateFragmentsAndEdges();
        // Leaves the existing coordinates untouched when there is nothing valid to measure.
        if (f.invalid) return;
        tileEdgeCount = {static_cast<float>(f.edgesX), static_cast<float>(f.edgesY)};
        leftTopTileSize = f.first;
        _halfPixel = f.halfPixel;
    }
    if (vertices.empty()) ReloadVertexData();
    WriteTexCoords(SpriteUVRect());
    if (!UpdateUV(flippedHorizontally, flippedVertically)) PushUVToMesh();
}

void TiledSpriteRenderer::ReloadVertexData() {
    if (!mesh) return;
    vertices = mesh->Vertices;
    uv = mesh->UV;
    uv2 = mesh->UV2;
    colors.clear();
    for (const Color& c : mesh->Colors) colors.push_back(ToColor32(c));
}

void TiledSpriteRenderer::RegisterMesh(const Mesh* m) {
    if (m) MeshRefs().insert(m);
}

void TiledSpriteRenderer::UnregisterMesh(const Mesh* m) { MeshRefs().erase(m); }

// A null mesh never counts as in use.
bool TiledSpriteRenderer::MeshInUse(const Mesh* m) { return m && MeshRefs().count(m) > 0; }

}  // namespace game
