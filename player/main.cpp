// The command-line player: `lantern run`, `lantern check` and `lantern play`.

#include "player/HeadlessRun.h"

#include <CLI/CLI.hpp>

#include <iostream>

int main(int argc, char** argv) {
    CLI::App app{"Lantern: runs a game project"};
    app.require_subcommand(1);

    lantern::RunOptions run;
    std::string storePath;
    std::string scriptPath;
    std::int64_t frames = 0;
    auto addRunOptions = [&](CLI::App* command) {
        command->add_option("PROJECT", run.project, "the game project folder")->required();
        command->add_option("--script", scriptPath, "input script to play");
        command->add_option("--frames", frames, "number of frames to run")->check(CLI::PositiveNumber);
        command->add_option("--dt", run.dt, "seconds per frame (default 1/60)")
            ->check(CLI::Range(0.0, 3600.0));
        command->add_option("--seed", run.seed, "seed of the shared random generator");
        command->add_option("--store", storePath, "settings store file (default: the user's data folder)");
    };
    CLI::App* runCommand = app.add_subcommand("run", "run the project headless, printing every log line");
    addRunOptions(runCommand);
    CLI::App* playCommand = app.add_subcommand("play", "play the project in a window");
    addRunOptions(playCommand);
    bool headless = false;
    playCommand->add_flag("--headless", headless, "run without a window");
    std::string checkProject;
    CLI::App* checkCommand = app.add_subcommand("check", "validate the project's manifest and scenes");
    checkCommand->add_option("PROJECT", checkProject, "the game project folder")->required();

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e);
    }

    if (checkCommand->parsed())
        return lantern::checkProject(checkProject, std::cout, std::cerr);

    if (!scriptPath.empty())
        run.script = scriptPath;
    if (!storePath.empty())
        run.store = storePath;
    if (frames > 0)
        run.frames = frames;
    if (playCommand->parsed())
        std::cerr << "lantern: this build has no window; running headless.\n";
    return lantern::runHeadless(run, std::cout, std::cerr);
}
