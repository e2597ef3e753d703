/*
 * Tests the object tree, the component hooks, the routines and the frame time without a real main
 * loop. The fixture moves a manual clock and runs the phases of a frame by hand, while probe
 * components append the hooks they receive to one shared list. Tests clear that list after the
 * setup they don't care about and then compare it whole, so an extra or misplaced call fails as
 * surely as a missing one.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Log.h"
#include "platform/ManualTime.h"
#include "platform/Object.h"
#include "platform/Routine.h"
#include "platform/Scene.h"

namespace Tavrel::Platform {
namespace {

// Global, so that it outlives the scenes: the teardown test reads it after its scene is gone.
std::vector<std::string> calls;

// Records each hook as "tag.hook", so the order of calls across several components can be read
// from one list.
struct Probe : Component {
    std::string tag;
    explicit Probe(std::string t = "p") : tag(std::move(t)) {}
    void Awake() override { calls.push_back(tag + ".awake"); }
    void Start() override { calls.push_back(tag + ".start"); }
    void Update() override { calls.push_back(tag + ".update"); }
    void LateUpdate() override { calls.push_back(tag + ".late"); }
    void OnEnable() override { calls.push_back(tag + ".enable"); }
    void OnDisable() override { calls.push_back(tag + ".disable"); }
    void OnDestroy() override { calls.push_back(tag + ".destroy"); }
    void OnPause() override { calls.push_back(tag + ".pause"); }
    void OnResume() override { calls.push_back(tag + ".resume"); }
    void OnQuit() override { calls.push_back(tag + ".quit"); }
};

struct SceneTest : ::testing::Test {
    // Declared before the scene that is built on it, so it is created first and destroyed last.
    ManualTime clock;
    Scene scene{clock};
    void SetUp() override { calls.clear(); }
    // One frame of 0.1 s. Starts come before updates so that a new component is started before its
    // first update, routines step between the updates and the late updates, and Flush comes last
    // to free what was destroyed.
    void Frame() {
        clock.Advance(0.1);
        scene.Time().Tick();
        scene.RunStarts();
        scene.RunUpdates();
        scene.Routines().Step();
        scene.RunLateUpdates();
        scene.Flush();
    }
};

TEST_F(SceneTest, CallsTheLifecycleHooksInOrder) {
    Object* o = scene.Create("A");
    o->Add<Probe>("a");
    // Adding to an active object wakes and enables the component at once; start waits for the next
    // frame.
    EXPECT_EQ(calls, (std::vector<std::string>{"a.awake", "a.enable"}));
    calls.clear();
    Frame();
    Frame();
    EXPECT_EQ(calls, (std::vector<std::string>{"a.start", "a.update", "a.late", "a.update", "a.late"}));
    calls.clear();
    scene.Pause();
    scene.Pause();  // a second pause is no news
    scene.Resume();
    scene.Quit();
    EXPECT_EQ(calls, (std::vector<std::string>{"a.pause", "a.resume", "a.quit"}));
}

TEST_F(SceneTest, ActivityFollowsTheHierarchy) {
    Object* parent = scene.Create("P");
    Object* child = scene.Create("C", parent);
    // Switched off before the probe is added, since adding to an active object would wake it
    // immediately.
    parent->SetActive(false);
    child->Add<Probe>("c");
    // Inactive: not even awake, and no frame calls.
    Frame();
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(child->ActiveSelf());
    EXPECT_FALSE(child->ActiveInHierarchy());
    // The held-back awake comes now, ahead of enable and start.
    parent->SetActive(true);
    Frame();
    EXPECT_EQ(calls, (std::vector<std::string>{"c.awake", "c.enable", "c.start", "c.update", "c.late"}));
    calls.clear();
    // The frame between the two switches adds nothing to the list, so a disabled component gets no
    // updates.
    child->Get<Probe>()->SetEnabled(false);
    Frame();
    child->Get<Probe>()->SetEnabled(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"c.disable", "c.enable"}));
}

TEST_F(SceneTest, DestroyTakesTheSubtreeAndHandlesNoticeIt) {
    Object* root = scene.Create("R");
    Object* a = scene.Create("A", root);
    Object* b = scene.Create("B", a);
    Probe* p = b->Add<Probe>("b");
    Handle<Object> hb = b->Ref();
    Handle<Probe> hp = Component::Ref(p);
    calls.clear();
    a->Destroy();
    // The hooks run inside Destroy, although it was called on the parent of the object that holds
    // the probe.
    EXPECT_EQ(calls, (std::vector<std::string>{"b.disable", "b.destroy"}));
    EXPECT_EQ(root->ChildCount(), 0);  // detached at once
    EXPECT_FALSE(hb.Alive());
    EXPECT_FALSE(hp.Alive());
    EXPECT_EQ(hp.Get(), nullptr);
    // From here on `a`, `b` and `p` dangle, and only the handles may be asked.
    Frame();  // freed here; the handles stay safe to ask
    EXPECT_FALSE(hb);
    EXPECT_EQ(root->Find("A/B"), nullptr);
}

TEST_F(SceneTest, NamesSiblingsAndParents) {
    Object* root = scene.Create("Canvas");
    Object* a = scene.Create("A", root);
    Object* b = scene.Create("B", root);
    Object* c = scene.Create("C", a);
    EXPECT_EQ(scene.Find("Canvas/A/C"), c);
    EXPECT_EQ(c->Path(), "Canvas/A/C");
    b->SetAsFirstSibling();
    EXPECT_EQ(root->Child(0), b);
    // The children were A, B and are now B, A, which puts A at index 1.
    EXPECT_EQ(a->SiblingIndex(), 1);
    c->SetParent(b);
    EXPECT_EQ(scene.Find("Canvas/B/C"), c);
    // `c` sits below B, which sits below the root, so this would make the root its own ancestor.
    // The call leaves the tree as it was.
    root->SetParent(c);  // a cycle: refused
    EXPECT_EQ(root->Parent(), nullptr);
}

TEST_F(SceneTest, ThePersistentRootSurvivesALoad) {
    Object* host = scene.Create("Tavrel");
    scene.Create("Screen");
    scene.Persist(host);
    // "Screen" is dropped as an ordinary root; only the persisted host stays.
    scene.Load();
    Frame();
    ASSERT_EQ(scene.RootCount(), 1);
    EXPECT_EQ(scene.Root(0), host);
    EXPECT_EQ(scene.Persistent(), host);
}

TEST_F(SceneTest, AComponentThatThrowsIsLoggedAndTheFrameGoesOn) {
    struct Bad : Component {
        void Update() override { throw std::runtime_error("boom"); }
    };
    std::vector<std::string> logged;
    auto old = Log::SetSink([&](Log::Level, std::string_view m) { logged.emplace_back(m); });
    // X is created before Y, so the calls of Y show that the throw did not cut the update pass
    // short.
    scene.Create("X")->Add<Bad>();
    scene.Create("Y")->Add<Probe>("y");
    calls.clear();
    Frame();
    // The sink refers to the local `logged` and must not outlast it.
    Log::SetSink(old);
    EXPECT_EQ(logged, (std::vector<std::string>{"X: boom"}));
    EXPECT_EQ(calls, (std::vector<std::string>{"y.start", "y.update", "y.late"}));
}

// The counter shows how far the routine has come: 1 at the first wait, 2 after the next frame, 3
// once the seconds are over. It is written through the pointer, so the caller's int has to live as
// long as the routine.
Routine Count(int* n, double wait) {
    ++*n;
    co_await Routine::NextFrame();
    ++*n;
    co_await Routine::Seconds(wait);
    ++*n;
}

TEST_F(SceneTest, RoutinesStepOncePerFrameOnUnscaledTime) {
    Object* o = scene.Create("O");
    // The first tick only sets the origin of time and gives a delta of 0, so it is spent before
    // anything is timed.
    Frame();
    int n = 0;
    scene.Routines().Start(*o, Count(&n, 0.25));
    EXPECT_EQ(n, 1);  // runs to its first wait at once
    Frame();
    EXPECT_EQ(n, 2);
    Frame();  // 0.1 s of the 0.25
    Frame();
    EXPECT_EQ(n, 2);
    Frame();  // 0.3 s
    EXPECT_EQ(n, 3);
    EXPECT_EQ(scene.Routines().Count(), 0);
}

TEST_F(SceneTest, RoutinesEndWithTheirObjectOrWhenStopped) {
    Object* a = scene.Create("A");
    Object* b = scene.Create("B");
    Object* c = scene.Create("C");
    int na = 0, nb = 0, nc = 0;
    bool flag = false;
    // With a wait of 0 these two would move on within the frames below, so a count still at 1
    // proves that they ended.
    scene.Routines().Start(*a, Count(&na, 0));
    scene.Routines().Start(*b, Count(&nb, 0));
    // The lambda captures nothing and takes pointers as arguments, because arguments are copied
    // into the coroutine while captures stay in the lambda, a temporary that is gone after this
    // statement.
    auto id = scene.Routines().Start(*c, [](bool* f, int* n) -> Routine {
        co_await Routine::Until([f] { return *f; });
        ++*n;
    }(&flag, &nc));
    a->Destroy();
    // Deactivating the owner ends its routine just as destroying it does.
    b->SetActive(false);
    Frame();
    Frame();
    EXPECT_EQ(na, 1);
    EXPECT_EQ(nb, 1);
    EXPECT_TRUE(scene.Routines().Running(id));
    // The condition is looked at again in the next step, so a frame has to pass before the routine
    // goes on.
    flag = true;
    Frame();
    EXPECT_EQ(nc, 1);
    EXPECT_FALSE(scene.Routines().Running(id));
}

TEST_F(SceneTest, ARoutineThatThrowsIsLoggedAndEnds) {
    std::vector<std::string> logged;
    auto old = Log::SetSink([&](Log::Level, std::string_view m) { logged.emplace_back(m); });
    Object* o = scene.Create("O");
    // The wait comes before the throw so that the exception leaves the frame's step and not the
    // call to Start.
    scene.Routines().Start(*o, []() -> Routine {
        co_await Routine::NextFrame();
        throw std::runtime_error("late");
    }());
    Frame();
    Log::SetSink(old);
    EXPECT_EQ(logged, (std::vector<std::string>{"routine of O: late"}));
    EXPECT_EQ(scene.Routines().Count(), 0);
}

// An owner that takes a root of its own with it (as the shell takes its canvas), in either order.
struct TakesRoot : Component {
    Object* other = nullptr;
    // `other` is asked whether it is destroyed even when it went first, so the scene must keep
    // destroyed objects readable until all roots have had their hooks.
    void OnDestroy() override {
        calls.push_back("owner.destroy");
        if (!other->Destroyed()) other->Destroy();
    }
};

TEST(SceneTeardown, AComponentMayDestroyAnotherRootWhileTheSceneGoesAway) {
    for (bool ownerFirst : {true, false}) {
        calls.clear();
        {
            ManualTime clock;
            Scene scene{clock};
            // The order of creation is the order in which the scene takes its roots down, so the
            // canvas is made either before or after the owner.
            Object* before = ownerFirst ? nullptr : scene.Create("Canvas");
            Object* owner = scene.Create("Owner");
            Object* canvas = ownerFirst ? scene.Create("Canvas") : before;
            canvas->Add<Probe>("canvas");
            owner->Add<TakesRoot>()->other = canvas;
        }
        std::vector<std::string> want = ownerFirst ? std::vector<std::string>{"owner.destroy", "canvas.destroy"}
                                                   : std::vector<std::string>{"canvas.destroy", "owner.destroy"};
        // Awake, enable and disable calls are left out. A single "canvas.destroy" in both orders
        // also shows that the canvas is not destroyed twice.
        std::vector<std::string> destroyed;
        for (const auto& c : calls)
            if (c.ends_with(".destroy")) destroyed.push_back(c);
        EXPECT_EQ(destroyed, want) << (ownerFirst ? "owner first" : "canvas first");
    }
}

TEST(TimeTest, DeltaIsTheUnscaledGapBetweenFrames) {
    ManualTime clock;
    // Starting at 100 shows that Now counts from the first tick and not from the clock's zero.
    clock.Set(100);
    Time t(clock);
    t.Tick();
    EXPECT_EQ(t.Now(), 0);
    EXPECT_EQ(t.Delta(), 0);
    clock.Advance(0.5);
    t.Tick();
    EXPECT_DOUBLE_EQ(t.Now(), 0.5);
    EXPECT_FLOAT_EQ(t.Delta(), 0.5f);
    // Frames count from 0, so the second tick is frame 1.
    EXPECT_EQ(t.Frame(), 1);
}

}  // namespace
}  // namespace Tavrel::Platform
