#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Prefab.h"

namespace brimful {

class Window;

// Loads user-interface windows by name from the resources folder, stacks them by giving each a block of
// drawing orders above the previous one, and unloads them, all through a queue that the pump works off
// once per frame. Process-wide; scene changes do not clear it.
class WindowManager {
public:
    // The resources folder of window templates.
    static constexpr std::string_view Path = "UI/Window/";
    // The drawing order of the first window.
    static constexpr int StackDefaultMinValue = 101;
    // Initial capacity of the queue, the list and the map.
    static constexpr int ListCapacity = 16;

    using Callback = std::function<void(Window*)>;

    enum class ProcessType { Load = 0, Unload = 1 };

    // One queued request: the template for a load, the live window for an unload.
    struct ProcessWindowData {
        ProcessType processType = ProcessType::Load;
        engine::Prefab prefab;
        engine::Handle<Window> window;
        Callback completeCallback;
        // The name a single-instance load was asked for (empty for other windows).
        std::string singletonName;
    };

    // Queues a copy of the template "UI/Window/" + windowName; the pump makes it and passes it to callback.
    // A missing template queues nothing, and callback never runs; so does a single-instance template
    // (marked with WindowSingletonMarker) whose name is loaded or queued already.
    static void LoadWindow(std::string_view windowName, Callback callback);
    // Queues the window's unload; the pump passes it to callback and destroys it.
    static void UnloadWindow(Window* window, Callback callback);
    // Works off the queue: the entries present at the start and those added while it runs, in order; then
    // clears it. The application controller calls it once per frame, after the frame's other work.
    static void ProcessQueue();

    // The largest HighestSortOrder among the loaded windows, or 101 when there is none.
    static int GetHighestSortOrder();
    // The drawing order the next window gets (0 before the first load).
    static int StackDefault();

    // The loaded windows in load order (destroyed ones read as none).
    static const std::vector<engine::Handle<Window>>& Windows();
    // The loaded window with this id, or nullptr.
    static Window* Find(int id);
    // Names of the single-instance windows loaded or queued.
    static const std::unordered_set<std::string>& SingletonWindows();
    // Forgets every window and request and restarts the ids (tests).
    static void Reset();

private:
    static void ProcessLoad(ProcessWindowData& data);
    static void ProcessUnload(ProcessWindowData& data);
    // Whether copies of the template carry a WindowSingletonMarker.
    static bool IsSingleInstance(const engine::Prefab& prefab);
};

}  // namespace brimful
