/*
 * Builds the summon's objects in code and joins their components by passing each one's links to
 * Wire. Build runs in order of dependence: the minigame layer comes first, because the demon's
 * animator takes its manager, and the player's animation then takes both. A rune template holds
 * only a function and the rune's data; its objects come into being when it is instantiated. A
 * failed animator controller or sparks effect is logged and building goes on, whereas an exception
 * from the rune catalogue leaves Build.
 */
#include "scenes/SummonBuilder.h"

#include "combat/characters/Player.h"
#include "combat_ui/CameraEffects.h"
#include "combat_ui/animation/PlayerAnimation.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "util/PingPongHue.h"
#include "util/PingPongParticleHue.h"
#include "engine/render/SpriteRenderer.h"
#include "hand/HandManager.h"
#include "scenes/Ui.h"
#include "summon/DrawRuneTouch.h"
#include "summon/LineRendererSmoother.h"
#include "summon/MinigameManager.h"
#include "summon/MinigameTextAnimations.h"
#include "summon/RuneCatalogue.h"
#include "summon/RuneMinigame.h"
#include "summon/RuneVertex.h"
#include "summon/ScreenPixelSpace.h"
#include "summon/SummonAnimator.h"

namespace Quorvane::Scenes {

using namespace engine;
using Minigame::RuneCatalogue;
using Minigame::RuneData;

namespace {

constexpr Color TrailGold{1.f, 0.82f, 0.5f, 1.f}; // #ffd180: bright enough to dim visibly
constexpr int MinigameSortingOrder = 50;          // above the fight's screens, below the app overlay

// The burst of a hit vertex, kept as data so its look can be tuned without a build.
void GiveSparks(ParticleSystem& ps)
{
    // An effect that can't be loaded is logged and the rune is still built; a null result is
    // passed over without a message.
    try {
        if (auto desc = ParticleTemplates::Load("rune_hit")) desc->ApplyTo(ps);
    } catch (const std::exception& e) {
        Log::Error(std::string("The rune's sparks: ") + e.what());
    }
    // Set after ApplyTo so that they win over the effect's own values: the burst must wait for a
    // hit and end by itself.
    ps.main.playOnAwake = false;
    ps.main.looping = false;
}

// The rune's prompt, "Draw that Rune!", in canvas units.
constexpr float PromptThatWidth = 250.f, PromptSpace = 30.f;
constexpr Vec2 PromptSideSize{360.f, 130.f};
// The centre of a side box: 125 + 30 + 180 = 335 units from the middle. Its inner edge is then at
// 335 - 180 = 155, which is 30 beyond the middle box's edge at 125.
constexpr float PromptSideX = 0.5f * PromptThatWidth + PromptSpace + 0.5f * PromptSideSize.x;

// Makes a bold caption hung from the middle of the canvas's top edge, so a negative y in pos moves
// it down. Only the label is switched off, not its object, so showing it later takes no more than
// SetEnabled on the returned pointer.
Label* Caption(const std::string& name, GameObject* parent, const std::string& text, Vec2 pos, Vec2 size,
               float fontSize, Color color, TextAnchor align = TextAnchor::MiddleCenter)
{
    Label* l = MakeLabel(name, parent, text, {0.5f, 1.f}, pos, size, fontSize, color, true, align);
    l->SetEnabled(false);
    return l;
}

} // namespace

// The rune may be null: the template is then named "Rune Rune" and makes a root and a trail with
// no vertices. The lambda keeps its own shared_ptr, so the rune's data lives as long as the
// template does, however late it is instantiated.
Template SummonBuilder::RuneTemplate(std::shared_ptr<const RuneData> rune)
{
    const std::string name = (rune && !rune->Name.empty() ? rune->Name : std::string("Rune")) + " Rune";
    return Template{name, [rune](GameObject& root) {
                        auto* rect = root.AddComponent<RectTransform>();
                        rect->sizeDelta = {800.f, 800.f};
                        auto* line = root.AddComponent<LineRenderer>();
                        // LineRendererSmoother reads this line in its Start: startColor becomes
                        // the base colour of the entire trail, and the cap count is handed on to
                        // later pieces.
                        line->startColor = TrailGold;
                        line->endColor = TrailGold;
                        line->numCapVertices = 6;
                        auto* trail = root.AddComponent<Minigame::LineRendererSmoother>();
                        trail->Wire({Template{"Rune Trail Piece", [](GameObject& g) {
                                         auto* piece = g.AddComponent<LineRenderer>();
                                         piece->numCapVertices = 6;
                                     }}});
                        auto* minigame = root.AddComponent<RuneMinigame>();
                        RuneMinigame::Links links{.Trail = trail};
                        for (size_t i = 0; rune && i < rune->Vertices.size(); ++i) {
                            const Minigame::RuneVertexData& data = rune->Vertices[i];
                            const float size = rune->VertexSize;
                            GameObject* g = CreateUIObject("Vertex " + std::to_string(i), &root, {0.5f, 0.5f},
                                                           {0.5f, 0.5f}, data.Position, {size, size});
                            auto* image = g->AddComponent<Image>();
                            image->sprite = Sprite("svg/ui/rune_vertex.svg");
                            image->raycastTarget = false;
                            image->color = Color::White().WithAlpha(0.f);
                            auto* touch = g->AddComponent<CircleCollider2D>();
                            touch->isTrigger = true;
                            // Slightly smaller than the picture: a size of 100 gives a radius of
                            // 45 against a half width of 50.
                            touch->radius = size * 0.45f;
                            touch->SetEnabled(false); // untouchable until its Attack phase
                            GameObject* sparksObject = GameObject::Create("Sparks", g);
                            auto* sparks = sparksObject->AddComponent<ParticleSystem>();
                            GiveSparks(*sparks);
                            // The rune shimmers: each hit's sparks come out gold or violet by turns.
                            sparksObject->AddComponent<Util::PingPongParticleHue>()->Wire(
                                {sparks, {Color::Hex(0xFFD27FFF), Color::Hex(0xC58BFFFF), 0.8f, true}});
                            auto* vertex = g->AddComponent<Minigame::RuneVertex>();
                            vertex->Wire({image, touch, sparks, data.Delay, data.Envelope});
                            g->transform().localScale = {0.f, 0.f, 0.f};
                            links.Vertices.emplace_back(vertex);
                        }
                        minigame->Wire(std::move(links));
                    }};
}

// The manager's object and the canvas are siblings under parent, so switching the canvas off at
// the end leaves the manager itself active.
MinigameManager* SummonBuilder::BuildMinigameLayer(GameObject* parent, MinigameManager::RuneSet runes)
{
    MinigameManager::Links links;
    links.Runes = std::move(runes);
    GameObject* managerObject = GameObject::Create("Minigame Manager", parent);
    auto* manager = managerObject->AddComponent<MinigameManager>();

    GameObject* canvasObject = MakeCanvas(MinigameLayerName, MinigameSortingOrder, parent);
    auto* canvas = canvasObject->GetComponent<Canvas>();
    links.Canvas = canvas;

    // The backdrop dims the fight while the rune plays; it is switched on by each play.
    GameObject* backdrop = MakeFullImage("Minigame Backdrop", canvasObject, "", Palette::Ink.WithAlpha(0.f));
    auto* backdropImage = backdrop->GetComponent<Image>();
    backdropImage->raycastTarget = true; // nothing behind the rune is pressed while it plays
    backdropImage->SetEnabled(false);
    links.Backdrop = backdropImage;

    // A square of 800 units centred 50 below the middle reaches from -450 to 350. On a canvas 1080
    // high that leaves 190 units above it for the captions and 90 below.
    GameObject* area = CreateUIObject("Rune Area", canvasObject, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, RuneAreaY},
                                      {RuneAreaHeight, RuneAreaHeight});
    links.RuneArea = area->GetComponent<RectTransform>();

    auto* captions = canvasObject->AddComponent<MinigameTextAnimations>();
    captions->Wire({
        // The outer words lean on the middle one, whose box is just wider than it, so the two gaps
        // stay a word space wide and alike at every text size (a larger "that" shrinks into its box).
        .Draw = Caption("Prompt Draw", canvasObject, "Draw", {-PromptSideX, -95.f}, PromptSideSize, 104.f,
                        Palette::Cream, TextAnchor::MiddleRight),
        .That = Caption("Prompt That", canvasObject, "that", {0.f, -95.f}, {PromptThatWidth, 130.f}, 104.f,
                        Palette::Cream),
        .Rune = Caption("Prompt Rune", canvasObject, "Rune!", {PromptSideX, -95.f}, PromptSideSize, 104.f,
                        Palette::Apricot, TextAnchor::MiddleLeft),
        .Results = Caption("Minigame Result", canvasObject, "", {0.f, -120.f}, {1200.f, 170.f}, 140.f,
                           Palette::Apricot),
    });
    links.Captions = captions;

    // The follower's anchored position is in screen pixels about the centre.
    GameObject* pixels = CreateUIObject("Touch Space", canvasObject, {0.f, 0.f}, {1.f, 1.f}, {0.f, 0.f}, {0.f, 0.f});
    pixels->AddComponent<Minigame::ScreenPixelSpace>();
    GameObject* finger = CreateUIObject(FingerName, pixels, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, 0.f}, {90.f, 90.f});
    finger->tag = Minigame::RuneVertex::FingerTag;
    auto* fingerImage = finger->AddComponent<Image>();
    fingerImage->sprite = Sprite("svg/fx/dot.svg");
    fingerImage->color = Palette::Cream.WithAlpha(0.55f);
    fingerImage->raycastTarget = false;
    // DrawRuneTouch switches the image and the collider on while a touch lasts and off again after
    // it, so both start off here.
    fingerImage->SetEnabled(false);
    auto* fingerTouch = finger->AddComponent<CircleCollider2D>();
    fingerTouch->isTrigger = true;
    fingerTouch->radius = 30.f;
    fingerTouch->SetEnabled(false);
    // Its Start looks up the RectTransform, collider and image on this same object, so they have
    // to stay together on it.
    auto* follower = finger->AddComponent<DrawRuneTouch>();
    follower->Wire({.ShowFingerTouch = true});

    canvasObject->SetActive(false);
    manager->Wire(std::move(links));
    return manager;
}

Combat::SummonAnimator* SummonBuilder::BuildDemon(const SummonLinks& links, MinigameManager* minigame)
{
    // The anchor places the demon; the animator owns the pose of the demon object below it.
    GameObject* anchor = GameObject::Create("Demon Anchor", links.Parent);
    // This position is local to links.Parent, so it equals the world position only when the parent
    // is absent or sits unturned and unscaled at the origin.
    anchor->transform().localPosition = links.DemonPosition;
    GameObject* demon = GameObject::Create(DemonName, anchor);
    auto* renderer = demon->AddComponent<SpriteRenderer>();
    renderer->sortingLayerName = "Characters";
    renderer->sortingOrder = -2; // behind the player it stands by
    renderer->size = {links.DemonSize, links.DemonSize};
    renderer->color = Color::White().WithAlpha(0.f);
    // Scale zero hides the aura too, which alpha alone would not, since the halo has a colour of
    // its own.
    demon->transform().localScale = {0.f, 0.f, 1.f};
    // The demon's iridescence: a halo behind it, cycling violet to teal. It is its own sprite because
    // the animator fades the demon's colour, and the cycle would overwrite that fade; as a child it
    // grows, turns and vanishes with the demon's scale.
    {
        GameObject* aura = GameObject::Create("Demon Aura", demon);
        auto* halo = aura->AddComponent<SpriteRenderer>();
        halo->sprite = Sprite("svg/fx/aura.svg");
        halo->sortingLayerName = "Characters";
        halo->sortingOrder = -3;
        // With the default DemonSize of 3.4 the halo is 4.42 across and reaches 0.51 past the
        // demon's box on each side.
        halo->size = {links.DemonSize * 1.3f, links.DemonSize * 1.3f};
        aura->AddComponent<Util::PingPongHue>()->Wire(
            {.Sprites = {halo}, .Colours = {Color::Hex(0xC58BFFFF), Color::Hex(0x5FE3D0FF), 1.5f, false}});
    }
    auto* animator = demon->AddComponent<Animator>();
    // Only an AnimatorError is caught. The animator is still passed to Wire after such a failure,
    // so SummonAnimator gets a valid pointer either way.
    try {
        animator->LoadController("demon");
    } catch (const AnimatorError& e) {
        Log::Error(e.what());
    }
    auto* summon = demon->AddComponent<Combat::SummonAnimator>();
    Combat::SummonPictures pictures =
        links.DemonPictures ? *links.DemonPictures
                            : Combat::SummonPictures{{Sprite("svg/demons/style.svg"), Sprite("svg/demons/style_action.svg")},
                                                     {Sprite("svg/demons/lush.svg"), Sprite("svg/demons/lush_action.svg")},
                                                     {Sprite("svg/demons/dye.svg"), Sprite("svg/demons/dye_action.svg")}};
    summon->Wire({links.Hand, minigame, animator, links.Player, renderer, std::move(pictures)});
    return summon;
}

// The layer and the demon are made on every call, so a second call would make a second set. The
// player's and the camera's parts are handled only when their links are given; without a camera,
// CameraEffects stays null in the result.
SummonParts SummonBuilder::Build(const SummonLinks& links)
{
    SummonParts parts;
    // All three runes are loaded before BuildMinigameLayer is entered, so an exception from the
    // catalogue leaves no half-built layer behind.
    parts.Minigame = BuildMinigameLayer(links.Parent, {RuneTemplate(RuneCatalogue::Load(RuneCatalogue::Scissors)),
                                                       RuneTemplate(RuneCatalogue::Load(RuneCatalogue::Comb)),
                                                       RuneTemplate(RuneCatalogue::Load(RuneCatalogue::Dye))});
    parts.MinigameLayer = parts.Minigame->Layer();
    parts.Demon = BuildDemon(links, parts.Minigame);

    if (auto* anim = links.PlayerAnimation) {
        Animator* body = nullptr;
        // An Animator already on the body is reused, and the controller is loaded in either case.
        // Without a PlayerBody the animation is wired with a null body.
        if (links.PlayerBody) {
            body = links.PlayerBody->GetComponent<Animator>();
            if (!body) body = links.PlayerBody->AddComponent<Animator>();
            try {
                body->LoadController("player");
            } catch (const AnimatorError& e) {
                Log::Error(e.what());
            }
        }
        anim->Wire({links.Hand, parts.Demon, parts.Minigame, body});
    }

    if (links.Camera) {
        auto* effects = links.Camera->GetComponent<Combat::CameraEffects>();
        if (!effects) effects = links.Camera->AddComponent<Combat::CameraEffects>();
        GameObject* handObject = links.HandObject ? links.HandObject
                                                  : (links.Hand ? links.Hand->gameObject() : nullptr);
        // The hand slides down out of the way while the camera closes in on the demon's entrance.
        const bool handIsUi = handObject && handObject->transform().rect();
        // The hand's present height is the base of its target, so the hand must be in place before
        // Build runs. A UI hand moves in canvas units and a sprite in world units: 420 of 1080 and
        // 4.2 of 10.8 are the same share of the reference height, about 39 percent.
        const float handY = handObject ? Combat::CameraEffects::HandY(*handObject) : 0.f;
        // The target is relative to the scale found now: a background at 2 grows to 2.24, with z
        // left alone. A later change of its resting scale would not reach the target.
        const Vec3 bgScale = links.Background ? links.Background->transform().localScale : Vec3::One();
        effects->Wire({.Background = links.Background,
                       .Hand = handObject,
                       .ZoomInDuration = 0.6f,
                       .ZoomOutDuration = 0.6f,
                       .CameraZoomAmount = -0.9f,
                       .HandYPosTarget = handY - (handIsUi ? 420.f : 4.2f),
                       .BackgroundScaleTarget = {bgScale.x * 1.12f, bgScale.y * 1.12f, bgScale.z}});
        parts.CameraEffects = effects;
    }
    return parts;
}

} // namespace Quorvane::Scenes
