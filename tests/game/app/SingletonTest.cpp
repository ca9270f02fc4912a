/*
 * Checks how the two singleton bases find, create and keep their instance. The Singleton services
 * are claimed by a scene object, copied from a registered template or made from nothing, and
 * outlive scene unloads. The SceneSingleton controller comes from its scene and goes with it.
 * SceneWith registers scenes whose objects carry the component under test, and object names tell
 * which one became the instance.
 */
#include <string>
#include <vector>

#include "EngineTest.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeNames.h"
#include "game/level/Global.h"
#include "game/util/SceneSingleton.h"
#include "game/util/Singleton.h"

using namespace engine;

namespace brimful {

class PlainService : public Singleton<PlainService> {
public:
    BRIMFUL_COMPONENT(PlainService)
};

class TemplatedService : public Singleton<TemplatedService> {
public:
    BRIMFUL_COMPONENT(TemplatedService)
    int setting = 0;
};

class SceneController : public SceneSingleton<SceneController> {
public:
    BRIMFUL_COMPONENT(SceneController)
};

}  // namespace brimful

namespace {

using brimful::PlainService;
using brimful::SceneController;
using brimful::TemplatedService;

class SingletonTest : public enginetest::EngineTest {
protected:
    // Template paths contain the qualified type name, so the prefix has to be set before a test
    // asks for an instance.
    SingletonTest() { engine::TypeNames::SetPrefix(std::string(brimful::Global::TypeNamePrefix)); }
    // Registers a scene holding one object per given name, each with a T.
    template <class T>
    void SceneWith(const std::string& scene, std::vector<std::string> names) {
        // The names are captured by value because the builder runs later, when the scene is
        // loaded. Objects are made in list order, which decides who claims the instance first.
        E().RegisterScene(scene, [names](Scene&) {
            for (auto& n : names)
                GameObject::Create(n)->AddComponent<T>();
        });
    }
};

TEST_F(SingletonTest, WithoutTemplateOrObjectItMakesAnObjectNamedAfterTheClass) {
    PlainService* s = PlainService::Instance();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->gameObject()->Name(), "PlainService");
    EXPECT_TRUE(s->gameObject()->IsDontDestroyOnLoad());
    EXPECT_EQ(PlainService::Instance(), s);
    EXPECT_EQ(E().FindObjectsOfType<PlainService>().size(), 1u);
}

TEST_F(SingletonTest, TheTemplateUnderItsQualifiedNameIsCopiedFirst) {
    EXPECT_EQ(TemplatedService::TemplatePath(), "Singletons/Brimful.TemplatedService");
    // The value 7 differs from the field's default of 0, so it shows that the template was copied
    // and not a bare object made.
    Resources::Register("Singletons/Brimful.TemplatedService",
                        [](GameObject& root) { root.AddComponent<TemplatedService>()->setting = 7; });
    TemplatedService* s = TemplatedService::Instance();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->setting, 7);
    EXPECT_EQ(s->gameObject()->Name(), "Brimful.TemplatedService");  // a copy is named after its template
    EXPECT_TRUE(s->gameObject()->IsDontDestroyOnLoad());
    EXPECT_EQ(TemplatedService::Instance(), s);
}

TEST_F(SingletonTest, ACopyInALoadedSceneDestroysItselfAndTheInstanceSurvivesUnloads) {
    SceneWith<PlainService>("First", {"first"});
    SceneWith<PlainService>("Second", {"second"});
    E().LoadScene("First");
    PlainService* s = PlainService::Instance();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->gameObject()->Name(), "first");  // the scene's object came alive first and claimed it
    EXPECT_TRUE(s->gameObject()->IsDontDestroyOnLoad());

    E().LoadScene("Second");
    // The duplicate's destruction takes effect by the next frame, so the count is taken after one.
    Frames(1);
    auto all = E().FindObjectsOfType<PlainService>();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0], s);

    // The instance began as an object of the scene First; it outlives this unload because claiming
    // it marked it as not destroyed on load.
    E().UnloadSceneAsync("First");
    E().UnloadSceneAsync("Second");
    Frames(2);
    EXPECT_EQ(PlainService::Instance(), s);
    EXPECT_EQ(s->gameObject()->Name(), "first");
}

TEST_F(SingletonTest, ASecondSceneSingletonLogsAndTheFirstStays) {
    SceneWith<SceneController>("Game", {"a", "b"});
    E().LoadScene("Game");
    ASSERT_NE(SceneController::Instance(), nullptr);
    EXPECT_EQ(SceneController::Instance()->gameObject()->Name(), "a");
    // Unlike a duplicate Singleton, the second object is reported as an error and not destroyed.
    EXPECT_TRUE(log_.HasError("Only one scene singleton instance can exist."));
    Frames(1);
    EXPECT_EQ(E().FindObjectsOfType<SceneController>().size(), 2u);  // the newcomer is left alone
    EXPECT_FALSE(SceneController::Instance()->gameObject()->IsDontDestroyOnLoad());
}

TEST_F(SingletonTest, ASceneSingletonFollowsItsScene) {
    SceneWith<SceneController>("Game", {"first load"});
    E().LoadScene("Game");
    E().UnloadSceneAsync("Game");
    Frames(1);
    EXPECT_EQ(SceneController::Instance(), nullptr);  // none between the unload and the reload
    E().LoadSceneAsync("Game");
    Frames(1);
    ASSERT_NE(SceneController::Instance(), nullptr);
    // Had the unloaded controller kept its claim, the reloaded one would have been logged as a
    // second instance.
    EXPECT_FALSE(log_.HasError("Only one scene singleton instance can exist."));

    // Destroying a non-instance copy leaves the instance alone.
    SceneController* first = SceneController::Instance();
    // This object comes after the log check above because a second controller logs that very
    // error. Its destruction must clear the instance only if it is the instance itself.
    auto* extra = GameObject::Create("extra")->AddComponent<SceneController>();
    Destroy(extra->gameObject());
    Frames(1);
    EXPECT_EQ(SceneController::Instance(), first);
}

}  // namespace
