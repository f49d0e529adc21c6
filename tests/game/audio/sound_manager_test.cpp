// The sound manager and the music layers: one-shot sources, the gates, fades, the fight
// layer's hold, missing layers, and the music position between levels. Also the sound text
// the music and effects are rendered from.
#include <gtest/gtest.h>

#include <cmath>

#include "content/sounds/sound_bank.h"
#include "game/audio/background_music.h"
#include "game/audio/fight_music.h"
#include "game/audio/pitch_changer.h"
#include "game/audio/sound_manager.h"
#include "support/test_engine.h"

using namespace platform;
using namespace game;
using testing_support::MakeEngine;
using testing_support::Step;

namespace {

// Makes a clip of constant samples; a fraction of a sample is cut off, so 0.5 s gives 11025 of
// them. Each call returns a new clip object, even for the same length, and the once-per-frame test
// below needs that.
AudioClipPtr Tone(float seconds) {
    std::vector<std::int16_t> samples(static_cast<std::size_t>(seconds * 22050), 1000);
    return std::make_shared<const AudioClip>("tone", 22050, 1, std::move(samples));
}

// Counts sources by the name of the object that carries them, so one-shots can be told from the
// music layers, which are audio sources too.
int Count(Engine& e, const char* name) {
    int n = 0;
    for (AudioSource* s : e.FindObjectsOfType<AudioSource>())
        if (s->GetObject().Name() == name) ++n;
    return n;
}

// A "GameManagers" with its music, started.
struct Music {
    // The engine owns the objects and components, so the two pointers below are good for as long
    // as this struct lives.
    std::unique_ptr<Engine> engine = MakeEngine();
    SoundManager* sound = nullptr;
    BackgroundMusic* music = nullptr;

    // The gates and clips are set before the Step at the end, because the layers are made when the
    // components start. A gate closed here leaves its layers unmade.
    explicit Music(bool musicOn = true, bool sfxOn = true) {
        // The saved position is static and outlives an engine. Without the reset, a test would
        // start its layers wherever an earlier test left the music.
        SoundManager::ResetMusicPosition();
        Object& managers = engine->CreateObject("GameManagers");
        sound = &managers.AddComponent<SoundManager>();
        sound->MusicOn = musicOn;
        sound->SfxOn = sfxOn;
        music = &managers.AddComponent<BackgroundMusic>();
        music->MusicClip = Tone(4);
        music->FightClip = Tone(4);
        music->AmbientClip = Tone(2);
        music->BossClip = Tone(3);
        Step(*engine);
    }
};

TEST(SoundManagerTest, OneShotsPlayAtTheirPlaceAndGoAfterTheirClip) {
    Music m;
    AudioSource* shot = m.sound->PlaySound(Tone(0.5f), {3, 4, 0}, false, 1.2f);
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->GetObject().Name(), "TempAudio");
    EXPECT_EQ(shot->GetTransform().Position(), (Vec3{3, 4, 0}));
    EXPECT_FLOAT_EQ(shot->Pitch(), 1.2f);
    EXPECT_TRUE(shot->IsPlaying());
    AudioSource* loop = m.sound->PlaySound(Tone(0.5f), {}, true, 1);
    // 25 frames are 0.42 s, so the half-second shot still counts beside the loop. Ten more make
    // 0.58 s, past its end, and its object is gone.
    Step(*m.engine, 25);
    EXPECT_EQ(Count(*m.engine, "TempAudio"), 2);
    Step(*m.engine, 10);
    EXPECT_EQ(Count(*m.engine, "TempAudio"), 1) << "the looping source stays";
    EXPECT_TRUE(loop->IsPlaying());

    // A null clip and a closed effects gate both give null and leave no object behind, so the
    // count below is still the one loop.
    EXPECT_EQ(m.sound->PlaySound(nullptr, {}, false, 1), nullptr);
    m.sound->SfxOn = false;
    EXPECT_EQ(m.sound->PlaySound(Tone(0.5f), {}, false, 1), nullptr);
    Step(*m.engine);
    EXPECT_EQ(Count(*m.engine, "TempAudio"), 1);
}

TEST(SoundManagerTest, TheSameOneShotTwiceInAFramePlaysOnce) {
    Music m;
    // Two clips with the same name, length and samples. That both may play in one frame shows that
    // the repeat check goes by the clip object and not by its name or content.
    AudioClipPtr gem = Tone(0.2f), other = Tone(0.2f);
    EXPECT_NE(m.sound->PlaySound(gem, {}, false, 1), nullptr);
    // The other position makes no difference: the second request in the frame is dropped, and the
    // caller gets null and must be ready for it.
    EXPECT_EQ(m.sound->PlaySound(gem, {1, 0, 0}, false, 1), nullptr) << "a burst of gems landing at once";
    EXPECT_NE(m.sound->PlaySound(other, {}, false, 1), nullptr);
    EXPECT_NE(m.sound->PlaySound(gem, {}, true, 1), nullptr) << "a loop is its caller's";
    Step(*m.engine);
    EXPECT_NE(m.sound->PlaySound(gem, {}, false, 1), nullptr) << "next frame";
}

TEST(SoundManagerTest, LayersStartSilentAndFadeInAndOut) {
    Music m;
    ASSERT_NE(m.sound->BackgroundLayer(), nullptr);
    EXPECT_TRUE(m.sound->BackgroundLayer()->IsPlaying());
    // A layer already runs while silent, so a fade in has only to raise its volume. The boss music
    // is the exception and waits for its own call.
    EXPECT_FLOAT_EQ(m.sound->BackgroundLayer()->Volume(), 0);
    EXPECT_TRUE(m.sound->BackgroundLayer()->Loop());
    EXPECT_FALSE(m.sound->bossMusic->IsPlaying());

    m.sound->FadeIn();
    Step(*m.engine, 18);  // 0.3 s reaches 0.6 with a fade time of 0.5
    EXPECT_NEAR(m.sound->BackgroundLayer()->Volume(), 0.6f, 0.02f);
    EXPECT_NEAR(m.sound->AmbientLayer()->Volume(), 0.6f, 0.02f);
    // The volume rises by 1 in 0.5 s, so 28 frames would bring it to 0.93 if nothing held it. It
    // is still 0.6, which is therefore the level where the fade in ends.
    Step(*m.engine, 10);
    EXPECT_NEAR(m.sound->BackgroundLayer()->Volume(), 0.6f, 0.04f);

    m.sound->FadeOut();
    // 32 frames are 0.53 s, just past the fade time. A faded layer is stopped and not left running
    // at volume 0.
    Step(*m.engine, 32);
    EXPECT_FALSE(m.sound->BackgroundLayer()->IsPlaying());
    EXPECT_FALSE(m.sound->AmbientLayer()->IsPlaying());
    EXPECT_FALSE(m.sound->FightLayer()->IsPlaying()) << "a silent layer stops at once";
}

TEST(SoundManagerTest, MusicAndEffectGatesAreSeparate) {
    // With the music gate closed the background and fight accessors return null, so callers have
    // to check them. The ambient layer is there because it hangs on the effects gate, as the
    // second half shows.
    Music musicOff(false, true);
    EXPECT_EQ(musicOff.sound->BackgroundLayer(), nullptr);
    EXPECT_EQ(musicOff.sound->FightLayer(), nullptr);
    ASSERT_NE(musicOff.sound->AmbientLayer(), nullptr);
    musicOff.sound->PlayBossMusic();
    EXPECT_TRUE(musicOff.sound->bossMusic->IsPlaying()) << "the boss music follows the effects gate";

    Music sfxOff(true, false);
    EXPECT_EQ(sfxOff.sound->AmbientLayer(), nullptr);
    // The boss source exists even with the effects gate closed; the call just doesn't start it.
    sfxOff.sound->PlayBossMusic();
    EXPECT_FALSE(sfxOff.sound->bossMusic->IsPlaying());
    EXPECT_TRUE(sfxOff.sound->BackgroundLayer()->IsPlaying());
}

TEST(SoundManagerTest, BossMusicReplacesTheLayersUntilTheRegularMusicReturns) {
    Music m;
    // No frame is run in this test, so each switch has to happen inside the call itself: the boss
    // music is at full volume at once, without a fade.
    m.sound->PlayBossMusic();
    EXPECT_TRUE(m.sound->bossMusic->IsPlaying());
    EXPECT_FLOAT_EQ(m.sound->bossMusic->Volume(), 1);
    EXPECT_FALSE(m.sound->BackgroundLayer()->IsPlaying());
    m.sound->PlayRegularMusic();
    EXPECT_FALSE(m.sound->bossMusic->IsPlaying());
    EXPECT_TRUE(m.sound->BackgroundLayer()->IsPlaying());
    EXPECT_TRUE(m.sound->FightLayer()->IsPlaying());
    m.sound->StopAllMusic();
    EXPECT_FALSE(m.sound->BackgroundLayer()->IsPlaying());
    EXPECT_TRUE(m.sound->AmbientLayer()->IsPlaying()) << "the ambient layer plays on";
}

TEST(SoundManagerTest, FightLayerHoldsSixSecondsAfterTheLastHit) {
    Music m;
    FightMusic& fight = *m.music->fightMusic;
    fight.Play();
    // Half a second is enough for the layer to rise to its full level of 0.7.
    Step(*m.engine, 30);
    EXPECT_NEAR(m.sound->DynamicFightVolume(), 0.7f, 0.01f);
    // Together with the 30 frames above this makes 240, which is 4 s after the first hit.
    Step(*m.engine, 60 * 4 - 30);
    fight.Play();  // a second hit 4 s after the first
    // Now 5 s after the second hit but 9 s after the first. Still being up shows that a new hit
    // starts the six seconds again.
    Step(*m.engine, 60 * 5);
    EXPECT_EQ(fight.State(), MusicState::Up);
    // 361 frames after the second hit, one past the six seconds, the layer has turned to going
    // down.
    Step(*m.engine, 61);
    EXPECT_EQ(fight.State(), MusicState::Down);
    Step(*m.engine, 120);
    EXPECT_LT(m.sound->DynamicFightVolume(), 0.01f);
}

TEST(SoundManagerTest, LayersStartAtTheSavedPositionWrappedToTheirLength) {
    // Set before the components start, since they read it then. The Music helper can't be used
    // here because its constructor sets the position back to 0.
    SoundManager::PauseTimePosition = 5.5f;  // past the 4 s layers
    auto engine = MakeEngine();
    Object& managers = engine->CreateObject("GameManagers");
    SoundManager& sound = managers.AddComponent<SoundManager>();
    auto& music = managers.AddComponent<BackgroundMusic>();
    music.MusicClip = Tone(4);
    // A different length from the music, so each layer must wrap by its own clip: 5.5 is 1.5 in 4
    // s and 2.5 in 3 s. The frame already played adds 0.017 s, within the tolerance.
    music.FightClip = Tone(3);
    Step(*engine);
    EXPECT_NEAR(sound.BackgroundLayer()->Time(), 1.5f, 0.05f);
    EXPECT_NEAR(sound.FightLayer()->Time(), 2.5f, 0.05f);
    // Half a second on, the background layer is at 2.0 while the 3 s fight layer has come round to
    // its start. The saved 2.0 is thus the background layer's wrapped time.
    Step(*engine, 30);
    sound.SaveMusicPosition();
    EXPECT_NEAR(SoundManager::PauseTimePosition, 2.0f, 0.05f);
    SoundManager::ResetMusicPosition();
    EXPECT_EQ(SoundManager::PauseTimePosition, 0);
}

TEST(SoundManagerTest, MissingOrDestroyedLayersAreLeftAlone) {
    // There is no BackgroundMusic here, so no layer is ever made and the calls below find nothing
    // to work on.
    auto engine = MakeEngine();
    SoundManager& sound = engine->CreateObject("Sound").AddComponent<SoundManager>();
    SoundManager::PauseTimePosition = 1;
    sound.FadeIn();
    sound.FadeOut();
    sound.SaveMusicPosition();
    sound.SetDynamicFightVolume(0.5f);
    sound.StopAllMusic();
    sound.PlayBossMusic();
    sound.PlayRegularMusic();
    Step(*engine, 5);
    // Saving without a background layer keeps the old position and doesn't overwrite it with 0.
    EXPECT_EQ(SoundManager::PauseTimePosition, 1);
    EXPECT_EQ(sound.DynamicFightVolume(), 0);

    Music m;
    // The fade is under way when two of its layers are destroyed, so the running routine has to
    // cope with a layer that vanishes.
    m.sound->FadeIn();
    m.engine->Destroy(*m.sound->BackgroundLayer());
    m.engine->Destroy(*m.sound->FightLayer());
    Step(*m.engine, 2);
    EXPECT_EQ(m.sound->BackgroundLayer(), nullptr);
    // Set again because the Music constructor has put it back to 0.
    SoundManager::PauseTimePosition = 1;
    m.sound->SaveMusicPosition();
    m.sound->SetDynamicFightVolume(0.5f);
    m.sound->FadeOut();
    m.sound->PlayRegularMusic();
    m.music->fightMusic->Play();
    Step(*m.engine, 40);
    EXPECT_EQ(SoundManager::PauseTimePosition, 1);
    EXPECT_FALSE(m.sound->AmbientLayer()->IsPlaying()) << "the layer still there faded out";
}

TEST(PitchChangerTest, PicksAnOffsetWithinItsShiftOverItsScalarOnce) {
    auto engine = MakeEngine();
    float lowest = 1, highest = 0;
    for (int i = 0; i < 200; ++i) {
        // The pitch is read straight after the component is added, with no frame run, so the
        // offset has to be ready by then.
        float pitch = engine->CreateObject("Voice").AddComponent<PitchChanger>().Pitch();
        lowest = std::min(lowest, pitch);
        highest = std::max(highest, pitch);
    }
    // The 200 draws must come close to both ends, 0 and 0.2, so a range that is too narrow fails
    // as well as one that is too wide.
    EXPECT_GE(lowest, 0);
    EXPECT_LT(lowest, 0.02f);
    EXPECT_LE(highest, 0.2f);
    EXPECT_GT(highest, 0.18f);

    // A template's own shift range is what the offset is drawn from.
    engine->RegisterTemplate("Test/Fixed", [](Object& root) {
        auto& fixed = root.AddComponent<PitchChanger>();
        // Equal ends leave one possible offset: 5 over the default scalar is 0.1, so that scalar
        // is 50. The range is set after AddComponent returns, so the offset must not be drawn
        // before then.
        fixed.MinShift = fixed.MaxShift = 5;
    });
    EXPECT_FLOAT_EQ(engine->Instantiate("Test/Fixed", {})->GetComponent<PitchChanger>()->Pitch(), 0.1f);
    // A scalar of 0 leaves the sounds at their own pitch rather than an endless one.
    engine->RegisterTemplate("Test/NoScalar", [](Object& root) { root.AddComponent<PitchChanger>().Scalar = 0; });
    EXPECT_EQ(engine->Instantiate("Test/NoScalar", {})->GetComponent<PitchChanger>()->Pitch(), 0);
}

TEST(SoundBankTest, RendersLayersOfOneLengthAndEffects) {
    auto engine = MakeEngine();
    SoundBank& bank = SoundBank::Of(*engine);
    // A negative length means that no layer has been measured yet; the first one then sets the
    // length for the rest. Looping layers of unequal length would drift apart.
    float length = -1;
    for (const char* layer : {"music_background", "music_fight", "music_ambient", "music_boss"}) {
        AudioClipPtr clip = bank.Clip(layer);
        ASSERT_TRUE(clip) << layer;
        if (length < 0) length = clip->Length();
        EXPECT_FLOAT_EQ(clip->Length(), length) << layer;
        // A loop joins without a click: both ends are silent.
        const auto& s = clip->Samples();
        EXPECT_LT(std::abs(s.front()), 200) << layer;
        EXPECT_LT(std::abs(s.back()), 200) << layer;
    }
    EXPECT_FLOAT_EQ(length, 8);
    for (const char* effect : {"jump", "hit", "dead", "door_open", "gem_count", "jargon1", "jargon2",
                               "chat_slide_down", "dialogue", "evaporate", "countdown"})
        EXPECT_TRUE(bank.Clip(effect)) << effect;
    EXPECT_FALSE(bank.Clip("no such sound"));
}

TEST(SoundBankTest, UnreadableLinesAreSkippedAndNamed) {
    std::string errors;
    auto clips = SoundBank::Render(
        "tempo 60\nsteps 1\nlayer a\nvoice sine 0.5 : A4 H9 - .\nvoice kazoo 1 : A4\nbogus\neffect b\n"
        "tone sine 0.5 0 -1 100 200\nnoise 0.5 0 0.1\n",
        &errors);
    ASSERT_EQ(clips.size(), 2u);
    // At tempo 60 with one step to the beat a step lasts 1 s, so the four entries make 4 s.
    // Dropping the unknown note would give 3 s and shift what follows it.
    EXPECT_FLOAT_EQ(clips["a"]->Length(), 4) << "the unknown note rests in its place";
    // The tone with a length of -1 adds nothing, so the effect is as long as its noise line, 0.1
    // s.
    EXPECT_NEAR(clips["b"]->Length(), 0.1f, 0.001f);
    EXPECT_NE(errors.find("line 4"), std::string::npos);
    EXPECT_NE(errors.find("line 5"), std::string::npos);
    EXPECT_NE(errors.find("line 6"), std::string::npos);
    EXPECT_NE(errors.find("line 8"), std::string::npos);
}

}  // namespace
