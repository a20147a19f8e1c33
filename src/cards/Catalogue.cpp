/*
 * Turns the card, enemy and run JSON into one read-only Catalogue, stopping at the first problem
 * with a message that names the file, the entry and the field. CatalogueLoader works in a fixed
 * order, because enemies refer to actions by id and the run lists refer to cards and enemies by
 * id. Each JSON object is read through Fields, which carries the Place and path that the messages
 * need. Once loaded, the catalogue is handed out as a pointer to const, and the Find and Get
 * methods look entries up by id or by name key.
 */
#include "cards/Catalogue.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <optional>
#include <nlohmann/json.hpp>
#include <unordered_set>

#include "cards/HashUtil.h"
#include "engine/platform/Assets.h"
#include "engine/services/JsonFieldReader.h"

namespace Quorvane {

using Quorvane::Combat::CharacterSystem::EnemyDifficulty;
using Quorvane::Combat::CharacterSystem::EnemyScriptable;
using Quorvane::Deck::Card::CardEffect;
using Quorvane::Deck::Card::CardScriptable;
using Quorvane::Deck::Card::CardType;
using Quorvane::Deck::Card::EffectType;
using Quorvane::Deck::Card::Reward;
using Json = nlohmann::json;

namespace {

// These paths are labels for messages. The file opened is the asset folder joined with the short
// name passed to ReadJson.
constexpr const char* CardsFile = "assets/cards.json";
constexpr const char* EnemiesFile = "assets/enemies.json";
constexpr const char* RunFile = "assets/run.json";
constexpr int LevelsARunReaches = 7; // day + difficulty - 1 goes from 0 to 6
constexpr std::uint32_t ReservedEnemyID = 4294967295u; // stored as -1, which means "no boss"
constexpr size_t MinimumDraftPool = 3; // a draft offers three different entries
constexpr size_t MinimumOrdinaryEnemies = 4;
constexpr size_t MaxEnemyNameLength = 18;

// Names are paired with kinds by position, so entry t of EffectTypeNames must be the name of the
// kind numbered t, without gaps from 0 to EffectTypeCount - 1.
const std::vector<std::pair<const char*, EffectType>> EffectNames = [] {
    std::vector<std::pair<const char*, EffectType>> names;
    for (int t = 0; t < Deck::Card::EffectTypeCount; ++t)
        names.emplace_back(Deck::Card::EffectTypeNames[static_cast<size_t>(t)], EffectType(t));
    return names;
}();
// The JSON must match these names exactly, case included. None and Ancient are listed although
// ParseCard refuses them, so that they get their own message rather than "unknown card kind".
const std::vector<std::pair<const char*, CardType>> CardTypeNames = {
    {"None", CardType::None},     {"Ancient", CardType::Ancient}, {"Attack", CardType::Attack},
    {"Defense", CardType::Defense}, {"Status", CardType::Status},   {"Pose", CardType::Pose},
    {"SpecialReward", CardType::SpecialReward},
};
const std::vector<std::pair<const char*, Reward>> RewardNames = {
    {"None", Reward::None},
    {"Health", Reward::Health},
    {"Mana", Reward::Mana},
    {"RemoveCard", Reward::RemoveCard},
};

bool IsOrdinaryCard(CardType t) { return t == CardType::Attack || t == CardType::Defense || t == CardType::Status; }

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

// Where a problem is: the file, the entry in it, and (when there is one) the field of the entry.
struct Place {
    std::string File;
    std::string Entry;

    engine::JsonFieldReader<CatalogueError> Reader() const { return {File, Entry}; }
    // Being noreturn lets callers use a value right after the check that guards it, and lets Enum
    // end in a failure without a return statement.
    [[noreturn]] void Fail(const std::string& field, const std::string& problem) const { Reader().Fail(field, problem); }
};

// An empty prefix adds no dot: Join("", "Type") is "Type", while Join("EffectList[2]", "Type") is
// "EffectList[2].Type".
std::string Join(const std::string& a, const std::string& b) { return a.empty() ? b : a + "." + b; }
std::string At(const std::string& field, size_t i) { return field + "[" + std::to_string(i) + "]"; }

// The fields of one JSON object, read with the place and path of every value for the messages.
class Fields {
public:
    Fields(const Json& obj, const Place& place, std::string path = {})
        : _obj(obj), _place(place), _reader(place.Reader()), _path(std::move(path))
    {
    }

    const Place& place() const { return _place; }
    std::string Path(const std::string& key) const { return Join(_path, key); }
    // A key whose value is null counts as present, so an optional field given as null is read and
    // checked like any other value.
    bool Has(const std::string& key) const { return _obj.contains(key); }
    [[noreturn]] void Fail(const std::string& key, const std::string& problem) const { _reader.Fail(Path(key), problem); }

    // The list must hold the optional keys too, so a new field has to be added here by its parser
    // as well as being read.
    void OnlyThese(std::initializer_list<const char*> known) const { _reader.Keys(_obj, _path, known); }

    const Json& Value(const std::string& key) const
    {
        // Checked before at(), whose own exception would reach the caller without the file, entry
        // and path.
        if (!_obj.contains(key)) Fail(key, "missing");
        return _obj.at(key);
    }

    std::string String(const std::string& key) const { return _reader.Text(Value(key), Path(key)); }

    std::int64_t Integer(const std::string& key, std::int64_t min, std::int64_t max) const
    {
        return _reader.Integer(Value(key), Path(key), min, max);
    }

    const Json& Array(const std::string& key) const
    {
        const Json& v = Value(key);
        if (!v.is_array()) Fail(key, "expected an array");
        return v;
    }

    template <class E>
    E Enum(const std::string& key, const std::vector<std::pair<const char*, E>>& names, const char* what) const
    {
        const Json& v = Value(key);
        if (!v.is_string()) Fail(key, "expected the name of " + std::string(what));
        const auto s = v.get<std::string>();
        for (const auto& [name, value] : names)
            if (s == name) return value;
        // The list of accepted names is put together only after the search has failed. For a card
        // kind it starts "None, Ancient, Attack", in table order.
        std::string known;
        for (const auto& [name, value] : names) known += (known.empty() ? "" : ", ") + std::string(name);
        Fail(key, "unknown " + std::string(what) + " " + Quoted(s) + " (expected one of " + known + ")");
    }

    // A picture: an svg under the asset folder. The sprite itself is shared between every user.
    std::string Picture(const std::string& key) const { return _reader.Picture(Value(key), Path(key)); }

private:
    // References, not copies: the JSON object and the Place must outlive this reader. The load
    // steps keep both in named locals; a temporary passed in would dangle.
    const Json& _obj;
    const Place& _place;
    engine::JsonFieldReader<CatalogueError> _reader;
    std::string _path;
};

Json ParseJson(const std::string& text, const std::string& label)
{
    const Place top{label, "top level"};
    Json doc;
    try {
        doc = Json::parse(text);
    } catch (const Json::exception& e) {
        // Not only syntax: a number past what a double holds is refused as out of range.
        top.Fail("", std::string("not valid JSON: ") + e.what());
    }
    // Settled here so that the load steps can build Fields on the document at once. For an array
    // at the top, contains() would be false for each key, and the message would wrongly speak of a
    // missing field.
    if (!doc.is_object()) top.Fail("", "expected a JSON object");
    return doc;
}

} // namespace

// Builds one Catalogue; every check that can fail lives here.
class CatalogueLoader {
public:
    // Reads the files from `assetDir`, or takes their texts as they are given (a text that is set
    // wins over the file).
    explicit CatalogueLoader(std::string assetDir, const Catalogue::Texts& texts = {})
        : _assetDir(std::move(assetDir)), _texts(texts)
    {
    }

    // The order is part of the contract: LoadRun looks up what the first two steps have stored.
    // The catalogue is moved out at the end, so a loader serves one Load; a second call would work
    // on a null pointer.
    std::shared_ptr<const Catalogue> Load()
    {
        LoadCards();
        LoadEnemies();
        LoadRun();
        return std::move(_catalogue);
    }

private:
    std::string _assetDir;
    Catalogue::Texts _texts;

    Json ReadJson(const std::string& name, const std::string* given, const std::string& label) const
    {
        // A given text is used without touching the disk, and the label stays the same, so
        // messages read alike for both sources.
        if (given) return ParseJson(*given, label);
        std::string text;
        if (!engine::Assets::ReadFile(_assetDir + "/" + name, text)) Place{label, "top level"}.Fail("", "cannot be read");
        return ParseJson(text, label);
    }
    // Tests whether the text is set, not whether it has content: an empty string is parsed and
    // refused as invalid JSON, with no fallback to the file. The pointer leads into the loader's
    // own copy of the texts and stays valid throughout the load.
    static const std::string* Given(const std::optional<std::string>& text) { return text ? &*text : nullptr; }
    std::shared_ptr<Catalogue> _catalogue = std::make_shared<Catalogue>();
    std::map<std::string, engine::SpritePtr> _sprites;
    // Actions are indexed here and not in the catalogue's card index. FindCard therefore does not
    // find them, a run list cannot name one, and an action may have the same id as a player card.
    std::unordered_map<std::string, Catalogue::CardPtr> _actionsById;

    engine::SpritePtr Sprite(const std::string& path)
    {
        // operator[] creates an empty pointer for a new path, which the first call fills in. Later
        // calls with the same path get the same Sprite object.
        auto& s = _sprites[path];
        if (!s) {
            auto sprite = std::make_shared<engine::Sprite>();
            sprite->Path = path;
            s = std::move(sprite);
        }
        return s;
    }

    // The label of an entry for messages: a card by its name (what a designer knows it by), an action
    // by its id (one name serves several strengths); the other one, or the index, when that is missing.
    static std::string CardLabel(const char* kind, const Json& entry, size_t index, bool isEnemyAction)
    {
        // Runs before the entry has been checked, so it must cope with any JSON value. A card
        // named "Slash" becomes card "Slash"; an entry with neither a usable name nor an id, the
        // fifth in its list, becomes card #4.
        if (entry.is_object()) {
            for (const char* key : {isEnemyAction ? "Id" : "Name", isEnemyAction ? "Name" : "Id"}) {
                auto it = entry.find(key);
                if (it != entry.end() && it->is_string() && !it->get<std::string>().empty())
                    return std::string(kind) + " " + Quoted(it->get<std::string>());
            }
        }
        return std::string(kind) + " #" + std::to_string(index);
    }

    // Player cards and enemy actions share one shape; actions need no cost and cannot be rewards.
    std::shared_ptr<CardScriptable> ParseCard(const Json& entry, const Place& place, bool isEnemyAction)
    {
        if (!entry.is_object()) place.Fail("", "expected a JSON object");
        const Fields f(entry, place);
        f.OnlyThese({"Id", "Name", "Type", "Cost", "EffectList", "SpecialReward", "Image"});
        auto card = std::make_shared<CardScriptable>();
        card->AssetName = f.String("Id");
        card->Name = f.String("Name");
        card->Type = f.Enum("Type", CardTypeNames, "card kind");
        if (card->Type == CardType::None || card->Type == CardType::Ancient)
            f.Fail("Type", Quoted(card->Type == CardType::None ? "None" : "Ancient") +
                               " cards can be neither played nor shown");
        if (isEnemyAction && card->Type == CardType::SpecialReward)
            f.Fail("Type", "an enemy action cannot be a special reward");
        // An action without a Cost keeps the default 0, but one that states a Cost is held to the
        // same range of 0 to 99 as a player card.
        if (!isEnemyAction || f.Has("Cost"))
            card->Cost = static_cast<std::int32_t>(f.Integer("Cost", 0, 99));
        card->SpecialReward = f.Has("SpecialReward") ? f.Enum("SpecialReward", RewardNames, "reward") : Reward::None;
        card->Image = Sprite(f.Picture("Image"));

        const Json& effects = f.Array("EffectList");
        for (size_t i = 0; i < effects.size(); ++i) {
            const std::string path = At("EffectList", i);
            if (!effects[i].is_object()) place.Fail(path, "expected an object with Type and Amount");
            // The path goes along into the nested reader, so a bad amount in the second effect is
            // reported as "EffectList[1].Amount".
            const Fields e(effects[i], place, path);
            e.OnlyThese({"Type", "Amount"});
            const EffectType type = e.Enum("Type", EffectNames, "effect kind");
            if (type == EffectType::None || type == EffectType::Recoil)
                e.Fail("Type", Quoted(type == EffectType::None ? "None" : "Recoil") + " is not an effect a card has");
            std::int32_t amount = 0;
            // The bounds 0 and 0 let a summon spell out an amount of 0 and refuse any other
            // number.
            if (Deck::Card::IsSummonEffect(type)) {
                // A summon has no amount; the card texts have no place for one.
                if (e.Has("Amount")) amount = static_cast<std::int32_t>(e.Integer("Amount", 0, 0));
            } else {
                // An amount of 0 would show the raw template on the card.
                amount = static_cast<std::int32_t>(e.Integer("Amount", 1, 999));
            }
            card->EffectList.emplace_back(type, amount);
        }

        // The card kind and the reward must agree in both directions: a special-reward card has a
        // reward and no effects, and any other card has no reward and at least one effect. LoadRun
        // relies on this when it takes the first effect of a pose card.
        if (card->Type == CardType::SpecialReward) {
            if (card->SpecialReward == Reward::None) f.Fail("SpecialReward", "a special-reward card needs a reward");
            if (!card->EffectList.empty()) f.Fail("EffectList", "a special-reward card has no effects");
        } else {
            if (card->SpecialReward != Reward::None) f.Fail("SpecialReward", "only special-reward cards carry a reward");
            if (card->EffectList.empty()) f.Fail("EffectList", "expected at least one effect");
        }
        // front() needs a non-empty list, which the block above has ensured for a pose card; this
        // check must stay below it.
        if (card->Type == CardType::Pose && !Deck::Card::IsSummonEffect(card->EffectList.front().Type))
            f.Fail(At("EffectList", 0) + ".Type", "a pose card starts with a summon effect");
        return card;
    }

    // Parses a section of cards, refusing repeated ids, names and name keys (saves name cards by key).
    std::vector<Catalogue::CardPtr> ParseCards(const Json& list, const std::string& file, const char* kind,
                                               bool isEnemyAction,
                                               std::unordered_map<std::string, Catalogue::CardPtr>& byId)
    {
        // The names and keys seen live for one call, so uniqueness is judged within a section. The
        // ids go to the caller's map, which outlives the call.
        std::vector<Catalogue::CardPtr> cards;
        std::unordered_map<std::string, std::string> names;
        std::unordered_map<std::uint64_t, std::string> keys;
        for (size_t i = 0; i < list.size(); ++i) {
            const Place place{file, CardLabel(kind, list[i], i, isEnemyAction)};
            auto card = ParseCard(list[i], place, isEnemyAction);
            // Tested before the card is stored, since emplace would quietly keep the older card
            // and the list and the index would then disagree.
            if (byId.count(card->AssetName)) place.Fail("Id", "duplicate id " + Quoted(card->AssetName));
            // Saves name player cards by the key of their name; enemy actions are never saved, and
            // the same action name at several strengths ("Tug" 3, "Tug" 5) reads naturally.
            if (!isEnemyAction) {
                // Each name is stored with the id that took it first, so the message can point to
                // the other card.
                auto [nameIt, newName] = names.emplace(card->Name, card->AssetName);
                if (!newName) place.Fail("Name", "duplicate card name (also card id " + Quoted(nameIt->second) + ")");
                // Different names can hash to the same key. FindCardByKey would then return the
                // earlier card for both, so the clash is refused while loading.
                const std::uint64_t key = card->GetCustomHashcode();
                auto [keyIt, newKey] = keys.emplace(key, card->Name);
                if (!newKey)
                    place.Fail("Name",
                               "its key " + std::to_string(key) + " is also the key of " + Quoted(keyIt->second));
            }
            // The index gets its own shared pointer before the list takes this one by move;
            // swapping the two lines would index a null card. The list keeps the order of the
            // file.
            byId.emplace(card->AssetName, card);
            cards.push_back(std::move(card));
        }
        return cards;
    }

    void LoadCards()
    {
        const Json doc = ReadJson("cards.json", Given(_texts.cards), CardsFile);
        const Place top{CardsFile, "top level"};
        const Fields f(doc, top);
        f.OnlyThese({"cards"});
        // The index being filled is the catalogue's own, which FindCard reads when LoadRun
        // resolves its ids.
        _catalogue->_cards = ParseCards(f.Array("cards"), CardsFile, "card", false, _catalogue->_cardsById);
    }

    void LoadEnemies()
    {
        const Json doc = ReadJson("enemies.json", Given(_texts.enemies), EnemiesFile);
        const Place top{EnemiesFile, "top level"};
        const Fields f(doc, top);
        f.OnlyThese({"enemy_actions", "enemies"});
        // Actions come before the enemies, whatever their order in the file, because ParseEnemy
        // resolves each turn through this index.
        _catalogue->_enemyActions = ParseCards(f.Array("enemy_actions"), EnemiesFile, "action", true, _actionsById);

        const Json& list = f.Array("enemies");
        std::unordered_map<std::uint32_t, std::string> identities;
        for (size_t i = 0; i < list.size(); ++i) {
            const Json& entry = list[i];
            std::string label = "enemy #" + std::to_string(i);
            // The label is made before ParseEnemy has checked the entry. contains() must come
            // first, as operator[] on a const object has undefined behaviour for a missing key.
            if (entry.is_object() && entry.contains("Id") && entry["Id"].is_string() &&
                !entry["Id"].get<std::string>().empty())
                label = "enemy " + Quoted(entry["Id"].get<std::string>());
            const Place place{EnemiesFile, label};
            auto enemy = ParseEnemy(entry, place);
            // ParseEnemy lets this value through its range check so that it is refused here with
            // the reason. As a signed 32-bit number, 4294967295 reads as -1.
            if (enemy->EnemyID == ReservedEnemyID)
                place.Fail("EnemyID", "4294967295 is reserved (a stored -1 means no boss)");
            // EnemyID has to be unique apart from the text id, because Roster counts enemies by it
            // and LoadRun uses it to keep bosses and ordinary enemies apart.
            auto [idIt, newIdentity] = identities.emplace(enemy->EnemyID, enemy->AssetName);
            if (!newIdentity)
                place.Fail("EnemyID", "duplicate identity " + std::to_string(enemy->EnemyID) + " (also enemy " +
                                          Quoted(idIt->second) + ")");
            // The map takes a copy of the pointer, so enemy is still set for the message and for
            // the move into the list below.
            if (!_catalogue->_enemiesById.emplace(enemy->AssetName, enemy).second)
                place.Fail("Id", "duplicate id " + Quoted(enemy->AssetName));
            _catalogue->_enemies.push_back(std::move(enemy));
        }
    }

    std::shared_ptr<EnemyScriptable> ParseEnemy(const Json& entry, const Place& place)
    {
        if (!entry.is_object()) place.Fail("", "expected a JSON object");
        const Fields f(entry, place);
        f.OnlyThese({"Id", "Name", "EnemyID", "EnemyLevels", "EnemySprite", "EnemyBeforeSprite", "EnemyAfterSprite", "Hair",
                     "EnemyThumbnail", "EnemyBeatenThumbnail"});
        auto enemy = std::make_shared<EnemyScriptable>();
        enemy->AssetName = f.String("Id");
        enemy->Name = f.String("Name");
        // The name sits on one line above the client's health bar.
        if (enemy->Name.size() > MaxEnemyNameLength)
            f.Fail("Name", "longer than " + std::to_string(MaxEnemyNameLength) + " characters");
        // The upper bound is the largest 32-bit unsigned value, so the cast loses nothing.
        enemy->EnemyID = static_cast<std::uint32_t>(f.Integer("EnemyID", 0, ReservedEnemyID));
        enemy->EnemySprite = Sprite(f.Picture("EnemySprite"));
        enemy->EnemyBeforeSprite = Sprite(f.Picture("EnemyBeforeSprite"));
        enemy->EnemyAfterSprite = Sprite(f.Picture("EnemyAfterSprite"));
        enemy->Hair = f.String("Hair");
        enemy->EnemyThumbnail = Sprite(f.Picture("EnemyThumbnail"));
        enemy->EnemyBeatenThumbnail = Sprite(f.Picture("EnemyBeatenThumbnail"));

        const Json& levels = f.Array("EnemyLevels");
        // Seven entries, levels 0 to 6, are the least; further levels are accepted and checked in
        // the same way.
        if (levels.size() < static_cast<size_t>(LevelsARunReaches))
            f.Fail("EnemyLevels", "expected levels 0 to " + std::to_string(LevelsARunReaches - 1) + ", found " +
                                      std::to_string(levels.size()));
        for (size_t lv = 0; lv < levels.size(); ++lv) {
            const std::string path = At("EnemyLevels", lv);
            if (!levels[lv].is_object()) place.Fail(path, "expected an object with StartingHealth and EnemyTurns");
            const Fields l(levels[lv], place, path);
            l.OnlyThese({"StartingHealth", "EnemyTurns"});
            EnemyDifficulty level;
            level.StartingHealth = static_cast<std::int32_t>(l.Integer("StartingHealth", 1, 9999));
            const Json& turns = l.Array("EnemyTurns");
            if (turns.empty()) l.Fail("EnemyTurns", "expected at least one action");
            for (size_t t = 0; t < turns.size(); ++t) {
                // Path() puts the level in front, giving for instance
                // "EnemyLevels[2].EnemyTurns[0]". It is already complete, so failures go straight
                // to the Place, which adds no prefix.
                const std::string turnPath = At(l.Path("EnemyTurns"), t);
                if (!turns[t].is_string()) place.Fail(turnPath, "expected the id of an action");
                const auto id = turns[t].get<std::string>();
                auto it = _actionsById.find(id);
                if (it == _actionsById.end()) place.Fail(turnPath, "unknown action " + Quoted(id));
                // Turns keep the order of the file and may repeat an action. Every use of an id
                // shares one action object, so a change to it would show in all the enemies that
                // use it.
                level.EnemyTurns.push_back(it->second);
            }
            enemy->EnemyLevels.push_back(std::move(level));
        }
        return enemy;
    }

    // Takes the finished path because the value may be an element of a list or, for UnsummonCard,
    // a field by itself. Never returns null, so callers use the card without a check.
    Catalogue::CardPtr RunCard(const Fields& f, const std::string& path, const Json& v)
    {
        if (!v.is_string()) f.place().Fail(path, "expected the id of a card");
        const auto id = v.get<std::string>();
        auto card = _catalogue->FindCard(id);
        if (!card) f.place().Fail(path, "unknown card " + Quoted(id));
        return card;
    }

    // A list of card ids; `fits` tells whether a card may stand in this list.
    std::vector<Catalogue::CardPtr> RunCards(const Fields& f, const std::string& key, size_t minimum,
                                             bool (*fits)(const CardScriptable&), const char* needs)
    {
        // `fits` is a plain function pointer, which the lambdas in LoadRun convert to only as long
        // as they capture nothing.
        const Json& list = f.Array(key);
        std::vector<Catalogue::CardPtr> cards;
        for (size_t i = 0; i < list.size(); ++i) {
            auto card = RunCard(f, At(key, i), list[i]);
            if (!fits(*card)) f.place().Fail(At(key, i), Quoted(card->AssetName) + " is not " + needs);
            cards.push_back(std::move(card));
        }
        // The length is checked after the loop, so an unknown or unfitting card is reported ahead
        // of a list that is too short.
        if (cards.size() < minimum)
            f.Fail(key, "needs at least " + std::to_string(minimum) + (minimum == 1 ? " card" : " cards") +
                            ", has " + std::to_string(cards.size()));
        return cards;
    }

    std::vector<Catalogue::EnemyPtr> Roster(const Fields& f, const std::string& key, size_t minimum)
    {
        const Json& list = f.Array(key);
        std::vector<Catalogue::EnemyPtr> enemies;
        // The minimum is held against different enemies, not entries: with a minimum of 4, a list
        // naming a, b, c and c again counts 3 and is refused. Repeats beyond the minimum are
        // allowed and stay in the roster.
        std::unordered_set<std::uint32_t> distinct;
        for (size_t i = 0; i < list.size(); ++i) {
            if (!list[i].is_string()) f.place().Fail(At(key, i), "expected the id of an enemy");
            const auto id = list[i].get<std::string>();
            auto enemy = _catalogue->FindEnemy(id);
            if (!enemy) f.place().Fail(At(key, i), "unknown enemy " + Quoted(id));
            distinct.insert(enemy->EnemyID);
            enemies.push_back(std::move(enemy));
        }
        if (distinct.size() < minimum)
            f.Fail(key, "needs at least " + std::to_string(minimum) + (minimum == 1 ? " enemy" : " different enemies") +
                            ", has " + std::to_string(distinct.size()));
        return enemies;
    }

    void LoadRun()
    {
        const Json doc = ReadJson("run.json", Given(_texts.run), RunFile);
        const Place place{RunFile, "run"};
        const Fields f(doc, place);
        f.OnlyThese({"StarterDeck", "CardDraftPool", "PoseDraftPool", "RewardDraftPool", "UnsummonCard", "Enemies",
                     "Bosses"});
        auto ordinary = [](const CardScriptable& c) { return IsOrdinaryCard(c.Type); };
        // The kind is tested first because a special-reward card has no effects, and front() on
        // its empty list would be undefined. A pose card has at least one effect by the rules of
        // ParseCard.
        auto summoning = [](const CardScriptable& c) {
            return c.Type == CardType::Pose && c.EffectList.front().Type != EffectType::Summon_None;
        };
        auto reward = [](const CardScriptable& c) { return c.Type == CardType::SpecialReward; };
        Catalogue& cat = *_catalogue;
        cat._starterDeck = RunCards(f, "StarterDeck", 1, ordinary, "an Attack, Defense or Status card");
        cat._cardDraftPool =
            RunCards(f, "CardDraftPool", MinimumDraftPool, ordinary, "an Attack, Defense or Status card");
        cat._poseDraftPool = RunCards(f, "PoseDraftPool", 1, summoning, "a pose card that summons a demon");
        cat._rewardDraftPool = RunCards(f, "RewardDraftPool", MinimumDraftPool, reward, "a special-reward card");
        // This card stands alone because the pose pool refuses poses that start with Summon_None;
        // here that very effect is required.
        cat._unsummonCard = RunCard(f, "UnsummonCard", f.Value("UnsummonCard"));
        if (cat._unsummonCard->Type != CardType::Pose ||
            cat._unsummonCard->EffectList.front().Type != EffectType::Summon_None)
            f.Fail("UnsummonCard", Quoted(cat._unsummonCard->AssetName) + " is not a pose card starting with Summon_None");
        cat._enemyRoster = Roster(f, "Enemies", MinimumOrdinaryEnemies);
        cat._bossRoster = Roster(f, "Bosses", 1);
        // Compares every boss with every ordinary enemy. The message carries the position in
        // Bosses, so that is the list the reader is sent to.
        for (size_t i = 0; i < cat._bossRoster.size(); ++i)
            for (const auto& e : cat._enemyRoster)
                if (e->EnemyID == cat._bossRoster[i]->EnemyID)
                    place.Fail(At("Bosses", i), Quoted(e->AssetName) + " is also an ordinary enemy");
    }
};

std::shared_ptr<const Catalogue> Catalogue::Load(const std::string& assetDir)
{
    // Each call builds a catalogue of its own, so pointers taken from two loads are never the same
    // cards, even for equal files.
    return CatalogueLoader(assetDir).Load();
}

std::shared_ptr<const Catalogue> Catalogue::Load(const std::string& assetDir, const Texts& texts)
{
    // The texts are optional one by one: a text that is not set is still read from assetDir.
    return CatalogueLoader(assetDir, texts).Load();
}

Catalogue::CardPtr Catalogue::FindCard(const std::string& id) const
{
    // An unknown id gives null, which suits callers that put the failure in their own words, as
    // RunCard does; GetCard turns the same case into an exception.
    auto it = _cardsById.find(id);
    return it == _cardsById.end() ? nullptr : it->second;
}

Catalogue::CardPtr Catalogue::GetCard(const std::string& id) const
{
    if (auto card = FindCard(id)) return card;
    throw std::invalid_argument("No card in the catalogue with the id: " + id);
}

Catalogue::CardPtr Catalogue::FindCardByKey(std::uint64_t key) const
{
    // A linear search that hashes each name again. Loading has refused repeated keys, so the first
    // match is the only one. Enemy actions are not searched, and an unknown key gives null.
    for (const auto& card : _cards)
        if (card->GetCustomHashcode() == key) return card;
    return nullptr;
}

Catalogue::EnemyPtr Catalogue::FindEnemy(const std::string& id) const
{
    // Covers each enemy in the enemies file, ordinary or boss, including one that no run roster
    // names.
    auto it = _enemiesById.find(id);
    return it == _enemiesById.end() ? nullptr : it->second;
}

Catalogue::EnemyPtr Catalogue::GetEnemy(const std::string& id) const
{
    // For callers that cannot go on without the enemy: the result is never null, and an unknown id
    // throws std::invalid_argument.
    if (auto enemy = FindEnemy(id)) return enemy;
    throw std::invalid_argument("No enemy in the catalogue with the id: " + id);
}

} // namespace Quorvane
