// The summon's part of the combat scene: the minigame layer (dimming backdrop, rune container,
// captions, finger follower) with its MinigameManager, the three rune templates made from
// assets/runes/, the demon object with its SummonAnimator and animator, the camera's zoom, and the
// links of the player's animator. The combat scene builder calls Build once, after it has made the
// player, the hand, the camera and the background.
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "engine/core/GameObject.h"
#include "summon/MinigameManager.h"
#include "summon/Summon.h"

namespace Quorvane::Minigame {
struct RuneData;
}
namespace Quorvane::Combat {
class CameraEffects;
class SummonAnimator;
} // namespace Quorvane::Combat
namespace Quorvane::Combat::CharacterSystem {
class Player;
}
namespace Quorvane::Combat::CharacterSystem::Animation {
class PlayerAnimation;
}
namespace Quorvane::Deck::Card {
class HandManager;
}

namespace Quorvane::Scenes {

struct SummonLinks {
    Combat::CharacterSystem::Player* Player = nullptr;
    Combat::CharacterSystem::Animation::PlayerAnimation* PlayerAnimation = nullptr;
    Deck::Card::HandManager* Hand = nullptr;
    // The main camera's object; it gets CameraEffects if it has none.
    engine::GameObject* Camera = nullptr;
    // Scaled up by the zoom (a UI image or a sprite), and moved down by it (default: the hand's own
    // object). Either may be absent; the zoom then leaves it alone.
    engine::GameObject* Background = nullptr;
    engine::GameObject* HandObject = nullptr;
    // The object that shows the player: it gets the player's animator (assets/animators/player.json)
    // unless PlayerAnimation already has one. The animator owns its local position, scale and
    // rotation, so it should be a child sitting at (0, 0) with scale 1 under the placed player.
    engine::GameObject* PlayerBody = nullptr;
    // Where the demon floats, in world units.
    engine::Vec3 DemonPosition{-6.3f, 1.9f, 0.f};
    float DemonSize = 3.4f;
    // The demon's pictures (none: the game's own).
    std::optional<Combat::SummonPictures> DemonPictures;
    // Parent of the objects made here (none: the scene's roots).
    engine::GameObject* Parent = nullptr;
};

struct SummonParts {
    MinigameManager* Minigame = nullptr;
    Combat::SummonAnimator* Demon = nullptr;
    Combat::CameraEffects* CameraEffects = nullptr;
    engine::GameObject* MinigameLayer = nullptr;
};

class SummonBuilder {
public:
    // Reads the three runes (Quorvane::CatalogueError when one is broken) and builds everything.
    static SummonParts Build(const SummonLinks& links);

    // A RuneMinigame template of a rune: the root with the trail, and one vertex per entry.
    static engine::Template RuneTemplate(std::shared_ptr<const Minigame::RuneData> rune);
    // The minigame layer and its manager, playing `runes` (tests give their own).
    static MinigameManager* BuildMinigameLayer(engine::GameObject* parent, MinigameManager::RuneSet runes);
    // The demon, hidden until its first entrance.
    static Combat::SummonAnimator* BuildDemon(const SummonLinks& links, MinigameManager* minigame);

    // Where the runes are drawn on the minigame layer, in its canvas units (1080 high): the centre of
    // the container relative to the screen's centre, and its height (runes are laid out for 800).
    static constexpr float RuneAreaY = -50.f;
    static constexpr float RuneAreaHeight = 800.f;

    static constexpr const char* MinigameLayerName = "Minigame Canvas";
    static constexpr const char* DemonName = "Demon";
    static constexpr const char* FingerName = "Rune Finger";
};

} // namespace Quorvane::Scenes
