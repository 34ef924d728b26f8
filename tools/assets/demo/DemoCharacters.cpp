// The demo's creatures and figures as low-poly glTF models. The enemies stand on their object's
// origin (their colliders are 1.8 m tall capsules from the feet) and face +Z, the way they walk;
// the bat and the wisp are drawn in metres under their objects' scales.

#include "tools/assets/demo/DemoAssets.h"
#include "tools/assets/demo/Model.h"

namespace lantern::tools {

namespace {

// A hunched brute with long clawed arms reaching ahead, horns and glowing eyes: it runs at you.
std::string chaser() {
    Model m("Chaser");
    MeshBuilder& skin = m.with("Chaser Skin", 0.5f);
    for (float x : {-0.17f, 0.17f})
        skin.box({x, 0.3f, 0}, {0.18f, 0.6f, 0.22f});
    skin.place({0, 0.55f, 0}, {18, 0, 0});
    skin.cylinder({0, 0, 0}, 0.3f, 0.8f, 6, 0.4f);
    skin.place({0, 0, 0});
    skin.sphere({0, 1.5f, 0.32f}, 0.2f, 4, 6);
    for (float x : {-0.45f, 0.45f}) {
        skin.place({x, 1.15f, 0.2f}, {-70, 0, 0});
        skin.box({0, -0.3f, 0}, {0.13f, 0.65f, 0.13f});
    }
    MeshBuilder& claw = m.with("Claw", 0.25f);
    for (float x : {-0.45f, 0.45f})
        for (float spread : {-0.05f, 0.05f}) {
            claw.place({x + spread, 0.94f, 0.76f}, {90, 0, 0}); // at the hands, pointing ahead
            claw.cylinder({0, 0, 0}, 0.03f, 0.2f, 4, 0.0f);
        }
    for (float x : {-0.12f, 0.12f}) {
        claw.place({x, 1.62f, 0.35f}, {-20, 0, x > 0 ? -25.0f : 25.0f});
        claw.cylinder({0, 0, 0}, 0.05f, 0.22f, 5, 0.0f);
    }
    MeshBuilder& eyes = m.with("Eye Glow");
    for (float x : {-0.08f, 0.08f})
        eyes.box({x, 1.55f, 0.52f}, {0.07f, 0.04f, 0.04f});
    return m.glb();
}

// A sentry robot on treads with a blue dome and a visor: it rolls its route.
std::string patroller() {
    Model m("Patroller");
    MeshBuilder& dark = m.with("Dark Metal", 0.5f);
    for (float x : {-0.27f, 0.27f})
        dark.box({x, 0.14f, 0}, {0.2f, 0.28f, 0.72f});
    dark.box({0, 1.2f, 0}, {0.05f, 0.9f, 0.05f});
    MeshBuilder& body = m.with("Metal", 0.5f);
    body.box({0, 0.68f, 0}, {0.62f, 0.72f, 0.56f});
    for (float x : {-0.36f, 0.36f})
        body.box({x, 0.8f, 0}, {0.1f, 0.3f, 0.3f});
    MeshBuilder& shell = m.with("Patroller Shell", 0.5f);
    shell.sphere({0, 1.1f, 0}, 0.27f, 4, 8);
    shell.sphere({0, 1.68f, 0}, 0.06f, 3, 6);
    m.with("Visor").box({0, 1.17f, 0.2f}, {0.38f, 0.09f, 0.12f});
    return m.glb();
}

// A tall hooded figure whose eye (an object of its own) glows under the hood: it watches.
std::string watcher() {
    Model m("Watcher");
    MeshBuilder& robe = m.with("Robe", 0.5f);
    robe.cylinder({0, 0, 0}, 0.42f, 1.35f, 8, 0.2f);
    robe.sphere({0, 1.52f, 0}, 0.24f, 4, 8);
    robe.cylinder({0, 1.7f, -0.02f}, 0.16f, 0.28f, 6, 0.0f);
    for (float x : {-0.3f, 0.3f}) {
        robe.place({x, 1.2f, 0.05f}, {-25, 0, x > 0 ? 12.0f : -12.0f});
        robe.cylinder({0, -0.6f, 0}, 0.09f, 0.6f, 5, 0.12f);
    }
    return m.glb();
}

// The watcher's eye: a small glowing ball with a dark pupil toward +Z, 0.24 m across.
std::string eye() {
    Model m("Eye");
    m.with("Eye Glow").sphere({0, 0, 0}, 0.12f, 4, 8);
    m.with("Claw").box({0, 0, 0.11f}, {0.05f, 0.08f, 0.03f});
    return m.glb();
}

// The bat, under its object's scale of 0.4 x 0.2 x 0.4: a furry body, ears and two wings.
std::string bat() {
    const V3 objectScale{0.4f, 0.2f, 0.4f};
    Model m("Bat");
    MeshBuilder& fur = m.with("Bat Fur", 0.25f);
    fur.place({0, 0, 0}, {0, 0, 0}, unscale(objectScale));
    fur.sphere({0, 0, 0}, 0.12f, 4, 6);
    fur.sphere({0, 0.06f, 0.13f}, 0.08f, 3, 6);
    for (float x : {-0.04f, 0.04f})
        fur.cylinder({x, 0.1f, 0.14f}, 0.025f, 0.08f, 4, 0.0f);
    MeshBuilder& wing = m.with("Bat Wing", 0.25f);
    wing.place({0, 0, 0}, {0, 0, 0}, unscale(objectScale));
    for (float side : {-1.0f, 1.0f}) { // each wing two convex pieces: the arm and the scalloped tip
        wing.panel({{side * 0.08f, 0.02f, 0.06f},
                    {side * 0.3f, 0.1f, 0.04f},
                    {side * 0.28f, 0.0f, -0.14f},
                    {side * 0.08f, 0.0f, -0.08f}});
        wing.panel({{side * 0.3f, 0.1f, 0.04f},
                    {side * 0.55f, 0.14f, -0.02f},
                    {side * 0.42f, 0.0f, -0.16f},
                    {side * 0.28f, 0.0f, -0.14f}});
    }
    MeshBuilder& eyes = m.with("Eye Glow");
    eyes.place({0, 0, 0}, {0, 0, 0}, unscale(objectScale));
    for (float x : {-0.03f, 0.03f})
        eyes.box({x, 0.08f, 0.2f}, {0.025f, 0.025f, 0.02f});
    return m.glb();
}

// The wisp, under its object's scale of 0.3: a bright core in a translucent shell with flames.
std::string wisp() {
    const V3 objectScale{0.3f, 0.3f, 0.3f};
    Model m("Wisp");
    MeshBuilder& core = m.with("Wisp Core");
    core.place({0, 0, 0}, {0, 0, 0}, unscale(objectScale));
    core.sphere({0, 0, 0}, 0.07f, 3, 6);
    MeshBuilder& glow = m.with("Wisp Glow");
    glow.place({0, 0, 0}, {0, 0, 0}, unscale(objectScale));
    glow.sphere({0, 0, 0}, 0.14f, 4, 8);
    const V3 flames[] = {{0, 0, 0}, {35, 0, 20}, {-30, 0, -25}, {20, 0, -40}};
    for (const V3& lean : flames) {
        glow.place({0, 0.08f, 0}, lean, unscale(objectScale));
        glow.cylinder({0, 0, 0}, 0.06f, 0.18f, 5, 0.0f);
    }
    return m.glb();
}

// The statue in the square, its origin 1 m up: a plinth and a robed figure holding up a lantern.
std::string statue() {
    Model m("Statue");
    m.with("Stone", 1.0f).box({0, -0.75f, 0}, {0.9f, 0.5f, 0.9f});
    MeshBuilder& marble = m.with("Marble", 0.5f);
    marble.cylinder({0, -0.5f, 0}, 0.3f, 0.8f, 8, 0.17f);
    marble.box({0, 0.38f, 0}, {0.36f, 0.3f, 0.22f});
    marble.sphere({0, 0.64f, 0}, 0.13f, 4, 8);
    marble.place({0.2f, 0.48f, 0}, {0, 0, -20});
    marble.box({0, 0.2f, 0}, {0.09f, 0.45f, 0.09f});
    marble.place({-0.2f, 0.48f, 0}, {15, 0, 10});
    marble.box({0, -0.2f, 0}, {0.09f, 0.42f, 0.09f});
    MeshBuilder& lamp = m.with("Lamp Glass");
    lamp.box({0.3f, 0.98f, 0}, {0.12f, 0.16f, 0.12f});
    return m.glb();
}

// The player's figure in Scene 2, its origin at the capsule's middle (the feet 1 m below): an
// explorer in a long coat and a wide hat, a pack on the back and a lantern in the right hand.
std::string explorer() {
    Model m("Explorer");
    MeshBuilder& leather = m.with("Leather", 0.5f);
    for (float x : {-0.13f, 0.13f}) {
        leather.box({x, -0.92f, 0.03f}, {0.16f, 0.16f, 0.26f});
        leather.box({x, -0.6f, 0}, {0.15f, 0.5f, 0.16f});
    }
    leather.box({0, 0.15f, -0.22f}, {0.36f, 0.45f, 0.16f});
    leather.cylinder({0, 0.72f, 0}, 0.34f, 0.04f, 10);
    leather.cylinder({0, 0.76f, 0}, 0.17f, 0.18f, 8, 0.14f);
    MeshBuilder& coat = m.with("Coat", 0.5f);
    coat.cylinder({0, -0.5f, 0}, 0.3f, 0.95f, 8, 0.22f);
    for (float x : {-0.27f, 0.27f}) {
        coat.place({x, 0.35f, 0}, {x > 0 ? -10.0f : 5.0f, 0, x > 0 ? 8.0f : -8.0f});
        coat.box({0, -0.25f, 0}, {0.12f, 0.55f, 0.13f});
    }
    MeshBuilder& skin = m.with("Skin", 0.5f);
    skin.sphere({0, 0.6f, 0.01f}, 0.16f, 4, 8);
    for (float x : {-0.29f, 0.29f})
        skin.sphere({x, -0.2f, 0.06f}, 0.06f, 3, 6);
    MeshBuilder& iron = m.with("Dark Metal", 0.25f);
    iron.cylinder({0.3f, -0.55f, 0.08f}, 0.08f, 0.04f, 6);
    iron.cylinder({0.3f, -0.33f, 0.08f}, 0.09f, 0.07f, 6, 0.0f);
    iron.box({0.3f, -0.27f, 0.08f}, {0.02f, 0.08f, 0.02f});
    m.with("Lamp Glass").cylinder({0.3f, -0.51f, 0.08f}, 0.065f, 0.18f, 6);
    return m.glb();
}

} // namespace

void addCharacterModels(Files& files) {
    files["models/chaser.glb"] = chaser();
    files["models/patroller.glb"] = patroller();
    files["models/watcher.glb"] = watcher();
    files["models/eye.glb"] = eye();
    files["models/bat.glb"] = bat();
    files["models/wisp.glb"] = wisp();
    files["models/statue.glb"] = statue();
    files["models/explorer.glb"] = explorer();
}

} // namespace lantern::tools
