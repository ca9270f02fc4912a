#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "EngineTest.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/TextureCache.h"
#include "game/economy/UserData.h"
#include "game/kits/AdMediationKit.h"
#include "game/level/GameController.h"
#include "game/store/SecurePrefs.h"
#include "game/ui/GameplayHud.h"
#include "game/ui/UIGameplayController.h"

using namespace brimful;

namespace {

// The HUD as the game builds it, on a store of its own, with the stand-in ads initialised (a rewarded
// video ready until a test says otherwise). Frames of 1/60 s.
class HudTest : public enginetest::EngineTest {
protected:
    HudTest() : enginetest::EngineTest(1.0 / 60.0) {
        SecurePrefs::Reset();
        SecurePrefs::Init("0123456789abcdef", "fedcba9876543210");
        UserData::Reset();
        ads_ = AdMediationKit::Instance();
        ads_->Settings().rewarded.ready = true;
        ads_->Initialize();
        SetVideoReady(false);
    }
    ~HudTest() override {
        engine_.reset();
        UserData::Reset();
        SecurePrefs::Reset();
    }

    // A fresh HUD (the previous one is destroyed) initialised for level 7 with tools.
    UIGameplayController* Make(const HudTools& tools) {
        if (hud_) engine::Destroy(hud_->gameObject());
        clicks_.clear();
        hud_ = GameplayHud::Create();
        hud_->onButtonToolClicked = [this](ButtonTool* b) { clicks_.push_back(b); };
        hud_->Initialize(7, tools);
        return hud_;
    }
    static HudTools Tools(bool pencil, bool blob, bool torch, bool shovel,
                          std::vector<std::string> objects = {}) {
        HudTools t;
        t.ink = 10.0f;
        t.pencil = pencil;
        t.blob = blob;
        t.torch = torch;
        t.shovel = shovel;
        t.objectNames = std::move(objects);
        return t;
    }
    void SetVideoReady(bool ready) { ads_->Settings().rewarded.ready = ready; }
    static void SetHints(int64_t n) { UserData::AddHints(n - UserData::Hints()); }
    static void SetCoins(int64_t n) { UserData::AddCoins(n - UserData::Coins()); }
    // Enough frames for the once-a-second ad check to run.
    void OneSecond() { Frames(61); }
    ButtonTool* Built(ToolType type) const {
        for (auto& h : hud_->buttonTools)
            if (h && h->toolType == type) return h.Get();
        return nullptr;
    }
    static bool Shown(engine::Component* c) { return c && c->gameObject()->ActiveSelf(); }

    AdMediationKit* ads_ = nullptr;
    UIGameplayController* hud_ = nullptr;
    std::vector<ButtonTool*> clicks_;
};

TEST_F(HudTest, TheFirstShownToolInButtonOrderIsSelectedAndNoneWhenTheLevelOffersOnlyObjects) {
    struct Case {
        const char* name;
        HudTools tools;
        std::optional<ToolType> selected;
    };
    const Case cases[] = {
        {"pencil and shovel", Tools(true, false, false, true), ToolType::Pencil},
        // The level lists the blob before the torch; the buttons put the torch first.
        {"blob and torch", Tools(false, true, true, false), ToolType::Torch},
        {"shovel and blob", Tools(false, true, false, true), ToolType::Shovel},
        {"objects only", Tools(false, false, false, false, {"crate", "ball"}), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Make(c.tools);
        EXPECT_TRUE(Shown(Built(ToolType::Pencil)) == c.tools.pencil);
        EXPECT_TRUE(Shown(Built(ToolType::Blob)) == c.tools.blob);
        EXPECT_TRUE(Shown(Built(ToolType::Torch)) == c.tools.torch);
        EXPECT_TRUE(Shown(Built(ToolType::Shovel)) == c.tools.shovel);
        // Hidden built-in buttons are listed too, before the object buttons.
        ASSERT_EQ(hud_->ListButtonTools().size(), 4 + c.tools.objectNames.size());
        int enabled = 0;
        for (auto& h : hud_->ListButtonTools())
            enabled += h->IsEnable();
        if (c.selected) {
            ASSERT_NE(hud_->SelectedTool(), nullptr);
            EXPECT_EQ(hud_->SelectedTool()->toolType, *c.selected);
            ASSERT_EQ(clicks_.size(), 1u);
            EXPECT_EQ(clicks_[0], hud_->SelectedTool());
            EXPECT_EQ(enabled, 1);
        } else {
            EXPECT_EQ(hud_->SelectedTool(), nullptr);
            EXPECT_TRUE(clicks_.empty());
            EXPECT_EQ(enabled, 0);
        }
    }
}

TEST_F(HudTest, ObjectButtonsAreFoundByNameSelectedOnlyByAClickAndAMissingIconStaysEmptyQuietly) {
    Make(Tools(false, false, true, false, {"crate", "no_such_object"}));
    ButtonTool* torch = Built(ToolType::Torch);
    ASSERT_EQ(hud_->SelectedTool(), torch);

    ButtonTool* crate = hud_->GetButtonTool("crate");
    ASSERT_NE(crate, nullptr);
    EXPECT_EQ(crate->toolType, ToolType::Object);
    EXPECT_EQ(crate->transform()->Parent(), hud_->buttonToolsContainer->transform());
    EXPECT_EQ(hud_->GetButtonTool("no_such_object")->ObjectName, "no_such_object");
    EXPECT_EQ(hud_->GetButtonTool("ball"), nullptr);
    // The guide finds object buttons by name, never a built-in one by its empty name.
    EXPECT_TRUE(hud_->ObjectButtonPosition("crate").has_value());
    EXPECT_FALSE(hud_->ObjectButtonPosition("").has_value());
    EXPECT_TRUE(hud_->ToolButtonPosition(ToolType::Shovel).has_value());

    // No picture for these objects: the icon is left empty and not drawn (no white square), unreported.
    EXPECT_EQ(crate->image->GetSprite(), nullptr);
    EXPECT_FALSE(crate->image->Enabled());
    EXPECT_EQ(log_.Count(engine::Log::Level::Error), 0);

    crate->button->Click();
    EXPECT_EQ(hud_->SelectedTool(), crate);
    EXPECT_TRUE(crate->IsEnable());
    EXPECT_FALSE(torch->IsEnable());
    ASSERT_EQ(clicks_.size(), 2u);
    EXPECT_EQ(clicks_[1], crate);
    // Clicking it again notifies again.
    crate->button->Click();
    EXPECT_EQ(clicks_.size(), 3u);

    // An object has no sprite: moving the pointer leaves the torch's sprite where it was.
    engine::Vector3 before = torch->spriteRenderer->transform()->Position();
    hud_->SetToolPosition({2, 2, 0});
    hud_->ToggleTools(true);
    EXPECT_EQ(torch->spriteRenderer->transform()->Position(), before);
    EXPECT_EQ(torch->spriteRenderer->color.a, 0.0f);

    // A placed object's button is disabled for good: turning the tools back on leaves it off.
    crate->SetDisabled();
    hud_->SetButtonToolsInteractable(true);
    EXPECT_FALSE(crate->button->Interactable());
    EXPECT_TRUE(crate->imageDisabled->gameObject()->ActiveSelf());
}

TEST_F(HudTest, TheInkBarShowsTheInkLeftNeverBelowZeroAndTheStarsOfTheRating) {
    Make(Tools(true, false, false, false));
    Frames(1);
    EXPECT_FALSE(Shown(hud_->ink.Get()));        // hidden once the HUD starts...
    EXPECT_FLOAT_EQ(hud_->ink->Value(), 10.0f);  // ...but still read

    hud_->UpdateInkPanel(4.0f, 2);
    EXPECT_FLOAT_EQ(hud_->ink->Value(), 6.0f);
    ASSERT_EQ(hud_->inkStars.size(), 3u);
    EXPECT_TRUE(Shown(hud_->inkStars[0].Get()));
    EXPECT_TRUE(Shown(hud_->inkStars[1].Get()));
    EXPECT_FALSE(Shown(hud_->inkStars[2].Get()));
    EXPECT_FALSE(hud_->IsInkEmpty());

    hud_->UpdateInkPanel(25.0f, 1);
    EXPECT_EQ(hud_->ink->Value(), 0.0f);
    EXPECT_TRUE(hud_->IsInkEmpty());
    EXPECT_FALSE(Shown(hud_->inkStars[1].Get()));
}

TEST(HudStarRating, FollowsTheShareOfInkLeftWithStrictThresholds) {
    struct Case {
        float budget, used;
        int stars;
    };
    const Case cases[] = {
        {100, 0, 3},   {100, 33, 3},  {100, 34, 2},  // exactly 66 % left: 2
        {100, 66, 2},  {100, 67, 1},                 // exactly 33 % left: 1
        {10, 3.3f, 3}, {10, 6.5f, 2}, {10, 50, 1},  {0, 0, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UIGameplayController::StarRating(c.budget, c.used), c.stars) << c.budget << " " << c.used;
}

TEST_F(HudTest, HintAndSkipButtonsFollowTheHintsAndTheVideoReadinessUntilTheLevelIsATutorial) {
    struct Case {
        int64_t hints;
        bool video;
        bool hintOn;
    };
    const Case cases[] = {{0, false, false}, {0, true, true}, {1, false, true}, {1, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hints << " hints, video " << c.video);
        SetHints(c.hints);
        SetVideoReady(c.video);
        Make(Tools(true, false, false, false));
        Frames(1);
        EXPECT_EQ(hud_->buttonLevelHint->Interactable(), c.hintOn);
        EXPECT_FLOAT_EQ(hud_->canvasGroupButtonHint->Alpha(), c.hintOn ? 1.0f : 0.5f);
        EXPECT_EQ(hud_->buttonSkipLevel->Interactable(), c.video);
        EXPECT_FLOAT_EQ(hud_->canvasGroupbuttonLevelSkip->Alpha(), c.video ? 1.0f : 0.5f);
        EXPECT_EQ(hud_->IsSkipAvailable(), c.video);
        // The badge shows the video in place of an empty hint count.
        EXPECT_EQ(Shown(hud_->hintRVImage.Get()), c.hints == 0);
        EXPECT_EQ(hud_->textHintQty->GetText(), std::to_string(c.hints));
    }

    // A video that becomes ready is noticed at the next once-a-second check.
    SetHints(0);
    SetVideoReady(false);
    Make(Tools(true, false, false, false));
    Frames(1);
    SetVideoReady(true);
    Frames(30);
    EXPECT_FALSE(hud_->buttonLevelHint->Interactable());
    OneSecond();
    EXPECT_TRUE(hud_->buttonLevelHint->Interactable());

    // A tutorial hides the hint and never offers the skip; the checks no longer touch the buttons.
    hud_->ToggleHand(true);
    hud_->MarkLevelTutorial();
    EXPECT_FALSE(Shown(hud_->buttonLevelHint.Get()));
    EXPECT_FALSE(Shown(hud_->rectHand.Get()));
    EXPECT_FALSE(hud_->IsSkipAvailable());
    SetVideoReady(false);
    OneSecond();
    EXPECT_FALSE(hud_->IsSkipAvailable());
    EXPECT_TRUE(hud_->buttonSkipLevel->Interactable());
}

TEST_F(HudTest, TheExtraCoinsButtonShowsOnlyAtExactlyZeroCoinsWithAVideoAndGoesOnceItPays) {
    SetVideoReady(true);
    SetCoins(1);
    Make(Tools(true, false, false, false));
    Frames(2);
    EXPECT_FALSE(Shown(hud_->buttonAddCoins.Get()));

    SetCoins(0);
    Frames(1);
    ASSERT_TRUE(Shown(hud_->buttonAddCoins.Get()));

    std::vector<std::string> placements;
    std::function<void()> pay;
    hud_->onRewardedAdRequested.Subscribe([&](std::string id, std::function<void()> onComplete) {
        placements.push_back(id);
        pay = std::move(onComplete);
    });
    hud_->buttonAddCoins->Click();
    ASSERT_EQ(placements, std::vector<std::string>{"rv_free_coins"});
    Frames(1);
    EXPECT_EQ(UserData::Coins(), 0);  // nothing until the video pays
    pay();
    EXPECT_EQ(UserData::Coins(), 100);
    EXPECT_FALSE(Shown(hud_->buttonAddCoins.Get()));
    Frames(2);
    EXPECT_FALSE(Shown(hud_->buttonAddCoins.Get()));

    // Without a video there is no offer, even at 0 coins.
    SetCoins(0);
    SetVideoReady(false);
    OneSecond();
    EXPECT_FALSE(Shown(hud_->buttonAddCoins.Get()));
}

TEST_F(HudTest, TheGameStateGatesTheFrameRulesTheCountdownAndARetryFreezesTheHintCount) {
    auto* game = engine::GameObject::Create("GameController")->AddComponent<GameController>();
    SetHints(2);
    Make(Tools(true, false, false, false));
    Frames(1);
    EXPECT_EQ(hud_->textHintQty->GetText(), "2");

    // The countdown shows only in a running game, in whole seconds rounded up, from 3 s down.
    hud_->ShowTimer(2.2f);
    EXPECT_FALSE(Shown(hud_->panelTimer.Get()));
    game->gameState = GameState::Start;
    hud_->ShowTimer(2.2f);
    EXPECT_TRUE(Shown(hud_->panelTimer.Get()));
    EXPECT_EQ(hud_->panelTimerText->GetText(), "3");
    hud_->ShowTimer(3.5f);
    EXPECT_FALSE(Shown(hud_->panelTimer.Get()));

    // A retry: the label and badge keep what they showed while the scene fades out.
    game->Retry(true);
    ASSERT_TRUE(game->IsRetrying());
    SetHints(0);
    Frames(2);
    EXPECT_EQ(hud_->textHintQty->GetText(), "2");
    EXPECT_FALSE(Shown(hud_->hintRVImage.Get()));

    // A won level: no more frame rules (the extra-coins offer is not shown).
    game->gameState = GameState::End;
    SetCoins(0);
    SetVideoReady(true);
    OneSecond();
    EXPECT_FALSE(Shown(hud_->buttonAddCoins.Get()));
    hud_->ShowTimer(1.0f);
    EXPECT_FALSE(Shown(hud_->panelTimer.Get()));
}

TEST_F(HudTest, TheToolSpriteFollowsThePointerAtASpeedFromItsMovementAndFadesWhenPutAway) {
    Make(Tools(false, false, true, false));
    ButtonTool* torch = Built(ToolType::Torch);
    ToolAnimator* animator = torch->animator.Get();
    engine::SpriteRenderer* sprite = torch->spriteRenderer.Get();
    EXPECT_EQ(sprite->color.a, 0.0f);

    hud_->SetToolPosition({1, 1, 0});
    hud_->ToggleTools(true);
    EXPECT_EQ(sprite->color, engine::Color::White());
    hud_->SetToolPosition({1.08f, 1, 0});
    EXPECT_FLOAT_EQ(animator->speed, 4.0f);  // 0.08 units: full speed
    EXPECT_EQ(sprite->transform()->Position(), (engine::Vector3{1.08f, 1, 0}));
    hud_->SetToolPosition({1.58f, 1, 0});
    EXPECT_FLOAT_EQ(animator->speed, 4.0f);  // never faster
    hud_->SetToolPosition({1.60f, 1, 0});
    EXPECT_NEAR(animator->speed, 1.0f, 1e-4f);
    hud_->SetToolPosition({1.60f, 1, 0});
    EXPECT_EQ(animator->speed, 0.0f);  // still: stopped

    hud_->SetToolPosition({2, 1, 0});
    hud_->ToggleTools(false);
    EXPECT_EQ(animator->speed, 0.0f);
    Frames(10);
    EXPECT_GT(sprite->color.a, 0.0f);
    Frames(10);
    EXPECT_EQ(sprite->color.a, 0.0f);

    // Without a selected tool nothing moves and nothing fails.
    Make(Tools(false, false, false, false));
    hud_->SetToolPosition({3, 3, 0});
    hud_->ToggleTools(true);
    EXPECT_EQ(hud_->SelectedTool(), nullptr);
}

TEST_F(HudTest, TheRetryHintAndSkipButtonsTellTheirListeners) {
    SetHints(1);
    SetVideoReady(true);
    Make(Tools(true, false, false, false));
    hud_->buttonSkipLevel->gameObject()->SetActive(true);
    Frames(1);
    std::vector<std::string> heard;
    hud_->onRetryClicked.Subscribe([&] { heard.emplace_back("retry"); });
    hud_->onHintClicked.Subscribe([&] { heard.emplace_back("hint"); });
    hud_->onSkipClicked.Subscribe([&] { heard.emplace_back("skip"); });
    hud_->buttonRetry->Click();
    hud_->buttonLevelHint->Click();
    hud_->buttonSkipLevel->Click();
    EXPECT_EQ(heard, (std::vector<std::string>{"retry", "hint", "skip"}));
}

// The HUD drawn over a sky-coloured picture of a phone screen: every picture it uses is there (no
// loader error), and its parts land where a player looks for them. With $BRIMFUL_HUD_SHOT set, the
// picture is also written to that file.
TEST_F(HudTest, TheBuiltHudDrawsEveryPictureItNeeds) {
    engine::Screen::Set(540, 960);
    engine::TextureCache::Clear();
    auto device = engine::RenderDevice::CreateHeadless(540, 960);
    ASSERT_NE(device, nullptr);
    auto& render = E().System<engine::RenderSystem>();
    render.SetDevice(device.get());
    auto* camera = engine::GameObject::Create("Camera");
    camera->transform()->SetPosition({0, 0, -10});
    auto* cam = camera->AddComponent<engine::Camera>();
    cam->orthographicSize = 8.0f;
    cam->backgroundColor = engine::Color::FromBytes(206, 232, 246);

    SetHints(0);
    SetVideoReady(true);
    SetCoins(0);
    Make(Tools(true, true, true, true, {"crate"}));
    hud_->buttonSkipLevel->gameObject()->SetActive(true);
    hud_->ink->gameObject()->SetActive(true);
    hud_->UpdateInkPanel(4.0f, 2);
    hud_->panelTimer->gameObject()->SetActive(true);
    Frames(3);
    hud_->ink->gameObject()->SetActive(true);  // hidden at start; shown here to look at it
    hud_->ToggleHand(true);
    hud_->SetHandPosition(hud_->buttonRetry->transform()->Position() + engine::Vector3{10, -10, 0});
    ButtonTool* torch = Built(ToolType::Torch);
    torch->button->Click();
    hud_->SetToolPosition({0.5f, -2.0f, 0});
    hud_->ToggleTools(true);
    torch->particleGO->Play();
    Frames(6);

    EXPECT_EQ(log_.Count(engine::Log::Level::Error), 0);
    int w = 0, h = 0;
    std::vector<engine::Color32> pixels = device->ReadPixels(w, h);
    ASSERT_EQ(w, 540);
    auto at = [&](int x, int y) { return pixels[static_cast<size_t>(y) * w + x]; };
    // The level plate (deep blue) at the top middle, and the selected tool (yellow) at the bottom.
    engine::Color32 plate = at(270 - 80, 960 - 45);
    EXPECT_LT(plate.r, 110);
    EXPECT_GT(plate.b, plate.r);
    engine::Vector3 selected = torch->transform()->Position();
    engine::Color32 tile = at(static_cast<int>(selected.x) - 30, static_cast<int>(selected.y) - 30);
    EXPECT_GT(tile.r, 200);
    EXPECT_LT(tile.b, 150);

    if (const char* shot = std::getenv("BRIMFUL_HUD_SHOT")) {
        EXPECT_TRUE(render.SaveScreenshot(shot));
    }
    render.SetDevice(nullptr);
    engine_.reset();
    engine::TextureCache::Clear();
}

}  // namespace
