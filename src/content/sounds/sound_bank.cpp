/*
 * Turns a line-based text score into mono 16-bit clips and hands them out by name. Render walks
 * the text once, holding the current section, tempo and step count, and mixes each voice, tone or
 * noise line straight into one Mixer. The next layer or effect line, or the end of the text, makes
 * a clip of that Mixer and starts an empty one. SoundBank::Clip runs all this on its first call
 * and later only looks names up.
 */
#include "content/sounds/sound_bank.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <sstream>
#include <vector>

namespace game {

using namespace platform;

namespace {

constexpr int Rate = 22050;
constexpr double Pi = 3.14159265358979323846;
constexpr double Edge = 0.006;  // seconds of fade at both ends of every note

enum class Wave { Sine, Triangle, Square, Saw, Noise };

bool ParseWave(const std::string& name, Wave& wave) {
    static const std::pair<const char*, Wave> waves[] = {
        {"sine", Wave::Sine}, {"triangle", Wave::Triangle}, {"square", Wave::Square}, {"saw", Wave::Saw},
        {"noise", Wave::Noise}};
    for (auto [n, w] : waves)
        if (name == n) {
            wave = w;
            return true;
        }
    return false;
}

// "A4" is 440 Hz; sharps with '#', flats with 'b'. 0 when it is no note.
double NoteFrequency(const std::string& token) {
    static const int semitones[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
    if (token.size() < 2 || token[0] < 'A' || token[0] > 'G') return 0;
    int semitone = semitones[token[0] - 'A'];
    std::size_t i = 1;
    if (token[i] == '#') ++semitone, ++i;
    else if (token[i] == 'b') --semitone, ++i;
    // Exactly one digit must remain after the letter and its sign, so "A10" and "Bb" both give 0.
    if (i + 1 != token.size() || token[i] < '0' || token[i] > '8') return 0;
    int octave = token[i] - '0';
    // Counts semitones from A4, with octaves changing at C: Bb2 gives 10 - 9 + (2 - 4) * 12 = -23,
    // about 116.5 Hz.
    int fromA4 = semitone - 9 + (octave - 4) * 12;
    return 440.0 * std::pow(2.0, fromA4 / 12.0);
}

// One clip under construction. The seed lives here, so noise parts within a clip continue one
// sequence, while a fresh Mixer repeats the same noise.
struct Mixer {
    std::vector<double> samples;
    std::uint32_t seed = 0x2545F491u;

    double NextNoise() {
        seed = seed * 1664525u + 1013904223u;
        // Keeps the top 24 bits, as the low bits of such a generator repeat in short cycles; the
        // result is from -1 up to, but not including, 1.
        return static_cast<double>(seed >> 8) / static_cast<double>(1u << 24) * 2 - 1;
    }

    // One note or part: the wave with a short fade in and out, noise also decaying.
    void Add(Wave wave, double gain, double start, double length, double f0, double f1) {
        auto first = static_cast<std::size_t>(std::llround(start * Rate));
        auto count = static_cast<std::size_t>(std::llround(length * Rate));
        if (first + count > samples.size()) samples.resize(first + count, 0.0);
        double phase = 0;
        for (std::size_t i = 0; i < count; ++i) {
            double t = static_cast<double>(i) / Rate;
            double f = f0 + (f1 - f0) * t / length;
            // Summed per sample, because f * t with a changing f would overshoot the slide.
            phase += f / Rate;
            phase -= std::floor(phase);
            double v = 0;
            switch (wave) {
                case Wave::Sine: v = std::sin(2 * Pi * phase); break;
                case Wave::Triangle: v = 1 - 4 * std::fabs(phase - 0.5); break;
                case Wave::Square: v = phase < 0.5 ? 0.6 : -0.6; break;
                case Wave::Saw: v = (2 * phase - 1) * 0.7; break;
                case Wave::Noise: v = NextNoise() * (1 - t / length); break;
            }
            // A part under 0.012 s does not reach full gain: at 0.006 s its middle gets 0.003 /
            // 0.006 = 0.5.
            double edge = std::min({1.0, t / Edge, (length - t) / Edge});
            samples[first + i] += v * gain * std::max(0.0, edge);
        }
    }

    // Length 0 keeps all samples, as effects need. A layer is padded or cut to length: at 0.25 s a
    // step, two one-step notes end at sample 5513 + 5513 = 11026, but the loop is 11025 long.
    AudioClipPtr Clip(const std::string& name, std::size_t length) {
        samples.resize(std::max(length, samples.size()), 0.0);
        samples.resize(length ? length : samples.size());
        std::vector<std::int16_t> pcm(samples.size());
        for (std::size_t i = 0; i < samples.size(); ++i)
            pcm[i] = static_cast<std::int16_t>(std::lround(std::clamp(samples[i], -1.0, 1.0) * 32767.0));
        return std::make_shared<const AudioClip>(name, Rate, 1, std::move(pcm));
    }
};

}  // namespace

std::map<std::string, AudioClipPtr, std::less<>> SoundBank::Render(std::string_view text, std::string* errors) {
    std::map<std::string, AudioClipPtr, std::less<>> clips;
    double tempo = 120, steps = 2;
    std::string current;
    bool isLayer = false;
    std::size_t layerLength = 0;
    Mixer mixer;
    // Of two sections with the same name the later wins. Clearing current makes the lines after a
    // nameless header count as outside any section.
    auto finish = [&] {
        if (!current.empty()) clips[current] = mixer.Clip(current, isLayer ? layerLength : 0);
        current.clear();
        mixer = Mixer{};
        layerLength = 0;
    };
    auto fail = [&](int line, const std::string& why) {
        if (errors) *errors += "line " + std::to_string(line) + ": " + why + "\n";
    };

    std::istringstream lines{std::string(text)};
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream in(line);
        std::string word;
        if (!(in >> word)) continue;
        if (word == "tempo" || word == "steps") {
            double v = 0;
            // The step length divides by both values, so zero is refused; the earlier value then
            // stays in force.
            if (!(in >> v) || v <= 0 || v > 1000) {
                fail(number, "a positive number is needed");
                continue;
            }
            (word == "tempo" ? tempo : steps) = v;
        } else if (word == "layer" || word == "effect") {
            finish();
            if (!(in >> current)) fail(number, "a name is needed");
            isLayer = word == "layer";
        } else if (current.empty()) {
            fail(number, "'" + word + "' outside a layer or an effect");
        } else if (word == "voice" && isLayer) {
            std::string waveName, colon;
            double gain = 0;
            Wave wave;
            if (!(in >> waveName >> gain >> colon) || colon != ":" || !ParseWave(waveName, wave)) {
                fail(number, "voice WAVE GAIN : notes");
                continue;
            }
            // 60 / 120 / 2 = 0.25 s at the starting values. Worked out per voice, so a tempo line
            // inside a layer affects only the voices below it.
            double step = 60.0 / tempo / steps;
            std::vector<std::pair<double, int>> notes;  // frequency (0: rest), steps long
            std::string token;
            int total = 0;
            while (in >> token) {
                if (token == "|") continue;
                ++total;
                // A hold also lengthens a rest, and at the start it is one. "C4 - . E4" gives
                // lengths 2, 1, 1, so E4 starts at step 3.
                if (token == "-") {
                    if (!notes.empty()) ++notes.back().second;
                    else notes.push_back({0, 1});
                    continue;
                }
                double f = token == "." ? 0 : NoteFrequency(token);
                // An unreadable token still takes up its step, which keeps the rest of the voice
                // in time.
                if (token != "." && f == 0) fail(number, "'" + token + "' is no note; rest instead");
                notes.push_back({f, 1});
            }
            int at = 0;
            for (auto [f, length] : notes) {
                if (f > 0) mixer.Add(wave, gain, at * step, length * step, f, f);
                at += length;
            }
            // The longest voice sets the loop, closing rests included.
            layerLength = std::max(layerLength, static_cast<std::size_t>(std::llround(total * step * Rate)));
        } else if ((word == "tone" || word == "noise") && !isLayer) {
            std::string waveName = "noise";
            double gain = 0, start = 0, length = 0, f0 = 0, f1 = 0;
            Wave wave = Wave::Noise;
            bool ok = word == "tone" ? static_cast<bool>(in >> waveName >> gain >> start >> length >> f0 >> f1) &&
                                           ParseWave(waveName, wave)
                                     : static_cast<bool>(in >> gain >> start >> length);
            // Add divides by length, so it must be above zero.
            if (!ok || start < 0 || length <= 0 || length > 30) {
                fail(number, word + " needs its numbers");
                continue;
            }
            mixer.Add(wave, gain, start, length, f0, f1);
        } else {
            fail(number, "'" + word + "' is not known here");
        }
    }
    finish();
    return clips;
}

SoundBank::SoundBank(Engine& engine) : _engine(engine) {}

AudioClipPtr SoundBank::Clip(std::string_view name) {
    if (!_loaded) {
        // Set before loading, so a missing text is reported once and not retried on each request.
        _loaded = true;
        std::string errors;
        if (auto text = _engine.LoadTextAsset("Sounds/sounds")) _clips = Render(*text, &errors);
        else _engine.GetLog().Info("Warning: Sounds/sounds is missing: the game plays no music or effects");
        if (!errors.empty()) _engine.GetLog().Info("Warning: Sounds/sounds: " + errors);
    }
    auto it = _clips.find(name);
    return it == _clips.end() ? nullptr : it->second;
}

}  // namespace game
