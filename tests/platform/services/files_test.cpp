/*
 * Tests the store of named files in an engine's data folder, then the plain write and read
 * functions, and last the saving of a struct as JSON on top of the store. After Files::Of the data
 * folder exists and stale temp files are gone, so a test that plants leftovers must do it before
 * that call. Failures come back as false results, mostly with an error text, and the tests compare
 * them with what is really on the disk.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/services/files.h"
#include "support/test_engine.h"

using namespace platform;
using testing_support::MakeEngine;

namespace {

namespace fs = std::filesystem;

// Lists hidden files and subfolders too, so a leftover temp file shows up. The names are sorted
// because a directory iterator promises no order.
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

    // The results carry a leading slash, so they can be passed straight back to the other calls.
    EXPECT_EQ(files.List("/savedgame*.json"), (std::vector<std::string>{"/savedgame0.json", "/savedgame1.json"}));
    // The pattern has no leading slash here, yet the result does; the question mark stands for the
    // 1.
    EXPECT_EQ(files.List("savedlevel0_?_0.json"), (std::vector<std::string>{"/savedlevel0_1_0.json"}));
    // A pattern has to match the whole name; a bare prefix finds nothing.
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

    // The fault makes the write fail before the new text takes over the name, so the old text must
    // survive and the folder must hold no temp file.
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
    // Removed after Files::Of has run, so the folder is missing at the time of the write, which
    // must fail instead of succeeding quietly.
    fs::remove_all(files.DataFolder());
    FileResult result = files.WriteAllText("/savedgame0.json", "x");
    EXPECT_FALSE(result);
    EXPECT_FALSE(result.error.empty());
}

TEST(Files, NamesThatCouldLeaveTheFolderAreRefused) {
    auto engine = MakeEngine();
    Files& files = Files::Of(*engine);
    // This is where "../escaped.json" would land if a name were simply joined to the data folder.
    const fs::path outside = files.DataFolder().parent_path() / "escaped.json";
    // The name with a zero byte needs its length of 3 spelled out, because a plain literal would
    // end at the zero and become "x". The last name has the shape of the store's own temp files,
    // which are removed at start-up.
    for (const std::string& name : std::vector<std::string>{"", "/", "..", "/..", "../escaped.json", "/../escaped.json", "/sub/x.json",
                             "a\\..\\x.json", std::string("x\0y", 3), "/line\nbreak", ".x.json.tmp-abc123"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(Files::IsSafeName(name));
        // Each operation has to refuse the name by itself; callers are not expected to ask
        // IsSafeName first.
        EXPECT_FALSE(files.WriteAllText(name, "x"));
        EXPECT_FALSE(files.ReadAllText(name));
        EXPECT_FALSE(files.Exists(name));
        EXPECT_FALSE(files.Delete(name));
    }
    EXPECT_FALSE(fs::exists(outside));
    // A single leading slash is allowed and optional.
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
    // The limit is inclusive: 2000 bytes pass a limit of 2000, but not the 1000 tried above.
    EXPECT_EQ(files.ReadAllText("/big.json", &error, 2000).value_or("").size(), 2000u);
}

TEST(Files, TheEngineConfigChoosesTheFolderAndItIsCreated) {
    auto engine = MakeEngine();
    // Two levels that do not exist yet, so the parent has to be created as well.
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

// A run killed mid-write leaves ".NAME.tmp-XXXXXX"; the next start removes exactly those.
TEST(Files, StartUpRemovesStaleTempFilesOfItsOwnNaming) {
    auto engine = MakeEngine();
    fs::path folder = engine->Config().dataDir;
    // The leftovers must be in place before Files::Of is called below, since that is when they are
    // cleared away.
    fs::create_directories(folder);
    // Only the first two names fit: a leading dot and six characters after ".tmp-".
    // "notes.tmp-abcdef" lacks the dot and ".x.tmp-abc" has just three characters.
    for (const char* name : {".savedgame0.json.tmp-Ab12Cd", ".gamesettings.json.tmp-000000", "notes.tmp-abcdef",
                             ".x.tmp-abc", "savedgame1.json", ".hidden"})
        std::ofstream(folder / name) << "x";
    // The name fits the pattern, but this is a folder, so it stays.
    fs::create_directories(folder / ".folder.tmp-aaaaaa");
    Files::Of(*engine);
    EXPECT_EQ(FolderContents(folder), (std::vector<std::string>{".folder.tmp-aaaaaa", ".hidden", ".x.tmp-abc",
                                                                "notes.tmp-abcdef", "savedgame1.json"}));
}

// A symlink planted at a data file's name must not send a write or an append elsewhere.
TEST(Files, WritesAndAppendsNeverFollowASymlinkAtTheName) {
    auto engine = MakeEngine();
    Files& files = Files::Of(*engine);
    // The target lies beside the data folder and carries its name, so tests with different data
    // folders do not share it.
    fs::path outside = fs::path(engine->Config().dataDir).parent_path() /
                       (fs::path(engine->Config().dataDir).filename().string() + "_outside.txt");
    std::ofstream(outside) << "keep";
    fs::create_symlink(outside, files.DataFolder() / "analytics.txt");
    fs::create_symlink(outside, files.DataFolder() / "savedgame0.json");

    // An append would write through the link, so it is refused. The second try shows that each
    // failure is counted while the log line appears once.
    EXPECT_FALSE(files.AppendLine("/analytics.txt", "{}"));
    EXPECT_FALSE(files.AppendLine("/analytics.txt", "{}"));
    EXPECT_EQ(engine->GetLog().Count("Cannot write the data file /analytics.txt"), 1) << "one line per file";
    EXPECT_EQ(engine->GetLog().WriteFailures(), 2);
    // A whole-file write can succeed here, because renaming a finished temp file over the name
    // replaces the link and leaves its target alone.
    EXPECT_TRUE(files.WriteAllText("/savedgame0.json", "new")) << "the link itself is replaced";
    EXPECT_FALSE(fs::is_symlink(files.DataFolder() / "savedgame0.json"));
    EXPECT_EQ(files.ReadAllText("/savedgame0.json").value_or(""), "new");

    std::ifstream in(outside);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(text, "keep");
    // The file is outside the data folder, so the test removes it itself.
    fs::remove(outside);
}

// Every write checks its result down to the close; a full disk is a failure, never success.
TEST(FileIo, AFullDiskFailsEveryKindOfWrite) {
    // On Linux /dev/full opens normally, but each write to it fails with "No space left on
    // device", which stands in for a full disk.
    FileWriter writer;
    ASSERT_TRUE(writer.Open("/dev/full"));
    // A short text may still sit in the buffer after this call, so the result is not checked until
    // Close, which has to flush it.
    writer.Write("a line\n");
    EXPECT_FALSE(writer.Close());
    EXPECT_NE(writer.Error().find("No space left"), std::string::npos) << writer.Error();

    FileWriter big;
    ASSERT_TRUE(big.Open("/dev/full"));
    big.Write(std::string(1u << 20, 'x'));  // past the buffer: fails at once
    EXPECT_TRUE(big.Failed());

    EXPECT_FALSE(AppendToFile("/dev/full", "x\n"));
}

TEST(FileIo, OnlyRegularFilesAreRead) {
    auto engine = MakeEngine();
    fs::path folder = engine->Config().dataDir;
    fs::create_directories(folder);
    std::ofstream(folder / "level.txt") << "text";
    std::string text = "unchanged";
    EXPECT_TRUE(ReadRegularFile(folder / "level.txt", 100, text));
    EXPECT_EQ(text, "text");
    // Each case pairs a path and a size limit with words that the error must contain. The last one
    // reads the four bytes of "text" with a limit of 3.
    struct Case {
        fs::path path;
        std::size_t limit;
        const char* why;
    } cases[] = {{folder, 100, "is a folder"},
                 {"/dev/null", 100, "is not a regular file"},
                 {folder / "missing", 100, "no such file"},
                 {folder / "level.txt", 3, "too large"}};
    for (const Case& c : cases) {
        FileResult r = ReadRegularFile(c.path, c.limit, text);
        EXPECT_FALSE(r) << c.path;
        EXPECT_NE(r.error.find(c.why), std::string::npos) << c.path << ": " << r.error;
    }
    // The value still comes from the successful read above; none of the four failures cleared or
    // changed it.
    EXPECT_EQ(text, "text") << "a failed read leaves the text alone";
}

}  // namespace

#include "platform/services/record_file.h"

namespace {

struct Settings {
    bool fullscreen = false;
    int textureQuality = 0;
    float volume = 1;
    // Pairs each JSON key with its member. The order here is the order in the saved text, which
    // the test compares character by character.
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
    // No file has been written yet, so a missing file also counts as no record and sets the error.
    EXPECT_FALSE(platform::ReadRecordFile<Settings>(files, "/gamesettings.json", &error));
    EXPECT_FALSE(error.empty());

    ASSERT_TRUE(platform::WriteRecordFile(files, "/gamesettings.json", Settings{true, 2, 0.6f}));
    // The float is written as 0.6, without the extra digits a conversion to double would show, and
    // reads back as the same float.
    EXPECT_EQ(files.ReadAllText("/gamesettings.json").value_or(""),
              "{\n    \"fullscreen\": true,\n    \"textureQuality\": 2,\n    \"volume\": 0.6\n}");
    auto back = platform::ReadRecordFile<Settings>(files, "/gamesettings.json");
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->fullscreen);
    EXPECT_EQ(back->textureQuality, 2);
    EXPECT_EQ(back->volume, 0.6f);

    // Cut off in the middle of "true", as a damaged file might be; the file can be read, but
    // parsing it fails.
    ASSERT_TRUE(files.WriteAllText("/gamesettings.json", "{\"fullscreen\": tr"));
    EXPECT_FALSE(platform::ReadRecordFile<Settings>(files, "/gamesettings.json", &error));
    EXPECT_EQ(error, "not a valid record");
}

}  // namespace
