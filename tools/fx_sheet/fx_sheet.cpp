// Draws every particle effect of a fight mid-play on the client and puts the pictures side by side
// in one PNG, in ParticleType order, seven to a row; also writes the whole screen of a few of them.
// usage: quorvane_fx_sheet OUT_DIR
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "combat/characters/Enemy.h"
#include "combat/characters/Player.h"
#include "combat_ui/DisperseFXAmongRenderers.h"
#include "combat_ui/ParticleSystemManager.h"
#include "summon/RuneVertex.h"
#include "summon/SummonAnimator.h"
#include "engine/physics/Collider2D.h"
#include "engine/ui/UI.h"
#include "core/App.h"
#include "core/StartUp.h"
#include "core/GameManager.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/platform/Assets.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Text.h"
#include "engine/services/PrefsStore.h"
#include "progression/ProgressionSystem.h"

namespace fs = std::filesystem;
using Quorvane::Combat::UI::DisperseFXAmongRenderers;
using Quorvane::Combat::UI::ParticleSystemManager;
using Quorvane::Combat::UI::ParticleType;

// Boots the game offscreen, starts a fight, then plays effects one at a time and saves a picture
// of each. Game time passes only through frames(), so every wait is a frame count. Returns 2
// without an output directory, and 1 when no fight comes up or a shot cannot be read back.
int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: quorvane_fx_sheet OUT_DIR\n");
        return 2;
    }
    const fs::path out = argv[1];
    fs::create_directories(out);
    // Emptied before use, so a save left by an earlier run cannot change the fight that is shown.
    const fs::path data = fs::temp_directory_path() / "quorvane-fx-sheet";
    fs::remove_all(data);
    fs::create_directories(data);
    Quorvane::Core::StartUp::LoadAssets(QUORVANE_ASSETS);
    engine::PrefsStore::Open(data.string());
    engine::RenderDevice device;
    const int W = 1920, H = 1080;
    device.OpenOffscreen(W, H);
    device.SetDrawingEnabled(true);
    // The device has to be open by now, because the systems are laid out for its screen size.
    Quorvane::Core::StartUp::InstallSystems(device.ScreenSize());
    Quorvane::Core::StartUp::Boot();
    const float dt = 1.f / 60;
    // Each step is 1/60 s of game time however long the drawing takes: 60 frames are one second.
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) engine::Engine::Frame(dt);
    };
    frames(60);
    Quorvane::Progression::ProgressionSystem::Instance->BeginNewRun();
    Quorvane::Core::GameManager::Instance->BeginCombatRoutine();
    frames(60 * 6);
    auto* enemy = engine::FindObjectOfType<Quorvane::Combat::CharacterSystem::Enemy>();
    auto* player = engine::FindObjectOfType<Quorvane::Combat::CharacterSystem::Player>();
    if (!enemy || !player) {
        std::fprintf(stderr, "no fight\n");
        return 1;
    }
    auto* enemyFx = enemy->gameObject()->GetComponent<DisperseFXAmongRenderers>();
    auto* playerFx = player->gameObject()->GetComponent<DisperseFXAmongRenderers>();

    // The client's corner of the screen at 1920x1080.
    const SDL_Rect cell{1240, 230, 560, 640};
    const int scaleDown = 2, perRow = 7;
    const int cw = cell.w / scaleDown, ch = cell.h / scaleDown;
    // Tiles are 280x320, so the sheet is 1960x640 and its two rows hold 14 effects. A fifteenth
    // would land at y = 640, below the sheet: more types need more rows.
    SDL_Surface* sheet = SDL_CreateRGBSurfaceWithFormat(0, cw * perRow, ch * 2, 32, SDL_PIXELFORMAT_RGBA32);
    const fs::path shot = out / "frame.png";
    auto playAndShoot = [&](DisperseFXAmongRenderers* fx, ParticleType type, const fs::path& file) {
        while (fx->IsParticleFX() || fx->QueuedCount() > 0) frames(1);
        frames(90); // the last effect's copies are gone
        const auto& t = ParticleSystemManager::Instance->GetParticleSystem(type);
        fx->PlayFX(type);
        // Just under halfway through the effect, counted in whole frames: a duration of 0.5 s
        // gives 13.5, cut to 13, plus 2, so 15 frames.
        frames(static_cast<int>(0.45f * t.main.duration * 60.f) + 2);
        device.RequestSavePNG(file.string());
        // The request is met while this frame runs. The loop below loads the file straight after,
        // so without it the load would find no picture or the previous effect's.
        frames(1);
    };
    for (int t = 0; t < Quorvane::Combat::UI::ParticleTypeCount; ++t) {
        playAndShoot(enemyFx, static_cast<ParticleType>(t), shot);
        SDL_Surface* frame = IMG_Load(shot.string().c_str());
        if (!frame) {
            std::fprintf(stderr, "cannot read %s\n", shot.string().c_str());
            return 1;
        }
        // Type 9 goes to column 2 of row 1, at x = 560 and y = 320.
        SDL_Rect dst{(t % perRow) * cw, (t / perRow) * ch, cw, ch};
        SDL_Rect src = cell;
        SDL_BlitScaled(frame, &src, sheet, &dst);
        SDL_FreeSurface(frame);
    }
    IMG_SavePNG(sheet, (out / "fx_contact_sheet.png").string().c_str());
    SDL_FreeSurface(sheet);
    // This was only a scratch file, overwritten for each type; the shots below have names of their
    // own and stay.
    fs::remove(shot);
    playAndShoot(enemyFx, ParticleType::EnemyHit, out / "fx_hit.png");
    playAndShoot(playerFx, ParticleType::Heal, out / "fx_heal.png");
    playAndShoot(playerFx, ParticleType::Minigame, out / "fx_summon_sparkle.png");
    // The rune minigame of a summon, its first target touched the moment it can be: the shot shows
    // that hit's shimmering sparks.
    player->PlaySummonAnimation(Quorvane::Deck::Card::EffectType::Summon_Attack);
    bool touched = false;
    // Looks once a frame for up to ten seconds. If no target can be touched by then, the spark
    // picture and the release are skipped.
    for (int i = 0; i < 60 * 10 && !touched; ++i) {
        frames(1);
        for (auto* v : engine::FindObjectsOfType<Quorvane::Minigame::RuneVertex>()) {
            engine::Collider2D* area = v->TouchArea();
            engine::RectTransform* r = v->transform().rect();
            // A target counts only while it is not done, its touch area is enabled and it has a
            // rectangle to take the screen position from.
            if (v->Done() || !area || !area->enabled() || !r) continue;
            using K = engine::Input::Event::Kind;
            const engine::Vec2 at = r->ScreenCenter();
            // The pointer is moved onto the target before it is pressed, and both events are
            // queued ahead of the next frame.
            engine::Input::Push({K::Move, at});
            engine::Input::Push({K::Down, at});
            touched = true;
            break;
        }
    }
    if (touched) {
        frames(12);
        device.RequestSavePNG((out / "fx_rune_sparks.png").string());
        frames(1);
        // Ends the press begun above, after the picture is taken, so that the finger is not held
        // down for the rest of the minigame.
        engine::Input::Push({engine::Input::Event::Kind::Up, {0, 0}});
    }
    // The minigame plays out and its demon enters: shot once it stands by the stylist with its halo.
    if (auto* demon = engine::FindObjectOfType<Quorvane::Combat::SummonAnimator>()) {
        // Waits at most twenty seconds. The demon counts as arrived once it is nearly opaque and
        // nearly full size; 0.99 spares the test from needing exactly 1. The picture is taken even
        // if the wait runs out.
        for (int i = 0; i < 60 * 20; ++i) {
            frames(1);
            const engine::SpriteRenderer* r = demon->Renderer();
            if (r && r->color.a > 0.99f && demon->transform().localScale.x > 0.99f) break;
        }
        frames(20);
        device.RequestSavePNG((out / "fx_demon.png").string());
        frames(1);
    }
    // The engine stops before the store is flushed and closed, so a preference written during
    // shutdown would still be kept.
    engine::Engine::Shutdown();
    engine::PrefsStore::Flush();
    engine::PrefsStore::Close();
    return 0;
}
