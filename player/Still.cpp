/*
 * Loads one scene with playing switched off, overrides chosen fields, runs frames with a zero time
 * step and writes what was rendered, the lighting and the overridden values as text, with a
 * screenshot if asked. Each override is parsed before the project opens, resolved once the scene
 * is loaded and applied before the first frame. Bad arguments or an unusable project return 2, a
 * scene that does not load or a failed screenshot 1, and success 0.
 */
#include "player/Still.h"

#include "engine/core/MessageText.h"
#include "engine/core/Time.h"
#include "engine/files/Json.h"
#include "engine/render/Graphics.h"
#include "engine/render/Light.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/FieldEditor.h"
#include "engine/scene/FieldCodec.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "player/Session.h"
#include "player/render/Screenshot.h"

#include <fmt/format.h>

#include <algorithm>
#include <optional>
#include <ostream>

namespace lantern {

namespace {

// One --set argument, split: "Lamp/Bulb:Light.intensity=0.5".
struct FieldSet {
    // Kept whole so that resolve() can still quote what was typed.
    std::string argument;
    std::string path;
    std::string type;
    std::string field;
    Value value;
    Ref<Component> component; // an object destroyed meanwhile reads as empty
};

// The value is everything after the first '='; the object path ends at the last ':' before it
// (names may hold ':' and '.', type and field names do not).
std::optional<FieldSet> parseSet(const std::string& argument, std::ostream& err) {
    const auto fail = [&](const std::string& why) {
        err << "error: --set '" << clipped(argument) << "': " << why << '\n';
        return std::nullopt;
    };
    const auto equals = argument.find('=');
    // Without an '=' this takes the whole argument, and the check below turns it down.
    const std::string target = argument.substr(0, equals);
    const auto colon = target.rfind(':');
    // In "Lamp/Bulb:Light.intensity" the colon is at 9 and the dot at 15, which gives the path
    // "Lamp/Bulb", the type "Light" (5 characters from 10) and the field "intensity" (from 16).
    const auto dot = colon == std::string::npos ? std::string::npos : target.find('.', colon);
    // Besides a missing separator this refuses empty parts: ":Light.x" has no path, "Lamp:.x" no
    // type and "Lamp:Light." no field.
    if (equals == std::string::npos || colon == std::string::npos || dot == std::string::npos || colon == 0 ||
        dot == colon + 1 || dot + 1 == target.size())
        return fail("expected OBJECTPATH:Type.field=JSON");
    FieldSet set;
    set.argument = argument;
    set.path = target.substr(0, colon);
    set.type = target.substr(colon + 1, dot - colon - 1);
    set.field = target.substr(dot + 1);
    std::string error;
    // The value has to be JSON, so text needs its quotes: ="red" parses and =red does not.
    auto value = parseJson(std::string_view(argument).substr(equals + 1), error);
    if (!value)
        return fail("the value is not JSON (" + error + ")");
    set.value = std::move(*value);
    return set;
}

std::string fieldNames(const TypeInfo& type) {
    std::string names;
    for (const auto& field : type.fields)
        names += (names.empty() ? "" : ", ") + field.name;
    return names.empty() ? "none" : names;
}

// Finds each set's component and field in the loaded scene.
bool resolve(World& world, FieldSet& set, std::ostream& err) {
    const auto fail = [&](const std::string& why) {
        err << "error: --set '" << clipped(set.argument) << "': " << why << '\n';
        return false;
    };
    GameObject* object = world.findByPath(set.path, true);
    if (!object)
        return fail(fmt::format("no object '{}' in the scene", clipped(set.path)));
    // Type names are compared exactly and the first live match is taken, so a second component of
    // the same type on the object is out of reach.
    for (const auto& c : object->components())
        if (!c->destroyed() && c->type().name == set.type) {
            set.component = Ref<Component>(c.get());
            break;
        }
    if (!set.component)
        return fail(fmt::format("'{}' has no {}", clipped(set.path), clipped(set.type)));
    // Checking the field here also lets runStill() use the result of field() without a null test
    // when it prints the values.
    if (!set.component->type().field(set.field))
        return fail(fmt::format("{} has no field '{}' (its fields: {})", set.type, clipped(set.field),
                                fieldNames(set.component->type())));
    return true;
}

// Sets the values component by component (in the order each first appears), so that each
// component validates once. Problems are logged by setFields and repeated on `err`.
bool apply(Log& log, const std::vector<FieldSet>& sets, std::ostream& err) {
    // Sets on A.x, B.y and A.z give the order A, B, and A receives x and z in one setFields call.
    std::vector<Component*> order;
    for (const FieldSet& set : sets)
        if (std::find(order.begin(), order.end(), set.component.get()) == order.end())
            order.push_back(set.component.get());
    // A failure does not end the loop, so the problems of every component are reported in one run.
    bool ok = true;
    for (Component* component : order) {
        std::vector<std::pair<std::string, Value>> values;
        for (const FieldSet& set : sets)
            if (set.component.get() == component)
                values.emplace_back(set.field, set.value);
        // The log's length before the call marks where the lines logged by setFields begin.
        const std::size_t before = log.lines().size();
        if (setFields(*component, values))
            continue;
        ok = false;
        const auto& lines = log.lines();
        for (std::size_t i = before; i < lines.size(); ++i)
            if (lines[i].level == LogLevel::Error)
                err << "error: --set: " << lines[i].text << '\n';
    }
    return ok;
}

// The names are worked out from the renderers as they stand now, while the count printed beside
// them comes from the record.
std::string rendererList(const Graphics& graphics, const RenderRecord& record) {
    // The pass draws the live renderers whose layer the culling mask holds.
    std::string names;
    for (const Renderer* renderer : graphics.renderers()) {
        const int layer = renderer->gameObject().layer();
        // Layer 3 is drawn when the mask has bit 8 (1 << 3). The range test comes first because
        // shifting by a negative amount or by 32 and more is undefined.
        if (!renderer->live() || layer < 0 || layer > 31 || !(record.cullingMask & (1u << layer)))
            continue;
        names += (names.empty() ? "" : ", ") + renderer->gameObject().path();
    }
    return names;
}

void describeRenders(Engine& engine, std::ostream& out) {
    const Graphics& graphics = engine.graphics();
    bool any = false;
    bool insideCamera = false; // a manual render after a camera's own render was made inside it
    for (const RenderRecord& record : graphics.renders()) {
        // Only the frame just run is described, so with three frames the records of the first two
        // are passed over.
        if (record.frame != engine.time().frameCount())
            continue;
        any = true;
        // Once a camera's own render is seen this stays true. For the records manual, camera,
        // manual only the last is indented; the first came before any camera.
        insideCamera = insideCamera || !record.manual;
        const bool nested = record.manual && insideCamera;
        const std::string names = rendererList(graphics, record);
        out << (nested ? "  " : "") << "render " << Value(record.camera).toText() << " to "
            << (record.target.empty() ? std::string("screen") : Value(record.target).toText())
            << (record.manual ? " (manual)" : "") << ": " << record.renderers
            << (record.renderers == 1 ? " renderer" : " renderers")
            << (names.empty() ? "" : " (" + names + ")") << (record.invertCulling ? ", inverted culling" : "")
            << '\n';
    }
    if (!any)
        out << "render none (no live camera)\n";
}

void describeLighting(const RenderSettings& lighting, std::ostream& out) {
    out << "lighting ambient " << FieldCodec<Vec4>::format(lighting.ambientColor) << '\n';
    out << "lighting fog " << (lighting.fog ? "on " : "off ") << FieldCodec<Vec4>::format(lighting.fogColor)
        << '\n';
    const Light* sun = lighting.sun.get();
    // No sun at all reads "none", while a sun that is set but not live is described in full and
    // marked "(off)".
    if (!sun) {
        out << "lighting sun none\n";
        return;
    }
    out << "lighting sun " << Value(sun->gameObject().path()).toText() << " color "
        << FieldCodec<Vec4>::format(sun->color) << " intensity " << formatFloat(sun->intensity)
        << " rotation " << FieldCodec<Quat>::format(sun->transform().rotation())
        << (sun->live() ? "" : " (off)") << '\n';
}

} // namespace

// Runs no frame itself; it reports the state left by the last one, so call it after
// engine.frame().
void describeStill(Engine& engine, std::ostream& out) {
    describeRenders(engine, out);
    describeLighting(engine.graphics().renderSettings(), out);
}

int runStill(const StillOptions& options, std::ostream& out, std::ostream& err) {
    // At least one frame must run, because the render report reads the records of the current
    // frame.
    if (options.frames < 1) {
        err << "error: --frames must be at least 1\n";
        return 2;
    }
    std::vector<FieldSet> sets;
    // Malformed arguments end the run here, before any project is opened.
    for (const std::string& argument : options.sets) {
        auto set = parseSet(argument, err);
        if (!set)
            return 2;
        sets.push_back(std::move(*set));
    }
    // A still reads and writes no player's settings: the store lives in memory.
    auto session =
        Session::open({options.project, std::filesystem::path(":memory:"), 0, {}, options.files}, err);
    if (!session)
        return 2;
    Engine& engine = session->engine();
    // Comes before the scene loads, so that loading already happens with playing off.
    engine.setPlaying(false);
    session->log().addSink([&out](const LogLine& line) {
        out << "log " << logLevelName(line.level) << ' ' << line.text << '\n';
    });

    const auto index = engine.scenes().buildIndexOf(options.scene);
    if (!index) {
        std::string names;
        for (const auto& name : session->project().sceneNames())
            names += (names.empty() ? "" : ", ") + Value(name).toText();
        err << "error: no scene " << Value(options.scene).toText()
            << " in the project (its scenes: " << (names.empty() ? "none" : names) << ")\n";
        return 2;
    }
    if (!engine.scenes().loadNow(*index))
        return 1;
    // All sets are resolved before any is applied, so a wrong name in the last one leaves the
    // scene untouched.
    for (FieldSet& set : sets)
        if (!resolve(engine.world(), set, err))
            return 2;
    if (!apply(session->log(), sets, err))
        return 2;

    for (std::int64_t frame = 0; frame < options.frames; ++frame)
        engine.frame(0.0);

    out << "still " << Value(options.scene).toText() << " after " << options.frames
        << (options.frames == 1 ? " edit frame" : " edit frames") << '\n';
    describeStill(engine, out);
    for (const FieldSet& set : sets) {
        const Component* c = set.component.get();
        // The frames may have destroyed the component since it was set; the reference then reads
        // as empty and the line says so.
        if (!c) {
            out << "set " << set.path << ':' << set.type << '.' << set.field << " (destroyed)\n";
            continue;
        }
        // The value is read back from the component, so it shows what validation and the frames
        // left there, which may differ from the argument.
        out << "set " << set.path << ':' << set.type << '.' << set.field << " = "
            << c->type().field(set.field)->format(c) << '\n';
    }
    // The text goes out before the screenshot is tried, so a failed screenshot still leaves the
    // full description.
    out.flush();
    if (!options.screenshot.empty()) {
        std::string error;
        if (!takeScreenshot(engine, options.screenshot, error)) {
            err << "error: " << error << '\n';
            return 1;
        }
    }
    return 0;
}

} // namespace lantern
