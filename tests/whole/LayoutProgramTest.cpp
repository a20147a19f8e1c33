// Every screen of the game at the six screen shapes we ship for, read back from the state dump: each
// control a tap can reach lies on the screen (a card of the hand at least half on it) and is at least
// 7 % of the screen height on its shorter side; no two controls overlap (the fanned cards of the hand
// excepted); every label lies on the screen and its text fits its box.
//
// The walk runs at each of the player's text sizes too: a larger text must stay inside its box.
//
// With QUORVANE_CONTACT_SHEETS=DIR the walk also leaves a screenshot of every screen in DIR, named
// SIZE_SCREEN.png (SIZE_textN_SCREEN.png at a larger text size), for a person to look over.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include <nlohmann/json.hpp>

#include <SDL.h>
#include <SDL_image.h>

#include "../support/GameFixture.h"
#include "../support/Program.h"
#include "cards/Catalogue.h"
#include "cards/Reward.h"
#include "progression/Save.h"

namespace fs = std::filesystem;
using Quorvane::Progression::Save;

namespace {

struct Size {
    int w, h;
    std::string Name() const { return std::to_string(w) + "x" + std::to_string(h); }
};
void PrintTo(const Size& size, std::ostream* out) { *out << size.Name(); }

struct Rect {
    float x = 0, y = 0, w = 0, h = 0; // pixels from the top-left
    static Rect Of(const nlohmann::json& r) { return {r[0], r[1], r[2], r[3]}; }
    float Area() const { return w * h; }
    Rect Intersect(const Rect& o) const
    {
        const float x0 = std::max(x, o.x), y0 = std::max(y, o.y);
        const float x1 = std::min(x + w, o.x + o.w), y1 = std::min(y + h, o.y + o.h);
        return x1 > x0 && y1 > y0 ? Rect{x0, y0, x1 - x0, y1 - y0} : Rect{};
    }
    std::string Str() const
    {
        char buf[96];
        std::snprintf(buf, sizeof buf, "[%.0f %.0f %.0f×%.0f]", x, y, w, h);
        return buf;
    }
};

// A card of the fan, or a part of one: the bare frame of a resting card may sink under the screen's
// edge, but never its texts.
bool InHand(const nlohmann::json& entry) { return entry.value("inHand", false); }

// Checks one dumped screen; `where` names it in failures.
void CheckLayout(const nlohmann::json& state, Size size, const std::string& where)
{
    SCOPED_TRACE(where);
    ASSERT_TRUE(state.is_object() && state.contains("ui")) << "no state dump";
    const Rect screen{0, 0, static_cast<float>(size.w), static_cast<float>(size.h)};
    constexpr float Slack = 1.f; // sub-pixel edges of a rectangle flush with the screen's
    struct Control {
        std::string name, target;
        Rect r;
        bool inHand;
    };
    std::vector<Control> controls;
    for (const auto& c : state["ui"]["clickable"]) {
        if (!c["control"].is_string() || !c.value("reachable", false) || !c.value("interactable", false)) continue;
        const std::string name = c["name"];
        const Rect r = Rect::Of(c["rect"]);
        // A backdrop that closes its panel when tapped beside it stands behind everything else.
        if (r.Intersect(screen).Area() >= 0.9f * screen.Area()) continue;
        if (InHand(c))
            EXPECT_GE(r.Intersect(screen).Area(), 0.5f * r.Area()) << name << " " << r.Str() << " mostly off screen";
        else
            EXPECT_TRUE(r.x >= -Slack && r.y >= -Slack && r.x + r.w <= screen.w + Slack && r.y + r.h <= screen.h + Slack)
                << name << " " << r.Str() << " leaves the screen";
        EXPECT_GE(std::min(r.w, r.h), 0.07f * screen.h) << name << " " << r.Str() << " is too small for a finger";
        controls.push_back({name, c["control"], r, InHand(c)});
    }
    for (size_t i = 0; i < controls.size(); ++i)
        for (size_t j = i + 1; j < controls.size(); ++j) {
            if (controls[i].inHand && controls[j].inHand) continue;
            if (controls[i].target == controls[j].target) continue; // two parts of one control
            EXPECT_LT(controls[i].r.Intersect(controls[j].r).Area(), 1.f)
                << controls[i].name << " " << controls[i].r.Str() << " overlaps " << controls[j].name << " "
                << controls[j].r.Str();
        }
    for (const auto& l : state["ui"]["labels"]) {
        const Rect r = Rect::Of(l["rect"]);
        const std::string text = l["text"];
        EXPECT_TRUE(r.x >= -Slack && r.y >= -Slack && r.x + r.w <= screen.w + Slack && r.y + r.h <= screen.h + Slack)
            << "label \"" << text << "\" " << r.Str() << " leaves the screen";
        EXPECT_TRUE(l.value("fits", false)) << "label \"" << text << "\" does not fit its box " << r.Str();
    }
}

std::string Slurp(const fs::path& p)
{
    std::ifstream f(p);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

// Changes stored records in place, as a long-time player's store would hold them, keeping each
// record's own field order so the game reads them back unchanged.
using Records = std::function<void(nlohmann::ordered_json& prefs)>;

void EditRecords(const std::string& dir, const Records& edit)
{
    nlohmann::ordered_json prefs = nlohmann::ordered_json::parse(Slurp(fs::path(dir) / "prefs.json"));
    edit(prefs);
    std::ofstream(fs::path(dir) / "prefs.json") << prefs.dump();
    fs::remove(fs::path(dir) / "prefs.json.prev");
}

void EditRecord(nlohmann::ordered_json& prefs, const char* key,
                const std::function<void(nlohmann::ordered_json& record)>& edit)
{
    nlohmann::ordered_json record = nlohmann::ordered_json::parse(prefs[key].get<std::string>());
    edit(record);
    prefs[key] = record.dump();
}

// The stored run, read and written by the game's own record, so it is the text the game would store.
Records EditRun(std::function<void(Save& run)> edit)
{
    return [edit](nlohmann::ordered_json& prefs) {
        Save run;
        std::string error;
        ASSERT_TRUE(Save::TryFromJSON(prefs["Progression"].get<std::string>(), run, error)) << error;
        edit(run);
        prefs["Progression"] = run.ToJSON_QV();
    };
}

Records Both(Records first, Records second)
{
    return [first, second](nlohmann::ordered_json& prefs) {
        first(prefs);
        second(prefs);
    };
}

const Quorvane::Catalogue& TheCatalogue()
{
    static const auto catalogue = Quorvane::Catalogue::Load(TestAssetDir());
    return *catalogue;
}

// A deck of the given cards alone, and mana enough to play them all: a fight that one turn wins.
Records DeckOf(std::vector<std::string> cardIds, std::string poseId = {})
{
    return EditRun([cardIds, poseId](Save& run) {
        const auto& catalogue = TheCatalogue();
        run.RemovedCards.clear();
        for (const auto& card : catalogue.StarterDeck()) run.RemovedCards.push_back(card->GetCustomHashcode());
        run.RemovedCards.push_back(catalogue.UnsummonCard()->GetCustomHashcode());
        run.DraftedCards.clear();
        for (const auto& id : cardIds) run.DraftedCards.push_back(catalogue.GetCard(id)->GetCustomHashcode());
        if (!poseId.empty()) run.PoseCards = {catalogue.GetCard(poseId)->GetCustomHashcode()};
        run.MaxMana = 20;
    });
}

// The run on a later day, the days before won against the roster's first clients: the fourth day's
// win offers the rewards, the fifth day is the boss's.
Records OnDay(int day)
{
    return EditRun([day](Save& run) {
        const auto& catalogue = TheCatalogue();
        constexpr int FightsBeforeBoss = 4;
        run.Day = day;
        run.DrawnEnemies.clear();
        for (int i = 0; i < std::min(day, FightsBeforeBoss); ++i)
            run.DrawnEnemies.push_back(catalogue.EnemyRoster().at(static_cast<size_t>(i))->GetHashCode());
        if (day > FightsBeforeBoss) run.Boss = catalogue.BossRoster().at(0)->GetHashCode();
    });
}

// The middle of a rectangle, as script fractions from the top-left.
std::string Middle(const Rect& r, Size size)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.4f %.4f", (r.x + 0.5f * r.w) / static_cast<float>(size.w),
                  (r.y + 0.5f * r.h) / static_cast<float>(size.h));
    return buf;
}

// Places an earlier screen showed, which later scripts tap: "%NAME%" in a script becomes one.
using Places = std::map<std::string, std::string>;

// One step of the walk: how the store is prepared and what the finger does.
struct Screen {
    std::string name;
    Records records;    // applied after a first new run, if set
    std::string script; // --input, with places from earlier screens
    double seconds;
    // What shows that the walk reached the screen it means.
    std::function<void(const nlohmann::json& state)> reached = nullptr;
    // Notes places of this screen for later ones.
    std::function<void(const nlohmann::json& state, Size size, Places& places)> learn = nullptr;
};

// A screen known by one of its texts.
std::function<void(const nlohmann::json& state)> Shows(std::string text)
{
    return [text](const nlohmann::json& state) {
        bool found = false;
        for (const auto& l : state["ui"]["labels"]) found = found || l["text"].get<std::string>().find(text) != std::string::npos;
        EXPECT_TRUE(found) << "no \"" << text << "\" on the screen";
    };
}

// A text that steps aside while this screen's panel stands over it.
std::function<void(const nlohmann::json& state)> Hides(std::string text)
{
    return [text](const nlohmann::json& state) {
        for (const auto& l : state["ui"]["labels"])
            EXPECT_EQ(l["text"].get<std::string>().find(text), std::string::npos)
                << "\"" << text << "\" " << Rect::Of(l["rect"]).Str() << " shows under the panel";
    };
}

// An end panel covers the fight: nothing of the fight under it answers a tap, only the panel's own
// buttons and the settings gear (the draft that follows a victory waits, its cards not yet taking taps).
std::function<void(const nlohmann::json& state)> OnlyControls(std::vector<std::string> allowed)
{
    allowed.push_back("Settings Gear");
    return [allowed](const nlohmann::json& state) {
        for (const auto& c : state["ui"]["clickable"]) {
            if (!c["control"].is_string() || !c.value("reachable", false) || !c.value("interactable", false)) continue;
            const std::string control = c["control"];
            EXPECT_NE(std::find(allowed.begin(), allowed.end(), control), allowed.end())
                << control << " " << Rect::Of(c["rect"]).Str() << " stands over the panel";
        }
    };
}

// A label and a control that must not cover each other, wherever either shows.
std::function<void(const nlohmann::json& state)> Apart(std::string labelText, std::string controlName)
{
    return [labelText, controlName](const nlohmann::json& state) {
        for (const auto& l : state["ui"]["labels"]) {
            if (l["text"] != labelText) continue;
            for (const auto& c : state["ui"]["clickable"])
                if (c["name"] == controlName)
                    EXPECT_LT(Rect::Of(l["rect"]).Intersect(Rect::Of(c["rect"])).Area(), 1.f)
                        << controlName << " " << Rect::Of(c["rect"]).Str() << " covers \"" << labelText << "\" "
                        << Rect::Of(l["rect"]).Str();
        }
    };
}

// A control a tap reaches.
std::function<void(const nlohmann::json& state)> Offers(std::string controlName)
{
    return [controlName](const nlohmann::json& state) {
        bool found = false;
        for (const auto& c : state["ui"]["clickable"])
            found = found || (c["control"] == controlName && c.value("reachable", false));
        EXPECT_TRUE(found) << "no " << controlName << " to tap";
    };
}

// All of the checks given.
std::function<void(const nlohmann::json& state)> AllOf(std::vector<std::function<void(const nlohmann::json&)>> checks)
{
    return [checks](const nlohmann::json& state) {
        for (const auto& check : checks) check(state);
    };
}

// A fight's screen: who has how much health left, and the stylist's demon.
std::function<void(const nlohmann::json& state)> Fight(const char* side, int health, const char* summon = nullptr)
{
    return [=](const nlohmann::json& state) {
        if (side) EXPECT_EQ(state["combat"][side]["health"], health) << side;
        if (summon) EXPECT_EQ(state["combat"]["player"]["summon"], summon);
    };
}

// A screen shape and the player's text size (0 Normal, 1 Large, 2 Largest).
using WalkParam = std::tuple<Size, int>;

class LayoutWalk : public ::testing::TestWithParam<WalkParam> {
protected:
    Size ScreenSize() const { return std::get<0>(GetParam()); }
    int TextSize() const { return std::get<1>(GetParam()); }
    std::string ShotName(const std::string& screen) const
    {
        return ScreenSize().Name() + (TextSize() ? "_text" + std::to_string(TextSize()) : "") + "_" + screen;
    }
    // A fresh store holding only the text size, as the settings panel stores it.
    std::string FreshDataDirAtTextSize() const
    {
        const std::string dir = FreshDataDir();
        if (TextSize())
            std::ofstream(fs::path(dir) / "prefs.json")
                << nlohmann::json{{"TextSize", "{\"Size\":" + std::to_string(TextSize()) + "}"}}.dump();
        return dir;
    }
    nlohmann::json Dump(const std::string& dir, const std::string& script, double seconds, const std::string& shot)
    {
        std::vector<std::string> args{"--headless", "--seed", "3", "--size", ScreenSize().Name(), "--data-dir", dir,
                                      "--seconds", std::to_string(seconds), "--dump-state"};
        if (!script.empty()) {
            args.push_back("--input");
            args.push_back(WriteTempFile("layout.txt", script));
        }
        if (const char* sheets = std::getenv("QUORVANE_CONTACT_SHEETS"); sheets && !shot.empty()) {
            fs::create_directories(sheets);
            args.push_back("--screenshot");
            args.push_back((fs::path(sheets) / (ShotName(shot) + ".png")).string());
        }
        const ProgramResult r = RunProgram(args);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        // A step that taps what the screen does not show would check some other screen.
        EXPECT_EQ(r.err.find("no visible object"), std::string::npos) << r.err;
        return r.State();
    }
};

// One picture of every screen of a size and text size, left to right and top to bottom in the walk's order.
void WriteContactSheet(const fs::path& dir, Size size, const std::vector<std::string>& shots, const std::string& name)
{
    constexpr int Columns = 4, TileWidth = 640, Gap = 8;
    const int tileHeight = TileWidth * size.h / size.w;
    const int rows = (static_cast<int>(shots.size()) + Columns - 1) / Columns;
    SDL_Surface* sheet = SDL_CreateRGBSurfaceWithFormat(0, Columns * (TileWidth + Gap) + Gap,
                                                        rows * (tileHeight + Gap) + Gap, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(sheet, nullptr) << SDL_GetError();
    SDL_FillRect(sheet, nullptr, SDL_MapRGBA(sheet->format, 40, 20, 30, 255));
    for (size_t i = 0; i < shots.size(); ++i) {
        SDL_Surface* shot = IMG_Load((dir / (shots[i] + ".png")).string().c_str());
        if (!shot) continue;
        SDL_Rect to{Gap + static_cast<int>(i % Columns) * (TileWidth + Gap),
                    Gap + static_cast<int>(i / Columns) * (tileHeight + Gap), TileWidth, tileHeight};
        SDL_BlitScaled(shot, nullptr, sheet, &to);
        SDL_FreeSurface(shot);
    }
    EXPECT_EQ(IMG_SavePNG(sheet, (dir / (name + ".png")).string().c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(sheet);
}

const char* const NewRun = "1.0 tap-object New Run Button\n";
const char* const Continue = "1.0 tap-object Continue Button\n";
const std::vector<std::string> BigCuts(8, "big_chop");
const char* const WinningDrags = "9.0 drag 0.5 0.9 0.5 0.3 0.5\n11.0 drag 0.5 0.9 0.5 0.3 0.5\n";
// The clients of later days take a third.
const char* const LateWinningDrags = "9.0 drag 0.5 0.9 0.5 0.3 0.5\n11.0 drag 0.5 0.9 0.5 0.3 0.5\n"
                                     "13.0 drag 0.5 0.9 0.5 0.3 0.5\n";
const char* const ToWork = "1.0 tap-object Continue Button\n2.5 tap-object Go To Work Button\n";

std::string Join(std::initializer_list<std::string> parts)
{
    std::string out;
    for (const auto& p : parts) out += p;
    return out;
}

} // namespace

TEST_P(LayoutWalk, EveryScreenKeepsItsControlsAndLabelsOnScreenApartAndLegible)
{
    const Size size = ScreenSize();
    const Records veteran = [](nlohmann::ordered_json& prefs) {
        EditRecord(prefs, "PersistentSave", [](auto& r) { r["FailedRuns"] = 1; });
        EditRecord(prefs, "Highscores", [](auto& r) {
            r["LowestTotalManaUsed"] = 40;
            r["LowestTotalCardsUsed"] = 35;
            r["LowestTotalTurnNum"] = 12;
            r["HighestOverallScore"] = 87;
            r["IsValid"] = true;
        });
    };
    const Records withPose = [veteran](nlohmann::ordered_json& prefs) {
        veteran(prefs);
        EditRecord(prefs, "PersistentSave", [](auto& r) { r["FailedRuns"] = 0; }); // no pose draft first
    };
    const Records oneHealth = EditRun([](Save& run) { run.RunHealth = 1; });
    // A card of the resting hand.
    auto learnHand = [](const nlohmann::json& state, Size size, Places& places) {
        for (const auto& c : state["ui"]["clickable"])
            if (InHand(c) && c.value("reachable", false)) places["HAND"] = Middle(Rect::Of(c["rect"]), size);
    };
    // The offer of the removal reward, known by its text (a reward card shows no name).
    auto learnSweep = [](const nlohmann::json& state, Size size, Places& places) {
        const std::string text = Quorvane::Deck::Card::RewardText(TheCatalogue().GetCard("clean_sweep")->SpecialReward);
        for (const auto& l : state["ui"]["labels"]) {
            if (l["text"] != text) continue;
            const Rect label = Rect::Of(l["rect"]);
            for (const auto& c : state["ui"]["clickable"])
                if (std::string(c["name"]).rfind("Draft Card", 0) == 0 &&
                    Rect::Of(c["rect"]).Intersect(label).Area() >= 0.5f * label.Area())
                    places["SWEEP"] = Middle(Rect::Of(c["rect"]), size);
        }
    };
    // A card of the deck viewer's grid.
    auto learnGridCard = [](const nlohmann::json& state, Size size, Places& places) {
        for (const auto& c : state["ui"]["clickable"])
            if (c["name"] == "Display Card" && c.value("reachable", false) && !places.count("GRIDCARD"))
                places["GRIDCARD"] = Middle(Rect::Of(c["rect"]), size);
    };
    const Records dayFour = Both(DeckOf(BigCuts), OnDay(4));
    const Records bossDay = Both(DeckOf(BigCuts), OnDay(5));
    // A dye pose played and its rune left untraced still brings its demon, weakly.
    const Records demon = Both(withPose, DeckOf({}, "dye_pose"));
    const std::string summoned = Join({ToWork, "9.0 drag 0.5 0.9 0.5 0.3 0.5\n"});
    const std::vector<Screen> screens = {
        // The menu has no settings of its own: the gear opens them in the calendar and in a fight.
        {"menu", nullptr, "", 2.0},
        {"high_scores", veteran, "1.0 tap-object High Score Button\n", 2.5},
        // The run begun first is abandoned by the next, so the history lists one.
        {"run_history", [](nlohmann::ordered_json&) {},
         "1.0 tap-object New Run Button\n3.0 tap-object Settings Gear\n3.5 tap-object Go To Menu Button\n"
         "5.5 tap-object Run History Button\n",
         6.5},
        {"calendar", nullptr, NewRun, 3.0},
        {"pose_draft", veteran, Continue, 3.5},
        {"calendar_settings", nullptr, Join({NewRun, "3.0 tap-object Settings Gear\n"}), 4.0,
         AllOf({Shows("Master Volume"), Hides("This Week at the Salon"), Hides(" of 5")})},
        {"deck_view", nullptr, Join({NewRun, "3.0 tap-object Deck Button\n"}), 4.5},
        // The first fight's first "Your Turn!": the guide's first hint waits until it has gone.
        {"your_turn_guide", withPose, ToWork, 6.0, AllOf({Shows("Your Turn!"), Apart("Your Turn!", "Guide Hint")})},
        {"fight", withPose, ToWork, 9.0,
         AllOf({[](const nlohmann::json& state) { EXPECT_EQ(state["state"], "Combat"); },
                Shows("Drag a card above the line to play it.")}),
         learnHand},
        {"fight_held_card", withPose, Join({ToWork, "9.0 move %HAND%\n9.4 down %HAND%\n"}), 9.6},
        {"fight_settings", withPose, Join({ToWork, "9.0 tap-object Settings Gear\n"}), 10.0},
        {"remaining_cards", withPose, Join({ToWork, "9.0 tap-object Deck Button\n"}), 10.5},
        {"defeat", oneHealth, Join({ToWork, "9.0 tap-object End Turn Button\n"}), 16.0,
         AllOf({Fight("player", 0), OnlyControls({"Try Again Button", "Main Menu Button"})})},
        // A lone pose card dragged up from the middle of the hand starts the rune.
        {"minigame", DeckOf({}, "style_pose"), summoned, 12.0, Shows("Rune")},
        {"fight_demon", demon, summoned, 23.0, Fight(nullptr, 0, "Summon_Status")},
        // "Your Turn!" again, the demon beside the stylist.
        {"your_turn_demon", demon, Join({summoned, "23.0 tap-object End Turn Button\n"}), 26.5,
         [](const nlohmann::json& state) {
             Fight(nullptr, 0, "Summon_Status")(state);
             Shows("Your Turn!")(state);
         }},
        // Big cuts, dragged up one after the other from the middle of the hand, win the fight.
        {"victory", DeckOf(BigCuts), Join({ToWork, WinningDrags}), 15.5,
         AllOf({Fight("enemy", 0), Shows("Victory!"), OnlyControls({})})},
        // The deck's button, gone with the fight, is back to look at the deck while choosing.
        {"card_draft", DeckOf(BigCuts), Join({ToWork, WinningDrags}), 19.0,
         AllOf({Shows("Choose A Card"), Offers("Deck Button")})},
        {"card_draft_close_up", DeckOf(BigCuts), Join({ToWork, WinningDrags, "19.0 tap-object Draft Card Middle\n"}),
         20.5, Shows("Take It")},
        {"reward_draft", dayFour, Join({ToWork, LateWinningDrags}), 21.0, Shows("Choose A Special Reward"), learnSweep},
        {"remove_a_card", dayFour, Join({ToWork, LateWinningDrags, "21.0 tap %SWEEP%\n22.5 tap-object Confirm Card Button\n"}),
         24.0, Shows("Remove A Card"), learnGridCard},
        {"remove_a_card_preview", dayFour,
         Join({ToWork, LateWinningDrags, "21.0 tap %SWEEP%\n22.5 tap-object Confirm Card Button\n24.0 tap %GRIDCARD%\n"}),
         25.0, Shows("Remove Card")},
        {"final_victory", bossDay, Join({ToWork, LateWinningDrags}), 21.0,
         AllOf({Shows("Final Score"), OnlyControls({"Final Victory Continue Button"})})},
    };
    Places places;
    std::vector<std::string> shots;
    for (const Screen& s : screens) {
        const std::string dir = FreshDataDirAtTextSize();
        if (s.records) {
            Dump(dir, NewRun, 2.0, "");
            EditRecords(dir, s.records);
        }
        std::string script = s.script;
        for (size_t at; (at = script.find('%')) != std::string::npos;) {
            const size_t close = script.find('%', at + 1);
            ASSERT_NE(close, std::string::npos) << script;
            const std::string place = script.substr(at + 1, close - at - 1);
            ASSERT_TRUE(places.count(place)) << s.name << ": no earlier screen showed " << place;
            script.replace(at, close - at + 1, places[place]);
        }
        const nlohmann::json state = Dump(dir, script, s.seconds, s.name);
        shots.push_back(ShotName(s.name));
        CheckLayout(state, size, ShotName(s.name));
        if (s.reached) {
            SCOPED_TRACE(s.name);
            s.reached(state);
        }
        if (s.learn) s.learn(state, size, places);
    }
    if (const char* sheets = std::getenv("QUORVANE_CONTACT_SHEETS")) WriteContactSheet(sheets, size, shots, ShotName("sheet"));
}

std::string WalkName(const ::testing::TestParamInfo<WalkParam>& info)
{
    const int textSize = std::get<1>(info.param);
    return std::get<0>(info.param).Name() + (textSize == 2 ? "_LargestText" : textSize == 1 ? "_LargeText" : "");
}

INSTANTIATE_TEST_SUITE_P(Sizes, LayoutWalk,
                         ::testing::Combine(::testing::Values(Size{2340, 1080}, Size{2520, 1080}, Size{2048, 1536},
                                                              Size{1024, 768}, Size{1920, 1080}, Size{1280, 720}),
                                            ::testing::Values(0, 1, 2)),
                         WalkName);
// The walk above would pass as well if the text size did nothing; this shows it does: at Largest the
// card texts of a resting hand and the fight's captions are drawn larger, the descriptions by
// nearly the whole 1.4.
TEST(TextSize, AtLargestTheFightsTextsAreDrawnLarger)
{
    auto sizes = [](int textSize) {
        const std::string dir = FreshDataDir();
        if (textSize)
            std::ofstream(fs::path(dir) / "prefs.json")
                << nlohmann::json{{"TextSize", "{\"Size\":" + std::to_string(textSize) + "}"}}.dump();
        const ProgramResult r =
            RunProgram({"--headless", "--seed", "3", "--size", "2340x1080", "--data-dir", dir, "--seconds", "10",
                        "--input", WriteTempFile("fight.txt", Join({NewRun, "3.0 tap-object Go To Work Button\n"})),
                        "--dump-state"});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.State()["state"], "Combat") << r.out.substr(0, 300);
        std::map<std::string, int> largest; // by label name, the largest drawn size
        const nlohmann::json state = r.State();
        for (const auto& l : state["ui"]["labels"]) {
            int& size = largest[l["name"].get<std::string>()];
            size = std::max(size, l.value("size", 0));
        }
        return largest;
    };
    const auto normal = sizes(0), large = sizes(2);
    for (const char* name : {"Description", "Title", "Guide Hint Label", "Player Health Text"}) {
        SCOPED_TRACE(name);
        ASSERT_GT(normal.count(name), 0u);
        EXPECT_GT(large.at(name), normal.at(name));
    }
    EXPECT_GE(large.at("Description"), 1.3f * static_cast<float>(normal.at("Description")));
}

// One screen shape shows its resting hand alike at any pixel count: the cards' places and sizes are
// the same shares of the screen on a small, the reference and a large 4:3 screen, and on a small
// and a large 16:10 one (the small 4:3 one once fanned its cards so tightly that only the last could
// be read); on none of the shapes between 4:3 and 16:9 does the first card lie on the discard pile's
// button (the large 4:3, the 16:10 and the 3:2 ones laid it there).
TEST(HandLayout, AScreenNarrowerThan16To9FansItsHandAlikeAtAnyPixelCount)
{
    // The cards of the resting hand, and (as the layout walk counts a control) whether a reachable one
    // stands on the discard pile's button.
    auto cardsOn = [](Size size, bool* onDiscard) {
        const ProgramResult r = RunProgram({"--headless", "--seed", "3", "--size", size.Name(), "--data-dir",
                                            FreshDataDir(), "--seconds", "10", "--input",
                                            WriteTempFile("fight.txt", Join({NewRun, "3.0 tap-object Go To Work Button\n"})),
                                            "--dump-state"});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        std::vector<Rect> cards, reachable;
        Rect discard;
        const nlohmann::json state = r.State();
        for (const auto& c : state["ui"]["clickable"]) {
            const Rect p = Rect::Of(c["rect"]);
            if (InHand(c) && c["name"] == "Hit Area") {
                cards.push_back(p);
                if (c.value("reachable", false)) reachable.push_back(p);
            }
            if (c["name"] == "Discard Pile Button" && c.value("reachable", false)) discard = p;
        }
        EXPECT_GT(discard.Area(), 0.f) << "no discard pile's button to tap on " << size.Name();
        *onDiscard = false;
        for (const Rect& p : reachable) *onDiscard = *onDiscard || p.Intersect(discard).Area() >= 1.f;
        return cards;
    };
    auto shares = [](const std::vector<Rect>& cards, Size size) {
        std::vector<Rect> out;
        for (const Rect& p : cards) out.push_back({p.x / size.w, p.y / size.h, p.w / size.w, p.h / size.h});
        return out;
    };
    for (const auto& [reference, others] : std::vector<std::pair<Size, std::vector<Size>>>{
             {{2048, 1536}, {{1024, 768}, {2732, 2048}}}, {{2560, 1600}, {{1280, 800}, {1920, 1200}}}, {{2160, 1440}, {}}}) {
        bool onDiscard = false;
        const std::vector<Rect> expected = shares(cardsOn(reference, &onDiscard), reference);
        EXPECT_FALSE(onDiscard) << reference.Name();
        ASSERT_EQ(expected.size(), 5u) << reference.Name();
        for (Size size : others) {
            SCOPED_TRACE(size.Name());
            const std::vector<Rect> got = shares(cardsOn(size, &onDiscard), size);
            EXPECT_FALSE(onDiscard);
            ASSERT_EQ(got.size(), expected.size());
            for (size_t i = 0; i < got.size(); ++i) {
                EXPECT_NEAR(got[i].x, expected[i].x, 0.003f) << "card " << i;
                EXPECT_NEAR(got[i].w, expected[i].w, 0.003f) << "card " << i;
                EXPECT_NEAR(got[i].y, expected[i].y, 0.003f) << "card " << i;
            }
        }
    }
}
