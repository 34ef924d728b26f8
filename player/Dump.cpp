/*
 * Turns live engine state into text lines that start with "dump", "audio" or "overlay". A dump's
 * subject is looked up first in a table of engine readings and, failing that, as an object path.
 * An object's reading goes through a second table before it is split into a component type and
 * member. Both tables pair a name with a function, and the same lookups serve dumpReadings, which
 * runs a dump, and dumpProblem, which checks one without touching the world. The sound and overlay
 * dumps stand apart from the tables and share only the formatting helpers.
 */
#include "player/Dump.h"

#include "engine/animation/Animator.h"
#include "engine/app/QualitySettings.h"
#include "engine/app/Screen.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/MessageText.h"
#include "engine/core/NearestName.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Light.h"
#include "engine/render/Overlay.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderTextureField.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/FieldCodec.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

#include <fmt/format.h>

#include <algorithm>

namespace lantern {

namespace {

// A space is the sole trigger: Player/Flashlight stays bare, while Main Camera becomes "Main
// Camera" in quotes. Nothing inside the string is escaped, and an empty string comes back empty,
// without quotes.
std::string quoted(const std::string& s) {
    return s.find(' ') == std::string::npos ? s : "\"" + s + "\"";
}

// Appends to `lines` and leaves what is there. `prefix` already holds the word dump and the
// object's path, so a line reads: dump Player Light.enabled = true. The enabled flag is read from
// the component itself, not through the reflected field list, hence its own line ahead of the
// loop.
void dumpComponent(const std::string& prefix, Component& c, std::vector<std::string>& lines) {
    lines.push_back(fmt::format("{} {}.enabled = {}", prefix, c.type().name, c.enabled() ? "true" : "false"));
    for (const auto& field : c.type().fields)
        lines.push_back(fmt::format("{} {}.{} = {}", prefix, c.type().name, field.name, field.format(&c)));
    // Run-time state after the fields, each marked, so that a reader tells it from what a scene sets.
    for (const auto& state : c.type().state)
        lines.push_back(
            fmt::format("{} {}.{} = {} (state)", prefix, c.type().name, state.name, state.format(&c)));
}

// Also called with a pointer, which converts to bool: a null object gives "false".
std::string yesNo(bool b) {
    return b ? "true" : "false";
}

// A 4x4 matrix row by row, as written on paper (the translation is the last column). A negative
// zero (the inverse of a placement at 0) prints as 0.0, so equal matrices print alike.
std::string formatMatrix(const Mat4& matrix) {
    // Under IEEE rules -0.0 + 0.0 is +0.0 and every other value is unchanged, so adding an
    // all-zero matrix removes just the sign of zeros. Build flags that let the compiler drop
    // additions of zero would undo this.
    const Mat4 m = matrix + Mat4(0.0f);
    std::string rows;
    // The matrix is indexed column first, so m[c][row] with c from 0 to 3 collects one row.
    // Swapping the indices would print the transpose, with the translation in the last row.
    for (int row = 0; row < 4; ++row)
        rows +=
            (row ? ", " : "") + FieldCodec<Vec4>::format(Vec4(m[0][row], m[1][row], m[2][row], m[3][row]));
    return "[" + rows + "]";
}

// Two different words tell the empty cases apart: "none" when the object has no renderer, "null"
// when it has one whose material is not set.
std::string readMaterial(GameObject& object) {
    // The renderer's first material as it is now: the shared one, or its own instance.
    const auto* renderer = object.getComponent<Renderer>();
    const MaterialPtr material = renderer ? renderer->sharedMaterial() : nullptr;
    return material ? material->describe() : std::string(renderer ? "null" : "none");
}

// The values are the component's own settings. A disabled light is still described in full, with
// enabled=false at the end; "none" means there is no light component at all.
std::string readLight(GameObject& object) {
    const auto* light = object.getComponent<Light>();
    if (!light)
        return "none";
    return fmt::format("type={} intensity={} color={} enabled={}",
                       FieldCodec<LightType>::format(light->lightType), formatFloat(light->intensity),
                       FieldCodec<Vec4>::format(light->color), yesNo(light->enabled()));
}

std::string readAnimator(GameObject& object) {
    // The controller as it plays: each layer's state and normalised time, then the triggers
    // fired so far, which is what scripted moments care about.
    const auto* animator = object.getComponent<Animator>();
    if (!animator)
        return "none";
    std::string layers;
    for (std::size_t i = 0; i < animator->layers.size(); ++i)
        layers += fmt::format("{}={}@{} ", quoted(animator->layers[i].name),
                              quoted(animator->currentState(i)), formatFloat(animator->normalizedTime(i)));
    return fmt::format("{}fired={}", layers,
                       FieldCodec<std::vector<std::string>>::format(animator->triggersFired()));
}

// A parameter for which getFloat has no value is shown as zero, not left out, so the list keeps
// one pair per exposed parameter. A mixer that exposes none gives an empty string, which differs
// from the "none" of an object without a mixer.
std::string readMixer(GameObject& object) {
    // Mixer values are not fields: the exposed parameters in their order, as name=value.
    const auto* mixer = object.getComponent<AudioMixer>();
    if (!mixer)
        return "none";
    std::string pairs;
    for (const std::string& name : mixer->exposedParameters)
        pairs += fmt::format("{}{}={}", pairs.empty() ? "" : " ", quoted(name),
                             formatFloat(mixer->getFloat(name).value_or(0.0f)));
    return pairs;
}

// Reports the rectangle that screenRect() returns, as x, y, width, height, and not the component's
// fields; those are reached through the RectTransform component reading.
std::string readRect(GameObject& object) {
    const auto* rect = object.getComponent<RectTransform>();
    if (!rect)
        return "none";
    const UiRect r = rect->screenRect();
    return fmt::format("({}, {}, {}, {})", formatFloat(r.x), formatFloat(r.y), formatFloat(r.width),
                       formatFloat(r.height));
}

std::string readCamera(GameObject& object) {
    // The matrices a render of it uses now: computed from the transform and lens, or set by code.
    const auto* camera = object.getComponent<Camera>();
    if (!camera)
        return "none";
    // Borrowed from the camera's own reference for the length of this call. Null means the camera
    // has no target texture and prints as "screen"; a texture with an empty name prints as
    // "(unnamed)", so the two cases stay distinct.
    const RenderTexture* target = camera->targetTexture.get();
    return fmt::format("worldToCameraMatrix={} projectionMatrix={} target={}",
                       formatMatrix(camera->worldToCameraMatrix()), formatMatrix(camera->projectionMatrix()),
                       target ? quoted(target->name.empty() ? "(unnamed)" : target->name) : "screen");
}

// A reading of an object by name: what follows "dump PATH".
struct ObjectReading {
    std::string_view name;
    // A plain function pointer, so the lambdas in the table must capture nothing. That is also
    // what lets the table be constexpr.
    std::string (*read)(GameObject& object);
};

// An entry added here is picked up by the dump, by the check and by the spelling hint, since all
// three walk this table. These names are tried before component types, so an entry spelled like a
// type would hide that type's reading. "exists" is not listed because it must also answer when
// there is no object to pass to `read`.
constexpr ObjectReading kObjectReadings[] = {
    {"activeSelf", [](GameObject& o) { return yesNo(o.activeSelf()); }},
    {"activeInHierarchy", [](GameObject& o) { return yesNo(o.activeInHierarchy()); }},
    {"position", [](GameObject& o) { return FieldCodec<Vec3>::format(o.transform().position()); }},
    {"forward", [](GameObject& o) { return FieldCodec<Vec3>::format(o.transform().forward()); }},
    {"rotation", [](GameObject& o) { return FieldCodec<Quat>::format(o.transform().rotation()); }},
    {"localPosition", [](GameObject& o) { return FieldCodec<Vec3>::format(o.transform().localPosition()); }},
    {"localRotation", [](GameObject& o) { return FieldCodec<Quat>::format(o.transform().localRotation()); }},
    {"localScale", [](GameObject& o) { return FieldCodec<Vec3>::format(o.transform().localScale()); }},
    {"tag", [](GameObject& o) { return o.tag(); }},
    {"rect", readRect},
    {"particlePlays",
     [](GameObject& o) {
         const auto* particles = o.getComponent<ParticleSystem>();
         // "none" means no particle system, which is not the same as "0", a system whose count is
         // still zero.
         return particles ? std::to_string(particles->playCount()) : std::string("none");
     }},
    {"material", readMaterial},
    {"light", readLight},
    {"animator", readAnimator},
    {"mixer", readMixer},
    {"camera", readCamera},
};

// Exact, case-sensitive match. Null is not an error by itself: callers go on to read the name as
// Component or Component.member.
const ObjectReading* objectReading(std::string_view name) {
    for (const ObjectReading& r : kObjectReadings)
        if (r.name == name)
            return &r;
    return nullptr;
}

// Tries the table, then a whole component, then one member. On failure it sets `error` and has
// added nothing to `lines`. objectReadingProblem accepts readings by the same steps without an
// object, so a change to the syntax here has to be made there too.
bool dumpObjectReading(GameObject& object, const std::string& prefix, const std::string& reading,
                       std::vector<std::string>& lines, std::string& error) {
    auto add = [&](std::string_view what, const std::string& value) {
        lines.push_back(fmt::format("{} {} = {}", prefix, what, value));
    };
    if (const ObjectReading* r = objectReading(reading)) {
        add(reading, r->read(object));
        return true;
    }
    const auto dot = reading.find('.');
    // Without a dot, `dot` is npos and substr(0, npos) is the whole reading, so "Light" and
    // "Light.intensity" both look up "Light". The split is at the first dot; any later one stays
    // in the member name.
    Component* c = object.findComponent(reading.substr(0, dot));
    if (!c) {
        error = fmt::format("'{}' has no component '{}'", clipped(object.path()),
                            clipped(reading.substr(0, dot)));
        return false;
    }
    if (dot == std::string::npos) {
        dumpComponent(prefix, *c, lines);
        return true;
    }
    const std::string fieldName = reading.substr(dot + 1);
    // Tested ahead of the reflected members because the flag belongs to the component and is read
    // through enabled().
    if (fieldName == "enabled") {
        add(reading, yesNo(c->enabled()));
        return true;
    }
    // Declared fields win over run-time state of the same name. The state branch adds the same
    // "(state)" mark as a full component dump, so a value reads alike either way.
    if (const FieldInfo* field = c->type().field(fieldName)) {
        add(reading, field->format(c));
    } else if (const FieldInfo* state = c->type().stateField(fieldName)) {
        add(reading, state->format(c) + " (state)");
    } else {
        error = fmt::format("{} has no field '{}'", c->type().name, clipped(fieldName));
        return false;
    }
    return true;
}

std::string formatRect(const Rect& r) {
    return fmt::format("({}, {}, {}, {})", formatFloat(r.x), formatFloat(r.y), formatFloat(r.width),
                       formatFloat(r.height));
}

} // namespace

std::string dumpQuoted(const std::string& s) {
    return quoted(s);
}

// `since` is a playedCount() value the caller noted earlier. With a count of 10, a `since` of 4
// and 5 sounds in the history, 6 have started and 5 are kept: one line says "1 older not kept",
// then five sounds follow.
std::vector<AudioLine> dumpAudio(const Audio& audio, std::size_t since) {
    std::vector<AudioLine> lines;
    // The counts are unsigned, so a `since` beyond the current count would wrap to a huge number;
    // the comparison makes it 0 instead.
    const std::size_t started = audio.playedCount() > since ? audio.playedCount() - since : 0;
    // Capping at the history's size keeps the iterator below from stepping back past begin().
    const std::size_t kept = std::min(started, audio.played().size());
    if (kept < started)
        lines.push_back({fmt::format("audio ({} older not kept)", started - kept), std::nullopt});
    // The newest sounds sit at the end of the history, so the walk covers its last `kept` entries,
    // older ones first.
    for (auto it = audio.played().end() - static_cast<std::ptrdiff_t>(kept); it != audio.played().end(); ++it)
        lines.push_back({fmt::format("audio {} at {} volume {} source {}", quoted(it->clip),
                                     FieldCodec<Vec3>::format(it->position), formatFloat(it->volume),
                                     it->source.empty() ? "null" : quoted(it->source)),
                         LineMoment{it->frame, it->gameTime}});
    return lines;
}

// A texture draw without a texture shows "null" as its name. Label text goes through the string
// codec, unlike texture names, and its font size and colour follow the rectangle.
std::vector<std::string> dumpOverlay(const Overlay& overlay) {
    std::vector<std::string> lines;
    for (const OverlayDraw& draw : overlay.drawList()) {
        if (draw.kind == OverlayDraw::Kind::Texture)
            lines.push_back(fmt::format("overlay texture {} rect {}",
                                        draw.texture ? quoted(draw.texture.name()) : "null",
                                        formatRect(draw.rect)));
        else
            lines.push_back(fmt::format("overlay label {} rect {} fontSize {} color {}",
                                        FieldCodec<std::string>::format(draw.text), formatRect(draw.rect),
                                        draw.style.fontSize, FieldCodec<Vec4>::format(draw.style.color)));
    }
    return lines;
}

namespace {

std::vector<std::string> readQuality(Engine& engine, const std::string&) {
    const QualitySettings& quality = engine.quality();
    const int level = quality.level();
    // The level is used as an index only inside the range of names. Outside it the number is still
    // printed, with an empty name after it.
    const bool named = level >= 0 && level < static_cast<int>(quality.names().size());
    return {
        fmt::format("{} {}", level, quoted(named ? quality.names()[static_cast<std::size_t>(level)] : ""))};
}

std::vector<std::string> readScreen(Engine& engine, const std::string&) {
    const Screen& screen = engine.screen();
    return {fmt::format("width={} height={} fullScreen={} targetFrameRate={} vSync={}", screen.width(),
                        screen.height(), yesNo(screen.fullScreen()), screen.targetFrameRate(),
                        screen.vSyncCount())};
}

std::vector<std::string> readLighting(Engine& engine, const std::string&) {
    const RenderSettings& lighting = engine.graphics().renderSettings();
    return {fmt::format("ambient={} fog={} fogColor={} sun={}",
                        FieldCodec<Vec4>::format(lighting.ambientColor), yesNo(lighting.fog),
                        FieldCodec<Vec4>::format(lighting.fogColor),
                        lighting.sun ? quoted(lighting.sun->gameObject().path()) : "null")};
}

std::vector<std::string> readRenders(Engine& engine, const std::string&) {
    // The renders of the frame just run, in the order they started.
    const std::int64_t frame = engine.time().frameCount();
    std::vector<std::string> values;
    for (const RenderRecord& r : engine.graphics().renders())
        if (r.frame == frame)
            values.push_back(fmt::format("{} target={} renderers={} manual={}", quoted(r.camera),
                                         r.target.empty() ? "screen" : quoted(r.target), r.renderers,
                                         yesNo(r.manual)));
    // dumpReadings prints one line per value, so an empty list would print nothing; "none" keeps
    // an answer on the output.
    if (values.empty())
        values.emplace_back("none");
    return values;
}

std::vector<std::string> readRenderTextures(Engine& engine, const std::string&) {
    // Every live render texture, in the order they were made.
    std::vector<std::string> values;
    for (const RenderTexturePtr& t : engine.graphics().liveRenderTextures())
        values.push_back(FieldCodec<RenderTexturePtr>::format(t));
    if (values.empty())
        values.emplace_back("none");
    return values;
}

std::vector<std::string> readScene(Engine& engine, const std::string&) {
    const Scene* active = engine.scenes().activeScene();
    return {fmt::format("{} {}", engine.scenes().activeBuildIndex(), quoted(active ? active->name : ""))};
}

// Objects sharing the tag are joined into one value, as in [A/Lamp, B/Lamp]; no match gives "[]".
// The paths are written bare here, without the quotes that other readings put around spaces.
std::vector<std::string> readTagged(Engine& engine, const std::string& tag) {
    std::string paths;
    for (GameObject* o : engine.world().findAllWithTag(tag))
        paths += (paths.empty() ? "" : ", ") + o->path();
    return {"[" + paths + "]"};
}

std::vector<std::string> readStore(Engine& engine, const std::string& key) {
    auto described = engine.store().describe(key);
    return {described ? *described : "absent"};
}

std::vector<std::string> readCursor(Engine& engine, const std::string&) {
    // Indexed by the numeric value of cursorLock(), so the order must follow that enum, and a new
    // enum value needs an entry here.
    static constexpr std::string_view locks[] = {"None", "Locked", "Confined"};
    const Input& input = engine.input();
    return {fmt::format("visible={} lock={}", yesNo(input.cursorVisible()),
                        locks[static_cast<std::size_t>(input.cursorLock())])};
}

std::vector<std::string> readAxis(Engine& engine, const std::string& name) {
    // The value game code reads this frame: an on-screen control's when it is pushed, else the
    // input settings' (the name is one of theirs).
    return {formatFloat(engine.input().getAxis(name))};
}

// A reading of the engine by name: what follows "dump", with its one argument when `argument`
// says what it is.
struct EngineReading {
    std::string_view name;
    // Serves both as the flag that an argument is required and as the wording of the error, as in:
    // 'dump tagged' needs a tag.
    std::string_view argument; // "a tag", ...; empty: it takes none
    // Returns one string per output line, so a reading may answer with several.
    std::vector<std::string> (*read)(Engine& engine, const std::string& argument);
};

// These names are matched before object paths, so an entry added here takes over any dump whose
// subject is spelled the same.
constexpr EngineReading kEngineReadings[] = {
    {"selection", "",
     [](Engine& e, const std::string&) { return std::vector{formatObjectRef(e.ui().selected())}; }},
    {"timescale", "",
     [](Engine& e, const std::string&) { return std::vector{formatFloat(e.time().timeScale())}; }},
    {"quality", "", readQuality},
    {"screen", "", readScreen},
    {"lighting", "", readLighting},
    {"renders", "", readRenders},
    {"renderTextures", "", readRenderTextures},
    {"scene", "", readScene},
    {"listenerVolume", "",
     [](Engine& e, const std::string&) { return std::vector{formatFloat(e.audio().listenerVolume())}; }},
    {"cursor", "", readCursor},
    {"tagged", "a tag", readTagged},
    {"store", "a key", readStore},
    {"axis", "an axis name", readAxis},
};

const EngineReading* engineReading(std::string_view name) {
    for (const EngineReading& r : kEngineReadings)
        if (r.name == name)
            return &r;
    return nullptr;
}

// Returns an empty string when the arguments fit. The count checks come first, which is what makes
// args[1] valid in the axis test and in dumpReadings afterwards. Tags and store keys are not
// checked: an unknown one is a proper question, answered by "[]" or "absent".
std::string engineReadingProblem(const EngineReading& reading, const std::vector<std::string>& args,
                                 const InputSettings& settings) {
    if (!reading.argument.empty() && args.size() < 2)
        return fmt::format("'dump {}' needs {}", reading.name, reading.argument);
    if (reading.argument.empty() && args.size() > 1)
        return fmt::format("'dump {}' takes no reading, got '{}'", reading.name, clipped(args[1]));
    if (reading.name == "axis" && !settings.has(args[1]))
        return fmt::format("unknown axis '{}': the project's input settings have none of that name",
                           clipped(args[1]));
    return {};
}

// What is wrong with an object's reading: a name of the table, or Component[.member].
std::string objectReadingProblem(const std::string& reading, const TypeRegistry& types) {
    if (reading == "exists" || objectReading(reading))
        return {};
    const auto dot = reading.find('.');
    const TypeInfo* type = types.find(reading.substr(0, dot));
    if (!type) {
        // Candidates for the hint are what could stand before the dot: "exists", the table's names
        // and the registered types. Only that part of the reading is compared, so a member name
        // does not distort the match.
        std::vector<std::string> names{"exists"};
        for (const ObjectReading& r : kObjectReadings)
            names.emplace_back(r.name);
        for (const auto& t : types.all())
            names.push_back(t->name);
        return fmt::format("unknown reading '{}': neither a reading of an object nor a component type{}",
                           clipped(reading), NearestName::hint(reading.substr(0, dot), names));
    }
    if (dot == std::string::npos)
        return {};
    const std::string member = reading.substr(dot + 1);
    if (member == "enabled" || type->field(member) || type->stateField(member))
        return {};
    std::vector<std::string> names{"enabled"};
    for (const auto& f : type->fields)
        names.push_back(f.name);
    for (const auto& f : type->state)
        names.push_back(f.name);
    return fmt::format("{} has no field or state '{}'{}", type->name, clipped(member),
                       NearestName::hint(member, names));
}

} // namespace

// Needs at least the subject, since at(0) throws on an empty list. A subject that is not an engine
// reading is taken for an object path, and without a second argument there is nothing left to
// check.
std::string dumpProblem(const std::vector<std::string>& args, const TypeRegistry& types,
                        const InputSettings& settings) {
    if (const EngineReading* reading = engineReading(args.at(0)))
        return engineReadingProblem(*reading, args, settings);
    return args.size() >= 2 ? objectReadingProblem(args[1], types) : std::string();
}

bool dumpReadings(Engine& engine, const std::vector<std::string>& args, std::vector<std::string>& lines,
                  std::string& error) {
    const std::string& subject = args.at(0);
    if (const EngineReading* reading = engineReading(subject)) {
        // Checked again here against the running engine's input settings, so the function does not
        // rely on dumpProblem having been called. On success this also clears `error`.
        error = engineReadingProblem(*reading, args, engine.input().settings());
        if (!error.empty())
            return false;
        const std::string argument = reading->argument.empty() ? std::string() : args[1];
        const std::string head = reading->argument.empty()
                                     ? std::string(reading->name)
                                     : fmt::format("{} {}", reading->name, quoted(argument));
        // Every value gets the same head, so a frame with two camera renders gives two lines
        // starting "dump renders =".
        for (const std::string& value : reading->read(engine, argument))
            lines.push_back(fmt::format("dump {} = {}", head, value));
        return true;
    }
    GameObject* object = engine.world().findByPath(subject, true);
    // Has to come before the null test below, which would turn a missing object into an error.
    if (args.size() >= 2 && args[1] == "exists") {
        // A question, not a lookup: a missing object is the answer false, not an error.
        lines.push_back(fmt::format("dump {} exists = {}", quoted(subject), yesNo(object)));
        return true;
    }
    if (!object) {
        error = fmt::format("no object '{}'", clipped(subject));
        return false;
    }
    const std::string prefix = "dump " + quoted(subject);
    if (args.size() >= 2)
        return dumpObjectReading(*object, prefix, args[1], lines, error);
    // The results can be ignored because these four names are all in the object table, so the
    // calls cannot fail. The summary leaves out the other readings, which are available by name.
    for (const char* reading : {"activeSelf", "activeInHierarchy", "position", "forward"})
        dumpObjectReading(*object, prefix, reading, lines, error);
    for (const auto& c : object->components())
        if (!c->destroyed())
            dumpComponent(prefix, *c, lines);
    return true;
}

} // namespace lantern
