// The catalogue loader refuses broken content with one line naming file, entry and field; the
// shipped catalogue loads and keeps the promises the rest of the game relies on.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <string>
#include <unistd.h>

#include "cards/Catalogue.h"

using namespace Quorvane;
using namespace Quorvane::Deck::Card;
using Json = nlohmann::json;
namespace fs = std::filesystem;

namespace {

// The picture path is built from the id, so "slash" gives svg/cards/slash.svg, the same rule that
// the shipped cards are held to below.
Json Card(const std::string& id, const std::string& name, const std::string& type, Json effects, int cost = 1)
{
    // A braced list whose elements are all pairs starting with a string becomes a JSON object, not
    // an array.
    return {{"Id", id}, {"Name", name}, {"Type", type}, {"Cost", cost}, {"EffectList", std::move(effects)},
            {"Image", "svg/cards/" + id + ".svg"}};
}
Json Effect(const std::string& type, int amount) { return {{"Type", type}, {"Amount", amount}}; }
Json Reward(const std::string& id, const std::string& reward)
{
    // A reward has no effects and costs nothing. What it gives stands in SpecialReward alone.
    Json c = Card(id, id, "SpecialReward", Json::array(), 0);
    c["SpecialReward"] = reward;
    return c;
}

Json Enemy(const std::string& id, int enemyId)
{
    // The loader wants exactly levels 0 to 6. Health runs from 10 to 16, and every level has the
    // single action "tug", which the enemies file must therefore define.
    Json levels = Json::array();
    for (int lv = 0; lv < 7; ++lv) levels.push_back({{"StartingHealth", 10 + lv}, {"EnemyTurns", Json::array({"tug"})}});
    Json e = {{"Id", id}, {"Name", "Client " + id}, {"EnemyID", enemyId}, {"Hair", "TestHair"}, {"EnemyLevels", levels}};
    // All five pictures share one path, which lets a test check that equal paths lead to one
    // sprite object. The tests never create these files, so loading succeeds without looking for
    // them.
    for (const char* sprite : {"EnemySprite", "EnemyBeforeSprite", "EnemyAfterSprite", "EnemyThumbnail",
                               "EnemyBeatenThumbnail"})
        e[sprite] = "svg/enemies/" + id + ".svg";
    return e;
}

// The smallest catalogue that loads; each case breaks one thing in it.
struct Files {
    Json Cards, Enemies, Run;
    Files()
    {
        // The cases below reach cards by position: 0 is slash, 1 guard, 2 singe and 3 the pose.
        // Reordering or inserting entries would make them break the wrong card. One-element lists
        // are written with Json::array because braces around a single value may be taken as that
        // value itself.
        Cards = {{"cards",
                  {Card("slash", "Slash", "Attack", Json::array({Effect("Attack", 5)})),
                   Card("guard", "Guard", "Defense", Json::array({Effect("Block", 4)})),
                   Card("singe", "Singe", "Status", Json::array({Effect("Burn", 2)})),
                   Card("style", "Style Pose", "Pose", Json::array({Json{{"Type", "Summon_Attack"}}})),
                   Card("unpose", "Unpose", "Pose", Json::array({Json{{"Type", "Summon_None"}}}), 0), Reward("more_health", "Health"),
                   Reward("more_mana", "Mana"), Reward("fewer_cards", "RemoveCard")}}};
        // Positions matter here too: 0 to 3 are the ordinary enemies and 4 is the boss. Each has
        // an EnemyID of its own, since the loader refuses duplicates.
        Enemies = {{"enemy_actions",
                    {{{"Id", "tug"}, {"Name", "Tug"}, {"Type", "Attack"}, {"EffectList", Json::array({Effect("Attack", 3)})},
                      {"Image", "svg/intents/attack.svg"}}}},
                   {"enemies", {Enemy("a", 1), Enemy("b", 2), Enemy("c", 3), Enemy("d", 4), Enemy("boss", 100)}}};
        // The draft and reward pools hold the minimum of three cards, and the rosters the minimum
        // of four different enemies and one boss. Taking out a single entry is therefore enough to
        // have the file refused.
        Run = {{"StarterDeck", {"slash", "slash", "guard"}},
               {"CardDraftPool", {"slash", "guard", "singe"}},
               {"PoseDraftPool", Json::array({"style"})},
               {"RewardDraftPool", {"more_health", "more_mana", "fewer_cards"}},
               {"UnsummonCard", "unpose"},
               {"Enemies", {"a", "b", "c", "d"}},
               {"Bosses", Json::array({"boss"})}};
    }
};

class CardsCatalogue : public ::testing::Test {
protected:
    fs::path Dir;
    void SetUp() override
    {
        static int n = 0;
        // The process id keeps test programs running side by side apart, and the counter does the
        // same for the tests within one process.
        Dir = fs::temp_directory_path() / ("quorvane-catalogue-" + std::to_string(getpid()) + "-" + std::to_string(n++));
        fs::create_directories(Dir);
    }
    // GoogleTest runs this after a failed assertion as well, so the folder does not stay behind.
    void TearDown() override { fs::remove_all(Dir); }
    void Write(const std::string& name, const std::string& text)
    {
        // The stream is a temporary that closes at the end of the statement, so the text is on
        // disk before Load reads it. Opening it also empties an existing file, so a second Write
        // replaces the first.
        std::ofstream(Dir / name) << text;
    }
    void Write(const Files& f)
    {
        Write("cards.json", f.Cards.dump(2));
        Write("enemies.json", f.Enemies.dump(2));
        Write("run.json", f.Run.dump(2));
    }
};

} // namespace

TEST_F(CardsCatalogue, TheSmallestCatalogueLoads)
{
    Write(Files());
    auto cat = Catalogue::Load(Dir.string());
    // Fatal, because the next lines index into the deck.
    ASSERT_EQ(cat->StarterDeck().size(), 3u);
    EXPECT_EQ(cat->StarterDeck()[0], cat->StarterDeck()[1]) << "repeats share one definition";
    EXPECT_EQ(cat->StarterDeck()[0], cat->GetCard("slash"));
    EXPECT_EQ(cat->StarterDeck()[0]->Image->Path, "svg/cards/slash.svg");
    EXPECT_EQ(cat->UnsummonCard()->EffectList.at(0).Type, EffectType::Summon_None);
    // The JSON gives this summon no Amount. A summon may leave it out and gets 0, while "Burn"
    // without one is refused below.
    EXPECT_EQ(cat->GetCard("style")->EffectList.at(0).Amount, 0);
    EXPECT_EQ(cat->EnemyRoster().size(), 4u);
    ASSERT_EQ(cat->BossRoster().size(), 1u);
    EXPECT_EQ(cat->BossRoster()[0]->EnemyID, 100u);
    // Level 6 is the last of seven, with 10 + 6 = 16 health.
    EXPECT_EQ(cat->BossRoster()[0]->EnemyLevels.at(6).StartingHealth, 16);
    // The file only names the action by id. After loading, the level points to the action itself.
    EXPECT_EQ(cat->BossRoster()[0]->EnemyLevels.at(6).EnemyTurns.at(0)->Name, "Tug");
    EXPECT_EQ(cat->GetEnemy("a")->EnemySprite, cat->GetEnemy("a")->EnemyThumbnail) << "one sprite per picture";
    EXPECT_EQ(cat->FindCardByKey(cat->GetCard("guard")->GetCustomHashcode()), cat->GetCard("guard"));
    // Find reports an unknown id with a null pointer, Get with an exception.
    EXPECT_EQ(cat->FindCard("nope"), nullptr);
    EXPECT_THROW(cat->GetCard("nope"), std::invalid_argument);
    EXPECT_THROW(cat->GetEnemy("nope"), std::invalid_argument);
}

TEST_F(CardsCatalogue, BrokenCataloguesAreRefusedWithFileEntryAndField)
{
    struct Case {
        const char* what;
        std::function<void(Files&)> breakIt;
        std::string message; // the whole message, or its beginning when it goes on with a list
    };
    // The explicit Json& matters: without it the lambda would return a copy, and the cases would
    // change that copy instead of the file about to be written.
    auto card = [](Files& f, size_t i) -> Json& { return f.Cards["cards"][i]; };
    auto enemy = [](Files& f, size_t i) -> Json& { return f.Enemies["enemies"][i]; };
    // Each case damages one field of an otherwise valid set, so the message can have one cause
    // only. Cards are named by their Name, enemies by their Id, which also works for an enemy
    // whose Name is missing. Indices count from 0. The path reads "assets/" although the files lie
    // in a temporary folder. Limits are tried at their edges: 4294967295 is in range but reserved,
    // and 4294967296 is past 32 bits. The roster a, b, c, a has four entries but only three
    // different enemies.
    const Case cases[] = {
        {"unknown effect kind", [&](Files& f) { card(f, 0)["EffectList"][0]["Type"] = "Slashy"; },
         "assets/cards.json: card \"Slash\": field \"EffectList[0].Type\": unknown effect kind \"Slashy\" (expected "
         "one of None, Recoil, DelayedHeal, Attack,"},
        {"unknown card kind", [&](Files& f) { card(f, 0)["Type"] = "Spell"; },
         "assets/cards.json: card \"Slash\": field \"Type\": unknown card kind \"Spell\""},
        {"card kind that cannot be played", [&](Files& f) { card(f, 0)["Type"] = "Ancient"; },
         "assets/cards.json: card \"Slash\": field \"Type\": \"Ancient\" cards can be neither played nor shown"},
        {"mistyped cost", [&](Files& f) { card(f, 0)["Cost"] = "1"; },
         "assets/cards.json: card \"Slash\": field \"Cost\": expected an integer"},
        {"fractional cost", [&](Files& f) { card(f, 0)["Cost"] = 1.5; },
         "assets/cards.json: card \"Slash\": field \"Cost\": expected an integer"},
        {"missing cost", [&](Files& f) { card(f, 1).erase("Cost"); },
         "assets/cards.json: card \"Guard\": field \"Cost\": missing"},
        {"missing amount", [&](Files& f) { card(f, 2)["EffectList"][0].erase("Amount"); },
         "assets/cards.json: card \"Singe\": field \"EffectList[0].Amount\": missing"},
        {"amount 0 would show the raw template", [&](Files& f) { card(f, 0)["EffectList"][0]["Amount"] = 0; },
         "assets/cards.json: card \"Slash\": field \"EffectList[0].Amount\": expected an integer from 1 to 999"},
        {"misspelt field", [&](Files& f) { card(f, 1)["Cots"] = 1; },
         "assets/cards.json: card \"Guard\": field \"Cots\": unknown field"},
        {"card without effects", [&](Files& f) { card(f, 1)["EffectList"] = Json::array(); },
         "assets/cards.json: card \"Guard\": field \"EffectList\": expected at least one effect"},
        {"pose card without a summon", [&](Files& f) { card(f, 3)["EffectList"] = Json::array({Effect("Draw", 1)}); },
         "assets/cards.json: card \"Style Pose\": field \"EffectList[0].Type\": a pose card starts with a summon "
         "effect"},
        {"duplicate card name", [&](Files& f) { card(f, 1)["Name"] = "Slash"; },
         "assets/cards.json: card \"Slash\": field \"Name\": duplicate card name (also card id \"slash\")"},
        {"duplicate card id", [&](Files& f) { card(f, 1)["Id"] = "slash"; },
         "assets/cards.json: card \"Guard\": field \"Id\": duplicate id \"slash\""},
        {"picture outside the asset folder", [&](Files& f) { card(f, 0)["Image"] = "svg/../../secret.svg"; },
         "assets/cards.json: card \"Slash\": field \"Image\": expected an svg path inside the asset folder"},
        {"picture with an absolute path", [&](Files& f) { enemy(f, 0)["EnemySprite"] = "/tmp/x.svg"; },
         "assets/enemies.json: enemy \"a\": field \"EnemySprite\": expected an svg path inside the asset folder"},
        {"not JSON", [&](Files& f) { f.Cards = Json(); },
         "assets/cards.json: top level: expected a JSON object"},
        {"duplicate enemy identity", [&](Files& f) { enemy(f, 2)["EnemyID"] = 1; },
         "assets/enemies.json: enemy \"c\": field \"EnemyID\": duplicate identity 1 (also enemy \"a\")"},
        {"reserved enemy identity", [&](Files& f) { enemy(f, 0)["EnemyID"] = 4294967295u; },
         "assets/enemies.json: enemy \"a\": field \"EnemyID\": 4294967295 is reserved"},
        {"identity beyond 32 bits", [&](Files& f) { enemy(f, 0)["EnemyID"] = 4294967296u; },
         "assets/enemies.json: enemy \"a\": field \"EnemyID\": expected an integer from 0 to 4294967295"},
        {"negative identity", [&](Files& f) { enemy(f, 0)["EnemyID"] = -1; },
         "assets/enemies.json: enemy \"a\": field \"EnemyID\": expected an integer from 0 to 4294967295"},
        {"client without a name", [&](Files& f) { enemy(f, 1).erase("Name"); },
         "assets/enemies.json: enemy \"b\": field \"Name\": missing"},
        {"client name too long for its line", [&](Files& f) { enemy(f, 1)["Name"] = "Lady Ophelia Fortescue"; },
         "assets/enemies.json: enemy \"b\": field \"Name\": longer than 18 characters"},
        {"levels missing", [&](Files& f) { enemy(f, 1)["EnemyLevels"].erase(6); },
         "assets/enemies.json: enemy \"b\": field \"EnemyLevels\": expected levels 0 to 6, found 6"},
        {"empty action list", [&](Files& f) { enemy(f, 3)["EnemyLevels"][3]["EnemyTurns"] = Json::array(); },
         "assets/enemies.json: enemy \"d\": field \"EnemyLevels[3].EnemyTurns\": expected at least one action"},
        {"action naming an unknown card", [&](Files& f) { enemy(f, 4)["EnemyLevels"][0]["EnemyTurns"] = Json::array({"nope"}); },
         "assets/enemies.json: enemy \"boss\": field \"EnemyLevels[0].EnemyTurns[0]\": unknown action \"nope\""},
        {"action with an unknown effect", [&](Files& f) { f.Enemies["enemy_actions"][0]["EffectList"][0]["Type"] = "Hug"; },
         "assets/enemies.json: action \"tug\": field \"EffectList[0].Type\": unknown effect kind \"Hug\""},
        {"draft pool of two", [&](Files& f) { f.Run["CardDraftPool"].erase(2); },
         "assets/run.json: run: field \"CardDraftPool\": needs at least 3 cards, has 2"},
        {"reward pool of two", [&](Files& f) { f.Run["RewardDraftPool"].erase(0); },
         "assets/run.json: run: field \"RewardDraftPool\": needs at least 3 cards, has 2"},
        {"reward in the draft pool", [&](Files& f) { f.Run["CardDraftPool"][1] = "more_mana"; },
         "assets/run.json: run: field \"CardDraftPool[1]\": \"more_mana\" is not an Attack, Defense or Status card"},
        {"unknown starter card", [&](Files& f) { f.Run["StarterDeck"][2] = "gaurd"; },
         "assets/run.json: run: field \"StarterDeck[2]\": unknown card \"gaurd\""},
        {"unsummon card that summons", [&](Files& f) { f.Run["UnsummonCard"] = "style"; },
         "assets/run.json: run: field \"UnsummonCard\": \"style\" is not a pose card starting with Summon_None"},
        {"three different ordinary enemies", [&](Files& f) { f.Run["Enemies"] = {"a", "b", "c", "a"}; },
         "assets/run.json: run: field \"Enemies\": needs at least 4 different enemies, has 3"},
        {"no boss", [&](Files& f) { f.Run["Bosses"] = Json::array(); },
         "assets/run.json: run: field \"Bosses\": needs at least 1 enemy, has 0"},
        {"unknown boss", [&](Files& f) { f.Run["Bosses"] = Json::array({"bos"}); },
         "assets/run.json: run: field \"Bosses[0]\": unknown enemy \"bos\""},
        {"missing roster", [&](Files& f) { f.Run.erase("Bosses"); },
         "assets/run.json: run: field \"Bosses\": missing"},
    };
    for (const Case& c : cases) {
        // A fresh valid set for each case, so no damage carries over to the next. Writing it
        // replaces all three files.
        Files files;
        c.breakIt(files);
        Write(files);
        try {
            Catalogue::Load(Dir.string());
            // Reached only when the broken catalogue loads without an exception.
            ADD_FAILURE() << c.what << ": loaded";
        } catch (const CatalogueError& e) {
            const std::string what = e.what();
            // Comparing just the beginning lets a message go on with a list of valid names. A
            // message shorter than expected still fails, because substr then returns less.
            EXPECT_EQ(what.substr(0, c.message.size()), c.message) << c.what;
            EXPECT_EQ(what.find('\n'), std::string::npos) << c.what << ": one line";
        }
    }
}

TEST_F(CardsCatalogue, UnreadableFilesAreNamed)
{
    Write(Files());
    // The other two files stay valid, so the error can only be about the truncated one.
    Write("enemies.json", "{\"enemies\": [");
    try {
        Catalogue::Load(Dir.string());
        ADD_FAILURE() << "truncated JSON loaded";
    } catch (const CatalogueError& e) {
        // Only the beginning is fixed here.
        EXPECT_EQ(std::string(e.what()).rfind("assets/enemies.json: top level: not valid JSON", 0), 0u) << e.what();
    }
    fs::remove(Dir / "run.json");
    // The enemies file is made whole again first. Otherwise its own error could hide the missing
    // run.json.
    Write("enemies.json", Files().Enemies.dump());
    try {
        Catalogue::Load(Dir.string());
        ADD_FAILURE() << "loaded without run.json";
    } catch (const CatalogueError& e) {
        EXPECT_STREQ(e.what(), "assets/run.json: top level: cannot be read");
    }
}

// The catalogue the game ships, as copied next to the build.
TEST(CardsShippedCatalogue, LoadsAndKeepsItsPromises)
{
    // Declared outside the assertion so that it outlives it. The assertion is fatal, since
    // everything below uses the pointer.
    std::shared_ptr<const Catalogue> cat;
    ASSERT_NO_THROW(cat = Catalogue::Load(QUORVANE_ASSETS));

    EXPECT_EQ(cat->StarterDeck().size(), 10u);
    EXPECT_GE(cat->CardDraftPool().size(), 34u);
    // Gathers the kinds over the whole draft pool. Each kind listed below must appear on at least
    // one card that a player can draft.
    std::set<EffectType> kinds;
    for (const auto& c : cat->CardDraftPool())
        for (const auto& e : c->EffectList) kinds.insert(e.Type);
    for (EffectType t : {EffectType::Attack, EffectType::Block, EffectType::Heal, EffectType::Rinse, EffectType::Burn,
                         EffectType::Paralysis, EffectType::Spikes, EffectType::Weak, EffectType::Vulnerable,
                         EffectType::DelayedHeal, EffectType::Draw})
        EXPECT_TRUE(kinds.count(t)) << "no draftable card with effect kind " << static_cast<int>(t);

    std::set<std::pair<EffectType, std::string>> poses;
    for (const auto& c : cat->PoseDraftPool()) {
        // The demon's word follows from the summon kind, with everything that is neither attack
        // nor defense taken as "Dye", and the pose's name must contain it. The set then has to
        // hold exactly three pairs: a missing demon gives fewer, and another summon kind read as
        // "Dye" gives a fourth.
        const std::string demon = c->EffectList[0].Type == EffectType::Summon_Attack    ? "Style"
                                  : c->EffectList[0].Type == EffectType::Summon_Defense ? "Lush"
                                                                                        : "Dye";
        EXPECT_NE(c->Name.find(demon), std::string::npos) << c->Name;
        poses.insert({c->EffectList[0].Type, demon});
    }
    EXPECT_EQ(poses.size(), 3u);
    EXPECT_EQ(cat->UnsummonCard()->EffectList[0].Type, EffectType::Summon_None);
    // The full name is needed because this file also has a helper function called Reward, and the
    // short name would be ambiguous here.
    std::set<Quorvane::Deck::Card::Reward> rewards;
    for (const auto& c : cat->RewardDraftPool()) rewards.insert(c->SpecialReward);
    EXPECT_EQ(rewards.size(), 3u);
    EXPECT_GE(cat->EnemyRoster().size(), 9u);
    EXPECT_GE(cat->BossRoster().size(), 3u);

    // Every client has pictures and a hair rig of its own, and every rig piece is there to load.
    std::set<std::string> pictures, rigs;
    // A copy of the roster, so the bosses can be added without touching the catalogue.
    std::vector<Catalogue::EnemyPtr> clients = cat->EnemyRoster();
    clients.insert(clients.end(), cat->BossRoster().begin(), cat->BossRoster().end());
    for (const auto& e : clients) {
        EXPECT_FALSE(e->Name.empty()) << e->AssetName;
        for (const auto& sprite : {e->EnemySprite, e->EnemyBeforeSprite, e->EnemyAfterSprite, e->EnemyThumbnail,
                                   e->EnemyBeatenThumbnail}) {
            // insert reports false for a path already in the set. The set spans all clients, so a
            // picture may be shared neither between two clients nor between two uses by the same
            // one.
            EXPECT_TRUE(pictures.insert(sprite->Path).second) << e->AssetName << " shares " << sprite->Path;
            EXPECT_TRUE(fs::exists(fs::path(QUORVANE_ASSETS) / sprite->Path)) << sprite->Path;
        }
        EXPECT_TRUE(rigs.insert(e->Hair).second) << e->AssetName << " shares the rig " << e->Hair;
        // A rig is four files, the Hair name followed by an underscore and the piece, such as
        // TestHair_back.svg for the rig name used above.
        for (const char* piece : {"back", "left", "right", "top"})
            EXPECT_TRUE(fs::exists(fs::path(QUORVANE_ASSETS) / "svg/hair" / (e->Hair + "_" + piece + ".svg")))
                << e->Hair << " " << piece;
    }

    // Every card fits a phone card: a short name, a description of about sixty visible characters.
    const std::regex tag("<[^>]*>");
    for (const auto& c : cat->Cards()) {
        // size counts bytes, so a letter outside ASCII uses up more than one of the sixteen.
        EXPECT_LE(c->Name.size(), 16u) << c->Name;
        EXPECT_EQ(c->Image->Path, "svg/cards/" + c->AssetName + ".svg");
        // A reward card has no effect to describe, so its text comes from the reward. Other cards
        // start empty and are filled by the loop.
        std::string desc = c->Type == CardType::SpecialReward ? RewardText(c->SpecialReward) : "";
        // With no summon the amounts are printed unadjusted. Several effects are joined by " and
        // ", which counts towards the length.
        for (size_t i = 0; i < c->EffectList.size(); ++i)
            desc += (i ? " and " : "") + c->EffectList[i].FormattedDesc(EffectType::None, 3);
        // The tags are taken out before measuring: "Deal <color=black>6</color> damage" becomes
        // "Deal 6 damage", 13 characters.
        EXPECT_LE(std::regex_replace(desc, tag, "").size(), 60u) << c->Name << ": " << desc;
    }

    // Levels get harder: more health, and no weaker a cycle of actions.
    std::vector<Catalogue::EnemyPtr> all = cat->EnemyRoster();
    all.insert(all.end(), cat->BossRoster().begin(), cat->BossRoster().end());
    for (const auto& e : all) {
        // Starting from 0 means that the first level too must have positive health.
        int previousHealth = 0, previousTotal = 0;
        for (size_t lv = 0; lv < e->EnemyLevels.size(); ++lv) {
            const auto& level = e->EnemyLevels[lv];
            // Strength is the plain sum of all effect amounts over the cycle, whatever their kind.
            // An attack of 3 and a block of 4 count as 7.
            int total = 0;
            for (const auto& action : level.EnemyTurns)
                for (const auto& effect : action->EffectList) total += effect.Amount;
            // Health must rise strictly from level to level, while the total may stay equal.
            EXPECT_GT(level.StartingHealth, previousHealth) << e->AssetName << " level " << lv;
            EXPECT_GE(total, previousTotal) << e->AssetName << " level " << lv;
            previousHealth = level.StartingHealth;
            previousTotal = total;
            for (const auto& action : level.EnemyTurns) {
                EXPECT_NE(action->Type, CardType::None) << "an empty action would leave the enemy acting";
                for (const auto& effect : action->EffectList)
                    EXPECT_NE(effect.Type, EffectType::Draw) << "a draw would be the player's";
            }
        }
        EXPECT_GT(e->EnemyLevels.back().StartingHealth, e->EnemyLevels.front().StartingHealth);
    }
}

// Found by fuzzing: a number too large for a double is an out-of-range error of the parser, not a
// syntax error, and used to escape the loader and end the game at start-up.
TEST(CatalogueText, ANumberPastADoubleIsRefusedAsInvalidJson)
{
    Quorvane::Catalogue::Texts texts;
    // The cost becomes 401 digits long, and the largest double is about 1.8e308, which has 309.
    // The text is well-formed JSON, so the failure comes from the number's size alone.
    texts.cards = R"({"cards": [{"Cost": 5)" + std::string(400, '5') + "}]}";
    try {
        Quorvane::Catalogue::Load(QUORVANE_ASSETS, texts);
        ADD_FAILURE() << "accepted";
    } catch (const Quorvane::CatalogueError& e) {
        // The loader must turn the parser's error into its own type, with the same opening words
        // as for truncated JSON. An exception of another type would pass by this catch and fail
        // the test.
        EXPECT_EQ(std::string(e.what()).rfind("assets/cards.json: top level: not valid JSON", 0), 0u) << e.what();
    }
}
