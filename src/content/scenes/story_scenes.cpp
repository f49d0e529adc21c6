// The story scenes and the credits. Canvas units are those of a 960 x 540 screen. A story
// panel is a stack of picture layers (a world's sky, far and near backdrops and the heroes)
// that drift and zoom a little while it shows, with a caption under them; the credits roll
// its mark-up ("Credits/credits") over a backdrop that changes on the roll's events.
#include "content/scenes/story_scenes.h"

#include <functional>
#include <string>
#include <vector>

#include "content/sounds/sound_bank.h"
#include "front_end/credits/credit_roll.h"
#include "front_end/credits/credits_controller.h"
#include "front_end/story/story.h"
#include "front_end/story/story_panel.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_sheet.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace game {

using namespace platform;

namespace {

constexpr Vec2 Centre{0.5f, 0.5f};
const Color Gold{1, 0.85f, 0.3f, 1};

// Both anchors are one point, so SizeDelta is the size itself, whatever the parent's size, and
// position is the way from that point to the pivot. With the defaults it places the middle of the
// object relative to the middle of its parent.
RectTransform& AddRect(Object& o, Vec2 position, Vec2 size, Vec2 pivot = Centre, Vec2 anchor = Centre) {
    auto& rt = o.AddComponent<RectTransform>();
    rt.AnchorMin = rt.AnchorMax = anchor;
    rt.Pivot = pivot;
    rt.AnchoredPosition = position;
    rt.SizeDelta = size;
    return rt;
}

Image& AddPicture(Engine& engine, const char* name, Object& parent, SpritePtr sprite, Vec2 position, Vec2 size) {
    Object& o = engine.CreateObject(name, &parent);
    AddRect(o, position, size);
    auto& image = o.AddComponent<Image>();
    image.Sprite = std::move(sprite);
    image.RaycastTarget = false;
    return image;
}

// Fills the whole parent and lets the pointer through. That matters for the covers added after a
// Skip button, which would otherwise take its clicks.
Image& AddCover(Engine& engine, const char* name, Object& parent, Color colour) {
    Object& o = engine.CreateObject(name, &parent);
    o.AddComponent<RectTransform>().Stretch();
    auto& image = o.AddComponent<Image>();
    image.color = colour;
    image.RaycastTarget = false;
    return image;
}

Text& AddText(Engine& engine, const char* name, Object& parent, Vec2 position, Vec2 size, std::string text,
              float fontSize, TextAnchor alignment, Vec2 pivot = Centre) {
    Object& o = engine.CreateObject(name, &parent);
    AddRect(o, position, size, pivot);
    auto& t = o.AddComponent<Text>();
    t.SetText(std::move(text));
    t.FontSize = fontSize;
    t.Bold = true;
    t.Alignment = alignment;
    return t;
}

// A missing sheet and a missing frame end alike: one warning in the log and a null sprite. The
// callers pass the null on, so a scene is still built without that picture.
SpritePtr Frame(Engine& engine, std::string_view sheet, std::string_view frame) {
    SpriteSheetPtr found = SpriteSheets::Of(engine).Find(sheet);
    SpritePtr sprite = found ? found->Find(frame) : nullptr;
    if (!sprite) engine.GetLog().Info("Warning: " + std::string(sheet) + "/" + std::string(frame) + " not found!");
    return sprite;
}

Object& AddCanvas(Engine& engine, const char* name) {
    Object& camera = engine.CreateObject("Main Camera");
    camera.SetTag("MainCamera");
    camera.GetTransform().SetPosition({0, 0, -10});
    camera.AddComponent<Camera>();
    Object& root = engine.CreateObject(name);
    auto& canvas = root.AddComponent<Canvas>();
    // A match of 1 scales by the screen's height, so the canvas keeps its height in units and a
    // wider screen shows more units across.
    canvas.MatchWidthOrHeight = 1;
    return root;
}

// A small button in the top right corner.
Button& AddButton(Engine& engine, Object& parent, const char* label, Vec2 position, std::function<void()> pressed) {
    Object& o = engine.CreateObject(label, &parent);
    // Pivot and anchor are both the top right corner, so position is the gap between the two
    // corners. {-16, -16} leaves 16 units free at the top and at the right.
    AddRect(o, position, {110, 34}, {1, 1}, {1, 1});
    auto& box = o.AddComponent<Image>();
    box.color = Color{0.1f, 0.1f, 0.16f, 0.6f};
    Text& text = AddText(engine, "Label", o, {0, 0}, {110, 34}, label, 16, TextAnchor::MiddleCenter);
    // Replaces the fixed rectangle AddText has just set, so the label follows the size of its
    // button.
    text.GetObject().GetComponent<RectTransform>()->Stretch();
    auto& button = o.AddComponent<Button>();
    button.TargetGraphic = Ref<Graphic>(box);
    button.onClick.AddListener(std::move(pressed));
    return button;
}

// --- stories -------------------------------------------------------------------------

// A picture on a panel: a frame of the "characters" sheet, or of "story" (the crown, the
// hoard, the moon) when it names one of those.
struct Hero {
    const char* frame;
    // Measured from the middle of the panel to the middle of the picture. A hero of size 96 at y =
    // -90 reaches down to -138, clear of the caption band, whose top is at -270 + 90 = -180.
    Vec2 position;
    float size;
    const char* sheet = "characters";
};

struct PanelPlan {
    int world;                 // whose backdrops
    std::vector<Hero> heroes;
    const char* caption;
    Vec2 drift;                // how far the near layer travels while the panel shows
    float zoom;                // how much the far layer grows
};

// Children are added from back to front: sky, far, near, heroes, caption band. Changing the order
// of these calls changes what covers what. The sky and the caption get no entry in motion.Layer,
// so they stay still.
void AddStoryPanel(Engine& engine, Object& canvas, Story& story, const PanelPlan& plan) {
    Object& panel = engine.CreateObject("Panel", &canvas);
    panel.AddComponent<RectTransform>().Stretch();
    auto& motion = panel.AddComponent<StoryPanel>();
    motion.AnimationSpeed = 0.1f;
    motion.AnimationFrames = 11;
    const std::string sheet = "Backdrops/world_" + std::to_string(plan.world);
    AddPicture(engine, "Sky", panel, Frame(engine, sheet, "sky"), {0, 0}, {1000, 580});
    Image& far = AddPicture(engine, "Far", panel, Frame(engine, sheet, "far"), {0, 20}, {1100, 620});
    // The layers are larger than the 960 x 540 screen so that moving them bares no edge. This one
    // has (1200 - 960) / 2 = 120 units to spare on each side, and the widest drift in the plans,
    // 60, uses half of that. A larger drift.x needs a wider picture.
    Image& near = AddPicture(engine, "Near", panel, Frame(engine, sheet, "near"), {0, -20}, {1200, 680});
    // The last two values of a layer are the scale and the position it moves to. The far layer
    // only grows: a zoom of 0.08 takes its width from 1100 to 1188, and its place stays {0, 20}.
    motion.Layer.push_back({far, {1, 1, 1}, {}, {1 + plan.zoom, 1 + plan.zoom, 1}, {0, 20}});
    // The target is a position, not an offset, so the starting y of -20 has to be added again. A
    // drift of {-50, 10} ends at {-50, -10}.
    motion.Layer.push_back({near, {1, 1, 1}, {}, {1, 1, 1}, {plan.drift.x, -20 + plan.drift.y}});
    for (const Hero& hero : plan.heroes) {
        Image& image =
            AddPicture(engine, hero.frame, panel, Frame(engine, hero.sheet, hero.frame), hero.position, {hero.size, hero.size});
        // Heroes grow by 6% and move 12 units to the right, whichever way the near layer drifts:
        // the moon at {250, 150} ends at {262, 150}.
        motion.Layer.push_back({image, {1, 1, 1}, {}, {1.06f, 1.06f, 1}, {hero.position.x + 12, hero.position.y}});
    }
    Object& band = AddCover(engine, "Caption band", panel, Color{0.03f, 0.02f, 0.07f, 0.7f}).GetObject();
    auto* bandRect = band.GetComponent<RectTransform>();
    // Turns the full cover into a strip along the bottom edge. The anchors span the width, so a
    // SizeDelta.x of 0 means as wide as the panel, and the pivot at the bottom lets the 90 units
    // of height rise from the edge.
    bandRect->AnchorMin = {0, 0};
    bandRect->AnchorMax = {1, 0};
    bandRect->Pivot = {0.5f, 0};
    bandRect->SizeDelta = {0, 90};
    AddText(engine, "Caption", band, {0, 0}, {860, 80}, plan.caption, 22, TextAnchor::MiddleCenter);
    // Panels start hidden, so none shows before the story turns to it. Their order in story.panels
    // is that of the plans.
    panel.SetActive(false);
    story.panels.push_back(panel);
}

void BuildStory(Engine& engine, const char* music, const std::vector<PanelPlan>& plans) {
    Object& canvas = AddCanvas(engine, "Story canvas");
    Object& holder = engine.CreateObject("Story");
    SoundBank& sounds = SoundBank::Of(engine);
    auto& source = holder.AddComponent<AudioSource>();
    source.SetClip(sounds.Clip(music));
    source.SetVolume(0.7f);
    source.Play();
    auto& story = holder.AddComponent<Story>();
    story.EndSound = sounds.Clip("story_end");
    for (const PanelPlan& plan : plans) AddStoryPanel(engine, canvas, story, plan);
    // The button keeps a Ref, not a pointer, since it sits on the canvas and the story on another
    // object. If the story has gone first, Get() gives null and the press does nothing.
    AddButton(engine, canvas, "Skip", {-16, -16}, [ref = Ref<Story>(story)] {
        if (Story* s = ref.Get()) s->Stop();
    });
    // Added last so that it covers the panels and the button. It starts opaque, so the scene opens
    // from black, and Skip can still be pressed beneath it.
    story.Fader = AddCover(engine, "Fader", canvas, Color::Black());
}

// --- credits --------------------------------------------------------------------------

constexpr float RollWidth = 800;

Text& AddStyle(Engine& engine, Object& roll, const char* name, float fontSize, TextAnchor alignment, Vec2 pivot,
               Color colour, CreditRoll& credits) {
    // One column of the roll: 800 / 2 - 30 = 370 units wide. Styles centred over both columns
    // replace this width after the call.
    Text& style = AddText(engine, name, roll, {0, 0}, {RollWidth / 2 - 30, 30}, "Credits", fontSize, alignment, pivot);
    style.color = colour;
    // Overrides the bold that AddText gives all its text. Of the four styles only "Heading", at
    // 30, passes the limit.
    style.Bold = fontSize > 24;
    // The name is the key of the style as well as the name of its object, so renaming one here
    // must be matched in the credits' mark-up.
    credits.textTemplates.push_back({name, style});
    return style;
}

}  // namespace

void BuildOpeningStory(Engine& engine) {
    BuildStory(engine, "music_story",
               {{1, {{"moon", {250, 150}, 96, "story"}, {"dez_idle_0", {-60, -90}, 96}}, "Dusk falls over the meadow, and the gems of the valley are gone.", {-40, 0}, 0.08f},
                {2, {{"dez_run_0", {-150, -90}, 96}}, "Dez follows the trail of the thieves into the wild.", {60, 0}, 0.06f},
                {3, {{"dez_idle_0", {-80, -90}, 96}, {"rorez_idle_0", {60, -90}, 96}, {"hoard", {260, 140}, 72, "story"}},
                 "Rorez joins the hunt: ten worlds stand between them and the king's hoard.", {-50, 10}, 0.1f}});
}

void BuildEndStory(Engine& engine) {
    // The worlds run back from 10 over 5 to 1, so the last panel returns to the backdrop on which
    // the opening story began.
    BuildStory(engine, "music_story",
               {{10, {{"crown", {150, -110}, 64, "story"}, {"hoard", {230, -100}, 96, "story"}, {"dez_idle_0", {-40, -90}, 110}},
                 "The king falls, and his hoard spills over the floor of the keep.", {40, 0}, 0.08f},
                {5, {{"dez_run_0", {-120, -90}, 96}, {"rorez_run_0", {40, -90}, 96}},
                 "Every gem finds its way home to the valleys.", {-60, 0}, 0.06f},
                {1, {{"moon", {-260, 150}, 96, "story"}, {"dez_idle_0", {-70, -90}, 96}, {"rorez_idle_0", {50, -90}, 96}},
                 "And at dusk, the meadow is quiet again.", {30, 10}, 0.1f}});
}

void BuildEndCredits(Engine& engine) {
    Object& canvas = AddCanvas(engine, "Credits canvas");
    // Has no sprite yet, so alpha 0 keeps it from showing as a white sheet. The white tint leaves
    // the colours of later pictures as they are.
    Image& background = AddCover(engine, "Background", canvas, Color{1, 1, 1, 0});
    // Lies between the backdrop and the roll, so it darkens the pictures but not the text.
    AddCover(engine, "Shade", canvas, Color{0.02f, 0.01f, 0.05f, 0.45f});

    Object& rollObject = engine.CreateObject("Roll", &canvas);
    AddRect(rollObject, {0, 0}, {RollWidth, 540});
    auto& roll = rollObject.AddComponent<CreditRoll>();
    // Two-column lines: a role right-aligned in the left column, names left-aligned in the right.
    AddStyle(engine, rollObject, "Default", 20, TextAnchor::MiddleCenter, Centre, Color::White(), roll)
        .GetObject().GetComponent<RectTransform>()->SizeDelta = {RollWidth - 40, 30};
    AddStyle(engine, rollObject, "Heading", 30, TextAnchor::MiddleCenter, Centre, Gold, roll)
        .GetObject().GetComponent<RectTransform>()->SizeDelta = {RollWidth - 40, 40};
    // The pivots sit on the inner edges of the columns, right for a role and left for a name.
    // Placing a line by its pivot therefore fixes the edge its text is aligned to, whatever the
    // text's length.
    AddStyle(engine, rollObject, "Role", 18, TextAnchor::MiddleRight, {1, 0.5f}, Color{0.75f, 0.8f, 1, 1}, roll);
    AddStyle(engine, rollObject, "Name", 20, TextAnchor::MiddleLeft, {0, 0.5f}, Color::White(), roll);
    struct Picture {
        const char* name;
        const char* sheet;
        const char* frame;
        float size;
    };
    for (const Picture& p : {Picture{"dez", "characters", "dez_idle_0", 96}, Picture{"rorez", "characters", "rorez_idle_0", 96},
                             Picture{"gem", "objects", "gem_red_large", 64}, Picture{"gems", "objects", "gem_blue", 40}, Picture{"crown", "story", "crown", 64}}) {
        // A frame that isn't found still gets its template, with an empty picture, so its name
        // stays known to the roll.
        Image& image = AddPicture(engine, p.name, rollObject, Frame(engine, p.sheet, p.frame), {0, 0}, {p.size, p.size});
        roll.imageTemplates.push_back({p.name, image});
    }
    if (std::optional<std::string> text = engine.LoadTextAsset("Credits/credits")) roll.credits = *text;
    else engine.GetLog().Info("Warning: Credits/credits not found!");

    Object& holder = engine.CreateObject("Credits");
    SoundBank& sounds = SoundBank::Of(engine);
    // The two sources are not handed to the controller, they merely share its object. Keep them on
    // it, and in this order.
    holder.AddComponent<AudioSource>().SetClip(sounds.Clip("music_credits_one"));
    holder.AddComponent<AudioSource>().SetClip(sounds.Clip("music_credits_two"));
    auto& controller = holder.AddComponent<CreditsController>();
    controller.endCredits = roll;
    controller.bgImage = background;
    // A backdrop that isn't found leaves a null in its place, so the pictures after it keep their
    // index.
    for (int world : {1, 3, 5, 7, 9, 10}) controller.images.push_back(Frame(engine, "Backdrops/world_" + std::to_string(world), "far"));
    roll.eventCallback.AddListener([ref = Ref<CreditsController>(controller)](const std::string& name) {
        if (CreditsController* c = ref.Get()) c->onCreditEvent(name);
    });
    AddButton(engine, canvas, "Skip", {-16, -16}, [ref = Ref<CreditsController>(controller)] {
        if (CreditsController* c = ref.Get()) c->EndNow();
    });
    // Added last, above the roll and the button. Unlike the story's fader it starts clear, so the
    // credits are visible at once.
    controller.fadeImage = AddCover(engine, "Fade", canvas, Color::Clear());
}

void RegisterStoryScenes(Engine& engine) {
    engine.RegisterScene("OpeningStory", BuildOpeningStory);
    engine.RegisterScene("EndStory", BuildEndStory);
    engine.RegisterScene("EndCredits", BuildEndCredits);
}

}  // namespace game
