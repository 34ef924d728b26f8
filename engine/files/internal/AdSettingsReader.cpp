/*
 * Reads the "ads" value in one pass over the members that are written, so anything absent keeps
 * the default SimulatedAdSettings starts with. A value is stored only once it has passed its
 * check; a failed one is reported and the loop goes on to the next member. Presence of the
 * required ad unit id is tested after the loop, when its value has already been judged. Only a
 * value that is no object ends the reading without settings.
 */
#include "engine/files/internal/AdSettingsReader.h"

#include "engine/core/MessageText.h"
#include "engine/files/internal/ReaderText.h"

#include <fmt/format.h>

#include <cmath>

namespace lantern {

namespace {

// Ten minutes at 60 frames per second would already be a test of patience.
constexpr std::int64_t kMaxLoadDelayFrames = 100000;

// One entry of "loads": "fill", "noFill", "noAd" or {"error": DESCRIPTION}; nullopt after a problem.
std::optional<AdLoadOutcome> readOutcome(const Value& entry, std::size_t index, FileProblems& problems) {
    using Kind = AdLoadOutcome::Kind;
    // An unlisted word, or an object with an extra member such as {"error": "x", "code": 3} (size
    // 2), matches no branch and falls through to the one error below.
    if (entry.isString()) {
        if (entry.asString() == "fill")
            return AdLoadOutcome{Kind::Fill, ""};
        // A short form: it gives the same outcome as {"error": "No fill."}.
        if (entry.asString() == "noFill")
            return AdLoadOutcome{Kind::Error, "No fill."};
        if (entry.asString() == "noAd")
            return AdLoadOutcome{Kind::NoAd, ""};
    } else if (entry.isObject() && entry.asObject().size() == 1) {
        const Value* description = entry.find("error");
        if (description && description->isString())
            return AdLoadOutcome{Kind::Error, description->asString()};
    }
    problems.error(
        entry.position(),
        fmt::format(
            "ads.loads[{}]: expected \"fill\", \"noFill\", \"noAd\" or {{\"error\": DESCRIPTION}}, got {}",
            index, entry.isString() ? "'" + printable(entry.asString()) + "'" : numberOrKind(entry)));
    return std::nullopt;
}

} // namespace

std::optional<SimulatedAdSettings> readAdSettings(const Value& value, FileProblems& problems) {
    if (!value.isObject()) {
        problems.error(value.position(), fmt::format("ads: expected an object, got {}", value.kindName()));
        return std::nullopt;
    }
    SimulatedAdSettings read;
    auto flag = [&](const std::string& key, const Value& member, bool& out) {
        if (member.isBool())
            out = member.asBool();
        else
            problems.error(member.position(),
                           fmt::format("ads.{}: expected true or false, got {}", key, numberOrKind(member)));
    };
    auto text = [&](const std::string& key, const Value& member, std::string& out) {
        if (member.isString() && !member.asString().empty())
            out = member.asString();
        else
            problems.error(member.position(),
                           fmt::format("ads.{}: expected a non-empty string, got {}", key,
                                       member.isString() ? "an empty string" : numberOrKind(member)));
    };
    for (const auto& [key, member] : value.asObject()) {
        if (key == "fill" || key == "canShow" || key == "rewardBeforeClose") {
            // Each arm is a bool of the same struct, so the whole expression is an lvalue that
            // `out` can refer to. The last arm takes whatever is left: a key added to the test
            // above needs its own arm here, or it would overwrite rewardBeforeClose.
            flag(key, member,
                 key == "fill"      ? read.fill
                 : key == "canShow" ? read.canShow
                                    : read.rewardBeforeClose);
        } else if (key == "loadDelayFrames") {
            // The range is checked before the cast, so the narrowing to int cannot change the
            // number: 100000 is kept, 100001 is reported.
            if (member.isInt() && member.asInt() >= 0 && member.asInt() <= kMaxLoadDelayFrames)
                read.loadDelayFrames = static_cast<int>(member.asInt());
            else
                problems.error(
                    member.position(),
                    fmt::format("ads.loadDelayFrames: expected a whole number of frames 0..{}, got {}",
                                kMaxLoadDelayFrames, numberOrKind(member)));
        } else if (key == "rewardAmount") {
            if (member.isNumber() && std::isfinite(member.asNumber()) && member.asNumber() >= 0.0)
                read.rewardAmount = member.asNumber();
            else
                problems.error(member.position(),
                               fmt::format("ads.rewardAmount: expected a number 0 or more, got {}",
                                           numberOrKind(member)));
        } else if (key == "loads") {
            if (!member.isArray()) {
                problems.error(
                    member.position(),
                    fmt::format("ads.loads: expected a list of load outcomes, got {}", member.kindName()));
                continue;
            }
            // A refused entry is skipped and later ones move up, while messages count places as
            // written: ["fill", "oops", "noAd"] reports ads.loads[1] and leaves two outcomes.
            for (std::size_t i = 0; i < member.asArray().size(); ++i)
                if (auto outcome = readOutcome(member.asArray()[i], i, problems))
                    read.loads.push_back(*outcome);
        } else if (key == "rewardType") {
            text(key, member, read.rewardType);
        } else if (key == "rewardedAdUnitId") {
            text(key, member, read.rewardedAdUnitId);
        } else {
            problems.error(member.keyPosition(), fmt::format("ads.{}: unknown member", printable(key)));
        }
    }
    // This asks whether the member is written, not whether it was good: an empty id was reported
    // in the loop and gets no second message. The settings are returned either way.
    if (!value.find("rewardedAdUnitId"))
        problems.error(value.position(),
                       "ads.rewardedAdUnitId: missing; the game's loads go out with no ad unit id");
    return read;
}

} // namespace lantern
