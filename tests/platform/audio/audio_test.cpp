/*
 * Checks audio playback by stepping the engine and reading back source positions, volumes and the
 * peaks of the rendered output. The fixture runs on the loopback output, where each 1/60 s frame
 * renders a fixed number of samples, so positions and levels can be worked out in advance.
 * Generated tones stand in for real clips, and a small WAV writer feeds the decoder. The silent
 * output is tested apart, with the setting written before the audio system is first asked for.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "content/sounds/sounds.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "support/test_engine.h"

using namespace platform;
using testing_support::MakeEngine;
using testing_support::Step;

namespace {

// A steady tone at full scale, so the rendered peak shows the gain.
AudioClipPtr Tone(float seconds, int rate = 48000) {
    std::vector<std::int16_t> samples(static_cast<std::size_t>(seconds * rate));
    // 30000 of 32768 leaves a little headroom, so the tone itself peaks at about 0.92 and does not
    // pass full scale alone.
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<std::int16_t>(std::lround(30000 * std::sin(2 * 3.14159265 * 440 * i / rate)));
    return std::make_shared<const AudioClip>("tone", rate, 1, std::move(samples));
}

// The engine is declared first because the source is created from it and belongs to it. The
// reference is good only while that object lives.
struct AudioFixture : ::testing::Test {
    std::unique_ptr<Engine> engine = MakeEngine();
    AudioSource& source = engine->CreateObject("Speaker").AddComponent<AudioSource>();
    void SetUp() override { ASSERT_EQ(AudioSystem::Of(*engine).GetOutput(), AudioSystem::Output::Loopback); }
};

TEST_F(AudioFixture, PlayingTimeAdvancesWithFramesOnRealTime) {
    source.SetClip(Tone(2));
    EXPECT_FLOAT_EQ(source.ClipLength(), 2.0f);
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    Step(*engine, 30);
    EXPECT_NEAR(source.Time(), 0.5f, 1e-4);
    // At 48000 samples a second, one frame of 1/60 s renders 800.
    EXPECT_EQ(AudioSystem::Of(*engine).RenderedFrames(), 30u * 800u);

    // The time scale does not pause audio.
    engine->GetTime().SetTimeScale(0);
    Step(*engine, 30);
    EXPECT_NEAR(source.Time(), 1.0f, 1e-4);
    engine->GetTime().SetTimeScale(1);

    // Pitch scales how fast the position moves: half a second at 1.2 adds 0.6 to the 1.0 already
    // played.
    source.SetPitch(1.2f);
    Step(*engine, 30);
    EXPECT_NEAR(source.Time(), 1.6f, 1e-3);
}

TEST_F(AudioFixture, TimeWrapsAtTheClipLength) {
    source.SetClip(Tone(1));
    struct Case {
        float set, expected;
    };
    // Positions wrap in both directions: on a 1 s clip 2.5 becomes 0.5 and -0.25 becomes 0.75. The
    // length itself wraps to 0, and NaN, which no modulo could bring into range, also gives 0.
    for (Case c : {Case{0.25f, 0.25f}, Case{2.5f, 0.5f}, Case{-0.25f, 0.75f}, Case{1.0f, 0.0f}, Case{NAN, 0.0f}}) {
        SCOPED_TRACE(c.set);
        source.SetTime(c.set);
        EXPECT_NEAR(source.Time(), c.expected, 1e-4) << "stopped";
    }
    // Set while stopped, then played: starts there, as music does after a reload.
    source.SetTime(0.75f);
    source.SetLoop(true);
    source.Play();
    // 0.75 s plus 30 frames is 1.25 s, which the loop turns into 0.25 s.
    Step(*engine, 30);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_NEAR(source.Time(), 0.25f, 1e-3) << "looped past the end";
    source.SetTime(3.5f);
    EXPECT_NEAR(source.Time(), 0.5f, 1e-3) << "playing";

    // Stopping rewinds, so the position reads 0 and not the place where playback was cut.
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(source.Time(), 0.0f);
}

TEST_F(AudioFixture, AClipThatDoesNotLoopStopsAtItsEnd) {
    source.SetClip(Tone(0.5f));
    source.Play();
    // 29 frames are 0.483 s, just short of the 0.5 s clip. Two more bring it to 0.517 s and past
    // the end.
    Step(*engine, 29);
    EXPECT_TRUE(source.IsPlaying());
    Step(*engine, 2);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(source.Time(), 0.0f);
}

// The game fades its music layers in and out by changing the volume once per frame; the
// loopback output follows.
class Fader : public Component {
public:
    // Not owned. It has to be set before either routine is started, as both use it at once.
    AudioSource* Source = nullptr;
    // fadeTime is the time a fade to full volume would take, so a lower max is reached sooner: 0.6
    // with 0.5 s takes about 0.3 s. The last step may overshoot max by up to one frame's gain.
    Routine FadeIn(float fadeTime, float max) {
        Source->SetVolume(0);
        Source->Play();
        while (Source->Volume() < max) {
            Source->SetVolume(Source->Volume() + GetTime().DeltaTime() / fadeTime);
            co_await NextFrame();
        }
    }
    // The starting volume is kept so that equal steps are taken off and the fade lasts about
    // fadeTime from any level. From volume 0 the loop is skipped and the source stops at once.
    Routine FadeOut(float fadeTime) {
        float start = Source->Volume();
        while (Source->Volume() > 0) {
            Source->SetVolume(Source->Volume() - start * GetTime().DeltaTime() / fadeTime);
            co_await NextFrame();
        }
        Source->Stop();
    }
};

TEST_F(AudioFixture, MixesPastFullScaleAreCountedNotCutOff) {
    AudioSystem& audio = AudioSystem::Of(*engine);
    source.SetClip(Tone(1));
    source.Play();
    Step(*engine, 5);
    EXPECT_EQ(audio.SamplesAboveFullScale(), 0u) << "one tone stays under full scale";
    // The peak of one tone is the yardstick for the three-tone mix below.
    const float one = audio.LoudestPeak();
    // Three of them in step add up past it.
    for (int i = 0; i < 2; ++i) {
        auto& more = engine->CreateObject("Speaker").AddComponent<AudioSource>();
        more.SetClip(Tone(1));
        more.Play();
    }
    // Brings the first tone back in step with the two new ones. After 5 frames it is 36.67 cycles
    // in, so without this it would run two thirds of a cycle apart and partly cancel them.
    source.SetTime(0);
    Step(*engine, 5);
    EXPECT_GT(audio.LoudestPeak(), 1.0f);
    EXPECT_GT(audio.LoudestPeak(), one * 2);
    EXPECT_GT(audio.SamplesAboveFullScale(), 0u);
}

TEST_F(AudioFixture, VolumeFadesShowInTheRenderedOutput) {
    AudioSystem& audio = AudioSystem::Of(*engine);
    source.SetClip(Tone(1));
    source.SetLoop(true);
    auto& fader = source.GetObject().AddComponent<Fader>();
    fader.Source = &source;
    source.Play();
    Step(*engine, 5);
    const float reference = audio.LastPeak();  // at volume 1
    ASSERT_GT(reference, 0.2f);
    // FadeIn starts playback itself, so it begins here from a stopped source.
    source.Stop();
    fader.StartRoutine(fader.FadeIn(0.5f, 0.6f));
    Step(*engine, 4);
    float early = audio.LastPeak();
    // After 29 frames the fade-in is over, so it no longer writes the volume when FadeOut starts
    // further down. The tolerance on 0.6 covers one step of 1/30.
    Step(*engine, 25);
    EXPECT_NEAR(source.Volume(), 0.6f, 0.04f);
    float full = audio.LastPeak();
    EXPECT_GT(early, 0.02f);
    EXPECT_LT(early, full * 0.5f);
    EXPECT_NEAR(full, 0.6f * reference, 0.03f);

    // Master volume scales the mix without touching the source's own volume, so the peak halves.
    audio.SetMasterVolume(0.5f);
    Step(*engine, 5);
    EXPECT_NEAR(audio.LastPeak(), full * 0.5f, 0.05f);
    audio.SetMasterVolume(1);

    fader.StartRoutine(fader.FadeOut(0.5f));
    Step(*engine, 40);
    EXPECT_EQ(source.Volume(), 0.0f);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_LT(audio.LastPeak(), 0.01f);
}

TEST(AudioOneShot, IsDestroyedWhenItsClipHasPlayed) {
    auto engine = MakeEngine();
    AudioClipPtr jump = game::MakeSound("jump");
    ASSERT_TRUE(jump);
    AudioSource* shot = AudioSource::PlayClipAtPoint(*engine, jump, {3, 4, 0}, 0.8f, 1.0f);
    ASSERT_TRUE(shot);
    Ref<AudioSource> ref(shot);
    EXPECT_EQ(shot->GetTransform().Position().x, 3.0f);
    EXPECT_TRUE(shot->IsPlaying());
    Step(*engine, 8);  // 0.133 s of a 0.15 s clip
    ASSERT_TRUE(ref);
    EXPECT_TRUE(engine->Find("One shot audio"));
    // 11 frames make 0.183 s, past the clip's end, and the object must have gone without anyone
    // destroying it here.
    Step(*engine, 3);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(engine->Find("One shot audio"));
    // Without a clip no source is made, so callers have to expect null.
    EXPECT_EQ(AudioSource::PlayClipAtPoint(*engine, nullptr, {}), nullptr);
}

TEST(AudioSourceSafety, WorksWithoutAClipAndAfterTheObjectIsGone) {
    auto engine = MakeEngine();
    auto& source = engine->CreateObject("Quiet").AddComponent<AudioSource>();
    source.Play();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(source.Time(), 0.0f);
    source.SetTime(5);
    // Volumes below zero are raised to 0.
    source.SetVolume(-1);
    EXPECT_EQ(source.Volume(), 0.0f);
    source.SetClip(game::MakeSound("music_background"));
    source.Play();
    // The source is destroyed while it is playing, so its teardown has to cope with a running
    // clip.
    engine->Destroy(source.GetObject());
    Step(*engine, 2);
    EXPECT_FALSE(engine->Find("Quiet"));
}

TEST(AudioClips, SynthesisedSoundsExistAndMusicLoops) {
    for (std::string_view name : game::SoundNames()) {
        SCOPED_TRACE(name);
        AudioClipPtr clip = game::MakeSound(name);
        ASSERT_TRUE(clip);
        EXPECT_GT(clip->Length(), 0.05f);
        EXPECT_EQ(clip->Name(), name);
    }
    EXPECT_GE(game::MakeSound("music_background")->Length(), 1.0f);
    EXPECT_FALSE(game::MakeSound("no such sound"));
}

// Builds a minimal WAV file: a 44-byte header in little-endian order, then the samples. The
// arguments are not checked, which lets the tests write files with an unsupported channel count.
std::vector<unsigned char> Wav(int channels, int rate, int bits, const std::vector<std::int16_t>& samples) {
    std::vector<unsigned char> out;
    auto u32 = [&](std::uint32_t v) { for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(v >> (8 * i))); };
    auto u16 = [&](std::uint16_t v) { out.push_back(v & 0xff); out.push_back(v >> 8); };
    std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size() * (bits / 8));
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size leaves out its own 8 leading bytes, hence 36 and not 44 on top of the data.
    u32(36 + dataBytes);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    u32(16);
    u16(1);
    u16(static_cast<std::uint16_t>(channels));
    u32(static_cast<std::uint32_t>(rate));
    u32(static_cast<std::uint32_t>(rate * channels * bits / 8));
    u16(static_cast<std::uint16_t>(channels * bits / 8));
    u16(static_cast<std::uint16_t>(bits));
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    u32(dataBytes);
    for (auto s : samples) {
        if (bits == 16) u16(static_cast<std::uint16_t>(s));
        else out.push_back(static_cast<unsigned char>((s >> 8) + 128));
    }
    return out;
}

TEST(AudioClips, DecodesWavAndRefusesMalformedFiles) {
    // Stereo samples are interleaved, so 16000 values at 8000 Hz last one second, not two.
    auto stereo = AudioClip::Decode("s", Wav(2, 8000, 16, std::vector<std::int16_t>(8000 * 2, 1000)));
    ASSERT_TRUE(stereo);
    EXPECT_EQ(stereo->Channels(), 2);
    EXPECT_FLOAT_EQ(stereo->Length(), 1.0f);
    EXPECT_EQ(stereo->Samples()[3], 1000);
    auto eight = AudioClip::Decode("e", Wav(1, 4000, 8, std::vector<std::int16_t>(2000, -256)));
    ASSERT_TRUE(eight);
    EXPECT_FLOAT_EQ(eight->Length(), 0.5f);
    EXPECT_EQ(eight->Samples()[0], -256);

    auto good = Wav(1, 8000, 16, std::vector<std::int16_t>(100, 5));
    auto truncated = good;
    // 30 bytes end the file in the middle of the format chunk, before any data.
    truncated.resize(30);
    // 99 samples divide evenly into three channels, which leaves the channel count as the reason
    // to refuse.
    auto badChannels = Wav(3, 8000, 16, std::vector<std::int16_t>(99, 5));
    std::vector<unsigned char> oggGarbage = {'O', 'g', 'g', 'S', 0, 1, 2, 3, 4, 5, 6, 7};
    std::vector<unsigned char> nothing;
    for (const auto& bytes : {truncated, badChannels, oggGarbage, nothing}) EXPECT_FALSE(AudioClip::Decode("x", bytes));
}

}  // namespace

namespace {

// Without OpenAL the sources keep time themselves, so the game behaves the same, silently.
TEST(AudioSilent, SourcesKeepTimeAndEveryCallIsSafe) {
    auto engine = MakeEngine();
    // Has to come before the audio system is first fetched in this test, because the output is
    // checked right after that.
    engine->MutableConfig().extra["audio"] = "off";
    AudioSystem& audio = AudioSystem::Of(*engine);
    EXPECT_EQ(audio.GetOutput(), AudioSystem::Output::Silent);
    EXPECT_TRUE(engine->GetLog().Contains("Audio: off; the game runs silent"));
    audio.SetMasterVolume(0.5f);
    EXPECT_EQ(audio.MasterVolume(), 0.5f);

    auto& music = engine->CreateObject("Music").AddComponent<AudioSource>();
    music.SetClip(Tone(1));
    music.SetLoop(true);
    music.SetTime(0.5f);
    music.Play();
    // 0.5 s plus 45 frames is 1.25 s, wrapped to 0.25 s just as with real output.
    Step(*engine, 45);
    EXPECT_TRUE(music.IsPlaying());
    EXPECT_NEAR(music.Time(), 0.25f, 1e-3);

    AudioSource* shot = AudioSource::PlayClipAtPoint(*engine, game::MakeSound("hit"), {});
    Ref<AudioSource> ref(shot);
    // Six frames are 0.1 s, still inside the 0.12 s clip.
    Step(*engine, 6);
    EXPECT_TRUE(ref);
    Step(*engine, 2);
    EXPECT_FALSE(ref) << "the 0.12 s one-shot is gone after 8 frames";
    music.Stop();
    EXPECT_FALSE(music.IsPlaying());
    EXPECT_EQ(audio.RenderedFrames(), 0u);
}

TEST(AudioNaturalEnd, TimeReadsZeroAfterAClipStartedLateHasEnded) {
    auto engine = MakeEngine();
    auto& source = engine->CreateObject("Speaker").AddComponent<AudioSource>();
    source.SetClip(Tone(0.5f));
    source.SetTime(0.3f);
    source.Play();
    Step(*engine, 6);
    EXPECT_NEAR(source.Time(), 0.4f, 1e-3);
    // 18 frames from 0.3 s run past the 0.5 s end. The position must then read 0 and not fall back
    // to the 0.3 s it was started from.
    Step(*engine, 12);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(source.Time(), 0.0f);
}

}  // namespace
