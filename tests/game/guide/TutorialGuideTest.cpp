/*
 * Checks two guide components on live objects. The first tests spawn the guide from its registered
 * template, feed it JSON through Deserialize, and look at the label it styles and the data it
 * keeps. The last test builds a gesture by hand, samples its path with GetPath and passes it to
 * Metadata::Guide, which stores the samples.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "EngineTest.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/ui/Text.h"
#include "game/guide/GuideGesture.h"
#include "game/guide/GuideTemplates.h"
#include "game/guide/Metadata.h"
#include "game/guide/TutorialGuide.h"

using namespace engine;
using brimful::GuideGesture;
using brimful::Metadata;
using brimful::TutorialGuide;

namespace {

class TutorialGuideTest : public enginetest::EngineTest {
protected:
    // Registration has to come before Spawn, since Instantiate finds the guide by its template
    // path.
    TutorialGuideTest() { brimful::GuideTemplates::Register(); }

    // A fatal ASSERT cannot be used in a function that returns a value, so a missing template is
    // recorded as a failure and null is passed on for the caller's own ASSERT_NE to stop the test.
    TutorialGuide* Spawn() {
        GameObject* go = Instantiate(brimful::GuideTemplates::TutorialGuidePath);
        EXPECT_NE(go, nullptr);
        return go ? go->GetComponent<TutorialGuide>() : nullptr;
    }
};

TEST_F(TutorialGuideTest, StoredDataStylesTheLabelWithRichTextAndIsWrittenBackFromIt) {
    TutorialGuide* guide = Spawn();
    ASSERT_NE(guide, nullptr);
    guide->Deserialize(R"({"text":"Melt the <color=#ff0000>ice</color>","fontSize":80,
                           "characterSpacing":5,"lineSpacing":-10})");
    Text* label = guide->textLabel.Get();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetText(), "Melt the <color=#ff0000>ice</color>");
    EXPECT_EQ(label->FontSize(), 80.0f);
    EXPECT_EQ(label->CharacterSpacing(), 5.0f);
    EXPECT_EQ(label->LineSpacing(), -10.0f);
    EXPECT_TRUE(label->SupportRichText());
    // Laid out at once: the tags are not drawn as text.
    const auto& glyphs = label->Layout().glyphs;
    EXPECT_FALSE(glyphs.empty());
    for (const auto& g : glyphs)
        EXPECT_NE(g.codepoint, U'<');

    // Only the label changes and guide->data is left alone, so the old text in the output would
    // mean Serialize had read the data.
    label->SetText("Changed");
    EXPECT_EQ(guide->Serialize(),
              R"({"text":"Changed","fontSize":80.0,"characterSpacing":5.0,"lineSpacing":-10.0})");
}

TEST_F(TutorialGuideTest, EmptyDataKeepsTheTemplatesTextAndStyleAndStillAppliesThem) {
    TutorialGuide* guide = Spawn();
    ASSERT_NE(guide, nullptr);
    guide->data.text = "Template text";
    guide->data.fontSize = 50.0f;
    // The label is first moved away from the expected values, 12 against the data's 50 and rich
    // text off, so the checks pass only if empty input still pushes the data to the label.
    guide->textLabel->SetFontSize(12.0f);
    guide->textLabel->SetSupportRichText(false);
    guide->Deserialize("");
    EXPECT_EQ(guide->textLabel->GetText(), "Template text");
    EXPECT_EQ(guide->textLabel->FontSize(), 50.0f);
    EXPECT_TRUE(guide->textLabel->SupportRichText());
}

TEST_F(TutorialGuideTest, DataThatIsNotAnObjectIsNamedAndTheTemplatesStays) {
    TutorialGuide* guide = Spawn();
    ASSERT_NE(guide, nullptr);
    guide->data.text = "Kept";
    guide->Deserialize("[1,2]");
    EXPECT_TRUE(log_.Contains("TutorialGuide data of item"));
    EXPECT_EQ(guide->data.text, "Kept");
    EXPECT_EQ(guide->textLabel->GetText(), "Kept");
}

TEST_F(TutorialGuideTest, AGesturePathIsSampledThroughItsWayPointsFromStartToEnd) {
    GameObject* go = GameObject::Create("Gesture");
    auto* gesture = go->AddComponent<GuideGesture>();
    gesture->path = {{0, 0, 5}, {2, 0, 5}, {2, 2, 5}};
    // Detail 4 gives five samples, at 0, 1/4, 1/2, 3/4 and 1, so index 3 is halfway along the
    // second leg. The way points' z of 5 does not carry over: the expected samples lie at z 0.
    const std::vector<Vector3> points = gesture->GetPath(4);
    ASSERT_EQ(points.size(), 5u);
    // Parameter 0 is the start, 1 the end, and each way point has its equal share: the middle one at 1/2.
    EXPECT_EQ(points[0], (Vector3{0, 0, 0}));
    EXPECT_EQ(points[2], (Vector3{2, 0, 0}));
    EXPECT_EQ(points[4], (Vector3{2, 2, 0}));
    // Smooth: the curve bows out past the corner's straight segments.
    EXPECT_GT(points[3].x, 2.0f);
    // A detail of n gives n + 1 points, so 0 leaves just the start and -1 gives none. An empty
    // path still yields the full count, as zero vectors.
    EXPECT_EQ(gesture->GetPath(0), (std::vector<Vector3>{{0, 0, 0}}));
    EXPECT_TRUE(gesture->GetPath(-1).empty());
    gesture->path.clear();
    EXPECT_EQ(gesture->GetPath(2), (std::vector<Vector3>(3, Vector3{})));

    // The authoring tool's step samples it with detail 100.
    gesture->path = {{0, 0, 0}, {1, 1, 0}};
    Metadata::Guide step(Metadata::GuideType::Gesture, *gesture);
    EXPECT_EQ(step.type, Metadata::GuideType::Gesture);
    ASSERT_EQ(step.guideGesturePath.size(), 101u);
    EXPECT_EQ(step.guideGesturePath.back(), (Vector3{1, 1, 0}));
}

}  // namespace
