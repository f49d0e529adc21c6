/*
 * Tests small services one at a time: hashing, address and link checks, analytics, quitting, the
 * cursor and display settings. The hash and address tests call plain functions. The others make
 * their own engine and get the service from it, so settings, log lines and files of one test do
 * not reach the next through the engine. Effects are read back where they end up: in the engine's
 * log, its files, its quit request or the audio system.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/audio/audio_system.h"
#include "platform/services/analytics.h"
#include "platform/services/app.h"
#include "platform/services/browser.h"
#include "platform/services/display.h"
#include "platform/services/email_address.h"
#include "platform/services/files.h"
#include "platform/services/md5.h"
#include "support/test_engine.h"

using namespace platform;
using testing_support::MakeEngine;

namespace {

// The digest is expected as 32 lower-case hex digits; the comparison is exact, so upper case would
// fail.
TEST(Md5, KnownVectors) {
    EXPECT_EQ(Md5Hex(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(Md5Hex("abc"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(Md5Hex("player@example.com"), "b946f2a0c0264d3d46b7d332c9f0b7c7");
}

TEST(EmailAddress, StrictCheck) {
    struct Case {
        std::string address;
        bool valid;
    };
    // The long cases sit on both sides of the limits: 64 characters before the @, 63 in one domain
    // label and 254 in all. 64 + 1 + 63 + 1 + 63 + 1 + 61 is 254 and passes; one more character
    // fails. The domain needs a dot, so localhost is refused. The literal with "cher" is split in
    // two because the c would otherwise be read as part of the hex escape before it.
    for (const Case& c : std::vector<Case>{
             {"player@example.com", true},
             {"first.last+tag@mail.example.co.uk", true},
             {"o'brien_99@my-host.example", true},
             {"x@a.b", true},
             {std::string(64, 'a') + "@example.com", true},
             {std::string(64, 'a') + "@" + std::string(63, 'b') + "." + std::string(63, 'c') + "." +
                  std::string(61, 'd'),
              true},  // 254 characters
             {"", false},
             {"plainaddress", false},
             {"@example.com", false},
             {"player@", false},
             {"a@@example.com", false},
             {"a@b@example.com", false},
             {"Player One <player@example.com>", false},
             {"\"quoted\"@example.com", false},
             {"player @example.com", false},
             {".player@example.com", false},
             {"player.@example.com", false},
             {"pl..ayer@example.com", false},
             {"player@localhost", false},
             {"player@-example.com", false},
             {"player@example-.com", false},
             {"player@exa_mple.com", false},
             {"player@example..com", false},
             {"player@example.com.", false},
             {"player@[127.0.0.1]", false},
             {"j\xC3\xBCrgen@example.com", false},
             {"player@b\xC3\xBC" "cher.example", false},
             {std::string(65, 'a') + "@example.com", false},
             {"a@" + std::string(64, 'b') + ".com", false},
             {std::string(64, 'a') + "@" + std::string(63, 'b') + "." + std::string(63, 'c') + "." +
                  std::string(62, 'd'),
              false},  // 255 characters
             {std::string("a\0b@example.com", 15), false},
         }) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(IsValidEmailAddress(c.address), c.valid);
    }
}

TEST(Analytics, EventsReachSinksTheTraceAndTheEventFile) {
    auto engine = MakeEngine();
    // Made before the first event, so that it sees all three.
    RecordingAnalyticsSink recorder(*engine);
    Analytics& analytics = Analytics::Of(*engine);
    analytics.CustomEvent("level_complete", {{"level", 2}, {"world", 3}, {"time_elapsed", 12.5f}});
    analytics.CustomEvent("player_death", {{"cause", std::string("spikes")}});
    analytics.CustomEvent("twoplayer");

    ASSERT_EQ(recorder.Names(), (std::vector<std::string>{"level_complete", "player_death", "twoplayer"}));
    // A reference into the recorder's list; no further event is sent while it is used.
    const AnalyticsEvent& first = recorder.Events()[0];
    ASSERT_NE(first.Find("world"), nullptr);
    // std::get throws if the value is held as another type, so this checks the stored type as well
    // as the number.
    EXPECT_EQ(std::get<int>(*first.Find("world")), 3);
    EXPECT_EQ(std::get<float>(*first.Find("time_elapsed")), 12.5f);
    EXPECT_EQ(first.Find("missing"), nullptr);

    // Parameters keep the order of the call; sorted by name, time_elapsed would come before world.
    // An event without parameters still has an empty params object, as in line3.
    const std::string line1 = R"({"event":"level_complete","params":{"level":2,"world":3,"time_elapsed":12.5}})";
    const std::string line2 = R"({"event":"player_death","params":{"cause":"spikes"}})";
    const std::string line3 = R"({"event":"twoplayer","params":{}})";
    // The file holds one JSON object per line, each ended by a newline. value_or turns a file that
    // cannot be read into a plain mismatch instead of an error on an empty optional.
    EXPECT_EQ(Files::Of(*engine).ReadAllText(Analytics::FileName).value_or(""),
              line1 + "\n" + line2 + "\n" + line3 + "\n");
    EXPECT_TRUE(engine->GetLog().Contains("analytics " + line1));
}

TEST(Browser, OnlyPlainHttpsUrlsAreOpened) {
    auto engine = MakeEngine();
    EXPECT_TRUE(OpenUrl(*engine, "https://example.com/campaign?ref=game"));
    EXPECT_TRUE(engine->GetLog().Contains("open url https://example.com/campaign?ref=game"));
    // Covers other schemes, https with no host, and a space, a quote or a newline inside an
    // otherwise plausible address.
    for (const char* bad : {"http://example.com/", "file:///etc/passwd", "javascript:alert(1)", "https://",
                            "https://example.com/a b", "https://example.com/\";rm -rf ~", "https://e.com/\n",
                            "ftp://example.com", ""}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(IsOpenableUrl(bad));
        // OpenUrl must refuse by itself, so a caller that skips IsOpenableUrl gets the same
        // answer.
        EXPECT_FALSE(OpenUrl(*engine, bad));
    }
}

TEST(App, QuitVersionAndCursor) {
    auto engine = MakeEngine();
    App& app = App::Of(*engine);
    EXPECT_FALSE(App::VersionText().empty());
    EXPECT_TRUE(app.CursorVisible());
    app.SetCursorVisible(false);
    EXPECT_FALSE(app.CursorVisible());
    EXPECT_FALSE(engine->QuitRequested());
    // Quit raises a request on the engine and returns, which is why the test can go on using the
    // engine afterwards.
    app.Quit();
    EXPECT_TRUE(engine->QuitRequested());
}

TEST(Display, ModesAreSortedWithoutDuplicatesAndSettingsApply) {
    // Five modes go in and four come out, as 800 x 600 at 60 is there twice. Modes of the same
    // size are ordered by refresh rate, so the 144 Hz one ends up last.
    auto sorted = Display::SortedModes({{1920, 1080, 60}, {800, 600, 60}, {1920, 1080, 144}, {800, 600, 60},
                                        {1280, 720, 60}});
    EXPECT_EQ(sorted, (std::vector<DisplayMode>{{800, 600, 60}, {1280, 720, 60}, {1920, 1080, 60}, {1920, 1080, 144}}));
    EXPECT_EQ(sorted.back().Text(), "1920 x 1080 @ 144Hz");

    auto engine = MakeEngine();
    Display& display = Display::Of(*engine);
    EXPECT_EQ(display.Modes(), Display::HeadlessModes());
    // Sorting the list again changes nothing, which means it was already in order and free of
    // duplicates.
    EXPECT_EQ(display.Modes(), Display::SortedModes(display.Modes()));

    display.SetFullscreen(true);
    // Passes the current fullscreen state along, so changing the size must leave it on.
    display.SetResolution(1280, 720, display.Fullscreen(), 60);
    EXPECT_EQ(display.Resolution(), (DisplayMode{1280, 720, 60}));
    EXPECT_TRUE(display.Fullscreen());
    display.SetTextureLimit(2);
    display.SetVSyncCount(0);
    EXPECT_EQ(display.TextureLimit(), 2);
    EXPECT_EQ(display.VSyncCount(), 0);
    display.SetAntiAliasing(4);
    EXPECT_EQ(display.AntiAliasing(), 4);
    EXPECT_EQ(display.ActiveAntiAliasing(), 1) << "takes effect at the next start";

    // The volume is read back from the audio system too: setting it through the display must reach
    // what plays the sound.
    display.SetMasterVolume(0.25f);
    EXPECT_EQ(AudioSystem::Of(*engine).MasterVolume(), 0.25f);
    EXPECT_EQ(display.MasterVolume(), 0.25f);
    // 7 is above the range and is held at 1.
    display.SetMasterVolume(7);
    EXPECT_EQ(display.MasterVolume(), 1.0f);
}

}  // namespace
