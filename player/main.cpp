// The command-line player: `lantern run`, `lantern check`, `lantern play`, `lantern still` and
// `lantern types`.

#include "player/ComponentReference.h"
#include "player/HeadlessRun.h"
#include "player/Still.h"
#include "player/window/Window.h"

#include <CLI/CLI.hpp>

#include <iostream>

// Declares all five commands with their options bound to local variables, parses once, then hands
// over to the command that was given. check, types and still return early; run and play share one
// RunOptions and part only at the end, where play opens a window unless told to be headless. A
// command line that does not parse ends with status 2 before any project is touched; otherwise the
// status is what the chosen command returns.
int main(int argc, char** argv) {
    CLI::App app{"Lantern: runs a game project"};
    // Frame numbers and counts: a run never goes past the cap, so a larger one is refused.
    const CLI::Range kFrameRange(std::int64_t{1}, lantern::kFrameCap);
    // Exactly one command must be given, so several commands can bind their options to the same
    // variables without clashing.
    app.require_subcommand(1);
    // Caps on the project's files, for every command that reads them (docs/player.md).
    std::uint64_t maxFileMb = lantern::kDefaultMaxFileBytes >> 20;
    std::size_t maxList = lantern::kDefaultMaxListLength;
    // Binds by reference: the defaults above stay unless the option is given, and the variables
    // must outlive the parse.
    auto addFileCaps = [&](CLI::App* command) {
        command->add_option("--max-file-mb", maxFileMb, "largest project file read, in MiB (default 64)")
            ->check(CLI::Range(std::uint64_t{1}, std::uint64_t{1} << 20));
        command->add_option("--max-list", maxList, "most elements of one JSON list (default 1000000)")
            ->check(CLI::Range(std::size_t{1}, std::size_t{1'000'000'000}));
    };

    // The options below that bind to separate locals use empty or 0 for "not given". 0 is free for
    // this because kFrameRange starts at 1.
    lantern::RunOptions run;
    std::string storePath;
    std::string scriptPath;
    std::int64_t frames = 0;
    std::string screenshotPath;
    std::int64_t screenshotFrame = 0;
    auto addRunOptions = [&](CLI::App* command) {
        command->add_option("PROJECT", run.project, "the game project folder")->required();
        command->add_option("--script", scriptPath, "input script to play");
        command->add_option("--frames", frames, "number of frames to run")->check(kFrameRange);
        // Both ends are allowed, so a step of 0 seconds is accepted.
        command->add_option("--dt", run.dt, "seconds per frame (default 1/60)")
            ->check(CLI::Range(0.0, 3600.0));
        command->add_option("--seed", run.seed, "seed of the shared random generator");
        command->add_option("--store", storePath, "settings store file (default: the user's data folder)");
        // Kept so that --at-frame can require it: a screenshot frame without --screenshot is a
        // parse error.
        auto* shot = command->add_option("--screenshot", screenshotPath, "write a PNG of the frame drawn");
        command->add_option("--at-frame", screenshotFrame, "frame of the screenshot (default: the last)")
            ->check(kFrameRange)
            ->needs(shot);
        command->add_flag("--strict", run.strict, "exit with status 3 when the run logged an error");
        addFileCaps(command);
    };
    CLI::App* runCommand = app.add_subcommand("run", "run the project headless, printing every log line");
    addRunOptions(runCommand);
    CLI::App* playCommand = app.add_subcommand("play", "play the project in a window");
    addRunOptions(playCommand);
    // Only play has this flag; with it, play ends in the same runHeadless call as run.
    bool headless = false;
    playCommand->add_flag("--headless", headless, "run without a window");
    lantern::WindowOptions window;
    bool unpaced = false;
    playCommand->add_flag("--unpaced", unpaced, "run frames back to back, without waiting for real time");
    playCommand->add_flag("--mouse-touch", window.mouseAsTouch, "the left mouse button acts as a finger");
    playCommand->add_flag("--inspect", window.inspect,
                          "open the inspector with the window (F12 opens and closes it)");
    std::string checkProject;
    CLI::App* checkCommand = app.add_subcommand("check", "validate the project's manifest and scenes");
    checkCommand->add_option("PROJECT", checkProject, "the game project folder")->required();
    addFileCaps(checkCommand);
    lantern::StillOptions still;
    CLI::App* stillCommand =
        app.add_subcommand("still", "open a scene in edit mode, set fields and describe what it shows");
    stillCommand->add_option("PROJECT", still.project, "the game project folder")->required();
    stillCommand->add_option("--scene", still.scene, "the scene to open, by name")->required();
    // Each --set takes one value and repeats add up, so `--set A --set B` gives two entries and
    // the word after a value is not swallowed.
    stillCommand
        ->add_option("--set", still.sets, "a field to set first: \"OBJECTPATH:Type.field=JSON\" (repeatable)")
        ->take_all()
        ->expected(1);
    stillCommand->add_option("--frames", still.frames, "number of edit frames to run (default 1)")
        ->check(kFrameRange);
    stillCommand->add_option("--screenshot", still.screenshot, "also draw the still into this PNG file");
    addFileCaps(stillCommand);

    std::string typeName;
    bool typesJson = false;
    bool typesMarkdown = false;
    CLI::App* typesCommand =
        app.add_subcommand("types", "print the component types: fields, state, operations, hooks");
    typesCommand->add_option("NAME", typeName, "one type only");
    auto* json = typesCommand->add_flag("--json", typesJson, "as JSON");
    // The two forms exclude each other, so at most one of the flags is set when the form is chosen
    // below.
    typesCommand->add_flag("--markdown", typesMarkdown, "as the Markdown of docs/components.md")
        ->excludes(json);

    try {
        // CLI11 reports by throwing, for a help request too, so the code after the catch sees only
        // a command line that passed every check.
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // Asking for help is no problem. Any other is one line naming the option, and status 2.
        if (e.get_exit_code() == static_cast<int>(CLI::ExitCodes::Success))
            return app.exit(e);
        std::cerr << "error: " << e.what() << '\n';
        return 2;
    }

    // From MiB to bytes: 64 becomes 67108864. The largest value accepted, 2^20 MiB, becomes 2^40
    // bytes, which still fits 64 bits.
    const lantern::FileLimits files{maxFileMb << 20, maxList};
    if (checkCommand->parsed())
        return lantern::checkProject(checkProject, std::cout, std::cerr, files);
    if (typesCommand->parsed()) {
        using Form = lantern::ComponentReference::Form;
        // Plain text is the form when neither flag is given. typeName stays empty without a NAME.
        const Form form = typesJson ? Form::Json : typesMarkdown ? Form::Markdown : Form::Text;
        return lantern::ComponentReference().print(typeName, form, std::cout, std::cerr);
    }
    // The caps are known only after the parse, so they are copied into the options here, before
    // the command starts.
    still.files = files;
    if (stillCommand->parsed())
        return lantern::runStill(still, std::cout, std::cerr);
    run.files = files;

    // From here to the screenshot frame, a field of `run` is set only when its option was given;
    // otherwise it keeps the value RunOptions starts with.
    if (!scriptPath.empty())
        run.script = scriptPath;
    if (!storePath.empty())
        run.store = storePath;
    if (frames > 0)
        run.frames = frames;
    if (!screenshotPath.empty())
        run.screenshot = screenshotPath;
    if (screenshotFrame > 0)
        run.screenshotFrame = screenshotFrame;
    // The window options are used only on this path, so --unpaced, --mouse-touch and --inspect
    // change nothing in a headless play.
    if (playCommand->parsed() && !headless) {
        window.paced = !unpaced;
        return lantern::playInWindow(run, std::cout, std::cerr, window);
    }
    return lantern::runHeadless(run, std::cout, std::cerr);
}
