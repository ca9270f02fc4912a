// The egg hatching screen played headless by time: what it shows at each stage of its timelines, the
// tiles it builds for an egg, and what each claim grants.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "EngineTest.h"
#include "RewardScreenTest.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/platform/PlatformServices.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/economy/Cosmetics.h"
#include "game/economy/SurpriseEgg.h"
#include "game/economy/UserData.h"
#include "game/kits/AdMediationKit.h"
#include "game/level/GameHost.h"
#include "game/level/Global.h"
#include "game/store/SecurePrefs.h"
#include "game/ui/HatchingEggController.h"
#include "game/ui/PanelCoins.h"
#include "game/ui/ResultConfetti.h"
#include "game/ui/ResultScreen.h"
#include "game/ui/UIResultController.h"

namespace {

using brimful::Cosmetics;
using brimful::HatchingEggController;
using brimful::HatchingEggRewardUI;
using brimful::Reward;
using brimful::SurpriseEgg;
using brimful::UserData;
using Type = HatchingEggController::Type;

// The amount is fixed at n, so a test can tell exactly what a claim adds to the wallet: Coins(100)
// is worth 100. Eggs drawn by the game during a test can only be checked against a range.
Reward Coins(int n) {
    return {Reward::Type::Currency, "coins", n};
}
Reward Hints(int n) {
    return {Reward::Type::Currency, "hints", n};
}

// Every test starts with a closed panel of its own and drives it by playing time, counted from the
// moment the panel opens. The tests read the panel's members directly. Videos go through host_,
// which keeps the placements shown, and a test can make it withhold payment or look at the screen
// at the moment a video starts.
class HatchingEggTest : public uitest::RewardScreenTest {
protected:
    // The records are emptied first, so that message boxes counted later come from this test. The
    // panel must still be closed after a frame has been played, so a test that finds it open knows
    // that its own call opened it.
    HatchingEggTest() {
        engine::PlatformServices::ClearRecords();
        panel_ = HatchingEggController::Create();
        Frames(1);
        EXPECT_FALSE(panel_->IsOpen());
    }
    // The engine goes first and the records last, so anything recorded while the engine is torn
    // down is dropped as well and does not reach the next test. panel_ must not be used after the
    // reset.
    ~HatchingEggTest() override {
        engine_.reset();
        engine::PlatformServices::ClearRecords();
    }

    // A rewarded video is ready from now on.
    static void VideosReady() { brimful::AdMediationKit::Instance()->Initialize(); }
    // Opens the panel on egg and plays it for seconds.
    void Hatch(const SurpriseEgg& egg, Type type, double seconds) {
        // Initialize sets the egg and its claim type, and ShowPanel starts the play, so the order
        // matters. The panel may still be open from an earlier egg; several tests hatch one over
        // another without closing it, and the new egg must then replace everything the old one
        // showed.
        panel_->Initialize(egg, type);
        panel_->ShowPanel();
        Run(seconds);
    }
    // Both conditions are needed: a hidden button counts as unusable whatever its interactable
    // flag says, and a visible one may still be refusing presses.
    static bool Usable(engine::Button* b) { return Shown(b) && b->Interactable(); }
    // The end of the entrance and hatching, with a few frames to spare.
    static constexpr double kAllDone =
        HatchingEggController::EntranceDuration + HatchingEggController::HatchingDuration + 0.35;
    // A time in the hatching timeline, counted from the panel's opening.
    static double Hatching(double t) { return HatchingEggController::EntranceDuration + t; }

    // Set once in the constructor and not owned here. The derived fixture hands the same panel to
    // the result screen.
    HatchingEggController* panel_ = nullptr;
};

TEST_F(HatchingEggTest, TilesAreLaidOutInRowsOfTheSetLength) {
    struct Case {
        int rewards;
        int perRow;
        std::vector<int> rows;
    };
    // The edges matter most: 4 rewards at 4 a row must give one full row and no empty second one,
    // 5 leave a row with a single tile, and an egg without rewards gives neither rows nor tiles.
    const Case cases[] = {
        {2, 4, {2}}, {5, 4, {4, 1}}, {4, 4, {4}}, {8, 4, {4, 4}}, {5, 2, {2, 2, 1}}, {0, 4, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.rewards) + " rewards, " + std::to_string(c.perRow) + " a row");
        SurpriseEgg egg;
        for (int i = 0; i < c.rewards; ++i)
            egg.rewards.push_back(Coins(10 + i));
        // The row length has to be set before Initialize, which is the call that builds the rows.
        // The panel is never shown in this test, so the tiles have to exist without it being
        // opened.
        panel_->rewardsAmountInEachRow = c.perRow;
        panel_->Initialize(egg, Type::NomalClaim);
        ASSERT_EQ(panel_->Rows().size(), c.rows.size());
        ASSERT_EQ(panel_->Tiles().size(), static_cast<size_t>(c.rewards));
        // Counts on across the rows while j starts again in each. With 5 rewards at 2 a row, the
        // rows take the indices 0 and 1, then 2 and 3, then 4. As the amounts are 10, 11, 12 and
        // so on, two tiles in the wrong order would not match their rewards.
        size_t index = 0;
        for (size_t r = 0; r < c.rows.size(); ++r) {
            engine::Transform* row = panel_->Rows()[r]->transform();
            // The tiles of the row, in reward order, and none from an earlier egg.
            ASSERT_EQ(row->ChildCount(), c.rows[r]);
            for (int j = 0; j < c.rows[r]; ++j, ++index) {
                HatchingEggRewardUI* tile = panel_->Tiles()[index].Get();
                ASSERT_NE(tile, nullptr);
                EXPECT_EQ(tile->transform()->Parent(), row);
                EXPECT_EQ(tile->reward, egg.rewards[index]);
            }
        }
        // Only now does a frame pass. The counts above are read straight after Initialize, so the
        // layout may not depend on a later frame to put it right.
        Frames(1);
    }
}

TEST_F(HatchingEggTest, TheTimelinesShowEachStageAtItsTimeAndEveryTileScalesInAtOnce) {
    // Five rewards spill into a second row, which the later check needs: it compares tiles of
    // different rows to show that they scale in together, not row by row.
    SurpriseEgg egg({Coins(100), Hints(1), Coins(5), Hints(2), Coins(7)});
    panel_->Initialize(egg, Type::NomalClaim);
    panel_->ShowPanel();
    EXPECT_TRUE(panel_->IsOpen());
    EXPECT_TRUE(panel_->canvas->Enabled());
    struct Stage {
        double at;
        bool egg, halves, tiles, ray, claim;
    };
    // Each look is a frame or so after a step of the timeline.
    const Stage stages[] = {
        {0.3, true, false, false, false, false},
        {Hatching(0.5), true, false, false, false, false},
        {Hatching(0.85), false, true, false, false, false},
        {Hatching(1.2), false, true, false, false, false},
        {Hatching(1.35), false, false, true, true, false},
        {Hatching(1.98), false, false, true, true, true},
    };
    // The stage times are absolute while Run takes a length of time, so each step plays only the
    // difference. From 0.3 to Hatching(0.5) that is the entrance duration plus 0.2 s.
    double now = 0.0;
    for (const Stage& s : stages) {
        Run(s.at - now);
        now = s.at;
        SCOPED_TRACE("at " + std::to_string(s.at));
        EXPECT_EQ(Shown(panel_->imageEggFull.Get()), s.egg);
        EXPECT_EQ(Shown(panel_->ImageEggHalfTop.Get()), s.halves);
        EXPECT_EQ(Shown(panel_->imageEggHalfBottom.Get()), s.halves);
        EXPECT_EQ(Shown(panel_->rectRewardsContainer.Get()), s.tiles);
        EXPECT_EQ(Shown(panel_->rectParticleRay.Get()), s.ray);
        EXPECT_EQ(Shown(panel_->rectClaim.Get()), s.claim);
        EXPECT_EQ(Usable(panel_->buttonClaimNegative.Get()), s.claim);
        // The view for a second egg belongs to the other claim types, so with NomalClaim it must
        // stay hidden at every stage, including the last.
        EXPECT_FALSE(Shown(panel_->rectDoubleClaim.Get()));
        if (s.halves) {
            EXPECT_TRUE(panel_->rectParticleConfetti->IsPlaying());
        }
        // Comparing doubles exactly works here because both sides come from the same call with the
        // same argument; the look happens at that one stage only. If the time in the table is
        // changed, this one has to change with it, or the check is silently skipped.
        if (s.at == Hatching(1.35)) {
            // Just after 1.3125 s: all five tiles, in both rows, are on their way in together.
            const float first = Scale(panel_->Tiles()[0].Get());
            // The first tile must be caught part of the way in. At 0 or at 1 all tiles could agree
            // without having started together, and the comparison below would prove nothing.
            EXPECT_GT(first, 0.0f);
            EXPECT_LT(first, 1.0f);
            for (const auto& tile : panel_->Tiles())
                EXPECT_FLOAT_EQ(Scale(tile.Get()), first);
        }
    }
    Run(0.5);
    for (const auto& tile : panel_->Tiles())
        EXPECT_FLOAT_EQ(Scale(tile.Get()), 1.0f);
    EXPECT_FLOAT_EQ(Scale(panel_->rectButtonClaimPositive.Get()), 1.0f);
    EXPECT_FLOAT_EQ(Scale(panel_->rectButtonClaimNegative.Get()), 1.0f);
    EXPECT_FALSE(panel_->IsHatching());
    // Nothing is granted before a claim.
    EXPECT_EQ(UserData::Coins(), 0);
}

TEST_F(HatchingEggTest, TheButtonsShownAtTheEndFollowTheSituation) {
    struct Case {
        Type type;
        bool claimView, doubleView, doublePositive;
        const char* closeLabel;
    };
    // DoubleClaim and Claimed share one view and differ in its positive button and in the label of
    // the closing one. NomalClaim has no label to check, as that view stays hidden, hence the null
    // pointer.
    const Case cases[] = {
        {Type::NomalClaim, true, false, false, nullptr},
        {Type::DoubleClaim, false, true, true, "NO THANKS"},
        {Type::Claimed, false, true, false, "CONTINUE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        // Each case opens over the one before, which is still on screen. The claim view left by
        // NomalClaim must therefore be gone when DoubleClaim ends, and the positive button of
        // DoubleClaim must be gone when Claimed ends.
        Hatch(SurpriseEgg({Coins(50), Hints(1)}), c.type, kAllDone);
        EXPECT_EQ(Shown(panel_->rectClaim.Get()), c.claimView);
        EXPECT_EQ(Usable(panel_->buttonClaimNegative.Get()), c.claimView);
        EXPECT_EQ(Shown(panel_->rectDoubleClaim.Get()), c.doubleView);
        EXPECT_EQ(Shown(panel_->rectButtonDoubleClaimPositive.Get()), c.doublePositive);
        EXPECT_EQ(Usable(panel_->buttonDoubleClaimNegative.Get()), c.doubleView);
        if (c.closeLabel) {
            EXPECT_EQ(panel_->textDoubleClaimNegative->GetText(), c.closeLabel);
        }
    }
}

TEST_F(HatchingEggTest, ASecondEggStartsFromWholeWhiteHalvesAtTheirRestingPlaces) {
    Hatch(SurpriseEgg({Coins(50)}), Type::NomalClaim, kAllDone);
    // The same two images serve every egg, so these pointers stay good across the second
    // Initialize, and whatever the first egg did to them is still there unless it is undone.
    engine::Image* top = panel_->ImageEggHalfTop.Get();
    engine::Image* bottom = panel_->imageEggHalfBottom.Get();
    // The first egg left its halves apart and faded out.
    EXPECT_NEAR(top->transform()->LocalPosition().y, HatchingEggController::HalfTopRestY + 100.0f, 0.01f);
    EXPECT_NEAR(bottom->transform()->LocalPosition().y, HatchingEggController::HalfBottomRestY - 50.0f,
                0.01f);
    EXPECT_NEAR(top->GetColor().a, 0.0f, 1e-4f);

    panel_->Initialize(SurpriseEgg(SurpriseEgg::Type::Golden, {Coins(500)}), Type::NomalClaim);
    panel_->ShowPanel();
    // Read before any frame has passed since ShowPanel, so the reset must be done by the time the
    // panel opens. Without it the new halves would start fully transparent, the top one 100 units
    // too high and the bottom one 50 too low.
    for (engine::Image* half : {top, bottom}) {
        EXPECT_FALSE(Shown(half));
        EXPECT_FLOAT_EQ(half->GetColor().a, 1.0f);
        EXPECT_FLOAT_EQ(half->transform()->LocalPosition().x, 0.0f);
    }
    EXPECT_FLOAT_EQ(top->transform()->LocalPosition().y, HatchingEggController::HalfTopRestY);
    EXPECT_FLOAT_EQ(bottom->transform()->LocalPosition().y, HatchingEggController::HalfBottomRestY);
    EXPECT_TRUE(Shown(panel_->imageEggFull.Get()));
    EXPECT_FALSE(Shown(panel_->rectClaim.Get()));
    EXPECT_FALSE(Shown(panel_->rectRewardsContainer.Get()));
    // The golden egg's pictures.
    EXPECT_EQ(panel_->imageEggFull->GetSprite(), panel_->surpriseEggAssets[1].spriteFull);
    EXPECT_EQ(top->GetSprite(), panel_->surpriseEggAssets[1].spriteHalfTop);
    // And the new halves fly from there.
    Run(Hatching(1.0));
    // The top half must be on its way, more than 50 units up but short of the 100 where it ends. A
    // half that had kept the first egg's end position would already be at 100 or beyond, and the
    // upper bound would catch it.
    EXPECT_GT(top->transform()->LocalPosition().y, HatchingEggController::HalfTopRestY + 50.0f);
    EXPECT_LT(top->transform()->LocalPosition().y, HatchingEggController::HalfTopRestY + 100.0f);
}

TEST_F(HatchingEggTest, AnEggOpenedOverOneCutShortInItsJumpOrShakeStartsFromItsPlaceUpright) {
    engine::RectTransform* egg = panel_->imageEggFull->GetRectTransform();
    // Taken before any egg has been opened, so it is the true resting place and not a point of
    // some jump.
    const engine::Vector2 home = egg->AnchoredPosition();
    // The tilt in degrees either way.
    auto tilt = [egg] {
        // Folds the angle so that a lean to either side gives the same positive number. For 350
        // degrees, 890 leaves 170 after division by 360, and 170 - 180 is -10, so the tilt is 10;
        // for 10 degrees, 550 leaves 190 and the tilt is again 10. Adding 540 also keeps the
        // remainder positive for small negative angles.
        return std::abs(std::fmod(egg->transform()->LocalEulerAngles().z + 540.0f, 360.0f) - 180.0f);
    };
    // The first cut falls in the jump of the entrance, the second in the shake at the start of the
    // hatching. One leaves the egg off its place and the other leaves it leaning, so each needs
    // its own undoing.
    for (double cut : {0.2, Hatching(0.1)}) {
        SCOPED_TRACE(cut);
        Hatch(SurpriseEgg({Coins(50)}), Type::NomalClaim, cut);
        // Mid-air, or tilted.
        EXPECT_TRUE(egg->AnchoredPosition().y > home.y + 1.0f || tilt() > 1.0f);
        // Landed from its jump, before its shake.
        Hatch(SurpriseEgg({Coins(60)}), Type::NomalClaim, 0.5);
        EXPECT_NEAR(egg->AnchoredPosition().x, home.x, 0.01f);
        EXPECT_NEAR(egg->AnchoredPosition().y, home.y, 0.01f);
        EXPECT_LT(tilt(), 1.0f);
        // Plays the second egg through its own shake to the end. Had the shake taken a leftover
        // lean as its starting pose, the egg would come to rest tilted. The amount of 60 then
        // shows that the tiles belong to the second egg, not to the one with 50.
        Run(kAllDone);
        EXPECT_NEAR(tilt(), 0.0f, 0.01f);
        EXPECT_EQ(panel_->Tiles()[0]->reward.amount, 60);
    }
}

TEST_F(HatchingEggTest, EachTileShowsTheThumbnailOfItsReward) {
    // Taken from the game's own list, so the test does not depend on a particular glass; the list
    // must not be empty.
    const std::string glassId = Cosmetics::AllGlasses().front().Id();
    enum Thumb { None, Default, Glass };
    struct Case {
        Reward reward;
        Thumb thumb;
        bool coinSprite;
    };
    // A coin reward is known by its data even when a range follows the word, as in the second
    // case, and it still shows its amount of 100. A currency without a picture and an egg inside
    // an egg get no thumbnail at all, but their tiles still have to show the amount.
    const Case cases[] = {
        {Coins(120), Default, true},
        {{Reward::Type::Currency, "coins-50-150-50", 100}, Default, true},
        {Hints(3), Default, false},
        {{Reward::Type::Currency, "gems", 4}, None, false},
        {{Reward::Type::Cosmetic, glassId, 1}, Glass, false},
        {{Reward::Type::Egg, SurpriseEgg({Coins(1)}).ToData(), 1}, None, false},
    };
    SurpriseEgg egg;
    for (const Case& c : cases)
        egg.rewards.push_back(c.reward);
    panel_->rewardsAmountInEachRow = 3;
    Hatch(egg, Type::NomalClaim, kAllDone);
    // Tiles come in reward order whatever the row length, so tile i belongs to case i; the six
    // tiles here stand in two rows of three.
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.reward.data);
        HatchingEggRewardUI* tile = panel_->Tiles()[i].Get();
        EXPECT_EQ(Shown(tile->imageDefaultThumbnail.Get()), c.thumb == Default);
        EXPECT_EQ(Shown(tile->rectGlassThumbnail.Get()), c.thumb == Glass);
        EXPECT_FALSE(Shown(tile->imagePowerupThumbnail.Get()));
        EXPECT_EQ(tile->textAmount->GetText(), std::to_string(c.reward.amount));
        if (c.thumb == Default) {
            engine::Image* image = tile->imageDefaultThumbnail.Get();
            EXPECT_EQ(image->GetSprite(),
                      c.coinSprite ? tile->spriteRewardCoinsThumbnail : tile->spriteRewardHintThumbnail);
            // At the picture's own pixel size.
            EXPECT_EQ(image->GetRectTransform()->SizeDelta(), image->GetSprite()->rect().size());
        }
        if (c.thumb == Glass) {
            engine::Image* outline = tile->imageGlassOutlineThumbnail.Get();
            ASSERT_NE(outline->GetSprite(), nullptr);
            const engine::Vector2 pixels = outline->GetSprite()->rect().size();
            // The glass is drawn at 0.4 of its picture's pixel size, unlike the coin and hint
            // pictures, which keep theirs: an outline 200 pixels wide would measure 80 units.
            EXPECT_NEAR(outline->GetRectTransform()->SizeDelta().x, pixels.x * 0.4f, 1e-3f);
            EXPECT_NEAR(outline->GetRectTransform()->SizeDelta().y, pixels.y * 0.4f, 1e-3f);
            EXPECT_NE(tile->imageGlassFaceThumbnail->GetSprite(), nullptr);
        }
    }
}

TEST_F(HatchingEggTest, ClaimingWhileTheShellCracksJumpsToTheEndBeforeTheVideo) {
    VideosReady();
    struct Case {
        SurpriseEgg::Type kind;
        const char* placement;
    };
    for (const Case c : {Case{SurpriseEgg::Type::Normal, "rv_claim_egg_surprise"},
                         Case{SurpriseEgg::Type::Golden, "rv_claim_egg_golden"}}) {
        SCOPED_TRACE(c.placement);
        // Both cases share one host and one wallet. The list of videos is emptied, and the
        // balances are noted below as a base, because the second case starts with what the first
        // one granted.
        host_.rewarded.clear();
        const int64_t coins = UserData::Coins();
        const int64_t hints = UserData::Hints();
        Hatch(SurpriseEgg(c.kind, {Coins(100), Hints(1)}), Type::NomalClaim, Hatching(0.9));
        ASSERT_TRUE(Shown(panel_->ImageEggHalfTop.Get()));
        bool endShownAtVideo = false;
        // Runs while the claim is still in progress, at the moment the video is shown. Checking
        // after the claim would be too late, since by then the claim view has already given way to
        // the offer of a second egg.
        host_.onShow = [&] {
            endShownAtVideo = !Shown(panel_->ImageEggHalfTop.Get()) &&
                              Shown(panel_->rectRewardsContainer.Get()) && Shown(panel_->rectClaim.Get()) &&
                              Scale(panel_->Tiles()[1].Get()) == 1.0f;
        };
        // Called directly because the claim button is not on screen yet while the shell cracks.
        // Everything below is checked without playing a frame, so the jump to the end, the video
        // and the grant all have to happen within this call.
        panel_->ClaimRewards();
        // The callback refers to a variable of this pass of the loop, so it must not outlive it.
        host_.onShow = nullptr;
        EXPECT_TRUE(endShownAtVideo);
        EXPECT_EQ(host_.rewarded, std::vector<std::string>{c.placement});
        EXPECT_FALSE(panel_->IsHatching());
        EXPECT_EQ(UserData::Coins(), coins + 100);
        EXPECT_EQ(UserData::Hints(), hints + 1);
        // The claim view gives way to the offer of a second egg.
        EXPECT_FALSE(Shown(panel_->rectClaim.Get()));
        EXPECT_FALSE(Usable(panel_->buttonClaimNegative.Get()));
        EXPECT_TRUE(Shown(panel_->rectDoubleClaim.Get()));
        EXPECT_TRUE(Usable(panel_->buttonDoubleClaimNegative.Get()));
        EXPECT_TRUE(Shown(panel_->rectButtonDoubleClaimPositive.Get()));
        EXPECT_TRUE(panel_->IsOpen());
        Run(2.0);
    }
}

TEST_F(HatchingEggTest, ADoubleClaimGrantsAFreshEggOfTheSameKindAndShowsItsRewards) {
    VideosReady();
    // The first normal egg of a player is already claimed, so the second is a draw from the table.
    brimful::SecurePrefs::SetInt(brimful::Global::UserClaimNormalEggCount, 1);
    struct Case {
        SurpriseEgg::Type kind;
        const char* placement;
        int lowest, highest;
    };
    for (const Case c : {Case{SurpriseEgg::Type::Normal, "rv_double_claim_egg_surprise", 50, 150},
                         Case{SurpriseEgg::Type::Golden, "rv_double_claim_egg_golden", 500, 1000}}) {
        SCOPED_TRACE(c.placement);
        host_.rewarded.clear();
        // Seven coins lie outside both ranges, 50 to 150 and 500 to 1000, so a freshly drawn egg
        // can never be mistaken for this one.
        const SurpriseEgg won(c.kind, {Coins(7), Hints(2)});
        // An egg won on the wheel is granted already: only the second is offered.
        Hatch(won, Type::DoubleClaim, kAllDone);
        // Noted after the hatching has played out, so the differences below are due to the second
        // egg alone.
        const int64_t coins = UserData::Coins();
        const int64_t hints = UserData::Hints();
        panel_->ButtonDoubleClaimPositive_onClick();
        EXPECT_EQ(host_.rewarded, std::vector<std::string>{c.placement});
        const SurpriseEgg& fresh = panel_->Egg();
        EXPECT_EQ(fresh.type, c.kind);
        // The type moves on to Claimed, and that is what keeps the panel from offering a third egg
        // once the fresh one has hatched.
        EXPECT_EQ(panel_->GetType(), Type::Claimed);
        ASSERT_GE(fresh.rewards.size(), 2u);
        EXPECT_NE(fresh.rewards, won.rewards);
        // Drawn from the table and made concrete: a coin amount in the kind's range, and a hint.
        EXPECT_EQ(fresh.rewards[0].data.substr(0, 5), "coins");
        EXPECT_GE(fresh.rewards[0].amount, c.lowest);
        EXPECT_LE(fresh.rewards[0].amount, c.highest);
        EXPECT_EQ(UserData::Hints(), hints + 1);
        // A lower bound and not an exact sum, because a drawn egg may hold more coins among its
        // further rewards than those of the first.
        EXPECT_GE(UserData::Coins(), coins + fresh.rewards[0].amount);
        // The tiles are the new egg's, and it hatches again with nothing more to offer.
        ASSERT_EQ(panel_->Tiles().size(), fresh.rewards.size());
        for (size_t i = 0; i < fresh.rewards.size(); ++i)
            EXPECT_EQ(panel_->Tiles()[i]->reward, fresh.rewards[i]);
        EXPECT_TRUE(panel_->IsHatching());
        Run(kAllDone);
        EXPECT_TRUE(Shown(panel_->rectDoubleClaim.Get()));
        EXPECT_FALSE(Shown(panel_->rectButtonDoubleClaimPositive.Get()));
        panel_->ButtonDoubleClaimNegative_onClick();
        Run(2.0);
        EXPECT_FALSE(panel_->IsOpen());
    }
}

TEST_F(HatchingEggTest, WithNoVideoReadyAClaimShowsTheMessageAndGrantsNothing) {
    Hatch(SurpriseEgg({Coins(100), Hints(1)}), Type::NomalClaim, Hatching(1.0));
    // No video has been made ready in this test. Both claims run one after the other on the same
    // panel, so the first must leave everything as it was for the second to meet the same
    // situation.
    const std::function<void()> claims[] = {[this] { panel_->ButtonClaimPositive_onClick(); },
                                            [this] { panel_->ButtonDoubleClaimPositive_onClick(); }};
    for (const auto& claim : claims) {
        // Emptied for each claim, so that exactly one box has to come from each of them.
        engine::PlatformServices::ClearRecords();
        claim();
        const auto& boxes = engine::PlatformServices::MessageBoxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].title, "Whoops!");
        EXPECT_EQ(
            boxes[0].message,
            "We are having trouble connecting to the network.\nPlease check your connection or try again "
            "later.");
        EXPECT_EQ(boxes[0].buttons, std::vector<std::string>{"Ok"});
    }
    EXPECT_TRUE(host_.rewarded.empty());
    EXPECT_EQ(UserData::Coins(), 0);
    EXPECT_EQ(UserData::Hints(), 0);
    // The panel keeps its state: still open, still cracking.
    EXPECT_TRUE(panel_->IsOpen());
    // With a video ready, the same claim would first jump to the end of the hatching. Here the
    // shell must go on cracking, so that jump may happen only once it is known that a video can be
    // shown.
    EXPECT_TRUE(panel_->IsHatching());
    EXPECT_TRUE(Shown(panel_->ImageEggHalfTop.Get()));
}

TEST_F(HatchingEggTest, AVideoClosedEarlyGrantsNothing) {
    VideosReady();
    // The host still shows the video and notes its placement but does not pay, which is why one
    // entry is expected below although nothing is granted. The claim view stays up, so the player
    // can choose again.
    host_.pays = false;
    Hatch(SurpriseEgg({Coins(100), Hints(1)}), Type::NomalClaim, kAllDone);
    panel_->ButtonClaimPositive_onClick();
    EXPECT_EQ(host_.rewarded.size(), 1u);
    EXPECT_EQ(UserData::Coins(), 0);
    EXPECT_TRUE(Shown(panel_->rectClaim.Get()));
    EXPECT_TRUE(panel_->IsOpen());
}

TEST_F(HatchingEggTest, NoThanksGrantsTheEggOnceWithoutAVideoAndClosesOnceTheCoinsHaveLanded) {
    VideosReady();
    // Goes through the interface, where a single Open takes the place of Initialize and ShowPanel
    // and leaves the type at NomalClaim.
    brimful::IRewardPanel* reward = panel_;
    reward->Open(SurpriseEgg({Coins(100), Hints(1)}));
    EXPECT_EQ(panel_->GetType(), Type::NomalClaim);
    EXPECT_TRUE(reward->IsOpen());
    Run(kAllDone);
    panel_->buttonClaimNegative->Click();
    // A second press on the way out does nothing.
    panel_->buttonClaimNegative->Click();
    EXPECT_TRUE(host_.rewarded.empty());
    EXPECT_EQ(UserData::Coins(), 100);
    EXPECT_EQ(UserData::Hints(), 1);
    // Were the second press to grant again, this count would be 2 and the coins 200.
    EXPECT_EQ(brimful::SecurePrefs::GetInt(brimful::Global::UserClaimNormalEggCount), 1);
    // The coins fly to the panel's own counter first; the panel closes when they are in.
    EXPECT_EQ(panel_->CoinFlightsInFlight(), 1);
    EXPECT_TRUE(reward->IsOpen());
    Run(2.0);
    EXPECT_EQ(panel_->CoinFlightsInFlight(), 0);
    EXPECT_FALSE(reward->IsOpen());
    EXPECT_FALSE(Shown(panel_->panelCoins.Get()));
    EXPECT_EQ(UserData::Coins(), 100);
}

TEST_F(HatchingEggTest, AClaimByVideoThenNoThanksToASecondEggGrantsOneEggAndCloses) {
    VideosReady();
    Hatch(SurpriseEgg({Coins(100), Hints(1)}), Type::NomalClaim, kAllDone);
    panel_->buttonClaimPositive->Click();
    EXPECT_EQ(UserData::Coins(), 100);
    // The egg was granted when the video paid, so this button only closes the panel. Granting here
    // as well would leave 200 coins and 2 hints.
    panel_->buttonDoubleClaimNegative->Click();
    Run(2.0);
    EXPECT_FALSE(panel_->IsOpen());
    EXPECT_EQ(UserData::Coins(), 100);
    EXPECT_EQ(UserData::Hints(), 1);
    EXPECT_EQ(host_.rewarded.size(), 1u);
}

// The result screen with this screen as its hatching screen, as the game scene builds them.
class ResultHatchingTest : public HatchingEggTest {
protected:
    // A video is made ready before the result screen is built. The screen is then given the panel
    // that the base fixture made, so the tests can watch and press the very one it opens.
    ResultHatchingTest() {
        VideosReady();
        result_ = brimful::ResultScreen::Create();
        result_->hatchingEggController = panel_;
        Frames(1);
    }
    // Plays until the hatching screen opens, at most seconds; whether it did.
    bool UntilOpen(double seconds) {
        // Counts 60 frames to a second, so 8.0 allows at most 480. The panel is looked at before
        // each frame: one already open costs no time, and one that opens in the last frame is
        // still seen by the final check.
        for (int i = 0; i < static_cast<int>(seconds * 60) && !panel_->IsOpen(); ++i)
            Frames(1);
        return panel_->IsOpen();
    }
    bool UntilClosed(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60) && panel_->IsOpen(); ++i)
            Frames(1);
        return !panel_->IsOpen();
    }
    brimful::UIResultController* result_ = nullptr;
};

TEST_F(ResultHatchingTest, AnEggLeftPendingByAnEarlierWinHatchesAtTheNextWinAfterTheNewOne) {
    // An earlier win completed the normal bar; its egg is still in the wallet.
    brimful::SecurePrefs::SetInt(brimful::Global::UserClaimNormalEggCount, 1);
    // One point short of a full bar, so the single point added next completes it and puts a normal
    // egg in the wallet.
    UserData::SetNormalEggProgress(4);
    UserData::AddEggProgress(SurpriseEgg::Type::Normal, 1);
    ASSERT_EQ(UserData::PendingSurpriseEggCount(), 1u);
    // This win completes the golden bar.
    UserData::SetNormalEggProgress(0);
    // The golden bar stands at 29 and the win's one point fills it, while the normal bar, set back
    // to 0, stays far from full. Exactly one egg is added, and the wallet holds two.
    UserData::SetGoldenEggProgress(29);
    UserData::AddCoins(100);
    UserData::AddEggProgress(1);
    ASSERT_EQ(UserData::PendingSurpriseEggCount(), 2u);
    result_->Initialize(4);
    // The result screen is told where the bars stood before the win, 0 and 29, and that only the
    // golden one was completed. The older normal egg is not mentioned here, so the screen has to
    // find it in the wallet.
    result_->SetEggProgress(0, 29, false, true);
    result_->SetCoinsEarned(100);
    result_->Show(3, 0.8f, false);

    // The golden egg first, then the one left from before; each claimed with no thanks.
    std::vector<SurpriseEgg::Type> hatched;
    for (int egg = 0; egg < 2; ++egg) {
        ASSERT_TRUE(UntilOpen(8.0)) << "egg " << egg;
        EXPECT_FALSE(Shown(result_->buttonNext.Get()));
        // Noted before the claim, while the panel still holds this egg.
        hatched.push_back(panel_->Egg().type);
        Run(kAllDone);
        panel_->buttonClaimNegative->Click();
        // It closes, and the result screen goes on (with the next egg, if any) a frame later.
        ASSERT_TRUE(UntilClosed(3.5)) << "egg " << egg;
        Frames(2);
    }
    EXPECT_EQ(hatched,
              (std::vector<SurpriseEgg::Type>{SurpriseEgg::Type::Golden, SurpriseEgg::Type::Normal}));
    EXPECT_EQ(UserData::PendingSurpriseEggCount(), 0u);
    // Both eggs paid their hint; the result's buttons come in once the second has closed.
    EXPECT_EQ(UserData::Hints(), 2);
    // The 100 coins come from the win itself; 500 and 50 are the low ends of the coin ranges for a
    // golden and a normal egg.
    EXPECT_GT(UserData::Coins(), 100 + 500 + 50);
    Run(0.5);
    EXPECT_TRUE(Shown(result_->buttonNext.Get()));
    EXPECT_FLOAT_EQ(Scale(result_->rectButtonNext.Get()), 1.0f);
}

}  // namespace
