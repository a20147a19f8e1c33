// The summon sequence in a real fight: the entry through the player's animator, the minigame's
// report, the zoom, the dismiss and the entrance, the hand's lock, and the demon's action pose.
#include <gtest/gtest.h>

#include <algorithm>

#include "../combat/CombatFixture.h"
#include "../support/GameFixture.h"
#include "../support/ReducedMotion.h"
#include "engine/anim/Animator.h"
#include "engine/core/Routine.h"
#include "engine/platform/Assets.h"
#include "hand/DisplayDeckManager.h"
#include "scenes/SummonBuilder.h"
#include "summon/MinigameManager.h"
#include "summon/RuneMinigame.h"
#include "summon/SummonAnimator.h"

using namespace combat_test;
using Quorvane::DisplayDeckManager;
using Quorvane::Combat::Summon;
using Quorvane::Combat::SummonAnimator;
using Quorvane::Scenes::SummonBuilder;
using Quorvane::Scenes::SummonLinks;
using Quorvane::Scenes::SummonParts;


namespace {

// Only the path is set and no image is read here. Each call returns a new sprite object, and the
// tests tell the poses apart by comparing these pointers.
engine::SpritePtr Picture(const char* path)
{
    auto s = std::make_shared<engine::Sprite>();
    s->Path = path;
    return s;
}

// The combat fixture supplies the player, the hand and the camera; this one adds the demon, the
// minigame and the zoom through SummonBuilder. The helpers below tell whether the sequence runs
// and whether the hand is locked, and step time until a condition holds.
class SummonSequence : public CombatTest {
protected:
    SummonParts parts;
    engine::GameObject* deckButton = nullptr;
    engine::GameObject* background = nullptr;
    engine::GameObject* body = nullptr;
    engine::Animator* demonAnimator = nullptr;
    // The first picture is the general pose and the second the action pose, one pair for each kind
    // of demon.
    const Summon attack{Picture("style"), Picture("style action")};
    const Summon defense{Picture("lush"), Picture("lush action")};
    const Summon status{Picture("dye"), Picture("dye action")};

    void SetUp() override
    {
        // The asset root is set before the base fixture runs, so whatever that loads is looked up
        // in the test directory.
        engine::Assets::SetRoot(TestAssetDir());
        CombatTest::SetUp();
        // Build comes last in this template because its links need the player, hand and camera
        // from CombatTest::SetUp as well as the background and body created here.
        engine::Template summon{"Summon", [this](engine::GameObject& r) {
                                    auto* viewer = r.AddComponent<DisplayDeckManager>();
                                    deckButton = engine::GameObject::Create("Deck Button", &r);
                                    viewer->Wire({.OpenButton = deckButton});
                                    background = engine::GameObject::Create("Background", &r);
                                    body = engine::GameObject::Create("Player Body", player.self->gameObject());
                                    SummonLinks links;
                                    links.Player = player.self;
                                    links.PlayerAnimation = player.animator;
                                    links.Hand = hand;
                                    links.Camera = cameraObject;
                                    links.Background = background;
                                    links.PlayerBody = body;
                                    links.Parent = &r;
                                    links.DemonPictures = Quorvane::Combat::SummonPictures{attack, defense, status};
                                    parts = SummonBuilder::Build(links);
                                }};
        engine::Instantiate(summon);
        demonAnimator = parts.Demon->GetComponent<engine::Animator>();
        Frames(1);
        ClearPresentationRecords();
    }

    // The timing tests compare waits with the controller's own state lengths, so they still hold
    // when an animation is retimed. The state must exist: at() throws for an index outside the
    // list.
    float StateLength(const char* state) const
    {
        const auto* c = demonAnimator->controller();
        return c->states.at(static_cast<size_t>(c->FindState(state))).length;
    }
    // The whole sequence, zoom out included, counts as routines on the demon, so none left there
    // means that it is over.
    bool SequenceRunning() const { return engine::Routines::RunningCount(parts.Demon) > 0; }
    // The lock has two halves: the animation flag, and the hand object being switched off as it is
    // during the minigame. Either one counts as locked, so the hand is back only when both are
    // released.
    bool HandLocked() const { return hand->IsAnimationActive() || !hand->gameObject()->activeSelf(); }
    // Steps until `pred` holds; the real seconds that took, or -1.
    template <class F> double SecondsUntil(F&& pred, double maxSeconds = 30.0)
    {
        const double start = engine::Time::RealTimeD();
        // The condition is tested before the first frame, so one that already holds returns 0
        // without moving time. Callers that need the event check for a result of at least 0,
        // because -1 marks a timeout.
        while (!pred()) {
            if (engine::Time::RealTimeD() - start > maxSeconds) return -1.0;
            Frames(1);
        }
        return engine::Time::RealTimeD() - start;
    }
    // A demon of `kind` present at `score`, the sequence over, the records cleared.
    void Present(EffectType kind, int score)
    {
        // Present calls the demon directly and skips the pose card and the minigame, so it has to
        // lock the hand itself, in the demon's name. The sequence then releases that lock.
        hand->SetAnimationInProgress(true, parts.Demon);
        switch (kind) {
        case EffectType::Summon_Attack: parts.Demon->AttackSummon(score); break;
        case EffectType::Summon_Defense: parts.Demon->DefendSummon(score); break;
        default: parts.Demon->StatusSummon(score); break;
        }
        ASSERT_GE(SecondsUntil([&] { return !SequenceRunning(); }), 0.0);
        ASSERT_TRUE(parts.Demon->isSummonActive());
        ClearPresentationRecords();
    }
};

TEST_F(SummonSequence, NoSummonWithoutADemonDoesNothingAtAll)
{
    deckButton->SetActive(true);
    player.animator->PlaySummon(EffectType::Summon_None);
    EXPECT_TRUE(hand->gameObject()->activeSelf());
    EXPECT_FALSE(hand->IsAnimationActive());
    EXPECT_TRUE(deckButton->activeSelf());
    EXPECT_TRUE(NewSounds().empty());
    EXPECT_EQ(player.animator->SummonPose(), EffectType::Summon_None);
    EXPECT_FALSE(parts.Minigame->IsActive());
}

TEST_F(SummonSequence, NoSummonWithADemonSendsItAwayAtOnce)
{
    Present(EffectType::Summon_Status, 1);
    EXPECT_EQ(player.self->SummonBenefit(), 1);
    player.animator->PlaySummon(EffectType::Summon_None);
    EXPECT_FALSE(parts.Demon->isSummonActive());
    // No frame has run since the call, so the trigger is still waiting in the animator; the state
    // itself changes on the next frame, which the end of the test checks.
    EXPECT_TRUE(demonAnimator->IsTriggerSet("Leave"));
    EXPECT_EQ(NewSounds(), std::vector<SoundEffects>{SoundEffects::Dismiss});
    EXPECT_EQ(player.self->SummonType(), EffectType::Summon_None);
    EXPECT_EQ(player.self->SummonBenefit(), 0);
    EXPECT_EQ(player.self->SummonDrawback(), 0);
    EXPECT_EQ(hand->CurrentSummon(), EffectType::Summon_None);
    // The hand's score goes to 3 when no demon is there, which keeps it apart from the 0, 1 and 2
    // that the tests here use for a summon.
    EXPECT_EQ(hand->GameScore(), 3);
    // No minigame and no zoom: the hand is back within the call.
    EXPECT_FALSE(HandLocked());
    EXPECT_TRUE(deckButton->activeSelf());
    EXPECT_FALSE(parts.Minigame->IsActive());
    EXPECT_FALSE(SequenceRunning());
    EXPECT_EQ(player.animator->SummonPose(), EffectType::Summon_None);
    Frames(1);
    EXPECT_EQ(demonAnimator->GetCurrentStateInfo(0).name, "Leave");
}

// From the pose card to the end: the hand is locked from the card until the demon has entered, the
// minigame's report starts the zoom, and the new benefit lands at the entrance.
TEST_F(SummonSequence, APoseCardLocksTheHandUntilTheDemonHasEntered)
{
    deckButton->SetActive(true);
    player.animator->PlaySummon(EffectType::Summon_Defense);
    EXPECT_TRUE(HandLocked());
    EXPECT_FALSE(hand->gameObject()->activeSelf());
    EXPECT_FALSE(deckButton->activeSelf());
    EXPECT_TRUE(parts.Minigame->IsActive());
    ASSERT_NE(parts.Minigame->CurrentMinigame(), nullptr);
    EXPECT_EQ(player.animator->SummonPose(), EffectType::Summon_Defense);

    // Nobody traces: every vertex expires and the score is 0.
    const float size = engine::Camera::main()->orthographicSize;
    ASSERT_GE(SecondsUntil([&] { return !NewSounds().empty() && NewSounds().back() == SoundEffects::Summon; }), 0.0);
    EXPECT_TRUE(HandLocked()) << "the report does not give the hand back";
    EXPECT_FALSE(parts.Minigame->IsActive());
    EXPECT_TRUE(deckButton->activeSelf());
    EXPECT_EQ(player.self->MinigameScore(), 0);
    EXPECT_EQ(NewPlayerTriggers().back(), "Summon");
    // None means that no summon has happened yet; once a demon has been dismissed the type reads
    // Summon_None instead.
    EXPECT_EQ(player.self->SummonType(), EffectType::None) << "no demon yet";

    // The clock starts at the report, so the time to the entrance is the zoom-in alone. Three
    // steps of slack allow for the frames on which one routine hands over to the next.
    const float zoomIn = parts.CameraEffects->ZoomInDuration();
    const double toEnter = SecondsUntil([&] { return player.self->SummonType() == EffectType::Summon_Defense; });
    EXPECT_NEAR(toEnter, zoomIn, 3 * Step) << "no demon to dismiss: the entrance follows the zoom";
    // The zoom amount is negative: adding it shrinks the orthographic size, which brings the view
    // closer.
    EXPECT_NEAR(engine::Camera::main()->orthographicSize, size + parts.CameraEffects->CameraZoomAmount(), 1e-4f);
    // A rune nobody traced still brings a demon, but on poor terms: benefit 1 and drawback -2. In
    // the next test the attack demon has the same terms at score 0, and 2 and -1 at score 2.
    EXPECT_EQ(player.self->SummonBenefit(), 1);
    EXPECT_EQ(player.self->SummonDrawback(), -2);
    EXPECT_EQ(hand->CurrentSummon(), EffectType::Summon_Defense);
    EXPECT_EQ(hand->GameScore(), 0);
    EXPECT_EQ(parts.Demon->Renderer()->sprite, defense.GeneralPose);
    EXPECT_TRUE(HandLocked());

    // The wait is measured on the state that was playing when the Enter trigger was set.
    const double toHand = SecondsUntil([&] { return !HandLocked(); });
    // The demon was still in Hidden when Enter was set, so that state's length counts and not
    // Enter's. If Hidden lasted 0.5 s, the hand would come back after 1.5 s.
    EXPECT_NEAR(toHand, StateLength("Hidden") + 1.0, 3 * Step);
    EXPECT_TRUE(SequenceRunning()) << "the zoom out is still to come";
    const double toEnd = SecondsUntil([&] { return !SequenceRunning(); });
    EXPECT_NEAR(toEnd, parts.CameraEffects->ZoomOutDuration(), 3 * Step);
    EXPECT_NEAR(engine::Camera::main()->orthographicSize, size, 1e-4f);
    EXPECT_EQ(demonAnimator->GetCurrentStateInfo(0).name, "Present");
}

// Summoning the kind that is present: the score arrives first, the old demon leaves (benefit 0 and
// the no-summon texts meanwhile), and the same kind enters with the new score.
TEST_F(SummonSequence, SummoningThePresentKindAgainDismissesItFirst)
{
    // The old demon gets score 0 and the new one score 2, so the benefit and drawback tell the two
    // apart although their kind is the same.
    Present(EffectType::Summon_Attack, 0);
    EXPECT_EQ(player.self->SummonBenefit(), 1);
    EXPECT_EQ(player.self->SummonDrawback(), -2);

    hand->SetAnimationInProgress(true, parts.Demon); // as the pose card did
    parts.Demon->AttackSummon(2);
    ASSERT_GE(SecondsUntil([&] { return !NewSounds().empty(); }), 0.0);
    EXPECT_EQ(player.self->MinigameScore(), 2) << "the score is stored before anything leaves";
    EXPECT_EQ(player.self->SummonBenefit(), 1) << "the old demon still works until it is dismissed";

    const double toDismiss = SecondsUntil([&] { return !parts.Demon->isSummonActive(); });
    EXPECT_NEAR(toDismiss, parts.CameraEffects->ZoomInDuration(), 3 * Step);
    EXPECT_EQ(NewSounds(), (std::vector<SoundEffects>{SoundEffects::Summon, SoundEffects::Dismiss}));
    EXPECT_TRUE(parts.Demon->IsDismissingAndSummoning());
    // The dismiss step: no summon at all, yet the hand stays locked.
    const double leftAt = engine::Time::RealTimeD();
    // Half a second lies inside the wait, which lasts at least the added second, so these reads
    // fall between the two demons.
    Seconds(0.5f);
    EXPECT_EQ(player.self->SummonType(), EffectType::Summon_None);
    EXPECT_EQ(player.self->SummonBenefit(), 0);
    EXPECT_EQ(player.self->SummonDrawback(), 0);
    EXPECT_EQ(hand->CurrentSummon(), EffectType::Summon_None);
    EXPECT_EQ(hand->GameScore(), 3);
    EXPECT_TRUE(HandLocked());

    // The returned time is not used: the wait is measured from leftAt, which also covers the half
    // second already spent.
    SecondsUntil([&] { return parts.Demon->isSummonActive(); });
    // The wait is the length of the state the Leave trigger left, plus a second.
    EXPECT_NEAR(engine::Time::RealTimeD() - leftAt, StateLength("Present") + 1.0, 3 * Step);
    EXPECT_EQ(player.self->SummonType(), EffectType::Summon_Attack);
    EXPECT_EQ(player.self->SummonBenefit(), 2);
    EXPECT_EQ(player.self->SummonDrawback(), -1);
    EXPECT_EQ(hand->CurrentSummon(), EffectType::Summon_Attack);
    EXPECT_EQ(hand->GameScore(), 2);
    ASSERT_GE(SecondsUntil([&] { return !SequenceRunning(); }), 0.0);
    EXPECT_FALSE(parts.Demon->IsDismissingAndSummoning());
    EXPECT_FALSE(HandLocked());
}

// The hand is back before the zoom out ends, so the player may send the new demon away at once with
// a pose card of no demon; that dismiss must give the hand back like any other.
TEST_F(SummonSequence, ADismissDuringTheZoomOutOfADismissAndSummonGivesTheHandBack)
{
    Present(EffectType::Summon_Status, 1);
    hand->SetAnimationInProgress(true, parts.Demon); // as the pose card did
    parts.Demon->DefendSummon(2);
    // These waits lead to a narrow window in which the hand is free but the zoom out still runs.
    // The flag has to be seen set first, or finding it clear afterwards would prove nothing.
    ASSERT_GE(SecondsUntil([&] { return parts.Demon->IsDismissingAndSummoning(); }), 0.0);
    ASSERT_GE(SecondsUntil([&] { return !HandLocked(); }), 0.0);
    ASSERT_TRUE(SequenceRunning()) << "the zoom out is still to come";
    EXPECT_FALSE(parts.Demon->IsDismissingAndSummoning()) << "the dismiss is over once the hand is back";

    // This second dismiss takes the direct path, so the hand is free within the call while the
    // earlier sequence is still finishing its zoom.
    player.animator->PlaySummon(EffectType::Summon_None);
    EXPECT_FALSE(parts.Demon->isSummonActive());
    EXPECT_FALSE(HandLocked());
    // Letting the old sequence run out shows that its last steps neither lock the hand again nor
    // hide it.
    ASSERT_GE(SecondsUntil([&] { return !SequenceRunning(); }), 0.0);
    EXPECT_FALSE(HandLocked());
    EXPECT_TRUE(hand->gameObject()->activeSelf());
}

TEST_F(SummonSequence, TheDemonStrikesItsActionPoseOnlyForItsOwnKind)
{
    Present(EffectType::Summon_Defense, 1);
    engine::SpriteRenderer* shown = parts.Demon->Renderer();
    ASSERT_EQ(shown->sprite, defense.GeneralPose);
    struct Row {
        AnimationTriggers trigger;
        bool acts;
    };
    const Row rows[] = {{AnimationTriggers::Guard, true},  {AnimationTriggers::Heal, true},
                        {AnimationTriggers::Attack, false}, {AnimationTriggers::Status, false},
                        {AnimationTriggers::Hurt, false},   {AnimationTriggers::Summon, false}};
    for (const Row& r : rows) {
        player.self->PlayAnimation(r.trigger);
        // The pose changes within PlayAnimation itself, before a frame runs. The waits of 0.95 s
        // and then 0.95 + 0.1 = 1.05 s lie on either side of the one second it is held.
        EXPECT_EQ(shown->sprite, r.acts ? defense.ActionPose : defense.GeneralPose) << static_cast<int>(r.trigger);
        Seconds(0.95f);
        EXPECT_EQ(shown->sprite, r.acts ? defense.ActionPose : defense.GeneralPose);
        Seconds(0.1f);
        EXPECT_EQ(shown->sprite, defense.GeneralPose) << "back after one second";
    }

    // After a dismiss the departed kind still answers.
    hand->SetAnimationInProgress(true, parts.Demon);
    player.animator->PlaySummon(EffectType::Summon_None);
    player.self->PlayAnimation(AnimationTriggers::Guard);
    EXPECT_EQ(shown->sprite, defense.ActionPose);
    Seconds(1.05f);
    EXPECT_EQ(shown->sprite, defense.GeneralPose);
}

TEST_F(SummonSequence, TheAttackDemonIgnoresAGuard)
{
    Present(EffectType::Summon_Attack, 2);
    player.self->PlayAnimation(AnimationTriggers::Guard);
    EXPECT_EQ(parts.Demon->Renderer()->sprite, attack.GeneralPose);
    // The same demon must answer an Attack, which shows that it ignored the Guard because of its
    // kind and not because it never acts.
    player.self->PlayAnimation(AnimationTriggers::Attack);
    EXPECT_EQ(parts.Demon->Renderer()->sprite, attack.ActionPose);
}

// Every trigger the player's animator sets is a trigger of its state machine, and leads to the
// state of that name.
TEST_F(SummonSequence, ThePlayersStateMachineKnowsEveryTriggerItIsSent)
{
    // SetUp creates the body without an animator, yet it carries one by now, and it must be the
    // same one that the player's animation drives.
    auto* machine = body->GetComponent<engine::Animator>();
    ASSERT_NE(machine, nullptr);
    ASSERT_EQ(player.animator->StateMachine(), machine);
    struct Row {
        EffectType pose;
        AnimationTriggers trigger;
        const char* state;
    };
    // The pose picks the state: Attack leads to "Attack" with no demon but to "SummonAttack" with
    // the attack pose. Guard and Heal share "SummonDefense" under the defense pose.
    const Row rows[] = {
        {EffectType::Summon_None, AnimationTriggers::Attack, "Attack"},
        {EffectType::Summon_Attack, AnimationTriggers::Attack, "SummonAttack"},
        {EffectType::Summon_Defense, AnimationTriggers::Guard, "SummonDefense"},
        {EffectType::Summon_Defense, AnimationTriggers::Heal, "SummonDefense"},
        {EffectType::Summon_Status, AnimationTriggers::Status, "SummonStatus"},
        {EffectType::Summon_None, AnimationTriggers::Guard, "Guard"},
        {EffectType::Summon_None, AnimationTriggers::Heal, "Heal"},
        {EffectType::Summon_None, AnimationTriggers::Status, "Status"},
        {EffectType::Summon_None, AnimationTriggers::Hurt, "Hurt"},
        {EffectType::Summon_None, AnimationTriggers::Thinking, "Thinking"},
        {EffectType::Summon_None, AnimationTriggers::Idle, "Idle"},
        {EffectType::Summon_None, AnimationTriggers::Summon, "Summon"},
        {EffectType::Summon_None, AnimationTriggers::Dismiss, "Dismiss"},
        {EffectType::Summon_None, AnimationTriggers::Victory, "Victory"},
        {EffectType::Summon_None, AnimationTriggers::Defeat, "Defeat"},
    };
    // An unknown trigger would show up as a logged warning, so the count is compared with the one
    // from before the loop rather than with 0.
    const int warnings = engine::Log::WarningCount();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.state);
        player.animator->SetSummonPose(r.pose);
        player.animator->PlayAnimation(r.trigger);
        // One frame lets the animator take the trigger and enter the state. The trigger has the
        // same name as the state, so r.state serves both checks.
        Frames(1);
        EXPECT_EQ(machine->GetCurrentStateInfo(0).name, r.state);
        Seconds(0.1f);
        EXPECT_FALSE(machine->IsTriggerSet(r.state)) << "cleared after 0.05 s";
    }
    EXPECT_EQ(engine::Log::WarningCount(), warnings) << "no unknown trigger";
}

TEST_F(SummonSequence, TheZoomMovesCameraHandAndBackgroundAndComesBack)
{
    auto* fx = parts.CameraEffects;
    auto* cam = engine::Camera::main();
    const float size = cam->orthographicSize;
    const float handY = hand->gameObject()->transform().localPosition.y;
    const engine::Vec3 bg = background->transform().localScale;
    fx->StartRoutine(fx->ZoomIn());
    // Half way through, the size must lie strictly between rest and target, which proves a glide
    // and not a jump.
    Seconds(fx->ZoomInDuration() / 2);
    EXPECT_LT(cam->orthographicSize, size);
    EXPECT_GT(cam->orthographicSize, size + fx->CameraZoomAmount());
    Seconds(fx->ZoomInDuration() / 2 + 2 * Step);
    EXPECT_EQ(engine::Routines::RunningCount(fx), 0) << "the routine ends with its tweens";
    EXPECT_FLOAT_EQ(cam->orthographicSize, size + fx->CameraZoomAmount());
    EXPECT_FLOAT_EQ(hand->gameObject()->transform().localPosition.y, fx->HandYPosTarget());
    EXPECT_EQ(background->transform().localScale, fx->BackgroundScaleTarget());
    // If the target equalled the resting scale, the check above would pass without the background
    // having moved.
    EXPECT_NE(fx->BackgroundScaleTarget(), bg);

    // Used after a plain zoom and again after an interrupted one; both must return to the values
    // read at the start of the test.
    auto backAtRest = [&] {
        fx->StartRoutine(fx->ZoomOut());
        Seconds(fx->ZoomOutDuration() + 2 * Step);
        EXPECT_EQ(engine::Routines::RunningCount(fx), 0);
        EXPECT_FLOAT_EQ(cam->orthographicSize, size);
        EXPECT_FLOAT_EQ(hand->gameObject()->transform().localPosition.y, handY);
        EXPECT_EQ(background->transform().localScale, bg);
    };
    backAtRest();

    // A pose card played while the camera zooms back out: the new zoom-in must not take the half-way
    // camera for the rest pose, or every later zoom-out would stop short of it.
    fx->StartRoutine(fx->ZoomIn());
    Seconds(fx->ZoomInDuration() + 2 * Step);
    fx->StartRoutine(fx->ZoomOut());
    Seconds(fx->ZoomOutDuration() / 2);
    ASSERT_GT(cam->orthographicSize, size + fx->CameraZoomAmount() + 1e-3f) << "half way out";
    // This zoom-in starts from a camera that is part of the way out. With a rest size of 5 and an
    // amount of -1 it would begin somewhere between 4 and 5 and must still end at 4, not below it.
    fx->StartRoutine(fx->ZoomIn());
    Seconds(fx->ZoomInDuration() + 2 * Step);
    EXPECT_FLOAT_EQ(cam->orthographicSize, size + fx->CameraZoomAmount());
    backAtRest();
}

// With reduced motion the camera never moves: a blow dims the screen for the shake's length, and a
// zoom dips the screen while the view changes at once under it, ending when the zoom would have.
TEST_F(SummonSequence, WithReducedMotionTheCameraStaysStillAndTheScreenDipsInstead)
{
    TurnOnReducedMotion();
    ASSERT_TRUE(Quorvane::Core::Accessibility::ReducedMotion());
    auto* fx = parts.CameraEffects;
    auto* cam = engine::Camera::main();
    const engine::Vec3 rest = cam->transform().localPosition;
    const float size = cam->orthographicSize;
    // The cover is looked up by name on each call, and finding none counts as fully clear, so this
    // can be called before a cover exists.
    auto cover = [] {
        auto* g = engine::FindObjectByName("Reduced Motion Cover Image");
        return g ? g->GetComponent<engine::Image>()->color.a : 0.f;
    };

    fx->ScreenShake(10);
    float darkest = 0.f;
    // The dimming comes and goes within the shake, so each frame is sampled and the darkest value
    // kept; a single reading could fall where the cover is nearly clear.
    for (int i = 0; i * Step < fx->ShakeDuration(); ++i) {
        Frames(1);
        EXPECT_EQ(cam->transform().localPosition, rest);
        darkest = std::max(darkest, cover());
    }
    EXPECT_GT(darkest, 0.1f) << "the blow shows";
    Seconds(2 * Step);
    EXPECT_EQ(cover(), 0.f) << "and clears in the shake's time";

    fx->StartRoutine(fx->ZoomIn());
    // A quarter of the way in, the screen is already dimmed but the view is unchanged; at three
    // quarters the view has changed. The switch therefore falls between the two, while the cover
    // hides it.
    Seconds(fx->ZoomInDuration() / 4);
    EXPECT_FLOAT_EQ(cam->orthographicSize, size) << "no gliding zoom";
    EXPECT_GT(cover(), 0.1f);
    Seconds(fx->ZoomInDuration() / 2);
    EXPECT_FLOAT_EQ(cam->orthographicSize, size + fx->CameraZoomAmount()) << "the view has changed under the dip";
    EXPECT_FLOAT_EQ(hand->gameObject()->transform().localPosition.y, fx->HandYPosTarget());
    EXPECT_EQ(background->transform().localScale, fx->BackgroundScaleTarget());
    // Whatever waits for the zoom relies on its full length, so the routine must still be running
    // here although the view has already reached its target.
    EXPECT_GT(engine::Routines::RunningCount(fx), 0) << "the zoom's wait is not cut short";
    Seconds(fx->ZoomInDuration() / 4 + 2 * Step);
    EXPECT_EQ(engine::Routines::RunningCount(fx), 0);
    EXPECT_EQ(cover(), 0.f);
    fx->StartRoutine(fx->ZoomOut());
    Seconds(fx->ZoomOutDuration() + 2 * Step);
    EXPECT_FLOAT_EQ(cam->orthographicSize, size);
    EXPECT_EQ(cam->transform().localPosition, rest);
}

} // namespace
