// Parsing a 1 MiB language file (parseLanguageFile: CR LF and LF line ends, comments, trimmed
// keys, backslash-n escapes, later keys replacing earlier ones) against a plain split of the same
// bytes: lines at '\n', each cut at its first '=' and inserted as it stands into the same map
// type. Both sides refill one table per iteration, as every language load does, and both end
// with the same number of entries.

#include "bench/BenchSupport.h"
#include "game/localization/LanguageTable.h"

#include <fmt/format.h>

#include <string>
#include <string_view>

namespace lantern::bench {
namespace {

constexpr std::size_t kFileBytes = 1 << 20;

// A file as a translator saves it: CR LF line ends, a comment every 20 lines, a blank line every
// 50, keys padded with spaces and a two-line text in one entry of four; lines of about 70 bytes.
const std::string& languageFile() {
    static const std::string file = [] {
        std::string out;
        out.reserve(kFileBytes + 200);
        for (int i = 0; out.size() < kFileBytes; ++i) {
            if (i % 50 == 0)
                out += "\r\n";
            else if (i % 20 == 0)
                out += fmt::format("# Section {}: menu and dialogue texts\r\n", i / 20);
            else if (i % 4 == 0)
                out += fmt::format("DIALOGUE_{:06} = Line {} of the dialogue\\nand its answer\r\n", i, i);
            else
                out += fmt::format("MENU_ITEM_{:06}=Text number {}, a few words long\r\n", i, i);
        }
        return out;
    }();
    return file;
}

void parser(benchmark::State& state) {
    const std::string& file = languageFile();
    LanguageTable table;
    for (auto _ : state) {
        table.clear();
        parseLanguageFile(file, table);
        benchmark::DoNotOptimize(table.size());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.size()));
    state.counters["entries"] = static_cast<double>(table.size());
}

void split(benchmark::State& state) {
    const std::string& file = languageFile();
    LanguageTable table;
    for (auto _ : state) {
        table.clear();
        std::string_view rest = file;
        while (!rest.empty()) {
            const std::size_t lf = rest.find('\n');
            const std::string_view line = rest.substr(0, lf);
            rest = lf == std::string_view::npos ? std::string_view() : rest.substr(lf + 1);
            const std::size_t eq = line.find('=');
            if (eq != std::string_view::npos)
                table.insert_or_assign(std::string(line.substr(0, eq)), std::string(line.substr(eq + 1)));
        }
        benchmark::DoNotOptimize(table.size());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.size()));
    state.counters["entries"] = static_cast<double>(table.size());
}

BENCHMARK(parser)->Name("language_parse/parser")->Unit(benchmark::kMillisecond);
BENCHMARK(split)->Name("language_parse/split")->Unit(benchmark::kMillisecond);

} // namespace
} // namespace lantern::bench

BENCHMARK_MAIN();
