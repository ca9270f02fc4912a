/*
 * Owns the game's objects, scenes and systems and steps them frame by frame. RunFrame reads the
 * clock, runs starts, fixed steps, updates and rendering, and only then carries out queued
 * destroys and scene changes. Building and activation are kept apart: while a builder runs, new
 * roots and component refreshes are queued, and the outermost builder's return activates them.
 * RefreshComponent wakes, enables and disables components; the lists the passes walk get null
 * holes instead of erasures, and CompactLive closes those at the end of the frame.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstdint>
#include <cstdlib>
#include <unordered_set>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {
namespace {
// The engine made last, not owned. An engine that was replaced by a newer one leaves this alone
// when it is destroyed.
Engine* gCurrent = nullptr;
// How many components ahead a per-frame pass asks for the next one's memory.
constexpr size_t kPrefetchAhead = 8;

// "ui/menu/Button" gives "Button"; a path without a slash is returned whole, and one ending in a
// slash gives an empty name.
std::string LastSegment(std::string_view path) {
    auto slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}
}  // namespace

// A null clock is replaced by the wall clock. The persistent scene is kept outside scenes_, so
// UnloadSceneAsync can't pick it, and a first scene is made active so that objects have somewhere
// to go before any load.
Engine::Engine(std::unique_ptr<Clock> clock)
    : clock_(clock ? std::move(clock) : std::make_unique<SystemClock>()) {
    if (gCurrent) Log::Warning("A second engine was made while one is current; the new one takes over");
    gCurrent = this;
    ddolScene_ = std::make_unique<Scene>("DontDestroyOnLoad");
    scenes_.push_back(std::make_unique<Scene>("Default"));
    activeScene_ = scenes_.back().get();
}

Engine::~Engine() {
    // Objects go first: their OnDisable and OnDestroy may still talk to systems.
    std::vector<GameObject*> roots;
    for (GameObject* r : ddolScene_->roots_)
        roots.push_back(r);
    for (auto& s : scenes_)
        for (GameObject* r : s->roots_)
            roots.push_back(r);
    for (auto& s : deadScenes_)
        for (GameObject* r : s->roots_)
            roots.push_back(r);
    // Handles, because destroying one root may also destroy others still waiting in this list.
    std::vector<Handle<GameObject>> handles(roots.begin(), roots.end());
    for (auto& h : handles)
        if (h) DestroyNow(h.Get());
    // Whatever is left (objects made during teardown) is freed without callbacks.
    objects_.clear();
    routines_.Clear();
    // Taken from the back one by one, so a system is gone before those ahead of it in the list.
    while (!systems_.empty())
        systems_.pop_back();
    if (gCurrent == this) gCurrent = nullptr;
}

// For code that can't go on without an engine: it aborts when there is none, where TryCurrent
// returns null.
Engine& Engine::Current() {
    if (!gCurrent) {
        Log::Error("No engine is running");
        std::abort();
    }
    return *gCurrent;
}

Engine* Engine::TryCurrent() {
    return gCurrent;
}

void Engine::SortSystems() {
    // The stable sort keeps systems of equal order in the sequence they already had.
    std::stable_sort(systems_.begin(), systems_.end(),
                     [](auto& a, auto& b) { return a->Order() < b->Order(); });
}

// --- objects ---

GameObject* Engine::CreateObject(std::string name, Transform* parent) {
    auto owned = std::unique_ptr<GameObject>(new GameObject(this, std::move(name)));
    GameObject* go = owned.get();
    objects_.emplace(go, std::move(owned));
    if (parent) {
        go->Reparent(parent);
    } else {
        // Roots made by a scene's builder belong to that scene, even while another one is active.
        go->scene_ = buildingScene_ ? buildingScene_ : activeScene_;
        if (go->scene_) go->scene_->roots_.push_back(go);
        // Noted so that ActivateConstructed refreshes this root once the outermost builder has
        // returned.
        if (constructing_ > 0) constructedRoots_.emplace_back(go);
    }
    go->RefreshActiveInHierarchy();
    return go;
}

// Brings a component in line with its own switch and its object's state, and does nothing when
// they already agree. A first activation runs Awake and OnEnable within this call, while Start is
// only queued for RunStarts. During building the request is queued instead.
void Engine::RefreshComponent(Component* c) {
    if (c->destroying_) return;
    if (constructing_ > 0) {
        heldRefreshes_.emplace_back(c);
        return;
    }
    GameObject* go = c->owner_;
    bool objectActive = go->activeInHierarchy_ && !go->destroying_;
    // Awake depends on the object alone, so a disabled component gets it too. The flag is set
    // before the call, so a refresh from inside Awake can't run it twice.
    if (objectActive && !c->awoken_) {
        c->awoken_ = true;
        Handle<Component> alive(c);
        c->Awake();
        // Awake may have destroyed the component, which ends the refresh, or deactivated its
        // object, which is why the object's state is read again below.
        if (!alive || c->destroying_) return;
        objectActive = go->activeInHierarchy_ && !go->destroying_;
    }
    bool want = objectActive && c->enabled_;
    if (want && !c->live_) {
        // Enlisted before OnEnable: if that hook disables the component again, the nested refresh
        // finds it live and unlists it properly.
        Enlist(c);
        if (!c->started_) pendingStart_.emplace_back(c);
        c->OnEnable();
    } else if (!want && c->live_) {
        Unlist(c);
        if (!objectActive) routines_.StopAllOf(c);
        c->OnDisable();
    }
}

// Stores the slot the component gets in each list, so that Unlist needs no search. With hooks_ =
// 10 (kUpdate and kContacts), only bit 1 falls within the loop, so the component joins live_ and
// hookLive_[1]; contacts have no list here.
void Engine::Enlist(Component* c) {
    c->live_ = true;
    c->liveIndex_ = static_cast<int>(live_.size());
    live_.push_back(c);
    for (int h = 0; h < Component::kHookCount; ++h) {
        if (!(c->hooks_ & (1 << h))) continue;
        c->hookIndex_[h] = static_cast<int>(hookLive_[h].size());
        hookLive_[h].push_back(c);
    }
}

// Leaves null holes instead of erasing, because a pass may be walking these lists by index and the
// slots stored in other components must stay right until CompactLive.
void Engine::Unlist(Component* c) {
    c->live_ = false;
    if (c->liveIndex_ >= 0) live_[c->liveIndex_] = nullptr;
    c->liveIndex_ = -1;
    for (int h = 0; h < Component::kHookCount; ++h) {
        if (c->hookIndex_[h] >= 0) hookLive_[h][c->hookIndex_[h]] = nullptr;
        c->hookIndex_[h] = -1;
    }
    liveDirty_ = true;
}

void Engine::ActivateTree(GameObject* root) {
    if (root) root->RefreshActiveInHierarchy();
}

// Queued as a handle, so an object requested twice, or destroyed in the meantime, is passed over
// by ProcessDestroys.
void Engine::DestroyLater(GameObject* object) {
    destroyObjects_.emplace_back(object);
}

void Engine::DestroyLater(Component* component) {
    destroyComponents_.emplace_back(component);
}

void Engine::DestroyNow(Component* c) {
    if (!c || c->destroying_) return;
    Handle<Component> alive(c);
    if (c->live_) {
        Unlist(c);
        c->OnDisable();
    }
    // OnDisable may itself have destroyed the component, and then nothing of it may be touched.
    if (!alive) return;
    c->destroying_ = true;
    routines_.StopAllOf(c);
    // A component that was never awoken gets no OnDestroy.
    if (c->awoken_) c->OnDestroy();
    GameObject* go = c->owner_;
    auto& list = go->components_;
    // Looked up only after the hooks, which may have added or removed siblings and shifted the
    // positions.
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == c; });
    if (it != list.end()) {
        // The count is lowered while the component still exists, since its hooks_ can't be read
        // after the erase.
        if (c->hooks_ & Component::kContacts) --go->contactHearers_;
        list.erase(it);
    }
}

// Works in whole passes over the subtree: mark, disable, OnDestroy, cut outside links, invalidate,
// free. The OnDisable pass ends before the OnDestroy pass begins, and the tree's objects stay
// allocated until the last pass, so their hooks can still reach each other.
void Engine::DestroyTree(GameObject* root) {
    // ForEachObject compares this count before and after its callback to notice a destroy.
    ++destroyedTrees_;
    // Depth first: the list holds the root first, then its subtree.
    std::vector<GameObject*> tree;
    std::vector<GameObject*> stack{root};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        tree.push_back(g);
        auto& ch = g->transform_.children_;
        // Pushed in reverse so that the first child is popped first: a root R with children A and
        // B gives R, A, A's subtree, then B.
        for (auto it = ch.rbegin(); it != ch.rend(); ++it)
            stack.push_back((*it)->gameObject());
    }
    // Marked before any hook runs, so a nested DestroyNow on one of these objects returns at once
    // and RefreshComponent treats them as inactive.
    for (GameObject* g : tree)
        g->destroying_ = true;
    // Handles taken beforehand: a hook may destroy a sibling component at once, which takes it out of
    // the list being walked.
    auto componentsOf = [](GameObject* g) {
        std::vector<Handle<Component>> out;
        out.reserve(g->components_.size());
        for (auto& c : g->components_)
            out.emplace_back(c.get());
        return out;
    };
    for (GameObject* g : tree) {
        for (auto& h : componentsOf(g)) {
            Component* c = h.Get();
            if (!c) continue;
            if (c->live_) {
                Unlist(c);
                c->OnDisable();
            }
        }
        g->activeInHierarchy_ = false;
    }
    for (GameObject* g : tree) {
        for (auto& h : componentsOf(g)) {
            Component* c = h.Get();
            if (!c || c->destroying_) continue;
            c->destroying_ = true;
            routines_.StopAllOf(c);
            if (c->awoken_) c->OnDestroy();
        }
    }
    // The callbacks may have hung new objects under dying ones (they die with them) or moved dying ones
    // elsewhere; settle both before anything is freed, so no parent, child list or scene keeps a
    // pointer to a freed object.
    std::unordered_set<GameObject*> inTree(tree.begin(), tree.end());
    for (size_t i = 0; i < tree.size(); ++i) {
        // A copy, because both branches below take the child out of its parent's list.
        std::vector<Transform*> children = tree[i]->transform_.children_;
        for (Transform* c : children) {
            if (inTree.count(c->owner_)) continue;
            // One already dying in an outer destroy is only let go; that destroy frees it.
            if (c->owner_->destroying_)
                c->DetachFromParent();
            else
                DestroyTree(c->owner_);
        }
    }
    // Only links to what survives are cut: an outside parent lets its child go, and a scene drops
    // its root. Links within the tree can stay, as both ends are freed together.
    for (GameObject* g : tree) {
        Transform* parent = g->transform_.parent_;
        if (parent && !inTree.count(parent->owner_)) {
            g->transform_.DetachFromParent();
        } else if (!parent && g->scene_) {
            auto& roots = g->scene_->roots_;
            roots.erase(std::remove(roots.begin(), roots.end(), g), roots.end());
            g->scene_ = nullptr;
        }
    }
    // A pass of its own, so every handle into the tree is invalidated before the first object is
    // freed.
    for (GameObject* g : tree) {
        for (auto& c : g->components_)
            c->Invalidate();
        g->Invalidate();
    }
    for (GameObject* g : tree)
        objects_.erase(g);
}

void Engine::DestroyNow(GameObject* object) {
    if (!object || object->destroying_) return;
    DestroyTree(object);
}

// Components go before objects in each round. Requests left after 64 rounds stay queued for the
// next call.
void Engine::ProcessDestroys() {
    // OnDestroy may destroy more; keep going until the lists stay empty.
    for (int guard = 0; guard < 64 && (!destroyObjects_.empty() || !destroyComponents_.empty()); ++guard) {
        // Moved out first, so requests made by the hooks land in the emptied member and wait for
        // the next round instead of changing the list being walked.
        auto comps = std::move(destroyComponents_);
        destroyComponents_.clear();
        for (auto& h : comps)
            if (h) DestroyNow(h.Get());
        auto objs = std::move(destroyObjects_);
        destroyObjects_.clear();
        for (auto& h : objs)
            if (h) DestroyNow(h.Get());
    }
}

GameObject* Engine::Instantiate(const Prefab& prefab, Transform* parent) {
    if (!prefab) {
        Log::Error("Cannot instantiate an empty template");
        return nullptr;
    }
    // Holds activation back, so hooks see a finished object. A template that instantiates another
    // raises the count to 2; the inner call lowers it to 1 and leaves activation to the outer one.
    ++constructing_;
    GameObject* go = CreateObject(prefab.Name(), parent);
    Handle<GameObject> h(go);
    prefab.Builder()(*go);
    --constructing_;
    if (constructing_ == 0) {
        if (h) ActivateTree(go);
        ActivateConstructed();
    }
    // Read through the handle: if the builder or a hook destroyed the object, the caller gets
    // null.
    return h.Get();
}

// --- templates ---

void Engine::RegisterTemplate(std::string_view path, TemplateBuilder builder) {
    // The last path segment becomes the name of the objects made from it. Registering a path again
    // replaces its template.
    templates_[std::string(path)] = Prefab(LastSegment(path), std::move(builder));
}

Prefab Engine::FindTemplate(std::string_view path) const {
    auto it = templates_.find(std::string(path));
    return it == templates_.end() ? Prefab() : it->second;
}

// --- scenes ---

void Engine::RegisterScene(std::string name, SceneBuilder builder) {
    sceneBuilders_[std::move(name)] = std::move(builder);
}

void Engine::BuildScene(Scene* scene, const SceneBuilder& builder) {
    // Saved and put back, so that a builder which loads another scene goes on placing its own
    // roots in its own scene.
    Scene* prevBuilding = buildingScene_;
    buildingScene_ = scene;
    ++constructing_;
    builder(*scene);
    --constructing_;
    buildingScene_ = prevBuilding;
    if (constructing_ == 0) ActivateConstructed();
}

void Engine::ActivateConstructed() {
    // Parents before the roots made inside their builders, in creation order.
    auto roots = std::move(constructedRoots_);
    // Emptied before any hook runs: an Awake that instantiates a template fills and drains the
    // member in its own nested call, without disturbing the list walked here.
    constructedRoots_.clear();
    for (auto& r : roots)
        if (r) ActivateTree(r.Get());
    // Refreshing is idempotent: those already handled through their tree are left as they are.
    auto held = std::move(heldRefreshes_);
    heldRefreshes_.clear();
    for (auto& h : held)
        if (Component* c = h.Get()) RefreshComponent(c);
}

// Adds to the scenes already loaded and doesn't itself change the active one. Loading a name twice
// gives two scenes, of which GetSceneByName returns the earlier.
Scene* Engine::LoadScene(std::string_view name) {
    auto it = sceneBuilders_.find(std::string(name));
    if (it == sceneBuilders_.end()) {
        Log::Error("Scene not found: " + std::string(name));
        return nullptr;
    }
    scenes_.push_back(std::make_unique<Scene>(std::string(name)));
    Scene* scene = scenes_.back().get();
    SceneBuilder builder = it->second;  // a copy: the builder may register scenes
    BuildScene(scene, builder);
    return scene;
}

AsyncOperationPtr Engine::LoadSceneAsync(std::string_view name) {
    auto op = std::make_shared<AsyncOperation>();
    if (!sceneBuilders_.count(std::string(name))) {
        Log::Error("Scene not found: " + std::string(name));
        op->Finish(true);
        return op;
    }
    // Built by ProcessSceneChanges at the end of a frame, when no pass over components is running.
    pendingLoads_.push_back({std::string(name), op});
    return op;
}

AsyncOperationPtr Engine::UnloadSceneAsync(std::string_view name) {
    auto op = std::make_shared<AsyncOperation>();
    for (auto& s : scenes_) {
        if (s->loaded_ && s->name_ == name) {
            // From here on the scene can't be found by name, listed or made active, though its
            // objects live until the scene changes are processed. INT64_MAX marks an unload that
            // hasn't begun.
            s->loaded_ = false;
            unloading_.push_back({s.get(), op, INT64_MAX});
            return op;
        }
    }
    Log::Error("Scene not loaded: " + std::string(name));
    op->Finish(true);
    return op;
}

Scene* Engine::GetSceneByName(std::string_view name) const {
    if (name == ddolScene_->name_) return ddolScene_.get();
    for (auto& s : scenes_)
        if (s->loaded_ && s->name_ == name) return s.get();
    return nullptr;
}

void Engine::SetActiveScene(Scene* scene) {
    if (scene && scene->loaded_) activeScene_ = scene;
}

std::vector<Scene*> Engine::LoadedScenes() const {
    std::vector<Scene*> out{ddolScene_.get()};
    for (auto& s : scenes_)
        if (s->loaded_) out.push_back(s.get());
    return out;
}

void Engine::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    // The whole tree moves, even when a child is passed, because a scene lists only roots.
    GameObject* root = object->transform()->Root()->gameObject();
    if (root->scene_ == ddolScene_.get()) return;
    if (root->scene_) {
        auto& roots = root->scene_->roots_;
        roots.erase(std::remove(roots.begin(), roots.end(), root), roots.end());
    }
    root->scene_ = ddolScene_.get();
    ddolScene_->roots_.push_back(root);
}

void Engine::DestroyRootsOf(Scene* scene) {
    // OnDestroy may make new roots; the guard stops a builder that makes one for every one destroyed.
    for (int guard = 0; guard < 64 && !scene->roots_.empty(); ++guard) {
        // Copied as handles, since each destroy edits roots_ and may take other roots with it.
        std::vector<Handle<GameObject>> roots(scene->roots_.begin(), scene->roots_.end());
        for (auto& r : roots)
            if (r) DestroyNow(r.Get());
    }
}

void Engine::ProcessSceneChanges() {
    // A scene that begins to unload hands the active role on first, so that objects made by the
    // OnDestroy of its objects land in a scene that stays instead of in the one being freed.
    for (auto& u : unloading_) {
        if (u.finishFrame != INT64_MAX || activeScene_ != u.scene) continue;
        activeScene_ = nullptr;
        for (auto& s : scenes_)
            if (s->loaded_) {
                activeScene_ = s.get();
                break;
            }
        // No loaded scene is left, and this frame's queued loads come later, so an empty scene is
        // made to take new objects.
        if (!activeScene_) {
            scenes_.push_back(std::make_unique<Scene>("Default"));
            activeScene_ = scenes_.back().get();
        }
    }
    for (auto& u : unloading_)
        DestroyRootsOf(u.scene);
    for (auto& u : unloading_) {
        if (u.finishFrame != INT64_MAX) continue;
        // An unload processed at the end of frame 10 gets 11: its objects die now, and RunFrame
        // frees the scene and finishes the operation early in frame 11. Until then the scene is
        // kept in deadScenes_, so pointers to it stay valid.
        u.finishFrame = time_.frameCount + 1;
        auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](auto& s) { return s.get() == u.scene; });
        if (it != scenes_.end()) {
            deadScenes_.push_back(std::move(*it));
            scenes_.erase(it);
        }
    }
    // Loads follow unloads, so reloading a scene in one frame clears the old objects before
    // building the new ones. A load requested by a builder waits for the next call.
    auto loads = std::move(pendingLoads_);
    pendingLoads_.clear();
    for (auto& l : loads) {
        Scene* s = LoadScene(l.name);
        // The callbacks find the scene built and its active objects awake, but Start still waits
        // for the next RunStarts.
        l.op->Finish(s == nullptr);
    }
}

void Engine::ForEachObject(const std::function<void(GameObject*)>& fn, bool includeInactive) const {
    std::vector<GameObject*> stack;
    for (Scene* s : LoadedScenes()) {
        for (auto it = s->roots_.rbegin(); it != s->roots_.rend(); ++it)
            stack.push_back(*it);
        while (!stack.empty()) {
            GameObject* g = stack.back();
            stack.pop_back();
            if (g->destroying_) continue;
            // Skips the whole subtree, since nothing under an inactive object is active in the
            // hierarchy.
            if (!includeInactive && !g->activeInHierarchy_) continue;
            uint64_t destroysBefore = destroyedTrees_;
            fn(g);
            if (destroyedTrees_ != destroysBefore) {
                // fn destroyed something at once: forget whatever of the walk is gone.
                stack.erase(std::remove_if(stack.begin(), stack.end(),
                                           [&](GameObject* o) { return !objects_.count(o); }),
                            stack.end());
                if (!objects_.count(g)) continue;
            }
            // Read after fn, so children it has just added under this object are visited too.
            auto& ch = g->transform_.children_;
            for (auto c = ch.rbegin(); c != ch.rend(); ++c)
                stack.push_back((*c)->gameObject());
        }
    }
}

// --- the frame ---

template <class Fn>
void Engine::ForEachLive(Component::Hook hook, Fn&& fn) {
    // Components enabled during the pass wait for the next one; disabled ones leave a hole.
    const std::vector<Component*>& list = hookLive_[std::countr_zero(static_cast<unsigned>(hook))];
    // Taken once, which leaves later additions out. Access by index also survives a push_back that
    // moves the list's storage.
    size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        // A crowd of components (every drop) is spread over the heap: each one's fields are asked for a
        // few components ahead, so that the wait for memory overlaps the hooks before it.
        if (i + kPrefetchAhead < n) __builtin_prefetch(list[i + kPrefetchAhead]);
        Component* c = list[i];
        // A component enabled after the frame's last RunStarts is already listed, but gets no hook
        // until it has started.
        if (c && c->started_) fn(c);
    }
}

void Engine::RunStarts() {
    auto pending = std::move(pendingStart_);
    pendingStart_.clear();
    for (auto& h : pending) {
        Component* c = h.Get();
        // One disabled before its turn is dropped here and queued again when it is re-enabled. One
        // queued twice starts once, because the flag is set before the call.
        if (c && c->live_ && !c->started_) {
            c->started_ = true;
            c->Start();
        }
    }
}

void Engine::RunFixedStep() {
    // Counted over every engine of the process, so that a serial kept from an earlier engine never
    // matches a step of a new one.
    static uint64_t fixedSteps = 0;
    time_.fixedStepSerial = ++fixedSteps;
    time_.inFixedStep = true;
    time_.fixedTime += time_.fixedDeltaTime;
    // Hooks run before the systems' step, so the systems work on what the hooks have just set, and
    // routines resumed afterwards see the result.
    ForEachLive(Component::kFixedUpdate, [](Component* c) { c->FixedUpdate(); });
    for (size_t i = 0; i < systems_.size(); ++i)
        systems_[i]->FixedStep(static_cast<float>(time_.fixedDeltaTime));
    routines_.AfterFixedStep();
    time_.inFixedStep = false;
}

// Closes the holes in order and rewrites the stored slots: [A, null, B] becomes [A, B], and B's
// index goes from 2 to 1. It moves entries, so it must not run during a pass.
void Engine::CompactLive() {
    if (!liveDirty_) return;
    size_t w = 0;
    for (size_t r = 0; r < live_.size(); ++r) {
        if (Component* c = live_[r]) {
            c->liveIndex_ = static_cast<int>(w);
            live_[w++] = c;
        }
    }
    live_.resize(w);
    for (int h = 0; h < Component::kHookCount; ++h) {
        std::vector<Component*>& list = hookLive_[h];
        size_t kept = 0;
        for (size_t r = 0; r < list.size(); ++r) {
            if (Component* c = list[r]) {
                c->hookIndex_[h] = static_cast<int>(kept);
                list[kept++] = c;
            }
        }
        list.resize(kept);
    }
    liveDirty_ = false;
}

void Engine::RunFrame() {
    double now = clock_->Now();
    double raw = std::max(0.0, now - lastClock_);
    lastClock_ = now;
    time_.realtime = now;
    // Caps the step after a stall: with a maximum of 0.25, a 2 second gap moves the game 0.25
    // seconds, while realtime still shows the full gap.
    double udt = std::min(raw, time_.maximumDeltaTime);
    time_.unscaledDeltaTime = udt;
    time_.deltaTime = udt * time_.timeScale;
    time_.frameCount++;
    time_.time += time_.deltaTime;
    time_.unscaledTime += udt;
    routines_.BeginFrame();

    // Unloads begun on an earlier frame are done now.
    for (auto it = unloading_.begin(); it != unloading_.end();) {
        if (it->finishFrame <= time_.frameCount) {
            auto op = it->op;
            Scene* s = it->scene;
            DestroyRootsOf(s);  // nothing may outlive the scene it points to
            it = unloading_.erase(it);
            deadScenes_.erase(
                std::remove_if(deadScenes_.begin(), deadScenes_.end(), [&](auto& d) { return d.get() == s; }),
                deadScenes_.end());
            op->Finish();
        } else {
            ++it;
        }
    }

    for (size_t i = 0; i < systems_.size(); ++i)
        systems_[i]->FrameBegin();
    // Run here so that new components start before their first FixedUpdate, and again after the
    // fixed steps for those the steps have enabled.
    RunStarts();

    time_.accumulator += time_.deltaTime;
    int steps = 0;
    // Pays out game time in whole steps and keeps the rest: with a step of 0.02, a frame of 0.05
    // runs two and carries 0.01, so the next such frame runs three. The tolerance accepts a sum
    // that rounding left a hair short; the tiny negative rest this can leave is cleared below.
    while (time_.accumulator + 1e-9 >= time_.fixedDeltaTime) {
        RunFixedStep();
        time_.accumulator -= time_.fixedDeltaTime;
        ++steps;
    }
    if (time_.accumulator < 0) time_.accumulator = 0;
    time_.fixedStepsLastFrame = steps;

    RunStarts();
    ForEachLive(Component::kUpdate, [](Component* c) { c->Update(); });
    routines_.AfterUpdate(time_.deltaTime, time_.unscaledDeltaTime);
    for (size_t i = 0; i < systems_.size(); ++i)
        systems_[i]->AfterUpdate();
    ForEachLive(Component::kLateUpdate, [](Component* c) { c->LateUpdate(); });
    for (size_t i = 0; i < systems_.size(); ++i)
        systems_[i]->Render();
    routines_.EndOfFrame();
    for (size_t i = 0; i < systems_.size(); ++i)
        systems_[i]->FrameEnd();

    // Queued destroys come first, then scene changes, then the destroys requested by the hooks
    // those changes ran.
    ProcessDestroys();
    ProcessSceneChanges();
    ProcessDestroys();
    routines_.Compact();
    CompactLive();
}

// A quit requested during a frame lets that frame finish and stops the next.
void Engine::RunFrames(int n) {
    for (int i = 0; i < n && !quitRequested_; ++i)
        RunFrame();
}

// Reaches every live component, started or not; those enabled by a hook during the walk aren't
// told.
void Engine::BroadcastPause(bool paused) {
    size_t n = live_.size();
    for (size_t i = 0; i < n; ++i)
        if (Component* c = live_[i]) c->OnApplicationPause(paused);
}

void Engine::BroadcastFocus(bool focused) {
    size_t n = live_.size();
    for (size_t i = 0; i < n; ++i)
        if (Component* c = live_[i]) c->OnApplicationFocus(focused);
}

// Only calls the hooks: it neither destroys anything nor sets quitRequested_.
void Engine::BroadcastQuit() {
    size_t n = live_.size();
    for (size_t i = 0; i < n; ++i)
        if (Component* c = live_[i]) c->OnApplicationQuit();
}

}  // namespace engine
