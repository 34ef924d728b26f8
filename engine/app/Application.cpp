/*
 * Records a request to quit and passes web addresses on to a replaceable launcher. openUrl()
 * checks each address with isWebAddress() before the launcher sees it; launchWithDesktop() does no
 * check of its own.
 */
#include "engine/app/Application.h"

#include "engine/core/Log.h"

#include <cctype>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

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

bool Application::launchWithDesktop(const std::string& url) {
    std::string program = "xdg-open";
    // The address is a single argv entry and no shell parses it, so characters such as & or ; keep
    // no special meaning.
    char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0)
        return false;
    // The handler forks the browser and returns; wait so no zombie is left.
    int status = 0;
    waitpid(pid, &status, 0);
    // Only a normal exit with code 0 counts as success; a handler ended by a signal counts as
    // failure.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace lantern
