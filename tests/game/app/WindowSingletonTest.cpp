/*
 * Checks how windows are loaded and unloaded through a queue, and how a window type limited to one
 * instance behaves. Requests wait in the manager's static state until ProcessQueue carries them
 * out, and a frame is run afterwards before the objects in the scene are counted. Because that
 * state outlives a test, the fixture resets it on the way in and on the way out, so ids start
 * again from 0.
 */
#include <string>
#include <vector>

#include "EngineTest.h"
#include "engine/core/Resources.h"
#include "game/services/Window.h"
#include "game/services/WindowManager.h"
#include "game/services/WindowSingleton.h"

using namespace engine;

namespace brimful {

class SettingsWindow : public WindowSingleton<SettingsWindow> {
public:
    BRIMFUL_COMPONENT(SettingsWindow)
    void Show(std::function<void()> callback) override {
        // Counted before the callback is passed on, so a test can tell that enabling the window
        // showed it exactly once.
        ++shown;
        Window::Show(std::move(callback));
    }
    int shown = 0;
};

}  // namespace brimful

namespace {

using brimful::SettingsWindow;
using brimful::Window;
using brimful::WindowManager;

class WindowSingletonTest : public enginetest::EngineTest {
protected:
    WindowSingletonTest() {
        WindowManager::Reset();
        Resources::Register("UI/Window/Settings",
                            [](GameObject& root) { root.AddComponent<SettingsWindow>(); });
        Resources::Register("UI/Window/Plain", [](GameObject& root) { root.AddComponent<Window>(); });
    }
    ~WindowSingletonTest() override { WindowManager::Reset(); }
    std::vector<std::string> calls;
    // The returned callback reads the id from w, so it needs a real window, and it writes to the
    // fixture, so it must run while the test is alive.
    WindowManager::Callback Note(std::string what) {
        return [this, what](Window* w) { calls.push_back(what + " " + std::to_string(w->Id())); };
    }
};

TEST_F(WindowSingletonTest, LoadsGetIdsInQueueOrderAtThePump) {
    WindowManager::LoadWindow("Plain", Note("a"));
    // This name is not registered: its callback is not called and it uses up no id, so "b" gets 1,
    // not 2.
    WindowManager::LoadWindow("Missing", Note("missing"));
    WindowManager::LoadWindow("Plain", Note("b"));
    EXPECT_TRUE(calls.empty());  // nothing happens before the pump
    WindowManager::ProcessQueue();
    EXPECT_EQ(calls, (std::vector<std::string>{"a 0", "b 1"}));
    ASSERT_EQ(WindowManager::Windows().size(), 2u);
    EXPECT_EQ(WindowManager::Find(1)->gameObject()->Name(), "Plain");

    WindowManager::UnloadWindow(WindowManager::Find(0), Note("unload"));
    WindowManager::ProcessQueue();
    Frames(1);
    EXPECT_EQ(calls.back(), "unload 0");
    EXPECT_EQ(WindowManager::Windows().size(), 1u);
    EXPECT_EQ(E().FindObjectsOfType<Window>().size(), 1u);
}

TEST_F(WindowSingletonTest, ASecondSingleWindowIsUnloadedInTheSamePump) {
    WindowManager::LoadWindow("Settings", nullptr);
    WindowManager::LoadWindow("Settings", nullptr);
    WindowManager::ProcessQueue();
    Frames(1);
    auto all = E().FindObjectsOfType<SettingsWindow>();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(SettingsWindow::Instance(), all[0]);
    // The first window loaded stays; the later one gives way.
    EXPECT_EQ(all[0]->Id(), 0);
    EXPECT_EQ(all[0]->shown, 1);  // shown when enabled
    EXPECT_EQ(WindowManager::Windows().size(), 1u);

    WindowManager::UnloadWindow(SettingsWindow::Instance(), nullptr);
    WindowManager::ProcessQueue();
    Frames(1);
    EXPECT_EQ(SettingsWindow::Instance(), nullptr);
    WindowManager::LoadWindow("Settings", nullptr);
    WindowManager::ProcessQueue();
    ASSERT_NE(SettingsWindow::Instance(), nullptr);
    // The refused second window had used up id 1, so the third load gets 2: freed ids are not
    // handed out again.
    EXPECT_EQ(SettingsWindow::Instance()->Id(), 2);
}

TEST_F(WindowSingletonTest, UnloadingAWindowTheManagerNeverLoadedDoesNothing) {
    WindowManager::LoadWindow("Plain", nullptr);
    WindowManager::ProcessQueue();
    // A window placed by hand, even one claiming a registered id, is not the registered window.
    auto* stray = GameObject::Create("stray")->AddComponent<Window>();
    WindowManager::UnloadWindow(stray, Note("stray"));
    // The stray now has the same id as the loaded window, so comparing ids alone would unload the
    // wrong one.
    stray->Initialize(0);
    WindowManager::UnloadWindow(stray, Note("stray"));
    WindowManager::ProcessQueue();
    Frames(1);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(E().FindObjectsOfType<Window>().size(), 2u);
    EXPECT_NE(WindowManager::Find(0), nullptr);
}

}  // namespace
