#include "player/window/DesktopUrlLauncher.h"

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace lantern;

namespace {

// A stand-in for the desktop's handler: writes each argument it got on a line of its own.
std::filesystem::path recorder(test::TempFolder& dir) {
    const auto script =
        dir.write("handler.sh", "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0.args\"\n");
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    return script;
}

std::string readAll(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The handler gets the address as its one argument, untouched by any shell (the characters a
// shell would act on stay as they are), and only web addresses reach it.
TEST(DesktopUrlLauncher, StartsTheHandlerWithTheAddressAsItsOnlyArgument) {
    test::TempFolder dir;
    const auto handler = recorder(dir);
    DesktopUrlLauncher launcher(handler.string());
    const std::string url = "https://example.com/a?b=1&c=$(touch%20x);d='e'|f";
    EXPECT_EQ(launcher.arguments(url), (std::vector<std::string>{handler.string(), url}));

    Log log;
    Application app(log);
    app.setUrlLauncher([&](const std::string& address) { return launcher.open(address); });
    app.openUrl("file:///etc/passwd");
    app.openUrl("javascript:alert(1)");
    EXPECT_EQ(launcher.waitAll(), 0);
    EXPECT_FALSE(std::filesystem::exists(handler.string() + ".args"));

    app.openUrl(url);
    EXPECT_EQ(launcher.waitAll(), 1);
    EXPECT_EQ(readAll(handler.string() + ".args"), url + "\n");
    EXPECT_EQ(log.texts(LogLevel::Error).size(), 2u); // the two refused addresses
}

// A desktop without the handler: the game is told, and says so in one line.
TEST(DesktopUrlLauncher, AMissingHandlerIsAnErrorLine) {
    test::TempFolder dir;
    DesktopUrlLauncher launcher((dir.path() / "no-such-handler").string());
    Log log;
    Application app(log);
    app.setUrlLauncher([&](const std::string& address) { return launcher.open(address); });
    app.openUrl("https://example.com/");
    EXPECT_EQ(log.texts(LogLevel::Error),
              (std::vector<std::string>{"Could not open 'https://example.com/'."}));
}

} // namespace
