#include "combat/characters/CombatantEvents.h"

#include <utility>
#include <vector>

namespace Quorvane::Combat::CharacterSystem {

namespace {
struct Subscription {
    int id;
    CombatantEvents::Listener listener;
};
std::vector<Subscription>& Subscriptions()
{
    static std::vector<Subscription> subs;
    return subs;
}
} // namespace

int CombatantEvents::Subscribe(Listener listener)
{
    static int next = 0;
    Subscriptions().push_back({++next, std::move(listener)});
    return next;
}

void CombatantEvents::Unsubscribe(int id)
{
    auto& subs = Subscriptions();
    for (auto it = subs.begin(); it != subs.end(); ++it)
        if (it->id == id) {
            subs.erase(it);
            return;
        }
}

void CombatantEvents::Raise(const CombatantChange& change)
{
    // A listener may unsubscribe (or subscribe) while it is told; the list is copied first.
    const std::vector<Subscription> subs = Subscriptions();
    for (const auto& s : subs) s.listener(change);
}

} // namespace Quorvane::Combat::CharacterSystem
