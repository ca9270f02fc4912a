#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "game/level/Global.h"
#include "game/store/SecurePrefs.h"
#include "game/store/SecurePrefsSettings.h"
#include "tools/level/LevelTool.h"

namespace brimful::testing {

// A scratch folder per test (named after the test, removed afterwards) and the level tool run in process
// through its command line; out and err keep what the last run printed.
class LevelToolRun : public ::testing::Test {
public:
    // The plays of this process go on as a player who has had the level-1 torch tutorial (the store the
    // level tool plays with lives for the process), so that level 1 takes its strokes at once.
    static void PastTheTorchTutorial() {
        if (!brimful::SecurePrefs::IsInitialized()) {
            brimful::SecurePrefsSettings keys = brimful::SecurePrefsSettings::Load();
            ASSERT_TRUE(brimful::SecurePrefs::Init(keys.key, keys.serializeKey));
        }
        brimful::SecurePrefs::SetLong(brimful::Global::UserKeyMainTutorial, 1);
    }

protected:
    explicit LevelToolRun(const std::string& prefix) {
        // A parameterised test's name holds a '/': one folder per test all the same, so that it goes.
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '_');
        dir = std::filesystem::temp_directory_path() / (prefix + std::to_string(::getpid()) + "_" + name);
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    ~LevelToolRun() override { std::filesystem::remove_all(dir); }

    int Run(std::vector<std::string> args) {
        std::ostringstream o, e;
        int rc = RunLevelTool(args, o, e);
        out = o.str();
        err = e.str();
        return rc;
    }

    std::filesystem::path dir;
    std::string out;
    std::string err;
};

}  // namespace brimful::testing
