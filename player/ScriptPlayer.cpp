#include "player/ScriptPlayer.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/Key.h"
#include "engine/runtime/Engine.h"
#include "engine/store/SettingsStore.h"

namespace lantern {

ScriptPlayer::ScriptPlayer(InputScript script)
    : script_(std::move(script)), done_(script_.commands().size(), false) {
    for (std::size_t i = 0; i < script_.commands().size(); ++i) {
        if (script_.commands()[i].when == ScriptCommand::When::BeforeRun)
            done_[i] = true;
        else
            ++remaining_;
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

bool ScriptPlayer::due(const ScriptCommand& cmd, std::int64_t frame, double gameTime) const {
    if (cmd.when == ScriptCommand::When::Frame)
        return cmd.frame <= frame;
    return cmd.time <= gameTime + 1e-9;
}

void ScriptPlayer::beforeFrame(Engine& engine, std::int64_t frame, const Print& print) {
    for (const auto& name : state_.pendingReleases) {
        if (auto key = keyFromName(name))
            engine.input().releaseKey(*key);
        else
            engine.input().releaseButton(name);
    }
    state_.pendingReleases.clear();
    frameStartTime_ = engine.time().gameTime();
    runDue(engine, frame, false, print);
}

void ScriptPlayer::afterFrame(Engine& engine, std::int64_t frame, const Print& print) {
    runDue(engine, frame, true, print);
}

void ScriptPlayer::runDue(Engine& engine, std::int64_t frame, bool afterFrame, const Print& print) {
    for (std::size_t i = 0; i < done_.size(); ++i) {
        const ScriptCommand& cmd = script_.commands()[i];
        if (done_[i] || cmd.spec->afterFrame != afterFrame || !due(cmd, frame, frameStartTime_))
            continue;
        done_[i] = true;
        --remaining_;
        CommandRun run{engine, cmd, script_.fileName(), print, state_};
        cmd.spec->run(run);
    }
}

} // namespace lantern
