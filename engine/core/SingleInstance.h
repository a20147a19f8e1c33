// The one shared instance of a manager, reached as T::Instance. A component derives from
// SingleInstance<T> beside its engine base and, in Awake, either claims the place or takes it:
// - ClaimInstance: the first to wake keeps the place; a later copy (a scene that carries its own
//   managers, loaded again) destroys its whole object at once, so the running one's state survives.
// - TakeInstance: the latest to wake holds the place (a helper of one scene, whose newest copy is
//   the live one).
// Either way the place empties when its holder is destroyed, so nothing reads a stale manager.
#pragma once
#include "engine/core/GameObject.h"

namespace engine {

template <class T>
class SingleInstance {
public:
    static inline Ref<T> Instance;

protected:
    SingleInstance() = default;
    ~SingleInstance()
    {
        if (_held && Instance.RawUnchecked() == _held) Instance.Reset();
    }
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // False when another copy holds the place: this one's object is on its way out and the rest of
    // the caller's wake must not run.
    [[nodiscard]] bool ClaimInstance()
    {
        T* self = static_cast<T*>(this);
        if (Instance && Instance.Get() != self) {
            Destroy(self->gameObject());
            return false;
        }
        TakeInstance();
        return true;
    }
    void TakeInstance()
    {
        T* self = static_cast<T*>(this);
        Instance = self;
        _held = self;
    }
    bool HoldsInstance() const { return _held && Instance.Get() == _held; }

private:
    const T* _held = nullptr;
};

} // namespace engine
