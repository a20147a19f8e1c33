#include "bot/Bot.h"

#include "bot/BotJudgement.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "combat/CombatManager.h"
#include "combat/TurnSystem.h"
#include "combat/characters/Enemy.h"
#include "combat/characters/Player.h"
#include "combat/status/AStatus.h"
#include "combat_ui/FirstFightGuide.h"
#include "core/GameManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UI.h"
#include "hand/CardFormatter.h"
#include "hand/DisplayCard.h"
#include "hand/DisplayDeckManager.h"
#include "hand/HandManager.h"
#include "progression/DraftCard.h"
#include "progression/ProgressionSystem.h"
#include "scenes/CalendarScene.h"
#include "scenes/CombatScene.h"
#include "scenes/MenuScene.h"
#include "summon/MinigameManager.h"
#include "summon/RuneMinigame.h"
#include "summon/RuneVertex.h"
#include "progression/RunScore.h"

namespace Quorvane::Bot {

using engine::GameObject;
using engine::Input;
using engine::Vec2;
using K = engine::Input::Event::Kind;
using GS = Core::GameManager::GameState;
using Progression::ProgressionSystem;

namespace {
bool InHand(const Deck::Card::HandManager& hand, const engine::GameObject* card)
{
    const auto views = hand.CardViews();
    return std::any_of(views.begin(), views.end(), [&](auto* v) { return v && v->gameObject() == card; });
}
} // namespace

namespace {
// A pause between the bot's decisions: it lets animations start, as a player's eye would.
constexpr double Think = 0.25;

bool Visible(GameObject* g) { return g && g->IsAlive() && g->activeInHierarchy() && !g->IsPendingDestroy(); }

Vec2 ScreenOf(GameObject* g)
{
    if (auto* r = g->transform().rect()) return r->ScreenCenter();
    if (auto* cam = engine::Camera::main()) return cam->WorldToScreenPoint(g->transform().position().xy());
    return {0, 0};
}

// The area of a card that answers the pointer. The card itself has no rectangle (its canvas, a
// child, has one), so its own place is only the point it pivots on, near its lower edge.
engine::RectTransform* HitRect(GameObject* card)
{
    for (GameObject* canvas : card->transform().children()) {
        for (GameObject* part : canvas->transform().children())
            if (auto* image = part->GetComponent<engine::Image>(); image && image->raycastTarget && part->transform().rect())
                return part->transform().rect();
        if (canvas->transform().rect()) return canvas->transform().rect();
    }
    return nullptr;
}

// What a finger would reach there: nothing (a fade, a panel) lies on top of it.
bool Reachable(GameObject* g)
{
    if (!Visible(g)) return false;
    for (GameObject* t = engine::EventSystem::RaycastTop(ScreenOf(g)); t; t = t->transform().parent())
        if (t == g) return true;
    return false;
}

engine::Button* UsableButton(GameObject* g)
{
    if (!Visible(g)) return nullptr;
    auto* b = g->GetComponent<engine::Button>();
    return b && b->IsInteractable() ? b : nullptr;
}

// Every name the bot looks for; one walk of the scene finds the first object of each.
const char* const LookedFor[] = {
    Scenes::MenuScene::AbandonRunButtonName,      Scenes::MenuScene::GoToMenuButtonName,
    Scenes::MenuScene::GearName,                  Scenes::MenuScene::NewRunButtonName,
    Scenes::MenuScene::RemoveCardButtonName,      Scenes::CalendarScene::ConfirmPoseButtonName,
    Scenes::CalendarScene::GoToWorkButtonName,    Scenes::CombatScene::ContinueButtonName,
    Scenes::CombatScene::MainMenuButtonName,      Scenes::CombatScene::ConfirmCardButtonName,
    Scenes::CombatScene::EndTurnButtonName,       Scenes::CombatScene::DraftCardNames[0],
    Scenes::CombatScene::DraftCardNames[1],       Scenes::CombatScene::DraftCardNames[2],
};
} // namespace

GameObject* Bot::Named(const char* name)
{
    if (_namedVersion != engine::HierarchyVersion()) {
        _namedVersion = engine::HierarchyVersion();
        _named.clear();
        for (const char* n : LookedFor) _named.push_back({n, nullptr});
        size_t left = _named.size();
        engine::ForEachObject([&](GameObject& g) {
            if (left == 0) return;
            for (auto& [n, found] : _named)
                if (!found && std::string_view(g.name) == n) {
                    found = &g;
                    --left;
                }
        });
    }
    for (auto& [n, found] : _named)
        if (n == name) return found;
    return engine::FindObjectByName(name); // a name missing from the list above: asked as before
}

template <class T> T* Bot::Single(Kept<T>& kept)
{
    if (kept.version != engine::HierarchyVersion()) {
        kept.version = engine::HierarchyVersion();
        kept.found = engine::FindObjectOfType<T>();
    }
    return kept.found;
}

Bot::Bot(BotOptions options) : _o(options), _rng(options.seed * 2654435761ULL + 17) {}
// _runStart also times the stretches between runs, so a menu that never answers ends the bot too.

// The bot plays as a finger does: a lifted finger leaves nothing hovered.
void Bot::Push(double at, K kind, Vec2 where)
{
    _queue.push_back({at, Input::Event{kind, where, engine::PointerButton::Left, true}});
}

void Bot::Tap(Vec2 p, double now)
{
    Push(now, K::Move, p);
    Push(now, K::Down, p);
    Push(now + 1.0 / 30, K::Up, p);
    _busyUntil = now + Think;
}

bool Bot::TapObject(GameObject* g, double now)
{
    if (!Reachable(g)) return false;
    Tap(ScreenOf(g), now);
    return true;
}

bool Bot::TapButtonNamed(const char* name, double now)
{
    GameObject* g = Named(name);
    if (!UsableButton(g)) return false;
    return TapObject(g, now);
}

void Bot::Drag(Vec2 from, Vec2 to, double now, double duration)
{
    // Come in from elsewhere, as a finger does: a card reacts to a press only once it is hovered.
    Vec2 screen = Input::ScreenSize();
    Push(now, K::Move, {screen.x * 0.5f, screen.y * 0.95f});
    const double frame = 1.0 / 30;
    Push(now + frame, K::Move, from);
    Push(now + 2 * frame, K::Down, from);
    const int steps = 8;
    for (int i = 1; i <= steps; ++i)
        Push(now + 2 * frame + duration * i / steps, K::Move, engine::Lerp(from, to, float(i) / steps));
    Push(now + 3 * frame + duration, K::Up, to);
    _busyUntil = now + 3 * frame + duration + Think;
}

void Bot::Feed(double now)
{
    // Hand over the events that are due; the engine applies them in order this frame.
    while (!_queue.empty() && _queue.front().first <= now + 1e-9) {
        Input::Push(_queue.front().second);
        _queue.pop_front();
    }
    Observe();
    if (_done || !_queue.empty()) return;
    if (now - _runStart > _o.maxSecondsPerRun && !_abandoning) {
        // A run that makes no end is counted as stuck and left the way a player would leave it:
        // through the settings panel (abandon the run, or go to the menu).
        std::string where = "?";
        if (auto* gm = Core::GameManager::Instance.Get()) where = Core::GameManager::StateName(gm->State());
        if (auto* turns = Single(_turns))
            where += std::string(" / ") + Combat::TurnSystem::PhaseName(turns->Phase());
        engine::Log::Error("Bot: a run took longer than " + std::to_string(_o.maxSecondsPerRun) +
                           " s; counted as stuck (" + where + ") at " + std::to_string(now));
        ++_stuck;
        if (_inRun) EndRun(false, 0);
        _inRun = false;
        _abandoning = true;
    }
    if (_abandoning && now >= _busyUntil) {
        auto* gm = Core::GameManager::Instance.Get();
        if (!gm || gm->State() == GS::Menu) {
            _abandoning = false;
            _runStart = now;
            if (_runsDone >= _o.runs) _done = true;
            return;
        }
        if (TapButtonNamed(Scenes::MenuScene::ConfirmAbandonButtonName, now)) return;
        if (TapButtonNamed(Scenes::MenuScene::AbandonRunButtonName, now)) return;
        if (TapButtonNamed(Scenes::MenuScene::GoToMenuButtonName, now)) return;
        if (TapButtonNamed(Scenes::MenuScene::GearName, now)) return;
        _busyUntil = now + Think;
        return;
    }
    if (Trace(now)) return;
    if (now < _busyUntil) return;
    Decide(now);
}

void Bot::Observe()
{
    auto* gm = Core::GameManager::Instance.Get();
    auto* progression = ProgressionSystem::Instance.Get();
    if (!gm || !progression) return;
    const auto& run = progression->SaveState();
    if (run.Day > 0) {
        _lastTurns = run.TotalTurnNum;
        _lastManaUsed = run.TotalManaUsed;
        _lastCards = run.TotalCardsUsed;
    }
    const bool inCombat = gm->State() == GS::Combat && Single(_turns) != nullptr;
    if (inCombat && !_fightOpen) {
        _fightOpen = true;
        _victorySeen = false;
        _offersCounted = false;
        _chosenOffer.clear();
        _turnsAtFightStart = run.TotalTurnNum;
        // -1 in the record is full health.
        const auto client = progression->CurrentEnemy();
        _healthAtFightStart.push_back({{"day", run.Day},
                                       {"client", client ? client->AssetName : std::string()},
                                       {"health", run.RunHealth < 0 ? run.MaxHealth : run.RunHealth},
                                       {"maximum", run.MaxHealth}});
    }
    if (!inCombat && _fightOpen && gm->State() != GS::Combat) _fightOpen = false;
}

void Bot::EndRun(bool won, int score)
{
    ++_runsDone;
    if (won) {
        ++_wins;
        _scores.push_back(score);
    } else {
        ++_losses;
    }
    _fightsWonPerRun.push_back(_fightsWonThisRun);
    _fightsWonThisRun = 0;
    std::sort(_draftedThisRun.begin(), _draftedThisRun.end());
    _draftedThisRun.erase(std::unique(_draftedThisRun.begin(), _draftedThisRun.end()), _draftedThisRun.end());
    for (const std::string& name : _draftedThisRun) {
        ++_cardStats[name].runsWith;
        if (won) ++_cardStats[name].winsWith;
    }
    _draftedThisRun.clear();
}

void Bot::Decide(double now)
{
    auto* gm = Core::GameManager::Instance.Get();
    if (!gm) return;
    // A hint of the first-fight guide is read and tapped away, as a player would.
    if (TapButtonNamed(Combat::UI::FirstFightGuide::BubbleName, now)) return;
    switch (gm->State()) {
    case GS::Menu: InMenu(now); break;
    case GS::Calendar: InCalendar(now); break;
    case GS::Combat: InCombat(now); break;
    case GS::None: break;
    }
}

void Bot::InMenu(double now)
{
    if (_inRun) return; // still leaving the fight
    if (_runsDone >= _o.runs) {
        _done = true;
        return;
    }
    if (TapButtonNamed(Scenes::MenuScene::NewRunButtonName, now)) _runStart = now;
}

void Bot::InCalendar(double now)
{
    if (!_inRun) { // a final victory's continue leads into the next run through the calendar
        if (_runsDone >= _o.runs) {
            _done = true;
            return;
        }
        _inRun = true;
        _runStart = now;
        _fightsWonThisRun = 0;
        _difficultyChosen = false;
    }
    // The initial pose-card draft: set the difficulty, then take one of the pose cards.
    std::vector<Progression::DraftCard*> offers;
    for (auto* d : engine::FindObjectsOfType<Progression::DraftCard>())
        if (d->Card())
            if (auto* b = d->GetComponentInChildren<engine::Button>(); b && b->IsInteractable() && Reachable(b->gameObject()))
                offers.push_back(d);
    if (!offers.empty()) {
        if (!_difficultyChosen) {
            _difficultyChosen = true;
            for (auto* s : engine::FindObjectsOfType<engine::Slider>()) {
                if (!Reachable(s->gameObject()) || !s->gameObject()->transform().rect()) continue;
                Vec2 c[4];
                s->gameObject()->transform().rect()->GetScreenCorners(c);
                float span = s->maxValue - s->minValue;
                float f = span > 0 ? (static_cast<float>(_o.difficulty) - s->minValue) / span : 0.f;
                Vec2 left = engine::Lerp(c[0], c[1], 0.5f), right = engine::Lerp(c[3], c[2], 0.5f);
                Tap(engine::Lerp(left, right, std::clamp(f, 0.f, 1.f)), now);
                return;
            }
        }
        std::uniform_int_distribution<size_t> pick(0, offers.size() - 1);
        Progression::DraftCard* choice = offers[pick(_rng)];
        if (TapObject(choice->GetComponentInChildren<engine::Button>()->gameObject(), now)) return;
    }
    if (TapButtonNamed(Scenes::CalendarScene::ConfirmPoseButtonName, now)) return;
    TapButtonNamed(Scenes::CalendarScene::GoToWorkButtonName, now);
}

void Bot::InCombat(double now)
{
    auto* progression = ProgressionSystem::Instance.Get();

    // End screens.
    if (UsableButton(Named(Scenes::CombatScene::ContinueButtonName))) {
        if (!_victorySeen) {
            _victorySeen = true;
            ++_fightsWonThisRun;
            FightEnded();
            EndRun(true, Progression::RunScore(_lastManaUsed, _lastCards, _lastTurns));
            _inRun = false;
        }
        TapButtonNamed(Scenes::CombatScene::ContinueButtonName, now);
        return;
    }
    if (UsableButton(Named(Scenes::CombatScene::MainMenuButtonName))) {
        if (_inRun) {
            FightEnded();
            const int day = progression ? progression->SaveState().Day : 1;
            ++_lossesByDay[static_cast<size_t>(std::clamp(day, 1, 5) - 1)];
            EndRun(false, 0);
            _inRun = false;
        }
        TapButtonNamed(Scenes::CombatScene::MainMenuButtonName, now);
        return;
    }
    // The deck viewer asking for a card to remove: open a card, then remove it.
    if (progression && progression->RemovingCard) {
        if (TapButtonNamed(Scenes::MenuScene::RemoveCardButtonName, now)) return;
        // The card whose loss costs the deck least; any card when none is worth keeping less.
        std::vector<Deck::Card::DisplayCard*> cards;
        std::vector<const Deck::Card::CardScriptable*> shown;
        for (auto* c : engine::FindObjectsOfType<Deck::Card::DisplayCard>())
            if (Visible(c->gameObject())) {
                cards.push_back(c);
                shown.push_back(c->Card().get());
            }
        if (!cards.empty()) {
            const auto* weakest = CardToRemove(shown, DeckOfTheRun());
            size_t chosen = 0;
            for (size_t i = 0; i < shown.size(); ++i)
                if (shown[i] == weakest) chosen = i;
            TapObject(cards[chosen]->gameObject(), now);
            return;
        }
    }
    // Drafts: confirm a chosen card, else choose one.
    if (TapButtonNamed(Scenes::CombatScene::ConfirmCardButtonName, now)) {
        if (!_chosenOffer.empty()) {
            ++_cardStats[_chosenOffer].picked;
            _draftedThisRun.push_back(_chosenOffer);
            _chosenOffer.clear();
        }
        if (!_victorySeen) {
            _victorySeen = true;
            ++_fightsWonThisRun;
            FightEnded();
        }
        return;
    }
    std::vector<GameObject*> draft;
    for (const char* name : Scenes::CombatScene::DraftCardNames)
        if (GameObject* g = Named(name); UsableButton(g)) draft.push_back(g);
    if (!draft.empty()) {
        auto offered = [](GameObject* g) {
            auto* d = g->GetComponent<Progression::DraftCard>();
            return d && d->Card() ? d->Card()->Name : std::string();
        };
        if (!_offersCounted) {
            _offersCounted = true;
            for (GameObject* g : draft)
                if (const std::string name = offered(g); !name.empty()) ++_cardStats[name].offered;
        }
        // The deck-value rule: the offer that adds most to the deck the run holds.
        const DeckView deck = DeckOfTheRun();
        GameObject* offer = draft.front();
        double best = -1;
        for (GameObject* g : draft) {
            auto* d = g->GetComponent<Progression::DraftCard>();
            const double value = d && d->Card() ? DraftValue(*d->Card(), deck) : 0.0;
            if (value > best) {
                best = value;
                offer = g;
            }
        }
        _chosenOffer = offered(offer);
        // The offer's card view lies over its button: a finger taps the card all the same.
        if (std::getenv("QUORVANE_BOT_TRACE")) {
            std::string chain;
            for (GameObject* t = engine::EventSystem::RaycastTop(ScreenOf(offer)); t; t = t->transform().parent())
                chain += t->name + (t->activeInHierarchy() ? "" : "(off)") + " < ";
            std::fprintf(stderr, "bot %.2f offer %s top: %s\n", now, offer->name.c_str(), chain.c_str());
        }
        if (!TapObject(offer, now)) Tap(ScreenOf(offer), now);
        return;
    }
    auto* turns = Single(_turns);
    if (!turns || turns->Phase() != Combat::TurnSystem::TurnPhase::Play) return;
    if (PlayACard(now)) return;
    TapButtonNamed(Scenes::CombatScene::EndTurnButtonName, now);
}

DeckView Bot::DeckOfTheRun() const
{
    DeckView deck;
    auto* progression = ProgressionSystem::Instance.Get();
    if (!progression) return deck;
    for (const auto& card : progression->AllPlayerCards()) deck.cards.push_back(card.get());
    // The record keeps the health the fight began with until the next client is drawn; the player's
    // own figure is the health the fight just won left.
    const auto& run = progression->SaveState();
    int health = Combat::CharacterSystem::Player::RunHealth();
    if (health < 0) health = run.RunHealth < 0 ? run.MaxHealth : run.RunHealth;
    deck.healthShare = run.MaxHealth > 0 ? std::min(1.0, static_cast<double>(health) / run.MaxHealth) : 1.0;
    return deck;
}

bool Bot::PlayACard(double now)
{
    auto* hand = Single(_hand);
    auto* player = Single(_player);
    if (!hand || !player || hand->IsAnimationActive() || hand->IsCardSelected) return false;
    using Deck::Card::CardType;
    using Deck::Card::EffectType;
    // Wait for the fan to settle: a card still sliding home may lie over the one the bot means.
    for (auto* view : hand->CardViews())
        if (view && engine::TweenManager::IsTweening(view->gameObject())) return true;
    // A drag that changed nothing (the card is still there, the mana unspent) marks that card as
    // refused for the rest of the turn, so the bot never presses the same spot forever.
    const int turn = _lastTurns;
    const int handSize = static_cast<int>(hand->CardViews().size());
    if (turn != _attemptTurn) {
        _attemptTurn = turn;
        _refused.clear();
        _lastAttempt.Reset();
        _waitingFor.Reset();
    } else if (GameObject* tried = _lastAttempt.Get();
               tried && handSize == _lastHandSize && player->CurrentMana == _lastMana && InHand(*hand, tried)) {
        // Still in the hand with nothing spent: the drag was refused. (A free card that draws one
        // leaves the hand's size and the mana as they were, but it is gone from the hand.)
        _refused.push_back(_lastAttempt);
    }
    _lastAttempt.Reset();
    std::vector<Deck::Card::CardFormatter*> playable;
    for (auto* view : hand->CardViews())
        if (view && view->Info() && view->Info()->Cost <= player->CurrentMana && !view->Info()->EffectList.empty() &&
            std::none_of(_refused.begin(), _refused.end(),
                         [&](const engine::Ref<GameObject>& r) { return r.Get() == view->gameObject(); }))
            playable.push_back(view);
    if (playable.empty()) return false;
    // The turn as a player reads it: what would end the fight, the blow the intent announces, the
    // guard already coming and the statuses on both sides.
    FightView view;
    auto amount = [](const Combat::CharacterSystem::Character& c, EffectType t) {
        const auto* st = c.GetStatus(t);
        return st ? st->Amount() : 0;
    };
    auto* enemy = engine::FindObjectOfType<Combat::CharacterSystem::Enemy>();
    if (enemy) {
        view.enemyHealth = enemy->CurrentHealth();
        view.enemyGuard = enemy->CurrentDefense() + amount(*enemy, EffectType::Block);
        view.enemySpikes = amount(*enemy, EffectType::Spikes);
        view.enemyVulnerable = amount(*enemy, EffectType::Vulnerable) > 0;
        view.enemyWeak = amount(*enemy, EffectType::Weak) > 0;
        if (const auto next = enemy->NextAction())
            for (const auto& e : next->EffectList)
                if (e.Type == EffectType::Attack) {
                    view.incoming += e.Amount;
                    ++view.incomingHits;
                }
        if (view.enemyWeak) view.incoming = view.incoming * 3 / 4;
        if (amount(*player, EffectType::Vulnerable) > 0) view.incoming = view.incoming * 3 / 2;
    }
    view.playerHealth = player->CurrentHealth();
    view.playerMaximum = player->MaximumHealth();
    view.playerGuardSoon = player->CurrentDefense() + amount(*player, EffectType::Block);
    view.playerWeak = amount(*player, EffectType::Weak) > 0;
    for (EffectType t : {EffectType::Burn, EffectType::Paralysis, EffectType::Weak, EffectType::Vulnerable})
        view.harmfulOnPlayer += amount(*player, t);
    view.handSize = handSize;
    int attackInHand = 0;
    for (auto* v : playable) attackInHand += CardDamage(*v->Info(), view);
    auto score = [&](Deck::Card::CardFormatter* v) {
        const auto& c = *v->Info();
        EffectType first = c.EffectList.front().Type;
        // Summon a demon when none is present; never dismiss one.
        if (c.Type == CardType::Pose)
            return first == EffectType::Summon_None ? -10.0
                   : (player->SummonType() == EffectType::None || player->SummonType() == EffectType::Summon_None)
                       ? 30.0
                       : -5.0;
        FightView mine = view;
        mine.otherAttackInHand = attackInHand - CardDamage(c, view);
        const double value = PlayValue(c, mine);
        // Per mana, so that a turn's mana buys the most; a free card costs as half a mana.
        return value >= 1000 ? value : value / std::max(0.5, static_cast<double>(c.Cost));
    };
    std::stable_sort(playable.begin(), playable.end(),
                     [&](auto* a, auto* b) { return score(a) > score(b); });
    if (score(playable.front()) < 0.3) return false;
    // Cards of a fan overlap: press where this card, not its neighbour, is on top, and only where a
    // finger can: a card still flying into the hand from below the screen is waited for.
    GameObject* card = playable.front()->gameObject();
    Vec2 from = ScreenOf(card);
    if (auto* r = HitRect(card)) {
        Vec2 c[4];
        r->GetScreenCorners(c);
        const Vec2 screen = Input::ScreenSize();
        bool found = false;
        for (float v : {0.5f, 0.8f, 0.3f, 0.9f, 0.15f})
            for (float u : {0.5f, 0.2f, 0.8f, 0.1f, 0.9f}) {
                if (found) break;
                Vec2 p = engine::Lerp(engine::Lerp(c[0], c[3], u), engine::Lerp(c[1], c[2], u), v);
                if (p.x < 0 || p.y < 0 || p.x >= screen.x || p.y >= screen.y) continue;
                for (GameObject* t = engine::EventSystem::RaycastTop(p); t; t = t->transform().parent())
                    if (t == card) {
                        from = p;
                        found = true;
                        break;
                    }
            }
        if (!found) {
            // A card that cannot be reached for a while (covered for good) is given up this turn.
            if (_waitingFor.Get() != card) {
                _waitingFor = card;
                _waitingSince = now;
            } else if (now - _waitingSince > MaxWaitForACard) {
                _refused.push_back(_waitingFor);
                _waitingFor.Reset();
            }
            _busyUntil = now + Think;
            return true;
        }
        _waitingFor.Reset();
    }
    if (std::getenv("QUORVANE_BOT_TRACE"))
        std::fprintf(stderr, "bot %.2f drag %s from %.0f,%.0f top=%s\n", now, playable.front()->Info()->Name.c_str(),
                     from.x, from.y,
                     engine::EventSystem::RaycastTop(from) ? engine::EventSystem::RaycastTop(from)->name.c_str() : "-");
    Vec2 screen = Input::ScreenSize();
    _lastAttempt = playable.front()->gameObject();
    _lastHandSize = handSize;
    _lastMana = player->CurrentMana;
    Drag(from, {screen.x * 0.5f, screen.y * 0.72f}, now, 0.3);
    return true;
}

bool Bot::Trace(double now)
{
    auto* manager = Single(_minigames);
    RuneMinigame* rune = manager ? manager->CurrentMinigame() : nullptr;
    // A rune that cannot be seen (its layer hidden under an end screen) is not there for a finger.
    if (rune && (!manager->IsActive() || !Visible(rune->gameObject()))) rune = nullptr;
    if (!rune || rune->HasEnded()) {
        if (_tracing) {
            Push(now, K::Up, Input::PointerPosition());
            _tracing = false;
            _busyUntil = now + Think;
        }
        _traceRune = nullptr;
        // While the finished rune shows its result the layer still covers the fight.
        return rune != nullptr && manager->IsActive();
    }
    if (_traceRune != rune) {
        _traceRune = rune;
        _skipVertex.assign(rune->Vertices().size(), -1);
    }
    // Follow the earliest target that is showing and that this bot means to hit.
    std::uniform_real_distribution<double> coin(0.0, 1.0);
    int target = -1;
    const auto& vertices = rune->Vertices();
    for (size_t i = 0; i < vertices.size(); ++i) {
        auto* v = vertices[i].Get();
        if (!v || v->Done() || v->State() == Minigame::RuneVertex::EnvelopeState::None) continue;
        if (_skipVertex[i] < 0) _skipVertex[i] = coin(_rng) < _o.accuracy ? 0 : 1;
        if (_skipVertex[i] == 1) continue;
        target = static_cast<int>(i);
        break;
    }
    if (target < 0) return true;
    Vec2 p = ScreenOf(vertices[static_cast<size_t>(target)]->gameObject());
    if (!_tracing) {
        Push(now, K::Move, p);
        Push(now, K::Down, p);
        _tracing = true;
    } else {
        Push(now, K::Move, p);
    }
    return true;
}

void Bot::FightEnded()
{
    const int turns = _lastTurns - _turnsAtFightStart;
    _turnsPerFight.push_back(turns);
    // Run and fight count from 1; with the bot's seed they find the fight again.
    if (turns > LongFightTurns)
        _longFights.push_back({{"run", _runsDone + 1}, {"fight", static_cast<int>(_turnsPerFight.size())}, {"turns", turns}});
}

nlohmann::json Bot::Report(long frames, double cpuSeconds) const
{
    double wins = _runsDone > 0 ? static_cast<double>(_wins) / _runsDone : 0.0;
    nlohmann::json cards = nlohmann::json::object();
    for (const auto& [name, c] : _cardStats)
        cards[name] = {{"offered", c.offered}, {"picked", c.picked}, {"runsWith", c.runsWith}, {"winsWith", c.winsWith}};
    return {{"runs", _runsDone},
            {"wins", _wins},
            {"losses", _losses},
            {"stuck", _stuck},
            {"winRate", wins},
            {"difficulty", _o.difficulty},
            {"accuracy", _o.accuracy},
            {"fightsWonPerRun", _fightsWonPerRun},
            {"turnsPerFight", _turnsPerFight},
            {"lossesByDay", _lossesByDay},
            {"healthAtFightStart", _healthAtFightStart},
            {"cards", cards},
            {"seed", _o.seed},
            {"longFights", _longFights},
            {"scores", _scores},
            {"frames", frames},
            {"cpuSeconds", cpuSeconds},
            {"framesPerSecond", cpuSeconds > 0 ? frames / cpuSeconds : 0.0}};
}

} // namespace Quorvane::Bot
