// libFuzzer entry point; the work is in ScriptFuzz.h, shared with the replay of saved findings.
#include "fuzz/ScriptFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return lantern::fuzz::runScriptInput(data, size);
}
