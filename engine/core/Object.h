// Base of everything that lives in a scene (GameObject, Component). It carries the life token that
// weak handles (Ref<T>), tweens and routines check, so nothing ever touches a destroyed object.
#pragma once
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

namespace engine {

struct LifeToken {
    bool alive = true;
};

class Object {
public:
    Object() : _life(std::make_shared<LifeToken>()) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() { _life->alive = false; }

    bool IsAlive() const { return _life->alive; }
    std::weak_ptr<const LifeToken> Life() const { return _life; }
    // Marks the object gone for every handle; the memory goes a moment later.
    void MarkDead() { _life->alive = false; }
    // Identity that stays unique for the process, for in-process hashing.
    std::uint64_t InstanceId() const { return _instanceId; }

private:
    std::shared_ptr<LifeToken> _life;
    std::uint64_t _instanceId = NextId();
    static std::uint64_t NextId()
    {
        static std::uint64_t next = 1;
        return next++;
    }
};

// A weak handle: reads as empty once its object is destroyed (or its scene replaced).
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p)
    {
        if (p) {
            _ptr = p;
            _life = static_cast<const Object*>(p)->Life();
        }
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) : _ptr(o.RawUnchecked()), _life(o.LifeUnchecked())
    {
    }

    bool Alive() const
    {
        if (!_ptr) return false;
        auto l = _life.lock();
        return l && l->alive;
    }
    explicit operator bool() const { return Alive(); }
    T* Get() const { return Alive() ? _ptr : nullptr; }
    T* operator->() const
    {
        if (!Alive()) throw std::logic_error("Ref is empty: the object has been destroyed or never set");
        return _ptr;
    }
    T& operator*() const { return *operator->(); }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }
    void Reset()
    {
        _ptr = nullptr;
        _life.reset();
    }

    T* RawUnchecked() const { return _ptr; }
    std::weak_ptr<const LifeToken> LifeUnchecked() const { return _life; }

private:
    T* _ptr = nullptr;
    std::weak_ptr<const LifeToken> _life;
};

} // namespace engine
