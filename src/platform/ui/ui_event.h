#pragma once
// A list of listeners that a widget calls when something happens to it (a click, a new
// value). Listeners may add or remove listeners while being called.
#include <functional>
#include <utility>
#include <vector>

namespace platform {

template <class... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;

    int AddListener(Listener listener) {
        _listeners.emplace_back(_next, std::move(listener));
        return _next++;
    }
    void RemoveListener(int id) {
        std::erase_if(_listeners, [id](const auto& l) { return l.first == id; });
    }
    void RemoveAllListeners() { _listeners.clear(); }
    int ListenerCount() const { return static_cast<int>(_listeners.size()); }

    void Invoke(Args... args) const {
        auto listeners = _listeners;
        for (auto& [id, call] : listeners)
            if (call) call(args...);
    }

private:
    std::vector<std::pair<int, Listener>> _listeners;
    int _next = 1;
};

}  // namespace platform
