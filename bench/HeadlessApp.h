// The game's host started headless for a benchmark that draws whole frames.
#pragma once

#include <filesystem>
#include <memory>

#include "engine/platform/Application.h"

namespace benchsupport {

// An application started headless at width × height pixels on an emptied data folder dataDir; none when
// it did not start.
inline std::unique_ptr<engine::Application> StartHeadless(const std::filesystem::path& dataDir,
                                                          int width = 540, int height = 960) {
    std::filesystem::remove_all(dataDir);
    engine::ApplicationConfig config;
    config.headless = true;
    config.dataDir = dataDir.string();
    config.width = width;
    config.height = height;
    auto app = std::make_unique<engine::Application>(config);
    if (!app->Init()) return nullptr;
    return app;
}

}  // namespace benchsupport
