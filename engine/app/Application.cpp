/*
 * Remembers a quit request for others to poll, and passes web addresses to an installed launcher.
 * openUrl has isWebAddress judge the text first, so a refused address never reaches the launcher.
 */
#include "engine/app/Application.h"

#include "engine/core/Log.h"

#include <cctype>

namespace lantern {

void Application::quit() {
    if (!quitRequested_)
        log_->info("Application quit requested.");
    quitRequested_ = true;
}

bool Application::isWebAddress(std::string_view url) {
    auto startsWith = [&](std::string_view prefix) {
        if (url.size() <= prefix.size())
            return false;
        for (std::size_t i = 0; i < prefix.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i])
                return false;
        return true;
    };
    if (!startsWith("http://") && !startsWith("https://"))
        return false;
    // No whitespace or control characters: the address goes to another program as one argument.
    for (char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f)
            return false;
    return true;
}

void Application::openUrl(std::string_view url) {
    if (!isWebAddress(url)) {
        log_->error("Refused to open '{}': only http and https addresses are opened.", url);
        return;
    }
    if (!launcher_) {
        log_->info("Open URL: {}", url);
        return;
    }
    if (!launcher_(std::string(url)))
        log_->error("Could not open '{}'.", url);
}

} // namespace lantern
