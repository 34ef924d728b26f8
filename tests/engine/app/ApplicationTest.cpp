/*
 * Checks how Application deals with requests to open an address and to quit. Each test builds its
 * own Log and Application and reads the result from the log; a launcher callback stands in for
 * opening a browser.
 */
#include "engine/app/Application.h"

#include "engine/core/Log.h"

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace lantern {
namespace {

using testing::ElementsAre;

TEST(ApplicationTest, OnlyWebAddressesAreOpened) {
    // Covers other schemes, http and https with no host, a space or a tab inside the address, a
    // missing scheme and an empty string.
    const char* refused[] = {
        "ftp://example.com", "file:///etc/passwd", "javascript:alert(1)", "http://", "https://",
        "example.com",       "http://a b.com",     "http://a\tb",         "",        "mailto:x@y.z"};
    Log log;
    Application app(log);
    std::vector<std::string> launched;
    app.setUrlLauncher([&](const std::string& url) {
        launched.push_back(url);
        return true;
    });
    for (const char* url : refused) {
        // Cleared on each round, so the comparison sees only the message for this address.
        log.clear();
        app.openUrl(url);
        EXPECT_EQ(log.texts(LogLevel::Error),
                  std::vector<std::string>{oneLine(
                      fmt::format("Refused to open '{}': only http and https addresses are opened.", url))})
            << url;
    }
    EXPECT_TRUE(launched.empty());
    for (const char* url : {"http://example.com", "https://example.com/a?b=c", "HTTPS://EXAMPLE.COM"})
        app.openUrl(url);
    EXPECT_THAT(launched,
                ElementsAre("http://example.com", "https://example.com/a?b=c", "HTTPS://EXAMPLE.COM"));
}

TEST(ApplicationTest, HeadlessOpenIsLoggedAndAFailedLaunchIsAnError) {
    Log log;
    Application app(log);
    // With no launcher set, the address is only logged, at Info level, and this does not count as
    // a failure.
    app.openUrl("https://example.com/help");
    EXPECT_THAT(log.texts(), ElementsAre("Open URL: https://example.com/help"));
    EXPECT_EQ(log.lines().back().level, LogLevel::Info);

    // A launcher reports failure by returning false, which openUrl turns into an error in the log.
    app.setUrlLauncher([](const std::string&) { return false; });
    app.openUrl("https://example.com/help");
    EXPECT_EQ(log.texts(LogLevel::Error),
              std::vector<std::string>{"Could not open 'https://example.com/help'."});
}

TEST(ApplicationTest, QuitIsRequestedOnce) {
    Log log;
    Application app(log);
    EXPECT_FALSE(app.quitRequested());
    app.quit();
    // The second call changes nothing and must not log a second line.
    app.quit();
    EXPECT_TRUE(app.quitRequested());
    EXPECT_THAT(log.texts(), ElementsAre("Application quit requested."));
}

} // namespace
} // namespace lantern
