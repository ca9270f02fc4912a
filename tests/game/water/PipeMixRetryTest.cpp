#include <memory>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/json/Json.h"
#include "game/app/ShellTestFixture.h"
#include "game/level/Global.h"
#include "game/services/PanelFade.h"
#include "game/util/Spawner.h"
#include "game/water/ColorTemplate.h"
#include "game/water/PipeMix.h"
#include "game/water/PipeMixTemplate.h"
#include "game/water/WaterDrop.h"
#include "game/water/WaterTemplates.h"

using namespace brimful;

namespace {

// The game as it runs, with a first level of one endless pipe.
class PipeMixRetryTest : public shelltest::ShellTest {
protected:
    PipeMixRetryTest() {
        ColorTemplate::SetCurrent(
            ColorTemplate::Load(std::string(BRIMFUL_SOURCE_DIR) + "/content/colors.json"));
        PipeMix::Data data;
        data.waterInterval = 0.05f;
        data.waterCount = -1;
        data.colorDataName = "Blue";
        LevelRecord pipe;
        pipe.templateName = "PipeMix";
        pipe.id = "pipe";
        pipe.position = {0.0f, 3.0f, 0.0f};
        pipe.components.emplace_back(
            std::string(Global::TypeNamePrefix) + std::string(PipeMix::StaticTypeName()),
            engine::Json::ToText(data));
        WriteLevel(1, {pipe});
    }
    ~PipeMixRetryTest() override {
        spawner_.reset();
        ColorTemplate::SetCurrent(nullptr);
    }
    void RegisterTemplates() override {
        WaterTemplates::Register();
        PipeMixTemplate::Register();
    }

    static int Poured() {
        int n = 0;
        if (engine::GameObject* container = PipeMix::WaterContainer())
            for (engine::Transform* t : container->transform()->Children())
                n += t->gameObject()->ActiveSelf() ? 1 : 0;
        return n;
    }

    std::unique_ptr<Spawner> spawner_;
};

TEST_F(PipeMixRetryTest, AnOpenPipeNeitherPoursNorSoundsWhileTheLevelIsRetried) {
    LoadApp();
    PublisherKit::Instance()->InitializeNow();
    RunStartUp();
    ASSERT_TRUE(WaitForGame());
    GameController* game = GameController::Instance();
    ASSERT_TRUE(game && game->IsBuilt());
    PanelFade::Instance()->Hide(nullptr);
    ASSERT_TRUE(RunUntil([] { return !PanelFade::Instance()->IsCovering(); }));

    auto* pipe = E().FindObjectOfType<PipeMix>();
    ASSERT_NE(pipe, nullptr);
    // The level's flow has no pools here; the test gives the scene its spawner.
    spawner_ = std::make_unique<Spawner>(pipe->transform()->Parent());
    spawner_->SetAsDefault();
    WaterTemplates::AddPools(*spawner_);
    // The test's assets folder has no sounds: a silent clip of some length shows each play as a voice.
    pipe->audioSource->clip = engine::AudioClip::Silent("pour", 0.3f);
    pipe->Open();
    Frames(30);
    int poured = Poured();
    ASSERT_GE(poured, 5);
    int voice = pipe->audioSource->MainVoice();
    ASSERT_NE(voice, 0);

    engine::Handle<PipeMix> handle(pipe);
    game->Retry(false);
    ASSERT_TRUE(game->IsRetrying());
    // The fade to black takes 0.25 s; the scene is reloaded behind it.
    for (int i = 0; i < 10 && handle; ++i) {
        Frames(1);
        if (!handle) break;
        EXPECT_EQ(Poured(), poured);
        EXPECT_EQ(pipe->audioSource->MainVoice(), voice);
        EXPECT_EQ(pipe->WaterCount(), -1);
    }
    EXPECT_TRUE(handle);  // the checks above ran on the live pipe
}

}  // namespace
