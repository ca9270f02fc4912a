#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Clock.h"
#include "engine/core/Component.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Prefab.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Time.h"

namespace engine {

class Component;
class GameObject;
class Scene;

// Builds a scene's objects when it loads.
using SceneBuilder = std::function<void(Scene& scene)>;

// The engine: owns every object, scene and system, and runs the one frame loop. Exactly one engine is
// current at a time (the game's, or a test's); the static helpers of the other areas reach it through
// Current().
class Engine {
public:
    explicit Engine(std::unique_ptr<Clock> clock = nullptr);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The current engine. Using the engine with none alive is a programming error.
    static Engine& Current();
    static Engine* TryCurrent();

    // Runs one frame: input, fixed steps, Update, routines, tweens, LateUpdate, render, end of frame,
    // deferred destroys and scene changes.
    void RunFrame();
    // Runs n frames.
    void RunFrames(int n);
    // Asks the game loop to stop after this frame.
    void Quit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }

    TimeState& TimeValues() { return time_; }
    Clock& GetClock() { return *clock_; }
    RoutineScheduler& Routines() { return routines_; }

    // Adds a system; the engine owns it.
    template <class T>
    T* AddSystem(std::unique_ptr<T> system) {
        T* raw = system.get();
        systems_.push_back(std::move(system));
        SortSystems();
        return raw;
    }
    // The system of type T, or nullptr.
    template <class T>
    T* GetSystem() const {
        for (auto& s : systems_)
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        return nullptr;
    }
    // The system of type T, made with its default constructor on first use.
    template <class T>
    T& System() {
        if (T* t = GetSystem<T>()) return *t;
        return *AddSystem(std::make_unique<T>());
    }

    // --- scenes ---
    // Registers how a scene is built.
    void RegisterScene(std::string name, SceneBuilder builder);
    // Loads a scene additively at once (start-up, tests). Unknown names log "Scene not found: <name>".
    Scene* LoadScene(std::string_view name);
    // Loads a scene additively at the end of this frame; the operation is done then.
    AsyncOperationPtr LoadSceneAsync(std::string_view name);
    // Destroys a scene's objects at the end of this frame; the operation is done on the next frame.
    AsyncOperationPtr UnloadSceneAsync(std::string_view name);
    Scene* GetSceneByName(std::string_view name) const;
    // The scene new roots go to.
    Scene* ActiveScene() const { return activeScene_; }
    void SetActiveScene(Scene* scene);
    // Scenes loaded now, the survivors' scene first.
    std::vector<Scene*> LoadedScenes() const;
    // Moves a root object (or the root above it) to the scene that survives scene loads.
    void DontDestroyOnLoad(GameObject* object);
    Scene* DontDestroyOnLoadScene() const { return ddolScene_.get(); }

    // Every live object of the loaded scenes, depth first in scene and sibling order. fn may create and
    // destroy objects; those destroyed are not visited afterwards.
    void ForEachObject(const std::function<void(GameObject*)>& fn, bool includeInactive = false) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        T* found = nullptr;
        ForEachObject(
            [&](GameObject* go) {
                if (!found) found = go->GetComponent<T>();
            },
            includeInactive);
        return found;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        ForEachObject([&](GameObject* go) { go->GetComponents(out); }, includeInactive);
        return out;
    }

    // --- templates ---
    void RegisterTemplate(std::string_view path, TemplateBuilder builder);
    Prefab FindTemplate(std::string_view path) const;
    void ClearTemplates() { templates_.clear(); }
    GameObject* Instantiate(const Prefab& prefab, Transform* parent);

    // --- application notifications ---
    // Tells every live component about pause, focus or quit.
    void BroadcastPause(bool paused);
    void BroadcastFocus(bool focused);
    void BroadcastQuit();

    // Number of live objects (for tests and the debug overlay).
    int ObjectCount() const { return static_cast<int>(objects_.size()); }

    // --- used by GameObject and Component ---
    GameObject* CreateObject(std::string name, Transform* parent);
    void DestroyLater(GameObject* object);
    void DestroyLater(Component* component);
    void DestroyNow(GameObject* object);
    void DestroyNow(Component* component);
    void RefreshComponent(Component* c);
    void ActivateTree(GameObject* root);
    bool Constructing() const { return constructing_ > 0; }

private:
    void SortSystems();
    void RunStarts();
    void RunFixedStep();
    template <class Fn>
    void ForEachLive(Component::Hook hook, Fn&& fn);
    void Enlist(Component* c);
    void Unlist(Component* c);
    void ProcessDestroys();
    void ProcessSceneChanges();
    void DestroyRootsOf(Scene* scene);
    void CompactLive();
    void BuildScene(Scene* scene, const SceneBuilder& builder);
    void DestroyTree(GameObject* root);

    std::unique_ptr<Clock> clock_;
    TimeState time_;
    double lastClock_ = 0.0;
    bool quitRequested_ = false;
    int constructing_ = 0;
    std::vector<Handle<GameObject>> constructedRoots_;  // roots made while a template or scene was built
    // Components whose wake-up or switch was held back while something was built, in call order; this
    // covers objects outside the built trees (a builder adding to or activating a live object).
    std::vector<Handle<Component>> heldRefreshes_;
    void ActivateConstructed();

    std::vector<std::unique_ptr<EngineSystem>> systems_;
    RoutineScheduler routines_;

    std::unordered_map<GameObject*, std::unique_ptr<GameObject>> objects_;
    uint64_t destroyedTrees_ = 0;  // counts immediate destroys, so walks notice them cheaply
    std::vector<Component*> live_;
    // The live components whose type overrides each per-frame hook, in the order of live_: a frame calls
    // only these (most components, like a drop's body and collider, have no per-frame work).
    std::vector<Component*> hookLive_[Component::kHookCount];
    bool liveDirty_ = false;
    std::vector<Handle<Component>> pendingStart_;
    std::vector<Handle<GameObject>> destroyObjects_;
    std::vector<Handle<Component>> destroyComponents_;

    std::unique_ptr<Scene> ddolScene_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    Scene* activeScene_ = nullptr;
    Scene* buildingScene_ = nullptr;
    std::unordered_map<std::string, SceneBuilder> sceneBuilders_;
    struct PendingLoad {
        std::string name;
        AsyncOperationPtr op;
    };
    std::vector<PendingLoad> pendingLoads_;
    struct PendingUnload {
        Scene* scene;
        AsyncOperationPtr op;
        int64_t finishFrame;
    };
    std::vector<PendingUnload> unloading_;
    std::vector<std::unique_ptr<Scene>> deadScenes_;

    std::unordered_map<std::string, Prefab> templates_;
};

}  // namespace engine
