#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Prefab.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector3.h"
#include "game/drawing/DrawController.h"
#include "game/guide/Metadata.h"
#include "game/guide/TutorialFlow.h"
#include "game/items/MoveableItemContainer.h"
#include "game/level/Flow.h"
#include "game/substance/SubstanceSpawner.h"
#include "game/ui/ButtonTool.h"
#include "game/ui/UIGameplayController.h"
#include "game/ui/UIResultController.h"
#include "game/util/Spawner.h"
#include "game/water/Glass.h"
#include "game/water/PipeMix.h"

namespace engine {
class AudioClip;
class Collider2D;
class Component;
}  // namespace engine

namespace brimful {

class IMoveable;
class Item;

// The flow of the main level type, one copy per loaded level. It makes the level's spawner with its
// pools, sorts the items as the stage spawns them, readies the HUD and the guide when the stage is ready,
// releases the props into the simulation two frames later, and then each frame first tests for the win
// (every glass smiling) with the quiet-water countdown, then turns the pointer into the selected tool's
// work: drawing lines, dragging a placeable object, the torch and the shovel. The first finished stroke,
// dig or drop starts the game and opens the pipes.
class MainFlow : public Flow, public TutorialFlow {
public:
    BRIMFUL_COMPONENT(MainFlow)

    // A pool the flow's spawner gets: its id and the template it copies.
    struct SpawnInfo {
        std::string poolId;
        engine::Prefab prefab;
    };

    // Attempt number of the current level (+1 on each retry, back to 1 on a win); survives reloads.
    static inline int32_t levelAttempt = 1;
    // The level was reloaded to show its hint; cleared on a win.
    static inline bool isUsingHint = false;
    static void ResetLevelAttempt() { levelAttempt = 1; }

    // --- set in the scene ---
    engine::Handle<DrawController> drawController;
    engine::Handle<UIGameplayController> gameplayController;
    engine::Handle<UIResultController> resultController;
    // The dig and melt sounds of the tools.
    std::shared_ptr<engine::AudioClip> audioDigSand;
    std::shared_ptr<engine::AudioClip> audioMeltIce;
    // The pools of the level's short-lived objects.
    std::vector<SpawnInfo> spawnables;
    // Template of the placeable-object holder.
    engine::Prefab moveableItemContainer;

    // --- sorted from the spawned items ---
    engine::Handle<Metadata> metadata;
    std::vector<engine::Handle<Glass>> glasses;
    std::vector<engine::Handle<PipeMix>> pipes;
    // Every spawned component that waits to be released into the simulation (an ISimulate).
    std::vector<engine::Handle<engine::Component>> dynamicItems;
    // The level's sand and ice blocks.
    std::vector<engine::Handle<SubstanceSpawner>> substanceSpawners;

    // Points of the brush's round cut.
    static constexpr int CircleSmoothness = 32;
    // Seconds between two dig or melt sounds while the brush keeps cutting.
    static constexpr float ToolSoundInterval = 0.2f;
    // The level's tutorial text items: a level with any shows its guide by itself.
    std::vector<engine::Handle<engine::Component>> tutorialGuides;

    // Seconds of the quiet-water countdown left (15 s after the last change of any glass's water).
    float TimeRemaining() const;
    // Set by a tutorial to ignore input.
    bool InputDisabled() const override { return inputDisabled_; }
    void SetInputDisabled(bool disabled) override { inputDisabled_ = disabled; }
    // The placeable object being dragged, or nullptr.
    IMoveable* SelectedMoveable() const override;
    // The selected tool button, or nullptr.
    ButtonTool* CurrentTool() const { return currentTool_.Get(); }
    // The holder of the placeable object that is out, and that object's name (none, empty).
    MoveableItemContainer* SpawnedContainer() const { return spawnedMoveableItemContainer_.Get(); }
    const std::string& ObjectName() const { return objectName_; }
    // Whether the props have been released into the simulation.
    bool Released() const { return released_; }
    // Whether the pipes have been opened (the game has started).
    bool PipesOpened() const { return pipesOpened_; }

    // The star rating of the ink left: 3 above 66 %, 2 above 33 %, else 1 (a budget of 0 gives 1).
    int32_t GetStarReceived() const;
    // Runs the win sequence once: pays a first completion (coins and an egg point), records it and selects
    // the next level, all written to the save at once; then, after 2 s of real time when delay is set (a
    // natural win; at once for a skip), fades to the result screen.
    void Win(bool delay);
    // The result screen's Next: reloads the game scene on the selected level (selected by the win).
    void NextLevel();
    // Reloads the level for another attempt (isLosing: the retry after a lost level).
    void LevelRetry(bool isLosing = false);
    // The hint button: spends a hint, or plays a rewarded video when there are none, and reloads the level
    // showing its guide. While the guide already shows, a message box says there are no more hints.
    void ShowHint();
    // Shows the level's guide at no cost.
    void ShowFreeHint();
    // The skip button: a rewarded video, then the level is won at once.
    void SkipLevel();
    // Whether the level is an authored one that carries tutorial guides.
    bool HasTutorialGuides() const;

    // The HUD's tool-click callback: selects the tool and puts a placeable object's holder out.
    void SelectTool(ButtonTool* tool);

    void Awake() override;
    void OnDestroy() override;
    void OnItemSpawned(Item* item) override;
    void OnReady() override;
    // The win test, then the input step.
    void Update() override;
    // Gaining or losing focus ends what the pointer was doing.
    void OnApplicationFocus(bool focused) override;

private:
    void CheckWin();
    void HandleInput();
    void OnPress(engine::Vector3 point);
    void OnHold(engine::Vector3 point);
    void OnRelease();
    void FinishLine(DrawController& draw);
    void StartGame();
    void PickMoveable(engine::Vector3 point);
    // The torch (ice) or shovel (sand) at the pointer: cuts the blocks of its kind, frees their water.
    // Returns whether anything was cut.
    bool Brush(engine::Vector3 point, ButtonTool& tool, bool ice);
    void ReleaseWater(engine::Vector2 point, SubstanceSpawner* block);
    void PlayToolSound(bool ice);
    void ShowWinResult(int64_t coinsEarned);
    void ProcessHint();
    void CheckTutorial();
    void SetHelpButtons();
    engine::Routine ReleaseProps();
    engine::Vector3 PointerWorld() const;

    std::unique_ptr<Spawner> spawner_;
    engine::Handle<ButtonTool> currentTool_;
    engine::Handle<ButtonTool> buttonTool_;
    std::string objectName_;
    engine::Handle<MoveableItemContainer> spawnedMoveableItemContainer_;
    engine::Handle<engine::Component> selectedMoveable_;
    std::vector<float> lastGlassesVolume_;
    int64_t selectedLevel_ = 0;
    float simulationTimer_ = 0.0f;
    bool inputDisabled_ = false;
    bool released_ = false;
    bool pipesOpened_ = false;
    // The pointer went down on the level (not on the HUD) and has not come up yet: only such a press is
    // held and released by the tools.
    bool pressOnLevel_ = false;
    // Buffers of the object pick, the water release and the brush (a full buffer sees the first hits).
    std::array<engine::Collider2D*, 8> pickHits_{};
    std::array<engine::Collider2D*, 16> collider2Ds_{};
    std::array<engine::Collider2D*, 16> collider2DDetection_{};
    // The layers of the blocks' water cells and of the guide's gesture targets.
    uint32_t layerMaskSubstanceCollider_ = 0;
    uint32_t layerMaskSubstanceSpawner_ = 0;
    uint32_t layerMaskHintCollider_ = 0;
    // The blocks the brush cut in this frame, and the brush outline.
    std::vector<SubstanceSpawner*> detectedSubstances_;
    std::vector<engine::Vector2> circlePoints_;
    // Cleared when the brush is released; nothing sets it.
    engine::Handle<SubstanceSpawner> selectedSubstance_;
    // Real seconds since the last tool sound.
    float toolSoundTimer_ = ToolSoundInterval;
};

}  // namespace brimful
