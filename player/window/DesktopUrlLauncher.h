#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

namespace lantern {

// Hands the web addresses the game asks to open (already checked to be http or https by the
// engine's Application) to the desktop's URL handler: the program is looked up on PATH and
// started directly with the address as its one argument, never through a shell, so nothing in
// the address is read as a command. The game does not wait for it (a handler may keep the
// browser in the foreground); ended handlers are reaped on later opens and when this goes.
class DesktopUrlLauncher {
public:
    // `program`: a name looked up on PATH, or a path.
    explicit DesktopUrlLauncher(std::string program = "xdg-open") : program_(std::move(program)) {}
    DesktopUrlLauncher(const DesktopUrlLauncher&) = delete;
    DesktopUrlLauncher& operator=(const DesktopUrlLauncher&) = delete;
    ~DesktopUrlLauncher();

    // The argument vector the handler starts with: the program, then the address.
    std::vector<std::string> arguments(const std::string& url) const { return {program_, url}; }
    // Starts the handler; false when it could not be started (not on PATH, not runnable).
    bool open(const std::string& url);
    // Waits for every handler started to end; how many ended with status 0 (for tests).
    int waitAll();

private:
    void reapEnded();

    std::string program_;
    std::vector<pid_t> running_;
};

} // namespace lantern
