/*
 * Synthesises a small fixed set of mono 16-bit sounds from sine, square and noise formulas.
 * MakeSound picks a recipe by name, sizes a Synth for it, mixes tones or noise into that buffer
 * and moves the samples out as a clip. The music recipes go through Loop, which places one tone
 * per beat. Nothing is cached, so each call renders anew.
 */
#include "content/sounds/sounds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

namespace game {

namespace {

constexpr int Rate = 22050;
constexpr double Pi = 3.14159265358979323846;

// The buffer length is fixed at construction; Tone and Noise stop at its end and do not extend it.
// Clip moves the samples away, so it must be the last call.
struct Synth {
    std::vector<std::int16_t> samples;
    explicit Synth(double seconds) : samples(static_cast<std::size_t>(seconds * Rate), 0) {}

    // Adds a tone from start for length seconds, frequency sliding from f0 to f1, with a
    // short attack and a linear release so it does not click.
    void Tone(double start, double length, double f0, double f1, double gain, bool square = false) {
        auto first = static_cast<std::size_t>(start * Rate);
        auto count = static_cast<std::size_t>(length * Rate);
        double phase = 0;
        for (std::size_t i = 0; i < count && first + i < samples.size(); ++i) {
            double t = static_cast<double>(i) / Rate;
            double f = f0 + (f1 - f0) * t / length;
            // Summing the phase keeps a slide true: sin(2 * Pi * f * t) with a changing f would
            // end the 300 to 700 Hz jump near 1100 Hz.
            phase += 2 * Pi * f / Rate;
            double wave = square ? (std::sin(phase) >= 0 ? 1.0 : -1.0) : std::sin(phase);
            // The release spans the whole tone, so halfway through the envelope is already down to
            // 0.5.
            double envelope = std::min(1.0, t / 0.005) * (1.0 - t / length);
            Mix(first + i, wave * envelope * gain);
        }
    }

    // The seed is taken by value, so equal arguments give equal noise.
    void Noise(double start, double length, double gain, std::uint32_t seed) {
        auto first = static_cast<std::size_t>(start * Rate);
        auto count = static_cast<std::size_t>(length * Rate);
        for (std::size_t i = 0; i < count && first + i < samples.size(); ++i) {
            seed = seed * 1664525u + 1013904223u;
            double wave = static_cast<double>(seed >> 8) / static_cast<double>(1u << 24) * 2 - 1;
            Mix(first + i, wave * (1.0 - static_cast<double>(i) / count) * gain);
        }
    }

    // Clamps at each addition, so order matters beyond full scale: 0.8 + 0.5 - 0.4 ends at 0.6,
    // not 0.9.
    void Mix(std::size_t at, double value) {
        double v = samples[at] + value * 32767.0;
        samples[at] = static_cast<std::int16_t>(std::clamp(v, -32767.0, 32767.0));
    }

    platform::AudioClipPtr Clip(std::string name) {
        return std::make_shared<const platform::AudioClip>(std::move(name), Rate, 1, std::move(samples));
    }
};

// A loop of notes (Hz, 0 for a rest), each beat seconds long; the length is a whole
// number of beats so the loop joins without a gap.
platform::AudioClipPtr Loop(std::string name, const std::vector<double>& notes, double beat, double gain,
                            bool square) {
    Synth s(beat * static_cast<double>(notes.size()));
    for (std::size_t i = 0; i < notes.size(); ++i)
        if (notes[i] > 0) s.Tone(beat * static_cast<double>(i), beat, notes[i], notes[i], gain, square);
    return s.Clip(std::move(name));
}

}  // namespace

// Has to be kept in step with MakeSound by hand. The list lives until the program ends, so the
// reference stays valid.
const std::vector<std::string_view>& SoundNames() {
    static const std::vector<std::string_view> names = {"jump",        "gem",           "hit",
                                                        "music_background", "music_fight", "music_ambient",
                                                        "music_boss"};
    return names;
}

platform::AudioClipPtr MakeSound(std::string_view name) {
    if (name == "jump") {
        Synth s(0.15);
        s.Tone(0, 0.15, 300, 700, 0.4, true);
        return s.Clip("jump");
    }
    if (name == "gem") {
        Synth s(0.2);
        s.Tone(0, 0.08, 1318.5, 1318.5, 0.5);
        s.Tone(0.08, 0.12, 1760, 1760, 0.5);
        return s.Clip("gem");
    }
    if (name == "hit") {
        Synth s(0.12);
        // Gains of 0.6 and 0.4 add up to at most 1, so the mix is not clipped.
        s.Noise(0, 0.12, 0.6, 12345);
        s.Tone(0, 0.1, 180, 80, 0.4);
        return s.Clip("hit");
    }
    if (name == "music_background")
        return Loop("music_background", {261.6, 329.6, 392.0, 329.6, 293.7, 349.2, 440.0, 349.2}, 0.25, 0.25, false);
    if (name == "music_fight")
        return Loop("music_fight", {130.8, 0, 130.8, 155.6, 0, 174.6, 130.8, 0}, 0.25, 0.3, true);
    if (name == "music_ambient") return Loop("music_ambient", {110.0, 0, 0, 0}, 0.5, 0.15, false);
    if (name == "music_boss")
        return Loop("music_boss", {146.8, 174.6, 146.8, 207.7, 146.8, 174.6, 220.0, 207.7}, 0.2, 0.3, true);
    return nullptr;
}

}  // namespace game
