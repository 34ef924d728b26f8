#include "player/Dump.h"

#include "engine/animation/Animator.h"
#include "engine/app/QualitySettings.h"
#include "engine/app/Screen.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/MessageText.h"
#include "engine/core/Time.h"
#include "engine/render/Graphics.h"
#include "engine/render/Light.h"
#include "engine/render/Overlay.h"
#include "engine/render/ParticleSystem.h"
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

std::string quoted(const std::string& s) {
    return s.find(' ') == std::string::npos ? s : "\"" + s + "\"";
}

void dumpComponent(const std::string& prefix, Component& c, std::vector<std::string>& lines) {
    lines.push_back(fmt::format("{} {}.enabled = {}", prefix, c.type().name, c.enabled() ? "true" : "false"));
    for (const auto& field : c.type().fields)
        lines.push_back(fmt::format("{} {}.{} = {}", prefix, c.type().name, field.name, field.format(&c)));
    // Run-time state after the fields, each marked, so that a reader tells it from what a scene sets.
    for (const auto& state : c.type().state)
        lines.push_back(
            fmt::format("{} {}.{} = {} (state)", prefix, c.type().name, state.name, state.format(&c)));
}

bool dumpObjectReading(GameObject& object, const std::string& prefix, const std::string& reading,
                       std::vector<std::string>& lines, std::string& error) {
    auto add = [&](std::string_view what, const std::string& value) {
        lines.push_back(fmt::format("{} {} = {}", prefix, what, value));
    };
    if (reading == "activeSelf")
        add(reading, object.activeSelf() ? "true" : "false");
    else if (reading == "activeInHierarchy")
        add(reading, object.activeInHierarchy() ? "true" : "false");
    else if (reading == "position")
        add(reading, FieldCodec<Vec3>::format(object.transform().position()));
    else if (reading == "rotation")
        add(reading, FieldCodec<Quat>::format(object.transform().rotation()));
    else if (reading == "particlePlays") {
        const auto* particles = object.getComponent<ParticleSystem>();
        add(reading, particles ? std::to_string(particles->playCount()) : std::string("none"));
    } else if (reading == "forward")
        add(reading, FieldCodec<Vec3>::format(object.transform().forward()));
    else if (reading == "tag")
        add(reading, object.tag());
    else if (reading == "material") {
        // The renderer's first material as it is now: the shared one, or its own instance.
        const auto* renderer = object.getComponent<Renderer>();
        const MaterialPtr material = renderer ? renderer->sharedMaterial() : nullptr;
        add(reading, material ? material->describe() : std::string(renderer ? "null" : "none"));
    } else if (reading == "light") {
        const auto* light = object.getComponent<Light>();
        if (!light) {
            add(reading, "none");
            return true;
        }
        add(reading,
            fmt::format("type={} intensity={} color={} enabled={}",
                        FieldCodec<LightType>::format(light->lightType), formatFloat(light->intensity),
                        FieldCodec<Vec4>::format(light->color), light->enabled() ? "true" : "false"));
    } else if (reading == "animator") {
        // The controller as it plays: each layer's state and normalised time, then the triggers
        // fired so far, which is what scripted moments care about.
        const auto* animator = object.getComponent<Animator>();
        if (!animator) {
            add(reading, "none");
            return true;
        }
        std::string layers;
        for (std::size_t i = 0; i < animator->layers.size(); ++i)
            layers +=
                fmt::format("{}={}@{} ", quoted(animator->layers[i].name), quoted(animator->currentState(i)),
                            formatFloat(animator->normalizedTime(i)));
        add(reading, fmt::format("{}fired={}", layers,
                                 FieldCodec<std::vector<std::string>>::format(animator->triggersFired())));
    } else if (reading == "mixer") {
        // Mixer values are not fields: the exposed parameters in their order, as name=value.
        const auto* mixer = object.getComponent<AudioMixer>();
        if (!mixer) {
            add(reading, "none");
            return true;
        }
        std::string pairs;
        for (const std::string& name : mixer->exposedParameters)
            pairs += fmt::format("{}{}={}", pairs.empty() ? "" : " ", quoted(name),
                                 formatFloat(mixer->getFloat(name).value_or(0.0f)));
        add(reading, pairs);
    } else if (reading == "rect") {
        const auto* rect = object.getComponent<RectTransform>();
        if (!rect) {
            add(reading, "none");
            return true;
        }
        const UiRect r = rect->screenRect();
        add(reading, fmt::format("({}, {}, {}, {})", formatFloat(r.x), formatFloat(r.y), formatFloat(r.width),
                                 formatFloat(r.height)));
    } else {
        const auto dot = reading.find('.');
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
        if (fieldName == "enabled") {
            add(reading, c->enabled() ? "true" : "false");
            return true;
        }
        if (const FieldInfo* field = c->type().field(fieldName)) {
            add(reading, field->format(c));
        } else if (const FieldInfo* state = c->type().stateField(fieldName)) {
            add(reading, state->format(c) + " (state)");
        } else {
            error = fmt::format("{} has no field '{}'", c->type().name, clipped(fieldName));
            return false;
        }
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

std::vector<AudioLine> dumpAudio(const Audio& audio, std::size_t since) {
    std::vector<AudioLine> lines;
    const std::size_t started = audio.playedCount() > since ? audio.playedCount() - since : 0;
    const std::size_t kept = std::min(started, audio.played().size());
    if (kept < started)
        lines.push_back({fmt::format("audio ({} older not kept)", started - kept), std::nullopt});
    for (auto it = audio.played().end() - static_cast<std::ptrdiff_t>(kept); it != audio.played().end(); ++it)
        lines.push_back({fmt::format("audio {} at {} volume {} source {}", quoted(it->clip),
                                     FieldCodec<Vec3>::format(it->position), formatFloat(it->volume),
                                     it->source.empty() ? "null" : quoted(it->source)),
                         LineMoment{it->frame, it->gameTime}});
    return lines;
}

std::vector<std::string> dumpOverlay(const Overlay& overlay) {
    std::vector<std::string> lines;
    for (const OverlayDraw& draw : overlay.drawList()) {
        if (draw.kind == OverlayDraw::Kind::Texture)
            lines.push_back(fmt::format("overlay texture {} rect {}",
                                        draw.texture ? quoted(draw.texture.name()) : "null",
                                        formatRect(draw.rect)));
        else
            lines.push_back(fmt::format("overlay label {} rect {}",
                                        FieldCodec<std::string>::format(draw.text), formatRect(draw.rect)));
    }
    return lines;
}

bool dumpReadings(Engine& engine, const std::vector<std::string>& args, std::vector<std::string>& lines,
                  std::string& error) {
    const std::string& subject = args.at(0);
    if (subject == "selection") {
        lines.push_back(fmt::format("dump selection = {}", formatObjectRef(engine.ui().selected())));
        return true;
    }
    if (subject == "timescale") {
        lines.push_back(fmt::format("dump timescale = {}", formatFloat(engine.time().timeScale())));
        return true;
    }
    if (subject == "quality") {
        const QualitySettings& quality = engine.quality();
        const int level = quality.level();
        const bool named = level >= 0 && level < static_cast<int>(quality.names().size());
        lines.push_back(fmt::format("dump quality = {} {}", level,
                                    quoted(named ? quality.names()[static_cast<std::size_t>(level)] : "")));
        return true;
    }
    if (subject == "screen") {
        const Screen& screen = engine.screen();
        lines.push_back(
            fmt::format("dump screen = width={} height={} fullScreen={} targetFrameRate={} vSync={}",
                        screen.width(), screen.height(), screen.fullScreen() ? "true" : "false",
                        screen.targetFrameRate(), screen.vSyncCount()));
        return true;
    }
    if (subject == "lighting") {
        const RenderSettings& lighting = engine.graphics().renderSettings();
        lines.push_back(fmt::format("dump lighting = ambient={} fog={} fogColor={} sun={}",
                                    FieldCodec<Vec4>::format(lighting.ambientColor),
                                    lighting.fog ? "true" : "false",
                                    FieldCodec<Vec4>::format(lighting.fogColor),
                                    lighting.sun ? quoted(lighting.sun->gameObject().path()) : "null"));
        return true;
    }
    if (subject == "renders") {
        // The renders of the frame just run, in the order they started.
        const std::int64_t frame = engine.time().frameCount();
        std::size_t count = 0;
        for (const RenderRecord& r : engine.graphics().renders())
            if (r.frame == frame) {
                ++count;
                lines.push_back(fmt::format("dump renders = {} target={} renderers={} manual={}",
                                            quoted(r.camera), r.target.empty() ? "screen" : quoted(r.target),
                                            r.renderers, r.manual ? "true" : "false"));
            }
        if (count == 0)
            lines.push_back("dump renders = none");
        return true;
    }
    if (subject == "scene") {
        lines.push_back(
            fmt::format("dump scene = {} {}", engine.scenes().activeBuildIndex(),
                        quoted(engine.scenes().activeScene() ? engine.scenes().activeScene()->name : "")));
        return true;
    }
    if (subject == "tagged") {
        if (args.size() < 2) {
            error = "'dump tagged' needs a tag";
            return false;
        }
        std::string paths;
        for (GameObject* o : engine.world().findAllWithTag(args[1]))
            paths += (paths.empty() ? "" : ", ") + o->path();
        lines.push_back(fmt::format("dump tagged {} = [{}]", quoted(args[1]), paths));
        return true;
    }
    if (subject == "store") {
        if (args.size() < 2) {
            error = "'dump store' needs a key";
            return false;
        }
        auto described = engine.store().describe(args[1]);
        lines.push_back(
            fmt::format("dump store {} = {}", quoted(args[1]), described ? *described : "absent"));
        return true;
    }
    GameObject* object = engine.world().findByPath(subject, true);
    if (args.size() >= 2 && args[1] == "exists") {
        // A question, not a lookup: a missing object is the answer false, not an error.
        lines.push_back(fmt::format("dump {} exists = {}", quoted(subject), object ? "true" : "false"));
        return true;
    }
    if (!object) {
        error = fmt::format("no object '{}'", clipped(subject));
        return false;
    }
    const std::string prefix = "dump " + quoted(subject);
    if (args.size() >= 2)
        return dumpObjectReading(*object, prefix, args[1], lines, error);
    for (const char* reading : {"activeSelf", "activeInHierarchy", "position", "forward"})
        dumpObjectReading(*object, prefix, reading, lines, error);
    for (const auto& c : object->components())
        if (!c->destroyed())
            dumpComponent(prefix, *c, lines);
    return true;
}

} // namespace lantern
