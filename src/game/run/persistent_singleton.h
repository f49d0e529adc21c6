#pragma once
// A singleton whose first instance survives scene loads; later instances destroy their
// own object. The slot is a Ref checked against the asking engine, as for the humble kind.
#include "platform/core/engine.h"

namespace game {

template <class T>
class PersistentSingleton : public platform::Component {
public:
    // The current instance; else the first in the scene; else a new one on a plain object.
    static T& Instance(platform::Engine& engine) {
        if (T* current = Current(engine)) return *current;
        if (T* found = engine.FindObjectOfType<T>()) {
            Claim(*found);
            return *found;
        }
        platform::Object& holder = engine.CreateObject(HolderName);
        T& created = holder.AddComponent<T>();
        Claim(created);
        return created;
    }
    static T* Current(platform::Engine& engine) {
        T* t = _instance.Get();
        return t && &t->GetEngine() == &engine ? t : nullptr;
    }

    static constexpr const char* HolderName = "(singleton)";

    void Awake() override {
        T* current = Current(GetEngine());
        if (!current) Claim(static_cast<T&>(*this));
        else if (current != this) GetEngine().Destroy(GetObject());
    }

private:
    static void Claim(T& t) {
        _instance = &t;
        t.GetEngine().DontDestroyOnLoad(t.GetObject());
    }
    inline static platform::Ref<T> _instance;
};

}  // namespace game
