// One kind of event and whoever listens to it: the teller raises it without knowing the listeners,
// who are told in the order they subscribed. A listener may subscribe or unsubscribe while it is
// being told; those changes count from the next event on.
#pragma once
#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <class Event>
class Signal {
public:
    using Listener = std::function<void(const Event&)>;

    // Returns the subscription's id for Unsubscribe (never 0, so 0 can mean "none").
    int Subscribe(Listener listener)
    {
        _subscriptions.push_back({++_next, std::move(listener)});
        return _next;
    }
    void Unsubscribe(int id)
    {
        for (auto it = _subscriptions.begin(); it != _subscriptions.end(); ++it)
            if (it->id == id) {
                _subscriptions.erase(it);
                return;
            }
    }
    void Raise(const Event& event) const
    {
        const std::vector<Subscription> now = _subscriptions;
        for (const auto& s : now) s.listener(event);
    }

private:
    struct Subscription {
        int id;
        Listener listener;
    };
    std::vector<Subscription> _subscriptions;
    int _next = 0;
};

} // namespace engine
