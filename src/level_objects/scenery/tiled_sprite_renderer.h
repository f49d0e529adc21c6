#pragma once
// Fills a rectangle of any size with copies of one sprite: a mesh of quads, whole tiles
// inside and cut tiles at the edges, lined up with a chosen anchor of the rectangle and a
// tile offset. It can scroll its tiling, flip it, tint it, and give every vertex a second
// set of 0-to-1 coordinates across the rectangle. It draws through the MeshRenderer on its
// object (added when missing), whose mesh it owns.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/sprite.h"

namespace game {

class TiledSpriteRenderer : public platform::Component {
public:
    // Where the tile anchor and the pivot sit on the rectangle.
    enum class Alignment {
        Center = 0,
        TopLeft = 1,
        TopCenter = 2,
        TopRight = 3,
        LeftCenter = 4,
        RightCenter = 5,
        BottomLeft = 6,
        BottomCenter = 7,
        BottomRight = 8,
        Custom = 9,
    };
    using Color32 = std::array<std::uint8_t, 4>;

    static constexpr const char* LOG_TAG = "[TiledSpriteRenderer] ";
    // Edges per axis: at most 127 × 127 tiles, 64,516 vertices.
    static constexpr int EDGE_COUNT_LIMIT_1D = 128;

    // --- settings (scene data; the setters below also rebuild) ---
    platform::Vec2 m_size{32, 32};  // world units, each at least 1
    platform::SpritePtr m_sprite;
    Alignment m_tileAnchor = Alignment::BottomLeft;
    platform::Vec2 m_tileOffset{};  // in tiles, each -1..1
    Alignment m_pivot = Alignment::Center;
    platform::Vec2 m_pivotOffset{};  // world units
    std::string m_material;          // "Sprites/Default", "Sprites/Silhouette" or none
    platform::Color m_color = platform::Color::White();
    bool m_flipHorizontal = false;
    bool m_flipVertical = false;
    bool m_enableClippingUV = false;
    std::string m_sortingLayer = "Default";
    int m_orderInLayer = 0;
    float HorizontalScrollSpeed = 0;  // tiles per second
    float VerticalScrollSpeed = 0;

    // --- working state ---
    float horizontalOffset = 0;
    float verticalOffset = 0;
    std::shared_ptr<platform::Mesh> mesh;
    std::vector<platform::Vec3> vertices;
    std::vector<platform::Vec2> uv;
    std::vector<platform::Vec2> uv2;
    std::vector<Color32> colors;
    bool initialised = false;
    bool flippedHorizontally = false;
    bool flippedVertically = false;
    bool regenerateMesh = false;
    platform::Vec2 leftTopTileSize{-1, -1};
    platform::Vec2 tileEdgeCount{-1, -1};

    // The normalised point of an alignment (custom counts as bottom-left).
    static platform::Vec2 AlignmentPoint(Alignment alignment);

    // --- properties ---
    platform::Vec2 size() const { return m_size; }
    void SetSize(platform::Vec2 value);
    const platform::SpritePtr& sprite() const { return m_sprite; }
    void SetSprite(platform::SpritePtr value);
    Alignment tileAnchor() const { return m_tileAnchor; }
    void SetTileAnchor(Alignment value);
    platform::Vec2 tileOffset() const { return m_tileOffset; }
    Alignment pivot() const { return m_pivot; }
    void SetPivot(Alignment value);
    platform::Vec2 pivotOffset() const { return m_pivotOffset; }
    void SetPivotOffset(platform::Vec2 value);
    const std::string& sharedMaterial() const { return m_material; }
    void SetSharedMaterial(std::string value);
    platform::Color color() const { return m_color; }
    void SetColor(platform::Color value);
    bool flipHorizontal() const { return m_flipHorizontal; }
    void SetFlipHorizontal(bool value);
    bool flipVertical() const { return m_flipVertical; }
    void SetFlipVertical(bool value);
    const std::string& sortingLayer() const { return m_sortingLayer; }
    void SetSortingLayer(std::string value);
    int sortingOrder() const { return m_orderInLayer; }
    void SetSortingOrder(int value);

    // --- operations ---
    void SetTiling(platform::Vec2 size, platform::SpritePtr sprite, Alignment anchor);
    void SetTiling(platform::Vec2 size, platform::SpritePtr sprite, Alignment anchor, platform::Vec2 offset);
    void OnChange();
    platform::MeshRenderer* meshRenderer() const { return _renderer.Get(); }

    // --- lifecycle ---
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // --- the steps, public for their tests ---
    struct AxisEdges {
        int edges = 2;
        float first = 0;
    };
    struct Fragments {
        int edgesX = 2, edgesY = 2;
        platform::Vec2 first;
        float halfPixel = 0;
        bool outOfBounds = false;
        bool invalid = false;  // nothing can be tiled (a zero or non-finite tile or offset)
    };
    void ValidateInput();
    static AxisEdges CalculateEdges(float areaSize, float tileSize, float anchorPos, float offset, float halfPixel);
    Fragments CalculateFragmentsAndEdges() const;
    static platform::Vec2 GetTexCoords1D(float tileSize, float areaSize, float first, int tileCount,
                                         platform::Vec2 range);
    void UpdateMesh(bool forceColorUpdate);
    bool UpdateUV(bool flipHorizontal, bool flipVertical);
    void UpdateClippingUV();
    void UpdateColor();
    void UpdateMaterial();
    void UpdateSorting();
    void RecalculateTexUV();
    void ReloadVertexData();
    static void RegisterMesh(const platform::Mesh* mesh);
    static void UnregisterMesh(const platform::Mesh* mesh);
    static bool MeshInUse(const platform::Mesh* mesh);

private:
    platform::Ref<platform::MeshRenderer> _renderer;
    float _halfPixel = 0;
    bool _invalidLogged = false;

    platform::Rect SpriteUVRect() const;
    platform::Vec2 PivotPoint() const;
    void WriteTexCoords(platform::Rect r);
    void PushUVToMesh();
};

}  // namespace game
