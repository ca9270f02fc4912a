#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UITest.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerUpHandler.h"
#include "engine/ui/UISystem.h"

namespace uitest {
namespace {

// Records the pointer events a game component receives.
class Recorder : public Component,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler {
public:
    BRIMFUL_COMPONENT(Recorder)
    std::vector<std::string>* log = nullptr;
    void OnPointerDown(PointerEventData&) override { log->push_back(gameObject()->Name() + " down"); }
    void OnPointerUp(PointerEventData&) override { log->push_back(gameObject()->Name() + " up"); }
    void OnPointerClick(PointerEventData&) override { log->push_back(gameObject()->Name() + " click"); }
};

class PointerDispatchTest : public UITest {
protected:
    std::string Top(Vector2 p) {
        GameObject* go = EventSystem::Current().RaycastTop(p);
        return go ? go->Name() : "none";
    }
    void Press(Vector2 p) {
        Input::FeedMouseButton(0, true, p);
        Frames(1);
    }
    void Release(Vector2 p) {
        Input::FeedMousePosition(p);
        Input::FeedMouseButton(0, false, p);
        Frames(1);
    }
    void Tap(Vector2 p) {
        Press(p);
        Release(p);
    }
    Button* MakeButton(const std::string& name, Transform* parent, Vector2 pos, Vector2 size, int* clicks) {
        Image* img = MakeImage(name, parent, pos, size);
        auto* b = img->gameObject()->AddComponent<Button>();
        b->onClick().AddListener([clicks] { ++*clicks; });
        return b;
    }
};

TEST_F(PointerDispatchTest, TopmostFollowsSortingOrderThenHierarchy) {
    Canvas* low = MakeCanvas("Low", 0);
    Canvas* high = MakeCanvas("High", 5);
    MakeImage("LowBack", low->transform(), {0, 0}, {1080, 1920});
    MakeImage("HighPanel", high->transform(), {100, 100}, {400, 400});
    // Later siblings and children draw over earlier ones.
    Image* first = MakeImage("First", high->transform(), {600, 100}, {300, 300});
    MakeImage("Second", high->transform(), {650, 150}, {300, 300});
    MakeImage("FirstChild", first->transform(), {0, 0}, {50, 50});
    Frames(1);
    EXPECT_EQ(Top({200, 200}), "HighPanel");
    EXPECT_EQ(Top({50, 50}), "LowBack");
    EXPECT_EQ(Top({620, 120}), "FirstChild");
    EXPECT_EQ(Top({700, 200}), "Second");

    // A nested canvas that overrides sorting jumps above the higher root canvas; one that does not stays
    // with its parent.
    RectTransform* nestedRt = MakeRect("Nested", low->transform(), {0, 0}, {1080, 1920});
    auto* nested = nestedRt->gameObject()->AddComponent<Canvas>();
    MakeImage("NestedImage", nestedRt->transform(), {150, 150}, {100, 100});
    Frames(1);
    EXPECT_EQ(Top({200, 200}), "HighPanel");
    nested->SetOverrideSorting(true);
    nested->SetSortingOrder(10);
    EXPECT_EQ(Top({200, 200}), "NestedImage");
    EXPECT_EQ(nested->EffectiveSortingOrder(), 10);

    // The low canvas reordered above the high one takes its whole part along, but the nested canvas
    // keeps its own order.
    low->SetSortingOrder(20);
    EXPECT_EQ(Top({700, 200}), "LowBack");
    nested->SetSortingOrder(15);
    EXPECT_EQ(Top({200, 200}), "LowBack");

    // A disabled canvas hides everything below it, nested canvases included.
    low->SetEnabled(false);
    EXPECT_EQ(Top({200, 200}), "HighPanel");
    EXPECT_EQ(Top({50, 50}), "none");
}

TEST_F(PointerDispatchTest, GroupsRaycasterAndTargetsDecideWhatIsHit) {
    Canvas* back = MakeCanvas("Back", 0);
    Canvas* front = MakeCanvas("Front", 1);
    int backClicks = 0, frontClicks = 0;
    MakeButton("BackButton", back->transform(), {100, 100}, {200, 200}, &backClicks);
    RectTransform* panel = MakeRect("Panel", front->transform(), {0, 0}, {1080, 1920});
    auto* group = panel->gameObject()->AddComponent<CanvasGroup>();
    Button* frontButton = MakeButton("FrontButton", panel->transform(), {100, 100}, {200, 200}, &frontClicks);
    Frames(1);
    EXPECT_EQ(Top({150, 150}), "FrontButton");

    // A group that does not block raycasts lets the pointer through to what lies below.
    group->SetBlocksRaycasts(false);
    EXPECT_EQ(Top({150, 150}), "BackButton");
    Tap({150, 150});
    EXPECT_EQ(backClicks, 1);
    EXPECT_EQ(frontClicks, 0);

    // A group that is not interactable still catches the pointer, but its button does not click, and
    // neither does the one it covers.
    group->SetBlocksRaycasts(true);
    group->SetInteractable(false);
    EXPECT_EQ(Top({150, 150}), "FrontButton");
    EXPECT_FALSE(frontButton->IsInteractable());
    Tap({150, 150});
    EXPECT_EQ(backClicks, 1);
    EXPECT_EQ(frontClicks, 0);

    // A nested group that ignores its parents is interactable again.
    auto* own = frontButton->gameObject()->AddComponent<CanvasGroup>();
    own->SetIgnoreParentGroups(true);
    Tap({150, 150});
    EXPECT_EQ(frontClicks, 1);

    // A graphic that is not a raycast target is never hit; a canvas without a raycaster is drawn only.
    frontButton->TargetGraphic()->SetRaycastTarget(false);
    EXPECT_EQ(Top({150, 150}), "BackButton");
    back->GetComponent<GraphicRaycaster>()->SetEnabled(false);
    EXPECT_EQ(Top({150, 150}), "none");
}

TEST_F(PointerDispatchTest, ClicksNeedPressAndReleaseOnTheSameInteractableButton) {
    Canvas* canvas = MakeCanvas("Canvas", 0);
    int a = 0, b = 0;
    Button* buttonA = MakeButton("A", canvas->transform(), {100, 100}, {200, 200}, &a);
    MakeButton("B", canvas->transform(), {400, 100}, {200, 200}, &b);
    // A label inside a button passes its press on to the button.
    Image* label = MakeImage("Label", buttonA->transform(), {50, 50}, {100, 100});
    Frames(1);

    Tap({150, 150});
    EXPECT_EQ(a, 1);
    Tap({200, 200});  // on the label
    EXPECT_EQ(a, 2);
    (void)label;

    // Pressed on A, released on B: neither clicks. Released outside everything: no click either.
    Press({150, 150});
    Release({450, 150});
    Press({150, 150});
    Release({900, 900});
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 0);

    // Not interactable: no click; made non-interactable while held: no click.
    buttonA->SetInteractable(false);
    Tap({150, 150});
    EXPECT_EQ(a, 2);
    buttonA->SetInteractable(true);
    Press({150, 150});
    EXPECT_TRUE(buttonA->IsPressed());
    buttonA->SetInteractable(false);
    Release({150, 150});
    EXPECT_EQ(a, 2);
    // A button's own tint shows the disabled look; the image's colour is left alone.
    EXPECT_EQ(buttonA->TargetGraphic()->StateTint(), buttonA->DisabledColor());
    EXPECT_EQ(buttonA->TargetGraphic()->GetColor(), Color::White());
}

TEST_F(PointerDispatchTest, HandlersOfGameComponentsAndPointerOverTest) {
    Canvas* canvas = MakeCanvas("Canvas", 0);
    std::vector<std::string> log;
    Image* outer = MakeImage("Outer", canvas->transform(), {100, 100}, {400, 400});
    outer->gameObject()->AddComponent<Recorder>()->log = &log;
    MakeImage("Inner", outer->transform(), {10, 10}, {50, 50});
    Frames(1);

    Input::FeedMousePosition({800, 800});
    Frames(1);
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject());
    Input::FeedMousePosition({120, 120});
    Frames(1);
    EXPECT_TRUE(EventSystem::IsPointerOverGameObject());

    // The inner image has no handler: its parent takes press, release and click.
    Tap({120, 120});
    EXPECT_EQ(log, (std::vector<std::string>{"Outer down", "Outer up", "Outer click"}));
    log.clear();
    // The release goes to the pressed object wherever it happens; the click does not.
    Press({300, 300});
    Release({900, 900});
    EXPECT_EQ(log, (std::vector<std::string>{"Outer down", "Outer up"}));

    // A press whose object is destroyed before the release ends quietly.
    log.clear();
    Press({300, 300});
    Destroy(outer->gameObject());
    Frames(1);
    Release({300, 300});
    EXPECT_EQ(log, (std::vector<std::string>{"Outer down"}));
}

TEST_F(PointerDispatchTest, ButtonShrinksWhileHeld) {
    Canvas* canvas = MakeCanvas("Canvas", 0);
    int clicks = 0;
    Button* b = MakeButton("B", canvas->transform(), {100, 100}, {200, 200}, &clicks);
    MakeImage("Icon", b->transform(), {0, 0}, {100, 100});
    Frames(1);
    Press({150, 150});
    Frames(5);
    EXPECT_FLOAT_EQ(b->VisualScale(), b->PressedScale());
    EXPECT_EQ(b->TargetGraphic()->StateTint(), b->PressedColor());
    // The hit area and the Transform do not shrink.
    EXPECT_EQ(b->transform()->LocalScale(), (Vector3{1, 1, 1}));
    // What is drawn does, about the button's centre, its children with it.
    auto& items = Engine::Current().System<UISystem>().CollectDrawList();
    ASSERT_EQ(items.size(), 2u);
    UIMesh mesh;
    float s = b->PressedScale();
    UISystem::BuildScreenMesh(items[0], mesh);
    EXPECT_NEAR(mesh.vertices[0].position.x, 200 - 100 * s, 1e-3f);
    EXPECT_NEAR(mesh.vertices[2].position.y, 200 + 100 * s, 1e-3f);
    UISystem::BuildScreenMesh(items[1], mesh);
    EXPECT_NEAR(mesh.vertices[0].position.x, 200 - 100 * s, 1e-3f);
    EXPECT_NEAR(mesh.vertices[2].position.x, 200, 1e-3f);
    Release({150, 150});
    Frames(5);
    EXPECT_FLOAT_EQ(b->VisualScale(), 1.0f);
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace uitest
