// Playing an input script of N commands, one on each of frames 1..N (`timescale 1`, a cheap
// handler, so that what is timed is the player's own bookkeeping): the player, built from the
// parsed script and driven through every frame's before and after steps, against a hand-written
// cursor over the same commands already in frame order, calling the same handlers. Neither side
// runs the engine's frame, which is the same for both.

#include "bench/BenchSupport.h"
#include "player/InputScript.h"
#include "player/ScriptCommands.h"
#include "player/ScriptPlayer.h"

#include <fmt/format.h>

#include <optional>

namespace lantern::bench {
namespace {

const InputScript& script(long n) {
    return kept<InputScript>(n, [n] {
        std::string text;
        for (long frame = 1; frame <= n; ++frame)
            text += fmt::format("at {} timescale 1\n", frame);
        std::vector<std::string> errors;
        return std::make_unique<InputScript>(*InputScript::parse(text, "bench.txt", errors));
    });
}

void player(benchmark::State& state) {
    const long n = state.range(0);
    const InputScript& parsed = script(n);
    BenchEngine b;
    const ScriptPlayer::Print print = [](const std::string&) {};
    std::optional<ScriptPlayer> player;
    for (auto _ : state) {
        // The script is copied, and the last player freed, outside the timing.
        state.PauseTiming();
        player.reset();
        InputScript copy = parsed;
        state.ResumeTiming();
        player.emplace(std::move(copy));
        for (long frame = 1; frame <= n; ++frame) {
            player->beforeFrame(b.engine, frame, print);
            player->afterFrame(b.engine, frame, print);
        }
        benchmark::DoNotOptimize(player->finished());
    }
}

void loop(benchmark::State& state) {
    const long n = state.range(0);
    const auto& commands = script(n).commands();
    BenchEngine b;
    const std::function<void(const std::string&)> print = [](const std::string&) {};
    for (auto _ : state) {
        ScriptState scriptState;
        std::size_t next = 0;
        for (long frame = 1; frame <= n; ++frame) {
            for (; next < commands.size() && commands[next].frame <= frame; ++next) {
                CommandRun run{b.engine, commands[next], "bench.txt", print, scriptState};
                commands[next].entry->run(run);
            }
        }
        benchmark::DoNotOptimize(next);
    }
}

void scriptSizes(benchmark::internal::Benchmark* b) {
    b->Arg(50000)->Arg(100000)->Arg(1000000);
}

BENCHMARK(player)->Name("script_play/player")->Apply(scriptSizes)->Unit(benchmark::kMillisecond);
BENCHMARK(loop)->Name("script_play/loop")->Apply(scriptSizes)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace lantern::bench

BENCHMARK_MAIN();
