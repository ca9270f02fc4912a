// brimful-sample: the engine's own demonstration scene.
//
//   brimful-sample                      a 540 × 960 window (F11 fullscreen, Esc quits)
//   brimful-sample --headless --frames N --screenshot FILE
//                                       no display: runs N frames and writes frame N as a PNG
//
// Other options: --seed S, --size WxH, --fullscreen (see ApplicationConfig).
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "tools/sample/SampleScene.h"

int main(int argc, char** argv) {
    std::vector<std::string> rest;
    engine::ApplicationConfig config = engine::ApplicationConfig::FromArgs(argc, argv, &rest);
    config.title = "Brimful engine sample";
    // The sample's bodies fall the same way on every run unless told otherwise.
    if (!config.seed) config.seed = 1;
    for (const auto& a : rest)
        engine::Log::Warning("Unknown argument ignored: " + a);
    if (config.headless && config.frames == 0) {
        // A headless run with no end would never stop.
        engine::Log::Error("--headless needs --frames N");
        return 2;
    }

    engine::Application app(config);
    if (!app.Init()) return 1;
    sample::SampleScene::Register(app.GetEngine());
    app.GetEngine().LoadScene(sample::SampleScene::kName);
    return app.Run();
}
