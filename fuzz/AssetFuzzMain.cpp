// libFuzzer entry point; the work is in AssetFuzz.h, shared with the replay of saved findings.
#include "fuzz/AssetFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return lantern::fuzz::runAssetInput(data, size);
}

// The model importer keeps some of what it built from a damaged file (480 bytes, found by
// fuzzing): the library's leak, not ours; every allocation of our own stays checked.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libassimp.so\n";
}
