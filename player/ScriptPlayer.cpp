#include "player/ScriptPlayer.h"

#include "engine/ads/SimulatedAdSdk.h"
#include "engine/app/Application.h"
#include "engine/app/Screen.h"
#include "engine/audio/Audio.h"
#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/files/Json.h"
#include "engine/input/Input.h"
#include "engine/input/Key.h"
#include "engine/render/Overlay.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/World.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "player/Dump.h"

#include <charconv>
#include <cmath>
#include <fmt/format.h>

namespace lantern {

namespace {

std::optional<double> toNumber(const std::string& text) {
    char* end = nullptr;
    const double d = std::strtod(text.c_str(), &end);
    if (text.empty() || end != text.c_str() + text.size() || !std::isfinite(d))
        return std::nullopt;
    return d;
}

std::optional<int> toInt(const std::string& text) {
    int i = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), i);
    if (ec != std::errc() || ptr != text.data() + text.size())
        return std::nullopt;
    return i;
}

std::optional<bool> toBool(const std::string& text) {
    if (text == "true" || text == "on" || text == "1")
        return true;
    if (text == "false" || text == "off" || text == "0")
        return false;
    return std::nullopt;
}

// "Component.member" on an object: the component (null if absent) and the member's name.
std::pair<Component*, std::string> componentMember(GameObject& object, const std::string& path) {
    const auto dot = path.find('.');
    if (dot == std::string::npos)
        return {nullptr, {}};
    return {object.findComponent(path.substr(0, dot)), path.substr(dot + 1)};
}

// Dumps read the state once their frame has run; every other command applies before it.
bool isDump(const ScriptCommand& cmd) {
    return cmd.words[0] == "dump" || cmd.words[0].starts_with("dump-");
}

// Resolves references in values set by the script: {"ref": "Root/Child"} by path.
class ScriptFieldContext : public FieldContext {
public:
    ScriptFieldContext(Engine& engine, std::string& error) : engine_(engine), error_(error) {}
    GameObject* resolveObject(const Value& ref) override {
        if (ref.isNull())
            return nullptr;
        const Value* path = ref.find("ref");
        GameObject* o =
            path && path->isString() ? engine_.world().findByPath(path->asString(), true) : nullptr;
        if (!o)
            error(fmt::format("dangling reference {}", ref.toText()));
        return o;
    }
    Component* resolveComponent(const Value& ref, const std::function<bool(Component&)>& accepts,
                                std::string_view wanted) override {
        GameObject* o = resolveObject(ref);
        if (!o)
            return nullptr;
        const Value* type = ref.find("component");
        for (const auto& c : o->components())
            if (!c->destroyed() && accepts(*c) &&
                (!type || !type->isString() || c->type().name == type->asString()))
                return c.get();
        error(fmt::format("'{}' has no {}", o->path(), wanted));
        return nullptr;
    }
    const Prefab* resolvePrefab(const Value& ref) override {
        if (!ref.isNull())
            error("templates cannot be set from a script");
        return nullptr;
    }
    void error(std::string message) override {
        if (error_.empty())
            error_ = path().empty() ? message : path() + ": " + message;
    }
    const TypeRegistry& types() const override { return engine_.types(); }
    const Assets* assets() const override { return &engine_.assets(); }

private:
    Engine& engine_;
    std::string& error_;
};

} // namespace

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
            store.setInt(w[2], toInt(w[3]).value_or(0));
        else
            store.setFloat(w[2], static_cast<float>(toNumber(w[3]).value_or(0.0)));
    }
}

bool ScriptPlayer::finished() const {
    return ended_ || remaining_ == 0;
}

bool ScriptPlayer::due(const ScriptCommand& cmd, std::int64_t frame, double gameTime) const {
    if (cmd.when == ScriptCommand::When::Frame)
        return cmd.frame <= frame;
    return cmd.time <= gameTime + 1e-9;
}

void ScriptPlayer::beforeFrame(Engine& engine, std::int64_t frame, const Print& print) {
    for (const auto& name : pendingReleases_) {
        if (auto key = keyFromName(name))
            engine.input().releaseKey(*key);
        else
            engine.input().releaseButton(name);
    }
    pendingReleases_.clear();
    frameStartTime_ = engine.time().gameTime();
    for (std::size_t i = 0; i < done_.size(); ++i) {
        const ScriptCommand& cmd = script_.commands()[i];
        if (done_[i] || isDump(cmd) || !due(cmd, frame, frameStartTime_))
            continue;
        done_[i] = true;
        --remaining_;
        execute(engine, cmd, print);
    }
}

void ScriptPlayer::afterFrame(Engine& engine, std::int64_t frame, const Print& print) {
    for (std::size_t i = 0; i < done_.size(); ++i) {
        const ScriptCommand& cmd = script_.commands()[i];
        if (done_[i] || !isDump(cmd) || !due(cmd, frame, frameStartTime_))
            continue;
        done_[i] = true;
        --remaining_;
        execute(engine, cmd, print);
    }
}

void ScriptPlayer::fail(Engine& engine, const ScriptCommand& cmd, const std::string& what) {
    engine.log().error("{}:{}: {}", script_.fileName(), cmd.line, what);
}

void ScriptPlayer::execute(Engine& engine, const ScriptCommand& cmd, const Print& print) {
    const auto& w = cmd.words;
    const std::string& name = w[0];
    Input& input = engine.input();
    auto object = [&](const std::string& path) -> GameObject* {
        GameObject* o = engine.world().findByPath(path, true);
        if (!o)
            fail(engine, cmd, fmt::format("no object '{}'", path));
        return o;
    };
    auto number = [&](const std::string& text) -> std::optional<double> {
        auto d = toNumber(text);
        if (!d)
            fail(engine, cmd, fmt::format("'{}' is not a number", text));
        return d;
    };
    auto pressOrRelease = [&](const std::string& what, bool press) {
        std::string n = what;
        bool forceButton = false;
        if (n.rfind("button:", 0) == 0) {
            n = n.substr(7);
            forceButton = true;
        } else if (n.rfind("key:", 0) == 0) {
            n = n.substr(4);
            if (!keyFromName(n)) {
                fail(engine, cmd, fmt::format("unknown key '{}'", n));
                return;
            }
        }
        if (auto key = keyFromName(n); key && !forceButton)
            press ? input.pressKey(*key) : input.releaseKey(*key);
        else
            press ? input.pressButton(n) : input.releaseButton(n);
    };

    if (name == "press" || name == "release") {
        pressOrRelease(w[1], name == "press");
    } else if (name == "tap") {
        pressOrRelease(w[1], true);
        pendingReleases_.push_back(w[1].rfind("key:", 0) == 0 ? w[1].substr(4) : w[1]);
    } else if (name == "axis") {
        if (w[2] == "clear")
            input.clearAxis(w[1]);
        else if (auto v = number(w[2]))
            input.setAxis(w[1], static_cast<float>(*v));
    } else if (name == "touch") {
        auto id = toInt(w[2]);
        if (!id) {
            fail(engine, cmd, fmt::format("'{}' is not a finger id", w[2]));
            return;
        }
        if (w[1] == "end") {
            input.endTouch(*id);
        } else if (w[1] == "cancel") {
            input.cancelTouch(*id);
        } else {
            auto x = number(w[3]);
            auto y = number(w[4]);
            if (!x || !y)
                return;
            const Vec2 p(static_cast<float>(*x), static_cast<float>(*y));
            w[1] == "begin" ? input.beginTouch(*id, p) : input.moveTouch(*id, p);
        }
    } else if (name == "pointer") {
        auto x = number(w[2]);
        auto y = number(w[3]);
        if (!x || !y)
            return;
        const int button = w.size() > 4 ? toInt(w[4]).value_or(0) : 0;
        input.setMousePosition(Vec2(static_cast<float>(*x), static_cast<float>(*y)));
        const Key mouse = static_cast<Key>(static_cast<int>(Key::Mouse0) + std::clamp(button, 0, 6));
        if (w[1] == "down")
            input.pressKey(mouse);
        else if (w[1] == "up")
            input.releaseKey(mouse);
    } else if (name == "click") {
        if (GameObject* o = object(w[1])) {
            auto* button = o->getComponent<Button>();
            if (!button)
                fail(engine, cmd, fmt::format("'{}' has no Button", w[1]));
            else if (!button->click())
                engine.log().warning("{}:{}: button '{}' is inactive or not interactable; click ignored.",
                                     script_.fileName(), cmd.line, w[1]);
        }
    } else if (name == "call") {
        GameObject* o = object(w[1]);
        if (!o)
            return;
        auto [c, member] = componentMember(*o, w[2]);
        const OperationInfo* op = c ? c->type().operation(member) : nullptr;
        if (!op) {
            fail(engine, cmd, fmt::format("'{}' has no operation '{}'", w[1], w[2]));
            return;
        }
        const std::string text = w.size() > 3 ? w[3] : std::string();
        OpArg arg;
        switch (op->arg) {
        case ArgKind::None:
            break;
        case ArgKind::String:
            arg = text;
            break;
        case ArgKind::Int:
            if (auto i = toInt(text))
                arg = *i;
            else
                return fail(engine, cmd, fmt::format("{} takes an int, got '{}'", w[2], text));
            break;
        case ArgKind::Float:
            if (auto d = toNumber(text))
                arg = static_cast<float>(*d);
            else
                return fail(engine, cmd, fmt::format("{} takes a float, got '{}'", w[2], text));
            break;
        case ArgKind::Bool:
            if (auto b = toBool(text))
                arg = *b;
            else
                return fail(engine, cmd, fmt::format("{} takes a bool, got '{}'", w[2], text));
            break;
        }
        op->call(*c, arg);
    } else if (name == "dump") {
        std::vector<std::string> lines;
        std::string error;
        if (!dumpReadings(engine, {w.begin() + 1, w.end()}, lines, error))
            fail(engine, cmd, error);
        for (const auto& line : lines)
            print(line);
    } else if (name == "dump-audio") {
        for (const auto& line : dumpAudio(engine.audio(), audioDumped_))
            print(line);
        audioDumped_ = engine.audio().playedCount();
    } else if (name == "dump-overlay") {
        for (const auto& line : dumpOverlay(engine.overlay()))
            print(line);
    } else if (name == "set-active") {
        auto on = toBool(w[2]);
        if (!on)
            return fail(engine, cmd, fmt::format("expected true or false, got '{}'", w[2]));
        if (GameObject* o = object(w[1]))
            o->setActive(*on);
    } else if (name == "enable") {
        auto on = toBool(w[3]);
        if (!on)
            return fail(engine, cmd, fmt::format("expected true or false, got '{}'", w[3]));
        if (GameObject* o = object(w[1])) {
            if (Component* c = o->findComponent(w[2]))
                c->setEnabled(*on);
            else
                fail(engine, cmd, fmt::format("'{}' has no component '{}'", w[1], w[2]));
        }
    } else if (name == "place") {
        auto x = number(w[2]);
        auto y = number(w[3]);
        auto z = number(w[4]);
        if (GameObject* o = x && y && z ? object(w[1]) : nullptr)
            o->transform().setPosition(
                Vec3(static_cast<float>(*x), static_cast<float>(*y), static_cast<float>(*z)));
    } else if (name == "destroy") {
        if (GameObject* o = object(w[1]))
            engine.world().destroy(*o);
    } else if (name == "set") {
        GameObject* o = object(w[1]);
        if (!o)
            return;
        auto [c, member] = componentMember(*o, w[2]);
        const FieldInfo* field = c ? c->type().field(member) : nullptr;
        if (!field)
            return fail(engine, cmd, fmt::format("'{}' has no field '{}'", w[1], w[2]));
        std::string error;
        auto value = parseJson(w[3], error);
        if (!value)
            return fail(engine, cmd, fmt::format("bad value '{}': {}", w[3], error));
        ScriptFieldContext ctx(engine, error);
        if (!field->read(c, *value, ctx) || !error.empty())
            fail(engine, cmd, fmt::format("{}: {}", w[2], error));
    } else if (name == "screen") {
        auto width = toInt(w[1]);
        auto height = toInt(w[2]);
        if (!width || !height || *width < 1 || *height < 1)
            return fail(engine, cmd, "screen size must be two positive integers");
        engine.screen().setSize(*width, *height);
    } else if (name == "gamepad") {
        auto slot = toInt(w[2]);
        if (!slot)
            return fail(engine, cmd, fmt::format("'{}' is not a gamepad slot", w[2]));
        if (w[1] == "connect")
            input.connectGamepad(*slot, w.size() > 3 ? w[3] : "Gamepad");
        else
            input.disconnectGamepad(*slot);
    } else if (name == "stick") {
        auto slot = toInt(w[1]);
        auto axis = toInt(w[2]);
        auto value = number(w[3]);
        if (!slot || !axis || !value)
            return fail(engine, cmd, "'stick' takes a gamepad slot, an axis number and a value");
        // Slots count from 0 like `gamepad connect`; the input layer numbers gamepads from 1.
        input.setGamepadAxis(*slot + 1, *axis, static_cast<float>(*value));
    } else if (name == "pick") {
        auto index = toInt(w[2]);
        GameObject* o = index ? object(w[1]) : nullptr;
        if (!o)
            return;
        if (auto* dropdown = o->getComponent<Dropdown>())
            dropdown->setValue(*index);
        else
            fail(engine, cmd, fmt::format("'{}' has no Dropdown", w[1]));
    } else if (name == "timescale") {
        if (auto v = number(w[1]))
            engine.time().setTimeScale(static_cast<float>(*v));
    } else if (name == "log") {
        engine.log().info(w[1]);
    } else if (name == "close-ad") {
        if (!engine.simulatedAds().closeShownAd())
            engine.log().warning("{}:{}: no ad is showing; close-ad ignored.", script_.fileName(), cmd.line);
    } else if (name == "quit") {
        engine.app().quit();
    } else if (name == "end") {
        ended_ = true;
    }
}

} // namespace lantern
