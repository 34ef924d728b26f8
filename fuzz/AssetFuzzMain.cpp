// libFuzzer entry point; the work is in AssetFuzz.h, shared with the replay of saved findings.
#include "fuzz/AssetFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return lantern::fuzz::runAssetInput(data, size);
}
