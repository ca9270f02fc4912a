/*
 * Queues window loads and unloads and carries them out in request order when ProcessQueue runs.
 * LoadWindow resolves the prefab at once, but the window is created in the pump, where ids are
 * handed out and callbacks run. The static methods share one State, in which byId and list gain
 * and lose a window together.
 */
#include "game/app/WindowManager.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "game/app/Window.h"

namespace brimful {
namespace {

struct State {
    // Id of the next window, starting at 0. It only grows, so an id is not reused before Reset.
    int counter = 0;
    bool queueMade = false;
    bool registryMade = false;
    std::vector<WindowManager::ProcessWindowData> queue;
    std::unordered_map<int, engine::Handle<Window>> byId;
    std::vector<engine::Handle<Window>> list;
};

State& S() {
    static State s;
    return s;
}

void MakeQueue() {
    if (S().queueMade) return;
    S().queue.reserve(WindowManager::ListCapacity);
    S().queueMade = true;
}

}  // namespace

void WindowManager::LoadWindow(std::string_view windowName, Callback callback) {
    engine::Prefab prefab = engine::Resources::Load(std::string(Path) + std::string(windowName));
    // When the prefab does not load, the request ends here and its callback never runs.
    if (!prefab) return;
    MakeQueue();
    S().queue.push_back({ProcessType::Load, std::move(prefab), nullptr, std::move(callback)});
}

void WindowManager::UnloadWindow(Window* window, Callback callback) {
    MakeQueue();
    S().queue.push_back({ProcessType::Unload, {}, window, std::move(callback)});
}

void WindowManager::ProcessQueue() {
    State& s = S();
    if (s.queue.empty()) return;
    // By index: callbacks and waking windows may queue more, which this pump works off too.
    for (size_t i = 0; i < s.queue.size(); ++i) {
        // A copy, because a request queued by a callback may reallocate the queue and would leave
        // a reference dangling.
        ProcessWindowData data = s.queue[i];
        if (data.processType == ProcessType::Load)
            ProcessLoad(data);
        else
            ProcessUnload(data);
    }
    s.queue.clear();
}

void WindowManager::ProcessLoad(ProcessWindowData& data) {
    State& s = S();
    engine::GameObject* clone = engine::Instantiate(data.prefab);
    if (!clone) return;
    Window* window = clone->GetComponent<Window>();
    if (!window) {
        engine::Log::Error("Window template has no Window: " + data.prefab.Name());
        engine::Destroy(clone);
        return;
    }
    window->Initialize(s.counter);
    clone->SetName(data.prefab.Name());
    // Runs before registration: the window has its id, but Find does not return it yet.
    if (data.completeCallback) data.completeCallback(window);
    if (!s.registryMade) {
        s.list.reserve(ListCapacity);
        s.byId.reserve(ListCapacity);
        s.registryMade = true;
    }
    s.list.emplace_back(window);
    s.byId[s.counter] = window;
    ++s.counter;
}

void WindowManager::ProcessUnload(ProcessWindowData& data) {
    State& s = S();
    Window* window = data.window.Get();
    if (!window || !s.registryMade) return;
    auto it = s.byId.find(window->Id());
    // The map must hold this very window: one that the manager never loaded must not take a registered
    // window with the same id down with it.
    if (it == s.byId.end() || it->second.Get() != window) return;
    s.byId.erase(it);
    std::erase_if(s.list, [&](const engine::Handle<Window>& h) { return h.Get() == window; });
    // The window is already unregistered but still alive, so the callback can use it.
    if (data.completeCallback) data.completeCallback(window);
    engine::Destroy(window->gameObject());
}

const std::vector<engine::Handle<Window>>& WindowManager::Windows() {
    return S().list;
}

Window* WindowManager::Find(int id) {
    auto it = S().byId.find(id);
    return it == S().byId.end() ? nullptr : it->second.Get();
}

// Queued requests are dropped without their callbacks, and loaded windows are forgotten, not
// destroyed.
void WindowManager::Reset() {
    S() = State();
}

}  // namespace brimful
