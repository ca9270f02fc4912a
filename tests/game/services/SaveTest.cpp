#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/services/VogController.h"
#include "game/store/SecurePrefs.h"
#include "tests/game/services/ServicesFixture.h"

namespace {

using brimful::SecurePrefs;
using brimful::VogController;
namespace fs = std::filesystem;

class SaveTest : public servicestest::ServicesFixture {
protected:
    fs::path SaveFile() const { return dir_ / "save.dat"; }
    fs::path TempFile() const { return dir_ / "save.dat.tmp"; }
    std::vector<char> Bytes(const fs::path& p) const {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
};

TEST_F(SaveTest, WrittenOnPauseOnlyAndReadAtTheNextStart) {
    int before = 0;
    VogController::onBeforeSaveProgress().Subscribe([&] {
        ++before;
        // Listeners write their last values just before the store is written.
        SecurePrefs::SetLong("coins", 120);
    });
    Start();
    Frames(20);
    E().BroadcastFocus(false);
    E().BroadcastFocus(true);
    E().BroadcastQuit();
    EXPECT_FALSE(fs::exists(SaveFile()));
    EXPECT_EQ(before, 0);

    E().BroadcastPause(true);
    EXPECT_EQ(before, 1);
    ASSERT_TRUE(fs::exists(SaveFile()));
    EXPECT_FALSE(fs::exists(TempFile()));
    // Coming back from the background writes nothing.
    fs::remove(SaveFile());
    E().BroadcastPause(false);
    EXPECT_FALSE(fs::exists(SaveFile()));

    E().BroadcastPause(true);
    Restart();
    EXPECT_EQ(SecurePrefs::GetLong("coins"), 120);
    EXPECT_EQ(log_.Count(engine::Log::Level::Error), 0);
}

TEST_F(SaveTest, AWriteKilledMidwayLeavesTheEarlierSaveToTheNextStart) {
    Start();
    SecurePrefs::SetLong("coins", 10);
    E().BroadcastPause(true);
    std::vector<char> earlier = Bytes(SaveFile());

    // The later write dies half-way: what reached the disk is half of the new save, in the temporary file,
    // never renamed over the real one.
    SecurePrefs::SetLong("coins", 20);
    auto newer = SecurePrefs::Serialize();
    ASSERT_TRUE(newer);
    std::ofstream(TempFile(), std::ios::binary)
        .write(reinterpret_cast<const char*>(newer->data()), static_cast<std::streamsize>(newer->size() / 2));

    Restart();
    EXPECT_EQ(SecurePrefs::GetLong("coins"), 10);
    EXPECT_EQ(log_.Count(engine::Log::Level::Error), 0);
    EXPECT_EQ(Bytes(SaveFile()), earlier);

    // The next save simply replaces the leftover.
    SecurePrefs::SetLong("coins", 30);
    E().BroadcastPause(true);
    EXPECT_FALSE(fs::exists(TempFile()));
    Restart();
    EXPECT_EQ(SecurePrefs::GetLong("coins"), 30);
}

TEST_F(SaveTest, AProcessKilledWhileSavingLeavesAWholeSave) {
    Start();
    for (int i = 0; i < 200; ++i)
        SecurePrefs::SetString("filler_" + std::to_string(i), std::string(60, 'y'));
    SecurePrefs::SetLong("coins", 1);
    E().BroadcastPause(true);

    // A child process saves over and over and is killed at some point of it; whatever point that is,
    // the save file is then one of the whole saves.
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        for (int64_t i = 2;; ++i) {
            SecurePrefs::SetLong("coins", i);
            try {
                SecurePrefs::SaveFile(SaveFile());
            } catch (...) {
                ::_exit(3);
            }
        }
    }
    ::usleep(20000);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));

    Restart();
    EXPECT_EQ(log_.Count(engine::Log::Level::Error), 0);
    EXPECT_GE(SecurePrefs::GetLong("coins"), 1);
    EXPECT_EQ(SecurePrefs::GetString("filler_199"), std::string(60, 'y'));
}

TEST_F(SaveTest, AWriteFailingPartWayIsLoggedAndKeepsThePreviousSave) {
    VogController* vog = Start();
    SecurePrefs::SetLong("coins", 10);
    E().BroadcastPause(true);
    std::vector<char> earlier = Bytes(SaveFile());
    for (int i = 0; i < 50; ++i)
        SecurePrefs::SetString("filler_" + std::to_string(i), std::string(40, 'x'));

    // Files may not grow past 64 bytes for a moment: the write gets that far and then fails.
    struct rlimit old {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    struct rlimit small = old;
    small.rlim_cur = 64;
    auto oldHandler = ::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    vog->SaveProgress();
    ::setrlimit(RLIMIT_FSIZE, &old);
    ::signal(SIGXFSZ, oldHandler);

    bool logged = false;
    for (const auto& line : log_.Lines())
        logged |=
            line.level == engine::Log::Level::Error && line.text.rfind("Error while saving data: ", 0) == 0;
    EXPECT_TRUE(logged);
    EXPECT_EQ(Bytes(SaveFile()), earlier);
    EXPECT_FALSE(fs::exists(TempFile()));
    // The store in memory is untouched and is written at the next pause.
    EXPECT_EQ(SecurePrefs::GetString("filler_49"), std::string(40, 'x'));
    E().BroadcastPause(true);
    Restart();
    EXPECT_EQ(SecurePrefs::GetString("filler_49"), std::string(40, 'x'));
}

TEST_F(SaveTest, AnUnwritableSaveIsLoggedAndPlayGoesOn) {
    VogController* vog = Start();
    SecurePrefs::SetLong("coins", 10);
    E().BroadcastPause(true);
    // The temporary file's place is taken by a folder: the write cannot even begin.
    fs::create_directory(TempFile());
    fs::create_directory(TempFile() / "inside");
    SecurePrefs::SetLong("coins", 99);
    vog->SaveProgress();
    EXPECT_TRUE(log_.Contains("Error while saving data: "));
    fs::remove_all(TempFile());
    Restart();
    EXPECT_EQ(SecurePrefs::GetLong("coins"), 10);
}

TEST_F(SaveTest, ADamagedSaveIsLoggedAndStartUpGoesOn) {
    std::ofstream(SaveFile(), std::ios::binary) << std::string(48, '\x5a');
    int initialized = 0;
    VogController::onSecurePrefsInitialized().Subscribe([&] { ++initialized; });
    VogController* vog = Start();
    bool logged = false;
    for (const auto& line : log_.Lines())
        logged |=
            line.level == engine::Log::Level::Error && line.text.rfind("Error parsing save file: ", 0) == 0;
    EXPECT_TRUE(logged);
    EXPECT_TRUE(VogController::IsReady());
    EXPECT_EQ(initialized, 1);
    // Treated as a first run; the next save replaces the damaged file.
    EXPECT_TRUE(vog->IsVibrationEnabled());
    SecurePrefs::SetLong("coins", 5);
    E().BroadcastPause(true);
    Restart();
    EXPECT_EQ(SecurePrefs::GetLong("coins"), 5);
}

TEST_F(SaveTest, TheDataFolderIsKeptInThePlainSettings) {
    VogController* vog = Start();
    EXPECT_EQ(vog->PersistentDataPath(), dir_.string());
    EXPECT_EQ(vog->SaveFilePath(), (dir_ / "save.dat").string());
    std::ifstream in(dir_ / "settings.cfg");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("persistentDataPath"), std::string::npos);
}

}  // namespace

namespace {

TEST_F(SaveTest, AStoredDataFolderThatIsGoneIsReplaced) {
    std::ofstream(dir_ / "settings.cfg") << "persistentDataPath=" << (dir_ / "moved_away").string() << "\n";
    VogController* vog = Start();
    EXPECT_EQ(vog->PersistentDataPath(), dir_.string());
    SecurePrefs::SetLong("coins", 3);
    E().BroadcastPause(true);
    EXPECT_TRUE(fs::exists(SaveFile()));
}

}  // namespace

namespace {

TEST_F(SaveTest, ADamagedSaveIsKeptBesideTheNewOne) {
    Start();
    SecurePrefs::SetLong("coins", 777);
    SecurePrefs::SetLong("level_main", 5);
    E().BroadcastPause(true);
    // The file loses its last bytes (a write cut short by something outside the game).
    std::vector<char> damaged = Bytes(SaveFile());
    ASSERT_GT(damaged.size(), 5u);
    damaged.resize(damaged.size() - 5);
    std::ofstream(SaveFile(), std::ios::binary | std::ios::trunc)
        .write(damaged.data(), static_cast<std::streamsize>(damaged.size()));

    Restart();
    EXPECT_TRUE(log_.Contains("Error parsing save file: "));
    std::vector<fs::path> copies;
    for (const auto& entry : fs::directory_iterator(dir_))
        if (entry.path().filename().string().rfind("save.dat.damaged-", 0) == 0)
            copies.push_back(entry.path());
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(Bytes(copies[0]), damaged);
    EXPECT_TRUE(log_.Contains("The save file that could not be read is kept as " + copies[0].string()));

    // Play goes on as a new player; the next save is written beside the copy and leaves it alone.
    EXPECT_EQ(SecurePrefs::GetLong("coins"), 0);
    SecurePrefs::SetLong("coins", 100);
    E().BroadcastPause(true);
    EXPECT_EQ(Bytes(copies[0]), damaged);
    log_.Clear();
    Restart();
    EXPECT_EQ(SecurePrefs::GetLong("coins"), 100);
    EXPECT_EQ(log_.Count(engine::Log::Level::Error), 0);
}

}  // namespace
