#pragma once

#include "engine/assets/Assets.h"
#include "engine/core/ReportOnce.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

struct Mix_Chunk;

namespace lantern {

class Log;

// The decoded samples of clip files, for the mixer. A file is decoded once, by the first sound
// that needs it (two clip assets on one file share it), and let go once no asset of the table
// names it any more; a voice still playing it keeps it until the voice ends. A clip with no file,
// or whose file the mixer cannot decode, plays silent after one warning naming the asset (none
// here when opening the project already reported its file).
class SoundBank {
public:
    using Chunk = std::shared_ptr<Mix_Chunk>;

    // Null when the clip cannot be heard. Needs the mixer open: it decodes to the device's format.
    Chunk get(const std::shared_ptr<const AssetInfo>& clip, Log& log);
    // Drops the files whose assets have all gone.
    void sweep();
    // Files kept, decoded or not.
    std::size_t fileCount() const { return files_.size(); }
    void clear() { files_.clear(); }

private:
    struct File {
        std::string path;
        Chunk chunk;       // null: it could not be decoded, and is not tried again
        std::string error; // why, when it could not
        std::vector<std::weak_ptr<const AssetInfo>> assets;
    };
    File& load(const AssetInfo& clip);

    std::vector<File> files_;
    ReportOnce warned_; // by asset name
};

} // namespace lantern
