#include "player/window/SoundBank.h"

#include "engine/assets/SoundFile.h"
#include "engine/core/Log.h"

#include <SDL_mixer.h>

#include <algorithm>

namespace lantern {

namespace {

// The decoded samples of a file, or null with `error` set.
SoundBank::Chunk decode(const std::string& path, std::string& error) {
    // Only a file whose length can be read plays: what `lantern check` refuses stays silent here
    // too, whatever the mixer's own decoders would make of it.
    if (!soundFileLength(path, error))
        return nullptr;
    SDL_RWops* stream = SDL_RWFromFile(path.c_str(), "rb");
    if (!stream) {
        error = "cannot be opened";
        return nullptr;
    }
    Mix_Chunk* chunk = Mix_LoadWAV_RW(stream, 1); // closes the stream
    if (!chunk) {
        error = std::string("cannot be decoded (") + Mix_GetError() + ")";
        return nullptr;
    }
    return SoundBank::Chunk(chunk, Mix_FreeChunk); // Mix_FreeChunk halts any channel still on it
}

} // namespace

SoundBank::File& SoundBank::load(const std::string& path) {
    for (File& file : files_)
        if (file.path == path)
            return file;
    File file;
    file.path = path;
    file.chunk = decode(path, file.error);
    files_.push_back(std::move(file));
    return files_.back();
}

SoundBank::Chunk SoundBank::get(const std::shared_ptr<const AssetInfo>& clip, Log& log) {
    if (clip->file.empty()) {
        if (warned_.first(clip->name))
            log.warning("Audio: clip '{}' has no sound file; it plays silent.", clip->name);
        return nullptr;
    }
    File& file = load(clip->file);
    const bool known = std::any_of(file.assets.begin(), file.assets.end(),
                                   [&](const std::weak_ptr<const AssetInfo>& a) { return a.lock() == clip; });
    if (!known)
        file.assets.push_back(clip);
    if (!file.chunk && warned_.first(clip->name))
        log.warning("Audio: clip '{}': file '{}' {}; it plays silent.", clip->name, clip->file, file.error);
    return file.chunk;
}

void SoundBank::sweep() {
    for (File& file : files_)
        std::erase_if(file.assets, [](const std::weak_ptr<const AssetInfo>& a) { return a.expired(); });
    std::erase_if(files_, [](const File& file) { return file.assets.empty(); });
}

} // namespace lantern
