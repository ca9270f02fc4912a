#pragma once

#include <string>

#include "engine/core/Component.h"

namespace brimful {

// The local stand-in for the attribution kit: started once with the app's token, hosted on an object of
// its own that survives scene loads. It only records its start (KitLog).
class AttributionKit : public engine::Component {
public:
    BRIMFUL_COMPONENT(AttributionKit)

    enum class Environment { Sandbox, Production };
    enum class LogLevel { Verbose, Debug, Info, Warn, Error, Suppress };

    // What the kit is started with.
    struct Config {
        std::string appToken;
        Environment environment = Environment::Production;
        LogLevel logLevel = LogLevel::Info;
        bool sendInBackground = false;
    };

    // Creates the host object with the kit and starts it. A second start is ignored (an info line).
    static AttributionKit* Start(const Config& config);
    static bool IsStarted();
    // The running kit's configuration (tests).
    const Config& GetConfig() const { return config_; }
    // The running kit, or nullptr.
    static AttributionKit* Current();

    void OnDestroy() override;

private:
    Config config_;
};

}  // namespace brimful
