/*
 * Checks how command-line words turn into an ApplicationConfig. A helper builds an argc/argv pair
 * from literal words and passes it to FromArgs, which returns the settings and can hand unknown
 * words back through a list. One test feeds a full valid line, the other feeds broken lines one at
 * a time and compares the result with a default-built config. Both hold a log capture while
 * parsing, because the number of error lines is part of what is checked.
 */
#include "engine/platform/ApplicationConfig.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace {

using engine::ApplicationConfig;

// Parses a command line given as words (the program name is added).
ApplicationConfig Parse(const std::vector<const char*>& words, std::vector<std::string>* rest = nullptr) {
    // The strings are writable copies because argv takes char*, not const char*. The whole list is
    // filled before a pointer is taken: growing the vector later could move the strings and leave
    // argv dangling.
    std::vector<std::string> storage{"brimful"};
    for (const char* w : words)
        storage.emplace_back(w);
    std::vector<char*> argv;
    for (auto& s : storage)
        argv.push_back(s.data());
    return ApplicationConfig::FromArgs(static_cast<int>(argv.size()), argv.data(), rest);
}

TEST(ApplicationConfigTest, ReadsEveryOptionAndLeavesTheRestInOrder) {
    engine::Log::Capture log;
    std::vector<std::string> rest;
    auto c = Parse({"--level",    "3",      "--headless",   "--frames", "12",       "--screenshot",
                    "out.png",    "--seed", "42",           "--size",   "360x640",  "--fullscreen",
                    "--data-dir", "/tmp/d", "--assets-dir", "/tmp/a",   "--silent", "--video-driver",
                    "offscreen",  "-v"},
                   &rest);
    EXPECT_TRUE(c.headless);
    EXPECT_TRUE(c.fullscreen);
    EXPECT_EQ(c.frames, 12);
    EXPECT_EQ(c.screenshotPath, "out.png");
    ASSERT_TRUE(c.seed.has_value());
    EXPECT_EQ(*c.seed, 42u);
    EXPECT_EQ(c.width, 360);
    EXPECT_EQ(c.height, 640);
    EXPECT_EQ(c.dataDir, "/tmp/d");
    EXPECT_EQ(c.assetsDir, "/tmp/a");
    EXPECT_TRUE(c.silent);
    EXPECT_EQ(c.videoDriver, "offscreen");
    // An unknown option is no error. "--level" and the "3" after it both stay in the list, while
    // the "12" after "--frames" is consumed as its value.
    EXPECT_EQ(rest, (std::vector<std::string>{"--level", "3", "-v"}));
    EXPECT_TRUE(c.valid);
    EXPECT_TRUE(log.Lines().empty());
}

TEST(ApplicationConfigTest, BadValuesGiveAnErrorLineKeepTheDefaultsAndMarkTheLineInvalid) {
    const std::vector<std::vector<const char*>> cases = {
        {"--frames", "-3"}, {"--frames", "ten"}, {"--frames"},         {"--seed", "-1"},
        {"--size", "540"},  {"--size", "0x960"}, {"--size", "540x9x"}, {"--screenshot"},
    };
    for (const auto& words : cases) {
        SCOPED_TRACE(words[0] + std::string(" ") + (words.size() > 1 ? words[1] : ""));
        engine::Log::Capture log;
        auto c = Parse(words);
        ApplicationConfig d;
        EXPECT_EQ(c.frames, d.frames);
        EXPECT_FALSE(c.seed.has_value());
        EXPECT_EQ(c.width, d.width);
        EXPECT_EQ(c.height, d.height);
        EXPECT_EQ(c.screenshotPath, "");
        EXPECT_FALSE(c.valid);
        // Exactly one error per line, so a rejected value such as the "-3" after "--frames" is not
        // reported a second time.
        EXPECT_EQ(log.Count(engine::Log::Level::Error), 1);
    }
}

}  // namespace
