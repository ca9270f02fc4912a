/*
 * Runs one play of a level: gathers the items as they spawn, wires the HUD and the result screen,
 * turns pointer presses into drawing, cutting or placing, and decides the win. OnItemSpawned fills
 * the lists that OnReady and the per-frame code read, so the items have to be there before
 * OnReady. Update checks for a win and then passes the pointer through OnPress, OnHold and
 * OnRelease to the tool in currentTool_. StartGame opens the pipes after the first finished
 * action; a win runs through Win, ShowWinResult and NextLevel. Scene objects are held by handles
 * and tested at use, since they can be destroyed in between.
 */
#include "game/gameplay/MainFlow.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/PlatformServices.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "game/drawing/DrawController.h"
#include "game/economy/UserData.h"
#include "game/guide/HintGestureHelper.h"
#include "game/guide/MainTutorialController.h"
#include "game/guide/Metadata.h"
#include "game/guide/ToolType.h"
#include "game/guide/TutorialGuide.h"
#include "game/items/IMoveable.h"
#include "game/items/ISimulate.h"
#include "game/items/MoveableItemContainer.h"
#include "game/items/SleepStart.h"
#include "game/level/Chapter.h"
#include "game/level/GameController.h"
#include "game/level/GameHost.h"
#include "game/level/Global.h"
#include "game/level/Level.h"
#include "game/level/Stage.h"
#include "game/services/AudioManager.h"
#include "game/services/CameraEx.h"
#include "game/services/PanelFade.h"
#include "game/services/VogController.h"
#include "game/substance/DestructibleSprite.h"
#include "game/substance/Iceberg.h"
#include "game/substance/Sandblock.h"
#include "game/substance/SubstanceCollider.h"
#include "game/ui/ButtonTool.h"
#include "game/ui/HudTools.h"
#include "game/ui/PanelCoins.h"
#include "game/ui/UIGameplayController.h"
#include "game/ui/UIResultController.h"
#include "game/util/Spawner.h"
#include "game/water/Glass.h"
#include "game/water/PipeMix.h"

namespace brimful {

namespace {

// The IMoveable on the collider's object or one of its parents, as the component that carries it.
engine::Component* MoveableOf(engine::Collider2D* collider) {
    // The walk starts at the collider's own object and goes up, so the nearest carrier wins; a
    // null collider gives null. The component is returned, not the interface, so that a handle can
    // hold it; SelectedMoveable casts it back.
    for (engine::Transform* t = collider ? collider->transform() : nullptr; t; t = t->Parent())
        for (const auto& c : t->gameObject()->Components())
            if (dynamic_cast<IMoveable*>(c.get())) return c.get();
    return nullptr;
}

// What the level offers on the HUD, from its metadata; nothing without one.
// The bit of a named physics layer; none when the layer has no name.
uint32_t MaskOf(std::string_view layer) {
    const int index = engine::LayerMask::NameToLayer(layer);
    // A missing layer has a negative index, which must not reach Bit; it becomes a mask with no
    // layer set.
    return index >= 0 ? engine::LayerMask::Bit(index) : 0u;
}

// Without metadata the default HudTools is returned as it is, which OnReady still hands to the
// HUD.
HudTools ToolsOf(const Metadata* meta) {
    HudTools tools;
    if (!meta) return tools;
    tools.ink = meta->data.ink;
    tools.pencil = meta->data.pencil;
    tools.blob = meta->data.blob;
    tools.torch = meta->data.torch;
    tools.shovel = meta->data.shovel;
    // An object without a template of its own cannot be placed: named and left off the HUD.
    for (const std::string& name : meta->data.objectNames) {
        if (engine::Resources::Exists(std::string(GameController::ResourcesItemPath) + name))
            tools.objectNames.push_back(name);
        else
            engine::Log::Error("The level's metadata names an unknown object: " + name + "; skipped");
    }
    return tools;
}

}  // namespace

// Counts from the last change of a glass's volume and not from the level's start, because CheckWin
// sets the timer back to 0 at each change. The timer runs on past the maximum, so the result can
// be negative.
float MainFlow::TimeRemaining() const {
    return Global::SimulationMaxDuration - simulationTimer_;
}

// Null when nothing was picked or the picked object is gone, so callers test it before each use.
IMoveable* MainFlow::SelectedMoveable() const {
    return dynamic_cast<IMoveable*>(selectedMoveable_.Get());
}

void MainFlow::Awake() {
    // The flow is copied from a template into a scene that holds the drawing controller and the HUD.
    engine::Engine& engine = engine::Engine::Current();
    // Only references still empty are looked up; one that is already set is kept.
    if (!drawController) drawController = engine.FindObjectOfType<DrawController>();
    if (!gameplayController) gameplayController = engine.FindObjectOfType<UIGameplayController>();
    if (!resultController) resultController = engine.FindObjectOfType<UIResultController>();
    // Made before the stage spawns anything, so that the level's items find their pools.
    spawner_ = std::make_unique<Spawner>(transform());
    spawner_->SetAsDefault();
    for (const SpawnInfo& info : spawnables)
        spawner_->AddPool(info.poolId, info.prefab);
}

void MainFlow::OnDestroy() {
    // The spawner is disposed of before it is released. It is tested first because it exists only
    // once Awake has run.
    if (spawner_) spawner_->Dispose();
    spawner_.reset();
}

// The tests are independent, so one object can enter several lists: a glass that also has an
// ISimulate component goes into both glasses and dynamicItems. Null items are ignored.
void MainFlow::OnItemSpawned(Item* item) {
    if (!item) return;
    engine::GameObject* go = item->gameObject();
    // A later metadata item replaces an earlier one. A level keeps one metadata object, though: a
    // second one removes itself as it comes alive, so its data goes to the one that stays.
    if (auto* m = go->GetComponent<Metadata>()) {
        Metadata* kept = Metadata::Instance();
        // The data is copied instead of pointing metadata at the newcomer: that object removes
        // itself, and a handle to it would soon be empty.
        if (kept && kept != m) kept->data = m->data;
        metadata = kept ? kept : m;
    }
    if (auto* glass = go->GetComponent<Glass>()) glasses.emplace_back(glass);
    if (auto* pipe = go->GetComponent<PipeMix>()) pipes.emplace_back(pipe);
    if (auto* guide = go->GetComponent<TutorialGuide>()) tutorialGuides.emplace_back(guide);
    if (auto* block = go->GetComponent<SubstanceSpawner>()) substanceSpawners.emplace_back(block);
    // The handles hold components, so each ISimulate is cast across to its component here and cast
    // back in ReleaseProps.
    for (ISimulate* prop : go->GetComponents<ISimulate>())
        if (auto* component = dynamic_cast<engine::Component*>(prop)) dynamicItems.emplace_back(component);
}

void MainFlow::OnReady() {
    // The layer names are resolved once here, so that Brush and ReleaseWater, which run every
    // frame while cutting, only use ready masks.
    layerMaskSubstanceCollider_ = MaskOf(SubstanceCollider::LayerName);
    layerMaskSubstanceSpawner_ = MaskOf("Substance Spawner");
    layerMaskHintCollider_ = MaskOf(HintGestureHelper::LayerName);
    selectedLevel_ = Level::SelectedLevel();
    UIGameplayController* hud = gameplayController.Get();
    // The button callbacks capture a handle and not this: one that fires after the flow is
    // destroyed finds the handle empty and does nothing.
    engine::Handle<MainFlow> self(this);
    if (hud) {
        hud->onButtonToolClicked = [self](ButtonTool* tool) {
            if (MainFlow* flow = self.Get()) flow->SelectTool(tool);
        };
        hud->onRetryClicked.Subscribe([self] {
            if (MainFlow* flow = self.Get()) flow->LevelRetry(false);
        });
        hud->onHintClicked.Subscribe([self] {
            if (MainFlow* flow = self.Get()) flow->ShowHint();
        });
        hud->onSkipClicked.Subscribe([self] {
            if (MainFlow* flow = self.Get()) flow->SkipLevel();
        });
        // The HUD asks for videos through the flow, which reaches the application through the game host.
        hud->onRewardedAdRequested.Subscribe([](std::string placement, std::function<void()> onComplete) {
            if (GameHost* host = GameHost::Current()) host->ShowRewardedAds(placement, std::move(onComplete));
        });
    }
    if (UIResultController* result = resultController.Get()) {
        result->Initialize(selectedLevel_);
        result->levelAttempt = levelAttempt;
        result->onNextClicked.Subscribe([self] {
            if (MainFlow* flow = self.Get()) flow->NextLevel();
        });
    }
    PipeMix::ClearWaters();

    Metadata* meta = metadata.Get();
    if (!meta) engine::Log::Warning("Level " + std::to_string(selectedLevel_) + " has no metadata: no tools");
    if (hud) hud->Initialize(selectedLevel_, ToolsOf(meta));
    // Has to keep the length and order of glasses, since CheckWin reads both lists with the same
    // index. The start value of 0 means that a glass already holding water counts as changed on
    // the first check.
    lastGlassesVolume_.assign(glasses.size(), 0.0f);
    if (GameHost* host = GameHost::Current()) host->TrackLevelStart(levelAttempt);
    if (MainTutorialController* tutorial = MainTutorialController::Instance()) tutorial->StartTutorial();

    SubstanceSpawner::ClearWaters();
    if (DrawController* draw = drawController.Get()) {
        draw->TogglePencil(false);
        draw->ResetCurrentLine();
    }
    // The glasses wake once the level is uncovered.
    std::vector<engine::Handle<Glass>> toWake = glasses;
    // The callback owns a copy of the handles, so it does not need the flow to be alive when the
    // fade ends; glasses destroyed by then are skipped.
    PanelFade::Instance()->Hide([toWake] {
        for (const auto& handle : toWake)
            if (Glass* glass = handle.Get())
                if (SleepStart* sleep = glass->sleepStart.Get()) sleep->Simulate();
    });
    for (auto& handle : substanceSpawners)
        if (SubstanceSpawner* block = handle.Get()) block->Initialize();
    // Started here but finished two frames later, so the lines below run while the props are still
    // held.
    StartCoroutine(ReleaseProps());
    if (meta) meta->InitializeGuide(drawController.Get(), hud);
    SetHelpButtons();
    CheckTutorial();
}

// Counts only guides that still exist. Switching a guide's object off, as CheckTutorial does on
// repeated levels, does not take it out of the list, which is why callers test for repeated levels
// separately.
bool MainFlow::HasTutorialGuides() const {
    return std::any_of(tutorialGuides.begin(), tutorialGuides.end(), [](const auto& h) { return h.Get(); });
}

void MainFlow::SetHelpButtons() {
    UIGameplayController* hud = gameplayController.Get();
    if (!hud) return;
    GameHost* host = GameHost::Current();
    Chapter* chapter = host ? host->MainChapter() : nullptr;
    // Levels past the total of all chapters are repeats: with 100 levels, 100 is still an original
    // and 101 is the first repeat. Without a host or a chapter nothing counts as a repeat.
    const bool repeated = chapter && selectedLevel_ > chapter->LevelCountFromAllChapters();
    engine::GameObject* hint = hud->buttonLevelHint ? hud->buttonLevelHint->gameObject() : nullptr;
    engine::GameObject* skip = hud->buttonSkipLevel ? hud->buttonSkipLevel->gameObject() : nullptr;
    // A tutorial level guides the player by itself: neither help is offered there.
    const bool tutorial = HasTutorialGuides() && !repeated;
    // The two conditions exclude each other, so hint and skip are not offered together: hint comes
    // first, and skip takes its place once a hint is in use.
    if (hint) hint->SetActive(!tutorial && !isUsingHint);
    if (skip) skip->SetActive(!tutorial && isUsingHint);
}

// Shows the guide at no cost in two cases: the level has tutorial guides, or isUsingHint says that
// a hint is in use. Any price was already settled in ShowHint.
void MainFlow::CheckTutorial() {
    bool showTutorial = HasTutorialGuides();
    GameHost* host = GameHost::Current();
    Chapter* chapter = host ? host->MainChapter() : nullptr;
    if (chapter && selectedLevel_ > chapter->LevelCountFromAllChapters()) {
        // A repeated level plays without its tutorial texts.
        showTutorial = false;
        for (auto& handle : tutorialGuides)
            if (engine::Component* guide = handle.Get()) guide->gameObject()->SetActive(false);
    }
    // The main tutorial guides the player its own way.
    if (const MainTutorialController* main = MainTutorialController::Instance(); main && main->IsTutorial())
        return;
    if (!showTutorial && !isUsingHint) return;
    // A frame later, once the level's own start-up has run.
    GameController* game = GameController::Instance();
    if (!game) return;
    engine::Handle<MainFlow> self(this);
    game->DelayedAction(engine::Time::DeltaTime(), true, [self] {
        if (MainFlow* flow = self.Get()) flow->ShowFreeHint();
    });
}

// Waits two frames before setting the props moving. Handles are read after the wait, so a prop
// destroyed in the meantime is passed over.
engine::Routine MainFlow::ReleaseProps() {
    co_await engine::Wait::Frames(2);
    for (auto& handle : dynamicItems)
        if (auto* prop = dynamic_cast<ISimulate*>(handle.Get())) prop->Simulate(true);
    released_ = true;
}

void MainFlow::Update() {
    // Unscaled time keeps the gap between tool sounds the same when game time is slowed or
    // stopped.
    toolSoundTimer_ += engine::Time::UnscaledDeltaTime();
    // The win check comes first: a win ends the game, so HandleInput ignores the pointer in that
    // same frame.
    CheckWin();
    HandleInput();
}

// A win needs at least one glass, and every glass must exist, be simulated and smile at the same
// moment. A level without glasses therefore cannot be won here, though SkipLevel can still win it.
void MainFlow::CheckWin() {
    GameController* game = GameController::Instance();
    if (!game || !game->IsGameStarted()) return;
    // Runs in scaled game time and only after the game has started, so planning before the first
    // press costs nothing.
    simulationTimer_ += engine::Time::DeltaTime();
    if (!glasses.empty()) {
        bool allSmiling = true;
        for (size_t i = 0; i < glasses.size(); ++i) {
            Glass* glass = glasses[i].Get();
            if (!glass) {
                // A destroyed glass blocks the win, but the loop goes on so that the volumes of
                // the others are still compared.
                allSmiling = false;
                continue;
            }
            engine::Rigidbody2D* rb = glass->rb.Get();
            const bool simulated = rb && rb->Simulated();
            // A glass that has not been woken yet does not count, even if it would already smile.
            allSmiling = allSmiling && simulated && glass->IsSmiling();
            const float volume = glass->Volume();
            // The exact comparison is intended: any change, however small, shows that water is
            // still moving. If a glass goes from 0.40 to 0.41 after 9 seconds, the timer returns
            // to 0 and the full wait begins again.
            if (volume != lastGlassesVolume_[i]) {
                lastGlassesVolume_[i] = volume;
                simulationTimer_ = 0.0f;
            }
        }
        if (allSmiling) {
            Win(true);
            return;
        }
    }
    // Running out of time does not end the level: it only points a hand at the retry button, from
    // level 2 on. The player may go on, and a later win hides the hand again.
    if (TimeRemaining() <= 0.0f && !game->IsRetrying() && selectedLevel_ >= 2) {
        if (UIGameplayController* hud = gameplayController.Get()) {
            if (engine::Button* retry = hud->buttonRetry.Get())
                hud->SetHandPosition(retry->transform()->Position());
            hud->ToggleHand(true);
        }
    }
}

// Uses the game's own camera, then the engine's main one; with neither, the screen position stands
// in for the world point.
engine::Vector3 MainFlow::PointerWorld() const {
    engine::Vector2 screen = engine::Input::MousePosition();
    engine::Camera* camera = CameraEx::Instance() ? CameraEx::Instance()->Camera() : nullptr;
    if (!camera) camera = engine::Camera::main();
    if (!camera) return {screen.x, screen.y, 0.0f};
    engine::Vector3 world = camera->ScreenToWorldPoint({screen.x, screen.y, 0.0f});
    // The level is played at z = 0, so the depth that the camera conversion gives is dropped.
    world.z = 0.0f;
    return world;
}

// The press, hold and release tests are separate and not alternatives, so a press and a release
// that fall into one frame are both served, in that order.
void MainFlow::HandleInput() {
    GameController* game = GameController::Instance();
    if ((game && game->IsGameEnded()) || inputDisabled_) return;
    const bool down = engine::Input::GetMouseButtonDown(0);
    // A press on the HUD belongs to the HUD: nothing of this frame reaches the tools.
    if (down && engine::EventSystem::IsPointerOverGameObject()) return;
    const engine::Vector3 point = PointerWorld();
    if (down) {
        pressOnLevel_ = true;
        OnPress(point);
    }
    // A press that began on the HUD stays the HUD's until it comes up, wherever the pointer goes: a click
    // on a tool button must not draw, dig or start the game.
    if (pressOnLevel_ && engine::Input::GetMouseButton(0)) OnHold(point);
    if (pressOnLevel_ && engine::Input::GetMouseButtonUp(0)) {
        pressOnLevel_ = false;
        OnRelease();
    }
    // Refreshed without a press as well, so the ink and the stars on the HUD stay current between
    // strokes.
    if (UIGameplayController* hud = gameplayController.Get()) {
        DrawController* draw = drawController.Get();
        hud->UpdateInkPanel(draw ? draw->InkUsed() : 0.0f, GetStarReceived());
    }
}

void MainFlow::OnPress(engine::Vector3 point) {
    UIGameplayController* hud = gameplayController.Get();
    DrawController* draw = drawController.Get();
    if (hud) {
        // The tool buttons are locked for the length of the press, so that the tool cannot change
        // in mid-stroke. OnRelease and OnApplicationFocus unlock them.
        hud->SetButtonToolsInteractable(false);
        hud->SetToolPosition(point);
    }
    // The press already marks the game as started, which lets CheckWin begin its timer; the pipes
    // stay closed until StartGame.
    if (GameController* game = GameController::Instance()) game->gameState = GameState::Start;
    if (ButtonTool* tool = currentTool_.Get()) {
        switch (tool->toolType) {
            case ToolType::Pencil:
                if (draw) {
                    draw->TogglePencil(true);
                    // Pencil and blob share one DrawController, so each press has to set its
                    // material again; otherwise a pencil line after a blob would keep the jelly
                    // material.
                    draw->SetDefaultDrawModeMaterial();
                    // The hint's drawing is hidden while the player draws; OnRelease shows it
                    // again.
                    if (isUsingHint) draw->TogglePencilHintVisibility(false);
                }
                break;
            case ToolType::Blob:
                if (draw) {
                    draw->TogglePencil(true);
                    draw->SetJellyDrawModeMaterial();
                }
                break;
            case ToolType::Object:
                PickMoveable(point);
                break;
            case ToolType::Torch:
            case ToolType::Shovel:
                if (hud) hud->ToggleTools(true);
                break;
        }
    }
    if (Metadata* meta = metadata.Get()) meta->GuideGestureMouseDown();
}

// Each match overwrites the one before, so with several moveable objects under the pointer the
// last hit is taken. Without a match the selection is left as it was; OnRelease empties it after
// each drag.
void MainFlow::PickMoveable(engine::Vector3 point) {
    // The camera looks straight along the view axis, so its ray through the pointer meets the plane at
    // the pointer's world point: a point query on the default layers finds what it passes through.
    std::span<engine::Collider2D*> hits(pickHits_);
    const int n = engine::Physics2D::OverlapPoint({point.x, point.y}, hits);
    for (int i = 0; i < n; ++i)
        if (engine::Component* moveable = MoveableOf(hits[static_cast<size_t>(i)]))
            selectedMoveable_ = moveable;
}

// Runs on every frame of a press that began on the level, the first one included. Without a tool
// only the HUD's tool position follows the pointer.
void MainFlow::OnHold(engine::Vector3 point) {
    UIGameplayController* hud = gameplayController.Get();
    if (hud) hud->SetToolPosition(point);
    ButtonTool* tool = currentTool_.Get();
    if (!tool) return;
    switch (tool->toolType) {
        case ToolType::Pencil:
        case ToolType::Blob:
            if (DrawController* draw = drawController.Get()) draw->DrawLine(point);
            break;
        case ToolType::Object:
            // Dragging empty space moves nothing, and the guide is told of the gesture only when
            // an object really follows the pointer.
            if (IMoveable* moveable = SelectedMoveable()) {
                moveable->Move({point.x, point.y, 0.0f});
                if (Metadata* meta = metadata.Get()) meta->GuideGestureMouseHold();
            }
            break;
        case ToolType::Torch:
            // The tutorial hears of carving only when a block was cut, not when the torch is
            // merely held over empty space.
            if (Brush(point, *tool, true))
                if (MainTutorialController* tutorial = MainTutorialController::Instance())
                    tutorial->CarvingIce();
            break;
        case ToolType::Shovel:
            Brush(point, *tool, false);
            break;
    }
}

// Works in three steps: tells the guide what lies under the brush, carves each matching block's
// outline, then frees the water cells there. Returns true only if a block was carved, and only
// then plays the particles and the sound.
bool MainFlow::Brush(engine::Vector3 point, ButtonTool& tool, bool ice) {
    const engine::Vector2 p{point.x, point.y};
    const float radius = Global::DestructorBrushSize;
    // The list is a member that is reused from frame to frame, so it must be emptied first;
    // otherwise blocks cut earlier would be released again at the new point.
    detectedSubstances_.clear();
    Metadata* meta = metadata.Get();
    if (meta) meta->GuideGestureMouseHold();

    // The guide's gesture targets under the brush: the last one found is the one the player traces.
    if (meta) {
        const int n = engine::Physics2D::OverlapCircle(
            p, radius, std::span<engine::Collider2D*>(collider2DDetection_), layerMaskHintCollider_);
        engine::GameObject* helper = nullptr;
        for (int i = 0; i < n; ++i)
            if (engine::Collider2D* hit = collider2DDetection_[static_cast<size_t>(i)])
                if (hit->GetComponent<HintGestureHelper>()) helper = hit->gameObject();
        // Null is passed on too, which tells the guide that no target is under the brush now.
        meta->GuideGestureHintHelper(helper);
        meta->GuidePressToolButton(tool.toolType);
        meta->GuideGestureMouseUp();
    }

    // Writes into the same buffer as the query for gesture targets, so those results must be used
    // up by now; only the helper pointer is carried over.
    const int n = engine::Physics2D::OverlapCircle(
        p, radius, std::span<engine::Collider2D*>(collider2DDetection_), Metadata::BlockQueryLayers());
    for (int i = 0; i < n; ++i) {
        engine::Collider2D* hit = collider2DDetection_[static_cast<size_t>(i)];
        // A block is cut through its picture's outline; its water cells are what the cut sets free.
        if (!hit) continue;
        // The torch matches only an Iceberg and the shovel only a Sandblock; a block of the other
        // kind gives null and is skipped. The casts to the common base give both branches one
        // type.
        SubstanceSpawner* block =
            ice ? static_cast<SubstanceSpawner*>(hit->GetComponentInParent<Iceberg>())
                : static_cast<SubstanceSpawner*>(hit->GetComponentInParent<Sandblock>());
        DestructibleSprite* sprite = block ? block->destructibleSprite.Get() : nullptr;
        if (!sprite) continue;
        circlePoints_.clear();
        for (int k = 0; k < CircleSmoothness; ++k) {
            // Spreads the points evenly round the circle: with 8 points, k = 2 gives half of pi,
            // the point straight above the centre. The loop stops before the full turn, which
            // would repeat the first point.
            const float a = 2.0f * engine::Mathf::PI * static_cast<float>(k) / CircleSmoothness;
            circlePoints_.push_back({p.x + radius * std::cos(a), p.y + radius * std::sin(a)});
        }
        sprite->Carve(circlePoints_);
        detectedSubstances_.push_back(block);
    }
    for (SubstanceSpawner* block : detectedSubstances_)
        ReleaseWater(p, block);
    if (detectedSubstances_.empty()) return false;
    if (engine::ParticleSystem* fx = tool.particleGO.Get()) fx->Play();
    PlayToolSound(ice);
    return true;
}

void MainFlow::ReleaseWater(engine::Vector2 point, SubstanceSpawner* block) {
    // The same radius as in Brush, so that the water set free matches the hole carved. The hits go
    // into a buffer of their own.
    const float radius = Global::DestructorBrushSize;
    const int n = engine::Physics2D::OverlapCircle(
        point, radius, std::span<engine::Collider2D*>(collider2Ds_), layerMaskSubstanceCollider_);
    for (int i = 0; i < n; ++i) {
        engine::Collider2D* hit = collider2Ds_[static_cast<size_t>(i)];
        auto* cell = hit ? hit->GetComponent<SubstanceCollider>() : nullptr;
        if (!cell) continue;
        if (cell->substanceSpawner.Get() != block) break;
        const engine::Vector3 at = cell->transform()->Position();
        const float dx = at.x - point.x, dy = at.y - point.y;
        // The query also reports cells that the circle only touches; a cell is freed when its
        // centre lies inside. With a radius of 0.5, an offset of 0.3 and 0.3 gives 0.18, within
        // 0.25, and the cell is freed; 0.4 and 0.4 gives 0.32, and it stays. Comparing squares
        // avoids a square root.
        if (dx * dx + dy * dy <= radius * radius) cell->SpawnSubstance();
    }
}

void MainFlow::PlayToolSound(bool ice) {
    // A cut every frame would restart the clip every frame: one sound per interval while cutting.
    if (toolSoundTimer_ < ToolSoundInterval) return;
    AudioManager* audio = AudioManager::Existing();
    const auto& clip = ice ? audioMeltIce : audioDigSand;
    // Leaves before the timer is reset, so a missing clip or audio manager does not use up the
    // interval. Both tools share this one timer.
    if (!audio || !clip) return;
    toolSoundTimer_ = 0.0f;
    audio->Play(clip, 0.7f);
}

void MainFlow::OnRelease() {
    UIGameplayController* hud = gameplayController.Get();
    DrawController* draw = drawController.Get();
    if (hud) hud->SetButtonToolsInteractable(true);
    if (ButtonTool* tool = currentTool_.Get()) {
        switch (tool->toolType) {
            case ToolType::Pencil:
            case ToolType::Blob:
                if (draw) {
                    // FinishLine asks whether the controller is drawing, so it has to run before
                    // the pencil is switched off.
                    FinishLine(*draw);
                    draw->TogglePencil(false);
                    if (tool->toolType == ToolType::Pencil && isUsingHint)
                        draw->TogglePencilHintVisibility(true);
                }
                break;
            case ToolType::Object:
                if (IMoveable* moveable = SelectedMoveable()) {
                    // A true result from Stop uses the tool up and starts the game. After false
                    // the tool stays enabled, so the player can pick the object up and try again.
                    if (moveable->Stop()) {
                        tool->SetSelection(false);
                        tool->SetDisabled();
                        StartGame();
                    }
                }
                selectedMoveable_ = {};
                break;
            case ToolType::Torch:
            case ToolType::Shovel:
                selectedSubstance_ = {};
                // Needs no carved block: letting go of the torch or shovel starts the game
                // whatever Brush found.
                StartGame();
                break;
        }
    }
    if (hud) hud->ToggleTools(false);
    if (Metadata* meta = metadata.Get()) {
        meta->GuideGestureHintHelper(nullptr);
        meta->GuideGestureMouseUp();
    }
}

void MainFlow::FinishLine(DrawController& draw) {
    if (!draw.IsDrawing()) return;
    // A press on a solid object begins no line: it finishes nothing and opens no pipe.
    const bool begun = draw.CurrentLine() != nullptr;
    // Whether a line was begun is noted before this call, so the answer does not depend on what
    // the call does to the current line.
    draw.SetLinePhysics();
    if (begun) StartGame();
}

void MainFlow::StartGame() {
    if (GameController* game = GameController::Instance()) game->gameState = GameState::Start;
    // The player plans before the water runs: the pipes open with the first finished stroke, dig or drop.
    if (pipesOpened_) return;
    // Not set back in this code, so later strokes, digs and drops pass through StartGame without
    // opening the pipes again.
    pipesOpened_ = true;
    for (auto& handle : pipes)
        if (PipeMix* pipe = handle.Get()) pipe->Open();
}

// Keeps at most one placeable object out. Choosing object A spawns its holder; choosing A again
// changes nothing; choosing B destroys A's holder and spawns B's in the same call. A tool with
// another ObjectName removes the holder too, even if it places nothing itself.
void MainFlow::SelectTool(ButtonTool* tool) {
    if (!tool) return;
    currentTool_ = tool;
    if (Metadata* meta = metadata.Get()) {
        meta->GuidePressToolButton(tool->toolType);
        meta->GuideGestureMouseUp();
    }
    MoveableItemContainer* out = spawnedMoveableItemContainer_.Get();
    if (out && !objectName_.empty() && objectName_ != tool->ObjectName) {
        engine::Destroy(out->gameObject());
        spawnedMoveableItemContainer_ = {};
        objectName_.clear();
        // Clearing the local pointer as well is what lets the block below spawn the new holder at
        // once.
        out = nullptr;
    }
    if (tool->toolType == ToolType::Object && tool->ObjectName != objectName_ && !out) {
        buttonTool_ = tool;
        objectName_ = tool->ObjectName;
        GameController* game = GameController::Instance();
        // The holder is made a child of the stage, so it disappears together with the stage when
        // the result is shown.
        Stage* stage = game ? game->stage.Get() : nullptr;
        engine::GameObject* holder =
            moveableItemContainer
                ? engine::Instantiate(moveableItemContainer, stage ? stage->transform() : nullptr)
                : nullptr;
        auto* container = holder ? holder->GetComponent<MoveableItemContainer>() : nullptr;
        if (!container) {
            engine::Log::Error("No placeable-object holder for " + objectName_);
            if (holder) engine::Destroy(holder);
            // The name was set before the holder was made. Clearing it on failure lets a later
            // click on the same tool try again; left in place, it would look as if the object were
            // already out.
            objectName_.clear();
            return;
        }
        holder->transform()->SetLocalPosition({0, 0, 0});
        holder->transform()->SetLocalRotation(engine::Quaternion::Identity());
        container->Initialize(objectName_);
        spawnedMoveableItemContainer_ = container;
    }
}

// Gaining and losing focus are treated alike. The release may not arrive when the window changes,
// so a line being drawn is finished here as on a normal release, which can also open the pipes.
void MainFlow::OnApplicationFocus(bool focused) {
    (void)focused;
    UIGameplayController* hud = gameplayController.Get();
    if (hud) hud->SetButtonToolsInteractable(true);
    if (ButtonTool* tool = currentTool_.Get()) {
        if (tool->toolType == ToolType::Pencil || tool->toolType == ToolType::Blob) {
            if (DrawController* draw = drawController.Get()) {
                FinishLine(*draw);
                draw->TogglePencil(false);
            }
        } else if (tool->toolType == ToolType::Torch || tool->toolType == ToolType::Shovel) {
            selectedSubstance_ = {};
        }
    }
    if (hud) hud->ToggleTools(false);
}

int32_t MainFlow::GetStarReceived() const {
    // The HUD shows the same rating while the player draws: one rule for both.
    const Metadata* meta = metadata.Get();
    const DrawController* draw = drawController.Get();
    // Missing metadata counts as an ink budget of 0, and a missing drawing controller as no ink
    // used.
    return UIGameplayController::StarRating(meta ? meta->data.ink : 0.0f, draw ? draw->InkUsed() : 0.0f);
}

// Reached from CheckWin with a delay and from SkipLevel without one. The state set to End further
// down makes a second call return at once, so a win cannot be paid twice.
void MainFlow::Win(bool delay) {
    GameController* game = GameController::Instance();
    if (!game || game->IsGameEnded()) return;
    GameHost* host = GameHost::Current();
    if (host && HasTutorialGuides()) host->TrackTutorial(selectedLevel_);
    UIGameplayController* hud = gameplayController.Get();
    UIResultController* result = resultController.Get();
    if (DrawController* draw = drawController.Get()) {
        draw->TogglePencil(false);
        draw->ResetCurrentLine();
    }
    if (hud) {
        hud->ToggleTools(false);
        hud->ToggleHand(false);
    }
    int64_t coinsEarned = 0;
    // A score of 0 means the level has not been completed before; only then are coins and egg
    // progress given. This has to be read before Level::Complete records the win below.
    if (Level::GetScore(selectedLevel_) == 0.0f) {
        UserData::AddCoinsUponLevelCompletion();
        // Both bars are read before the point is added, because the comparison below and the
        // result screen need the old values.
        const int32_t normal = UserData::NormalEggProgress();
        const int32_t golden = UserData::GoldenEggProgress();
        UserData::AddEggProgress(1);
        // A bar that did not simply go up by one wrapped over: it completed an egg.
        const bool gotNormal = UserData::NormalEggProgress() != normal + 1;
        const bool gotGolden = UserData::GoldenEggProgress() != golden + 1;
        if (result) result->SetEggProgress(normal, golden, gotNormal, gotGolden);
        // The wallet has already been paid above; this amount only feeds the counters. It stays 0
        // when a completed level is won again.
        coinsEarned = Global::CoinsRewardUponLevelCompletion;
        // The HUD's counter keeps showing the old amount; the result screen's own panel counts them up.
        if (hud)
            if (PanelCoins* coins = hud->panelCoins.Get()) coins->valueToBeAdded += coinsEarned;
        // The wheel is offered on levels 3, 6, 9 and so on, and only on their first completion.
        if (result) result->SetShowSpinWheel(selectedLevel_ % 3 == 0);
    } else if (result) {
        result->UpdateEggText();
    }
    // From here on input, hints, skipping and further win checks are turned away, also during the
    // delay before the result appears.
    game->gameState = GameState::End;

    Level::Complete(selectedLevel_, 1.0f, 0.0f);
    if (host) host->TrackLevelComplete(levelAttempt);
    // The stored selection moves on, but selectedLevel_ keeps the level just won, which
    // ShowWinResult still reports.
    Level::Select(selectedLevel_ + 1);
    GameController::SetGameInfo(Level::Main, selectedLevel_ + 1, {});
    // Reset only after TrackLevelComplete has been given the attempts this win took.
    levelAttempt = 1;
    isUsingHint = false;
    if (Metadata* meta = metadata.Get()) meta->GuideGestureMouseUp();
    // The pay, the completion and the next level reach the save file together: a run killed from here on
    // finds the save either wholly before the win or wholly after it.
    if (VogController* vog = VogController::Existing()) vog->SaveProgress();

    engine::Handle<MainFlow> self(this);
    if (delay) {
        if (VogController* vog = VogController::Existing()) vog->DisableInput();
        game->DelayedAction(Global::DelayShowWinResult, true, [self, coinsEarned] {
            // Input comes back before the flow is looked up, so it is not left disabled if the
            // flow was destroyed during the delay.
            if (VogController* vog = VogController::Existing()) vog->EnableInput();
            if (MainFlow* flow = self.Get()) flow->ShowWinResult(coinsEarned);
        });
    } else {
        ShowWinResult(coinsEarned);
    }
}

void MainFlow::ShowWinResult(int64_t coinsEarned) {
    if (MainTutorialController* tutorial = MainTutorialController::Instance()) tutorial->StopTutorial();
    GameHost* host = GameHost::Current();
    // Trigger point 1 shows the ad here and 0 shows it in NextLevel, so a win asks for an ad at
    // one of the two places at most.
    if (host && host->InterstitialTriggerPoint() == 1)
        host->ShowInterstitialAds(static_cast<int>(selectedLevel_), "level_complete", nullptr);
    engine::Handle<MainFlow> self(this);
    PanelFade::Instance()->Show([self, coinsEarned] {
        MainFlow* flow = self.Get();
        if (!flow) return;
        UIGameplayController* hud = flow->gameplayController.Get();
        if (hud) {
            hud->ToggleTools(false);
            hud->Hide();
        }
        // The level goes away behind the black: its stage, the water of its pipes and every line.
        if (GameController* game = GameController::Instance())
            if (Stage* stage = game->stage.Get()) stage->gameObject()->SetActive(false);
        PipeMix::ClearWaters();
        SubstanceSpawner::ClearWaters();
        if (DrawController* draw = flow->drawController.Get()) draw->ClearLines();
        UIResultController* result = flow->resultController.Get();
        if (!result) {
            engine::Log::Warning("No result screen: on to the next level");
            // NextLevel runs while the screen is still black, so a missing result screen does not
            // stop the player from going on.
            flow->NextLevel();
            return;
        }
        result->SetCoinsEarned(coinsEarned);
        const Metadata* meta = flow->metadata.Get();
        const float budget = meta ? meta->data.ink : 0.0f;
        const float inkLeft = hud && hud->ink ? hud->ink->Value() : 0.0f;
        const int stars = flow->GetStarReceived();
        // The share of ink left, for example 4 of 10 gives 0.4. A budget of 0 gives 0 instead of
        // dividing by zero.
        const float share = budget > 0.0f ? inkLeft / budget : 0.0f;
        PanelFade::Instance()->Hide([self, stars, share] {
            MainFlow* f = self.Get();
            if (!f) return;
            if (UIResultController* r = f->resultController.Get()) r->Show(stars, share, false);
        });
    });
}

// Does not choose the level itself: Win has already selected the following one, so the same Retry
// that restarts a level leads on to it.
void MainFlow::NextLevel() {
    PipeMix::ClearWaters();
    if (DrawController* draw = drawController.Get()) {
        draw->TogglePencil(false);
        draw->ResetCurrentLine();
    }
    GameHost* host = GameHost::Current();
    if (host && host->InterstitialTriggerPoint() == 0)
        host->ShowInterstitialAds(static_cast<int>(selectedLevel_), "next_level_button_result", nullptr);
    if (GameController* game = GameController::Instance()) game->Retry(true);
}

void MainFlow::LevelRetry(bool isLosing) {
    GameController* game = GameController::Instance();
    // A second click while the restart is under way is ignored, so it adds no attempt and no
    // second tracking call.
    if (!game || game->IsRetrying()) return;
    // Raised before tracking, so the number reported is that of the attempt about to begin: after
    // attempt 1 the first retry reports 2.
    ++levelAttempt;
    if (MainTutorialController* tutorial = MainTutorialController::Instance()) tutorial->StopTutorial();
    Level::Select(selectedLevel_);
    GameController::SetGameInfo(Level::Main, selectedLevel_, {});
    if (DrawController* draw = drawController.Get()) {
        draw->TogglePencil(false);
        draw->ResetCurrentLine();
    }
    GameHost* host = GameHost::Current();
    if (host)
        host->TrackLevelRetry(static_cast<int>(selectedLevel_), levelAttempt,
                              static_cast<int>(Level::GetScore(selectedLevel_)),
                              std::string(isLosing ? Global::PlacementIDLose : Global::PlacementIDGameplay));
    game->Retry(true);
    if (host)
        host->ShowInterstitialAds(static_cast<int>(selectedLevel_),
                                  isLosing ? "retry_level_lose" : "retry_button_gameplay", nullptr);
}

// Pays for a hint from the stock or, when that is empty, with a video. With 2 hints left, one is
// taken and ProcessHint runs; with 0, ProcessHint runs from the video's callback and the stock is
// not touched.
void MainFlow::ShowHint() {
    GameController* game = GameController::Instance();
    if (!game || game->IsGameEnded() || game->IsRetrying()) return;
    if (const Metadata* meta = metadata.Get(); meta && meta->IsGuideActivated()) {
        // Tested before any payment, so a player whose guide is already showing loses neither a
        // hint nor the time for a video.
        engine::PlatformServices::ShowMessageBox("Hint", "No more hints available", {"Ok"});
        return;
    }
    if (UserData::Hints() <= 0) {
        GameHost* host = GameHost::Current();
        if (!host) return;
        engine::Handle<MainFlow> self(this);
        host->ShowRewardedAds(std::string(Global::RewardedAdsPlacementID), [self] {
            if (MainFlow* flow = self.Get()) flow->ProcessHint();
        });
        return;
    }
    UserData::AddHints(-1);
    ProcessHint();
}

// Shows nothing by itself: it sets isUsingHint and restarts the level, and CheckTutorial then
// brings up the guide through ShowFreeHint. The flag has to be set before Retry.
void MainFlow::ProcessHint() {
    isUsingHint = true;
    if (GameHost* host = GameHost::Current()) host->TrackHint();
    if (DrawController* draw = drawController.Get()) {
        draw->TogglePencil(false);
        draw->ResetCurrentLine();
    }
    if (GameController* game = GameController::Instance()) game->Retry(true);
}

void MainFlow::ShowFreeHint() {
    GameController* game = GameController::Instance();
    // This call arrives with a delay, so the game may have ended since it was scheduled.
    if (game && game->IsGameEnded()) return;
    isUsingHint = true;
    if (DrawController* draw = drawController.Get()) {
        draw->TogglePencil(false);
        draw->ResetCurrentLine();
    }
    // Activates the guide in the running level, without a restart and without touching the hint
    // stock.
    if (Metadata* meta = metadata.Get()) meta->ActivatingGuide();
}

void MainFlow::SkipLevel() {
    GameController* game = GameController::Instance();
    if (!game || game->IsGameEnded()) return;
    GameHost* host = GameHost::Current();
    if (!host) return;
    engine::Handle<MainFlow> self(this);
    host->ShowRewardedAds("rv_skip_level_button", [self] {
        MainFlow* flow = self.Get();
        if (!flow) return;
        // Asked again because the video takes time: the level may have been won or left before it
        // ended.
        if (GameController* g = GameController::Instance(); !g || g->IsGameEnded()) return;
        if (GameHost* h = GameHost::Current()) h->TrackSkipLevel();
        // A skipped level goes through the same steps as a played one, so a first completion still
        // brings coins and egg progress; only the wait before the result is left out.
        flow->Win(false);
    });
}

}  // namespace brimful
