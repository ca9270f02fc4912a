/*
 * Checks how the window manager queues loads and unloads, stacks windows by drawing order and
 * limits single-instance windows. Requests do nothing until ProcessQueue runs, which then calls
 * the callbacks; the Load and Unload helpers do both steps. The manager's state is static, so the
 * fixture resets it before and after each test, and the expected first order of 101 and first id
 * of 0 depend on that. Window templates are registered under UI/Window/, and tests name them by
 * the rest of the path.
 */
#include <string>
#include <vector>

#include "EngineTest.h"
#include "engine/core/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/services/Window.h"
#include "game/services/WindowManager.h"
#include "game/services/WindowSingletonMarker.h"

using namespace engine;
using brimful::Window;
using brimful::WindowManager;

namespace {

// Window templates: "One" has a root canvas only; "Nested" a root canvas with a nested one that overrides
// sorting at offset 5 and a nested one that does not; "Single" is single-instance.
class WindowManagerTest : public enginetest::EngineTest {
protected:
    WindowManagerTest() {
        WindowManager::Reset();
        Resources::Register("UI/Window/One", [](GameObject& root) {
            RectTransform::Of(&root);
            root.AddComponent<Canvas>();
            root.AddComponent<Window>();
        });
        Resources::Register("UI/Window/Nested", [](GameObject& root) {
            RectTransform::Of(&root);
            root.AddComponent<Canvas>();
            // The order given here is an offset from the window's own order, not a final one: a
            // window placed at 102 puts this canvas at 107.
            auto* popup =
                RectTransform::CreateObject("Popup", root.transform())->gameObject()->AddComponent<Canvas>();
            popup->SetOverrideSorting(true);
            popup->SetSortingOrder(5);
            RectTransform::CreateObject("Plain", root.transform())
                ->gameObject()
                ->AddComponent<Canvas>()
                ->SetSortingOrder(50);
            root.AddComponent<Window>();
        });
        Resources::Register("UI/Window/Popups/Single", [](GameObject& root) {
            RectTransform::Of(&root);
            root.AddComponent<Canvas>();
            root.AddComponent<brimful::WindowSingletonMarker>();
            root.AddComponent<Window>();
        });
        // Same last name as the template in Popups, but another path, so the tests can load a
        // single-instance window both with and without a folder.
        Resources::Register("UI/Window/Single", [](GameObject& root) {
            RectTransform::Of(&root);
            root.AddComponent<Canvas>();
            root.AddComponent<brimful::WindowSingletonMarker>();
            root.AddComponent<Window>();
        });
    }
    // This body runs before the base class destructor, so the manager lets go of its windows while
    // the base fixture still exists.
    ~WindowManagerTest() override { WindowManager::Reset(); }

    // Loads a window and pumps; the new window.
    Window* Load(const std::string& name) {
        // Stays null when the callback does not run, as for a single-instance window that is
        // already loaded. The callback writes to this local by reference, so the queue has to be
        // worked off before returning.
        Window* loaded = nullptr;
        WindowManager::LoadWindow(name, [&](Window* w) { loaded = w; });
        WindowManager::ProcessQueue();
        return loaded;
    }
    void Unload(Window* w) {
        WindowManager::UnloadWindow(w, nullptr);
        WindowManager::ProcessQueue();
    }
    static Canvas* CanvasNamed(Window* w, const std::string& name) {
        // Entries can be empty references, so each is tested before its name is read.
        for (auto& c : w->allCanvas)
            if (c && c->gameObject()->Name() == name) return c.Get();
        return nullptr;
    }
};

TEST_F(WindowManagerTest, WindowsAreStackedInBlocksOfDrawingOrders) {
    EXPECT_EQ(WindowManager::GetHighestSortOrder(), 101);  // nothing loaded yet
    Window* first = Load("One");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->gameObject()->GetComponent<Canvas>()->SortingOrder(), 101);
    // A window's highest order is one past the top order it draws at, which is the order the next
    // window takes.
    EXPECT_EQ(first->HighestSortOrder(), 102);

    Window* nested = Load("Nested");
    ASSERT_NE(nested, nullptr);
    EXPECT_EQ(nested->gameObject()->GetComponent<Canvas>()->SortingOrder(), 102);
    EXPECT_EQ(CanvasNamed(nested, "Popup")->SortingOrder(), 107);
    EXPECT_EQ(CanvasNamed(nested, "Plain")->SortingOrder(), 50);  // draws with its parent: left alone
    // The popup at 102 + 5 = 107 sets the top, giving 108. The plain canvas does not count, since
    // it does not override sorting.
    EXPECT_EQ(nested->HighestSortOrder(), 108);
    EXPECT_EQ(WindowManager::GetHighestSortOrder(), 108);

    Window* third = Load("One");
    EXPECT_EQ(third->gameObject()->GetComponent<Canvas>()->SortingOrder(), 108);
}

TEST_F(WindowManagerTest, ANestedCanvasSitsItsOffsetAboveItsWindowAndTheNextWindowGoesAboveIt) {
    WindowManager::Reset();
    Window* w = Load("Nested");
    EXPECT_EQ(w->gameObject()->GetComponent<Canvas>()->SortingOrder(), 101);
    // The same template now starts at 101 and its popup lands on 106, so the offset is added
    // afresh to the order each window gets.
    EXPECT_EQ(CanvasNamed(w, "Popup")->SortingOrder(), 106);
    Window* next = Load("One");
    EXPECT_EQ(next->gameObject()->GetComponent<Canvas>()->SortingOrder(), 107);
}

TEST_F(WindowManagerTest, UnloadingLowersTheNextOrderToTheTopOfWhatRemains) {
    Window* a = Load("One");     // 101, next 102
    Window* b = Load("Nested");  // 102..107, next 108
    Unload(b);
    // With the orders 102 to 107 given back, the next one follows from the window at 101 and is
    // 102 again, not 108.
    EXPECT_EQ(WindowManager::StackDefault(), 102);
    Window* c = Load("One");
    EXPECT_EQ(c->gameObject()->GetComponent<Canvas>()->SortingOrder(), 102);
    // The lower window goes first while the one at 102 is still loaded, so the order can return to
    // 101 only after the second unload.
    Unload(a);
    Unload(c);
    // Every window gone: back to the first order.
    EXPECT_EQ(WindowManager::StackDefault(), 101);
    EXPECT_EQ(WindowManager::GetHighestSortOrder(), 101);
    Frames(1);
    EXPECT_TRUE(E().FindObjectsOfType<Window>().empty());
}

TEST_F(WindowManagerTest, ASingleInstanceWindowLoadsOnceUntilItIsUnloaded) {
    int callbacks = 0;
    WindowManager::LoadWindow("Single", [&](Window*) { ++callbacks; });
    // Both requests are queued before either is worked off, so the limit has to be applied while
    // the queue runs. The refused request gets no callback, not even with the window that is
    // already there.
    WindowManager::LoadWindow("Single", [&](Window*) { ++callbacks; });
    WindowManager::ProcessQueue();
    EXPECT_EQ(callbacks, 1);
    ASSERT_EQ(WindowManager::Windows().size(), 1u);
    // The template probe leaves nothing behind.
    Frames(1);
    EXPECT_EQ(E().FindObjectsOfType<Window>(true).size(), 1u);

    Unload(WindowManager::Windows()[0].Get());
    // Unloading must also drop the record of the single instance, or the load below would be
    // refused.
    EXPECT_TRUE(WindowManager::SingletonWindows().empty());
    WindowManager::LoadWindow("Single", [&](Window*) { ++callbacks; });
    WindowManager::ProcessQueue();
    EXPECT_EQ(callbacks, 2);
}

TEST_F(WindowManagerTest, ASingleInstanceWindowInASubfolderCanBeLoadedAgainAfterItsUnload) {
    Window* w = Load("Popups/Single");
    ASSERT_NE(w, nullptr);
    // The object carries just the last part of the path, so the unload has to find the record made
    // for Popups/Single although the window's name lacks the folder.
    EXPECT_EQ(w->gameObject()->Name(), "Single");
    EXPECT_EQ(Load("Popups/Single"), nullptr);
    Unload(w);
    EXPECT_TRUE(WindowManager::SingletonWindows().empty());
    EXPECT_NE(Load("Popups/Single"), nullptr);
}

TEST_F(WindowManagerTest, LoadsQueuedInOneFrameGetConsecutiveIdsAndCallBackInQueueOrder) {
    std::vector<std::string> calls;
    WindowManager::LoadWindow("One", [&](Window* w) { calls.push_back("a " + std::to_string(w->Id())); });
    WindowManager::LoadWindow("Nested", [&](Window* w) {
        calls.push_back("b " + std::to_string(w->Id()));
        // Requests made during the pump are worked off in the same pump.
        WindowManager::LoadWindow("One",
                                  [&](Window* w2) { calls.push_back("c " + std::to_string(w2->Id())); });
    });
    // Queuing alone must not call back.
    EXPECT_TRUE(calls.empty());
    WindowManager::ProcessQueue();
    // The request made inside the second callback joins the end of the queue and takes the next
    // id, 2.
    EXPECT_EQ(calls, (std::vector<std::string>{"a 0", "b 1", "c 2"}));
}

TEST_F(WindowManagerTest, MissingTemplatesAndUnknownWindowsAreSilentNoOps) {
    bool called = false;
    WindowManager::LoadWindow("Missing", [&](Window*) { called = true; });
    WindowManager::ProcessQueue();
    EXPECT_FALSE(called);
    // This window was not loaded through the manager, so the unload request must skip its callback
    // as well.
    Window* stray = GameObject::Create("Stray")->AddComponent<Window>();
    WindowManager::UnloadWindow(stray, [&](Window*) { called = true; });
    WindowManager::ProcessQueue();
    EXPECT_FALSE(called);
    // Neither request may log anything, not even a warning.
    EXPECT_TRUE(log_.Lines().empty());
}

}  // namespace
