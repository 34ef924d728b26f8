/*
 * Spawns one child process per opened address and keeps its pid in running_ until waitpid() has
 * collected it, so that ended children do not pile up as zombies.
 */
#include "player/window/DesktopUrlLauncher.h"

#include <algorithm>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace lantern {

DesktopUrlLauncher::~DesktopUrlLauncher() {
    // Only what has ended: a handler still running outlives the player (its parent becomes init).
    reapEnded();
}

bool DesktopUrlLauncher::open(const std::string& url) {
    reapEnded();
    std::vector<std::string> args = arguments(url);
    std::vector<char*> argv;
    for (auto& arg : args)
        argv.push_back(arg.data());
    // posix_spawnp() reads argv up to this null. The pointers lead into args, which must stay
    // unchanged until the call returns.
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return false;
    running_.push_back(pid);
    return true;
}

int DesktopUrlLauncher::waitAll() {
    int succeeded = 0;
    for (pid_t pid : running_) {
        int status = 0;
        if (waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0)
            ++succeeded;
    }
    running_.clear();
    return succeeded;
}

void DesktopUrlLauncher::reapEnded() {
    std::erase_if(running_, [](pid_t pid) {
        int status = 0;
        // 0 means still running, so the pid stays; a collected child or an error (-1) drops it.
        return waitpid(pid, &status, WNOHANG) != 0;
    });
}

} // namespace lantern
