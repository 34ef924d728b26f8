#include "player/ScriptPlayer.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/Key.h"
#include "engine/runtime/Engine.h"
#include "engine/store/SettingsStore.h"

#include <algorithm>

namespace lantern {

namespace {

// Game time may land a hair below a moment written in the script (sums of 1/60 s).
constexpr double kTimeSlack = 1e-9;

} // namespace

ScriptPlayer::ScriptPlayer(InputScript script) : script_(std::move(script)) {
    const auto& commands = script_.commands();
    for (std::size_t i = 0; i < commands.size(); ++i) {
        const ScriptCommand& cmd = commands[i];
        if (cmd.when == ScriptCommand::When::BeforeRun)
            continue;
        Queue& queue = cmd.entry->afterFrame ? after_ : before_;
        (cmd.when == ScriptCommand::When::Frame ? queue.byFrame : queue.byTime).push_back(i);
        ++remaining_;
    }
    // Stable, so commands of one moment stay in file order; most scripts are written in order.
    const auto byFrame = [&](std::size_t a, std::size_t b) { return commands[a].frame < commands[b].frame; };
    const auto byTime = [&](std::size_t a, std::size_t b) { return commands[a].time < commands[b].time; };
    for (Queue* queue : {&before_, &after_}) {
        if (!std::is_sorted(queue->byFrame.begin(), queue->byFrame.end(), byFrame))
            std::stable_sort(queue->byFrame.begin(), queue->byFrame.end(), byFrame);
        if (!std::is_sorted(queue->byTime.begin(), queue->byTime.end(), byTime))
            std::stable_sort(queue->byTime.begin(), queue->byTime.end(), byTime);
    }
}

void ScriptPlayer::writeStoreLines(SettingsStore& store) const {
    for (const auto& cmd : script_.commands()) {
        if (cmd.when != ScriptCommand::When::BeforeRun)
            continue;
        const auto& w = cmd.words;
        if (w[1] == "string")
            store.setString(w[2], w[3]);
        else if (w[1] == "int")
            store.setInt(w[2], scriptInt(w[3]).value_or(0));
        else
            store.setFloat(w[2], static_cast<float>(scriptNumber(w[3]).value_or(0.0)));
    }
}

bool ScriptPlayer::finished() const {
    return state_.ended || remaining_ == 0;
}

void ScriptPlayer::beforeFrame(Engine& engine, std::int64_t frame, const Print& print) {
    // "at SECONDSs" counts from the time the frame starts at, before its clock steps.
    frameStartTime_ = engine.time().gameTime();
    // The actions act inside the frame at its game time, as its key and pointer events do.
    engine.atFrameStart([this, &engine, frame, print] {
        for (const auto& name : state_.pendingReleases) {
            if (auto key = keyFromName(name))
                engine.input().releaseKey(*key);
            else
                engine.input().releaseButton(name);
        }
        state_.pendingReleases.clear();
        runDue(engine, frame, before_, print);
    });
}

void ScriptPlayer::afterFrame(Engine& engine, std::int64_t frame, const Print& print) {
    runDue(engine, frame, after_, print);
}

void ScriptPlayer::runDue(Engine& engine, std::int64_t frame, Queue& queue, const Print& print) {
    const auto& commands = script_.commands();
    // The due commands are a run of each list from its next one; game time never goes back.
    std::size_t frameEnd = queue.frameNext;
    while (frameEnd < queue.byFrame.size() && commands[queue.byFrame[frameEnd]].frame <= frame)
        ++frameEnd;
    std::size_t timeEnd = queue.timeNext;
    while (timeEnd < queue.byTime.size() &&
           commands[queue.byTime[timeEnd]].time <= frameStartTime_ + kTimeSlack)
        ++timeEnd;
    // Both runs merged by index, so the commands due together run in file order.
    while (queue.frameNext < frameEnd || queue.timeNext < timeEnd) {
        const bool byFrame =
            queue.timeNext == timeEnd ||
            (queue.frameNext < frameEnd && queue.byFrame[queue.frameNext] < queue.byTime[queue.timeNext]);
        const std::size_t i = byFrame ? queue.byFrame[queue.frameNext++] : queue.byTime[queue.timeNext++];
        --remaining_;
        CommandRun run{engine, commands[i], script_.fileName(), print, state_};
        commands[i].entry->run(run);
    }
}

} // namespace lantern
