/*
 * Turns one pointer sample per call into press, drag, release and click calls on components. The
 * draw list is searched from its end for a graphic the pointer can hit, and from that object the
 * search climbs the parents to the nearest one with a live handler of the wanted kind. Process
 * carries a press from call to call in data_, dragTarget_ and pressing_, so it needs the samples
 * in order, one per frame.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerUpHandler.h"
#include "engine/ui/UISystem.h"

namespace engine {

namespace {

template <class I>
bool HasHandler(GameObject* go) {
    for (Component* c : go->GetComponents<Component>())
        if (c->IsActiveAndEnabled() && dynamic_cast<I*>(c)) return true;
    return false;
}

// The first object from go upwards with a live handler of kind I.
template <class I>
GameObject* FindHandler(GameObject* go) {
    for (Transform* t = go ? go->transform() : nullptr; t; t = t->Parent())
        if (HasHandler<I>(t->gameObject())) return t->gameObject();
    return nullptr;
}

// Calls every live handler of kind I on go. Handlers may destroy objects or switch components off, so
// the list is taken first and each one is checked again before its call.
template <class I, class Fn>
void Execute(GameObject* go, Fn&& fn) {
    if (!go) return;
    // Switched-off components are listed too, since being live is tested only just before the
    // call. After this list is built go is not touched again, so a handler may destroy it.
    std::vector<Handle<Component>> targets;
    for (Component* c : go->GetComponents<Component>())
        if (dynamic_cast<I*>(c)) targets.emplace_back(c);
    for (auto& h : targets) {
        Component* c = h.Get();
        if (c && c->IsActiveAndEnabled()) fn(dynamic_cast<I*>(c));
    }
}

}  // namespace

EventSystem& EventSystem::Current() {
    return Engine::Current().System<UISystem>().Events();
}

bool EventSystem::IsPointerOverGameObject() {
    Engine* e = Engine::TryCurrent();
    if (!e) return false;
    return e->System<UISystem>().Events().IsPointerOver(ReadPointer().position);
}

PointerState EventSystem::ReadPointer() {
    PointerState p;
    p.position = Input::MousePosition();
    p.down = Input::GetMouseButtonDown(0);
    p.held = Input::GetMouseButton(0);
    p.up = Input::GetMouseButtonUp(0);
    return p;
}

std::vector<EventSystem::Hit> EventSystem::RaycastAll(Vector2 screenPoint) const {
    std::vector<Hit> hits;
    Engine* e = Engine::TryCurrent();
    if (!e) return hits;
    const auto& items = e->System<UISystem>().CollectDrawList();
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        Graphic* g = it->graphic;
        // The flags come first, so a graphic closed to the pointer is never asked about its shape.
        // RaycastTop applies the same test, and the two must stay in agreement.
        if (!it->raycastable || !g->RaycastTarget() || !g->Raycast(screenPoint)) continue;
        hits.push_back({g, g->gameObject(), it->sortingOrder});
    }
    return hits;
}

GameObject* EventSystem::RaycastTop(Vector2 screenPoint) const {
    Engine* e = Engine::TryCurrent();
    if (!e) return nullptr;
    const auto& items = e->System<UISystem>().CollectDrawList();
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        Graphic* g = it->graphic;
        if (it->raycastable && g->RaycastTarget() && g->Raycast(screenPoint)) return g->gameObject();
    }
    return nullptr;
}

void EventSystem::Process(const PointerState& pointer) {
    // The first call has no earlier position, so it reports no movement instead of a jump from the
    // origin.
    data_.delta = hasLast_ ? pointer.position - last_ : Vector2{};
    last_ = pointer.position;
    hasLast_ = true;
    data_.position = pointer.position;
    data_.button = 0;
    data_.used = false;
    GameObject* over = RaycastTop(pointer.position);
    data_.pointerCurrentRaycast = over;

    if (pointer.down) {
        data_.pressPosition = pointer.position;
        data_.eligibleForClick = true;
        // Both targets are found before any press handler runs, so a handler that hides or moves
        // things cannot change who holds the press.
        GameObject* down = FindHandler<IPointerDownHandler>(over);
        GameObject* click = FindHandler<IPointerClickHandler>(over);
        Execute<IPointerDownHandler>(down, [&](IPointerDownHandler* h) { h->OnPointerDown(data_); });
        // Without a press handler the click handler holds the press, so that its click still comes.
        data_.pointerPress = down ? down : click;
        data_.pointerClick = click;
        // Looked up apart from the press, so a child can hold the press while a parent of it takes
        // the drag.
        dragTarget_ = FindHandler<IDragHandler>(over);
        pressing_ = true;
    } else if (pressing_ && pointer.held && data_.delta != Vector2{}) {
        Execute<IDragHandler>(dragTarget_.Get(), [&](IDragHandler* h) { h->OnDrag(data_); });
    }

    // Not an else of the press branch: a tap that starts and ends within one frame gets its press,
    // release and click in this one call.
    if (pointer.up && pressing_) {
        GameObject* press = data_.pointerPress.Get();
        Execute<IPointerUpHandler>(press, [&](IPointerUpHandler* h) { h->OnPointerUp(data_); });
        // The raycast is repeated because the release handlers may have changed what lies under
        // the pointer. The nearest click handler found must be the very object that holds the
        // press, so sliding off to another control gives no click.
        GameObject* clickUnder = FindHandler<IPointerClickHandler>(RaycastTop(pointer.position));
        if (data_.eligibleForClick && press && clickUnder == press)
            Execute<IPointerClickHandler>(press, [&](IPointerClickHandler* h) { h->OnPointerClick(data_); });
        // Cleared only after the calls, so that release and click handlers can still read them.
        data_.pointerPress = nullptr;
        data_.pointerClick = nullptr;
        data_.eligibleForClick = false;
        dragTarget_ = nullptr;
        pressing_ = false;
    }
    // A press whose pointer was lost without a release (focus lost) ends quietly.
    if (pressing_ && !pointer.held && !pointer.up && !pointer.down) {
        // The holder still gets its release call, so it can leave its pressed state, but no click
        // follows.
        GameObject* press = data_.pointerPress.Get();
        Execute<IPointerUpHandler>(press, [&](IPointerUpHandler* h) { h->OnPointerUp(data_); });
        data_.pointerPress = nullptr;
        data_.pointerClick = nullptr;
        dragTarget_ = nullptr;
        pressing_ = false;
    }
}

}  // namespace engine
