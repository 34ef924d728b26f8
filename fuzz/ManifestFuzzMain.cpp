// libFuzzer entry point; the work is in ManifestFuzz.h, shared with the replay of saved findings.
#include "fuzz/ManifestFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return lantern::fuzz::runManifestInput(data, size);
}
