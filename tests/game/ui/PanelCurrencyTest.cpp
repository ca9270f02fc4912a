/*
 * Checks what the coin panel's label shows, which coin panel is the shared instance, and how the
 * star panel counts. The coin tests change the wallet or a panel and let frames run where the
 * result needs them. The star test reaches its levels through the current host's chain of
 * chapters.
 */
#include "CurrencyFixture.h"
#include "engine/ui/Text.h"
#include "game/level/Chapter.h"
#include "game/level/GameHost.h"
#include "game/level/Level.h"
#include "game/ui/PanelStar.h"

using namespace brimful;
using uitest::CurrencyTest;

namespace {

using PanelCurrencyTest = CurrencyTest;

TEST_F(PanelCurrencyTest, TheLabelShowsStoredMinusHeldBackAndIsWrittenOnlyOnChange) {
    UserData::AddCoins(12345);
    Frames(1);
    engine::Text* label = panel_->valueText.Get();
    EXPECT_EQ(label->GetText(), "12,345");
    EXPECT_NE(panel_->GetImage(), nullptr);

    // Unchanged: the label is left as it is.
    label->SetText("untouched");
    Frames(3);
    EXPECT_EQ(label->GetText(), "untouched");

    // The stored 12,345 stays as it is; holding back 345 is alone enough to have the label
    // rewritten, as 12,000.
    panel_->valueToBeAdded = 345;
    Frames(1);
    EXPECT_EQ(label->GetText(), "12,000");
}

TEST_F(PanelCurrencyTest, TheInstanceIsTheLastEnabledCoinPanel) {
    EXPECT_EQ(PanelCoins::Instance(), panel_);
    PanelCoins* second = PanelCoins::Create(screen_);
    EXPECT_EQ(PanelCoins::Instance(), second);
    second->gameObject()->SetActive(false);
    EXPECT_EQ(PanelCoins::Instance(), panel_);
    panel_->gameObject()->SetActive(false);
    EXPECT_EQ(PanelCoins::Instance(), nullptr);
    // The order of enabling decides, not of creation: panel_ is older but enabled last, so it
    // takes over from second.
    second->gameObject()->SetActive(true);
    panel_->gameObject()->SetActive(true);
    EXPECT_EQ(PanelCoins::Instance(), panel_);
    engine::Destroy(panel_->gameObject());
    Frames(1);
    EXPECT_EQ(PanelCoins::Instance(), second);
}

// The chain the stars are counted over.
class TestHost : public GameHost {
public:
    Chapter* MainChapter() const override { return chapter; }
    void ResetGame() override {}
    Chapter* chapter = nullptr;
};

TEST_F(PanelCurrencyTest, StarsAreTheWholeScoresOfCompletedLevelsOutOfThreePerLevel) {
    Chapter first, second;
    first.levelCount = 10;
    second.levelCount = 5;
    first.next = &second;
    TestHost host;
    host.chapter = &first;
    GameHost::SetCurrent(&host);
    Level::Complete(1, 3.0f, 10.0f);
    Level::Complete(2, 2.9f, 10.0f);  // whole stars only
    Level::Complete(3, 1.0f, 10.0f);
    auto* star = engine::RectTransform::CreateObject("Stars")->gameObject()->AddComponent<PanelStar>();
    star->textStar = star->gameObject()->AddComponent<engine::Text>();
    star->UpdateStar();
    // Stars are 3 + 2 + 1, as 2.9 counts as 2; the total is (10 + 5) levels × 3.
    EXPECT_EQ(star->textStar->GetText(), "6/45");
    // The host and chapters are locals, so the pointer is cleared before they go.
    GameHost::SetCurrent(nullptr);
}

}  // namespace
