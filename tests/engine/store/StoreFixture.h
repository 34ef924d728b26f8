#pragma once

#include "engine/core/Log.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace lantern::test {

// A store's file in a folder of its own, and the log the store writes to.
class SettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = folder_.path();
        file_ = dir_ / "settings.db";
    }

    std::vector<std::string> problems() const {
        std::vector<std::string> out = log_.texts(LogLevel::Error);
        for (auto& text : log_.texts(LogLevel::Warning))
            out.push_back(text);
        return out;
    }

    TempFolder folder_;
    std::filesystem::path dir_;
    std::filesystem::path file_;
    Log log_;
};

} // namespace lantern::test
