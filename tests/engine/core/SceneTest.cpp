/*
 * Exercises templates, scene loading and unloading, and object lookup against a running engine.
 * Marker serves as the probe: it records the placement seen in Awake and can run a callback from
 * OnDestroy, which makes the order of engine events visible. Scenes are filled by registered
 * functions that run on load. Unloading is spread over frames, so tests step with Frames and keep
 * objects in handles, which test false once the object is gone.
 */
#include <memory>
#include <string>
#include <vector>

#include "EngineTest.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"

using namespace engine;

namespace {

using Strings = std::vector<std::string>;

struct Marker : Component {
    BRIMFUL_COMPONENT(Marker)
    explicit Marker(std::string n = "") : note(std::move(n)) {}
    // Samples the transform at this moment. If a copy were placed only after Awake, the unplaced
    // values would be kept here and the first test would fail.
    void Awake() override {
        awakePosition = transform()->Position();
        awakeZ = transform()->Rotation().ZDegrees();
    }
    // The callback is optional, and calling an empty std::function would throw.
    void OnDestroy() override {
        if (onDestroy) onDestroy();
    }
    std::string note;
    Vector3 awakePosition{};
    float awakeZ = 0.0f;
    // Runs during destruction, which can come after the test body has returned; what it captures
    // has to live that long.
    std::function<void()> onDestroy;
};

class SceneTest : public enginetest::EngineTest {};

// Checks each axis on its own, so a failure shows which one is off. The tolerance leaves room for
// float error from rotations.
void ExpectNear(Vector3 a, Vector3 b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}

TEST_F(SceneTest, TemplatesAreCopiedUnderAParentAtAWorldPlacement) {
    Resources::Register("Items/Glass", [](GameObject& root) {
        root.AddComponent<Marker>();
        GameObject::Create("Face", root.transform())->transform()->SetLocalPosition({0, 1, 0});
    });
    GameObject* parent = GameObject::Create("parent");
    // A moved and turned parent makes world and local values differ: a copy at world (3, 4, 0)
    // gets local position (4, 7, 0). Arguments taken as local values would put it at world (6, 3,
    // 0) instead.
    parent->transform()->SetPosition({10, 0, 0});
    parent->transform()->SetRotation(Quaternion::FromZ(90));

    GameObject* copy = Instantiate("Items/Glass", parent->transform(), {3, 4, 0}, Quaternion::FromZ(30));
    ASSERT_NE(copy, nullptr);
    // The copy is named after the last part of the template path.
    EXPECT_EQ(copy->Name(), "Glass");
    EXPECT_EQ(copy->transform()->Parent(), parent->transform());
    ExpectNear(copy->transform()->Position(), {3, 4, 0}, "world position");
    EXPECT_NEAR(copy->transform()->Rotation().ZDegrees(), 30.0f, 1e-3f);
    // Awake already saw the final placement.
    Marker* m = copy->GetComponent<Marker>();
    ExpectNear(m->awakePosition, {3, 4, 0}, "placement seen in Awake");
    EXPECT_NEAR(m->awakeZ, 30.0f, 1e-3f);
    // The copy's children come along, placed relative to it.
    ExpectNear(copy->transform()->Find("Face")->Position(), copy->transform()->TransformPoint({0, 1, 0}),
               "child");

    // Each copy is its own object; a copy without placement sits at the template's own.
    GameObject* second = Instantiate("Items/Glass");
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, copy);
    EXPECT_EQ(second->transform()->Parent(), nullptr);
    ExpectNear(second->transform()->Position(), {0, 0, 0}, "unplaced copy");

    // Bad lookups: an error line and no object.
    int before = E().ObjectCount();
    EXPECT_EQ(Instantiate("Items/Missing", nullptr, {1, 1, 0}, Quaternion()), nullptr);
    EXPECT_TRUE(log_.HasError("Template not found: Items/Missing"));
    EXPECT_EQ(Instantiate(Resources::Load("Items/Missing")), nullptr);
    EXPECT_TRUE(log_.HasError("Cannot instantiate an empty template"));
    EXPECT_EQ(E().ObjectCount(), before);
    EXPECT_FALSE(Resources::Exists("Items/Missing"));
    EXPECT_TRUE(Resources::Exists("Items/Glass"));
}

TEST_F(SceneTest, UnloadDestroysTheScenesObjectsAndSurvivorsStay) {
    // Handles rather than raw pointers, because objects are freed during the test and must still
    // be asked about afterwards.
    Handle<GameObject> inGame, survivor, survivorChild;
    // Shared with the marker: the scene loaded last is destroyed with the engine, after this body returns.
    auto destroyed = std::make_shared<int>(0);
    // Runs again on the second load and refills the handles. It refers to locals of this body, so
    // the scene must not be loaded after the body returns.
    E().RegisterScene("Game", [&](Scene&) {
        inGame = GameObject::Create("level");
        inGame->AddComponent<Marker>()->onDestroy = [destroyed] { ++*destroyed; };
        survivor = GameObject::Create("singleton");
        survivorChild = GameObject::Create("part", survivor->transform());
    });
    ASSERT_NE(E().LoadScene("Game"), nullptr);
    // Marking a child moves the whole root across.
    E().DontDestroyOnLoad(survivorChild.Get());
    EXPECT_TRUE(survivor->IsDontDestroyOnLoad());
    EXPECT_EQ(survivor->GetScene(), E().DontDestroyOnLoadScene());
    EXPECT_EQ(inGame->GetScene()->Name(), "Game");

    // The unload takes two frames: the first destroys the objects at its end, the second completes
    // the operation. Objects being gone therefore does not yet mean that the unload is done.
    auto op = E().UnloadSceneAsync("Game");
    EXPECT_FALSE(op->IsDone());
    EXPECT_TRUE(inGame);  // gone at the end of the frame, not before
    Frames(1);
    EXPECT_FALSE(inGame);
    EXPECT_EQ(*destroyed, 1);
    EXPECT_FALSE(op->IsDone());
    Frames(1);
    EXPECT_TRUE(op->IsDone());
    EXPECT_FALSE(op->Failed());
    EXPECT_TRUE(survivor);
    EXPECT_TRUE(survivorChild);
    EXPECT_EQ(survivorChild->transform()->Parent(), survivor->transform());

    // The scene loads again as new.
    ASSERT_NE(E().LoadScene("Game"), nullptr);
    EXPECT_TRUE(inGame);

    // An unknown scene gives an operation that is already done and marked as failed, so code that
    // waits for it to finish does not wait forever.
    auto bad = E().UnloadSceneAsync("Elsewhere");
    EXPECT_TRUE(bad->IsDone());
    EXPECT_TRUE(bad->Failed());
    EXPECT_TRUE(log_.HasError("Scene not loaded: Elsewhere"));
}

TEST_F(SceneTest, ObjectsMadeWhileTheActiveSceneUnloadsLandInALoadedScene) {
    // A dying object leaves an effect behind: it must not end up in the scene being freed.
    Handle<GameObject> effect;
    E().RegisterScene("Game", [&](Scene& scene) {
        // The crate dies during the unload and makes a new object at that point. The effect's own
        // marker has no callback, so its later destruction starts nothing further.
        GameObject::Create("crate")->AddComponent<Marker>()->onDestroy = [&] {
            effect = GameObject::Create("effect");
            effect->AddComponent<Marker>("effect");
        };
        E().SetActiveScene(&scene);
    });
    Scene* game = E().LoadScene("Game");
    ASSERT_NE(game, nullptr);
    E().SetActiveScene(game);
    // Confirms the setup: if Game were not the active scene here, the test could pass without
    // covering its case.
    ASSERT_EQ(E().ActiveScene(), game);
    auto op = E().UnloadSceneAsync("Game");
    Frames(3);
    EXPECT_TRUE(op->IsDone());
    ASSERT_TRUE(effect);
    ASSERT_NE(effect->GetScene(), nullptr);
    EXPECT_TRUE(effect->GetScene()->IsLoaded());
    EXPECT_NE(E().ActiveScene(), nullptr);
    // The crate's marker went with its scene, so the effect's marker is the only one left to find.
    EXPECT_EQ(E().FindObjectOfType<Marker>(), effect->GetComponent<Marker>());
}

TEST_F(SceneTest, FindObjectsOfTypeLooksThroughEveryLoadedScene) {
    E().RegisterScene("Game", [](Scene&) {
        GameObject::Create("in game")->AddComponent<Marker>("game");
        GameObject* off = GameObject::Create("off");
        off->AddComponent<Marker>("inactive");
        off->SetActive(false);
    });
    GameObject::Create("in default")->AddComponent<Marker>("default");
    GameObject* kept = GameObject::Create("kept");
    kept->AddComponent<Marker>("survivor");
    E().DontDestroyOnLoad(kept);
    GameObject* dying = GameObject::Create("dying");
    dying->AddComponent<Marker>("dying");
    E().LoadScene("Game");
    Destroy(dying);  // still found until the end of the frame

    auto notes = [&](bool includeInactive) {
        Strings out;
        for (Marker* m : E().FindObjectsOfType<Marker>(includeInactive))
            out.push_back(m->note);
        return out;
    };
    // Results come grouped by scene, not by age: "survivor" was made after "default" but is listed
    // first, and "game" comes last with the scene loaded last.
    EXPECT_EQ(notes(false), (Strings{"survivor", "default", "dying", "game"}));
    Frames(1);
    EXPECT_EQ(notes(false), (Strings{"survivor", "default", "game"}));
    EXPECT_EQ(notes(true), (Strings{"survivor", "default", "game", "inactive"}));
    EXPECT_EQ(E().FindObjectOfType<Marker>()->note, "survivor");
    // The default scene, Game and the scene that holds the survivors.
    EXPECT_EQ(E().LoadedScenes().size(), 3u);
}

TEST_F(SceneTest, WalkingTheObjectsWhileDestroyingThemAtOnce) {
    GameObject* a = GameObject::Create("a");
    GameObject::Create("a child", a->transform());
    GameObject* b = GameObject::Create("b");
    GameObject::Create("b child", b->transform());
    GameObject::Create("c");
    Strings seen;
    // The callback destroys objects the walk has yet to reach. Both children go with their
    // parents, b is gone before its turn, and the object made on the way is not visited in this
    // walk, so only a and c are seen.
    E().ForEachObject([&](GameObject* g) {
        // The name is read before the branch below, since g must not be touched once it has been
        // destroyed.
        seen.push_back(g->Name());
        if (g->Name() == "a") {
            DestroyImmediate(b);
            DestroyImmediate(g);
            GameObject::Create("made on the way");
        }
    });
    EXPECT_EQ(seen, (Strings{"a", "c"}));
    // Five objects at the start, one made and four destroyed leave c and the new one.
    EXPECT_EQ(E().ObjectCount(), 2);
}

}  // namespace
