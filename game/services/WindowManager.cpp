#include "game/services/WindowManager.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "game/services/Window.h"
#include "game/services/WindowSingletonMarker.h"

namespace brimful {
namespace {

struct State {
    int counter = 0;
    int stackDefault = 0;
    bool queueMade = false;
    bool registryMade = false;
    std::vector<WindowManager::ProcessWindowData> queue;
    std::unordered_map<int, engine::Handle<Window>> byId;
    std::vector<engine::Handle<Window>> list;
    std::unordered_set<std::string> singletons;
    // The asked-for name of each loaded single-instance window by id. A name with a folder ("Popups/Rate")
    // differs from the window's own name ("Rate"), and the set must lose the name it was given.
    std::unordered_map<int, std::string> singletonNames;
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

// The largest HighestSortOrder among the windows of the list that still exist, if any does.
bool HighestOfList(int& out) {
    bool any = false;
    for (auto& h : S().list) {
        Window* w = h.Get();
        if (!w) continue;
        out = any ? std::max(out, w->HighestSortOrder()) : w->HighestSortOrder();
        any = true;
    }
    return any;
}

}  // namespace

bool WindowManager::IsSingleInstance(const engine::Prefab& prefab) {
    // A template is a builder, so the marker is looked for on a probe copy. The copy is built under an
    // inactive holder, so none of its components wakes, and it is gone again at once.
    engine::GameObject* holder = engine::GameObject::Create("WindowTemplateProbe");
    holder->SetActive(false);
    engine::GameObject* probe = engine::Instantiate(prefab, holder->transform());
    bool single = probe && probe->GetComponentInChildren<WindowSingletonMarker>(true) != nullptr;
    engine::DestroyImmediate(holder);
    return single;
}

void WindowManager::LoadWindow(std::string_view windowName, Callback callback) {
    engine::Prefab prefab = engine::Resources::Load(std::string(Path) + std::string(windowName));
    if (!prefab) return;
    MakeQueue();
    std::string singletonName;
    if (IsSingleInstance(prefab)) {
        singletonName = std::string(windowName);
        if (S().singletons.count(singletonName)) return;
        S().singletons.insert(singletonName);
    }
    S().queue.push_back(
        {ProcessType::Load, std::move(prefab), nullptr, std::move(callback), std::move(singletonName)});
}

void WindowManager::UnloadWindow(Window* window, Callback callback) {
    MakeQueue();
    S().queue.push_back({ProcessType::Unload, {}, window, std::move(callback), {}});
}

void WindowManager::ProcessQueue() {
    State& s = S();
    if (s.queue.empty()) return;
    // By index: callbacks and waking windows may queue more, which this pump works off too.
    for (size_t i = 0; i < s.queue.size(); ++i) {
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
    Window* window = clone ? clone->GetComponent<Window>() : nullptr;
    if (!window) {
        if (clone) {
            engine::Log::Error("Window template has no Window: " + data.prefab.Name());
            engine::Destroy(clone);
        }
        // Never loaded, so it may be asked for again.
        if (!data.singletonName.empty()) s.singletons.erase(data.singletonName);
        return;
    }
    window->Initialize(s.counter);
    clone->SetName(data.prefab.Name());
    int order = s.stackDefault;
    if (order == 0) s.stackDefault = order = StackDefaultMinValue;
    s.stackDefault = window->SetSortingOrder(order);
    if (data.completeCallback) data.completeCallback(window);
    if (!s.registryMade) {
        s.list.reserve(ListCapacity);
        s.byId.reserve(ListCapacity);
        s.registryMade = true;
    }
    s.list.emplace_back(window);
    s.byId[s.counter] = window;
    if (!data.singletonName.empty()) s.singletonNames[s.counter] = data.singletonName;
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
    if (data.completeCallback) data.completeCallback(window);
    s.singletons.erase(window->gameObject()->Name());
    if (auto name = s.singletonNames.find(window->Id()); name != s.singletonNames.end()) {
        s.singletons.erase(name->second);
        s.singletonNames.erase(name);
    }
    engine::Destroy(window->gameObject());
    if (s.list.empty()) {
        s.stackDefault = StackDefaultMinValue;
    } else {
        int highest = 0;
        if (HighestOfList(highest)) s.stackDefault = highest;
    }
}

int WindowManager::GetHighestSortOrder() {
    int highest = 0;
    if (!S().registryMade || !HighestOfList(highest)) return StackDefaultMinValue;
    return highest;
}

int WindowManager::StackDefault() {
    return S().stackDefault;
}

const std::vector<engine::Handle<Window>>& WindowManager::Windows() {
    return S().list;
}

Window* WindowManager::Find(int id) {
    auto it = S().byId.find(id);
    return it == S().byId.end() ? nullptr : it->second.Get();
}

const std::unordered_set<std::string>& WindowManager::SingletonWindows() {
    return S().singletons;
}

void WindowManager::Reset() {
    S() = State();
}

}  // namespace brimful
