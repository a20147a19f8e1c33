// The listeners of a widget's value: a slider's float, a toggle's bool. Builders wire them the way
// they wire a button's click.
#pragma once
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

template <class T> class ValueChangedEvent {
  public:
    void AddListener(std::function<void(T)> fn) { _listeners.push_back(std::move(fn)); }
    void RemoveAllListeners() { _listeners.clear(); }
    int ListenerCount() const { return static_cast<int>(_listeners.size()); }

    // Calls every listener with the value. The list is copied first, because a listener may add
    // listeners or destroy the widget; once `owner` is gone the remaining listeners are skipped.
    void Invoke(T value, const std::weak_ptr<const LifeToken>& owner) const
    {
        auto listeners = _listeners;
        for (auto& fn : listeners) {
            auto life = owner.lock();
            if (!life || !life->alive) return;
            fn(value);
        }
    }

  private:
    std::vector<std::function<void(T)>> _listeners;
};

} // namespace engine
