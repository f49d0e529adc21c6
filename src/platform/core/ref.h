#pragma once
// Weak references between objects and components. A Ref reads empty once its target is
// destroyed; a deactivated target still reads as present. Raw pointers across objects are
// a bug: hold a Ref and check it each time.
#include <memory>
#include <type_traits>

namespace platform {

// Base of everything a Ref can point to. The token lives exactly as long as the target.
class Tracked {
public:
    Tracked() : _token(std::make_shared<char>(0)) {}
    Tracked(const Tracked&) = delete;
    Tracked& operator=(const Tracked&) = delete;
    virtual ~Tracked() = default;
    std::weak_ptr<char> LifeToken() const { return _token; }

private:
    std::shared_ptr<char> _token;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { Reset(target); }
    Ref(T& target) { Reset(&target); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) {
        Reset(other.Get());
    }

    void Reset(T* target = nullptr) {
        _ptr = target;
        _token.reset();
        if (!target) return;
        if constexpr (std::is_base_of_v<Tracked, T>) {
            _token = static_cast<const Tracked*>(target)->LifeToken();
        } else {
            // An interface: the object behind it must be a Tracked component.
            auto* tracked = dynamic_cast<const Tracked*>(target);
            if (tracked) _token = tracked->LifeToken();
            else _ptr = nullptr;
        }
    }

    T* Get() const { return _ptr && !_token.expired() ? _ptr : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }

private:
    T* _ptr = nullptr;
    std::weak_ptr<char> _token;
};

}  // namespace platform
