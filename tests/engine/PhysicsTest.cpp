// Trigger colliders: the overlap tests in world space, and enter/exit reports with the other side's
// tag as objects move, switch off and go away.
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"

using namespace engine;

namespace {

// Places colliders in the scene, runs frames and compares what trigger handlers heard with the
// expected lines. A Recorder writes each report as its own object's name, the event and the other
// side's tag, into one log shared by the test's recorders, so the order of reports across objects
// is checked too. Make builds a collider with a Recorder beside it, and Take empties the log, so a
// comparison covers only what came since the last one. The shape test asks Overlaps directly and
// needs no frames; the last test changes the scene from inside a report.
struct Recorder : Component, ITriggerHandler {
    std::vector<std::string>* log = nullptr;
    void OnTriggerEnter2D(Collider2D& other) override { Add("enter", other); }
    void OnTriggerExit2D(Collider2D& other) override { Add("exit", other); }
    void Add(const char* what, Collider2D& other)
    {
        // Exits read the other object's tag as well, so that object must still be there when the
        // exit for its destruction is reported.
        if (log) log->push_back(gameObject()->name + " " + what + " " + other.gameObject()->tag);
    }
};

class PhysicsTest : public EngineTest {
protected:
    std::vector<std::string> log;
    void SetUp() override
    {
        EngineTest::SetUp();
        Physics2D::InstallSystem();
    }
    template <class C> C* Make(const std::string& name, const std::string& tag, Vec2 at, bool trigger = true)
    {
        GameObject* g = GameObject::Create(name);
        g->tag = tag;
        g->transform().localPosition = at;
        auto* c = g->AddComponent<C>();
        c->isTrigger = trigger;
        g->AddComponent<Recorder>()->log = &log;
        return c;
    }
    std::vector<std::string> Take()
    {
        std::vector<std::string> out;
        out.swap(log);
        return out;
    }
};

using Lines = std::vector<std::string>;

} // namespace

TEST_F(PhysicsTest, ShapesOverlapInWorldSpace)
{
    struct Body {
        bool circle;
        Vec2 at;
        float sizeX, sizeY; // circle: radius in sizeX
        Vec2 scale;
        float rotation;
        Vec2 offset;
    };
    struct Case {
        const char* what;
        Body a, b;
        bool overlap;
    };
    // Sizes are full widths and rotation is in degrees. Scale (0.5, 2) makes radius 1 into 2, and
    // 2 + 1 reaches past 2.9. Offset 3 under scale 2 puts the centre at 6, so 8.5 is within 2 + 1.
    // The circle at (1.4, 1.4) is 0.57 from the corner, more than its radius 0.5. In the last row
    // the x and y extents overlap, but along the diagonal the centres are 2.83 apart and the boxes
    // reach only 1.41 + 1.
    const Case cases[] = {
        {"circles apart", {true, {0, 0}, 1, 0, {1, 1}, 0, {}}, {true, {2.1f, 0}, 1, 0, {1, 1}, 0, {}}, false},
        {"circles touching", {true, {0, 0}, 1, 0, {1, 1}, 0, {}}, {true, {1.9f, 0}, 1, 0, {1, 1}, 0, {}}, true},
        {"scale grows a circle by its larger axis", {true, {0, 0}, 1, 0, {0.5f, 2}, 0, {}},
         {true, {2.9f, 0}, 1, 0, {1, 1}, 0, {}}, true},
        {"offset moves a circle", {true, {0, 0}, 1, 0, {1, 1}, 0, {3, 0}}, {true, {4.5f, 0}, 1, 0, {1, 1}, 0, {}}, true},
        {"offset is scaled too", {true, {0, 0}, 1, 0, {2, 2}, 0, {3, 0}}, {true, {8.5f, 0}, 1, 0, {1, 1}, 0, {}}, true},
        {"circle beside a box", {true, {1.4f, 0}, 0.5f, 0, {1, 1}, 0, {}}, {false, {0, 0}, 2, 2, {1, 1}, 0, {}}, true},
        {"circle off a box corner", {true, {1.4f, 1.4f}, 0.5f, 0, {1, 1}, 0, {}}, {false, {0, 0}, 2, 2, {1, 1}, 0, {}},
         false},
        {"circle off a box side", {true, {1.8f, 0}, 0.5f, 0, {1, 1}, 0, {}}, {false, {0, 0}, 2, 2, {1, 1}, 0, {}}, false},
        {"a turned box reaches it with a corner", {true, {1.8f, 0}, 0.5f, 0, {1, 1}, 0, {}},
         {false, {0, 0}, 2, 2, {1, 1}, 45, {}}, true},
        {"a box scaled wide", {true, {2.4f, 0}, 0.5f, 0, {1, 1}, 0, {}}, {false, {0, 0}, 2, 2, {2, 1}, 0, {}}, true},
        {"boxes apart", {false, {0, 0}, 2, 2, {1, 1}, 0, {}}, {false, {2.5f, 0}, 2, 2, {1, 1}, 0, {}}, false},
        {"boxes overlapping", {false, {0, 0}, 2, 2, {1, 1}, 0, {}}, {false, {1.9f, 0.5f}, 2, 2, {1, 1}, 0, {}}, true},
        {"a turned box's corner", {false, {0, 0}, 2, 2, {1, 1}, 0, {}}, {false, {2.3f, 0}, 2, 2, {1, 1}, 45, {}}, true},
        {"separated on the turned box's axis", {false, {0, 0}, 2, 2, {1, 1}, 0, {}},
         {false, {2.0f, 2.0f}, 2, 2, {1, 1}, 45, {}}, false},
    };
    auto build = [](const Body& b) -> Collider2D* {
        GameObject* g = GameObject::Create("body");
        g->transform().localPosition = b.at;
        g->transform().localScale = {b.scale.x, b.scale.y, 1};
        g->transform().localRotation = b.rotation;
        Collider2D* c;
        if (b.circle) {
            auto* cc = g->AddComponent<CircleCollider2D>();
            cc->radius = b.sizeX;
            c = cc;
        } else {
            auto* bc = g->AddComponent<BoxCollider2D>();
            bc->size = {b.sizeX, b.sizeY};
            c = bc;
        }
        c->offset = b.offset;
        return c;
    };
    for (const Case& c : cases) {
        Collider2D* a = build(c.a);
        Collider2D* b = build(c.b);
        EXPECT_EQ(a->Overlaps(*b), c.overlap) << c.what;
        // Circle against box and box against circle must agree, so each pair is asked from both
        // sides.
        EXPECT_EQ(b->Overlaps(*a), c.overlap) << c.what << " (the other way round)";
    }
}

TEST_F(PhysicsTest, EnterAndExitReachBothSidesOnceWithTheOtherTag)
{
    auto* finger = Make<CircleCollider2D>("finger", "DrawRune", {-5, 0});
    finger->radius = 0.25f;
    auto* vertex = Make<BoxCollider2D>("vertex", "Vertex", {0, 0});
    vertex->size = {1, 1};
    // A bystander, moved away before the first frame; its name or tag in any log would mean a
    // false contact.
    auto* far = Make<CircleCollider2D>("far", "Far", {0, 0});
    far->transform().localPosition = {0, 10};

    Frames(2);
    EXPECT_TRUE(Take().empty());
    // The circle's left edge is at 0.6 - 0.25 = 0.35, inside the box's edge at 0.5.
    finger->transform().localPosition = {0.6f, 0}; // circle reaches the box's edge
    Frames(3);
    EXPECT_EQ(Take(), (Lines{"finger enter Vertex", "vertex enter DrawRune"})) << "once, not every frame";
    EXPECT_TRUE(Physics2D::AreTouching(*finger, *vertex));
    EXPECT_EQ(Physics2D::ContactCount(), 1);

    finger->transform().localPosition = {2, 0};
    Frames(1);
    EXPECT_EQ(Take(), (Lines{"finger exit Vertex", "vertex exit DrawRune"}));

    // Lifting the finger switches its collider off: that is an exit too, and coming back an enter.
    finger->transform().localPosition = {0, 0};
    Frames(1);
    // Throws away the enter lines, so the next comparison sees only the exit.
    Take();
    finger->SetEnabled(false);
    Frames(1);
    EXPECT_EQ(Take(), (Lines{"finger exit Vertex", "vertex exit DrawRune"}));
    finger->SetEnabled(true);
    Frames(1);
    EXPECT_EQ(Take(), (Lines{"finger enter Vertex", "vertex enter DrawRune"}));
    vertex->gameObject()->SetActive(false);
    Frames(1);
    EXPECT_EQ(Take(), (Lines{"finger exit Vertex"})) << "an inactive object hears nothing";
    EXPECT_EQ(Physics2D::ContactCount(), 0);
}

TEST_F(PhysicsTest, OnlyPairsWithATriggerOnDifferentObjectsReport)
{
    auto* a = Make<CircleCollider2D>("a", "A", {0, 0}, false);
    auto* b = Make<CircleCollider2D>("b", "B", {0.9f, 0}, false);
    // A second collider on a's own object never reports against a.
    auto* own = a->gameObject()->AddComponent<BoxCollider2D>();
    own->isTrigger = true;
    // Small enough to stay clear of b: as a trigger it would otherwise report b by itself and
    // spoil the check for silence.
    own->size = {0.1f, 0.1f};
    Frames(1);
    EXPECT_TRUE(Take().empty()) << "two solid colliders and an object's own colliders report nothing";
    // One trigger in a pair is enough, and both sides hear of it. Nothing has moved, so the change
    // of flag alone makes the contact.
    b->isTrigger = true;
    Frames(1);
    EXPECT_EQ(Take(), (Lines{"a enter B", "b enter A"}));

    // A handler that is switched off hears nothing; a collider on its way out is an exit.
    b->gameObject()->GetComponent<Recorder>()->SetEnabled(false);
    a->transform().localPosition = {5, 0};
    Frames(1);
    EXPECT_EQ(Take(), (Lines{"a exit B"}));
    a->transform().localPosition = {0, 0};
    Frames(1);
    Take();
    Destroy(b->gameObject());
    Frames(2);
    // Only a's line appears because b's recorder is still switched off from above.
    EXPECT_EQ(Take(), (Lines{"a exit B"}));
    EXPECT_EQ(Physics2D::ContactCount(), 0);
}

TEST_F(PhysicsTest, HandlersMayDestroyAndCreateCollidersWhileBeingTold)
{
    struct Popper : Component, ITriggerHandler {
        int hits = 0;
        void OnTriggerEnter2D(Collider2D& other) override
        {
            ++hits;
            // The other collider is gone after this call, so nothing below may touch it.
            DestroyImmediate(other.gameObject()); // the worst a handler can do
            GameObject* g = GameObject::Create("spark");
            g->AddComponent<CircleCollider2D>()->isTrigger = true;
        }
    };
    GameObject* target = GameObject::Create("target");
    target->AddComponent<CircleCollider2D>()->isTrigger = true;
    auto* popper = target->AddComponent<Popper>();
    for (int i = 0; i < 3; ++i) {
        GameObject* g = GameObject::Create("bullet");
        g->AddComponent<CircleCollider2D>();
        g->AddComponent<Recorder>()->log = &log;
    }
    Frames(3);
    // The first bullet is gone before the others are told; the sparks meet the target next frame.
    EXPECT_GE(popper->hits, 3);
    EXPECT_EQ(Log::ErrorCount(), 0);
}
