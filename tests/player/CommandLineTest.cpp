// The `lantern` command line: every problem with it is one line on standard error naming the
// option, with exit status 2, before anything runs.
#include "player/HeadlessRun.h"
#include "tests/player/RunOutput.h"
#include "tests/support/TempFolder.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

using namespace lantern;

namespace {

// Runs the binary with `arguments` (shell words) and keeps what it printed and its status.
test::RunOutput lantern(const test::TempFolder& dir, const std::string& arguments) {
    // The pipe from popen carries standard output only, so standard error goes through a file. The
    // shell empties that file on each call, so one folder serves many runs.
    const std::string errFile = (dir.path() / "stderr.txt").string();
    // The arguments reach the shell as they are, so callers must quote their own paths.
    const std::string command = fmt::format("'{}' {} 2>'{}'", LANTERN_BINARY, arguments, errFile);
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    // A line longer than 511 characters arrives in pieces, which the loop joins again.
    std::array<char, 512> buffer{};
    while (pipe && fgets(buffer.data(), buffer.size(), pipe))
        out += buffer.data();
    // pclose waits for the program to end, so the error file is complete before it is read.
    const int status = pipe ? pclose(pipe) : -1;
    std::ifstream in(errFile);
    std::string err{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // A run ended by a signal, or a pipe that did not open, gives -1, which no exit status can
    // equal.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out, err};
}

TEST(CommandLine, EveryProblemIsOneLineNamingTheOptionWithStatus2) {
    test::TempFolder dir;
    // The project is not read before the options are checked; one that is not there shows it.
    const std::string project = "'" + (dir.path() / "no-project").string() + "'";
    // The smallest count that must be refused; the next test shows that the cap itself is
    // accepted.
    const std::string aboveCap = std::to_string(kFrameCap + 1);
    // `option` is the word the message must contain. For a missing argument that is its
    // placeholder, PROJECT.
    const struct {
        std::string arguments;
        std::string option;
    } cases[] = {
        {"run " + project + " --frames 0", "--frames"},
        {"run " + project + " --frames " + aboveCap, "--frames"},
        {"run " + project + " --frames 99999999999999999999", "--frames"}, // beyond 64 bits
        {"run " + project + " --frames ten", "--frames"},
        {"play " + project + " --frames " + aboveCap, "--frames"},
        {"run " + project + " --at-frame 3", "--at-frame"}, // needs --screenshot
        {"run " + project + " --screenshot x.png --at-frame " + aboveCap, "--at-frame"},
        {"run " + project + " --dt -1", "--dt"},
        {"run " + project + " --dt nan", "--dt"},
        {"run " + project + " --seed -1", "--seed"},
        {"run " + project + " --bogus", "--bogus"},
        {"run", "PROJECT"},
        {"still " + project + " --scene Room --frames " + aboveCap, "--frames"},
        {"still " + project + " --frames 1", "--scene"},
        {"run " + project + " --max-file-mb 0", "--max-file-mb"},
        {"check " + project + " --max-list 0", "--max-list"},
        {"still " + project + " --scene Room --max-list x", "--max-list"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        const test::RunOutput r = lantern(dir, c.arguments);
        EXPECT_EQ(r.status, 2);
        EXPECT_TRUE(r.out.empty()) << r.out;
        // find returns the first newline, so finding it at the last position proves that there is
        // exactly one line.
        EXPECT_TRUE(r.err.starts_with("error: ") && r.err.ends_with("\n") &&
                    r.err.find('\n') == r.err.size() - 1)
            << r.err;
        EXPECT_NE(r.err.find(c.option), std::string::npos) << r.err;
    }
}

TEST(CommandLine, FramesUpToTheCapRunAndHelpIsNoProblem) {
    test::TempFolder dir;
    // The script ends the run at frame 1, so a run allowed the full cap of frames still finishes
    // quickly.
    const std::string script = dir.write("end.txt", "at 1 end\n").string();
    const test::RunOutput atCap =
        lantern(dir, fmt::format("run '{}' --script '{}' --store '{}' --frames {}", test::kDemo.string(),
                                 script, (dir.path() / "s.db").string(), kFrameCap));
    EXPECT_EQ(atCap.status, 0) << atCap.err;
    EXPECT_TRUE(atCap.has("frame 0 t=0.000 info Scene 'Main Menu' loaded (build index 0).")) << atCap.out;

    // Help needs no PROJECT, and goes to standard output with status 0.
    const test::RunOutput help = lantern(dir, "run --help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--frames"), std::string::npos) << help.out;
}

// The caps on a project's files come from the command line, in every command that reads them.
TEST(CommandLine, TheFileCapsAreSetByTheirOptions) {
    test::TempFolder dir;
    dir.write("p/project.json", R"({"name": "P", "scenes": ["A"]})");
    // Three objects pass under the default cap and exceed a cap of 2 by one.
    dir.write("p/scenes/A.json", R"({"objects": [{"name": "One"}, {"name": "Two"}, {"name": "Three"}]})");
    const std::string project = "'" + (dir.path() / "p").string() + "'";
    EXPECT_EQ(lantern(dir, "check " + project).status, 0);

    const test::RunOutput check = lantern(dir, "check " + project + " --max-list 2");
    // A problem inside the project gives status 1; status 2 is for the command line itself.
    EXPECT_EQ(check.status, 1);
    EXPECT_TRUE(
        check.has("error: scenes/A.json:1:13: objects: the list holds more than 2 elements, the cap for "
                  "one list"))
        << check.out;
    // `run` reports the same problem on standard output, as an error line of frame 0.
    const test::RunOutput run = lantern(dir, "run " + project + " --frames 1 --store :memory: --max-list 2");
    EXPECT_TRUE(run.has("frame 0 t=0.000 error scenes/A.json:1:13: objects: the list holds more than 2 "
                        "elements, the cap for one list"))
        << run.out;

    // The padding is 1,048,576 spaces and the JSON around it 15 bytes, so the file is just over 1
    // MiB and well under 2. The expected message rounds that size up to 1.1. The list itself is
    // empty, so the cap on lists plays no part.
    dir.write("p/scenes/A.json", R"({"objects": [)" + std::string(std::size_t{1} << 20, ' ') + "]}");
    EXPECT_EQ(lantern(dir, "check " + project + " --max-file-mb 2").status, 0);
    EXPECT_TRUE(lantern(dir, "check " + project + " --max-file-mb 1")
                    .has("error: scenes/A.json: the file is 1.1 MiB, over the cap of 1 MiB"));
}

} // namespace
