// Runs the built engine sample as a program, headless, the way CI and a developer without a display
// would, and reads back the picture it writes.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "engine/render/Texture.h"

namespace {

namespace fs = std::filesystem;

#ifdef BRIMFUL_SAMPLE_EXE

// Runs a shell command with no display and no sound device in its environment; the exit status.
int RunWithoutDisplay(const std::string& command) {
    std::string line =
        "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=pulseaudio " + command;
    int status = std::system(line.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(SampleRunTest, HeadlessRunWritesFrameNAsAPhoneSizedPicture) {
    fs::path dir = fs::temp_directory_path() / ("brimful_sample_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::path shot = dir / "frame.png";
    std::string exe = BRIMFUL_SAMPLE_EXE;
    // The environment names drivers that cannot work here: the sample must choose its own.
    ASSERT_EQ(RunWithoutDisplay("'" + exe + "' --headless --frames 30 --screenshot '" + shot.string() + "'"),
              0);

    auto picture = engine::Texture::Load(shot.string());
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->Width(), 540);
    EXPECT_EQ(picture->Height(), 960);
    // Something was drawn: many colours, not one cleared plane.
    std::set<uint32_t> colours;
    for (int y = 0; y < picture->Height(); y += 7)
        for (int x = 0; x < picture->Width(); x += 7) {
            auto c = picture->GetPixel(x, y);
            colours.insert(uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b);
        }
    EXPECT_GT(colours.size(), 20u);

    // The same run gives the same picture.
    fs::path again = dir / "again.png";
    ASSERT_EQ(RunWithoutDisplay("'" + exe + "' --headless --frames 30 --screenshot '" + again.string() + "'"),
              0);
    auto second = engine::Texture::Load(again.string());
    ASSERT_TRUE(second);
    EXPECT_EQ(second->PixelData(), picture->PixelData());
    fs::remove_all(dir);
}

TEST(SampleRunTest, HeadlessWithoutAFrameLimitIsRefused) {
    EXPECT_EQ(RunWithoutDisplay("'" + std::string(BRIMFUL_SAMPLE_EXE) + "' --headless 2>/dev/null"), 2);
}

#else

TEST(SampleRunTest, HeadlessRunWritesFrameNAsAPhoneSizedPicture) {
    GTEST_SKIP() << "the build has no engine sample";
}

#endif

}  // namespace
