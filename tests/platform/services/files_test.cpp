#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/services/files.h"
#include "support/test_engine.h"

using namespace platform;
using testing_support::MakeEngine;

namespace {

namespace fs = std::filesystem;

std::vector<std::string> FolderContents(const fs::path& folder) {
    std::vector<std::string> names;
    for (auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(Files, WritesReadsListsAndDeletesInTheDataFolder) {
    auto engine = MakeEngine();
    Files& files = Files::Of(*engine);
    ASSERT_FALSE(files.DataFolder().empty());
    EXPECT_EQ(files.DataFolder(), fs::path(engine->Config().dataDir));

    EXPECT_FALSE(files.Exists("/savedgame0.json"));
    EXPECT_FALSE(files.ReadAllText("/savedgame0.json"));
    ASSERT_TRUE(files.WriteAllText("/savedgame0.json", "zero"));
    ASSERT_TRUE(files.WriteAllText("/savedgame1.json", "one"));
    ASSERT_TRUE(files.WriteAllText("/savedlevel0_1_0.json", "level"));
    EXPECT_TRUE(files.Exists("/savedgame0.json"));
    EXPECT_EQ(files.ReadAllText("/savedgame1.json").value_or(""), "one");
    ASSERT_TRUE(files.WriteAllText("/savedgame1.json", "replaced"));
    EXPECT_EQ(files.ReadAllText("/savedgame1.json").value_or(""), "replaced");

    EXPECT_EQ(files.List("/savedgame*.json"), (std::vector<std::string>{"/savedgame0.json", "/savedgame1.json"}));
    EXPECT_EQ(files.List("savedlevel0_?_0.json"), (std::vector<std::string>{"/savedlevel0_1_0.json"}));
    EXPECT_TRUE(files.List("savedgame").empty());

    EXPECT_TRUE(files.Delete("/savedgame0.json"));
    EXPECT_FALSE(files.Exists("/savedgame0.json"));
    EXPECT_TRUE(files.Delete("/savedgame0.json")) << "deleting a missing file is not an error";
    // No temp files are left behind by the writes.
    EXPECT_EQ(FolderContents(files.DataFolder()), (std::vector<std::string>{"savedgame1.json", "savedlevel0_1_0.json"}));
}

TEST(Files, AFailedWriteLeavesTheOldFileIntact) {
    auto engine = MakeEngine();
    Files& files = Files::Of(*engine);
    ASSERT_TRUE(files.WriteAllText("/gamesettings.json", "old settings"));

    files.SetFaultForTests(Files::Fault::BeforeRename);
    FileResult result = files.WriteAllText("/gamesettings.json", "new settings");
    EXPECT_FALSE(result);
    EXPECT_FALSE(result.error.empty());
    files.SetFaultForTests(Files::Fault::None);

    EXPECT_EQ(files.ReadAllText("/gamesettings.json").value_or(""), "old settings");
    EXPECT_EQ(FolderContents(files.DataFolder()), (std::vector<std::string>{"gamesettings.json"}));
}

TEST(Files, AWriteIntoAVanishedFolderReportsAnError) {
    auto engine = MakeEngine();
    Files& files = Files::Of(*engine);
    fs::remove_all(files.DataFolder());
    FileResult result = files.WriteAllText("/savedgame0.json", "x");
    EXPECT_FALSE(result);
    EXPECT_FALSE(result.error.empty());
}

TEST(Files, NamesThatCouldLeaveTheFolderAreRefused) {
    auto engine = MakeEngine();
    Files& files = Files::Of(*engine);
    const fs::path outside = files.DataFolder().parent_path() / "escaped.json";
    for (const std::string& name : std::vector<std::string>{"", "/", "..", "/..", "../escaped.json", "/../escaped.json", "/sub/x.json",
                             "a\\..\\x.json", std::string("x\0y", 3), "/line\nbreak", ".x.json.tmp-abc123"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(Files::IsSafeName(name));
        EXPECT_FALSE(files.WriteAllText(name, "x"));
        EXPECT_FALSE(files.ReadAllText(name));
        EXPECT_FALSE(files.Exists(name));
        EXPECT_FALSE(files.Delete(name));
    }
    EXPECT_FALSE(fs::exists(outside));
    EXPECT_TRUE(Files::IsSafeName("/savedlevel2_10_7.json"));
    EXPECT_TRUE(Files::IsSafeName("gamesettings.json"));
}

TEST(Files, ReadsAreCappedInSize) {
    auto engine = MakeEngine();
    Files& files = Files::Of(*engine);
    ASSERT_TRUE(files.WriteAllText("/big.json", std::string(2000, 'x')));
    std::string error;
    EXPECT_FALSE(files.ReadAllText("/big.json", &error, 1000));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(files.ReadAllText("/big.json", &error, 2000).value_or("").size(), 2000u);
}

TEST(Files, TheEngineConfigChoosesTheFolderAndItIsCreated) {
    auto engine = MakeEngine();
    fs::path nested = fs::path(engine->Config().dataDir) / "nested" / "data";
    EngineConfig config;
    config.dataDir = nested.string();
    Engine other(config);
    other.GetLog().SetEcho(false);
    EXPECT_EQ(Files::Of(other).DataFolder(), nested);
    EXPECT_TRUE(fs::is_directory(nested));
    EXPECT_TRUE(Files::Of(other).WriteAllText("/savedgame2.json", "{}"));
    EXPECT_TRUE(fs::exists(nested / "savedgame2.json"));
}

}  // namespace

#include "platform/services/record_file.h"

namespace {

struct Settings {
    bool fullscreen = false;
    int textureQuality = 0;
    float volume = 1;
    static constexpr auto Fields() {
        return std::tuple{platform::JsonField("fullscreen", &Settings::fullscreen),
                          platform::JsonField("textureQuality", &Settings::textureQuality),
                          platform::JsonField("volume", &Settings::volume)};
    }
};

TEST(RecordFile, SavesAndLoadsARecordAndTreatsDamageAsNoRecord) {
    auto engine = testing_support::MakeEngine();
    platform::Files& files = platform::Files::Of(*engine);
    std::string error;
    EXPECT_FALSE(platform::ReadRecordFile<Settings>(files, "/gamesettings.json", &error));
    EXPECT_FALSE(error.empty());

    ASSERT_TRUE(platform::WriteRecordFile(files, "/gamesettings.json", Settings{true, 2, 0.6f}));
    EXPECT_EQ(files.ReadAllText("/gamesettings.json").value_or(""),
              "{\n    \"fullscreen\": true,\n    \"textureQuality\": 2,\n    \"volume\": 0.6\n}");
    auto back = platform::ReadRecordFile<Settings>(files, "/gamesettings.json");
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->fullscreen);
    EXPECT_EQ(back->textureQuality, 2);
    EXPECT_EQ(back->volume, 0.6f);

    ASSERT_TRUE(files.WriteAllText("/gamesettings.json", "{\"fullscreen\": tr"));
    EXPECT_FALSE(platform::ReadRecordFile<Settings>(files, "/gamesettings.json", &error));
    EXPECT_EQ(error, "not a valid record");
}

}  // namespace
