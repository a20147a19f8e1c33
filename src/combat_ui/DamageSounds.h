// The sounds of damage: the hurt of whoever takes it, the hiss of a burn, and the client's thud
// when a card's blow lands on it. They follow the rules' damage events; the rules play none.
#pragma once

namespace Quorvane::Combat::UI {

class DamageSounds {
public:
    // From now on for the rest of the process (a second call changes nothing); the sounds go to
    // whichever audio manager is live when the damage happens.
    static void Listen();
};

} // namespace Quorvane::Combat::UI
