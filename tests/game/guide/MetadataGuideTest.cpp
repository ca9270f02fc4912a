/*
 * Drives the level's guide, held by Metadata, through its step types and checks when a step shows,
 * waits and completes. Steps go into the metadata's data, InitializeGuide ties them to the drawing
 * controller and a fake HUD, and ShowGuide puts up the first one; the tests then report presses,
 * strokes and drawn hints as the game would. Reports mostly just record state, and the step index
 * moves when a later frame or a direct CheckGuideStep looks at it, which is why so many checks
 * follow a Frames call. The first tests cover the stored form of the same data, including input
 * that cannot be read.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "EngineTest.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/drawing/DrawController.h"
#include "game/drawing/DrawingTemplates.h"
#include "game/guide/GuideHud.h"
#include "game/guide/GuideTemplates.h"
#include "game/guide/HintGestureHelper.h"
#include "game/guide/Metadata.h"
#include "game/substance/DestructibleSprite.h"
#include "game/substance/SubstanceSpawner.h"
#include "game/substance/SubstanceTemplates.h"

using namespace engine;
using brimful::DrawController;
using brimful::Metadata;
using brimful::ToolType;
using GuideType = Metadata::GuideType;
using MouseState = Metadata::MouseState;

namespace {

// The HUD as the guide sees it: fixed button positions and a plain parent for the screen hand.
class FakeHud : public brimful::GuideHud {
public:
    // The tests read these numbers back from the hand: an x of 500 means it points at the shovel,
    // 100 at the pencil. Distinct x values keep a wrong button from passing.
    std::map<ToolType, Vector3> tools{{ToolType::Pencil, {100, 200, 0}},
                                      {ToolType::Torch, {300, 200, 0}},
                                      {ToolType::Shovel, {500, 200, 0}}};
    // Empty until a test adds a name, so an object button is missing by default and the lookup
    // gives nullopt.
    std::map<std::string, Vector3> objects;
    Transform* parent = nullptr;

    std::optional<Vector3> ToolButtonPosition(ToolType tool) const override {
        auto it = tools.find(tool);
        return it == tools.end() ? std::nullopt : std::optional<Vector3>(it->second);
    }
    std::optional<Vector3> ObjectButtonPosition(const std::string& name) const override {
        auto it = objects.find(name);
        return it == objects.end() ? std::nullopt : std::optional<Vector3>(it->second);
    }
    Transform* GuideHandParent() const override { return parent; }
};

using brimful::SubstanceSpawner;
using brimful::SubstanceTemplates;

// The path runs one unit to the right of the pivot: pivot (1, 2, 0) gives the points (1, 2, 0) and
// (2, 2, 0), which the stored text below spells out. The constructor used here takes no tool, so
// it is set afterwards.
Metadata::Guide GestureStep(ToolType tool, Vector3 pivot) {
    Metadata::Guide g(GuideType::Gesture, std::vector<Vector3>{pivot, pivot + Vector3{1, 0, 0}});
    g.guideButtonType = tool;
    g.gestureWorldPivot = pivot;
    return g;
}

// Showing this step selects the named object button, and an Object step after it depends on that
// selection to place its marker.
Metadata::Guide ObjectButtonStep(const std::string& name) {
    Metadata::Guide g(GuideType::Button, ToolType::Object);
    g.objectName = name;
    return g;
}

// ToolType{} stands for no tool, since an Object step is completed through its marker and not
// through a button.
Metadata::Guide ObjectStep(const std::string& name, Vector3 at) {
    Metadata::Guide g(GuideType::Object, ToolType{});
    g.objectName = name;
    g.objectPosition = at;
    return g;
}

Metadata::Hint SomeHint() {
    Metadata::Hint h;
    h.position = {1, 2, 0};
    h.points = {{0, 0}, {2, 0}};
    return h;
}

// A headless engine with the drawing and guide templates, a drawing controller, a fake HUD and the
// level's metadata made from its template.
class GuideTest : public enginetest::EngineTest {
protected:
    // Templates are instantiated by path, so they have to be registered before the controller and
    // the metadata are made. The HUD gets its parent here too, before a test shows a guide that
    // hangs the screen hand on it.
    GuideTest() {
        brimful::DrawingTemplates::Register();
        brimful::GuideTemplates::Register();
        SubstanceTemplates::Register();
        hud.parent = RectTransform::CreateObject("Hud")->transform();
        draw = Instantiate(brimful::DrawingTemplates::ControllerPath)->GetComponent<DrawController>();
        metadata = Instantiate(brimful::GuideTemplates::MetadataPath)->GetComponent<Metadata>();
        Frames(1);
        // The tests count the guide's own error lines, not those of pictures and sounds of the set-up.
        log_.Clear();
    }

    // Replaces the level's metadata by a new one from the template (a new level).
    void Fresh() {
        // Destroyed at once and not at the end of the frame: while the old metadata lives it is
        // still the instance, and a second one destroys its own object. Pointers and references
        // into the old metadata's steps are dead after this call.
        DestroyImmediate(metadata->gameObject());
        metadata = Instantiate(brimful::GuideTemplates::MetadataPath)->GetComponent<Metadata>();
    }
    // Sets the steps, initialises the guide and shows it.
    void Show(std::vector<Metadata::Guide> steps) {
        // The steps must be in place before the guide is initialised and shown. The list is
        // replaced as a whole, so steps of an earlier call do not linger.
        metadata->data.guides = std::move(steps);
        metadata->InitializeGuide(draw, &hud);
        metadata->ShowGuide();
    }
    // One press, hold and release of the pointer, as the tool input reports it.
    void Stroke() {
        // No frame runs between the three reports, so the guide first looks at the step when the
        // pointer is already released. Callers run a frame afterwards to let the step be checked.
        metadata->GuideGestureMouseDown();
        metadata->GuideGestureMouseHold();
        metadata->GuideGestureMouseUp();
    }
    // An ice block at half its size, 0.8 x 0.48 world units.
    SubstanceSpawner* Block(Vector2 centre) {
        GameObject* go = Instantiate(SubstanceTemplates::TemplatePath(SubstanceTemplates::Kind::Ice, "Blue"));
        go->transform()->SetPosition({centre.x, centre.y, 0});
        // Neighbouring blocks are placed by this size: centres 0.84 apart leave a gap of 0.04
        // between them.
        go->transform()->SetLocalScale({0.5f, 0.5f, 1.0f});
        return go->GetComponent<SubstanceSpawner>();
    }
    // A small round cut at the block's centre.
    static void Carve(SubstanceSpawner* block) {
        // The radius of 0.1 stays well inside the block, whose half height is 0.24, so the cut
        // makes a hole and does not split the block or reach its edge.
        const Vector3 c = block->transform()->Position();
        std::vector<Vector2> circle;
        for (int k = 0; k < 16; ++k) {
            const float a = 6.2831853f * static_cast<float>(k) / 16.0f;
            circle.push_back({c.x + 0.1f * std::cos(a), c.y + 0.1f * std::sin(a)});
        }
        block->destructibleSprite->Carve(circle);
    }
    // The hand may not exist yet or any more, so ScreenHandShown tests for null before it asks
    // whether the object is active.
    Image* ScreenHand() const { return metadata->imageGuideHand.Get(); }
    bool ScreenHandShown() const { return ScreenHand() && ScreenHand()->gameObject()->ActiveSelf(); }
    // A bare sprite is enough, because the tests look only at the marker's position, its active
    // flag and its lifetime.
    void RegisterMarkerTemplate() {
        Resources::Register(Metadata::MarkerTemplatePath,
                            [](GameObject& root) { root.AddComponent<SpriteRenderer>(); });
    }

    FakeHud hud;
    DrawController* draw = nullptr;
    // Replaced by Fresh, so read it anew after that call and do not keep a copy of the pointer.
    Metadata* metadata = nullptr;
};

// --- stored data ---

TEST_F(GuideTest, StoredDataKeepsFieldOrderAndWritesReferenceListsEmpty) {
    Metadata::Guide g = GestureStep(ToolType::Shovel, {1, 2, 0});
    metadata->data.ink = 12.5f;
    metadata->data.torch = true;
    metadata->data.objectNames = {"DynamicItem_1"};
    metadata->data.guides = {g};
    // Both reference lists get an entry on purpose: only then do the empty lists in the text show
    // that scene references are left out, and not merely that there were none.
    metadata->data.guides[0].guideSubstance.push_back(Block({5, 5}));
    metadata->data.guides[0].hintGestureHelpers.push_back(metadata->gameObject());

    const std::string text = metadata->Serialize();
    // The whole text is compared, so a reordered, renamed or added field fails here. Enumerations
    // are stored as numbers, the gesture type as 2 and the shovel as 4, and whole floats keep
    // their decimal, as in 1.0.
    EXPECT_EQ(
        text,
        R"({"ink":12.5,"guides":[{"type":2,"guideButtonType":4,"gestureWorldPivot":{"x":1.0,"y":2.0,"z":0.0},)"
        R"("guideGesturePath":[{"x":1.0,"y":2.0,"z":0.0},{"x":2.0,"y":2.0,"z":0.0}],"guideSubstance":[],)"
        R"("hintGestureHelpers":[],"guideHint":{"position":{"x":0.0,"y":0.0,"z":0.0},"rotation":0.0,)"
        R"("points":[]},"objectPosition":{"x":0.0,"y":0.0,"z":0.0},"objectName":""}],"pencil":false,)"
        R"("blob":false,"torch":true,"shovel":false,"objectNames":["DynamicItem_1"]})");

    Metadata::Data before = metadata->data;
    // Emptied first, so what is found after reading can only have come from the text.
    metadata->data = {};
    metadata->Deserialize(text);
    EXPECT_FLOAT_EQ(metadata->data.ink, 12.5f);
    ASSERT_EQ(metadata->data.guides.size(), 1u);
    EXPECT_EQ(metadata->data.guides[0].type, GuideType::Gesture);
    EXPECT_EQ(metadata->data.guides[0].guideGesturePath, before.guides[0].guideGesturePath);
    EXPECT_TRUE(metadata->data.guides[0].guideSubstance.empty());
    EXPECT_EQ(metadata->data.objectNames, before.objectNames);
}

TEST_F(GuideTest, DataThatIsNotJsonIsRefusedNamingTheItemAndTheTemplateDataStays) {
    metadata->data.ink = 7.0f;
    // Three ways to fail: an object cut off before its end, valid JSON whose top level is a list,
    // and text that is no JSON at all. The ink of 7 shows that a refused text changes nothing, not
    // even the 3 readable in the first one.
    for (const char* bad : {"{\"ink\": 3", "[1, 2]", "not json"}) {
        log_.Clear();
        metadata->Deserialize(bad);
        EXPECT_FLOAT_EQ(metadata->data.ink, 7.0f) << bad;
        ASSERT_EQ(log_.Count(Log::Level::Error), 1) << bad;
        EXPECT_TRUE(log_.Contains("Metadata data of item 'Metadata'")) << bad;
    }
    // No data at all keeps the template's as well, quietly.
    log_.Clear();
    metadata->Deserialize("");
    EXPECT_FLOAT_EQ(metadata->data.ink, 7.0f);
    EXPECT_EQ(log_.Count(Log::Level::Error), 0);
}

TEST_F(GuideTest, AnUnknownToolInTheDataIsNamedAndTheRestIsRead) {
    // The unknown key sits between two known ones, so finding both ink and pencil shows that
    // reading goes on behind it.
    metadata->Deserialize(R"({"ink": 4, "brush": true, "pencil": true})");
    EXPECT_FLOAT_EQ(metadata->data.ink, 4.0f);
    EXPECT_TRUE(metadata->data.pencil);
    ASSERT_EQ(log_.Count(Log::Level::Error), 1);
    EXPECT_TRUE(log_.Contains("names an unknown setting or tool: brush; skipped"));
}

TEST_F(GuideTest, EmptyGuideListGivesNoHintAndNoGuide) {
    // With no steps, activating has to be harmless: no active flag, no hand and no hint, even
    // after frames have run.
    metadata->Deserialize(R"({"ink":5,"guides":[]})");
    metadata->InitializeGuide(draw, &hud);
    EXPECT_FALSE(metadata->IsHintAvailable());
    metadata->ActivatingGuide();
    Frames(2);
    EXPECT_FALSE(metadata->IsGuideActivated());
    EXPECT_FALSE(ScreenHandShown());
    EXPECT_TRUE(draw->Hints().empty());
}

TEST_F(GuideTest, SecondMetadataDestroysItsOwnObject) {
    // A Handle turns false when its object is destroyed, which a raw pointer could not tell. The
    // object is still there right after Instantiate and gone one frame later.
    Handle<GameObject> second(Instantiate(brimful::GuideTemplates::MetadataPath));
    ASSERT_TRUE(second);
    Frames(1);
    EXPECT_FALSE(second);
    EXPECT_EQ(Metadata::Instance(), metadata);
    // Once the first is gone, the next level's metadata takes its place.
    Fresh();
    EXPECT_EQ(Metadata::Instance(), metadata);
}

// --- Button steps ---

TEST_F(GuideTest, ButtonStepPointsAtTheToolAndCompletesWhenPressed) {
    Show(
        {Metadata::Guide(GuideType::Button, ToolType::Shovel), Metadata::Guide(GuideType::Line, SomeHint())});
    ASSERT_TRUE(ScreenHandShown());
    EXPECT_TRUE(metadata->IsGuideActivated());
    // Below the button by the offset, punched up onto it.
    EXPECT_NEAR(ScreenHand()->transform()->Position().x, 500.0f, 1e-3f);
    // The button is at y 200 and the hand starts 20 below it, hence 180.
    EXPECT_NEAR(ScreenHand()->transform()->Position().y, 180.0f, 1e-3f);
    EXPECT_FLOAT_EQ(metadata->SequenceGuideHand().Duration(), 1.5f);

    // Pressing another tool's button leaves the step waiting.
    metadata->GuidePressToolButton(ToolType::Pencil);
    Frames(1);
    EXPECT_EQ(metadata->GuideStepIndex(), 0);
    metadata->GuidePressToolButton(ToolType::Shovel);
    Frames(1);
    EXPECT_EQ(metadata->GuideStepIndex(), 1);
    EXPECT_FALSE(ScreenHandShown());
    // The remembered press is cleared with the completed step, so it cannot complete a later
    // Button step for the same tool.
    EXPECT_EQ(metadata->GuideButtonPressed(), ToolType{});
    EXPECT_EQ(draw->Hints().size(), 1u);
}

TEST_F(GuideTest, AlreadyPressedToolCompletesAtTheFirstCheckAndTheNextStepShowsInThatFrame) {
    // The press comes before the guide is shown and must not be lost: it is kept until the step is
    // checked.
    metadata->GuidePressToolButton(ToolType::Torch);
    Show({Metadata::Guide(GuideType::Button, ToolType::Torch),
          Metadata::Guide(GuideType::Button, ToolType::Pencil)});
    // Shown for the first time the guide is not active yet: the step waits for its first check.
    EXPECT_EQ(metadata->GuideStepIndex(), 0);
    EXPECT_FALSE(ScreenHandShown());
    EXPECT_TRUE(metadata->IsGuideActivated());

    // Called directly, with no frame in between, to show that one check both completes the torch
    // step and shows the pencil step, whose button is at x 100.
    metadata->CheckGuideStep();
    EXPECT_EQ(metadata->GuideStepIndex(), 1);
    ASSERT_TRUE(ScreenHandShown());
    EXPECT_NEAR(ScreenHand()->transform()->Position().x, 100.0f, 1e-3f);
}

TEST_F(GuideTest, AlreadyPressedToolOnAnActiveGuideMovesOnWithinTheShow) {
    Show({Metadata::Guide(GuideType::Button, ToolType::Torch), Metadata::Guide(GuideType::Line, SomeHint())});
    ASSERT_EQ(metadata->GuideStepIndex(), 0);
    metadata->GuidePressToolButton(ToolType::Torch);
    // The guide is active by now, so showing it again checks the step at once: the index moves and
    // the hint appears without a frame. Compare the test above, where the first show leaves the
    // step waiting.
    metadata->ShowGuide();
    EXPECT_EQ(metadata->GuideStepIndex(), 1);
    EXPECT_EQ(draw->Hints().size(), 1u);
}

TEST_F(GuideTest, ObjectButtonStepSelectsTheButtonOrPointsAtTheOriginWithoutOne) {
    hud.objects["Ball"] = {700, 100, 0};
    Show({ObjectButtonStep("Ball")});
    EXPECT_EQ(metadata->SelectedButtonTool(), std::optional<std::string>("Ball"));
    EXPECT_NEAR(ScreenHand()->transform()->Position().x, 700.0f, 1e-3f);

    // The steps are swapped in place, so the index stays 0 and the second show meets the new step.
    // The HUD knows no Crate: the earlier selection of Ball has to go, and the hand falls back to
    // the origin.
    metadata->data.guides = {ObjectButtonStep("Crate")};
    metadata->ShowGuide();
    EXPECT_FALSE(metadata->SelectedButtonTool().has_value());
    EXPECT_NEAR(ScreenHand()->transform()->Position().x, 0.0f, 1e-3f);
}

// --- Gesture steps ---

TEST_F(GuideTest, GestureWithoutBlocksCompletesAtTheFirstRelease) {
    // The level has no ice block, so the step finds no targets and there is nothing to trace or
    // carve; the release alone is left as its condition.
    Show({GestureStep(ToolType::Shovel, {0, 0, 0}), Metadata::Guide(GuideType::Line, SomeHint())});
    EXPECT_TRUE(metadata->data.guides[0].guideSubstance.empty());
    EXPECT_TRUE(metadata->data.guides[0].hintGestureHelpers.empty());
    metadata->GuideGestureMouseDown();
    metadata->GuideGestureMouseHold();
    Frames(1);
    EXPECT_EQ(metadata->GuideStepIndex(), 0);
    metadata->GuideGestureMouseUp();
    Frames(1);
    EXPECT_EQ(metadata->GuideStepIndex(), 1);
    // Completing a step sets the pointer state back, so the next step needs a press, hold and
    // release of its own.
    EXPECT_EQ(metadata->GuideGestureMouseState(), MouseState::Idle);
}

TEST_F(GuideTest, PointerStateOnlyMovesForwardWithinAStep) {
    struct Case {
        const char* calls;
        MouseState expected;
    };
    // d: down, h: hold, u: up.
    const Case cases[] = {
        {"", MouseState::Idle},         {"h", MouseState::Idle},          {"u", MouseState::Idle},
        {"d", MouseState::Pressed},     {"du", MouseState::Pressed},      {"dd", MouseState::Pressed},
        {"dh", MouseState::Held},       {"dhd", MouseState::Held},        {"dhu", MouseState::Released},
        {"dhud", MouseState::Released}, {"dhudhu", MouseState::Released},
    };
    // Each report moves the state only from the one just before it. In "du" the release is ignored
    // because nothing was held, so it stays Pressed; in "dhud" the state reaches Released and the
    // new press does not take it back.
    for (const Case& c : cases) {
        // A step that never completes, so nothing resets the state.
        Fresh();
        Show({Metadata::Guide(GuideType::None, ToolType{})});
        for (const char* p = c.calls; *p; ++p) {
            if (*p == 'd') metadata->GuideGestureMouseDown();
            if (*p == 'h') metadata->GuideGestureMouseHold();
            if (*p == 'u') metadata->GuideGestureMouseUp();
        }
        EXPECT_EQ(metadata->GuideGestureMouseState(), c.expected) << "calls '" << c.calls << "'";
    }
}

TEST_F(GuideTest, GestureWithTwoTargetsNeedsBothTracedWithItsToolAReleaseAndEveryBlockCarved) {
    SubstanceSpawner* a = Block({0, 0});
    // The first block spans x from -0.4 to 0.4 and the second from 0.44 to 1.24, so the pivot at
    // 0.42 lies in the gap and belongs to neither.
    SubstanceSpawner* b = Block({0.84f, 0});
    Frames(1);
    Show({GestureStep(ToolType::Torch, {0.42f, 0, 0}), Metadata::Guide(GuideType::Line, SomeHint())});
    const Metadata::Guide& g = metadata->data.guides[0];
    // Asserted and not just expected, since the items are indexed right below.
    ASSERT_EQ(g.guideSubstance.size(), 2u);
    ASSERT_EQ(g.hintGestureHelpers.size(), 2u);
    GameObject* ta = g.hintGestureHelpers.items[0].Get();
    GameObject* tb = g.hintGestureHelpers.items[1].Get();
    // Each target is an outline copy on its block, on the gesture layer, active while the step shows.
    EXPECT_EQ(ta->transform()->Parent(), a->destructibleSprite->transform());
    EXPECT_EQ(ta->Layer(), brimful::HintGestureHelper::Layer());
    EXPECT_NE(ta->GetComponent<brimful::HintGestureHelper>(), nullptr);
    EXPECT_EQ(ta->GetComponent<PolygonCollider2D>()->GetPath(0),
              a->destructibleSprite->polygonCollider->GetPath(0));
    EXPECT_TRUE(ta->ActiveSelf());
    EXPECT_TRUE(tb->ActiveSelf());
    EXPECT_TRUE(metadata->spriteGuideHand->gameObject()->ActiveSelf());

    // The tool is reported before the target because a target counts only while the step's own
    // tool is the pressed one. The stroke supplies the release, and the frame lets the step be
    // checked.
    auto trace = [&](GameObject* target, ToolType tool) {
        metadata->GuidePressToolButton(tool);
        metadata->GuideGestureHintHelper(target);
        Stroke();
        Frames(1);
    };
    // The wrong tool registers nothing; the right one registers the target once, however often traced.
    trace(ta, ToolType::Shovel);
    EXPECT_TRUE(metadata->RegisteredHintHelper().empty());
    trace(ta, ToolType::Torch);
    trace(ta, ToolType::Torch);
    EXPECT_EQ(metadata->RegisteredHintHelper().size(), 1u);
    // A registered target is switched off, so its outline no longer invites a trace.
    EXPECT_FALSE(ta->ActiveSelf());
    // Only the first block is cut before the second target is traced. That leaves the missing cut
    // in the second block as the one unmet condition, so the index of 0 below tests just that.
    Carve(a);
    trace(tb, ToolType::Torch);
    // Both traced, but b shows no carve yet.
    EXPECT_EQ(metadata->RegisteredHintHelper().size(), 2u);
    EXPECT_EQ(metadata->GuideStepIndex(), 0);
    Carve(b);
    // No further stroke is needed: the release from the last trace still stands, because the state
    // is reset only when the step completes.
    Frames(1);
    EXPECT_EQ(metadata->GuideStepIndex(), 1);
}

TEST_F(GuideTest, GesturePathLoopLastsPathLengthPlusFadesAndPause) {
    Metadata::Guide g(GuideType::Gesture, std::vector<Vector3>{{0, 0, 0}, {3, 0, 0}, {3, 4, 0}});
    Show({g});
    const engine::SequenceHandle& seq = metadata->SequenceGuideHand();
    // The path is 3 + 4 = 7 units long and takes 7 s at one unit per second; fades of 0.25 s at
    // both ends and a pause of 1 s make 8.5 s.
    EXPECT_FLOAT_EQ(seq.Duration(), 8.5f);
    Transform* hand = metadata->spriteGuideHand->transform();
    EXPECT_EQ(hand->Position(), (Vector3{0, 0, 0}));

    // 0.25 s of fade, then one unit per second: after 3.25 s the hand is at the corner, after 7.25 s at
    // the end; it then fades out, pauses, and starts again from the first point.
    auto at = [&](double seconds) {
        // Stops at the first frame at or just past the asked time; the small margin absorbs
        // rounding in the summed frame times. The loop count ends the wait if the sequence starts
        // over first.
        while (seq.Elapsed() + 1e-6 < seconds && seq.CompletedLoops() == 0)
            Frames(1);
        return hand->Position();
    };
    Vector3 p = at(3.25);
    // The wait may overshoot by part of a frame, and the hand is then already a little way up the
    // second leg, hence the tolerance on both axes.
    EXPECT_NEAR(p.x, 3.0f, 0.05f);
    EXPECT_NEAR(p.y, 0.0f, 0.05f);
    EXPECT_NEAR(metadata->spriteGuideHand->color.a, 1.0f, 1e-3f);
    p = at(7.25);
    EXPECT_NEAR(p.x, 3.0f, 0.05f);
    EXPECT_NEAR(p.y, 4.0f, 0.05f);
    // The fade out runs from 7.25 to 7.5 s, so 7.9 s lies in the pause, with the hand invisible.
    // The frames that follow carry it past 8.5 s into the second loop.
    at(7.9);
    EXPECT_NEAR(metadata->spriteGuideHand->color.a, 0.0f, 1e-3f);
    Frames(40);
    EXPECT_EQ(seq.CompletedLoops(), 1);
    EXPECT_TRUE(seq.IsActive());
}

// --- Line and Object steps ---

TEST_F(GuideTest, LineStepShowsTheHintAndCompletesWhenAHintIsDrawn) {
    // A drawn hint can reach the guide in two ways, through the controller's event or by a direct
    // report, and both must complete the step.
    for (bool throughEvent : {true, false}) {
        Fresh();
        // The None step behind it does not complete by itself, so the index rests there and can be
        // compared.
        Show({Metadata::Guide(GuideType::Line, SomeHint()), Metadata::Guide(GuideType::None, ToolType{})});
        const int step = metadata->GuideStepIndex();
        Frames(1);
        EXPECT_EQ(metadata->GuideStepIndex(), step);
        if (throughEvent)
            draw->onHintDrawn.Invoke();
        else
            metadata->GuideDrawHint();
        Frames(1);
        EXPECT_EQ(metadata->GuideStepIndex(), step + 1) << (throughEvent ? "event" : "report");
        // The report is cleared with the step, or it would complete the next Line step as well.
        EXPECT_FALSE(metadata->IsGuideDrawHint());
    }
}

TEST_F(GuideTest, ObjectStepPlacesTheMarkerAndCompletesWhenTheDroppedObjectTurnsItOff) {
    RegisterMarkerTemplate();
    hud.objects["Ball"] = {700, 100, 0};
    Show({ObjectButtonStep("Ball"), ObjectStep("Ball", {2, -1, 0}),
          Metadata::Guide(GuideType::None, ToolType{})});
    // Completes the button step but keeps its selection of Ball, which the object step needs to
    // place its marker.
    metadata->GuidePressToolButton(ToolType::Object);
    Frames(1);
    ASSERT_EQ(metadata->GuideStepIndex(), 1);
    GameObject* marker = metadata->CreatedHintMoveableItemContainer();
    ASSERT_NE(marker, nullptr);
    // Taken now, because the metadata drops its own reference on completion and only a handle can
    // then show that the marker was really destroyed.
    Handle<GameObject> markerHandle(marker);
    EXPECT_EQ(marker->transform()->Position(), (Vector3{2, -1, 0}));

    // A release elsewhere does not complete the step; one that leaves the marker switched off does.
    Stroke();
    Frames(1);
    EXPECT_EQ(metadata->GuideStepIndex(), 1);
    // Stands in for the object landing on the marker. The release of the stroke above is still on
    // record, so one frame is enough to complete the step.
    marker->SetActive(false);
    Frames(1);
    EXPECT_EQ(metadata->GuideStepIndex(), 2);
    EXPECT_EQ(metadata->CreatedHintMoveableItemContainer(), nullptr);
    EXPECT_FALSE(metadata->SelectedButtonTool().has_value());
    EXPECT_FALSE(markerHandle);
}

TEST_F(GuideTest, ObjectStepWithoutAButtonOrTemplateMakesNoMarkerAndWaits) {
    // No object button selected by an earlier step: no marker, quietly.
    RegisterMarkerTemplate();
    // The Object step comes first, so no Button step has selected anything, and this counts as a
    // normal case and not as an error.
    Show({ObjectStep("Ball", {0, 0, 0})});
    EXPECT_EQ(metadata->CreatedHintMoveableItemContainer(), nullptr);
    EXPECT_EQ(log_.Count(Log::Level::Error), 0);

    // A selected button but no marker template: one error line, and the step stays.
    Fresh();
    // Takes away the marker template registered above, so that the lookup fails.
    Resources::Register(Metadata::MarkerTemplatePath, nullptr);
    hud.objects["Ball"] = {700, 100, 0};
    Show({ObjectButtonStep("Ball"), ObjectStep("Ball", {0, 0, 0})});
    // The object step is first shown in the frame below, so the count covers the errors of that
    // step alone.
    log_.Clear();
    metadata->GuidePressToolButton(ToolType::Object);
    Frames(1);
    ASSERT_EQ(metadata->GuideStepIndex(), 1);
    EXPECT_EQ(metadata->CreatedHintMoveableItemContainer(), nullptr);
    EXPECT_EQ(log_.Count(Log::Level::Error), 1);
    EXPECT_TRUE(log_.HasError(std::string("Template not found: ") + Metadata::MarkerTemplatePath));
    // A marker that was not made must not pass for one switched off by a drop: even after a full
    // stroke the step stays where it is.
    Stroke();
    Frames(2);
    EXPECT_EQ(metadata->GuideStepIndex(), 1);
}

}  // namespace
