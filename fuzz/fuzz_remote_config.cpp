// The remote configuration file in the player's data folder, as the publisher kit serves it: the player
// configuration read by field name, and the remote variables refreshed from it into the store.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "FuzzWorld.h"
#include "engine/platform/AppPaths.h"
#include "game/app/PlayerConfig.h"
#include "game/kits/PublisherKit.h"
#include "game/services/RemoteVars.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzworld::World& world = fuzzworld::World::Get();
    (void)world;
    static const auto file =
        std::filesystem::path(engine::AppPaths::PersistentData()) / brimful::PublisherKit::RemoteConfigFile;
    fuzzworld::WriteFile(file, std::span<const uint8_t>(data, size));
    brimful::PublisherKit* kit = brimful::PublisherKit::Instance();
    kit->ReloadRemoteConfig();
    brimful::PlayerConfig config;
    config.group = kit->RemoteString("group", config.group);
    config.interstitialTriggerPoint =
        kit->RemoteInt("interstitialTriggerPoint", config.interstitialTriggerPoint);
    brimful::RemoteVars::Clear();
    brimful::RemoteVars::Add("count", 3);
    brimful::RemoteVars::Add("ratio", 0.5f);
    brimful::RemoteVars::Add("enabled", true);
    brimful::RemoteVars::Add("name", std::string("a"));
    brimful::RemoteVars::Load([kit](const std::string& id, const std::string& current) {
        std::string text;
        return kit->FindRemoteVariable(id, text) ? text : current;
    });
    brimful::RemoteVars::Get<int>("count");
    brimful::RemoteVars::Get<float>("ratio");
    brimful::RemoteVars::Get<bool>("enabled");
    brimful::RemoteVars::Get<std::string>("name");
    return 0;
}
