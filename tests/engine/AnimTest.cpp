// Animator state machines: triggers into states, clocks and hand-overs, events, poses, and files
// that are refused with the field named.
#include <memory>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "TempDir.h"
#include "engine/anim/Animator.h"
#include "engine/core/Routine.h"
#include "engine/platform/Assets.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextureCache.h"

using namespace engine;

namespace {

// A character: idles in a loop, swings on "Attack" and goes back to idle, flinches from anywhere.
const char* kCharacter = R"({
  "entry": "Idle",
  "triggers": ["Unused"],
  "states": [
    { "name": "Idle", "length": 2.0, "loop": true },
    { "name": "Attack", "length": 0.5, "next": "Idle",
      "events": [ { "time": 0.25, "name": "Blow" } ] },
    { "name": "Hurt", "length": 0.4, "next": "Idle" },
    { "name": "Victory", "length": 1.0 }
  ],
  "transitions": [
    { "from": "Idle", "to": "Attack", "trigger": "Attack" },
    { "from": "Attack", "to": "Victory", "trigger": "Win" },
    { "from": "any", "to": "Hurt", "trigger": "Hurt" }
  ]
})";

// Gives each test the animator system and an empty controller cache. The cache is emptied on the
// way out as well, so a controller loaded under a name here cannot answer for the same name in a
// later test.
class AnimTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        Animator::InstallSystem();
        AnimatorController::ClearCache();
    }
    void TearDown() override
    {
        AnimatorController::ClearCache();
        EngineTest::TearDown();
    }
    // Builds an object with a controller parsed straight from text, which leaves the asset folder
    // and the cache by name out of it. The file name passed along is the one that errors would
    // mention.
    Animator* Make(const char* json, const std::string& name = "rig")
    {
        GameObject* g = GameObject::Create(name);
        auto* a = g->AddComponent<Animator>();
        a->SetController(AnimatorController::Parse(json, "test.json"));
        return a;
    }
};

// Drops a trigger 0.05 s after its routine starts. Both fields are read after the wait, so they
// may be filled in late, but the animator has to live until then. Another test uses the component
// merely as an owner for a listener.
struct ResetAfter : Component {
    Animator* animator = nullptr;
    std::string trigger;
    Routine Run()
    {
        co_await WaitForSeconds(0.05f);
        animator->ResetTrigger(trigger);
    }
};

} // namespace

TEST_F(AnimTest, TriggersMoveBetweenStatesAndTheClockReportsLengthAndProgress)
{
    Animator* a = Make(kCharacter);
    // The rows run in order on one animator, so each starts where the last ended. Progress is time
    // in the state over its length: after 60 and 90 frames, 2.5 s in a 2 s loop give 1.25. One
    // frame of Attack is 1/60 over 0.5, or 1/30. Hurt lasts 24 frames and 25 are run, which leaves
    // one frame for Idle: 1/60 over 2, or 1/120.
    struct Step {
        const char* trigger; // set before the frames, or nullptr
        int frames;
        const char* state;
        float length;
        float normalizedTime;
    };
    // 60 frames per second; a frame is 1/60 s.
    const Step steps[] = {
        {nullptr, 0, "Idle", 2.0f, 0.f},            // entry state before any update
        {nullptr, 60, "Idle", 2.0f, 0.5f},          // one second into a two-second loop
        {nullptr, 90, "Idle", 2.0f, 1.25f},         // loops count whole passes
        {"Attack", 1, "Attack", 0.5f, 1.f / 30.f},  // immediate: the new state has run one frame
        {nullptr, 14, "Attack", 0.5f, 0.5f},
        {"Hurt", 1, "Hurt", 0.4f, 1.f / 24.f},      // from any state, mid-clip
        {nullptr, 24, "Idle", 2.0f, 1.f / 120.f},   // the clip ended and handed over, one frame in
        {"Win", 30, "Idle", 2.0f, 0.25f + 1.f / 120.f}, // no transition from Idle takes "Win"
    };
    int line = 0;
    for (const Step& s : steps) {
        // Set ahead of the frames, so a single frame has to cover both the change of state and the
        // first step of the new one.
        if (s.trigger) a->SetTrigger(s.trigger);
        Frames(s.frames);
        const AnimatorStateInfo info = a->GetCurrentStateInfo(0);
        EXPECT_TRUE(info.IsName(s.state)) << "step " << line << ": in " << info.name;
        EXPECT_FLOAT_EQ(info.length, s.length) << "step " << line;
        EXPECT_NEAR(info.normalizedTime, s.normalizedTime, 1e-4f) << "step " << line;
        ++line;
    }
    EXPECT_FALSE(a->IsTriggerSet("Attack")) << "a transition consumes its trigger";
    EXPECT_FALSE(a->IsTriggerSet("Hurt"));
    EXPECT_TRUE(a->IsTriggerSet("Win")) << "a trigger nothing took stays set";
    EXPECT_FALSE(a->IsInTransition(0));
    // There is one layer, numbered 0; asking for another throws instead of returning an empty
    // state.
    EXPECT_THROW(a->GetCurrentStateInfo(1), std::out_of_range);
}

TEST_F(AnimTest, AHeldTriggerFiresLaterUnlessItIsResetFirst)
{
    Animator* a = Make(kCharacter);
    // Set by hash here and asked for by name further down; both must mean the same trigger.
    a->SetTrigger(Animator::StringToHash("Win"));
    Frames(10);
    EXPECT_TRUE(a->GetCurrentStateInfo(0).IsName("Idle"));
    // Play enters the state directly and needs no trigger. Attack has a transition on "Win", which
    // has been held through the ten frames in Idle, so the next frame goes on to Victory.
    a->Play("Attack");
    Frames(1);
    EXPECT_TRUE(a->GetCurrentStateInfo(0).IsName("Victory")) << "the held trigger fires once its state is reached";
    EXPECT_FALSE(a->IsTriggerSet("Win"));

    // The player's way: set, and drop it 0.05 s later if the state machine had no use for it.
    a->Play("Idle");
    auto* r = a->gameObject()->AddComponent<ResetAfter>();
    r->animator = a;
    r->trigger = "Win";
    a->SetTrigger("Win");
    r->StartRoutine(r->Run());
    // Six frames are 0.1 s, twice the wait of the routine, so the trigger is certain to have been
    // dropped.
    Frames(6);
    EXPECT_FALSE(a->IsTriggerSet("Win"));
    a->Play("Attack");
    Frames(1);
    EXPECT_TRUE(a->GetCurrentStateInfo(0).IsName("Attack")) << "a dropped trigger does not fire later";

    // A name the controller does not know is refused with one warning, however often it is set.
    a->SetTrigger("Dance");
    // Set twice on purpose: the count below must stay at one warning, so code that sets an unknown
    // trigger in every frame does not flood the log.
    a->SetTrigger("Dance");
    EXPECT_FALSE(a->IsTriggerSet("Dance"));
    EXPECT_EQ(Log::WarningCount(), 1);
    a->SetTrigger("Unused"); // declared without a transition: a real parameter
    EXPECT_TRUE(a->IsTriggerSet("Unused"));
    // An unknown state is reported as an error and the current one stays in place, since stopping
    // or restarting would be visible to the player.
    a->Play("Nowhere");
    EXPECT_EQ(Log::ErrorCount(), 1);
    EXPECT_TRUE(a->GetCurrentStateInfo(0).IsName("Attack"));
}

TEST_F(AnimTest, EventsFireOncePerPassOfTheirTime)
{
    // Each row plays a clip of one state for a number of seconds in steps of dt and counts the
    // events. Fine and coarse steps must agree: two steps of 0.8 s cover 1.6 s of a 0.5 s loop and
    // pass 0.25, 0.75 and 1.25, while 1.75 is still ahead.
    struct Case {
        bool loop;
        float length, eventTime, seconds, dt;
        int expected;
    };
    const Case cases[] = {
        {false, 1.0f, 0.4f, 0.39f, 0.01f, 0},  // not yet
        {false, 1.0f, 0.4f, 0.41f, 0.01f, 1},  // once passed
        {false, 1.0f, 0.4f, 3.0f, 0.01f, 1},   // and never again once the clip has ended
        {false, 1.0f, 0.4f, 3.0f, 0.5f, 1},    // a coarse step does not skip it
        {false, 1.0f, 1.0f, 1.0f, 0.25f, 1},   // an event at the very end fires as the clip ends
        {false, 1.0f, 0.0f, 0.01f, 0.01f, 1},  // at the start: on the first update
        {true, 0.5f, 0.25f, 1.6f, 0.01f, 3},   // 0.25, 0.75, 1.25
        {true, 0.5f, 0.0f, 1.6f, 0.01f, 4},    // 0, 0.5, 1.0, 1.5
        {true, 0.5f, 0.25f, 1.6f, 0.8f, 3},    // steps longer than the loop still count each pass
    };
    for (const Case& c : cases) {
        // The text names no entry state, so the single state is where the animator starts.
        const std::string json = std::string(R"({"states":[{"name":"S","length":)") + std::to_string(c.length) +
                                 R"(,"loop":)" + (c.loop ? "true" : "false") + R"(,"events":[{"time":)" +
                                 std::to_string(c.eventTime) + R"(,"name":"Ping"}]}]})";
        Animator* a = Make(json.c_str());
        int fired = 0;
        a->AddEventListener("Ping", [&] { ++fired; });
        // Listens for a name that is never raised. A wrong delivery would add 100, which no
        // expected count could hide.
        a->AddEventListener("Other", [&] { fired += 100; });
        // The half rounds to the nearest whole step. Without it a quotient such as 0.39 / 0.01
        // that comes out just under 39 would be cut to 38.
        const int steps = static_cast<int>(c.seconds / c.dt + 0.5f);
        // Stepped by hand instead of through frames, which allows steps far longer than 1/60 s.
        for (int i = 0; i < steps; ++i) a->Step(c.dt);
        EXPECT_EQ(fired, c.expected) << "loop " << c.loop << " event at " << c.eventTime << " after " << c.seconds
                                     << " s in steps of " << c.dt;
    }
}

TEST_F(AnimTest, ListenersOfDestroyedOwnersAreSkippedAndAListenerMayChangeTheState)
{
    Animator* a = Make(kCharacter);
    GameObject* listener = GameObject::Create("listener");
    auto* owner = listener->AddComponent<ResetAfter>();
    int ownedCalls = 0, blows = 0;
    // Tied to an owner, so this listener is meant to go quiet when the owner's object is
    // destroyed; the second one has no owner and is removed by its id.
    a->AddEventListener("Blow", [&] { ++ownedCalls; }, owner);
    const int id = a->AddEventListener("Blow", [&] {
        ++blows;
        // Changes the state from inside the event, while the animator is still in the middle of
        // its update. Victory has to hold afterwards instead of being overwritten by the rest of
        // the swing.
        a->Play("Victory"); // the swing is cut short where the blow lands
    });
    a->Play("Attack");
    // 20 frames are a third of a second: beyond the blow at 0.25 s but short of the clip's end at
    // 0.5 s, so Victory cannot be mistaken for the normal hand-over.
    Frames(20); // past 0.25 s
    EXPECT_EQ(ownedCalls, 1);
    EXPECT_EQ(blows, 1);
    EXPECT_TRUE(a->GetCurrentStateInfo(0).IsName("Victory"));

    Destroy(listener);
    a->RemoveEventListener(id);
    a->Play("Attack");
    // 40 frames are about 0.67 s, enough for the whole 0.5 s swing and the return to Idle. The
    // blow passes again on the way, this time with nobody listening.
    Frames(40);
    EXPECT_EQ(ownedCalls, 1) << "the owner is gone";
    EXPECT_EQ(blows, 1) << "the listener was removed";
    EXPECT_TRUE(a->GetCurrentStateInfo(0).IsName("Idle")) << "the swing ran to its end this time";
}

TEST_F(AnimTest, TracksPoseTheObjectAndItsChildren)
{
    TempDir dir;
    const std::string square = R"(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16"><rect width="16" height="16" fill="#ffffff"/></svg>)";
    TempDir::Write(dir / "white.svg", square);
    TempDir::Write(dir / "dot.svg", square);
    const std::string oldRoot = Assets::Root();
    Assets::SetRoot(dir.Path());
    // Sprites are looked up by path, so earlier ones are dropped before the folder behind those
    // paths changes.
    Sprites::Clear();
    // The first track has no target and poses the animated object itself; the second names a
    // grandchild by its path. A plain number as scale applies to both axes, and a colour may be
    // written as hex text or as four numbers.
    const char* json = R"({"states":[{"name":"Bob","length":1.0,"loop":true,"tracks":[
        {"position":[{"t":0,"value":[0,0]},{"t":1,"value":[2,4]}],
         "rotation":[{"t":0,"value":0},{"t":0.5,"value":90}]},
        {"target":"Hair/Fringe",
         "scale":[{"t":0,"value":1},{"t":1,"value":[3,2]}],
         "color":[{"t":0,"value":"#FF000000"},{"t":1,"value":[1,0,0,1]}],
         "sprite":[{"t":0,"value":"white.svg"},{"t":0.5,"value":"dot.svg"}]}]}]})";
    GameObject* rig = GameObject::Create("rig");
    GameObject* hair = GameObject::Create("Hair", rig);
    GameObject* fringe = GameObject::Create("Fringe", hair);
    auto* sr = fringe->AddComponent<SpriteRenderer>();
    // A depth other than zero, so that a track writing the position as a whole would be caught
    // resetting it.
    rig->transform().localPosition.z = 7.f;
    auto* a = rig->AddComponent<Animator>();
    a->SetController(AnimatorController::Parse(json, "bob.json"));
    // The folder is needed while the controller is parsed. The steps below run with the old root
    // back in place and still have to show both sprites.
    Assets::SetRoot(oldRoot);

    // A quarter of the way: the position is a quarter of (2, 4), and the rotation is halfway to
    // its key at 0.5, so 45. The scale runs from 1 to (3, 2) and gives 1.5 and 1.25, and alpha has
    // risen to 0.25. Sprites do not blend; the first one shows until the next key.
    a->Step(0.25f);
    EXPECT_NEAR(rig->transform().localPosition.x, 0.5f, 1e-5f);
    EXPECT_NEAR(rig->transform().localPosition.y, 1.0f, 1e-5f);
    EXPECT_FLOAT_EQ(rig->transform().localPosition.z, 7.f) << "depth is not animated";
    EXPECT_NEAR(rig->transform().localRotation, 45.f, 1e-4f);
    EXPECT_NEAR(fringe->transform().localScale.x, 1.5f, 1e-5f);
    EXPECT_NEAR(fringe->transform().localScale.y, 1.25f, 1e-5f);
    EXPECT_NEAR(sr->color.a, 0.25f, 1e-5f);
    ASSERT_TRUE(sr->sprite);
    EXPECT_EQ(sr->sprite->Path, "white.svg");
    a->Step(0.5f); // 0.75 into the clip
    EXPECT_NEAR(rig->transform().localRotation, 90.f, 1e-4f) << "the last key holds";
    EXPECT_EQ(sr->sprite->Path, "dot.svg");
    // 1.25 s in a clip of 1 s is 0.25 into the second pass, so the values of the first step
    // return, and the sprite goes back as well.
    a->Step(0.5f); // 1.25: the loop starts over
    EXPECT_NEAR(rig->transform().localPosition.x, 0.5f, 1e-4f);
    EXPECT_EQ(sr->sprite->Path, "white.svg");
}

TEST_F(AnimTest, BrokenFilesAreRefusedNamingTheField)
{
    // One fault per text, with the part of the message that must point to it. Paths count from 0,
    // so "states[1].name" is the second state. A misspelt field is reported under its own
    // spelling, which helps the author of the file more than hearing that "length" is missing.
    struct Case {
        const char* json;
        const char* field;
    };
    const Case cases[] = {
        {"not json", "not valid JSON"},
        {R"({"states":[]})", "states"},
        {R"({"states":[{"name":"A"}]})", "states[0].length"},
        {R"({"states":[{"name":"A","length":-1}]})", "states[0].length"},
        {R"({"states":[{"name":"A","lenght":1}]})", "states[0].lenght"},
        {R"({"states":[{"name":"A","length":1},{"name":"A","length":1}]})", "states[1].name"},
        {R"({"states":[{"name":"any","length":1}]})", "states[0].name"},
        {R"({"states":[{"name":"A","length":1,"next":"B"}]})", "states[0].next"},
        {R"({"states":[{"name":"A","length":1,"loop":true,"next":"A"}]})", "states[0].next"},
        {R"({"states":[{"name":"A","length":1,"events":[{"time":2,"name":"E"}]}]})", "states[0].events[0].time"},
        {R"({"states":[{"name":"A","length":1,"tracks":[{"position":[{"t":0.5,"value":[0,0]},{"t":0.1,"value":[1,1]}]}]}]})",
         "states[0].tracks[0].position[1].t"},
        {R"({"states":[{"name":"A","length":1,"tracks":[{"color":[{"t":0,"value":"red"}]}]}]})",
         "states[0].tracks[0].color[0].value"},
        {R"({"states":[{"name":"A","length":1}],"transitions":[{"from":"A","to":"B","trigger":"T"}]})",
         "transitions[0].to"},
        {R"({"states":[{"name":"A","length":1}],"transitions":[{"from":"A","to":"A"}]})", "transitions[0].trigger"},
        {R"({"states":[{"name":"A","length":1}],"entry":"B"})", "entry"},
    };
    for (const Case& c : cases) {
        try {
            AnimatorController::Parse(c.json, "animators/broken.json");
            // Not fatal, so one text wrongly accepted does not keep the others from being tried.
            ADD_FAILURE() << "accepted: " << c.json;
        } catch (const AnimatorError& e) {
            const std::string what = e.what();
            // The file has to be named as well as the field, as the message may be all that is
            // seen of the error.
            EXPECT_NE(what.find("animators/broken.json"), std::string::npos) << what;
            EXPECT_NE(what.find(c.field), std::string::npos) << what << " should name " << c.field;
        }
    }
}

TEST_F(AnimTest, ControllersLoadFromTheAssetFolderOncePerName)
{
    TempDir dir;
    std::filesystem::create_directories(dir / "animators");
    TempDir::Write(dir / "animators/hero.json", kCharacter);
    const std::string oldRoot = Assets::Root();
    Assets::SetRoot(dir.Path());
    auto first = AnimatorController::Load("hero");
    auto second = AnimatorController::Load("hero");
    // Compares the addresses: the second load must hand out the same object, not an equal copy.
    EXPECT_EQ(first.get(), second.get());
    EXPECT_EQ(first->states.size(), 4u);
    EXPECT_TRUE(first->HasTrigger(Animator::StringToHash("Hurt")));
    try {
        // A name without a file throws, and the message gives the path looked for, not just the
        // name asked for.
        AnimatorController::Load("villain");
        ADD_FAILURE() << "a missing file was accepted";
    } catch (const AnimatorError& e) {
        EXPECT_NE(std::string(e.what()).find("animators/villain.json"), std::string::npos) << e.what();
    }
    GameObject* g = GameObject::Create("hero");
    auto* a = g->AddComponent<Animator>();
    a->LoadController("hero");
    // Put back after the last load, so that later tests find their assets again.
    Assets::SetRoot(oldRoot);
    EXPECT_TRUE(a->GetCurrentStateInfo(0).IsName("Idle"));
    // The second text is put together at run time, which shows that the hash depends on the
    // characters and not on where they are stored. Upper and lower case count as different.
    EXPECT_EQ(Animator::StringToHash("Attack"), Animator::StringToHash(std::string("Att") + "ack"));
    EXPECT_NE(Animator::StringToHash("Attack"), Animator::StringToHash("attack"));
}
