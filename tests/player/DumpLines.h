#pragma once

#include "player/Dump.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lantern::test {

// The lines of a script's "dump" with `args`, read from `t`'s engine; a dump that is refused
// fails the test.
inline std::vector<std::string> dump(TestEngine& t, const std::vector<std::string>& args) {
    std::vector<std::string> lines;
    std::string error;
    EXPECT_TRUE(dumpReadings(t.engine, args, lines, error)) << error;
    return lines;
}

} // namespace lantern::test
