/*
 * Drives the engine frame by frame and checks when objects wake, start, update and die, how
 * references empty, and how searches, transforms, routines and scene loads behave. Small
 * components record what happens to them: Probe writes to a vector shared through g_events, while
 * routines write to the steps of a Runner. A test then compares the recorded order with the
 * expected one. The engine's state is global, so the fixture resets it around each test, and time
 * moves on only through Frames and Seconds.
 */
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/core/Routine.h"
#include "engine/core/SingleInstance.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"

using namespace engine;

namespace {
// Points at the running test's events vector, and is null outside a CoreTest body so that late
// callbacks have nowhere stale to write.
std::vector<std::string>* g_events = nullptr;

struct Probe : Component {
    std::string id;
    explicit Probe(std::string i = "p") : id(std::move(i)) {}
    void Log(const char* what) { if (g_events) g_events->push_back(id + ":" + what); }
    void Awake() override { Log("Awake"); }
    void OnEnable() override { Log("OnEnable"); }
    void Start() override { Log("Start"); }
    void Update() override { Log("Update"); }
    void LateUpdate() override { Log("LateUpdate"); }
    void OnDisable() override { Log("OnDisable"); }
    void OnDestroy() override { Log("OnDestroy"); }
};

// Serves both as the owner that routines are started on and as the log they write to; the two can
// be different Runners.
struct Runner : Component {
    std::vector<std::string> steps;
};

// ClaimInstance returns false for a second copy, which then leaves Awake before woke is set, so
// woke tells the holder from a copy.
struct FirstWins : Component, SingleInstance<FirstWins> {
    bool woke = false;
    void Awake() override
    {
        if (!ClaimInstance()) return;
        woke = true;
    }
};

// TakeInstance has no refusal to handle: a newcomer replaces the current holder, where FirstWins
// would give way to it.
struct LatestWins : Component, SingleInstance<LatestWins> {
    void Awake() override { TakeInstance(); }
};
} // namespace

class CoreTest : public EngineTest {
protected:
    std::vector<std::string> events;
    void SetUp() override
    {
        // The base reset runs while g_events is still null, so nothing it destroys can log into
        // this test's events.
        EngineTest::SetUp();
        g_events = &events;
    }
    void TearDown() override
    {
        // Shutdown may destroy Probes, which still log here; events is a member and so is alive
        // until after TearDown. The pointer is cleared before the vector goes.
        EngineTest::TearDown();
        g_events = nullptr;
    }
};

TEST_F(CoreTest, LifecycleOrderAcrossFramesAndDestroy)
{
    auto* go = GameObject::Create("a");
    auto* p = go->AddComponent<Probe>();
    EXPECT_EQ(events, (std::vector<std::string>{"p:Awake", "p:OnEnable"})); // Start waits for the frame
    Frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"p:Awake", "p:OnEnable", "p:Start", "p:Update", "p:LateUpdate"}));
    events.clear();
    go->SetActive(false);
    go->SetActive(true);
    EXPECT_EQ(events, (std::vector<std::string>{"p:OnDisable", "p:OnEnable"})); // no second Awake/Start
    events.clear();
    // Ref does not keep its target alive; it turns false once the target is destroyed, which makes
    // it the way to watch a destruction without touching a dead pointer.
    Ref<Probe> ref(p);
    Destroy(go);
    EXPECT_TRUE(ref) << "destruction happens at the end of the frame";
    Frames(1);
    EXPECT_FALSE(ref);
    // Destroy only marks the object, so it gets one more Update and LateUpdate before OnDisable
    // and OnDestroy close the same frame.
    EXPECT_EQ(events, (std::vector<std::string>{"p:Update", "p:LateUpdate", "p:OnDisable", "p:OnDestroy"}));
}

TEST_F(CoreTest, TemplateWakesOnlyAfterBuildAndStartsInCreationOrder)
{
    // Runs inside Instantiate, so the expectation in the builder sees events while the build is
    // still open. The Awakes come once the builder has returned.
    Template t{"T", [&](GameObject& g) {
                   g.AddComponent<Probe>("first");
                   EXPECT_TRUE(events.empty()) << "Awake held back while the template is built";
                   auto* child = GameObject::Create("child", &g);
                   child->AddComponent<Probe>("second");
               }};
    auto* obj = Instantiate(t);
    // Each component gets its Awake and OnEnable together before the next one wakes; the Awakes
    // are not run as a batch of their own.
    EXPECT_EQ(events, (std::vector<std::string>{"first:Awake", "first:OnEnable", "second:Awake", "second:OnEnable"}));
    events.clear();
    Frames(1);
    ASSERT_GE(events.size(), 2u);
    // Both Starts come ahead of the first Update, though second sits on a child object.
    EXPECT_EQ(events[0], "first:Start");
    EXPECT_EQ(events[1], "second:Start");
    EXPECT_NE(obj->Find("child"), nullptr);
}

namespace {
// Needs its target; its label is optional.
struct Pointer : Component {
    struct Links {
        Ref<GameObject> Target;
        Ref<GameObject> Label;
    };
    void Wire(Links links) { this->links = std::move(links); }
    // Only Target is required, so a null Label, as passed to Wire below, raises no error.
    void CheckLinks(LinkCheck& check) const override { check.Require("Target", links.Target); }
    Links links;
};
} // namespace

TEST_F(CoreTest, ARequiredLinkLeftUnsetIsAnErrorNamingObjectComponentAndLinkOnceTheOuterBuildEnds)
{
    const std::string missing = "Arrow: Pointer: the required link Target is not set";
    Template inner{"Inner", [](GameObject& g) { GameObject::Create("Arrow", &g)->AddComponent<Pointer>(); }};
    // The outer builder wires what the inner template made: nothing is missing when it ends.
    Template outer{"Outer", [&](GameObject& g) {
                       // This build is nested, so the check waits although Arrow has no Target
                       // yet; the Wire call two lines down sets it in time.
                       GameObject* made = Instantiate(inner, &g);
                       EXPECT_EQ(Log::ErrorCount(), 0) << "checked when the outermost build ends";
                       made->Find("Arrow")->GetComponent<Pointer>()->Wire({&g, nullptr});
                   }};
    Instantiate(outer);
    EXPECT_EQ(Log::ErrorCount(), 0);

    // The same template built on its own is now the outermost build, and nobody wires Arrow, so
    // the one error is logged.
    Instantiate(inner);
    EXPECT_EQ(Log::ErrorCount(), 1);
    EXPECT_TRUE(Log::Contains(missing));

    // A target destroyed before the build ends is as good as none.
    Log::ResetCounts();
    Template dangling{"Dangling", [](GameObject& g) {
                          auto* target = GameObject::Create("Gone", &g);
                          g.AddComponent<Pointer>()->Wire({target, nullptr});
                          DestroyImmediate(target);
                      }};
    Instantiate(dangling);
    EXPECT_EQ(Log::ErrorCount(), 1);
    // The message starts with the name of the object that holds the component: here the root,
    // named after its template, and Arrow, the child, in the earlier case.
    EXPECT_TRUE(Log::Contains("Dangling: Pointer: the required link Target is not set"));
}

TEST_F(CoreTest, InactiveObjectWakesWhenFirstActivated)
{
    auto* go = GameObject::Create("a");
    // Deactivated before the component is added, so Awake is held back. SetActive(true) then runs
    // Awake and OnEnable at once, without waiting for a frame.
    go->SetActive(false);
    go->AddComponent<Probe>();
    EXPECT_TRUE(events.empty());
    go->SetActive(true);
    EXPECT_EQ(events, (std::vector<std::string>{"p:Awake", "p:OnEnable"}));
}

TEST_F(CoreTest, DelayedDestroyUsesGameTime)
{
    auto* go = GameObject::Create("a");
    Ref<GameObject> ref(go);
    Destroy(go, 0.5f);
    // 0.4 s falls short of the 0.5 s delay and 0.6 s in all passes it. The margin of 0.1 s is
    // about six steps, so step rounding cannot tip the result.
    Seconds(0.4f);
    EXPECT_TRUE(ref);
    Seconds(0.2f);
    EXPECT_FALSE(ref);
}

TEST_F(CoreTest, DestroyingParentTakesChildrenAndEmptiesRefs)
{
    auto* parent = GameObject::Create("parent");
    auto* child = GameObject::Create("child", parent);
    auto* probe = child->AddComponent<Probe>("c");
    Ref<GameObject> childRef(child);
    Ref<Probe> probeRef(probe);
    // Takes effect before it returns, so the checks below need no frame in between.
    DestroyImmediate(parent);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(probeRef);
    // Using an emptied Ref throws instead of reaching into freed memory.
    EXPECT_THROW(probeRef->id, std::logic_error);
    EXPECT_EQ(events.back(), "c:OnDestroy");
}

TEST_F(CoreTest, SingleInstanceKeepsItsPlaceUntilItsHolderGoes)
{
    auto* first = GameObject::Create("first")->AddComponent<FirstWins>();
    auto* second = GameObject::Create("second")->AddComponent<FirstWins>();
    // Watches the object through a Ref because the copy is destroyed during the next frame, after
    // which second itself must not be used.
    Ref<GameObject> secondObject(second->gameObject());
    EXPECT_TRUE(first->woke);
    EXPECT_FALSE(second->woke) << "a copy stops its wake";
    Frames(1);
    EXPECT_FALSE(secondObject) << "a copy takes its whole object with it";
    EXPECT_EQ(FirstWins::Instance.Get(), first) << "a copy going does not empty the place";

    // When the holder goes it gives up the place, so a later component can claim it.
    DestroyImmediate(first->gameObject());
    EXPECT_EQ(FirstWins::Instance.RawUnchecked(), nullptr);
    auto* third = GameObject::Create("third")->AddComponent<FirstWins>();
    EXPECT_TRUE(third->woke) << "the place is free again";
    EXPECT_EQ(FirstWins::Instance.Get(), third);
    DestroyImmediate(third->gameObject());

    // The latest takes the place; the older one going later leaves it with the latest.
    auto* older = GameObject::Create("older")->AddComponent<LatestWins>();
    auto* newer = GameObject::Create("newer")->AddComponent<LatestWins>();
    EXPECT_EQ(LatestWins::Instance.Get(), newer);
    DestroyImmediate(older->gameObject());
    EXPECT_EQ(LatestWins::Instance.Get(), newer);
    DestroyImmediate(newer->gameObject());
    EXPECT_EQ(LatestWins::Instance.RawUnchecked(), nullptr);
}

// Every fixture relies on this one reset; nothing of one case may reach the next.
TEST_F(CoreTest, ShutdownForgetsAllARunLeftBehind)
{
    GameObject::Create("mover");
    // Lives on the test's stack and is captured by reference in the tween's callbacks, so the
    // tween must be gone before this function returns.
    struct Gauge : Object {
        float value = 0;
    } gauge; // not a scene's object: only the reset itself can end its tween
    Tween::To(&gauge, [&] { return gauge.value; }, [&](float v) { gauge.value = v; }, 1.f, 10.f);
    Input::Apply({Input::Event::Kind::Down, {10, 10}});
    Input::Push({Input::Event::Kind::Up, {10, 10}});
    Log::Error("left over");
    Frames(1);
    // Shows that a tween was really running; otherwise the zero after Shutdown would prove
    // nothing.
    ASSERT_GT(TweenManager::ActiveCount(), 0);

    Engine::Shutdown();
    EXPECT_EQ(TweenManager::ActiveCount(), 0);
    EXPECT_FALSE(Input::PointerHeld());
    EXPECT_EQ(Input::TouchCount(), 0);
    EXPECT_TRUE(Input::TakeQueue().empty());
    EXPECT_EQ(Log::ErrorCount(), 0);
    EXPECT_EQ(FindObjectByName("mover", true), nullptr);
}

// What a program installed goes with the reset too, so no case runs on another's systems,
// templates or scenes; a system installed on first use comes back with its next use.
TEST_F(CoreTest, ShutdownForgetsTheSystemsTemplatesAndScenesAProgramInstalled)
{
    int ticks = 0;
    // The counter makes the system's runs visible: one frame before the reset raises it to 1, and
    // the frame after must leave it there.
    Engine::AddSystem(Phase::AfterRoutines, "counter", [&ticks] { ++ticks; });
    Resources::Register(Template{"Thing", [](GameObject&) {}});
    SceneManager::RegisterScene(7, "seven", [] { GameObject::Create("in seven"); });
    Physics2D::InstallSystem();
    Frames(1);
    ASSERT_EQ(ticks, 1);

    Engine::Shutdown();
    Frames(1);
    EXPECT_EQ(ticks, 1) << "the system is gone";
    EXPECT_FALSE(Engine::HasSystem("counter"));
    EXPECT_EQ(Resources::Load("Thing"), nullptr);
    EXPECT_FALSE(Engine::HasSystem("physics2d"));
    // Loading an index that is no longer registered logs an error and builds nothing; it does not
    // throw.
    SceneManager::LoadScene(7);
    EXPECT_EQ(FindObjectByName("in seven", true), nullptr);
    EXPECT_EQ(Log::ErrorCount(), 1) << "the scene is no longer in the build";

    GameObject::Create("body")->AddComponent<BoxCollider2D>();
    EXPECT_TRUE(Engine::HasSystem("physics2d")) << "the first collider installs the world's step again";
}

TEST_F(CoreTest, FindObjectOfTypeSkipsInactiveUnlessAsked)
{
    auto* a = GameObject::Create("a");
    a->AddComponent<Runner>();
    a->SetActive(false);
    EXPECT_EQ(FindObjectOfType<Runner>(), nullptr);
    EXPECT_NE(FindObjectOfType<Runner>(true), nullptr);
    a->SetActive(true);
    EXPECT_EQ(FindObjectOfType<Runner>(), a->GetComponent<Runner>());
}

namespace {
// A second base before Component puts the component part away from the start of the object, so a
// wrongly remembered offset would hand back a pointer into the wrong part.
struct Hearing {
    // Being a plain class with a virtual destructor, it can be the target of dynamic_cast without
    // being a Component.
    virtual ~Hearing() = default;
    virtual int Heard() const { return 1; }
    int volume = 3;
};
struct Sayer {
    virtual ~Sayer() = default;
    virtual std::string Say() const = 0;
};
// With Hearing first and Sayer last, a Component pointer must be shifted in one direction to reach
// one base and in the other to reach the other.
struct Speaker : Hearing, Component, Sayer {
    std::string Say() const override { return "speaker"; }
};
struct LoudSpeaker : Speaker {
    std::string Say() const override { return "loud"; }
};
} // namespace

// The type tag answers as dynamic_cast would, for every object of a class, asked more than once.
TEST_F(CoreTest, GetComponentFindsBasesAndInterfacesByTypeTag)
{
    // g0 and g2 hold a Speaker and g1 a LoudSpeaker, so an answer found for one object is asked
    // for again on another of the same class, with a different class in between.
    std::vector<GameObject*> objects;
    for (int i = 0; i < 3; ++i) {
        auto* g = GameObject::Create("g" + std::to_string(i));
        g->AddComponent<Runner>();
        if (i % 2 == 0) g->AddComponent<Speaker>(); else g->AddComponent<LoudSpeaker>();
        objects.push_back(g);
    }
    // The second round repeats the same questions, which an answer kept from the first round must
    // still get right.
    for (int round = 0; round < 2; ++round)
        for (auto* g : objects) {
            const auto& cs = g->components();
            for (auto& c : cs) {
                // dynamic_cast is the yardstick for misses as well as hits: asking the Runner for
                // a Sayer must give null both ways.
                EXPECT_EQ(c->As<Sayer>(), dynamic_cast<Sayer*>(c.get()));
                EXPECT_EQ(c->As<Hearing>(), dynamic_cast<Hearing*>(c.get()));
                EXPECT_EQ(c->As<Speaker>(), dynamic_cast<Speaker*>(c.get()));
                EXPECT_EQ(c->As<LoudSpeaker>(), dynamic_cast<LoudSpeaker*>(c.get()));
                EXPECT_EQ(c->As<Runner>(), dynamic_cast<Runner*>(c.get()));
            }
            ASSERT_NE(g->GetComponent<Sayer>(), nullptr);
            // g1 must answer through the LoudSpeaker override although it was found by its
            // interface.
            EXPECT_EQ(g->GetComponent<Sayer>()->Say(), g->name == "g1" ? "loud" : "speaker");
            EXPECT_EQ(g->GetComponent<Hearing>()->volume, 3);
            // Runner was added first, so it sits at index 0 of components.
            EXPECT_EQ(g->GetComponent<Runner>(), cs[0]->As<Runner>());
            EXPECT_EQ(g->GetComponent<Probe>(), nullptr);
            // Component matches the Runner and the speaker; the object's transform is not counted
            // among them.
            EXPECT_EQ(g->GetComponents<Component>().size(), 2u);
        }
}

// Searches may be kept while HierarchyVersion stays: every change that could alter what a search
// finds must move it, and reading or moving an object must not.
TEST_F(CoreTest, HierarchyVersionMovesWithEveryChangeASearchCouldSee)
{
    auto* a = GameObject::Create("a");
    auto* b = GameObject::Create("b");
    auto* r = a->AddComponent<Runner>();
    Frames(1);
    struct Case {
        const char* what;
        std::function<void()> act;
        bool moves;
    };
    // The order matters, as each case acts on what the earlier ones left: enable needs the disable
    // before it, and destroy only marks the Probe, whose removal is counted in the frame that
    // follows. At reorder, b is the only child of a, so the version moves even though the order
    // stays the same.
    const Case cases[] = {
        {"create", [] { GameObject::Create("c"); }, true},
        {"add component", [&] { b->AddComponent<Probe>(); }, true},
        {"disable component", [&] { r->SetEnabled(false); }, true},
        {"enable component", [&] { r->SetEnabled(true); }, true},
        {"deactivate", [&] { b->SetActive(false); }, true},
        {"activate", [&] { b->SetActive(true); }, true},
        {"reparent", [&] { b->transform().SetParent(a); }, true},
        {"reorder", [&] { b->transform().SetAsFirstSibling(); }, true},
        {"to the root", [&] { b->transform().SetParent(nullptr); }, true},
        {"survive loads", [&] { DontDestroyOnLoad(b); }, true},
        {"destroy", [&] { Destroy(b->GetComponent<Probe>()); }, true},
        {"the destruction's frame", [&] { Frames(1); }, true},
        {"move", [&] { a->transform().localPosition = {5, 5, 0}; }, false},
        {"activate the active", [&] { a->SetActive(true); }, false},
        {"search", [&] { (void)FindObjectOfType<Runner>(); (void)FindObjectByName("a"); }, false},
        {"frame without changes", [&] { Frames(1); }, false},
    };
    for (const Case& c : cases) {
        // Only the fact of a change is compared, so one action may move the version by more than
        // one.
        const auto before = HierarchyVersion();
        c.act();
        EXPECT_EQ(HierarchyVersion() != before, c.moves) << c.what;
    }
}

TEST_F(CoreTest, WorldTransformThroughParents)
{
    auto* parent = GameObject::Create("parent");
    parent->transform().localPosition = {10, 0, 0};
    parent->transform().localRotation = 90;
    parent->transform().localScale = {2, 2, 1};
    auto* child = GameObject::Create("child", parent);
    child->transform().localPosition = {1, 0, 0};
    // The child's (1, 0) is scaled by 2 to (2, 0), turned by 90 degrees to (0, 2), then shifted by
    // the parent's 10 to (10, 2).
    Vec3 p = child->transform().position();
    EXPECT_NEAR(p.x, 10.f, 1e-4);
    EXPECT_NEAR(p.y, 2.f, 1e-4);
    // Takes a world position and works back through the parent: world (0, 0) needs the local
    // position (0, 5), since 5 scaled by 2 and turned gives -10, which cancels the parent's 10.
    child->transform().SetPosition({0, 0, 0});
    EXPECT_NEAR(child->transform().position().x, 0.f, 1e-4);
    EXPECT_NEAR(child->transform().position().y, 0.f, 1e-4);
    child->transform().SetParent(nullptr);
    EXPECT_NEAR(child->transform().localPosition.x, 0.f, 1e-4);
}

TEST_F(CoreTest, SiblingOrder)
{
    auto* parent = GameObject::Create("parent");
    auto* a = GameObject::Create("a", parent);
    auto* b = GameObject::Create("b", parent);
    auto* c = GameObject::Create("c", parent);
    // a goes to the end, giving b, c, a; index 0 then brings it back to the front and pushes c to
    // index 2.
    a->transform().SetAsLastSibling();
    EXPECT_EQ(parent->transform().children(), (std::vector<GameObject*>{b, c, a}));
    a->transform().SetSiblingIndex(0);
    EXPECT_EQ(parent->transform().children(), (std::vector<GameObject*>{a, b, c}));
    EXPECT_EQ(c->transform().GetSiblingIndex(), 2);
}

// ---- routines ------------------------------------------------------------------------------------

namespace {
// Runs up to its first co_await inside StartRoutine; each later part runs when a frame resumes it.
Routine Steps(Runner* r)
{
    r->steps.push_back("first");
    co_await NextFrame{};
    r->steps.push_back("second");
    co_await WaitForSeconds(1.f);
    r->steps.push_back("after scaled");
}

Routine RealWait(Runner* r, float s)
{
    co_await WaitForSecondsRealtime(s);
    r->steps.push_back("after real");
}

Routine ScaledWait(Runner* r, float s)
{
    co_await WaitForSeconds(s);
    r->steps.push_back("after scaled");
}

Routine Child(Runner* r)
{
    r->steps.push_back("child start");
    co_await WaitForSeconds(0.5f);
    r->steps.push_back("child end");
}

// The co_return is what makes this a coroutine, as it has no co_await; it finishes without ever
// suspending.
Routine Immediate(Runner* r)
{
    r->steps.push_back("immediate");
    co_return;
}

// Awaiting another Routine holds this one until the inner one has ended, so the order of the steps
// shows the nesting.
Routine Parent(Runner* r)
{
    r->steps.push_back("parent start");
    co_await Immediate(r);
    r->steps.push_back("after immediate");
    co_await Child(r);
    r->steps.push_back("parent end");
}

// Logs before it suspends, so merely starting it adds one tick.
Routine Forever(Runner* r)
{
    for (;;) {
        r->steps.push_back("tick");
        co_await NextFrame{};
    }
}

// Suspends before throwing, so the exception is raised while the engine resumes the routine and
// not inside StartRoutine.
Routine Throws(Runner* r)
{
    r->steps.push_back("before");
    co_await NextFrame{};
    throw std::runtime_error("boom");
}
} // namespace

TEST_F(CoreTest, RoutineFirstStepRunsAtOnce)
{
    auto* r = GameObject::Create("r")->AddComponent<Runner>();
    r->StartRoutine(Steps(r));
    EXPECT_EQ(r->steps, (std::vector<std::string>{"first"}));
    Frames(1);
    EXPECT_EQ(r->steps.back(), "second");
    // 0.9 s is short of the 1 s wait; the next 0.2 s brings the total to 1.1 s and ends it.
    Seconds(0.9f);
    EXPECT_EQ(r->steps.back(), "second");
    Seconds(0.2f);
    EXPECT_EQ(r->steps.back(), "after scaled");
}

TEST_F(CoreTest, RealWaitsIgnoreTimeScaleZero)
{
    auto* r = GameObject::Create("r")->AddComponent<Runner>();
    Time::SetTimeScale(0.f);
    r->StartRoutine(RealWait(r, 0.5f));
    r->StartRoutine(ScaledWait(r, 0.5f));
    // Seconds counts wall time, so this loop still ends with the time scale at zero.
    Seconds(1.f);
    EXPECT_EQ(r->steps, (std::vector<std::string>{"after real"}));
    Time::SetTimeScale(1.f);
    // The scaled wait gained nothing during the second spent at scale zero, so it still needs its
    // full 0.5 s.
    Seconds(0.6f);
    EXPECT_EQ(r->steps, (std::vector<std::string>{"after real", "after scaled"}));
}

TEST_F(CoreTest, NestedRoutines)
{
    auto* r = GameObject::Create("r")->AddComponent<Runner>();
    r->StartRoutine(Parent(r));
    // No frame has passed yet: Immediate ended on the spot, so Parent carried on straight into
    // Child and stopped at Child's wait.
    EXPECT_EQ(r->steps, (std::vector<std::string>{"parent start", "immediate", "after immediate", "child start"}));
    Seconds(0.6f);
    EXPECT_EQ(r->steps.back(), "parent end");
    EXPECT_EQ(Routines::RunningCount(r), 0);
}

TEST_F(CoreTest, WaitUntilAndWhile)
{
    auto* r = GameObject::Create("r")->AddComponent<Runner>();
    bool flag = false;
    // The lambda captures nothing and takes its pointers as parameters, because a coroutine copies
    // its parameters into its frame but not the closure. The closure is a temporary that is gone
    // after this statement, so captures would dangle at the first resume.
    r->StartRoutine([](Runner* rr, bool* f) -> Routine {
        co_await WaitUntil([f] { return *f; });
        rr->steps.push_back("until");
        co_await WaitWhile([f] { return *f; });
        rr->steps.push_back("while");
    }(r, &flag));
    Frames(3);
    EXPECT_TRUE(r->steps.empty());
    flag = true;
    Frames(1);
    EXPECT_EQ(r->steps, (std::vector<std::string>{"until"}));
    // While flag stays true, WaitWhile holds the routine through these two frames; one frame after
    // it turns false the last step runs.
    Frames(2);
    flag = false;
    Frames(1);
    EXPECT_EQ(r->steps.back(), "while");
}

TEST_F(CoreTest, RoutinesDieWithTheirComponentAndOnStop)
{
    auto* go = GameObject::Create("r");
    auto* r = go->AddComponent<Runner>();
    auto* other = GameObject::Create("o")->AddComponent<Runner>();
    r->StartRoutine(Forever(other)); // writes elsewhere, so we can watch it after r is gone
    Frames(2);
    size_t ticks = other->steps.size();
    Destroy(go);
    Frames(3);
    // Destroy acts at the end of the frame, so the routine is resumed once more before its owner
    // goes.
    EXPECT_EQ(other->steps.size(), ticks + 1) << "one more tick in the destroying frame, then none";
    other->StartRoutine(Forever(other));
    other->StopAllRoutines();
    // Counted after the stop because StartRoutine has already logged one tick of its own.
    size_t n = other->steps.size();
    Frames(2);
    EXPECT_EQ(other->steps.size(), n);
}

TEST_F(CoreTest, EndOfFrameAndFailingRoutine)
{
    auto* r = GameObject::Create("r")->AddComponent<Runner>();
    r->StartRoutine([](Runner* rr) -> Routine {
        co_await WaitForEndOfFrame{};
        rr->steps.push_back("eof");
    }(r));
    // Started second, yet its step is logged first: it runs at once, while the routine above logs
    // only at the end of the frame.
    r->StartRoutine(Throws(r));
    Frames(1);
    EXPECT_EQ(r->steps, (std::vector<std::string>{"before", "eof"}));
    Frames(1);
    // The exception does not escape from Frame; it ends as one logged error, and the routine is
    // dropped from the running count.
    EXPECT_EQ(engine::Log::ErrorCount(), 1);
    EXPECT_EQ(Routines::RunningCount(r), 0);
}

// ---- scenes --------------------------------------------------------------------------------------

TEST_F(CoreTest, AsyncLoadHeldBackUntilAllowedAndSurvivorsStay)
{
    int built0 = 0, built1 = 0;
    SceneManager::RegisterScene(0, "zero", [&] {
        ++built0;
        GameObject::Create("in zero")->AddComponent<Probe>("z");
    });
    SceneManager::RegisterScene(1, "one", [&] {
        ++built1;
        GameObject::Create("in one");
    });
    auto* keeper = GameObject::Create("keeper");
    DontDestroyOnLoad(keeper);
    SceneManager::LoadScene(0);
    EXPECT_EQ(SceneManager::ActiveSceneBuildIndex(), 0);
    // Held as a Ref because loading scene 1 destroys the object, and the test must see both that
    // it lives on while the load is held back and that it dies afterwards.
    Ref<GameObject> inZero(FindObjectByName("in zero"));
    ASSERT_TRUE(inZero);

    auto op = SceneManager::LoadSceneAsync(1);
    // Set before any frame runs, since a single frame would be enough to finish the load. While
    // held, progress stays at 0.9 and the builder is not called.
    op->allowSceneActivation = false;
    Frames(5);
    EXPECT_EQ(built1, 0);
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_TRUE(inZero);
    op->allowSceneActivation = true;
    Frames(1);
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(built1, 1);
    EXPECT_FALSE(inZero) << "a replaced scene's objects are gone";
    EXPECT_TRUE(keeper->IsAlive());
    EXPECT_EQ(SceneManager::ActiveSceneBuildIndex(), 1);
    // The replaced scene's components get their full farewell: OnDestroy of the Probe in scene 0
    // is the last event logged.
    EXPECT_EQ(events.back(), "z:OnDestroy");
}

TEST_F(CoreTest, AdditiveLoadAndUnload)
{
    SceneManager::RegisterScene(0, "zero", [] { GameObject::Create("base"); });
    SceneManager::RegisterScene(2, "two", [] { GameObject::Create("extra"); });
    SceneManager::LoadScene(0);
    // Additive mode keeps the objects of scene 0, and scene 0 also stays the active one.
    SceneManager::LoadSceneAsync(2, LoadSceneMode::Additive);
    Frames(1);
    EXPECT_NE(FindObjectByName("extra"), nullptr);
    EXPECT_NE(FindObjectByName("base"), nullptr);
    EXPECT_EQ(SceneManager::ActiveSceneBuildIndex(), 0);
    // Removes only what scene 2 built; the result is checked a frame later, as with the load.
    SceneManager::UnloadSceneAsync(2);
    Frames(1);
    EXPECT_EQ(FindObjectByName("extra"), nullptr);
    EXPECT_NE(FindObjectByName("base"), nullptr);
}
