#pragma once

#include <memory>
#include <type_traits>

namespace lantern {

// Base of everything a field can refer to (scene objects, components, assets). Its liveness
// token is dropped the moment the object is destroyed, so every Ref to it reads as empty from
// then on, even while the memory itself waits for the end of the frame.
class Object {
public:
    Object() : token_(std::make_shared<char>(0)), instanceId_(nextInstanceId()) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    bool alive() const { return token_ != nullptr; }
    // A number unique among the objects of this process (names of generated objects use it).
    int instanceId() const { return instanceId_; }
    std::weak_ptr<void> token() const { return token_; }

protected:
    void dropToken() { token_.reset(); }

private:
    static int nextInstanceId() {
        static int next = 0;
        return ++next;
    }
    std::shared_ptr<void> token_;
    int instanceId_;
};

// A safe reference: reads as empty once its target is destroyed. Cheap to test (one atomic
// load); copying costs a reference-count increment.
template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : ptr_(target) {
        if (target)
            token_ = target->token();
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.get()) {}

    T* get() const { return token_.expired() ? nullptr : ptr_; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    void reset() {
        ptr_ = nullptr;
        token_.reset();
    }
    // Whether something was assigned at all, destroyed since or not (a field set in the scene
    // whose target has gone is "missing", not "unassigned").
    bool assigned() const { return ptr_ != nullptr; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

private:
    T* ptr_ = nullptr;
    std::weak_ptr<void> token_;
};

} // namespace lantern
