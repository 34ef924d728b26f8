// libFuzzer entry point; the work is in SceneFuzz.h, shared with the replay of saved findings.
#include "fuzz/SceneFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return lantern::fuzz::runSceneInput(data, size);
}
