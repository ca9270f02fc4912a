#include <string>
#include <vector>

#include "EngineTest.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

using namespace engine;

namespace {

std::vector<std::string> gCalls;

class Recorder : public Component {
public:
    BRIMFUL_COMPONENT(Recorder)
    explicit Recorder(std::string tag = "R") : tag_(std::move(tag)) {}
    void Awake() override { gCalls.push_back(tag_ + ".Awake"); }
    void OnEnable() override { gCalls.push_back(tag_ + ".OnEnable"); }
    void Start() override { gCalls.push_back(tag_ + ".Start"); }
    void FixedUpdate() override { gCalls.push_back(tag_ + ".FixedUpdate"); }
    void Update() override { gCalls.push_back(tag_ + ".Update"); }
    void LateUpdate() override { gCalls.push_back(tag_ + ".LateUpdate"); }
    void OnDisable() override { gCalls.push_back(tag_ + ".OnDisable"); }
    void OnDestroy() override { gCalls.push_back(tag_ + ".OnDestroy"); }
    std::string tag_;
};

class LifecycleTest : public enginetest::EngineTest {
protected:
    LifecycleTest() { gCalls.clear(); }
};

TEST_F(LifecycleTest, HooksRunInOrder) {
    struct Case {
        const char* name;
        std::function<void(GameObject*)> act;
        std::vector<std::string> expected;
    };
    std::vector<Case> cases = {
        {"add to active object", [](GameObject*) {}, {"R.Awake", "R.OnEnable"}},
        {"first frame",
         [&](GameObject*) { Frames(1); },
         {"R.Awake", "R.OnEnable", "R.Start", "R.FixedUpdate", "R.Update", "R.LateUpdate"}},
        {"deactivate", [](GameObject* g) { g->SetActive(false); }, {"R.Awake", "R.OnEnable", "R.OnDisable"}},
        {"destroy is deferred",
         [&](GameObject* g) {
             Destroy(g);
             gCalls.push_back("after Destroy");
             Frames(1);
         },
         {"R.Awake", "R.OnEnable", "after Destroy", "R.Start", "R.FixedUpdate", "R.Update", "R.LateUpdate",
          "R.OnDisable", "R.OnDestroy"}},
        {"disable component before start",
         [&](GameObject* g) {
             g->GetComponent<Recorder>()->SetEnabled(false);
             Frames(1);
             g->GetComponent<Recorder>()->SetEnabled(true);
         },
         {"R.Awake", "R.OnEnable", "R.OnDisable", "R.OnEnable"}},
    };
    for (auto& c : cases) {
        gCalls.clear();
        GameObject* g = GameObject::Create("obj");
        g->AddComponent<Recorder>();
        c.act(g);
        EXPECT_EQ(gCalls, c.expected) << c.name;
        DestroyImmediate(g);
    }
}

TEST_F(LifecycleTest, InactiveObjectWakesOnlyWhenActivated) {
    GameObject* parent = GameObject::Create("parent");
    parent->SetActive(false);
    GameObject* child = GameObject::Create("child", parent->transform());
    child->AddComponent<Recorder>("C");
    EXPECT_TRUE(gCalls.empty());
    EXPECT_FALSE(child->ActiveInHierarchy());
    parent->SetActive(true);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"C.Awake", "C.OnEnable"}));
}

TEST_F(LifecycleTest, TemplateComponentsWakeAfterTheWholeCopyIsBuilt) {
    struct Peer : Component {
        BRIMFUL_COMPONENT(Peer)
        void Awake() override { sawRecorder = GetComponentInChildren<Recorder>() != nullptr; }
        bool sawRecorder = false;
    };
    Resources::Register("Items/Thing", [](GameObject& root) {
        root.AddComponent<Peer>();
        GameObject* c = GameObject::Create("Child", root.transform());
        c->AddComponent<Recorder>("child");
    });
    GameObject* go = Instantiate("Items/Thing");
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(go->Name(), "Thing");
    EXPECT_TRUE(go->GetComponent<Peer>()->sawRecorder);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"child.Awake", "child.OnEnable"}));

    EXPECT_EQ(Instantiate("Items/Missing"), nullptr);
    EXPECT_TRUE(log_.HasError("Template not found: Items/Missing"));
}

TEST_F(LifecycleTest, HandlesReadAsNoneAfterDestroy) {
    GameObject* g = GameObject::Create("obj");
    Handle<GameObject> hg(g);
    Handle<Recorder> hr(g->AddComponent<Recorder>());
    Destroy(g);
    EXPECT_TRUE(hg);  // still there until the end of the frame
    Frames(1);
    EXPECT_FALSE(hg);
    EXPECT_FALSE(hr);
    EXPECT_EQ(hr.Get(), nullptr);
}

TEST_F(LifecycleTest, CreatingAndDestroyingDuringUpdateIsSafe) {
    struct Spawner : Component {
        BRIMFUL_COMPONENT(Spawner)
        void Update() override {
            GameObject* g = GameObject::Create("spawned");
            g->AddComponent<Recorder>("S");
            DestroyImmediate(g);
            Destroy(gameObject());
        }
    };
    GameObject* g = GameObject::Create("spawner");
    g->AddComponent<Spawner>();
    Frames(2);
    EXPECT_EQ(E().ObjectCount(), 0);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"S.Awake", "S.OnEnable", "S.OnDisable", "S.OnDestroy"}));
}

TEST_F(LifecycleTest, LookupsByTypeAndName) {
    GameObject* root = GameObject::Create("root");
    GameObject* a = GameObject::Create("a", root->transform());
    GameObject* b = GameObject::Create("b", a->transform());
    b->AddComponent<Recorder>("deep");
    b->SetActive(false);
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(), nullptr);
    EXPECT_NE(root->GetComponentInChildren<Recorder>(true), nullptr);
    EXPECT_EQ(b->GetComponentByTypeName("Brimful.Recorder"), b->GetComponent<Recorder>());
    EXPECT_EQ(b->GetComponentByTypeName("Recorder"), nullptr);
    EXPECT_EQ(root->transform()->Find("a/b"), b->transform());
    EXPECT_EQ(E().FindObjectOfType<Recorder>(), nullptr);
    EXPECT_NE(E().FindObjectOfType<Recorder>(true), nullptr);
}

TEST_F(LifecycleTest, ScenesLoadAdditivelyAndUnloadOnALaterFrame) {
    E().RegisterScene("Game", [](Scene&) { GameObject::Create("inGame")->AddComponent<Recorder>("G"); });
    auto load = E().LoadSceneAsync("Game");
    EXPECT_FALSE(load->IsDone());
    Frames(1);
    EXPECT_TRUE(load->IsDone());
    ASSERT_NE(E().GetSceneByName("Game"), nullptr);
    EXPECT_EQ(E().GetSceneByName("Game")->Roots().size(), 1u);

    GameObject* keeper = GameObject::Create("keeper");
    E().DontDestroyOnLoad(keeper);
    auto unload = E().UnloadSceneAsync("Game");
    Frames(1);
    EXPECT_FALSE(unload->IsDone());
    EXPECT_EQ(E().GetSceneByName("Game"), nullptr);
    Frames(1);
    EXPECT_TRUE(unload->IsDone());
    EXPECT_TRUE(keeper->IsDontDestroyOnLoad());

    auto bad = E().LoadSceneAsync("Nope");
    EXPECT_TRUE(bad->IsDone());
    EXPECT_TRUE(bad->Failed());
    EXPECT_TRUE(log_.HasError("Scene not found: Nope"));
}

}  // namespace
