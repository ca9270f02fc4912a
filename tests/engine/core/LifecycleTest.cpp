/*
 * Pins down when component hooks run, by letting recorders append a line to one shared list and
 * comparing that list with the exact sequence expected. The tests build objects, switch them on
 * and off, destroy them at once or at the end of a frame, and run frames in between. Templates and
 * scenes are registered as builder functions first and then asked for by name. The fixture empties
 * the list before each test, and many tests empty it again after their setup, so that only the
 * calls under test remain.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "EngineTest.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/TypeNames.h"

using namespace engine;

namespace {

// One list for all recorders, so the order of calls between different objects can be checked as
// well as the order within one.
std::vector<std::string> gCalls;

// Appends its tag and the hook's name for each hook the engine calls. The tag tells several
// recorders in one test apart; a test with a single recorder can leave it at "R".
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

// Each case acts on a fresh active object with one Recorder. That is why every expected list
// starts with Awake and OnEnable: both run inside AddComponent, before the case does anything.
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
             // Destroy only marks the object. It still gets a whole frame, its first Start
             // included, and OnDisable and OnDestroy follow at the end of that frame.
             Destroy(g);
             gCalls.push_back("after Destroy");
             Frames(1);
         },
         {"R.Awake", "R.OnEnable", "after Destroy", "R.Start", "R.FixedUpdate", "R.Update", "R.LateUpdate",
          "R.OnDisable", "R.OnDestroy"}},
        {"disable component before start",
         [&](GameObject* g) {
             // The frame passes while the component is off, so it gets no Start. Switching it on
             // again calls OnEnable at once, but Start would need another frame.
             g->GetComponent<Recorder>()->SetEnabled(false);
             Frames(1);
             g->GetComponent<Recorder>()->SetEnabled(true);
         },
         {"R.Awake", "R.OnEnable", "R.OnDisable", "R.OnEnable"}},
        {"Awake and Start run once",
         [&](GameObject*) { Frames(2); },
         {"R.Awake", "R.OnEnable", "R.Start", "R.FixedUpdate", "R.Update", "R.LateUpdate", "R.FixedUpdate",
          "R.Update", "R.LateUpdate"}},
        {"reactivate after start",
         [&](GameObject* g) {
             // Start has already run here, so reactivating repeats OnEnable but not Start.
             Frames(1);
             g->SetActive(false);
             g->SetActive(true);
             Frames(1);
         },
         {"R.Awake", "R.OnEnable", "R.Start", "R.FixedUpdate", "R.Update", "R.LateUpdate", "R.OnDisable",
          "R.OnEnable", "R.FixedUpdate", "R.Update", "R.LateUpdate"}},
        {"disabled before start, started when enabled",
         [&](GameObject* g) {
             // The same steps as the earlier case with one more frame: the Start that was held
             // back runs then, just before the first FixedUpdate.
             g->GetComponent<Recorder>()->SetEnabled(false);
             Frames(1);
             g->GetComponent<Recorder>()->SetEnabled(true);
             Frames(1);
         },
         {"R.Awake", "R.OnEnable", "R.OnDisable", "R.OnEnable", "R.Start", "R.FixedUpdate", "R.Update",
          "R.LateUpdate"}},
        {"destroy immediately",
         [](GameObject* g) { DestroyImmediate(g); },
         {"R.Awake", "R.OnEnable", "R.OnDisable", "R.OnDestroy"}},
        {"destroy the component alone",
         [&](GameObject* g) {
             // The component goes at the end of the first frame, and the second frame must add no
             // calls for it. The object itself stays, so it can still be asked for the component.
             Destroy(g->GetComponent<Recorder>());
             Frames(2);
             gCalls.push_back(g->GetComponent<Recorder>() ? "still there" : "gone");
         },
         {"R.Awake", "R.OnEnable", "R.Start", "R.FixedUpdate", "R.Update", "R.LateUpdate", "R.OnDisable",
          "R.OnDestroy", "gone"}},
    };
    for (auto& c : cases) {
        gCalls.clear();
        // A handle rather than a plain pointer, because some cases destroy the object and the
        // cleanup below must be able to tell.
        Handle<GameObject> g = GameObject::Create("obj");
        g->AddComponent<Recorder>();
        c.act(g.Get());
        // Compared before the cleanup, since DestroyImmediate would add OnDisable and OnDestroy to
        // the list.
        EXPECT_EQ(gCalls, c.expected) << c.name;
        if (g) DestroyImmediate(g.Get());
    }
}

// Per-frame hooks reach every component whose type overrides them, whether the override is its own, a
// base's or out of reach, in the order the components went live; those that override none cost nothing.
TEST_F(LifecycleTest, PerFrameHooksReachEveryOverrideInLiveOrder) {
    // Its override is private, so the engine has to find and call it without naming it from
    // outside the class.
    struct UpdateOnly : Component {
        BRIMFUL_COMPONENT(UpdateOnly)

    private:
        void Update() override { gCalls.push_back("U.Update"); }
    };
    // Overrides no hook itself; its calls come from Recorder's overrides under the tag "I".
    struct Inherits : Recorder {
        BRIMFUL_COMPONENT(Inherits)
        Inherits() : Recorder("I") {}
    };
    struct Idle : Component {
        BRIMFUL_COMPONENT(Idle)
    };
    GameObject* g = GameObject::Create("obj");
    g->AddComponent<Idle>();
    auto* first = g->AddComponent<Recorder>("A");
    g->AddComponent<UpdateOnly>();
    g->AddComponent<Inherits>();
    // The first frame uses up the Start calls, so the next one shows the per-frame hooks alone.
    Frames(1);
    gCalls.clear();
    Frames(1);
    // Hooks run pass by pass: every FixedUpdate, then every Update, then every LateUpdate. U shows
    // up in the Update pass only, between A and I, as it was added between them.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"A.FixedUpdate", "I.FixedUpdate", "A.Update", "U.Update",
                                                "I.Update", "A.LateUpdate", "I.LateUpdate"}));
    // Switched off and on again, the first goes last in every hook, as it does in the live list.
    gCalls.clear();
    first->SetEnabled(false);
    first->SetEnabled(true);
    Frames(1);
    EXPECT_EQ(gCalls,
              (std::vector<std::string>{"A.OnDisable", "A.OnEnable", "I.FixedUpdate", "A.FixedUpdate",
                                        "U.Update", "I.Update", "A.Update", "I.LateUpdate", "A.LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveObjectWakesOnlyWhenActivated) {
    GameObject* parent = GameObject::Create("parent");
    parent->SetActive(false);
    // The child is switched on itself, but its parent is off, so its recorder must not wake when
    // it is added.
    GameObject* child = GameObject::Create("child", parent->transform());
    child->AddComponent<Recorder>("C");
    EXPECT_TRUE(gCalls.empty());
    EXPECT_FALSE(child->ActiveInHierarchy());
    parent->SetActive(true);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"C.Awake", "C.OnEnable"}));

    // Switching the parent reaches only the part of its subtree that is switched on itself.
    GameObject* off = GameObject::Create("off", parent->transform());
    off->AddComponent<Recorder>("Off");
    off->SetActive(false);
    GameObject* grandchild = GameObject::Create("grandchild", child->transform());
    grandchild->AddComponent<Recorder>("G");
    gCalls.clear();
    parent->SetActive(false);
    parent->SetActive(true);
    // Parents come before children both on the way off and on the way on. "Off" is missing because
    // that object was switched off itself, so the parent's switch changes nothing for it.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"C.OnDisable", "G.OnDisable", "C.OnEnable", "G.OnEnable"}));
    EXPECT_FALSE(off->ActiveInHierarchy());

    // One that never woke gets no OnDisable or OnDestroy either.
    gCalls.clear();
    GameObject* sleeper = GameObject::Create("sleeper");
    sleeper->SetActive(false);
    sleeper->AddComponent<Recorder>("S");
    DestroyImmediate(sleeper);
    EXPECT_TRUE(gCalls.empty());
}

TEST_F(LifecycleTest, TemplateComponentsWakeAfterTheWholeCopyIsBuilt) {
    // Looks for a Recorder that the builder adds only after this component. If Awake ran inside
    // AddComponent, as it does on an ordinary active object, it would find nothing.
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
    // The copy is named after the last part of the template's path: "Items/Thing" gives "Thing".
    EXPECT_EQ(go->Name(), "Thing");
    EXPECT_TRUE(go->GetComponent<Peer>()->sawRecorder);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"child.Awake", "child.OnEnable"}));

    // An unknown template gives null and a logged error, so callers have to check the result.
    EXPECT_EQ(Instantiate("Items/Missing"), nullptr);
    EXPECT_TRUE(log_.HasError("Template not found: Items/Missing"));
}

TEST_F(LifecycleTest, HandlesReadAsNoneAfterDestroy) {
    GameObject* g = GameObject::Create("obj");
    Handle<GameObject> hg(g);
    // A handle to a component must empty as well when the object that owns it is destroyed.
    Handle<Recorder> hr(g->AddComponent<Recorder>());
    Destroy(g);
    EXPECT_TRUE(hg);  // still there until the end of the frame
    Frames(1);
    EXPECT_FALSE(hg);
    EXPECT_FALSE(hr);
    EXPECT_EQ(hr.Get(), nullptr);
}

TEST_F(LifecycleTest, CreatingAndDestroyingDuringUpdateIsSafe) {
    // Creates and destroys an object while the engine is in the middle of its Update pass, then
    // marks its own object, so it gets a single Update.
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
    // The second frame would add four more calls if the spawner had survived the first.
    Frames(2);
    EXPECT_EQ(E().ObjectCount(), 0);
    // No Start or Update for "S": it is gone before any later pass could reach it.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"S.Awake", "S.OnEnable", "S.OnDisable", "S.OnDestroy"}));
}

TEST_F(LifecycleTest, DestroyingOthersDuringAPassSkipsTheirHooksAtOnce) {
    // The first component's Update destroys the second object at once and the third at the end of the
    // frame: the second gets no Update or LateUpdate, the third finishes its frame.
    struct Killer : Component {
        BRIMFUL_COMPONENT(Killer)
        void Update() override {
            DestroyImmediate(now.Get());
            Destroy(later.Get());
            Destroy(later.Get());  // twice is harmless
        }
        // Handles, so that a target that has been destroyed reads as null instead of as a dangling
        // pointer.
        Handle<GameObject> now, later;
    };
    // Created first, so its Update runs before those of the other two. The test depends on this
    // order.
    Killer* k = GameObject::Create("killer")->AddComponent<Killer>();
    GameObject* now = GameObject::Create("now");
    now->AddComponent<Recorder>("N");
    GameObject* later = GameObject::Create("later");
    later->AddComponent<Recorder>("L");
    k->now = now;
    k->later = later;
    gCalls.clear();
    Frames(1);
    // Both get FixedUpdate, as that pass comes before any Update. N's end then falls inside the
    // Update pass, ahead of L.Update, while L's comes after its LateUpdate.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"N.Start", "L.Start", "N.FixedUpdate", "L.FixedUpdate",
                                                "N.OnDisable", "N.OnDestroy", "L.Update", "L.LateUpdate",
                                                "L.OnDisable", "L.OnDestroy"}));
    EXPECT_EQ(E().ObjectCount(), 1);
}

TEST_F(LifecycleTest, ComponentsAddedDuringAFrameStartOnTheNext) {
    struct Adder : Component {
        BRIMFUL_COMPONENT(Adder)
        void Update() override {
            // Without the check a new object would appear in every frame, and the second list
            // would hold more than one recorder's calls.
            if (!added) added = GameObject::Create("late")->AddComponent<Recorder>("late");
        }
        Recorder* added = nullptr;
    };
    GameObject::Create("adder")->AddComponent<Adder>();
    Frames(1);
    // Awake and OnEnable run at once inside AddComponent. Start and the per-frame hooks wait for
    // the next frame; even the LateUpdate still to come in this one is skipped.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"late.Awake", "late.OnEnable"}));
    Frames(1);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"late.Awake", "late.OnEnable", "late.Start",
                                                "late.FixedUpdate", "late.Update", "late.LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyCallbacksThatReshapeTheTreeLeaveNothingBehind) {
    // OnDestroy hangs a new child under the dying object and spawns a root object (a leftover effect);
    // OnDisable of a dying child moves it out to the scene's roots.
    struct HangsChild : Component {
        BRIMFUL_COMPONENT(HangsChild)
        void OnDestroy() override {
            // This child is hung under an object already being destroyed, so it must go with it
            // and never wake. The object created on the next line has no parent and must survive.
            GameObject::Create("late child", transform())->AddComponent<Recorder>("late child");
            GameObject::Create("effect")->AddComponent<Recorder>("effect");
        }
    };
    struct Escapes : Component {
        // Leaves the dying parent in the middle of the destruction; it must be destroyed all the
        // same.
        BRIMFUL_COMPONENT(Escapes)
        void OnDisable() override { transform()->SetParent(nullptr); }
    };
    GameObject* p = GameObject::Create("p");
    p->AddComponent<HangsChild>();
    GameObject* c = GameObject::Create("c", p->transform());
    c->AddComponent<Escapes>();
    Handle<GameObject> hc(c);
    gCalls.clear();
    DestroyImmediate(p);
    EXPECT_FALSE(hc);
    std::vector<std::string> left;
    // The true argument takes in inactive objects, so a leftover that is merely switched off would
    // be listed too.
    E().ForEachObject([&](GameObject* g) { left.push_back(g->Name()); }, true);
    EXPECT_EQ(left, std::vector<std::string>{"effect"});
    EXPECT_EQ(E().ObjectCount(), 1);
    // Only the effect woke; an entry from "late child" would mean that a component on a dying
    // object had been woken.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"effect.Awake", "effect.OnEnable"}));
    Frames(2);
    EXPECT_EQ(E().ObjectCount(), 1);
}

TEST_F(LifecycleTest, BuildersMayTouchLiveObjectsOutsideWhatTheyBuild) {
    // A scene builder that adds to a surviving object, switches another back on and puts a template copy
    // under a live parent: all of those wake once the scene is built.
    GameObject* keeper = GameObject::Create("keeper");
    GameObject* sleeping = GameObject::Create("sleeping");
    sleeping->AddComponent<Recorder>("sleeping");
    // This one has already been awake, so switching it back on later gives OnEnable alone.
    sleeping->SetActive(false);
    Resources::Register("Items/Part", [](GameObject& root) { root.AddComponent<Recorder>("part"); });
    // The builder holds plain pointers to two objects from outside the scene, so both have to be
    // alive when LoadScene runs it.
    E().RegisterScene("Level", [keeper, sleeping](Scene&) {
        keeper->AddComponent<Recorder>("keeper");
        sleeping->SetActive(true);
        Instantiate("Items/Part", keeper->transform());
        GameObject::Create("own")->AddComponent<Recorder>("own");
    });
    gCalls.clear();
    ASSERT_NE(E().LoadScene("Level"), nullptr);
    std::vector<std::string> woke = gCalls;
    // Sorted because the order in which these objects wake is not under test, only that each wakes
    // exactly once.
    std::sort(woke.begin(), woke.end());
    EXPECT_EQ(woke, (std::vector<std::string>{"keeper.Awake", "keeper.OnEnable", "own.Awake", "own.OnEnable",
                                              "part.Awake", "part.OnEnable", "sleeping.OnEnable"}));
    EXPECT_EQ(E().LoadScene("Nowhere"), nullptr);
    EXPECT_TRUE(log_.HasError("Scene not found: Nowhere"));
}

TEST_F(LifecycleTest, HooksMayDestroyTheirOwnObjectOrASiblingAtOnce) {
    // A second copy of a one-of-a-kind object removes itself in Awake; a component tidying up in
    // OnDisable removes its sibling at once. Each hook runs once, nothing is touched after it is freed.
    struct Unique : Component {
        BRIMFUL_COMPONENT(Unique)
        void Awake() override {
            gCalls.push_back("Unique.Awake");
            // The count includes this object itself. The first copy finds no other and stays; the
            // second finds two and removes itself before its siblings wake.
            if (FindCount() > 1) DestroyImmediate(gameObject());
        }
        int FindCount() const {
            return static_cast<int>(Engine::Current().FindObjectsOfType<Unique>().size());
        }
    };
    struct DropsSibling : Component {
        BRIMFUL_COMPONENT(DropsSibling)
        void Awake() override {
            // The sibling before it goes at once: the one after it must still wake.
            DestroyImmediate(gameObject()->GetComponent<Recorder>());
        }
        // Takes the last recorder on the object, so there must be at least one left when this
        // runs.
        void OnDisable() override { DestroyImmediate(gameObject()->GetComponents<Recorder>().back()); }
    };
    Resources::Register("Singletons/Unique", [](GameObject& root) {
        root.AddComponent<Unique>();
        root.AddComponent<Recorder>("after");
        GameObject::Create("child", root.transform())->AddComponent<Recorder>("child");
    });
    GameObject* first = Instantiate("Singletons/Unique");
    ASSERT_NE(first, nullptr);
    gCalls.clear();
    int before = E().ObjectCount();
    // The copy destroyed itself while waking, so Instantiate returns null rather than a pointer to
    // a freed object.
    EXPECT_EQ(Instantiate("Singletons/Unique"), nullptr);
    // The recorders on the second copy and on its child never woke, so they get no OnDisable or
    // OnDestroy either.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"Unique.Awake"}));
    EXPECT_EQ(E().ObjectCount(), before);

    GameObject* holder = GameObject::Create("holder");
    // Kept inactive while it is filled, so that all four components wake in one pass. On an active
    // object DropsSibling would wake inside AddComponent, before the later recorders exist.
    holder->SetActive(false);
    holder->AddComponent<Recorder>("first");
    holder->AddComponent<DropsSibling>();
    holder->AddComponent<Recorder>("second");
    holder->AddComponent<Recorder>("third");
    gCalls.clear();
    holder->SetActive(true);
    // "first" is fully awake when DropsSibling removes it, so it gets all four calls. Removing an
    // entry in front of the current one must not make the pass skip "second".
    EXPECT_EQ(gCalls,
              (std::vector<std::string>{"first.Awake", "first.OnEnable", "first.OnDisable", "first.OnDestroy",
                                        "second.Awake", "second.OnEnable", "third.Awake", "third.OnEnable"}));
    gCalls.clear();
    DestroyImmediate(holder);
    // DropsSibling is switched off before "second" and removes "third" there and then. So "third"
    // ends first, and the pass must not visit it again.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"third.OnDisable", "third.OnDestroy", "second.OnDisable",
                                                "second.OnDestroy"}));
    // One more frame, so that any reference still held to the freed components would be used here.
    Frames(1);
}

TEST_F(LifecycleTest, LookupsByTypeAndName) {
    GameObject* root = GameObject::Create("root");
    GameObject* a = GameObject::Create("a", root->transform());
    GameObject* b = GameObject::Create("b", a->transform());
    b->AddComponent<Recorder>("deep");
    b->SetActive(false);
    // By default the search passes over inactive objects, and b is switched off; passing true
    // includes it.
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(), nullptr);
    EXPECT_NE(root->GetComponentInChildren<Recorder>(true), nullptr);
    // Qualified names carry the prefix the application sets; without one they are the class names.
    TypeNames::SetPrefix("Game.");
    // The name has to match the prefix and the class name together, so with "Game." set neither
    // the bare name nor another prefix finds anything.
    EXPECT_EQ(b->GetComponentByTypeName("Game.Recorder"), b->GetComponent<Recorder>());
    EXPECT_EQ(b->GetComponentByTypeName("Recorder"), nullptr);
    EXPECT_EQ(b->GetComponentByTypeName("Other.Recorder"), nullptr);
    TypeNames::SetPrefix("");
    EXPECT_EQ(b->GetComponentByTypeName("Recorder"), b->GetComponent<Recorder>());
    EXPECT_EQ(b->GetComponentByTypeName("Game.Recorder"), nullptr);
    // The path is relative to the object asked, one name per level. It finds b although b is
    // inactive.
    EXPECT_EQ(root->transform()->Find("a/b"), b->transform());
    EXPECT_EQ(E().FindObjectOfType<Recorder>(), nullptr);
    EXPECT_NE(E().FindObjectOfType<Recorder>(true), nullptr);
}

TEST_F(LifecycleTest, LookupsInParentsAndChildren) {
    TypeNames::SetPrefix("Game.");
    // An interface found through any component that has it, in sibling order, inactive ones only on
    // request; parents are searched from the object itself upwards.
    struct Pourable {
        virtual ~Pourable() = default;
    };
    struct Pipe : Component, Pourable {
        BRIMFUL_COMPONENT(Pipe)
        explicit Pipe(std::string n) : name(std::move(n)) {}
        std::string name;
    };
    GameObject* root = GameObject::Create("root");
    root->AddComponent<Pipe>("root pipe");
    GameObject* a = GameObject::Create("a", root->transform());
    a->AddComponent<Pipe>("a pipe");
    GameObject* off = GameObject::Create("off", a->transform());
    off->AddComponent<Pipe>("off pipe");
    off->SetActive(false);
    GameObject* b = GameObject::Create("b", root->transform());
    b->AddComponent<Recorder>("b");
    b->AddComponent<Pipe>("b pipe");

    auto names = [](const std::vector<Pipe*>& pipes) {
        std::vector<std::string> out;
        for (Pipe* p : pipes)
            out.push_back(p->name);
        return out;
    };
    // Depth first: an object comes before its children, and a's whole branch before b. That is why
    // "off pipe" lands between "a pipe" and "b pipe" in the second list.
    EXPECT_EQ(names(root->GetComponentsInChildren<Pipe>()),
              (std::vector<std::string>{"root pipe", "a pipe", "b pipe"}));
    EXPECT_EQ(names(root->GetComponentsInChildren<Pipe>(true)),
              (std::vector<std::string>{"root pipe", "a pipe", "off pipe", "b pipe"}));
    EXPECT_EQ(dynamic_cast<Pipe*>(b->GetComponent<Pourable>())->name, "b pipe");
    // The only Recorder sits on b, which is in another branch; the search goes straight up through
    // a to root and finds none.
    EXPECT_EQ(off->GetComponentInParent<Recorder>(), nullptr);
    // The object's own component counts first, even though the object is switched off. To get the
    // parent's pipe the search has to start at the parent, as done two lines below.
    EXPECT_EQ(off->GetComponentInParent<Pipe>()->name, "off pipe");
    EXPECT_EQ(a->GetComponentInParent<Pipe>()->name, "a pipe");
    EXPECT_EQ(off->transform()->Parent()->gameObject()->GetComponentInParent<Pipe>()->name, "a pipe");
    EXPECT_EQ(b->GetComponentByTypeName("Game.Pipe"), b->GetComponent<Pipe>());
    EXPECT_EQ(b->GetComponentByTypeName("Game.Recorder"), b->GetComponent<Recorder>());
    // A component on its way out is no longer found.
    DestroyImmediate(b->GetComponent<Pipe>());
    EXPECT_EQ(b->GetComponentByTypeName("Game.Pipe"), nullptr);
    EXPECT_EQ(b->GetComponent<Pourable>(), nullptr);
}

TEST_F(LifecycleTest, ScenesLoadAdditivelyAndUnloadOnALaterFrame) {
    E().RegisterScene("Game", [](Scene&) { GameObject::Create("inGame")->AddComponent<Recorder>("G"); });
    auto load = E().LoadSceneAsync("Game");
    // The call only queues the load; the scene is built during the next frame, so the caller has
    // to keep the operation and ask it.
    EXPECT_FALSE(load->IsDone());
    Frames(1);
    EXPECT_TRUE(load->IsDone());
    ASSERT_NE(E().GetSceneByName("Game"), nullptr);
    EXPECT_EQ(E().GetSceneByName("Game")->Roots().size(), 1u);

    GameObject* keeper = GameObject::Create("keeper");
    E().DontDestroyOnLoad(keeper);
    auto unload = E().UnloadSceneAsync("Game");
    Frames(1);
    // Unloading takes two frames here: after the first the scene can no longer be found by name,
    // and only after the second does the operation report that it is done.
    EXPECT_FALSE(unload->IsDone());
    EXPECT_EQ(E().GetSceneByName("Game"), nullptr);
    Frames(1);
    EXPECT_TRUE(unload->IsDone());
    EXPECT_TRUE(keeper->IsDontDestroyOnLoad());

    auto bad = E().LoadSceneAsync("Nope");
    // A load that cannot start is done at once, without a frame. Code that waits for IsDone must
    // also ask Failed before it uses the scene.
    EXPECT_TRUE(bad->IsDone());
    EXPECT_TRUE(bad->Failed());
    EXPECT_TRUE(log_.HasError("Scene not found: Nope"));
}

}  // namespace
