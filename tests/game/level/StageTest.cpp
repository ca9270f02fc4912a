/*
 * Loads levels into a Stage, lets it create items from registered templates, and checks the items,
 * the hook order and the bytes the stage writes back. Levels go in as encoded bytes, built by Rec
 * and Level, and written levels come back through Records. The test items and the flow append
 * their hook calls to the shared list gCalls, so a test clears it after the setup steps whose
 * calls it does not want to compare. A load runs Initialize, when there is a flow, then
 * Deserialize, then Ready; hooks and failures are judged against that order.
 */
#include <gtest/gtest.h>

#include <locale>
#include <sstream>

#include "LevelTestItems.h"
#include "game/level/LevelReader.h"
#include "game/level/LevelWriter.h"

using namespace brimful;
using namespace leveltest;
using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

namespace {

// Rotation and scale stay at the defaults of LevelRecord; a test that needs others sets them on
// the result.
LevelRecord Rec(std::string templateName, std::string id,
                std::vector<std::pair<std::string, std::string>> comps = {}, Vector3 position = {}) {
    LevelRecord r;
    r.templateName = std::move(templateName);
    r.id = std::move(id);
    r.position = position;
    r.components = std::move(comps);
    return r;
}

// Encode writes a repeated component key as it stands, which the failure test uses to build a bad
// record.
std::vector<uint8_t> Level(const std::vector<LevelRecord>& records) {
    return LevelWriter::Encode(records);
}

// A failed read is reported but still returns the records before it, so callers assert the size
// before they index.
std::vector<LevelRecord> Records(const std::vector<uint8_t>& bytes) {
    LevelReader reader(bytes);
    std::vector<LevelRecord> out;
    LevelRecord r;
    while (reader.Next(r))
        out.push_back(r);
    EXPECT_FALSE(reader.Failed()) << reader.Error();
    return out;
}

}  // namespace

// During the load each item is given its data, validated and announced before the next record's
// item is created. OnStageReady waits for Ready, and comes after the flow's OnReady. The second
// spawn entry ends in a blank because that item's id is empty.
TEST_F(StageTest, FlowSeesEveryStepInOrder) {
    stage->Initialize(flow);
    ASSERT_TRUE(stage->Deserialize(
        Level({Rec("Box", "a", {{"Brimful.Box", "A"}}), Rec("Box", "", {{"Brimful.Box", "B"}})}), items));
    stage->Ready();
    EXPECT_EQ(gCalls, (std::vector<std::string>{"OnInitialized", "Deserialize Box A", "OnValidate Box",
                                                "OnItemSpawned Box a", "Deserialize Box B", "OnValidate Box",
                                                "OnItemSpawned Box ", "OnDeserialized", "OnReady",
                                                "OnStageReady Box", "OnStageReady Box"}));
    EXPECT_TRUE(stage->IsReady());
    EXPECT_EQ(stage->transform()->ChildCount(), 2);
}

TEST_F(StageTest, EmptyLevelStillEndsWithOnDeserializedAndReadyCallsOnlyOnReady) {
    stage->Initialize(flow);
    // Drops the OnInitialized entry so that the list holds what Deserialize adds.
    gCalls.clear();
    ASSERT_TRUE(stage->Deserialize({}, items));
    EXPECT_EQ(gCalls, (std::vector<std::string>{"OnDeserialized"}));
    gCalls.clear();
    stage->Ready();
    EXPECT_EQ(gCalls, (std::vector<std::string>{"OnReady"}));
    EXPECT_EQ(stage->transform()->ChildCount(), 0);
}

// Initialize is left out on purpose: loading, Ready and the lookup by id must all work with no
// flow to tell.
TEST_F(StageTest, WorksWithoutAFlow) {
    ASSERT_TRUE(stage->Deserialize(Level({Rec("Box", "a")}), items));
    stage->Ready();
    EXPECT_NE(stage->FindItemByID("a"), nullptr);
}

TEST_F(StageTest, RepeatedIdsFindTheLaterItem) {
    ASSERT_TRUE(stage->Deserialize(Level({Rec("Box", "same", {{"Brimful.Box", "first"}}),
                                          Rec("Box", "same", {{"Brimful.Box", "second"}})}),
                                   items));
    // Both items stay on the stage; the later one just takes over the id in the lookup.
    EXPECT_EQ(stage->transform()->ChildCount(), 2);
    auto* found = dynamic_cast<Box*>(stage->FindItemByID("same"));
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->data, "second");
    EXPECT_EQ(stage->FindItemByID("other"), nullptr);
    EXPECT_EQ(stage->FindItemByID(""), nullptr);
}

// The record lists Extra before Box while the template adds Box first, so data matched by position
// instead of by key would land in the wrong component. The key is the type name prefix set by the
// fixture plus the class name.
TEST_F(StageTest, ComponentsGetTheirOwnDataAndUnknownKeysAreSkipped) {
    ASSERT_TRUE(stage->Deserialize(
        Level({Rec("Pair", "p", {{"Brimful.Nothing", "x"}, {"Brimful.Extra", "E"}, {"Brimful.Box", "B"}})}),
        items));
    GameObject* go = stage->transform()->GetChild(0)->gameObject();
    EXPECT_EQ(go->GetComponent<Box>()->data, "B");
    EXPECT_EQ(go->GetComponent<Extra>()->data, "E");
    EXPECT_EQ(go->GetComponent<Box>()->GetStage(), stage);
    EXPECT_EQ(go->GetComponent<Extra>()->GetStage(), stage);
}

TEST_F(StageTest, WriteThenReadGivesBackNamesIdsPlacementsAndData) {
    LevelRecord a = Rec("Box", "first", {{"Brimful.Box", "{\"v\":1.5}"}}, {1.25f, -2.0f, 0.5f});
    a.rotation = Quaternion::FromZ(30.0f);
    a.scale = {2.0f, 0.5f, 1.0f};
    LevelRecord b = Rec("Pair", "", {{"Brimful.Box", "B"}, {"Brimful.Extra", "E"}});
    LevelRecord c = Rec("Plain", "plain");
    const std::vector<uint8_t> bytes = Level({a, b, c});
    // The components of the second record are listed in the order in which the template adds them,
    // so the written pairs can be compared directly.
    ASSERT_TRUE(stage->Deserialize(bytes, items));

    std::vector<uint8_t> written = stage->Serialize();
    Stage* other = MakeStage();
    ASSERT_TRUE(other->Deserialize(written, items));
    // A second round through another stage must give identical bytes; otherwise a level would
    // change a little with each save.
    EXPECT_EQ(other->Serialize(), written);

    auto back = Records(written);
    ASSERT_EQ(back.size(), 3u);
    EXPECT_EQ(back[0].templateName, "Box");
    EXPECT_EQ(back[0].id, "first");
    EXPECT_EQ(back[0].position, a.position);
    // The angle is worked out again from the quaternion, so it gets a tolerance, while position
    // and scale must come back exactly.
    EXPECT_NEAR(back[0].rotation.ZDegrees(), 30.0f, 1e-4f);
    EXPECT_EQ(back[0].scale, a.scale);
    EXPECT_EQ(back[0].components, a.components);
    EXPECT_EQ(back[1].components, b.components);
    EXPECT_EQ(back[2].templateName, "Plain");
    EXPECT_EQ(back[2].id, "plain");
    EXPECT_TRUE(back[2].components.empty());
}

// Starts with a Pair and a Box, then renames the Pair, switches the Box off and puts a new Box
// below the Pair. Two records remain: the Pair and the nested Box.
TEST_F(StageTest, WritingLeavesOutEmptyDataInactiveItemsAndCopySuffixes) {
    ASSERT_TRUE(
        stage->Deserialize(Level({Rec("Pair", "a", {{"Brimful.Box", "B"}}), Rec("Box", "off")}), items));
    GameObject* copy = stage->transform()->GetChild(0)->gameObject();
    copy->SetName("Pair (1)");
    stage->transform()->GetChild(1)->gameObject()->SetActive(false);
    // An item below another item is written too, placed relative to its parent.
    GameObject* nested = engine::Instantiate("Items/Box", copy->transform());
    // The written position must be this local one, since 0.5 is relative to the Pair and not to
    // the stage.
    nested->transform()->SetLocalPosition({0.5f, 0, 0});

    auto back = Records(stage->Serialize());
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0].templateName, "Pair");
    // Extra had no data, so only Box is counted.
    EXPECT_EQ(back[0].components, (std::vector<std::pair<std::string, std::string>>{{"Brimful.Box", "B"}}));
    EXPECT_EQ(back[1].templateName, "Box");
    EXPECT_EQ(back[1].position, (Vector3{0.5f, 0, 0}));
    EXPECT_TRUE(back[1].components.empty());
    // Serialize also changes the live object: the suffix is gone from its name afterwards, not
    // just from the record.
    EXPECT_EQ(copy->Name(), "Pair");
}

TEST_F(StageTest, ReadingAFileNameWithACopySuffixGivesTheBareName) {
    // Registered under the suffixed name so that the record's template name has a match as
    // written; the object made from it still ends up named Box.
    engine::Resources::Register("Items/Box (1)", [](GameObject& root) { root.AddComponent<Box>(); });
    ASSERT_TRUE(stage->Deserialize(Level({Rec("Box (1)", "", {{"Brimful.Box", "x"}})}), items));
    EXPECT_EQ(stage->transform()->GetChild(0)->gameObject()->Name(), "Box");
}

// Nothing will call Ready again for a late item, so SpawnItem runs OnStageReady itself. It comes
// before OnItemSpawned here, whereas in a load it comes after, once Ready runs.
TEST_F(StageTest, ItemsSpawnedAfterReadyGetOnStageReadyAtOnce) {
    stage->Initialize(flow);
    ASSERT_TRUE(stage->Deserialize({}, items));
    stage->Ready();
    gCalls.clear();
    Item* late = stage->SpawnItem(Rec("Box", "late", {{"Brimful.Box", "L"}}), items);
    ASSERT_NE(late, nullptr);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"Deserialize Box L", "OnValidate Box", "OnStageReady Box",
                                                "OnItemSpawned Box late"}));
    EXPECT_EQ(stage->FindItemByID("late"), late);
}

TEST_F(StageTest, FailuresEndTheLoadKeepWhatWasReadAndSkipLaterHooks) {
    const std::vector<uint8_t> good = Level({Rec("Box", "kept", {{"Brimful.Box", "K"}})});
    auto withBad = [&](const std::vector<uint8_t>& bad) {
        std::vector<uint8_t> b = good;
        b.insert(b.end(), bad.begin(), bad.end());
        return b;
    };
    std::vector<uint8_t> truncated = Level({Rec("Box", "cut")});
    // Takes 3 of the 4 count bytes away, so the strings and floats can be read and the record
    // breaks off in its last field.
    truncated.resize(truncated.size() - 3);
    // 0x40 promises 64 bytes of name and 3 follow.
    std::vector<uint8_t> overlong = {0x40, 'B', 'o', 'x'};
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        std::string error;
    };
    // The bad record starts right after the good one.
    const std::string at = "record 2 (from byte " + std::to_string(good.size()) + "): ";
    // The first three errors come from the bytes themselves and name the byte where the record
    // starts. The last three records are well formed and fail when the stage builds the item, so
    // those messages carry the record number alone.
    std::vector<Case> cases = {
        {"ends inside a record", withBad(truncated),
         "Cannot load the level: " + at + "the data ends inside the record"},
        {"length past the end", withBad(overlong),
         "Cannot load the level: " + at + "a string length of 64 bytes at byte " +
             std::to_string(good.size()) + " runs past the end (3 bytes left)"},
        {"repeated key", withBad(Level({Rec("Box", "", {{"Brimful.Box", "1"}, {"Brimful.Box", "2"}})})),
         "Cannot load the level: " + at + "the component key Brimful.Box is repeated"},
        {"not serializable", withBad(Level({Rec("Plain", "", {{"Brimful.Marker", "{}"}})})),
         "Cannot load the level: record 2: the component Brimful.Marker of Plain keeps no data"},
        {"unknown template", withBad(Level({Rec("Nowhere", "")})),
         "Cannot load the level: record 2: the template Nowhere gives no item"},
        {"data the item cannot read", withBad(Level({Rec("Box", "", {{"Brimful.Box", "throw"}})})),
         "Cannot load the level: record 2: the component Brimful.Box of Box cannot read its data: bad data"},
    };
    for (const Case& c : cases) {
        // Each case needs a fresh stage, as the item kept by the last one would answer the lookup
        // below. The call list is cleared after Initialize so that its first entry is the good
        // record's Deserialize.
        Stage* s = MakeStage();
        s->Initialize(flow);
        gCalls.clear();
        log_.Clear();
        EXPECT_FALSE(s->Deserialize(c.bytes, items)) << c.name;
        EXPECT_TRUE(log_.HasError(c.error)) << c.name << "\n"
                                            << (log_.Lines().empty() ? "" : log_.Lines().back().text);
        EXPECT_NE(s->FindItemByID("kept"), nullptr) << c.name;
        // A flow must not be told that a level is loaded when part of it is missing, even though
        // the items before the bad record stay.
        EXPECT_EQ(std::count(gCalls.begin(), gCalls.end(), "OnDeserialized"), 0) << c.name;
        EXPECT_EQ(gCalls.front(), "Deserialize Box K") << c.name;
    }
}

TEST_F(StageTest, FlowObjectGoesWithTheStage) {
    stage->Initialize(flow);
    // The raw pointer would look the same after the object is gone; the handle turns false. The
    // flow was created on an object of its own, so it is Initialize that ties its life to the
    // stage.
    engine::Handle<Flow> alive(flow);
    engine::DestroyImmediate(stage->gameObject());
    EXPECT_FALSE(alive);
}

namespace {

// A number format with "," as decimal separator, as some device locales have.
class CommaDecimal : public std::numpunct<char> {
protected:
    char do_decimal_point() const override { return ','; }
};

// Data kept as a number written and read with the process's number format.
class Number : public Item, public ISerializableItem {
public:
    BRIMFUL_COMPONENT(Number)
    double value = 0;
    // A new stream takes the global locale at that moment. With a comma as separator, reading 2.25
    // would stop at the dot and give 2.
    void Deserialize(const std::string& d) override { std::istringstream(d) >> value; }
    std::string Serialize() override {
        std::ostringstream os;
        os << value;
        return os.str();
    }
    void OnStageReady() override {}
    void OnValidate() override { Item::OnValidate(); }
};

}  // namespace

TEST_F(StageTest, NumbersUseADotWhateverTheLocale) {
    // A default-constructed locale is a copy of the current global one, kept so that the end of
    // the test can put it back.
    std::locale before;
    // The locale owns the facet and deletes it with its last copy, so there is no delete here.
    std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
    engine::Resources::Register("Items/Number", [](GameObject& root) { root.AddComponent<Number>(); });
    {
        std::ostringstream os;
        os << 1.5;
        ASSERT_EQ(os.str(), "1,5");  // the locale is in force before the first load
    }
    ASSERT_TRUE(stage->Deserialize(Level({Rec("Number", "n", {{"Brimful.Number", "2.25"}})}), items));
    // Getting 2.25 and not 2 shows that the stage had replaced the comma format before the item
    // read its data.
    EXPECT_EQ(static_cast<Number*>(stage->FindItemByID("n"))->value, 2.25);
    auto back = Records(stage->Serialize());
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].components[0].second, "2.25");
    // The change stays for the rest of the run.
    std::ostringstream os;
    os << 0.5;
    EXPECT_EQ(os.str(), "0.5");
    std::locale::global(before);
}
