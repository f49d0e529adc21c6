#pragma once
// A per-scene singleton whose newest instance wins: each new instance destroys the objects
// of the instances created before it. None survives a scene load.
//
// The slot is static per T but holds a Ref checked against the asking engine, so an
// instance of an engine that is gone (or of another engine) never answers.
#include "platform/core/engine.h"

namespace game {

template <class T>
class PersistentHumbleSingleton : public platform::Component {
public:
    // Game time at which this instance ran its creation hook.
    float InitializationTime = 0;

    // The current instance; else the first in the scene; else a new one on a hidden holder.
    static T& Instance(platform::Engine& engine) {
        if (T* current = Current(engine)) return *current;
        if (T* found = engine.FindObjectOfType<T>()) {
            _instance = found;
            return *found;
        }
        platform::Object& holder = engine.CreateObject(HolderName);
        T& created = holder.AddComponent<T>();
        _instance = &created;
        return created;
    }
    // The slot as it is, without finding or creating; null when empty.
    static T* Current(platform::Engine& engine) {
        T* t = _instance.Get();
        return t && &t->GetEngine() == &engine ? t : nullptr;
    }

    static constexpr const char* HolderName = "(singleton holder)";

    void Awake() override {
        _instance.Reset();
        InitializationTime = static_cast<float>(GetTime().GameTime());
        _initialized = true;
        for (T* other : GetEngine().template FindObjectsOfType<T>()) {
            auto* base = static_cast<PersistentHumbleSingleton*>(other);
            // Instances made with this one (same time) have not run their hook yet, or tie.
            if (base == this || !base->_initialized || !(base->InitializationTime < InitializationTime)) continue;
            GetLog().Info("DESTROYYYYY!!!!!");
            GetEngine().Destroy(other->GetObject());
        }
        _instance = static_cast<T*>(this);
    }

private:
    bool _initialized = false;
    inline static platform::Ref<T> _instance;
};

}  // namespace game
