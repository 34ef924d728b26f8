#include "engine/ui/EventSystem.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

#include <algorithm>

namespace lantern {

struct EventSystem::Impl {
    // Whether the object is an element a pointer can hit: a live Image or Text taking rays, or a
    // live interactable slider (taking rays) or dropdown (drawn by the view, with no Image of their own).
    static bool isTarget(const GameObject& object) {
        for (const auto& c : object.components()) {
            if (!c->live())
                continue;
            if (const auto* image = dynamic_cast<const Image*>(c.get()); image && image->raycastTarget)
                return true;
            if (const auto* text = dynamic_cast<const Text*>(c.get()); text && text->raycastTarget)
                return true;
            if (const auto* slider = dynamic_cast<const Slider*>(c.get());
                slider && slider->interactable && slider->raycastTarget)
                return true;
            if (const auto* dropdown = dynamic_cast<const Dropdown*>(c.get());
                dropdown && dropdown->interactable)
                return true;
        }
        return false;
    }

    // The elements of one canvas's tree under the point, depth first (parents before children,
    // earlier siblings before later); nested canvases are left to their own turn.
    static void collect(const GameObject& object, const Canvas& canvas, const Vec2& point,
                        const Camera* camera, std::vector<GameObject*>& out) {
        if (!object.activeInHierarchy() || object.destroying())
            return;
        if (const RectTransform* rect = object.getComponent<RectTransform>())
            if (isTarget(object) && ui::rectangleContainsScreenPoint(*rect, point, camera))
                out.push_back(const_cast<GameObject*>(&object));
        for (const auto& child : object.children()) {
            const Canvas* own = child->getComponent<Canvas>();
            if (own && own != &canvas && own->live())
                continue;
            collect(*child, canvas, point, camera, out);
        }
    }

    // A live component whose type takes pointer events and is called in the current mode (in edit
    // mode only types that run there).
    static bool receives(const Component& c) {
        return c.live() && (c.type().callbacks & kPointerCallback) && c.gameObject().world().calls(c);
    }

    static bool handles(const GameObject& object) {
        for (const auto& c : object.components())
            if (receives(*c))
                return true;
        return false;
    }

    // The hit object or its nearest ancestor with a pointer handler.
    static GameObject* handlerFrom(GameObject* hit) {
        for (GameObject* o = hit; o; o = o->parent())
            if (handles(*o))
                return o;
        return nullptr;
    }

    // Calls `call` on each live pointer handler of the object, re-checking before every call, since
    // a handler may disable or destroy anything, its own object included.
    template <class F> static void deliver(GameObject& object, F&& call) {
        std::vector<Ref<Component>> receivers;
        for (const auto& c : object.components())
            if (receives(*c))
                receivers.emplace_back(c.get());
        const Ref<GameObject> owner(&object);
        for (const Ref<Component>& ref : receivers) {
            if (!owner)
                return;
            if (Component* c = ref.get(); c && receives(*c))
                call(*c);
        }
    }
};

EventSystem::EventSystem(Input& input, Log& log) : input_(&input), log_(&log) {}

void EventSystem::addCanvas(Canvas& canvas) {
    if (std::find(canvases_.begin(), canvases_.end(), &canvas) == canvases_.end())
        canvases_.push_back(&canvas);
}

void EventSystem::removeCanvas(Canvas& canvas) {
    std::erase(canvases_, &canvas);
}

std::vector<GameObject*> EventSystem::raycastAll(const Vec2& screenPoint) const {
    // Higher sorting order first; among equals the canvas that became live later is on top.
    std::vector<Canvas*> order(canvases_.rbegin(), canvases_.rend());
    std::stable_sort(order.begin(), order.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder > b->sortingOrder; });
    std::vector<GameObject*> hits;
    std::vector<GameObject*> one;
    for (const Canvas* canvas : order) {
        if (!canvas->live())
            continue;
        one.clear();
        Impl::collect(canvas->gameObject(), *canvas, screenPoint, canvas->conversionCamera(), one);
        // Depth-first order reversed: children above parents, later siblings above earlier.
        hits.insert(hits.end(), one.rbegin(), one.rend());
    }
    return hits;
}

void EventSystem::sendPointerDown(GameObject& object, PointerEventData& event) {
    Impl::deliver(object, [&](Component& c) { c.onPointerDown(event); });
}

void EventSystem::sendPointerUp(GameObject& object, PointerEventData& event) {
    Impl::deliver(object, [&](Component& c) { c.onPointerUp(event); });
}

void EventSystem::sendPointerClick(GameObject& object, PointerEventData& event) {
    Impl::deliver(object, [&](Component& c) { c.onPointerClick(event); });
}

void EventSystem::sendDrag(GameObject& object, PointerEventData& event) {
    Impl::deliver(object, [&](Component& c) { c.onDrag(event); });
}

bool EventSystem::isPointerOverUi(int pointerId) const {
    return std::any_of(pressed_.begin(), pressed_.end(),
                       [&](const PointerEventData& e) { return e.pointerId == pointerId; });
}

namespace {

enum class Release { Ended, Cancelled };

} // namespace

void EventSystem::update() {
    for (std::size_t i = 0; i < canvases_.size(); ++i)
        canvases_[i]->fitIfScreenChanged();

    const auto find = [this](int id) {
        return std::find_if(pressed_.begin(), pressed_.end(),
                            [&](const PointerEventData& e) { return e.pointerId == id; });
    };
    const auto release = [&](int id, Vec2 position, Release how) {
        auto it = find(id);
        if (it == pressed_.end())
            return;
        PointerEventData event = *it;
        pressed_.erase(it);
        event.delta = position - event.position;
        event.position = position;
        GameObject* target = event.pointerPress.get();
        if (!target)
            return;
        sendPointerUp(*target, event);
        if (how == Release::Cancelled || !event.pointerPress)
            return;
        const std::vector<GameObject*> hits = raycastAll(position);
        if (!hits.empty() && Impl::handlerFrom(hits.front()) == event.pointerPress.get())
            sendPointerClick(*event.pointerPress, event);
    };

    const auto press = [&](int id, int button, Vec2 position) {
        // A finger id seen again without its end: the old press is let go first.
        if (auto it = find(id); it != pressed_.end())
            release(id, it->position, Release::Cancelled);
        const std::vector<GameObject*> hits = raycastAll(position);
        if (hits.empty())
            return; // not on the UI: the pointer is the game's
        PointerEventData event;
        event.pointerId = id;
        event.button = button;
        event.position = position;
        event.pressPosition = position;
        GameObject* handler = Impl::handlerFrom(hits.front());
        event.pointerPress = handler;
        event.pointerDrag = handler;
        pressed_.push_back(event);
        if (handler)
            sendPointerDown(*handler, event);
        // Handlers may have read or changed the event; keep what they left.
        if (auto it = find(id); it != pressed_.end())
            *it = event;
    };
    const auto move = [&](int id, Vec2 position) {
        auto it = find(id);
        if (it == pressed_.end() || it->position == position)
            return;
        PointerEventData event = *it;
        event.delta = position - event.position;
        event.position = position;
        event.dragging = true;
        *it = event;
        if (GameObject* target = event.pointerDrag.get())
            sendDrag(*target, event);
        if (auto again = find(id); again != pressed_.end())
            *again = event;
    };
    const std::span<const Touch> touches = input_->touches();
    for (const Touch& touch : touches) {
        switch (touch.phase) {
        case TouchPhase::Began:
            press(touch.fingerId, 0, touch.position);
            break;
        case TouchPhase::Moved:
        case TouchPhase::Stationary:
            move(touch.fingerId, touch.position);
            break;
        case TouchPhase::Ended:
            release(touch.fingerId, touch.position, Release::Ended);
            break;
        case TouchPhase::Cancelled:
            release(touch.fingerId, touch.position, Release::Cancelled);
            break;
        }
    }
    // A finger that went without an end (the device lost it) is let go as cancelled.
    std::vector<int> lost;
    for (const PointerEventData& e : pressed_)
        if (e.pointerId >= 0 && std::none_of(touches.begin(), touches.end(),
                                             [&](const Touch& t) { return t.fingerId == e.pointerId; }))
            lost.push_back(e.pointerId);
    for (int id : lost)
        if (auto it = find(id); it != pressed_.end()) {
            log_->warning("Finger {} went away without ending; its UI press is cancelled.", id);
            release(id, it->position, Release::Cancelled);
        }

    // Touch devices often report their taps as the mouse too; with a finger down, the mouse waits.
    if (!touches.empty())
        return;
    const Vec2 mouse = input_->mousePosition();
    constexpr Key buttons[] = {Key::Mouse0, Key::Mouse1, Key::Mouse2};
    for (int b = 0; b < 3; ++b) {
        const int id = PointerEventData::kMouseLeft - b;
        if (input_->getKeyDown(buttons[b]))
            press(id, b, mouse);
        else if (input_->getKeyUp(buttons[b]) || !input_->getKey(buttons[b]))
            release(id, mouse, Release::Ended);
        else
            move(id, mouse);
    }
}

} // namespace lantern
