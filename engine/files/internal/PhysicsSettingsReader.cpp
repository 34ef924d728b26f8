/*
 * Turns the manifest's physics values into engine settings, reporting a bad value at its place in
 * the file and reading on. The "physics" member takes two steps: readPhysics fills a
 * PhysicsManifest with the settings and with layer pairs kept by name, then
 * resolveIgnoredLayerPairs looks the names up and switches those collisions off in the same
 * settings. Until that second call the pairs have no effect. The fixed timestep is read on its
 * own, and a refused one gives nullopt, so the caller decides what to use instead.
 */
#include "engine/files/internal/PhysicsSettingsReader.h"

#include "engine/core/MessageText.h"
#include "engine/files/internal/ReaderText.h"
#include "engine/scene/TagsAndLayers.h"

#include <fmt/format.h>

#include <cmath>

namespace lantern {

namespace {

// Physics steps shorter than a millisecond would run a thousand steps per second of game time.
constexpr double kMinFixedStep = 0.001;
// Both bounds are inclusive: readFixedTimestep refuses only what lies below the minimum or above
// the maximum, so exactly 0.001 and exactly 1 pass.
constexpr double kMaxFixedStep = 1.0;

// All or nothing: the components are gathered in a local vector and `out` is written only when all
// three are good. [0, "x", -5] leaves the default gravity whole instead of mixing it with the
// file's numbers.
void readGravity(const Value& v, PhysicsSettings& out, FileProblems& problems) {
    if (!v.isArray() || v.asArray().size() != 3) {
        problems.error(v.position(),
                       fmt::format("physics.gravity: expected a list of 3 numbers [x, y, z], got {}",
                                   v.isArray() ? fmt::format("a list of {}", v.asArray().size())
                                               : std::string(v.kindName())));
        return;
    }
    Vec3 gravity{0.0f};
    bool ok = true;
    for (std::size_t i = 0; i < 3; ++i) {
        const Value& n = v.asArray()[i];
        // The test is made on the float that will be stored, not on the double that was read: 1e39
        // is a finite double but too large for a float, so it is refused here.
        if (!n.isNumber() || !std::isfinite(static_cast<float>(n.asNumber()))) {
            problems.error(n.position(), fmt::format("physics.gravity[{}]: expected a finite number, got {}",
                                                     i, numberOrKind(n)));
            ok = false;
            // Going on rather than returning gives each bad component its own message in one run.
            continue;
        }
        gravity[static_cast<int>(i)] = static_cast<float>(n.asNumber());
    }
    if (ok)
        out.gravity = gravity;
}

void readIgnoredLayerPairs(const Value& v, std::vector<PhysicsManifest::LayerPair>& out,
                           FileProblems& problems) {
    if (!v.isArray()) {
        problems.error(
            v.position(),
            fmt::format("physics.ignoreLayerCollisions: expected a list of [layer, layer] pairs, got {}",
                        v.kindName()));
        return;
    }
    for (std::size_t i = 0; i < v.asArray().size(); ++i) {
        const Value& pair = v.asArray()[i];
        PhysicsManifest::LayerPair entry;
        // The index is the pair's place in the file, not in `out`. If pair 0 is dropped, pair 1
        // becomes the first element of `out` but is still called
        // "physics.ignoreLayerCollisions[1]" when its names are resolved later.
        entry.where = fmt::format("physics.ignoreLayerCollisions[{}]", i);
        if (!pair.isArray() || pair.asArray().size() != 2) {
            problems.error(pair.position(),
                           fmt::format("{}: expected a pair of layer names, got {}", entry.where,
                                       pair.isArray() ? fmt::format("a list of {}", pair.asArray().size())
                                                      : std::string(pair.kindName())));
            continue;
        }
        // Both sides are looked at before the pair is dropped, so ["", 3] gives two messages. A
        // pair reaches `out` only with both names and both positions filled in.
        bool ok = true;
        for (std::size_t side = 0; side < 2; ++side) {
            const Value& name = pair.asArray()[side];
            if (!name.isString() || name.asString().empty()) {
                problems.error(
                    name.position(),
                    fmt::format("{}[{}]: expected a layer name, got {}", entry.where, side,
                                name.isString() ? "an empty string" : std::string(name.kindName())));
                ok = false;
                continue;
            }
            entry.names[side] = name.asString();
            entry.positions[side] = name.position();
        }
        if (ok)
            out.push_back(std::move(entry));
    }
}

} // namespace

std::optional<PhysicsManifest> readPhysics(const Value& v, FileProblems& problems) {
    if (!v.isObject()) {
        problems.error(v.position(), fmt::format("physics: expected an object, got {}", v.kindName()));
        return std::nullopt;
    }
    PhysicsManifest read;
    // Members are taken in the order they come, and a bad or unknown one does not stop the rest.
    // That order is also why layer names cannot be resolved here.
    for (const auto& [key, member] : v.asObject()) {
        if (key == "gravity") {
            readGravity(member, read.settings, problems);
        } else if (key == "queriesHitTriggers") {
            if (member.isBool())
                read.settings.queriesHitTriggers = member.asBool();
            else
                problems.error(member.position(),
                               fmt::format("physics.queriesHitTriggers: expected true or false, got {}",
                                           member.kindName()));
        } else if (key == "ignoreLayerCollisions") {
            readIgnoredLayerPairs(member, read.ignoredLayerPairs, problems);
        } else {
            problems.error(member.keyPosition(), fmt::format("physics.{}: unknown member", printable(key)));
        }
    }
    return read;
}

void resolveIgnoredLayerPairs(PhysicsManifest& physics,
                              const std::vector<std::pair<int, std::string>>& layers,
                              FileProblems& problems) {
    // A table used only for this lookup: the project's layers are added to those it starts with,
    // so pairs may name either kind.
    TagsAndLayers known;
    for (const auto& [index, layerName] : layers)
        known.setLayerName(index, layerName);
    for (const PhysicsManifest::LayerPair& pair : physics.ignoredLayerPairs) {
        // A negative index stands for a layer that was not found. Both names are looked up before
        // the pair is judged, so a pair with two undefined layers reports both, and a pair with
        // one is skipped as a whole.
        int index[2] = {-1, -1};
        for (std::size_t side = 0; side < 2; ++side) {
            index[side] = known.layer(pair.names[side]);
            if (index[side] < 0)
                problems.error(pair.positions[side],
                               fmt::format("{}[{}]: layer '{}' is not defined by the project", pair.where,
                                           side, printable(pair.names[side])));
        }
        if (index[0] >= 0 && index[1] >= 0)
            physics.settings.setLayersCollide(index[0], index[1], false);
    }
}

std::optional<float> readFixedTimestep(const Value& v, FileProblems& problems) {
    // The kind is tested first, so asNumber is read only from a number. The finite test cannot be
    // dropped in favour of the range: NaN compares false with both bounds and would pass. For
    // example 0.02 is accepted and means 50 steps per second of game time, while 0 and 1.5 are
    // refused.
    if (!v.isNumber() || !std::isfinite(v.asNumber()) || v.asNumber() < kMinFixedStep ||
        v.asNumber() > kMaxFixedStep) {
        problems.error(v.position(), fmt::format("fixedTimestep: expected seconds in {}..{}, got {}",
                                                 kMinFixedStep, kMaxFixedStep, numberOrKind(v)));
        return std::nullopt;
    }
    return static_cast<float>(v.asNumber());
}

} // namespace lantern
