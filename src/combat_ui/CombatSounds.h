// The fight's sounds: the hurt of whoever takes damage, the hiss of a burn and the client's thud
// when a card's blow lands on it; healing, rinsing and paralysis; a status landing or played; each
// side's attack and the player's reaction to the enemy's blow; the music's fade as the fight ends and
// the client's last sigh. They follow the rules' events; the rules play none.
#pragma once

namespace Quorvane::Combat::UI {

class CombatSounds {
public:
    // From now on for the rest of the process (a second call changes nothing); the sounds go to
    // whichever audio manager is live when the change happens.
    static void Listen();
};

} // namespace Quorvane::Combat::UI
