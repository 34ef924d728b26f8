#include "player/window/AudioOutput.h"

#include "engine/assets/Assets.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Listener.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <ostream>

#ifdef __unix__
#include <dlfcn.h>
#endif

namespace lantern {

namespace {

constexpr int kChunkFrames = 1024; // frames mixed at a time: 21 ms at 48 kHz

#ifdef __unix__
// libasound writes a dozen lines of its own to stderr when there is no sound card; they are held
// back while the device opens, and the player's one line says what happened. SDL links libasound
// on desktop Linux; where it is not loaded there is nothing to hold back.
extern "C" void quietAlsa(const char*, int, const char*, int, const char*, ...) {}
using AlsaErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
using SetAlsaErrorHandler = int (*)(AlsaErrorHandler);

void holdBackAlsa(bool quiet) {
    static const auto set =
        reinterpret_cast<SetAlsaErrorHandler>(dlsym(RTLD_DEFAULT, "snd_lib_error_set_handler"));
    if (set)
        set(quiet ? quietAlsa : nullptr); // null puts back libasound's own
}
#else
void holdBackAlsa(bool) {}
#endif

int toMixVolume(float gain) {
    return static_cast<int>(std::lround(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

// Balance: the ear on the sound's side stays at full level, the other falls to silence at a side.
int toPanByte(float ear) {
    return static_cast<int>(std::lround(std::clamp(ear, 0.0f, 1.0f) * 255.0f));
}

std::optional<Listener> listenerOf(Engine& engine) {
    const Camera* camera = Camera::main(engine.world());
    if (!camera)
        return std::nullopt;
    const Transform& ears = camera->gameObject().transform();
    return Listener(ears.position(), ears.rotation());
}

// Every sound goes through every mixer whose parameters were set.
float mixerGain(const Audio& audio) {
    float gain = 1.0f;
    for (const Ref<AudioMixer>& mixer : audio.mixers())
        if (const AudioMixer* m = mixer.get())
            gain *= m->volumeGain();
    return gain;
}

} // namespace

AudioOutput::AudioOutput(std::ostream& err) : err_(err) {
    holdBackAlsa(true);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        holdBackAlsa(false);
        err_ << "lantern: no audio (" << SDL_GetError() << "); playing silent.\n";
        return;
    }
    subsystem_ = true;
    // The mixer runs at whatever rate and channel count the device really has.
    const bool opened = Mix_OpenAudio(kSampleRate, MIX_DEFAULT_FORMAT, 2, kChunkFrames) == 0;
    holdBackAlsa(false);
    if (!opened) {
        err_ << "lantern: no audio device (" << Mix_GetError() << "); playing silent.\n";
        return;
    }
    open_ = true;
    Mix_Init(MIX_INIT_OGG);
    Mix_AllocateChannels(kChannels);
}

AudioOutput::~AudioOutput() {
    if (open_) {
        Mix_HaltChannel(-1);
        voices_.clear();
        bank_.clear(); // every chunk is freed while the mixer is still open
        Mix_CloseAudio();
        Mix_Quit();
    }
    if (subsystem_)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioOutput::update(Engine& engine) {
    const Audio& audio = engine.audio();
    const std::size_t fresh = std::min(audio.playedCount() - heard_, audio.played().size());
    heard_ = audio.playedCount();
    if (!open_)
        return;
    const std::optional<Listener> listener = listenerOf(engine);
    const float scale = audio.listenerVolume() * mixerGain(audio);
    for (Voice& v : voices_) {
        follow(v, audio.realTime());
        if (!v.ending)
            apply(v, listener, scale);
    }
    // Channels that finished are freed before new sounds take one, so that a channel is never
    // taken while a voice still holds it.
    std::erase_if(voices_, [](const Voice& v) { return Mix_Playing(v.channel) == 0; });
    for (std::size_t i = audio.played().size() - fresh; i < audio.played().size(); ++i)
        start(engine, audio.played()[i], listener, scale);
    bank_.sweep();
}

void AudioOutput::start(Engine& engine, const PlayedSound& sound, const std::optional<Listener>& listener,
                        float scale) {
    AudioSource* source = sound.origin.get();
    if (sound.kind == PlayedSound::Kind::Source && source) {
        // play() restarts a source: its earlier sound ends here.
        for (Voice& v : voices_)
            if (v.kind == PlayedSound::Kind::Source && v.follows && v.source.get() == source)
                fadeOut(v);
    }
    const std::shared_ptr<const AssetInfo> clip = engine.assets().findShared(AssetKind::Clip, sound.clip);
    if (!clip)
        return;
    SoundBank::Chunk chunk = bank_.get(clip, engine.log());
    if (!chunk)
        return;
    Voice v;
    v.clip = sound.clip;
    v.kind = sound.kind;
    v.channel = freeChannel();
    v.chunk = std::move(chunk);
    v.source = source;
    v.follows = source != nullptr;
    v.loop = sound.kind == PlayedSound::Kind::Source && source && source->loop;
    v.volume = sound.volume;
    v.position = source ? source->transform().position() : sound.position;
    v.startedAt = engine.audio().realTime();
    if (v.kind == PlayedSound::Kind::Source && source)
        v.startedAt -= source->time(); // played between frames, it started before this one
    v.length = clip->length;
    // Levels go on the free channel before it plays (a finished channel has shed its panning), so
    // the first samples mixed are already at them.
    apply(v, listener, scale);
    if (Mix_PlayChannel(v.channel, v.chunk.get(), v.loop ? -1 : 0) < 0)
        return;
    voices_.push_back(std::move(v));
}

int AudioOutput::freeChannel() {
    for (int channel = 0; channel < kChannels; ++channel)
        if (std::none_of(voices_.begin(), voices_.end(),
                         [&](const Voice& v) { return v.channel == channel; }))
            return channel;
    // Every channel is taken: the oldest sound gives way.
    const int channel = voices_.front().channel;
    Mix_HaltChannel(channel);
    voices_.erase(voices_.begin());
    return channel;
}

void AudioOutput::follow(Voice& v, double now) {
    if (!v.follows || v.ending)
        return;
    const AudioSource* s = v.source.get();
    const bool playing = v.kind == PlayedSound::Kind::Source
                             ? s && s->isPlayingClip() && s->clip.name() == v.clip
                             : s && s->isPlaying();
    if (playing) {
        v.position = s->transform().position();
        return;
    }
    if (!v.loop && now - v.startedAt >= v.length)
        v.follows = false; // it has run its course: the mixer ends it where it is
    else
        fadeOut(v);
}

void AudioOutput::fadeOut(Voice& v) {
    v.ending = true;
    v.follows = false;
    Mix_FadeOutChannel(v.channel, kFadeMs);
}

void AudioOutput::apply(Voice& v, const std::optional<Listener>& listener, float scale) {
    const AudioSource* s = v.follows ? v.source.get() : nullptr;
    // A source's own clip follows its volume; a one-shot keeps the level it was played at.
    const float volume = s && v.kind == PlayedSound::Kind::Source && !std::isnan(s->volume)
                             ? std::clamp(s->volume, 0.0f, 1.0f)
                             : v.volume;
    const Heard heard = listener ? listener->hear(v.position) : Heard{};
    v.gain = std::clamp(volume * scale * heard.gain, 0.0f, 1.0f);
    v.pan = heard.pan;
    const int mixVolume = toMixVolume(v.gain);
    if (mixVolume != v.mixVolume)
        Mix_Volume(v.channel, mixVolume);
    v.mixVolume = mixVolume;
    const int left = toPanByte(1.0f - v.pan);
    const int right = toPanByte(1.0f + v.pan);
    if (left != v.left || right != v.right)
        Mix_SetPanning(v.channel, static_cast<Uint8>(left), static_cast<Uint8>(right));
    v.left = left;
    v.right = right;
}

} // namespace lantern
