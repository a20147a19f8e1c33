/*
 * Keeps the loaded catalogue in one process-wide slot and turns its card and enemy lists into
 * components for the run progression. The wiring works on the catalogue it is handed and does not
 * look in the slot itself. Each list gets its own child object under the app, and the progression
 * then receives them together in a single call.
 */
#include "scenes/CatalogueWiring.h"

#include "cards/CardList.h"
#include "cards/EnemyList.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "progression/ProgressionSystem.h"

namespace Quorvane {

namespace {
// Built on first use, so it exists whichever of Get and Set runs first. Get returns a reference to
// this very slot, so a later Set shows through it; copy the pointer to keep the old catalogue
// alive.
std::shared_ptr<const Catalogue>& Stored()
{
    static std::shared_ptr<const Catalogue> catalogue;
    return catalogue;
}
} // namespace

const std::shared_ptr<const Catalogue>& CatalogueStore::Get() { return Stored(); }

void CatalogueStore::Set(std::shared_ptr<const Catalogue> catalogue) { Stored() = std::move(catalogue); }

} // namespace Quorvane

namespace Quorvane::Scenes {

namespace {
Quorvane::Deck::CardList* MakeCardList(engine::GameObject& parent, const char* name,
                                       const Quorvane::Deck::CardList::Cards& cards)
{
    auto* list = engine::GameObject::Create(name, &parent)->AddComponent<Quorvane::Deck::CardList>();
    list->SetCards(cards);
    return list;
}

EnemyList* MakeEnemyList(engine::GameObject& parent, const char* name, const std::vector<EnemyList::EnemyPtr>& enemies)
{
    auto* list = engine::GameObject::Create(name, &parent)->AddComponent<EnemyList>();
    list->SetEnemiesList(enemies);
    return list;
}
} // namespace

void CatalogueWiring::WireProgression(engine::GameObject& app, Progression::ProgressionSystem& progression,
                                      const std::shared_ptr<const Catalogue>& catalogue)
{
    static const Quorvane::Deck::CardList::Cards none;
    static const std::vector<EnemyList::EnemyPtr> noEnemies;
    const Catalogue* c = catalogue.get();
    if (!c) engine::Log::Error("No card catalogue is loaded: runs have no cards and no enemies");

    // With no catalogue the six lists are still created, just empty, and the unsummon card is
    // null. Calling this again adds six more children to the app.
    progression.Wire({.StarterDeck = MakeCardList(app, "Starter Deck", c ? c->StarterDeck() : none),
                      .CardDraftPool = MakeCardList(app, "Starter Card Draft Pool", c ? c->CardDraftPool() : none),
                      .PoseDraftPool = MakeCardList(app, "Pose Draft Pool", c ? c->PoseDraftPool() : none),
                      .RewardDraftPool = MakeCardList(app, "Reward Draft Pool", c ? c->RewardDraftPool() : none),
                      .Enemies = MakeEnemyList(app, "Enemy List", c ? c->EnemyRoster() : noEnemies),
                      .Bosses = MakeEnemyList(app, "Boss List", c ? c->BossRoster() : noEnemies),
                      .UnsummonCard = c ? c->UnsummonCard() : nullptr});
}

} // namespace Quorvane::Scenes
