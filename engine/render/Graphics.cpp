#include "engine/render/Graphics.h"

#include "engine/app/QualitySettings.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Renderer.h"
#include "engine/scene/FieldCodec.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace lantern {

namespace {

// The scene as messages name it: its file, or its name for a scene made in code.
std::string sceneLabel(const Scene& scene) {
    return scene.file.empty() ? fmt::format("scene '{}'", scene.name) : scene.file;
}

// "[r, g, b]" or "[r, g, b, a]" with finite numbers; alpha defaults to 1.
bool readColor(const Value& v, Color& out) {
    if (!v.isArray() || (v.asArray().size() != 3 && v.asArray().size() != 4))
        return false;
    // Filled apart from out, so that a bad last element cannot leave the caller's colour half
    // changed.
    Color read{0.0f, 0.0f, 0.0f, 1.0f};
    for (std::size_t i = 0; i < v.asArray().size(); ++i) {
        const Value& n = v.asArray()[i];
        // Tested after the cast, because a number too large for a float would turn infinite only
        // there.
        if (!n.isNumber() || !std::isfinite(static_cast<float>(n.asNumber())))
            return false;
        read[static_cast<int>(i)] = static_cast<float>(n.asNumber());
    }
    out = read;
    return true;
}

// An object of this scene by its path of names from one of the scene's roots.
GameObject* findInScene(const Scene& scene, std::string_view path) {
    // For "Room/Lamp/Bulb" the root name is "Room" and the rest, "Lamp/Bulb", is looked up below
    // it. Without a slash substr takes the whole path as the root name.
    const auto slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    for (const auto& root : scene.roots) {
        if (root->destroying() || root->name() != rootName)
            continue;
        if (slash == std::string_view::npos)
            return root.get();
        // Several roots may share a name, so a failed lookup under one goes on to the next.
        if (Transform* t = root->transform().find(path.substr(slash + 1)))
            return &t->gameObject();
    }
    return nullptr;
}

bool isDepthBits(int bits) {
    return bits == 0 || bits == 16 || bits == 24 || bits == 32;
}

// The object's path ("Parent/Child") written into `out`, whose storage is reused.
void writePath(const GameObject& object, std::string& out) {
    std::size_t length = object.name().size();
    for (const GameObject* p = object.parent(); p; p = p->parent())
        length += p->name().size() + 1;
    out.resize(length);
    std::size_t end = length;
    for (const GameObject* o = &object; o; o = o->parent()) {
        const std::string& name = o->name();
        end -= name.size();
        out.replace(end, name.size(), name);
        if (end > 0)
            out[--end] = '/';
    }
}

} // namespace

Graphics::Graphics(World& world, Log& log) : world_(&world), log_(&log) {}

// ---- scene lighting ----

void Graphics::applySceneLighting(const Scene& scene, const ProblemSink& sink) {
    settings_ = RenderSettings{};
    const Value& lighting = scene.lighting;
    if (lighting.isNull())
        return;
    FileProblems problems(sceneLabel(scene), sink);
    if (!lighting.isObject()) {
        problems.warning(
            lighting.position(),
            fmt::format("lighting: expected an object, got {}; the scene uses the default lighting",
                        lighting.kindName()));
        return;
    }
    for (const auto& [key, value] : lighting.asObject()) {
        if (key == "ambientColor" || key == "fogColor") {
            Color& target = key == "ambientColor" ? settings_.ambientColor : settings_.fogColor;
            if (!readColor(value, target)) {
                const std::string got = value.isArray()
                                            ? "a list of " + std::to_string(value.asArray().size())
                                            : std::string(value.kindName());
                problems.warning(
                    value.position(),
                    fmt::format(
                        "lighting.{}: expected a colour [r, g, b] or [r, g, b, a] of finite numbers, got {}; "
                        "using the default",
                        key, got));
            }
        } else if (key == "fog") {
            if (value.isBool())
                settings_.fog = value.asBool();
            else
                problems.warning(value.position(),
                                 fmt::format("lighting.fog: expected true or false, got {}; fog stays off",
                                             value.kindName()));
        } else if (key == "sun") {
            applySun(scene, value, problems);
        } else {
            problems.warning(
                value.keyPosition(),
                fmt::format(
                    "lighting.{}: unknown member (the members are ambientColor, fog, fogColor and sun)",
                    key));
        }
    }
}

void Graphics::applySun(const Scene& scene, const Value& value, FileProblems& problems) {
    if (value.isNull())
        return;
    if (!value.isString() || value.asString().empty()) {
        problems.warning(
            value.position(),
            fmt::format(
                "lighting.sun: expected the path of an object with a Light, got {}; the scene has no sun",
                value.isString() ? "an empty string" : std::string(value.kindName())));
        return;
    }
    GameObject* object = findInScene(scene, value.asString());
    if (!object) {
        problems.warning(
            value.position(),
            fmt::format("lighting.sun: no object '{}' in the scene; the scene has no sun", value.asString()));
        return;
    }
    Light* light = object->getComponent<Light>();
    if (!light) {
        problems.warning(
            value.position(),
            fmt::format("lighting.sun: '{}' has no Light; the scene has no sun", object->path()));
        return;
    }
    settings_.sun = light;
}

// ---- materials and render textures ----

void Graphics::addMaterial(MaterialPtr material) {
    if (!material)
        return;
    for (auto& existing : materials_)
        if (existing->name() == material->name()) {
            // Replacing in place keeps names unique, so the first match in findMaterial() is the
            // only one, and the latest material added under a name wins.
            existing = std::move(material);
            return;
        }
    materials_.push_back(std::move(material));
}

MaterialPtr Graphics::findMaterial(std::string_view name) const {
    for (const auto& m : materials_)
        if (m->name() == name)
            return m;
    return nullptr;
}

RenderTexturePtr Graphics::createRenderTexture(int width, int height, int depthBits, std::string name) {
    // A copy for the messages, as name itself is moved into the texture further down.
    const std::string shown = name.empty() ? std::string("(unnamed)") : name;
    const auto size = [&](std::string_view what, int value) {
        // A width of 0 becomes 1 and one of 20000 becomes 16384; a value that clamping leaves
        // unchanged gives no warning.
        const int used = std::clamp(value, 1, kMaxRenderTextureSize);
        if (used != value)
            log_->warning("Render texture '{}': {} {} is out of range 1..{} pixels; using {}.", shown, what,
                          value, kMaxRenderTextureSize, used);
        return used;
    };
    const int w = size("width", width);
    const int h = size("height", height);
    int depth = depthBits;
    if (!isDepthBits(depth)) {
        depth = 24;
        log_->warning("Render texture '{}': depth buffer of {} bits is not 0, 16, 24 or 32; using 24.", shown,
                      depthBits);
    }
    auto texture = std::make_shared<RenderTexture>(w, h, depth);
    texture->name = std::move(name);
    // The list holds weak pointers, so it never keeps a texture alive. Expired entries are dropped
    // at each creation, which stops the list growing when textures are made and thrown away
    // repeatedly.
    std::erase_if(textures_, [](const std::weak_ptr<RenderTexture>& t) { return t.expired(); });
    textures_.push_back(texture);
    return texture;
}

std::vector<RenderTexturePtr> Graphics::liveRenderTextures() const {
    std::vector<RenderTexturePtr> out;
    // A texture may be released while someone still holds it, so a successful lock alone does not
    // make it live.
    for (const auto& weak : textures_)
        if (RenderTexturePtr t = weak.lock(); t && !t->released())
            out.push_back(std::move(t));
    return out;
}

// ---- registration ----

void Graphics::addCamera(Camera& camera) {
    // A camera listed twice would render twice a frame. New ones go to the end, and that order
    // breaks ties of depth in renderFrame().
    if (std::find(cameras_.begin(), cameras_.end(), &camera) == cameras_.end())
        cameras_.push_back(&camera);
}

void Graphics::removeCamera(Camera& camera) {
    // Erasing at once is fine even during a pass, because renderFrame() goes through its own copy.
    std::erase(cameras_, &camera);
}

void Graphics::addRenderer(Renderer& renderer) {
    // A renderer disabled and enabled again during a walk finds only a hole in its old place, so
    // it is appended, past the end the walk has fixed, and waits for the next render.
    if (std::find(renderers_.begin(), renderers_.end(), &renderer) == renderers_.end())
        renderers_.push_back(&renderer);
}

void Graphics::removeRenderer(Renderer& renderer) {
    if (walking_ == 0) {
        std::erase(renderers_, &renderer);
        return;
    }
    // A walk is indexing the list: leave a hole, compacted when the outermost walk ends.
    std::replace(renderers_.begin(), renderers_.end(), &renderer, static_cast<Renderer*>(nullptr));
    holes_ = true;
}

void Graphics::addLight(Light& light) {
    if (std::find(lights_.begin(), lights_.end(), &light) == lights_.end())
        lights_.push_back(&light);
}

void Graphics::removeLight(Light& light) {
    std::erase(lights_, &light);
}

// ---- the render pass ----

void Graphics::renderFrame() {
    // A copy: callbacks may add, disable or destroy cameras (the destroyed ones stay readable
    // until the frame ends). Taken from the member (and put back) so that its storage lasts; a
    // pass started by a callback gets a list of its own.
    std::vector<Camera*> pass = std::move(pass_);
    pass.assign(cameras_.begin(), cameras_.end());
    // By depth, stable so that cameras of one depth render in the order they became live;
    // insertion, as there are a handful (std::stable_sort would allocate its buffer).
    for (std::size_t i = 1; i < pass.size(); ++i)
        for (std::size_t j = i; j > 0 && pass[j]->depth < pass[j - 1]->depth; --j)
            std::swap(pass[j], pass[j - 1]);
    for (Camera* camera : pass)
        if (!camera->destroyed() && camera->live())
            render(*camera, false);
    pass.clear();
    pass_ = std::move(pass);
}

Camera* Graphics::currentCamera() const {
    return current_ && !current_->destroyed() ? current_ : nullptr;
}

void Graphics::render(Camera& camera, bool manual) {
    if (camera.destroyed()) {
        log_->warning("Camera on '{}' is destroyed; its render is skipped.", camera.gameObject().path());
        return;
    }
    if (depth_ >= kMaxRenderDepth) {
        // Once per camera: a loop like this repeats every frame.
        if (!refused_.first(std::to_string(camera.instanceId())))
            return;
        log_->warning("Camera on '{}': render refused, {} renders are already nested (a camera rendering "
                      "itself, or cameras rendering each other?).",
                      camera.gameObject().path(), depth_);
        return;
    }
    // Filled in full before the walk: a nested render may push records of its own.
    RenderRecord& record = renders_.push();
    record.frame = frame_;
    writePath(camera.gameObject(), record.camera);
    record.source = &camera;
    if (camera.targetTexture && !camera.targetTexture->released())
        record.target = camera.targetTexture->name;
    else
        record.target.clear();
    record.position = camera.transform().position();
    record.rotation = camera.transform().rotation();
    record.worldToCamera = camera.worldToCameraMatrix();
    record.projection = camera.projectionMatrix();
    record.cullingMask = camera.cullingMask;
    record.invertCulling = invertCulling_;
    record.pixelLightCount = world_->services().get<QualitySettings>().pixelLightCount();
    record.renderers = 0;
    record.manual = manual;
    const std::size_t sequence = renderCount_++;

    Camera* const previous = current_;
    current_ = &camera;
    ++depth_;
    const int visited = visitRenderers(camera);
    --depth_;
    current_ = previous;
    if (RenderRecord* kept = recordAt(sequence))
        kept->renderers = visited;
}

int Graphics::visitRenderers(Camera& camera) {
    // By index over the live list, with no copy: renderers added meanwhile wait for the next
    // render, removed ones become holes. Objects are freed only at the end of the frame, so a
    // camera or renderer destroyed by a callback can still be asked whether it is.
    ++walking_;
    const std::size_t end = renderers_.size();
    int visited = 0;
    for (std::size_t i = 0; i < end; ++i) {
        Renderer* renderer = renderers_[i];
        if (!renderer || !renderer->live())
            continue;
        const int layer = renderer->gameObject().layer();
        if (layer < 0 || layer > 31 || !(camera.cullingMask & (1u << layer)))
            continue;
        ++visited;
        GameObject& object = renderer->gameObject();
        // Most drawn objects have no listener: tested here, without a call.
        if (object.hasRenderListeners() && callWillRender(object) && camera.destroyed())
            break; // a callback destroyed the camera: its render ends here
    }
    if (--walking_ == 0 && holes_) {
        std::erase(renderers_, nullptr);
        holes_ = false;
    }
    return visited;
}

bool Graphics::callWillRender(GameObject& object) {
    if (!object.hasRenderListeners())
        return false; // most drawn objects: nothing to build or call
    // Plain pointers are safe for the walk: objects are freed only at the end of the frame.
    const std::size_t base = receivers_.size();
    for (const auto& c : object.components())
        if (c && (c->type().callbacks & kRenderObjectCallback))
            receivers_.push_back(c.get());
    // Checked again before each call: an earlier receiver may disable or destroy a later one.
    // By index: a callback's nested render pushes and pops above `base`.
    for (std::size_t i = base; i < receivers_.size(); ++i) {
        Component* c = receivers_[i];
        if (!c->destroyed() && c->live() && (world_->playing() || c->type().runsInEditMode))
            c->onWillRenderObject();
    }
    receivers_.resize(base);
    return true;
}

RenderRecord* Graphics::recordAt(std::size_t sequence) {
    // The history is the unbroken tail of all renders, so its first entry has this number. With
    // 300 renders made and 256 kept, first is 44: render 50 is at index 6 and render 40 is gone.
    // After clearHistory() first equals renderCount_, so renders begun earlier are not found.
    const std::size_t first = renderCount_ - renders_.size();
    if (sequence < first)
        return nullptr; // dropped from the history meanwhile
    return &renders_[sequence - first];
}

} // namespace lantern
