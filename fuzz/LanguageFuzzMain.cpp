// libFuzzer entry point; the work is in LanguageFuzz.h, shared with the replay of saved findings.
#include "fuzz/LanguageFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return lantern::fuzz::runLanguageInput(data, size);
}
