// Plays a fight through the real executable the way a player does: with the pointer only. Each
// round reruns the whole --input script so far on a fresh data directory (with a fixed --seed the
// game replays identically), reads the state it dumps, and appends the next move: drag an
// affordable attack card from the hand above the play line, or tap the end-turn button, or, once the
// fight is won, take the first card of the draft.
#pragma once
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "../support/Program.h"

namespace fight_script {

struct CardInfo {
    int cost = 0;
    int attack = 0;
};

// Card name → cost and total attack, from the game's own catalogue.
inline std::map<std::string, CardInfo> LoadCards()
{
    std::map<std::string, CardInfo> out;
    std::ifstream f(std::string(QUORVANE_ASSETS) + "/cards.json");
    nlohmann::json j = nlohmann::json::parse(f, nullptr, false);
    if (!j.is_object()) return out;
    for (const auto& c : j["cards"]) {
        CardInfo info;
        info.cost = c.value("Cost", 0);
        for (const auto& e : c["EffectList"])
            if (e.value("Type", "") == "Attack") info.attack += e.value("Amount", 0);
        out[c.value("Name", "")] = info;
    }
    return out;
}

struct Clickable {
    std::string name;
    float x = 0, y = 0, w = 0, h = 0; // pixels, origin top-left
    bool interactable = false;
};

inline std::vector<Clickable> Clickables(const nlohmann::json& state)
{
    std::vector<Clickable> out;
    if (!state.contains("ui")) return out;
    for (const auto& c : state["ui"]["clickable"])
        out.push_back({c["name"], c["rect"][0], c["rect"][1], c["rect"][2], c["rect"][3], c["interactable"]});
    return out;
}

inline const Clickable* Find(const std::vector<Clickable>& all, const std::string& name)
{
    for (const auto& c : all)
        if (c.name == name) return &c;
    return nullptr;
}

class ScriptedFight {
public:
    enum class Goal { Win, Lose };

    // `prefix` gets the game into the fight; `fightStarts` is a time by which it has loaded.
    ScriptedFight(std::vector<std::string> args, std::string prefix, double fightStarts, Goal goal, float width = 1920,
                  float height = 1080)
        : _args(std::move(args)), _script(std::move(prefix)), _t(fightStarts), _goal(goal), _w(width), _h(height),
          _cards(LoadCards())
    {
    }

    // Waits (up to 10 s) for the fight, then plays until the game has left it; returns the state
    // then. Null when the fight never began or never ended within `rounds`. Can be called again for
    // the next fight once the script has got there.
    nlohmann::json Play(int rounds = 80)
    {
        bool inFight = false;
        const double giveUp = _t + 10.0;
        for (int round = 0; round < rounds; ++round) {
            _state = Run(_t);
            if (!_state.is_object()) return nullptr;
            if (_state["state"] == "Combat") {
                inFight = true;
            } else if (inFight) {
                return _state;
            } else if (_t > giveUp) {
                return nullptr;
            } else {
                Wait(0.5);
                continue;
            }
            NextMove();
        }
        return nullptr;
    }
    void SetGoal(Goal goal) { _goal = goal; }

    // Runs the script so far for `seconds` of game time.
    nlohmann::json Run(double seconds, const std::vector<std::string>& extra = {})
    {
        const std::string input = WriteTempFile("fight-script.txt", _script);
        std::vector<std::string> args = _args;
        char size[32];
        std::snprintf(size, sizeof size, "%.0fx%.0f", _w, _h);
        char secs[32];
        std::snprintf(secs, sizeof secs, "%.3f", seconds);
        for (const std::string& a : {std::string("--headless"), std::string("--size"), std::string(size),
                                     std::string("--data-dir"), FreshDataDir(), std::string("--input"), input,
                                     std::string("--seconds"), std::string(secs), std::string("--dump-state")})
            args.push_back(a);
        for (const auto& e : extra) args.push_back(e);
        _last = RunProgram(args);
        return _last.State();
    }

    const std::string& Script() const { return _script; }
    double Time() const { return _t; }
    const ProgramResult& Last() const { return _last; }
    int CardsPlayed() const { return _cardsPlayed; }
    int TurnsEnded() const { return _turnsEnded; }
    // The time at which the script would do its next thing.
    void Wait(double seconds) { _t += seconds; }
    void Append(const std::string& verbAndArgs)
    {
        char at[32];
        std::snprintf(at, sizeof at, "%.3f ", _t + 0.05);
        _script += at + verbAndArgs + "\n";
    }

private:
    void NextMove()
    {
        const auto ui = Clickables(_state);
        // After the win: the draft's first card, then its confirmation.
        if (const Clickable* confirm = Find(ui, "Confirm Card Button"); confirm && confirm->interactable) {
            Append("tap-object Confirm Card Button");
            Wait(1.0);
            return;
        }
        if (const Clickable* offer = Find(ui, "Draft Card Left"); offer && offer->interactable) {
            Append("tap-object Draft Card Left");
            Wait(0.5);
            return;
        }
        // After a loss: back to the main menu.
        if (const Clickable* menu = Find(ui, "Main Menu Button"); menu && menu->interactable) {
            Append("tap-object Main Menu Button");
            Wait(1.0);
            return;
        }
        const nlohmann::json& combat = _state["combat"];
        if (!combat.is_object() || combat.value("phase", "") != "Play") {
            Wait(0.75);
            return;
        }
        if (_goal == Goal::Win) {
            std::vector<Clickable> hand;
            for (const auto& c : ui)
                if (c.name == "Hit Area") hand.push_back(c);
            std::sort(hand.begin(), hand.end(), [](const Clickable& a, const Clickable& b) { return a.x < b.x; });
            const auto& names = combat["hand"];
            const int mana = combat["player"].value("mana", 0);
            if (hand.size() == names.size()) {
                int best = -1;
                for (size_t i = 0; i < names.size(); ++i) {
                    const auto it = _cards.find(names[i].get<std::string>());
                    if (it == _cards.end() || it->second.attack <= 0 || it->second.cost > mana) continue;
                    if (best < 0 || it->second.attack > _cards[names[static_cast<size_t>(best)]].attack)
                        best = static_cast<int>(i);
                }
                if (best >= 0) {
                    const Clickable& card = hand[static_cast<size_t>(best)];
                    char drag[128];
                    std::snprintf(drag, sizeof drag, "drag %.4f %.4f %.4f %.4f 0.4", (card.x + card.w / 2) / _w,
                                  (card.y + card.h / 2) / _h, (card.x + card.w / 2) / _w, 0.3);
                    Append(drag);
                    ++_cardsPlayed;
                    Wait(2.5);
                    return;
                }
            }
        }
        if (const Clickable* button = Find(ui, "End Turn Button"); button && button->interactable) {
            Append("tap-object End Turn Button");
            ++_turnsEnded;
            // The enemy's turn and the next upkeep take a few seconds whatever the goal.
            Wait(_goal == Goal::Lose ? 4.0 : 2.0);
            return;
        }
        Wait(0.5);
    }

    std::vector<std::string> _args;
    std::string _script;
    double _t;
    Goal _goal;
    float _w, _h;
    std::map<std::string, CardInfo> _cards;
    nlohmann::json _state;
    ProgramResult _last;
    int _cardsPlayed = 0;
    int _turnsEnded = 0;
};

} // namespace fight_script
