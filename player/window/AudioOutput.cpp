#include "player/window/AudioOutput.h"

#include "engine/assets/Assets.h"
#include "engine/audio/Audio.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <ostream>

namespace lantern {

namespace {

constexpr float kDefaultLength = 0.3f; // seconds, for a clip the manifest gives no length
constexpr float kMinLength = 0.05f;    // seconds: shorter tones are clicks
constexpr float kAttack = 0.01f;       // seconds to full volume
constexpr float kRelease = 0.08f;      // seconds of fade at the end of each tone
constexpr float kHeadroom = 0.25f;     // one full-volume tone uses a quarter of the range
constexpr std::int64_t kFadeOut = 480; // samples (10 ms) a stopped source takes to fall silent

std::int64_t toneSamples(Engine& engine, const std::string& clip) {
    const AssetInfo* info = engine.assets().find(AssetKind::Clip, clip);
    float seconds =
        info && std::isfinite(info->length) && info->length > 0.0f ? info->length : kDefaultLength;
    seconds = std::clamp(seconds, kMinLength, AudioOutput::kMaxLength);
    return static_cast<std::int64_t>(seconds * AudioOutput::kSampleRate);
}

// The source that started `sound`: on its object, with that clip, playing if one is.
AudioSource* sourceOf(Engine& engine, const PlayedSound& sound) {
    GameObject* object = engine.world().findByPath(sound.source, true);
    if (!object)
        return nullptr;
    AudioSource* found = nullptr;
    for (AudioSource* s : object->getComponents<AudioSource>()) {
        if (s->clip.name() != sound.clip)
            continue;
        if (s->isPlaying())
            return s;
        found = found ? found : s;
    }
    return found;
}

float envelope(std::int64_t at, std::int64_t length) {
    const float t = static_cast<float>(at) / AudioOutput::kSampleRate;
    const float left = static_cast<float>(length - at) / AudioOutput::kSampleRate;
    return std::clamp(std::min(t / kAttack, left / kRelease), 0.0f, 1.0f);
}

} // namespace

AudioOutput::AudioOutput(std::ostream& err) : err_(err) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        err_ << "lantern: no audio (" << SDL_GetError() << "); playing silent.\n";
        return;
    }
    subsystem_ = true;
    SDL_AudioSpec wanted{};
    wanted.freq = kSampleRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 1;
    wanted.samples = 1024;
    // No callback: samples are queued. The device converts whatever it really runs at.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (device_ == 0) {
        err_ << "lantern: no audio device (" << SDL_GetError() << "); playing silent.\n";
        return;
    }
    SDL_PauseAudioDevice(device_, 0);
}

AudioOutput::~AudioOutput() {
    if (device_ != 0)
        SDL_CloseAudioDevice(device_);
    if (subsystem_)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

float AudioOutput::pitchFor(std::string_view clip) {
    // FNV-1a: the same name sounds the same on every run and machine.
    std::uint32_t hash = 2166136261u;
    for (char c : clip) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    // Two octaves from A3, on semitones so that tones played together sound related.
    const int semitone = static_cast<int>(hash % 25u);
    return 220.0f * std::pow(2.0f, static_cast<float>(semitone) / 12.0f);
}

void AudioOutput::update(Engine& engine) {
    const Audio& audio = engine.audio();
    const std::size_t fresh = std::min(audio.playedCount() - heard_, audio.played().size());
    heard_ = audio.playedCount();
    for (std::size_t i = audio.played().size() - fresh; i < audio.played().size(); ++i)
        start(engine, audio.played()[i]);
    dropStopped();
    fill();
}

void AudioOutput::start(Engine& engine, const PlayedSound& sound) {
    Voice voice;
    voice.pitch = pitchFor(sound.clip);
    voice.volume = std::clamp(sound.volume * engine.audio().listenerVolume(), 0.0f, 1.0f);
    voice.length = toneSamples(engine, sound.clip);
    voice.clip = sound.clip;
    if (sound.kind == PlayedSound::Kind::Source) {
        AudioSource* source = sourceOf(engine, sound);
        // play() restarts a source: its earlier tone ends here.
        std::erase_if(voices_, [&](const Voice& v) { return v.fromSource && v.source.get() == source; });
        voice.source = source;
        voice.fromSource = source != nullptr;
        voice.loop = source && source->loop;
    }
    if (voices_.size() >= kMaxVoices)
        voices_.erase(voices_.begin()); // the oldest gives way
    voices_.push_back(std::move(voice));
}

void AudioOutput::dropStopped() {
    for (Voice& v : voices_) {
        if (!v.fromSource)
            continue;
        AudioSource* s = v.source.get();
        const bool playing = s && s->isPlaying() && s->clip.name() == v.clip;
        if (!playing) {
            // A short fade rather than a click.
            v.loop = false;
            v.fromSource = false;
            v.length = std::min(v.length, v.played + kFadeOut);
        }
    }
}

void AudioOutput::mix(float* out, std::size_t samples) {
    for (Voice& v : voices_) {
        const float step = 2.0f * std::numbers::pi_v<float> * v.pitch / kSampleRate;
        for (std::size_t i = 0; i < samples; ++i) {
            if (v.played >= v.length) {
                if (!v.loop)
                    break;
                v.played = 0;
            }
            out[i] += kHeadroom * v.volume * envelope(v.played, v.length) *
                      std::sin(step * static_cast<float>(v.played));
            ++v.played;
        }
    }
    std::erase_if(voices_, [](const Voice& v) { return !v.loop && v.played >= v.length; });
}

void AudioOutput::fill() {
    if (device_ == 0) {
        // Silent: tones still run their course, so the voice list stays bounded.
        std::erase_if(voices_, [](const Voice& v) { return !v.loop; });
        return;
    }
    const std::size_t queued = SDL_GetQueuedAudioSize(device_) / sizeof(float);
    const auto lead = static_cast<std::size_t>(kLeadSeconds * kSampleRate);
    if (queued >= lead)
        return;
    buffer_.assign(lead - queued, 0.0f);
    mix(buffer_.data(), buffer_.size());
    for (float& s : buffer_)
        s = std::clamp(s, -1.0f, 1.0f);
    SDL_QueueAudio(device_, buffer_.data(), static_cast<Uint32>(buffer_.size() * sizeof(float)));
}

} // namespace lantern
