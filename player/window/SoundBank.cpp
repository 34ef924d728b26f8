#include "player/window/SoundBank.h"

#include "engine/assets/AssetFile.h"
#include "engine/assets/SoundFile.h"
#include "engine/core/Log.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <filesystem>
#include <optional>

namespace lantern {

namespace {

// The decoded samples of a clip's file, or null with `error` set. The file is read once, through
// the checked open of every asset file, and the mixer decodes those very bytes.
SoundBank::Chunk decode(const AssetInfo& clip, std::string& error) {
    // Any folder will do for a clip made by code, whose file is not one of a project's.
    const std::filesystem::path root =
        clip.root.empty() ? std::filesystem::path("/") : std::filesystem::path(clip.root);
    const std::optional<std::string> bytes = AssetFile::readBytes(root, clip.file, kMaxSoundFileBytes, error);
    // Only a file whose length can be read plays: what `lantern check` refuses stays silent here
    // too, whatever the mixer's own decoders would make of it.
    if (!bytes || !soundLength(*bytes, error))
        return nullptr;
    SDL_RWops* stream = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
    if (!stream) {
        error = std::string("cannot be opened (") + SDL_GetError() + ")";
        return nullptr;
    }
    Mix_Chunk* chunk = Mix_LoadWAV_RW(stream, 1); // decodes into a buffer of its own; closes the stream
    if (!chunk) {
        error = std::string("cannot be decoded (") + Mix_GetError() + ")";
        return nullptr;
    }
    return SoundBank::Chunk(chunk, Mix_FreeChunk); // Mix_FreeChunk halts any channel still on it
}

} // namespace

SoundBank::File& SoundBank::load(const AssetInfo& clip) {
    for (File& file : files_)
        if (file.path == clip.file)
            return file;
    File file;
    file.path = clip.file;
    file.chunk = decode(clip, file.error);
    files_.push_back(std::move(file));
    return files_.back();
}

SoundBank::Chunk SoundBank::get(const std::shared_ptr<const AssetInfo>& clip, Log& log) {
    if (clip->file.empty()) {
        if (warned_.first(clip->name))
            log.warning("Audio: clip '{}' has no sound file; it plays silent.", clip->name);
        return nullptr;
    }
    File& file = load(*clip);
    const bool known = std::any_of(file.assets.begin(), file.assets.end(),
                                   [&](const std::weak_ptr<const AssetInfo>& a) { return a.lock() == clip; });
    if (!known)
        file.assets.push_back(clip);
    // A file found unusable when the project opened was reported then, with its silence.
    if (!file.chunk && clip->fileProblem.empty() && warned_.first(clip->name))
        log.warning("Audio: clip '{}': file '{}' {}; it plays silent.", clip->name, clip->file, file.error);
    return file.chunk;
}

void SoundBank::sweep() {
    for (File& file : files_)
        std::erase_if(file.assets, [](const std::weak_ptr<const AssetInfo>& a) { return a.expired(); });
    std::erase_if(files_, [](const File& file) { return file.assets.empty(); });
}

} // namespace lantern
