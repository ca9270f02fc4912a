/*
 * Starts one attribution component on an object that survives scene loads, and keeps a handle to
 * it as the running kit. Start, IsStarted and Current go through that handle, and OnDestroy clears
 * it, so a later Start can create a new kit.
 */
#include "game/kits/AttributionKit.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Log.h"
#include "game/kits/KitLog.h"

namespace brimful {
namespace {
engine::Handle<AttributionKit>& Running() {
    static engine::Handle<AttributionKit> kit;
    return kit;
}
const char* Name(AttributionKit::Environment e) {
    return e == AttributionKit::Environment::Production ? "production" : "sandbox";
}
const char* Name(AttributionKit::LogLevel l) {
    switch (l) {
        case AttributionKit::LogLevel::Verbose:
            return "verbose";
        case AttributionKit::LogLevel::Debug:
            return "debug";
        case AttributionKit::LogLevel::Info:
            return "info";
        case AttributionKit::LogLevel::Warn:
            return "warn";
        case AttributionKit::LogLevel::Error:
            return "error";
        case AttributionKit::LogLevel::Suppress:
            return "suppress";
    }
    // A value outside the enumerators is logged under the name of the default level.
    return "info";
}
}  // namespace

AttributionKit* AttributionKit::Start(const Config& config) {
    // The first configuration wins: the one passed to a second start is dropped, and the caller
    // gets the kit already running.
    if (AttributionKit* kit = Running().Get()) {
        engine::Log::Info("Attribution: already started");
        return kit;
    }
    engine::GameObject* host = engine::GameObject::Create("AttributionKit");
    engine::Engine::Current().DontDestroyOnLoad(host);
    auto* kit = host->AddComponent<AttributionKit>();
    // The configuration is stored before the handle is set, so a kit reached through Current
    // already has it.
    kit->config_ = config;
    Running() = kit;
    // The token identifies the app, not a secret, but there is no need to spread it through the logs.
    KitLog::Write("Attribution", "start",
                  {{"environment", Name(config.environment)},
                   {"logLevel", Name(config.logLevel)},
                   {"sendInBackground", config.sendInBackground},
                   {"appTokenLength", config.appToken.size()}});
    return kit;
}

bool AttributionKit::IsStarted() {
    return Running().Get() != nullptr;
}

AttributionKit* AttributionKit::Current() {
    return Running().Get();
}

void AttributionKit::OnDestroy() {
    // Only the registered kit clears the handle; destroying another instance of this component
    // leaves the running one in place.
    if (Running().Get() == this) Running().Reset();
}

}  // namespace brimful
