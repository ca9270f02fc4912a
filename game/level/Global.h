#pragma once

#include <cstdint>
#include <string_view>

namespace brimful {

// The game's tuning constants, the store keys of the wallet and tutorials, ad placement ids, scene names,
// A/B groups and resource folder paths, in one place.
class Global {
public:
    // --- timing and gameplay ---
    // The namespace of the game's qualified type names: level files name components by it
    // ("Brimful.Glass"). Set at start-up, before any level is read.
    static constexpr std::string_view TypeNamePrefix = "Brimful.";
    // Seconds between a natural win and the win result.
    static constexpr float DelayShowWinResult = 2.0f;
    // Seconds of the quiet-water countdown of a level.
    static constexpr float SimulationMaxDuration = 15.0f;
    // Longest wait for the publisher kit at start-up, in seconds.
    static constexpr float InitializeTarskKitDelay = 3.0f;
    // Radius of the shovel and torch brush, in world units.
    static constexpr float DestructorBrushSize = 0.32f;
    // Pixels per world unit of destructible textures.
    static constexpr float Ppu = 200.0f;
    // Period of the HUD's rewarded-ad availability check, in seconds.
    static constexpr float CheckAdsButtonDuration = 1.0f;
    // Coins for completing a level the first time.
    static constexpr int64_t CoinsRewardUponLevelCompletion = 100;
    // Speed of the hint pencil along a hint path, in world units per second.
    static constexpr float PencilHintSpeed = 1.0f;
    // Progress points per normal surprise egg.
    static constexpr int NormalEggProgressRequirement = 5;
    // Progress points per golden surprise egg.
    static constexpr int GoldenEggProgressRequirement = 30;
    // Area below which a carved sprite polygon is dropped.
    static constexpr double MinimalValidCarvedArea = 1000.0;

    // --- settings-store keys ---
    static constexpr std::string_view UserCoins = "coins";
    static constexpr std::string_view UserHints = "hints";
    static constexpr std::string_view UserNormalEggProgress = "egg_progress_normal";
    static constexpr std::string_view UserGoldenEggProgress = "egg_progress_golden";
    static constexpr std::string_view UserClaimNormalEggCount = "user_claim_normal_egg_count";
    static constexpr std::string_view UserKeyTutorial = "user_tutorial";
    static constexpr std::string_view UserKeyMainTutorial = "user_main_tutorial";

    // --- ad placements, scenes, A/B groups ---
    // Rewarded ad for a hint.
    static constexpr std::string_view RewardedAdsPlacementID = "rv_hint_level_button";
    // Retry from the result screen, in retry tracking.
    static constexpr std::string_view PlacementIDResult = "ui_result";
    // Retry from the gameplay HUD, in retry tracking.
    static constexpr std::string_view PlacementIDGameplay = "ui_gameplay";
    // Retry after a lost level, in retry tracking.
    static constexpr std::string_view PlacementIDLose = "lose";
    // The game scene.
    static constexpr std::string_view SceneGame = "Game";
    static constexpr std::string_view ABTestingGroupDefault = "0";
    static constexpr std::string_view ABTestingGroupA = "a";
    static constexpr std::string_view ABTestingGroupB = "b";

    // --- resource folder paths ---
    // Item template by name ("{0}" stands for the name), for items made outside the level file.
    static constexpr std::string_view ResourcesItemPath = "items/{0}";
    static constexpr std::string_view ResourcesCosmeticsGlassPath = "Cosmetics/Glasses/";
    static constexpr std::string_view ResourcesCosmeticsFacePath = "Cosmetics/Faces/";
    static constexpr std::string_view ResourcesCosmeticsFXPath = "Cosmetics/FX/";

    // The selected main level when it is beyond the completed count, else the one before it (the level
    // before a replayed one).
    static int64_t ApproximateCurrentLevel();
    // The selected main level.
    static int64_t ClampLevel();
    // level, unchanged.
    static int64_t ClampLevel(int64_t level) { return level; }
};

}  // namespace brimful
