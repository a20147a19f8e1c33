/*
 * Builds a report for each thing the player does and sends it down one path. The AnalyticsEvents
 * methods choose a name and parameters, the file-local helpers put the user identity in front, and
 * the AnalyticsClient methods fill an AnalyticsReport. All of them end in Deliver, which keeps the
 * report in memory, writes it to the log and then calls the listener if one is set. The kept
 * reports and the listener are static state shared by all callers. Events take their names from
 * __func__, so the method name is part of the data.
 */
#include "analytics/AnalyticsEvents.h"

#include <SDL.h>

#include <cstdio>
#include <random>

#include "analytics/AnalyticsLog.h"
#include "engine/core/Log.h"
#include "engine/services/PrefsStore.h"

namespace Quorvane {

using Quorvane::Deck::Card::EffectType;

namespace {

// Changing this key would leave a stored identifier unfound, and the device would be given a new
// one.
constexpr const char* DeviceIdKey = "DeviceId";

// The function-local static is built on first use, so a report made during another file's static
// initialisation still finds a constructed queue.
std::deque<AnalyticsReport>& Kept()
{
    static std::deque<AnalyticsReport> reports;
    return reports;
}

std::function<void(const AnalyticsReport&)>& Listener()
{
    static std::function<void(const AnalyticsReport&)> listener;
    return listener;
}

// Takes the report by value and moves it into the queue, so the later steps must read kept.back()
// and not the emptied parameter.
void Deliver(AnalyticsReport report)
{
    auto& kept = Kept();
    // Dropping the oldest before adding keeps the limit exact: with 256 held, one goes and the new
    // one makes 256 again.
    if (kept.size() >= AnalyticsClient::KeptReports) kept.pop_front();
    kept.push_back(std::move(report));
    AnalyticsLog::Write(kept.back());
    // The test is needed because calling an empty std::function throws.
    if (Listener()) Listener()(kept.back());
}

void DeliverEvent(AnalyticsReport::Kind kind, const std::string& name, std::vector<AnalyticsParameter> parameters)
{
    AnalyticsReport r;
    r.Type = kind;
    r.Name = name;
    r.Parameters = std::move(parameters);
    Deliver(std::move(r));
}

// Not the game's random generator: an identifier must not shift the shuffles of a seeded run.
std::string MakeDeviceId()
{
    std::random_device rd;
    std::string id;
    for (int i = 0; i < 4; ++i) {
        // Eight hex digits and the terminating zero. The %08x pads short values, so 0x1f becomes
        // "0000001f" and four parts give 32 characters.
        char part[9];
        std::snprintf(part, sizeof part, "%08x", static_cast<unsigned>(rd()));
        id += part;
    }
    return id;
}

// "User" first, then the event's own parameters.
std::vector<AnalyticsParameter> WithUser(std::vector<AnalyticsParameter> parameters)
{
    std::vector<AnalyticsParameter> all;
    all.reserve(parameters.size() + 1);
    all.push_back({"User", AnalyticsEvents::UserIdentity()});
    for (auto& p : parameters) all.push_back(std::move(p));
    return all;
}

// With no parameters given, the event carries "User" alone.
void Custom(const char* name, std::vector<AnalyticsParameter> parameters = {})
{
    auto all = WithUser(std::move(parameters));
    engine::Log::Info("gaming");
    AnalyticsClient::CustomEvent(name, std::move(all));
}

void Local(const char* name, std::vector<AnalyticsParameter> parameters)
{
    AnalyticsClient::LocalEvent(name, WithUser(std::move(parameters)));
}

// An int is none of the variant's own types, so the cast names the 64-bit alternative outright.
AnalyticsValue Int(int value) { return static_cast<std::int64_t>(value); }

} // namespace

// A linear search where the first match wins if a key occurs twice. The pointer leads into this
// report's own Parameters, so it must not outlive the report or a change to that list.
const AnalyticsValue* AnalyticsReport::Find(const std::string& key) const
{
    for (const auto& p : Parameters)
        if (p.Key == key) return &p.Value;
    return nullptr;
}

void AnalyticsClient::CustomEvent(const std::string& name, std::vector<AnalyticsParameter> parameters)
{
    DeliverEvent(AnalyticsReport::Kind::Custom, name, std::move(parameters));
}

void AnalyticsClient::LocalEvent(const std::string& name, std::vector<AnalyticsParameter> parameters)
{
    DeliverEvent(AnalyticsReport::Kind::Local, name, std::move(parameters));
}

// Fills the dedicated fields and leaves Parameters empty, so Find returns nullptr for any key on
// such a report.
void AnalyticsClient::ProgressionStart(const std::string& name, std::int64_t difficulty, const std::string& source)
{
    AnalyticsReport r;
    r.Type = AnalyticsReport::Kind::ProgressionStart;
    r.Name = name;
    r.Difficulty = difficulty;
    r.Source = source;
    Deliver(std::move(r));
}

void AnalyticsClient::ProgressionComplete(const std::string& name, bool success, std::int64_t duration,
                                          std::vector<std::pair<std::string, std::int64_t>> spentResources)
{
    AnalyticsReport r;
    r.Type = AnalyticsReport::Kind::ProgressionComplete;
    r.Name = name;
    r.Success = success;
    r.Duration = duration;
    r.SpentResources = std::move(spentResources);
    Deliver(std::move(r));
}

// This is the live queue and not a copy: later reports and Clear change what the caller sees.
const std::deque<AnalyticsReport>& AnalyticsClient::Reports() { return Kept(); }

void AnalyticsClient::Clear() { Kept().clear(); }

void AnalyticsClient::SetListener(std::function<void(const AnalyticsReport&)> listener)
{
    Listener() = std::move(listener);
}

std::string AnalyticsEvents::UserIdentity()
{
    // The identifier goes out with the store's next write; reports never write the store themselves.
    std::string id = engine::PrefsStore::GetString(DeviceIdKey);
    // An empty result counts as no identifier yet; the new one is stored at once so that later
    // calls return the same identity.
    if (id.empty()) {
        id = MakeDeviceId();
        engine::PrefsStore::SetString(DeviceIdKey, id);
    }
    return std::string(SDL_GetPlatform()) + " - " + id;
}

void AnalyticsEvents::StartedCombat(int day)
{
    AnalyticsClient::ProgressionStart(__func__, day, UserIdentity());
}

void AnalyticsEvents::CombatFinished(int Day, const std::string& Enemy, int Duration, int Turns, bool Win, int Health)
{
    Custom(__func__, {{"Day", Int(Day)},
                      {"Enemy", Enemy},
                      {"Duration", Int(Duration)},
                      {"Win", Win},
                      {"HP", Int(Health)},
                      {"Turns", Int(Turns)}});
    // The suffix is joined to __func__, so renaming the method renames both events.
    AnalyticsClient::ProgressionComplete(std::string(__func__) + "Progression", Win, Duration,
                                         {{"Health", Health}, {"Turns", Turns}});
}

void AnalyticsEvents::StartedNewRun() { Custom(__func__); }

void AnalyticsEvents::ContinuedRun() { Custom(__func__); }

void AnalyticsEvents::TriedAgain() { Custom(__func__); }

void AnalyticsEvents::FinishedRun(bool win, int duration, int turncount)
{
    Custom(__func__, {{"Win", win}, {"Duration (seconds)", Int(duration)}, {"Duration (turns)", Int(turncount)}});
}

void AnalyticsEvents::AttemptedToPlayCardWithoutMana(const std::string& CardName, int ManaCost, int RemainingMana)
{
    Custom(__func__, {{"Card Name", CardName}, {"Card Cost", Int(ManaCost)}, {"Remaining Mana", Int(RemainingMana)}});
}

void AnalyticsEvents::TurnEnded(int Duration) { Custom(__func__, {{"Turn Duration", Int(Duration)}}); }

void AnalyticsEvents::MinigameOccured(EffectType summon, int score)
{
    // Every effect other than attack and defense is reported as "Summon", including Summon_Status.
    const char* name = summon == EffectType::Summon_Attack    ? "Attack"
                       : summon == EffectType::Summon_Defense ? "Defense"
                                                              : "Summon";
    // The string is built explicitly because a char pointer also converts to bool, which is
    // another of the variant's types.
    Custom(__func__, {{"Summon", std::string(name)}, {"Score", Int(score)}});
}

void AnalyticsEvents::DifficultyChosen(const std::string& Difficulty)
{
    Custom(__func__, {{"Difficulty", Difficulty}});
}

void AnalyticsEvents::SummonCardDrafted(const std::string& CardName, bool WasFisrtDraft)
{
    Custom(__func__, {{"Summon", CardName}, {"FirstDraft", WasFisrtDraft}});
}

void AnalyticsEvents::CardDrafted(const std::string& CardName) { Custom(__func__, {{"Card", CardName}}); }

void AnalyticsEvents::SpecialRewardChosen(const std::string& Reward)
{
    // The key includes the colon and the space, and Find compares whole keys, so a lookup must use
    // "Reward: " exactly.
    Custom(__func__, {{"Reward: ", Reward}});
}

const char* AnalyticsEvents::DifficultyName(int difficulty)
{
    return difficulty == 0 ? "easy" : difficulty == 1 ? "medium" : "hard";
}

void AnalyticsEvents::CardPlayed(const std::string& CardName) { Local(__func__, {{"Card", CardName}}); }

void AnalyticsEvents::DemonSummoned(EffectType summon)
{
    // Unlike MinigameOccured, this names the status summon too and maps any other effect to
    // nullptr, which stops the event below.
    const char* demon = summon == EffectType::Summon_Attack    ? "Style"
                        : summon == EffectType::Summon_Defense ? "Lush"
                        : summon == EffectType::Summon_Status  ? "Dye"
                                                               : nullptr;
    if (demon) Local(__func__, {{"Demon", std::string(demon)}});
}

void AnalyticsEvents::RunEnded(const RunOutcome& run)
{
    std::string deck;
    for (const std::string& card : run.Deck) {
        // The newline goes in only once the text holds something, so cards A and B give "A\nB"
        // with nothing trailing, and an empty deck gives an empty string.
        if (!deck.empty()) deck += '\n';
        deck += card;
    }
    Local(__func__, {{"Result", run.Result},
                     {"Difficulty", std::string(DifficultyName(run.Difficulty))},
                     {"Day", Int(run.Day)},
                     {"Mana Used", Int(run.ManaUsed)},
                     {"Cards Used", Int(run.CardsUsed)},
                     {"Turns", Int(run.Turns)},
                     {"Duration", Int(run.Duration)},
                     {"Deck", deck}});
}

void AnalyticsEvents::TurnStored(int day, int turn) { Local(__func__, {{"Day", Int(day)}, {"Turn", Int(turn)}}); }

void AnalyticsEvents::FightResumed(int day, int turn) { Local(__func__, {{"Day", Int(day)}, {"Turn", Int(turn)}}); }

} // namespace Quorvane
