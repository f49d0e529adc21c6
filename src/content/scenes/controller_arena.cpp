/*
 * Builds the arena's colliders from the layout constants and puts piloted character boxes into it.
 * BuildControllerArena makes the ground through Solid and Ramp and adds the surface components,
 * while SpawnArenaBox makes a kinematic box carrying a controller and a pilot. Input stored in the
 * pilot's Readout becomes a horizontal force on each Update, and the same Readout is what
 * ReadForController hands out. BuildControllerArenaScene joins the two and adds a camera whose
 * ArenaView draws the box and polygon colliders.
 */
#include "content/scenes/controller_arena.h"

#include <cmath>

#include "content/scenes/scenes.h"
#include "level_objects/platforms/conveyor.h"
#include "level_objects/platforms/ice_floor.h"
#include "level_objects/platforms/rotating_platform.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/render/render_system.h"

namespace game {

using namespace platform;
using L = ControllerArenaLayout;

namespace {

// Takes edges and turns them into a centre and a size: the floor, -4 to 124 across and -2 to 0
// high, becomes a 128 by 2 box centred at (60, -1). Right must exceed left and top must exceed
// bottom, or the size is zero or negative.
Object& Solid(Engine& engine, const char* name, float left, float bottom, float right, float top,
              int layer = Layers::Platforms) {
    Object& o = engine.CreateObject(name);
    o.SetLayer(layer);
    o.SetStatic(true);
    o.GetTransform().SetPosition({(left + right) / 2, (bottom + top) / 2, 0});
    auto& box = o.AddComponent<BoxCollider2D>();
    box.Size = {right - left, top - bottom};
    return o;
}

// The horizontal run follows from height and angle: 4 / tan 45 is 4, so Slope climbs from x = 18
// to 22 and stays flat to 24, while 85 degrees gives a run of about 0.35. The angle must lie
// between 0 and 90, and foot plus run must stay left of plateauRight, or the outline crosses
// itself.
Object& Ramp(Engine& engine, const char* name, float foot, float top, float angleDegrees, float plateauRight) {
    Object& o = engine.CreateObject(name);
    o.SetLayer(Layers::Platforms);
    o.SetStatic(true);
    float run = top / std::tan(angleDegrees * mathf::Deg2Rad);
    o.AddComponent<PolygonCollider2D>().Points = {{foot, 0}, {plateauRight, 0}, {plateauRight, top}, {foot + run, top}};
    return o;
}

// Draws every collider of the arena as a flat shape, so a screenshot shows where the boxes are.
class ArenaView : public Component {
public:
    void OnEnable() override {
        // The callback captures this view, so the id is kept for OnDisable to remove it; otherwise
        // drawing would go on through a view that is switched off or gone.
        _callback = RenderSystem::Of(GetEngine()).AddDrawCallback([this](DrawList& list) { Draw(list); });
    }
    void OnDisable() override { RenderSystem::Of(GetEngine()).RemoveDrawCallback(_callback); }

private:
    // The first match wins: the layer is tested before the surface components, and plain ground
    // falls through to grey.
    static Color ColourOf(const Object& o) {
        if (o.Layer() == Layers::Player) return {1, 0.55f, 0.1f, 1};
        if (o.Layer() == Layers::OneWayPlatforms) return {0.5f, 0.8f, 1, 1};
        if (o.GetComponent<Conveyor>()) return {0.95f, 0.85f, 0.2f, 1};
        if (o.GetComponent<IceFloor>()) return {0.7f, 1, 1, 1};
        if (o.GetComponent<RotatingPlatform>()) return {0.3f, 0.85f, 0.3f, 1};
        return {0.45f, 0.45f, 0.5f, 1};
    }
    void Draw(DrawList& list) {
        for (BoxCollider2D* box : GetEngine().FindObjectsOfType<BoxCollider2D>()) {
            const Object& o = box->GetObject();
            list.FillRect(DrawSpace::World, {0, o.Layer() == Layers::Player ? 1 : 0, 0},
                          {box->Bounds(), ColourOf(o)});
        }
        for (PolygonCollider2D* poly : GetEngine().FindObjectsOfType<PolygonCollider2D>()) {
            TrianglesCommand fan;
            const Transform& t = poly->GetTransform();
            // Fans the outline out from point 0, which is right for convex shapes: a four-point
            // ramp gives triangles 0-1-2 and 0-2-3. Writing the test as i + 1 keeps outlines of
            // fewer than three points from drawing anything.
            for (std::size_t i = 1; i + 1 < poly->Points.size(); ++i)
                for (std::size_t k : {std::size_t{0}, i, i + 1})
                    fan.vertices.push_back({t.TransformPoint({poly->Points[k], 0}).xy(), ColourOf(poly->GetObject()), {}});
            list.Triangles(DrawSpace::World, {0, 0, 0}, std::move(fan));
        }
    }
    int _callback = 0;
};

}  // namespace

// Without a controller on the object this stays null, and Update and Jump then do nothing.
void ArenaPilot::Awake() { _controller = GetComponent<BriskController>(); }

void ArenaPilot::Update() {
    if (_controller) _controller->SetHorizontalForce(Readout.MoveX * MoveSpeed);
}

// The value holds until the next call, since Update reads it again each frame; 0 is needed to
// stop. At the default speed of 8, an input of 0.5 asks for a force of 4.
void ArenaPilot::SetInput(float x) {
    Readout.MoveX = x;
    Readout.IntendedMoveX = x;
}

// Goes straight to the controller, unlike horizontal input, which waits for the next Update.
void ArenaPilot::Jump(float speed) {
    if (_controller) _controller->SetVerticalForce(speed);
}

void BuildControllerArena(Engine& engine) {
    Solid(engine, "Floor", L::FloorLeft, -2, L::FloorRight, L::FloorTop);
    Solid(engine, "LeftWall", L::LeftWallFace - 2, 0, L::LeftWallFace, 12);
    Solid(engine, "RightWall", L::RightWallFace, 0, L::RightWallFace + 2, 12);
    Solid(engine, "Ledge", L::LedgeLeft, 0, L::LedgeRight, L::LedgeTop);
    Ramp(engine, "Slope", L::SlopeFoot, L::SlopeRise, 45, L::SlopePlateauRight);
    Ramp(engine, "SteepSlope", L::SteepFoot, L::SteepTop, L::SteepAngle, L::SteepPlateauRight);
    Solid(engine, "OneWay", L::OneWayLeft, L::OneWayTop - 0.2f, L::OneWayRight, L::OneWayTop, Layers::OneWayPlatforms);
    Solid(engine, "Ceiling", L::CeilingLeft, L::CeilingBottom, L::CeilingRight, L::CeilingBottom + 1);

    Solid(engine, "Conveyor", L::ConveyorLeft, L::ConveyorTop - 0.5f, L::ConveyorRight, L::ConveyorTop)
        .AddComponent<Conveyor>()
        .AddedSpeedX = L::ConveyorSpeed;
    // The speed is the same positive value as on the first belt; only the mirrored scale differs.
    // The box is centred on its object, so mirroring leaves it over the same ground.
    Object& reverse = Solid(engine, "ReverseConveyor", L::ReverseLeft, L::ConveyorTop - 0.5f, L::ReverseRight,
                            L::ConveyorTop);
    reverse.GetTransform().SetLocalScale({-1, 1, 1});  // a flipped belt runs the other way
    reverse.AddComponent<Conveyor>().AddedSpeedX = L::ConveyorSpeed;

    Object& pivot = engine.CreateObject("LoopPivot");
    pivot.SetLayer(L::PivotLayer);
    pivot.GetTransform().SetPosition({L::LoopPivotX, L::LoopPivotY, 0});
    auto& pin = pivot.AddComponent<CircleCollider2D>();
    pin.Radius = 0.1f;
    pin.IsTrigger = true;
    // The platform starts on its circle: its centre is at (88, 4), exactly the radius of 2 to the
    // right of the pivot at (86, 4).
    Object& loop = Solid(engine, "LoopPlatform", L::LoopPivotX + L::LoopRadius - 1, L::LoopPivotY - 0.25f,
                         L::LoopPivotX + L::LoopRadius + 1, L::LoopPivotY + 0.25f);
    // Solid marks what it makes as static, which must be undone for a platform that moves.
    loop.SetStatic(false);
    loop.AddComponent<Rigidbody2D>().Type = BodyType::Kinematic;
    auto& rotating = loop.AddComponent<RotatingPlatform>();
    rotating.PivotLayer = Layers::Bit(L::PivotLayer);
    rotating.Radius = L::LoopRadius;
    rotating.Speed = L::LoopSpeed;

    Solid(engine, "Ice", L::IceLeft, L::IceTop - 0.5f, L::IceRight, L::IceTop).AddComponent<IceFloor>();
}

namespace {
constexpr const char* ArenaBoxTemplate = "Arena/Box";

void MakeArenaBox(Object& o) {
    o.SetLayer(Layers::Player);
    o.AddComponent<BoxCollider2D>().Size = {L::BoxWidth, L::BoxHeight};
    o.AddComponent<Rigidbody2D>().Type = BodyType::Kinematic;
    auto& controller = o.AddComponent<BriskController>();
    controller.PlatformMask = Layers::Bit(Layers::Platforms);
    controller.EdgeColliderPlatformMask = Layers::Bit(Layers::OneWayPlatforms);
    controller.NumberOfHorizontalRays = 4;
    controller.NumberOfVerticalRays = 4;
    o.AddComponent<ArenaPilot>();
}
}  // namespace

// Made from a template so the controller wakes with its masks already set.
BriskController& SpawnArenaBox(Engine& engine, Vec2 position, const char* name) {
    // Registered on first use for each engine, so later spawns reuse the template. MakeArenaBox
    // adds a controller to each box, which is what lets the result below be dereferenced.
    if (!engine.HasTemplate(ArenaBoxTemplate)) engine.RegisterTemplate(ArenaBoxTemplate, MakeArenaBox);
    Object* o = engine.Instantiate(ArenaBoxTemplate, {position, 0});
    o->SetName(name);
    return *o->GetComponent<BriskController>();
}

// The test bed: a box dropped onto the floor, and boxes on each moving surface.
void BuildControllerArenaScene(Engine& engine) {
    Object& camera = engine.CreateObject("Main Camera");
    camera.SetTag("MainCamera");
    camera.GetTransform().SetPosition({8, 3, -10});
    camera.AddComponent<Camera>().OrthographicSize = 6;
    // The view belongs to the scene and not to BuildControllerArena, so a caller that builds only
    // the arena gets no drawing.
    camera.AddComponent<ArenaView>();
    BuildControllerArena(engine);
    // Positions are box centres and a box is 2 high, so this one starts with its underside at y =
    // 5, while the belt and ice riders start one unit above their surfaces.
    SpawnArenaBox(engine, {4, 6}, "Faller");
    SpawnArenaBox(engine, {(L::ConveyorLeft + L::ConveyorRight) / 2, 3}, "ConveyorRider");
    SpawnArenaBox(engine, {(L::ReverseLeft + L::ReverseRight) / 2, 3}, "ReverseRider");
    SpawnArenaBox(engine, {L::LoopPivotX + L::LoopRadius, L::LoopPivotY + 2}, "LoopRider");
    SpawnArenaBox(engine, {L::IceLeft + 2, 3}, "IceSkater");
}

}  // namespace game
