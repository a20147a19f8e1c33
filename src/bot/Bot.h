// The bot (--bot): plays whole runs through the ordinary pointer path — it taps buttons, drags
// cards above the play line and traces runes at a given accuracy, as a player would — and reports
// what happened. It is our end-to-end test of the whole game and our balance tool.
#pragma once
#include <deque>
#include <map>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "bot/BotJudgement.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/input/Input.h"

namespace Quorvane {
class MinigameManager;
namespace Combat {
class TurnSystem;
namespace CharacterSystem {
class Player;
}
} // namespace Combat
namespace Deck::Card {
class HandManager;
}
} // namespace Quorvane

namespace Quorvane::Bot {

struct BotOptions {
    int runs = 1;
    int difficulty = 0;
    double accuracy = 0.9; // share of rune targets the bot traces
    unsigned long long seed = 1;
    double maxSecondsPerRun = 3600; // game clock; a run that takes longer counts as stuck
};

class Bot {
public:
    explicit Bot(BotOptions options);
    // Once per frame, before the engine's frame, with the clock value that frame will reach.
    void Feed(double now);
    bool Done() const { return _done; }
    // The report: runs, wins, losses (also by day), fights won per run, turns per fight, health at the
    // start of each fight, per-card offers, picks and wins, scores, frames per second.
    nlohmann::json Report(long frames, double cpuSeconds) const;

private:
    void Decide(double now);
    void InMenu(double now);
    void InCalendar(double now);
    void InCombat(double now);
    bool Trace(double now);
    bool PlayACard(double now);
    // The run's deck and health as the drafts weigh them.
    DeckView DeckOfTheRun() const;
    void Observe();
    void EndRun(bool won, int score);
    void FightEnded();

    // Pointer gestures, queued with the clock times at which they happen.
    void Tap(engine::Vec2 screen, double now);
    bool TapObject(engine::GameObject* g, double now);
    bool TapButtonNamed(const char* name, double now);
    void Drag(engine::Vec2 from, engine::Vec2 to, double now, double duration);
    void Push(double at, engine::Input::Event::Kind kind, engine::Vec2 where);

    // Lookups, kept while the scene's objects stay as they were (engine::HierarchyVersion): one
    // walk of the scene answers every name the bot asks for, and the game's singletons are found
    // once per change instead of once per frame.
    engine::GameObject* Named(const char* name);
    template <class T> struct Kept {
        std::uint64_t version = 0;
        T* found = nullptr;
    };
    template <class T> T* Single(Kept<T>& kept);
    std::vector<std::pair<std::string_view, engine::GameObject*>> _named;
    std::uint64_t _namedVersion = 0;
    Kept<Combat::TurnSystem> _turns;
    Kept<MinigameManager> _minigames;
    Kept<Deck::Card::HandManager> _hand;
    Kept<Combat::CharacterSystem::Player> _player;

    BotOptions _o;
    std::mt19937_64 _rng;
    std::deque<std::pair<double, engine::Input::Event>> _queue;
    double _busyUntil = 0;
    bool _done = false;

    // Tracing
    bool _tracing = false;
    int _traceTarget = -1;
    std::vector<int> _skipVertex; // per vertex of the current rune: 1 skip, 0 trace, -1 undecided
    const void* _traceRune = nullptr;

    // What the bot has seen.
    int _state = -1;            // last game state
    bool _inRun = false;
    double _runStart = 0;
    int _fightsWonThisRun = 0;
    int _turnsAtFightStart = 0;
    int _lastTurns = 0, _lastManaUsed = 0, _lastCards = 0;
    bool _fightOpen = false;
    bool _victorySeen = false;
    bool _difficultyChosen = false;
    bool _abandoning = false; // leaving a stuck run through the settings panel
    // Cards this turn that did not leave the hand when dragged up (the bot then tries others).
    // Held as references that die with their card: a bare address could be taken over by a card
    // drawn later, which would then be skipped depending on where the allocator put it.
    int _attemptTurn = -1;
    engine::Ref<engine::GameObject> _lastAttempt;
    int _lastHandSize = -1, _lastMana = -1;
    std::vector<engine::Ref<engine::GameObject>> _refused;
    // The card the bot waits to reach (still flying into the hand), and since when.
    static constexpr double MaxWaitForACard = 1.5;
    engine::Ref<engine::GameObject> _waitingFor;
    double _waitingSince = 0;

    // Results.
    int _runsDone = 0, _wins = 0, _losses = 0, _stuck = 0;
    std::vector<int> _fightsWonPerRun;
    std::vector<int> _turnsPerFight;
    // Fights that took more turns than a fight should: run, fight (over the whole report) and turns.
    static constexpr int LongFightTurns = 30;
    nlohmann::json _longFights = nlohmann::json::array();
    std::vector<int> _scores;
    std::vector<int> _lossesByDay = std::vector<int>(5, 0); // index: the day of the lost fight − 1
    nlohmann::json _healthAtFightStart = nlohmann::json::array(); // {day, client, health, maximum} per fight
    // Per card name: how often a draft offered it and the bot took it, and how the runs that took
    // it ended.
    struct CardStats {
        int offered = 0, picked = 0, runsWith = 0, winsWith = 0;
    };
    std::map<std::string, CardStats> _cardStats;
    std::vector<std::string> _draftedThisRun;
    bool _offersCounted = false; // this fight's draft offers are counted
    std::string _chosenOffer;    // the offer tapped, taken when its confirm button is pressed
};

} // namespace Quorvane::Bot
