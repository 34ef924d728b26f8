/*
 * Turns the "display" and "quality" members of a manifest into plain structs, reporting each
 * problem it finds at its position in the file and carrying on where it can. Both readers work in
 * the same order: refuse a value that is not an object, report unknown members, read the list,
 * then read the index that points into it. The list comes first because the index is checked
 * against the number of entries as written, bad ones included. An empty optional means the member
 * gave nothing usable, while a bad index alone only costs the choice it stood for.
 */
#include "engine/files/internal/DisplayAndQualityReader.h"

#include "engine/app/QualitySettings.h"
#include "engine/core/Log.h"
#include "engine/core/MessageText.h"
#include "engine/files/internal/ReaderText.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>

namespace lantern {

namespace {

// Reports every member of `v` but `first` and `second`; `member` names `v` in the messages.
void reportUnknownMembers(const Value& v, const char* member, const char* first, const char* second,
                          FileProblems& problems) {
    for (const auto& [key, value] : v.asObject())
        if (key != first && key != second)
            problems.error(value.keyPosition(), fmt::format("{}.{}: unknown member", member, printable(key)));
}

// [width, height, refresh rate], each a positive integer up to 65536; nullopt otherwise.
std::optional<ScreenMode> readMode(const Value& entry) {
    // The upper bound also makes the casts to int below lossless, since 65536 fits easily. Zero
    // and negative numbers are refused, so [1920, 1080, 0] is no mode.
    const auto positive = [](const Value& n) { return n.isInt() && n.asInt() > 0 && n.asInt() <= 65536; };
    // The order matters: the kind is tested before the list is opened, and the length before n[0]
    // to n[2] are used.
    if (!entry.isArray() || entry.asArray().size() != 3 ||
        !std::all_of(entry.asArray().begin(), entry.asArray().end(), positive))
        return std::nullopt;
    const auto& n = entry.asArray();
    return ScreenMode{static_cast<int>(n[0].asInt()), static_cast<int>(n[1].asInt()),
                      static_cast<int>(n[2].asInt())};
}

} // namespace

std::optional<DisplayModes> readDisplay(const Value& v, FileProblems& problems) {
    if (!v.isObject()) {
        problems.error(v.position(), fmt::format("display: expected an object, got {}", v.kindName()));
        return std::nullopt;
    }
    // Done before the list is looked at, so a misspelt "mode" is reported next to the missing
    // "modes" that it causes.
    reportUnknownMembers(v, "display", "modes", "current", problems);
    const Value* modes = v.find("modes");
    if (!modes) {
        problems.error(v.position(), "display.modes: missing; the display keeps its own modes");
        return std::nullopt;
    }
    if (!modes->isArray() || modes->asArray().empty()) {
        problems.error(
            modes->position(),
            fmt::format("display.modes: expected a non-empty list of [width, height, refresh rate], got {}",
                        modes->isArray() ? "an empty list" : std::string(modes->kindName())));
        return std::nullopt;
    }
    // Kept by place in the file, so that "current" counts the entries as written.
    std::vector<std::optional<ScreenMode>> listed;
    // With modes [[1920, 1080, 60], "x", [1280, 720, 60]], listed holds a mode, an empty slot and
    // a mode, while read.modes ends up with two. A "current" of 2 then still finds 1280 x 720,
    // which an index into read.modes would miss.
    for (std::size_t i = 0; i < modes->asArray().size(); ++i) {
        listed.push_back(readMode(modes->asArray()[i]));
        if (!listed.back())
            problems.error(
                modes->asArray()[i].position(),
                fmt::format(
                    "display.modes[{}]: expected [width, height, refresh rate] with positive integers", i));
    }
    DisplayModes read;
    for (const auto& mode : listed)
        if (mode)
            read.modes.push_back(*mode);
    if (read.modes.empty())
        return std::nullopt; // every entry was reported
    // The fallback is the first usable mode, not the first written one. It is set before "current"
    // is examined, so each path below that refuses the value can simply leave it.
    read.current = read.modes.front();
    const Value* current = v.find("current");
    if (!current)
        return read;
    // A mode of its own (a phone held upright is in none of its listed landscape modes), or an index.
    if (current->isArray()) {
        // A mode given this way is neither looked up in read.modes nor added to it, so current may
        // be a mode that the list does not hold.
        if (auto mode = readMode(*current))
            read.current = *mode;
        else
            problems.error(current->position(),
                           "display.current: expected [width, height, refresh rate] with positive integers; "
                           "using the first mode");
    } else if (!current->isInt() || current->asInt() < 0 ||
               current->asInt() >= static_cast<std::int64_t>(listed.size())) {
        // The subtraction cannot wrap, because an empty list has already returned. For three
        // written entries the message offers 0..2, even when one of them was bad.
        problems.error(current->position(),
                       fmt::format("display.current: expected an index 0..{} into display.modes or a mode "
                                   "[width, height, refresh rate], got {}; using the first mode",
                                   listed.size() - 1, numberOrKind(*current)));
    } else if (listed[static_cast<std::size_t>(current->asInt())]) {
        // An index that lands on a bad entry skips this assignment without a message of its own:
        // that entry was already reported, and the first usable mode stays.
        read.current = *listed[static_cast<std::size_t>(current->asInt())];
    }
    return read;
}

std::optional<QualityLevels> readQuality(const Value& v, FileProblems& problems) {
    if (!v.isObject()) {
        problems.error(v.position(), fmt::format("quality: expected an object, got {}", v.kindName()));
        return std::nullopt;
    }
    reportUnknownMembers(v, "quality", "levels", "default", problems);
    QualityLevels read;
    Log unused;
    // A temporary QualitySettings is built just to count its names, so that "default" can be
    // range-checked when the manifest lists no levels. The log exists only because the constructor
    // takes one.
    std::size_t levelCount = QualitySettings(unused).names().size(); // the engine's own levels
    if (const Value* levels = v.find("levels")) {
        if (!levels->isArray() || levels->asArray().empty()) {
            problems.error(
                levels->position(),
                fmt::format("quality.levels: expected a non-empty list of level names, got {}",
                            levels->isArray() ? "an empty list" : std::string(levels->kindName())));
            // An unusable list drops the whole member, so "default" is not checked either: there
            // would be no trustworthy count to check it against.
            return std::nullopt;
        }
        std::vector<std::string> names;
        for (std::size_t i = 0; i < levels->asArray().size(); ++i) {
            const Value& name = levels->asArray()[i];
            if (!name.isString() || name.asString().empty()) {
                // The entry keeps its place, so the level numbers after it hold.
                problems.error(
                    name.position(),
                    fmt::format("quality.levels[{}]: expected a non-empty level name, got {}", i,
                                name.isString() ? "an empty string" : std::string(name.kindName())));
                // For ["Low", 5, "High"] the names become "Low", "Level 1" and "High", and a
                // "default" of 2 still means "High".
                names.push_back(fmt::format("Level {}", i));
                continue;
            }
            names.push_back(name.asString());
        }
        // The count has to be taken before the move on the next line, which leaves names in an
        // unspecified state.
        levelCount = names.size();
        read.levels = std::move(names);
    }
    if (const Value* start = v.find("default")) {
        // The count is cast to a signed type so that both sides of the comparison are signed. A
        // refused value leaves startLevel empty, the same result as an absent "default".
        if (!start->isInt() || start->asInt() < 0 || start->asInt() >= static_cast<std::int64_t>(levelCount))
            problems.error(
                start->position(),
                fmt::format("quality.default: expected a level index 0..{}, got {}; using the highest level",
                            levelCount - 1, numberOrKind(*start)));
        else
            read.startLevel = static_cast<int>(start->asInt());
    }
    return read;
}

} // namespace lantern
