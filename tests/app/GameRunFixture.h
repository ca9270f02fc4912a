// A fixture for tests that run the built game as a program, headless, with a data folder of its own: the
// folder, the run, the developer log it wrote and the save it left.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/app/GuideInput.h"
#include "game/store/SecurePrefs.h"
#include "game/store/SecurePrefsSettings.h"

// A temporary folder (its data folder inside) for one test's runs of the game, gone after the test.
class GameRunFixture : public ::testing::Test {
protected:
    // The folder is named after prefix and this process, so test programs run side by side keep apart.
    explicit GameRunFixture(const std::string& prefix) {
        dir_ = std::filesystem::temp_directory_path() / (prefix + std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_ / "data");
        brimful::SecurePrefs::Reset();
    }
    ~GameRunFixture() override {
        brimful::SecurePrefs::Reset();
        std::filesystem::remove_all(dir_);
    }

    // Runs the game headless for frames frames with no display in its environment, its screenshot written
    // to shot in the folder and extra added to its flags; the exit status. The developer log it writes to
    // stderr, and what it prints, are kept in log_.
    int Run(int frames, const std::string& shot, const std::string& extra = {}) {
        const std::filesystem::path logFile = dir_ / "stderr.txt";
        const std::string line =
            "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=pulseaudio '" +
            std::string(BRIMFUL_EXE) + "' --headless --frames " + std::to_string(frames) + " --screenshot '" +
            (dir_ / shot).string() + "' --data-dir '" + (dir_ / "data").string() + "' " + extra + " > '" +
            logFile.string() + "' 2>&1";
        const int status = std::system(line.c_str());
        std::ifstream in(logFile);
        std::stringstream text;
        text << in.rdbuf();
        log_ = text.str();
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    bool Logged(const std::string& fragment) const { return log_.find(fragment) != std::string::npos; }

    // Opens the save file the run left, lets edit change it, and writes it back when edit is given.
    void OpenSave(const std::function<void()>& edit = {}) {
        brimful::SecurePrefsSettings keys = brimful::SecurePrefsSettings::Load();
        ASSERT_TRUE(brimful::SecurePrefs::Init(keys.key, keys.serializeKey));
        ASSERT_TRUE(brimful::SecurePrefs::LoadFile(dir_ / "data" / "save.dat"));
        if (edit) {
            edit();
            ASSERT_TRUE(brimful::SecurePrefs::SaveFile(dir_ / "data" / "save.dat"));
        }
    }

public:
    // A level's guide as the input a player would give (its clicks and drags), each action from offset
    // seconds on, appended to input.
    static void AppendGuideAsInput(int level, double offset, nlohmann::json& input) {
        std::ifstream in(std::string(BRIMFUL_SOURCE_DIR) + "/content/levels/level_" + std::to_string(level) +
                         ".json");
        const nlohmann::json source = nlohmann::json::parse(in);
        std::string metadata;
        for (const nlohmann::json& item : source["items"])
            if (item["template"] == "Metadata") metadata = item["components"]["Brimful.Metadata"].dump();
        std::vector<brimful::InputScript::Action> actions;
        std::string error;
        EXPECT_TRUE(brimful::GuideInput::FromMetadata(metadata, 1.0 / 60.0, actions, error)) << error;
        EXPECT_FALSE(actions.empty());
        for (const auto& a : actions) {
            if (a.IsClick()) {
                input.push_back({{"at", offset + a.at}, {"button", a.button}});
                continue;
            }
            nlohmann::json drag = nlohmann::json::array();
            for (const auto& p : a.drag)
                drag.push_back({p.x, p.y});
            input.push_back({{"at", offset + a.at}, {"drag", drag}});
        }
    }

protected:
    std::filesystem::path dir_;
    std::string log_;
};
