// The enemy's hair is made in its place and from then on receives the enemy's triggers.
#include <gtest/gtest.h>

#include "../../engine/EngineFixture.h"
#include "combat/characters/EnemyHair.h"
#include "combat_ui/animation/EnemyAnimation.h"
#include "engine/anim/Animator.h"

using Quorvane::Combat::CharacterSystem::EnemyHair;
using Quorvane::Combat::CharacterSystem::Animation::AnimationTriggers;
using Quorvane::Combat::CharacterSystem::Animation::EnemyAnimation;

namespace {

// Attack can be entered from any state but only by its trigger, and it hands over to Idle when its
// 0.5 length is up, so finding the machine in Attack shows that the trigger arrived.
const char* kHair = R"({ "states": [ { "name": "Idle", "length": 1, "loop": true },
                                    { "name": "Attack", "length": 0.5, "next": "Idle" } ],
                        "transitions": [ { "from": "any", "to": "Attack", "trigger": "Attack" } ] })";

class EnemyAnimationTest : public EngineTest {};

TEST_F(EnemyAnimationTest, TheHairIsMadeUprightInTheEnemysPlaceAndTakesItsTriggers)
{
    engine::Template hairTemplate{"CurlsHair", [](engine::GameObject& g) {
                                      // The scale of 3 and tilt of 40 are there to be overridden:
                                      // were they kept, the checks for scale 1 and rotation 0
                                      // below would fail.
                                      g.transform().localScale = {3, 3, 1};
                                      g.transform().localRotation = 40;
                                      auto* rig = g.AddComponent<EnemyHair>();
                                      auto* head = engine::GameObject::Create("Head", &g);
                                      auto* machine = head->AddComponent<engine::Animator>();
                                      machine->SetController(engine::AnimatorController::Parse(kHair, "hair.json"));
                                      // The machine sits on the child Head, not on the rig's own
                                      // object, so the rig is handed it here.
                                      rig->Wire({.Animator = machine});
                                  }};
    engine::GameObject* enemyObject = engine::GameObject::Create("Enemy");
    // Off the origin, so hair left at the world's origin would not pass for hair in the enemy's
    // place.
    enemyObject->transform().localPosition = {5, -1, 0};
    enemyObject->transform().localScale = {2, 2, 1};
    auto* animation = enemyObject->AddComponent<EnemyAnimation>();
    EXPECT_FALSE(animation->StateMachine()) << "no state machine before the hair";

    EnemyHair* rig = animation->InstantiateHair(hairTemplate);
    ASSERT_NE(rig, nullptr);
    engine::Transform& t = rig->gameObject()->transform();
    EXPECT_EQ(t.parent(), enemyObject);
    // Local scale is relative to the enemy, so 1 here means the hair takes on her scale of 2
    // unchanged.
    EXPECT_EQ(t.localScale, engine::Vec3(1, 1, 1));
    EXPECT_FLOAT_EQ(t.position().x, 5.f);
    EXPECT_FLOAT_EQ(t.position().y, -1.f);
    EXPECT_FLOAT_EQ(t.rotation(), 0.f);
    ASSERT_EQ(animation->StateMachine(), rig->HairAnimator());

    animation->PlayAnimation(AnimationTriggers::Attack);
    // One frame lets the machine take the trigger and ends well before Attack gives way to Idle.
    Frames(1);
    EXPECT_EQ(rig->HairAnimator()->GetCurrentStateInfo(0).name, "Attack");
}

} // namespace
