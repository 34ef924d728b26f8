// The demo's props and buildings as low-poly glTF models. Each is drawn in its object's own
// space, sized to the collider or box it replaces, so the scene's transforms, colliders and
// hinges stay as they were: a model under a scaled object is drawn in world metres and placed
// with the inverse of that scale (`unscale`). Materials are named after the manifest's.

#include "tools/assets/demo/DemoAssets.h"
#include "tools/assets/demo/Model.h"

#include <cmath>
#include <string>

namespace lantern::tools {

namespace {

constexpr float kPi = 3.14159265f;

// A box of `size` metres under an object of that scale: its faces tile the texture every
// `repeat` metres (floors and walls of 40 m keep the stones' size).
std::string tiledBox(const char* material, V3 size, float repeat, bool scaled) {
    Model m("Box");
    MeshBuilder& b = m.with(material, repeat);
    b.place({0, 0, 0}, {0, 0, 0}, scaled ? unscale(size) : V3{1, 1, 1});
    b.box({0, 0, 0}, size);
    return m.glb();
}

// Unit box, 0.4 m in the scene: looks along +Z, lens at the front.
std::string flashlight() {
    Model m("Flashlight");
    const V3 along{90, 0, 0}; // +Y of the shapes turned to +Z
    MeshBuilder& body = m.with("Dark Metal");
    body.place({0, 0, -0.5f}, along);
    body.cylinder({0, 0, 0}, 0.16f, 0.62f, 10);
    body.cylinder({0, 0.62f, 0}, 0.16f, 0.22f, 10, 0.3f);
    body.cylinder({0, 0.84f, 0}, 0.3f, 0.12f, 10);
    MeshBuilder& grip = m.with("Rubber");
    grip.place({0, 0, -0.5f}, along);
    for (float at : {0.08f, 0.2f, 0.32f})
        grip.cylinder({0, at, 0}, 0.18f, 0.05f, 10);
    grip.place({0, 0, 0});
    grip.box({0, 0.18f, 0.0f}, {0.08f, 0.06f, 0.14f});
    MeshBuilder& lens = m.with("Lens");
    lens.place({0, 0, -0.5f}, along);
    lens.cylinder({0, 0.96f, 0}, 0.25f, 0.04f, 10);
    return m.glb();
}

// Unit box: an upright cell with its terminal on top.
std::string battery() {
    Model m("Battery");
    m.with("Battery Green").cylinder({0, -0.45f, 0}, 0.3f, 0.75f, 12);
    m.with("Copper").cylinder({0, 0.3f, 0}, 0.3f, 0.1f, 12);
    MeshBuilder& metal = m.with("Metal", 0.25f);
    metal.cylinder({0, 0.4f, 0}, 0.1f, 0.1f, 8);
    metal.cylinder({0, -0.5f, 0}, 0.28f, 0.05f, 12);
    return m.glb();
}

// Unit box: planks inside a frame of beams along every edge, braced across each side.
std::string crate() {
    Model m("Crate");
    m.with("Wood", 0.5f).box({0, 0, 0}, {0.92f, 0.92f, 0.92f});
    MeshBuilder& frame = m.with("Dark Wood", 0.5f);
    const float e = 0.44f, t = 0.13f;
    for (float a : {-e, e})
        for (float b : {-e, e}) {
            frame.box({a, 0, b}, {t, 1, t});
            frame.box({a, b, 0}, {t, t, 1});
            frame.box({0, a, b}, {1, t, t});
        }
    for (int side = 0; side < 4; ++side) { // a diagonal brace on each upright side
        const float yaw = 90.0f * static_cast<float>(side);
        frame.place({0.46f * std::sin(yaw * kPi / 180), 0, 0.46f * std::cos(yaw * kPi / 180)}, {0, yaw, 45});
        frame.box({0, 0, 0}, {1.15f, 0.1f, 0.06f});
    }
    return m.glb();
}

// The cellar door: 1 x 2 x 0.1 m under its object's scale, its hinge on the -X edge, as the
// hinge joint's anchor is. Planks, two iron straps, hinge barrels and a ring handle each side.
std::string door() {
    const V3 size{1, 2, 0.1f};
    Model m("Door");
    MeshBuilder& planks = m.with("Wood", 0.5f);
    planks.place({0, 0, 0}, {0, 0, 90}, unscale(size)); // planks run upright
    planks.box({0, 0, 0}, {2, 0.96f, 0.08f});
    MeshBuilder& iron = m.with("Dark Metal", 0.5f);
    iron.place({0, 0, 0}, {0, 0, 0}, unscale(size));
    for (float y : {-0.6f, 0.6f})
        iron.box({0.02f, y, 0}, {0.96f, 0.1f, 0.11f});
    for (float y : {-0.6f, 0.6f})
        iron.cylinder({-0.5f, y - 0.12f, 0}, 0.04f, 0.24f, 8);
    for (float z : {-0.07f, 0.07f}) {
        iron.box({0.36f, 0, z}, {0.05f, 0.05f, 0.04f});
        iron.place({0.36f, -0.08f, z}, {90, 0, 0}, unscale(size));
        iron.cylinder({0, -0.02f, 0}, 0.07f, 0.02f, 10, 0.07f);
        iron.place({0, 0, 0}, {0, 0, 0}, unscale(size));
    }
    return m.glb();
}

// The cellar's entrance around the door, from the ground (y = 0) at the door's middle: stone
// jambs and lintel, a sloping roof, and side and back walls far enough behind the door's swing
// (1 m about its hinge) that the door never passes through them.
std::string cellar() {
    Model m("Cellar");
    MeshBuilder& stone = m.with("Stone", 1.0f);
    for (float x : {-0.75f, 0.75f})
        stone.box({x, 1.15f, 0}, {0.3f, 2.3f, 0.4f});
    stone.box({0, 2.45f, 0}, {1.8f, 0.3f, 0.45f});
    for (float x : {-0.82f, 0.82f})
        stone.face({{x, 0, 0.2f}, {x, 0, 1.55f}, {x, 1.1f, 1.55f}, {x, 2.3f, 0.2f}});
    MeshBuilder& wall = m.with("Rock", 1.5f);
    wall.box({0, 0.8f, 1.5f}, {1.5f, 1.6f, 0.15f});
    for (float x : {-0.85f, 0.85f})
        wall.box({x, 0.6f, 0.9f}, {0.1f, 1.2f, 1.3f});
    MeshBuilder& roof = m.with("Dark Wood", 0.5f);
    const float slope = std::atan2(1.2f, 1.35f) * 180 / kPi;
    roof.place({0, 1.75f, 0.88f}, {slope, 0, 0});
    roof.box({0, 0, 0}, {2.0f, 0.1f, 1.9f});
    return m.glb();
}

// The post mill, its origin 2 m up (the object's place): a stone base, a timber body that the
// whole mill turns on, a gable roof and four sails on a hub facing +Z.
std::string windmill() {
    Model m("Windmill");
    m.with("Stone", 1.0f).cylinder({0, -2, 0}, 0.9f, 0.8f, 8, 0.6f);
    MeshBuilder& body = m.with("Wood", 0.5f);
    body.box({0, -0.3f, 0}, {1.4f, 1.8f, 1.4f});
    body.box({0, -1.1f, 0}, {0.3f, 0.2f, 0.3f});
    MeshBuilder& roof = m.with("Dark Wood", 0.5f);
    const float h = 0.6f, w = 0.8f, z = 0.8f;
    for (float side : {-1.0f, 1.0f})
        roof.face({{side * w, 0.6f, -z * side},
                   {side * w, 0.6f, z * side},
                   {0, 0.6f + h, z * side},
                   {0, 0.6f + h, -z * side}});
    for (float end : {-1.0f, 1.0f})
        roof.face({{-w * end, 0.6f, end * z}, {w * end, 0.6f, end * z}, {0, 0.6f + h, end * z}});
    roof.place({0, 0.1f, 0.7f}, {90, 0, 0});
    roof.cylinder({0, 0, 0}, 0.18f, 0.3f, 8);
    MeshBuilder& sail = m.with("Sail Cloth", 0.5f);
    MeshBuilder& spar = m.with("Dark Wood", 0.5f);
    for (int i = 0; i < 4; ++i) {
        const float turn = 45.0f + 90.0f * static_cast<float>(i);
        spar.place({0, 0.1f, 1.02f}, {0, 0, turn});
        spar.box({0, 0.95f, 0}, {0.08f, 1.9f, 0.06f});
        sail.place({0, 0.1f, 1.04f}, {0, 0, turn});
        sail.panel({{0.05f, 0.35f, 0}, {0.5f, 0.35f, 0}, {0.5f, 1.85f, 0}, {0.05f, 1.85f, 0}});
    }
    return m.glb();
}

// The lamp post, its origin at the lamp (2 m up, where the light is): a base, a pole and a
// lantern head with glass panes round the light.
std::string lampPost() {
    Model m("Lamp Post");
    MeshBuilder& iron = m.with("Dark Metal", 0.5f);
    iron.cylinder({0, -2, 0}, 0.2f, 0.2f, 8, 0.14f);
    iron.cylinder({0, -1.8f, 0}, 0.06f, 1.5f, 8);
    iron.cylinder({0, -0.3f, 0}, 0.1f, 0.1f, 6, 0.2f);
    iron.cylinder({0, 0.15f, 0}, 0.26f, 0.25f, 6, 0.0f);
    iron.sphere({0, 0.45f, 0}, 0.05f, 3, 6);
    for (int i = 0; i < 6; ++i) { // the frame's uprights at the panes' corners
        const float a = 2 * kPi * static_cast<float>(i) / 6;
        iron.box({0.19f * std::cos(a), -0.02f, 0.19f * std::sin(a)}, {0.03f, 0.36f, 0.03f});
    }
    m.with("Lamp Glass").cylinder({0, -0.2f, 0}, 0.18f, 0.35f, 6);
    return m.glb();
}

// The car: 2 x 1 x 3 m, its box collider's size, the front toward +Z.
std::string car() {
    Model m("Dreamcar");
    MeshBuilder& paint = m.with("Car Paint", 1.0f);
    paint.box({0, -0.12f, 0}, {1.9f, 0.42f, 2.9f});
    paint.box({0, 0.46f, -0.2f}, {1.5f, 0.08f, 1.3f});
    paint.face({{-0.9f, 0.09f, 1.45f}, {0.9f, 0.09f, 1.45f}, {0.75f, 0.12f, 0.6f}, {-0.75f, 0.12f, 0.6f}});
    m.with("Glass").box({0, 0.26f, -0.2f}, {1.42f, 0.34f, 1.25f});
    MeshBuilder& rubber = m.with("Rubber", 0.5f);
    MeshBuilder& hub = m.with("Metal", 0.25f);
    for (float x : {-0.82f, 0.82f})
        for (float z : {-0.95f, 0.95f}) {
            const float outward = x > 0 ? -90.0f : 90.0f; // the wheel's +Y turned outward
            rubber.place({x, -0.2f, z}, {0, 0, outward});
            rubber.cylinder({0, -0.11f, 0}, 0.3f, 0.22f, 10);
            hub.place({x, -0.2f, z}, {0, 0, outward});
            hub.cylinder({0, 0.11f, 0}, 0.16f, 0.02f, 8);
        }
    for (float x : {-0.65f, 0.65f}) {
        m.with("Headlight").box({x, -0.02f, 1.45f}, {0.35f, 0.14f, 0.04f});
        m.with("Tail Light").box({x, -0.02f, -1.45f}, {0.35f, 0.12f, 0.04f});
    }
    return m.glb();
}

// Teleport pads, their origin 0.5 m up (the trigger's centre): a stone dais with a glowing disc.
std::string teleportPad() {
    Model m("Teleport Pad");
    MeshBuilder& stone = m.with("Stone", 1.0f);
    stone.cylinder({0, -0.5f, 0}, 1.05f, 0.12f, 12, 0.98f);
    MeshBuilder& glow = m.with("Glow", 1.0f);
    glow.cylinder({0, -0.38f, 0}, 0.8f, 0.03f, 12);
    for (int i = 0; i < 6; ++i) { // runes round the rim
        glow.place({0, 0, 0}, {0, 60.0f * static_cast<float>(i), 0});
        glow.box({0, -0.37f, 0.9f}, {0.14f, 0.02f, 0.06f});
    }
    return m.glb();
}

// The portal arch, its origin 1 m up (the trigger's centre): two pillars, a round arch of
// voussoirs and a glowing veil inside it.
std::string arch() {
    Model m("Portal Arch");
    MeshBuilder& stone = m.with("Stone", 1.0f);
    for (float x : {-1.25f, 1.25f}) {
        stone.box({x, 0.15f, 0}, {0.4f, 2.3f, 0.5f});
        stone.box({x, -0.9f, 0}, {0.55f, 0.2f, 0.65f});
    }
    for (int i = 0; i <= 8; ++i) {
        const float a = 180.0f * static_cast<float>(i) / 8;
        stone.place({0, 1.3f, 0}, {0, 0, a});
        stone.box({1.25f, 0, 0}, {0.4f, 0.5f, 0.5f});
    }
    MeshBuilder& veil = m.with("Portal Glow", 2.0f);
    std::vector<V3> edge{{-1.05f, -1.0f, 0}, {1.05f, -1.0f, 0}};
    for (int i = 0; i <= 8; ++i) {
        const float a = kPi * static_cast<float>(i) / 8;
        edge.push_back({1.05f * std::cos(a), 1.3f + 1.05f * std::sin(a), 0});
    }
    veil.panel(edge);
    return m.glb();
}

// A standing stone, its origin 1 m up: a tapered rock with glowing runes on its face.
std::string portalStone() {
    Model m("Portal Stone");
    m.with("Rock", 1.0f).cylinder({0, -1, 0}, 0.6f, 2.0f, 4, 0.38f, 45);
    MeshBuilder& glow = m.with("Glow", 0.5f);
    for (int i = 0; i < 3; ++i)
        glow.box({0, -0.3f + 0.45f * static_cast<float>(i), -0.36f + 0.05f * static_cast<float>(i)},
                 {0.22f, 0.08f, 0.04f});
    return m.glb();
}

// A safe 1 m on a side with a wheel on its door, and the keypad beside it as a part of its own.
std::string vault() {
    Model m("Vault");
    m.with("Dark Metal", 0.5f).box({0, 0, 0}, {0.96f, 0.96f, 0.96f});
    MeshBuilder& door = m.with("Metal", 0.5f);
    door.box({-0.1f, 0, -0.49f}, {0.66f, 0.8f, 0.04f});
    MeshBuilder& wheel = m.with("Copper", 0.25f);
    wheel.place({-0.1f, 0, -0.51f}, {-90, 0, 0});
    wheel.cylinder({0, 0, 0}, 0.05f, 0.04f, 8);
    for (int i = 0; i < 3; ++i) {
        wheel.place({-0.1f, 0, -0.53f}, {0, 0, 60.0f * static_cast<float>(i)});
        wheel.box({0, 0, 0}, {0.36f, 0.03f, 0.03f});
    }
    m.beginPart("Keypad");
    m.with("Dark Metal", 0.5f).box({0.36f, 0.05f, -0.5f}, {0.18f, 0.3f, 0.04f});
    m.with("Keypad Screen").box({0.36f, 0.16f, -0.525f}, {0.13f, 0.05f, 0.02f});
    MeshBuilder& keys = m.with("Metal", 0.25f);
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 3; ++column)
            keys.box({0.32f + 0.04f * static_cast<float>(column), 0.09f - 0.045f * static_cast<float>(row),
                      -0.525f},
                     {0.03f, 0.03f, 0.02f});
    return m.glb();
}

// The crystal, its origin at its middle: a cluster of six-sided points on a rock.
std::string crystal() {
    Model m("Crystal");
    m.with("Rock", 1.0f).sphere({0, -0.45f, 0}, 0.3f, 3, 6);
    MeshBuilder& c = m.with("Crystal");
    const V3 leans[] = {{0, 0, 0}, {25, 0, 10}, {-20, 60, -15}, {15, 130, 30}, {-25, 200, 5}};
    const float heights[] = {0.9f, 0.6f, 0.55f, 0.5f, 0.45f};
    for (int i = 0; i < 5; ++i) {
        c.place({0, -0.4f, 0}, leans[i]);
        c.cylinder({0, 0, 0}, 0.12f, heights[i] * 0.75f, 6, 0.12f);
        c.cylinder({0, heights[i] * 0.75f, 0}, 0.12f, heights[i] * 0.25f, 6, 0.0f);
    }
    return m.glb();
}

// The spike trap: a 2 x 2 m plate at the trigger's foot (0.5 m below its centre) with rusty spikes.
std::string spikes() {
    Model m("Spike Trap");
    m.with("Dark Metal", 0.5f).box({0, -0.45f, 0}, {2, 0.1f, 2});
    MeshBuilder& spike = m.with("Rust", 0.5f);
    for (int i = 0; i < 4; ++i)
        for (int k = 0; k < 4; ++k)
            spike.cylinder(
                {-0.75f + 0.5f * static_cast<float>(i), -0.4f, -0.75f + 0.5f * static_cast<float>(k)}, 0.1f,
                0.45f, 5, 0.0f);
    return m.glb();
}

// The car track's marker: a post with a pennant, from the ground.
std::string marker() {
    Model m("Marker");
    m.with("Dark Metal", 0.5f).cylinder({0, 0, 0}, 0.05f, 1.6f, 6);
    m.with("Flag").panel({{0.05f, 1.55f, 0}, {0.6f, 1.38f, 0}, {0.05f, 1.2f, 0}});
    return m.glb();
}

// The lantern to carry, its origin at its middle (0.2 m up): base, glass, roof and handle.
std::string lantern() {
    Model m("Lantern");
    MeshBuilder& iron = m.with("Dark Metal", 0.25f);
    iron.cylinder({0, -0.2f, 0}, 0.12f, 0.05f, 8, 0.1f);
    iron.cylinder({0, 0.1f, 0}, 0.13f, 0.08f, 8, 0.0f);
    for (int i = 0; i < 3; ++i) {
        iron.place({0, 0.2f, 0}, {0, 0, -60.0f + 60.0f * static_cast<float>(i)});
        iron.box({0, 0.06f, 0}, {0.06f, 0.015f, 0.015f});
    }
    m.with("Lamp Glass").cylinder({0, -0.15f, 0}, 0.09f, 0.25f, 8);
    return m.glb();
}

} // namespace

void addModels(Files& files) {
    files["models/flashlight.glb"] = flashlight();
    files["models/battery.glb"] = battery();
    files["models/crate.glb"] = crate();
    files["models/door.glb"] = door();
    files["models/cellar.glb"] = cellar();
    files["models/windmill.glb"] = windmill();
    files["models/lamp_post.glb"] = lampPost();
    files["models/car.glb"] = car();
    files["models/teleport_pad.glb"] = teleportPad();
    files["models/arch.glb"] = arch();
    files["models/portal_stone.glb"] = portalStone();
    files["models/vault.glb"] = vault();
    files["models/crystal.glb"] = crystal();
    files["models/spikes.glb"] = spikes();
    files["models/marker.glb"] = marker();
    files["models/lantern.glb"] = lantern();
    // Floors and walls: boxes under the scenes' scales, the textures kept at their size in metres.
    files["models/floor_40.glb"] = tiledBox("Ground", {40, 1, 40}, 2.5f, true);
    files["models/ground_80.glb"] = tiledBox("Ground", {80, 1, 80}, 3.0f, false);
    files["models/wall_40x4.glb"] = tiledBox("Wall", {40, 4, 0.5f}, 2.0f, true);
    files["models/wall_10x1.glb"] = tiledBox("Wall", {10, 1, 0.5f}, 2.0f, true);
    files["models/wall_10x2.glb"] = tiledBox("Wall", {10, 2, 0.5f}, 2.0f, true);
    addCharacterModels(files);
}

} // namespace lantern::tools
