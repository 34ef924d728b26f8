// The demo's sounds, synthesised: short effects and two music loops, as 16-bit mono WAV at
// 22,050 Hz (small, and read by every platform's mixer with no decoder). Clip lengths are kept
// exactly as the scenes were tuned to them (the ambience picks its next sound after a clip's
// length). Noise comes from a fixed-seed generator, so every run writes the same bytes. The loops
// hold whole cycles of every tone and let each note die out before the end, so they join seamlessly.

#include "tools/assets/demo/DemoAssets.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace lantern::tools {

namespace {

constexpr int kRate = 22050; // samples per second
constexpr float kPi = 3.14159265f;

using Samples = std::vector<float>; // -1..1

Samples silence(double seconds) {
    return Samples(static_cast<std::size_t>(std::lround(seconds * kRate)), 0.0f);
}

// A fixed-seed generator of white noise, -1..1.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state_(seed) {}
    float next() {
        state_ = state_ * 1664525u + 1013904223u;
        return static_cast<float>(state_ >> 8) / static_cast<float>(1u << 23) - 1.0f;
    }

private:
    std::uint32_t state_;
};

// An envelope: a linear attack, then exponential decay with time constant `decay` seconds.
float envelope(float t, float attack, float decay) {
    if (t < 0)
        return 0;
    return t < attack ? t / attack : std::exp(-(t - attack) / decay);
}

// Adds a tone from `start` for `length` seconds: frequency sweeping from f0 to f1 (Hz), a sine
// with `harmonics` odd overtones for a brighter timbre.
void tone(Samples& s, float start, float length, float f0, float f1, float gain, float attack, float decay,
          int harmonics = 0) {
    const auto first = static_cast<std::size_t>(start * kRate);
    const auto count = static_cast<std::size_t>(length * kRate);
    float phase = 0;
    for (std::size_t i = 0; i < count && first + i < s.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float f = f0 + (f1 - f0) * t / length;
        phase += 2 * kPi * f / kRate;
        float v = std::sin(phase);
        for (int h = 1; h <= harmonics; ++h)
            v += std::sin(phase * static_cast<float>(2 * h + 1)) / static_cast<float>(2 * h + 1);
        const float fade = std::min(1.0f, (length - t) * 200.0f); // 5 ms out, so no click at the end
        s[first + i] += gain * envelope(t, attack, decay) * fade * v;
    }
}

// Adds noise through a one-pole low-pass (`smooth` 0..1: higher is darker), shaped by `shape(t)`.
template <class Shape>
void noise(Samples& s, float start, float length, float smooth, float gain, std::uint32_t seed, Shape shape) {
    Noise n(seed);
    float low = 0;
    const auto first = static_cast<std::size_t>(start * kRate);
    const auto count = static_cast<std::size_t>(length * kRate);
    for (std::size_t i = 0; i < count && first + i < s.size(); ++i) {
        low += (1 - smooth) * (n.next() - low);
        s[first + i] += gain * shape(static_cast<float>(i) / kRate) * low;
    }
}

std::string wav(const Samples& s) {
    std::string out;
    const auto word = [&](std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    const auto data = static_cast<std::uint32_t>(s.size() * 2);
    out += "RIFF";
    word(36 + data, 4);
    out += "WAVEfmt ";
    word(16, 4);
    word(1, 2); // PCM
    word(1, 2); // mono
    word(kRate, 4);
    word(kRate * 2, 4);
    word(2, 2);
    word(16, 2);
    out += "data";
    word(data, 4);
    for (float v : s)
        word(static_cast<std::uint16_t>(
                 static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32000))),
             2);
    return out;
}

Samples flashlightClick() { // a switch: two sharp ticks
    Samples s = silence(0.2);
    noise(s, 0.0f, 0.03f, 0.2f, 0.8f, 1, [](float t) { return envelope(t, 0.001f, 0.006f); });
    tone(s, 0.0f, 0.03f, 2400, 1800, 0.3f, 0.001f, 0.008f);
    noise(s, 0.07f, 0.03f, 0.3f, 0.5f, 2, [](float t) { return envelope(t, 0.001f, 0.005f); });
    return s;
}

Samples batteryReload() { // a cover slides, a cell clicks in, a rising hum of charge
    Samples s = silence(0.8);
    noise(s, 0.0f, 0.25f, 0.6f, 0.5f, 3, [](float t) { return envelope(t, 0.05f, 0.08f); });
    noise(s, 0.3f, 0.04f, 0.1f, 0.9f, 4, [](float t) { return envelope(t, 0.001f, 0.01f); });
    tone(s, 0.35f, 0.45f, 180, 520, 0.25f, 0.05f, 0.3f, 2);
    return s;
}

Samples pickup() { // a bright rising two-note blip
    Samples s = silence(0.5);
    tone(s, 0.0f, 0.12f, 660, 660, 0.45f, 0.005f, 0.08f, 1);
    tone(s, 0.1f, 0.4f, 990, 1000, 0.45f, 0.005f, 0.12f, 1);
    return s;
}

Samples quest() { // a fanfare: a rising major arpeggio that rings
    Samples s = silence(1.5);
    const float notes[] = {523.25f, 659.25f, 783.99f, 1046.5f};
    for (int i = 0; i < 4; ++i)
        tone(s, 0.14f * static_cast<float>(i), 1.5f - 0.14f * static_cast<float>(i), notes[i], notes[i],
             0.22f, 0.01f, i == 3 ? 0.45f : 0.25f, 2);
    return s;
}

Samples chime() { // a bell: inharmonic partials that fade at different rates
    Samples s = silence(0.6);
    const float partials[][3] = {{880, 0.35f, 0.25f}, {2350, 0.15f, 0.12f}, {3950, 0.08f, 0.07f}};
    for (const auto& p : partials)
        tone(s, 0.0f, 0.6f, p[0], p[0], p[1], 0.002f, p[2]);
    return s;
}

Samples wind() { // dark noise swelling and falling
    Samples s = silence(3.0);
    noise(s, 0.0f, 3.0f, 0.97f, 2.2f, 5, [](float t) { return std::pow(std::sin(kPi * t / 3.0f), 2.0f); });
    return s;
}

Samples owl() { // "hoo ... hoo-hoo": soft low tones with a little vibrato
    Samples s = silence(1.2);
    const float starts[] = {0.0f, 0.55f, 0.8f};
    for (float start : starts)
        tone(s, start, 0.3f, 420, 380, 0.4f, 0.06f, 0.12f);
    return s;
}

Samples crickets() { // chirps: pulses of a high tone in groups of three
    Samples s = silence(2.5);
    for (int group = 0; group < 5; ++group)
        for (int pulse = 0; pulse < 3; ++pulse)
            tone(s, 0.5f * static_cast<float>(group) + 0.045f * static_cast<float>(pulse), 0.035f, 4400, 4300,
                 0.18f, 0.004f, 0.012f);
    return s;
}

// The outside loop, 20 s: ten bars of 2 s, a soft pad chord per two bars and a slow arpeggio.
Samples forest() {
    Samples s = silence(20.0);
    const float chords[][3] = {{220.0f, 277.18f, 329.63f},
                               {196.0f, 246.94f, 293.66f},
                               {174.61f, 220.0f, 261.63f},
                               {196.0f, 246.94f, 293.66f},
                               {220.0f, 261.63f, 329.63f}};
    for (int c = 0; c < 5; ++c) {
        const float start = 4.0f * static_cast<float>(c);
        for (float f : chords[c])
            tone(s, start, 3.95f, f, f, 0.07f, 0.8f, 1.6f, 1);
        for (int n = 0; n < 8; ++n) // the arpeggio an octave up, each note ringing out within its chord
            tone(s, start + 0.5f * static_cast<float>(n), 0.9f, chords[c][n % 3] * 2, chords[c][n % 3] * 2,
                 0.06f, 0.01f, 0.25f);
    }
    Noise leaves(6); // a faint breeze under it all
    float low = 0;
    for (float& v : s) {
        low += 0.02f * (leaves.next() - low);
        v += 0.25f * low;
    }
    return s;
}

// The cave loop, 20 s: a low drone of whole cycles in 20 s (55 and 82.5 Hz) and drips with echoes.
Samples cave() {
    Samples s = silence(20.0);
    tone(s, 0.0f, 20.0f, 55.0f, 55.0f, 0.18f, 0.0001f, 1e9f, 1);
    for (std::size_t i = 0; i < s.size(); ++i) { // a slow breath in the drone's fifth: 2 cycles a loop
        const float t = static_cast<float>(i) / kRate;
        s[i] += 0.06f * (0.5f + 0.5f * std::sin(2 * kPi * 0.1f * t)) * std::sin(2 * kPi * 82.5f * t);
    }
    const float drips[] = {1.3f, 4.1f, 6.7f, 9.9f, 12.2f, 15.6f, 17.4f};
    for (int i = 0; i < 7; ++i) {
        const float f = 900.0f + 150.0f * static_cast<float>(i % 3);
        for (int echo = 0; echo < 3; ++echo)
            tone(s, drips[i] + 0.28f * static_cast<float>(echo), 0.25f, f * 1.4f, f,
                 0.2f / static_cast<float>(1 + 2 * echo), 0.002f, 0.05f);
    }
    return s;
}

Samples uiClick() {
    Samples s = silence(0.08);
    tone(s, 0.0f, 0.08f, 1500, 1200, 0.35f, 0.001f, 0.015f, 1);
    return s;
}

Samples hurt() { // a dull thump with a falling grunt
    Samples s = silence(0.4);
    tone(s, 0.0f, 0.35f, 220, 110, 0.45f, 0.005f, 0.1f, 2);
    noise(s, 0.0f, 0.1f, 0.7f, 0.8f, 7, [](float t) { return envelope(t, 0.001f, 0.03f); });
    return s;
}

Samples death() { // a long falling tone and a thud
    Samples s = silence(1.2);
    tone(s, 0.0f, 1.0f, 330, 70, 0.4f, 0.01f, 0.4f, 2);
    noise(s, 0.9f, 0.3f, 0.85f, 1.2f, 8, [](float t) { return envelope(t, 0.002f, 0.08f); });
    return s;
}

Samples slash() { // a whoosh: noise that brightens then falls away
    Samples s = silence(0.3);
    noise(s, 0.0f, 0.3f, 0.5f, 1.0f, 9, [](float t) { return envelope(t, 0.08f, 0.05f); });
    tone(s, 0.0f, 0.25f, 700, 300, 0.1f, 0.06f, 0.05f);
    return s;
}

Samples keypadBeep() {
    Samples s = silence(0.12);
    tone(s, 0.0f, 0.12f, 1209, 1209, 0.3f, 0.003f, 0.08f);
    tone(s, 0.0f, 0.12f, 770, 770, 0.3f, 0.003f, 0.08f);
    return s;
}

Samples codeRight() { // two rising notes, then a latch clack
    Samples s = silence(0.6);
    tone(s, 0.0f, 0.15f, 880, 880, 0.35f, 0.005f, 0.1f, 1);
    tone(s, 0.15f, 0.3f, 1318.5f, 1318.5f, 0.35f, 0.005f, 0.15f, 1);
    noise(s, 0.45f, 0.08f, 0.2f, 0.7f, 10, [](float t) { return envelope(t, 0.001f, 0.015f); });
    return s;
}

Samples codeWrong() { // a low buzz, twice
    Samples s = silence(0.5);
    for (float start : {0.0f, 0.25f})
        tone(s, start, 0.2f, 150, 140, 0.3f, 0.005f, 0.2f, 4);
    return s;
}

Samples teleport() { // a shimmering rising sweep
    Samples s = silence(1.0);
    tone(s, 0.0f, 1.0f, 200, 1600, 0.25f, 0.2f, 0.4f, 1);
    tone(s, 0.0f, 1.0f, 206, 1650, 0.2f, 0.2f, 0.4f);
    noise(s, 0.0f, 1.0f, 0.3f, 0.2f, 11, [](float t) { return std::sin(kPi * t); });
    return s;
}

Samples doorCreak() { // a hinge: rough, wavering friction tones
    Samples s = silence(1.5);
    Noise n(12);
    float phase = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float f = 340 + 120 * std::sin(2 * kPi * 0.7f * t) + 25 * n.next();
        phase += 2 * kPi * f / kRate;
        const float rasp = std::sin(phase) > 0.3f ? 1.0f : -0.4f; // a pulse: friction sticks and slips
        s[i] = 0.22f * rasp * std::sin(kPi * t / 1.5f);
    }
    return s;
}

} // namespace

void addSounds(Files& files) {
    const std::pair<const char*, Samples (*)()> clips[] = {{"flashlight_click", flashlightClick},
                                                           {"battery_reload", batteryReload},
                                                           {"pickup", pickup},
                                                           {"quest", quest},
                                                           {"chime", chime},
                                                           {"wind", wind},
                                                           {"owl", owl},
                                                           {"crickets", crickets},
                                                           {"forest", forest},
                                                           {"cave", cave},
                                                           {"ui_click", uiClick},
                                                           {"hurt", hurt},
                                                           {"death", death},
                                                           {"slash", slash},
                                                           {"keypad_beep", keypadBeep},
                                                           {"code_right", codeRight},
                                                           {"code_wrong", codeWrong},
                                                           {"teleport", teleport},
                                                           {"door_creak", doorCreak}};
    for (const auto& [name, make] : clips)
        files[std::string("sounds/") + name + ".wav"] = wav(make());
}

} // namespace lantern::tools
