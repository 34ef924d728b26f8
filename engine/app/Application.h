#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace lantern {

class Log;

// The application: quitting and opening web addresses.
class Application {
public:
    // Opens an already-checked http(s) address; returns false if that failed.
    using UrlLauncher = std::function<bool(const std::string& url)>;

    explicit Application(Log& log) : log_(&log) {}

    // The player ends after the current frame; the settings store is flushed then.
    void quit();
    bool quitRequested() const { return quitRequested_; }

    // Only http and https addresses are opened; anything else is refused with an error, since
    // a scene's address must not start other programs. Without a launcher (headless) the
    // request is logged; the window's launcher starts the desktop's URL handler.
    void openUrl(std::string_view url);
    void setUrlLauncher(UrlLauncher launcher) { launcher_ = std::move(launcher); }
    static bool isWebAddress(std::string_view url);

private:
    Log* log_;
    UrlLauncher launcher_;
    bool quitRequested_ = false;
};

} // namespace lantern
