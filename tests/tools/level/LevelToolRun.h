#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tools/level/LevelTool.h"

namespace brimful::testing {

// A scratch folder per test (named after the test, removed afterwards) and the level tool run in process
// through its command line; out and err keep what the last run printed.
class LevelToolRun : public ::testing::Test {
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
