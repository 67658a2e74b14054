// The engine core: lifecycle, activation, destroy and handles, copies, scenes, timed calls.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/core/engine.h"
#include "support/harness.h"

namespace mj {
namespace {

// Records every hook it receives into a shared journal.
struct Probe : Component {
    // Null until a test sets it, and hooks that run before that leave no note.
    std::vector<std::string>* journal = nullptr;
    std::string tag;
    // Updates are counted and kept out of the journal, so journal comparisons do not depend on how
    // many frames were stepped.
    int updates = 0;
    void Note(const std::string& what) {
        if (journal) journal->push_back(tag + "." + what);
    }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { ++updates; }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
};

// On an active object Awake and OnEnable run inside AddComponent, before the journal is set, and
// are not noted. On an inactive object they come later and are.
Probe* AddProbe(GameObject* o, std::vector<std::string>& journal, std::string tag) {
    auto* p = o->AddComponent<Probe>();
    p->journal = &journal;
    p->tag = std::move(tag);
    return p;
}

class EngineTest : public ::testing::Test {
protected:
    std::vector<std::string> journal;  // outlives the engine, whose teardown still reports
    test::Harness h;
};

TEST_F(EngineTest, AddedComponentWakesAtOnceAndStartsBeforeItsFirstUpdate) {
    GameObject* o = GameObject::Create("o");
    Probe* p = AddProbe(o, journal, "p");
    // Awake and OnEnable ran before the fields were set, so only later hooks show.
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(p->updates, 0);
    h.Frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"p.Start"}));
    EXPECT_EQ(p->updates, 1);
}

TEST_F(EngineTest, ComponentOnInactiveObjectWakesOnFirstActivation) {
    GameObject* o = GameObject::Create("o");
    o->SetActive(false);
    Probe* p = AddProbe(o, journal, "p");
    h.Frames(2);
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(p->updates, 0);
    o->SetActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
    h.Frames(1);
    EXPECT_EQ(p->updates, 1);
}

TEST_F(EngineTest, DeactivatingAParentDisablesTheSubtreeAndReactivatingEnablesIt) {
    GameObject* root = GameObject::Create("root");
    GameObject* child = GameObject::Create("child", root);
    GameObject* hidden = GameObject::Create("hidden", root);
    AddProbe(child, journal, "c");
    // Switched off on its own before its probe is added, so activating the root again must not
    // wake it: the journal shows no "h" entry.
    hidden->SetActive(false);
    AddProbe(hidden, journal, "h");
    journal.clear();

    root->SetActive(false);
    EXPECT_FALSE(child->activeInHierarchy());
    // The child's own flag stays set while its parent is off, which is how it comes back with the
    // parent.
    EXPECT_TRUE(child->activeSelf());
    EXPECT_EQ(journal, (std::vector<std::string>{"c.OnDisable"}));
    journal.clear();
    root->SetActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"c.OnEnable"}));
}

TEST_F(EngineTest, DestroyWaitsForTheEndOfTheFrameAndHandlesThenReadEmpty) {
    GameObject* o = GameObject::Create("o");
    GameObject* child = GameObject::Create("child", o);
    Probe* p = AddProbe(child, journal, "p");
    Handle<GameObject> ho(o);
    Handle<Probe> hp(p);

    struct Destroyer : Component {
        GameObject* target = nullptr;
        bool stillThere = false;
        void Update() override {
            if (!target) return;
            Destroy(target);
            // Read straight after Destroy, in the same Update: the object must still be whole and
            // not yet marked as destroyed.
            stillThere = target->name() == "o" && !target->IsDestroyed();
            // Forgets the raw pointer, which is no longer valid once the frame has ended.
            target = nullptr;
        }
    };
    auto* d = GameObject::Create("d")->AddComponent<Destroyer>();
    d->target = o;
    h.Frames(1);
    EXPECT_TRUE(d->stillThere);
    EXPECT_FALSE(ho);
    EXPECT_FALSE(hp);
    EXPECT_EQ(hp.get(), nullptr);
    // The probe sits on the child, so destroying the parent also runs the hooks of the components
    // below it.
    EXPECT_EQ(journal.back(), "p.OnDestroy");
    EXPECT_EQ(GameObject::FindInScene("o"), nullptr);
}

TEST_F(EngineTest, DestroyImmediateOfAComponentLeavesTheObject) {
    GameObject* o = GameObject::Create("o");
    Probe* p = AddProbe(o, journal, "p");
    Handle<Probe> hp(p);
    DestroyImmediate(p);
    EXPECT_FALSE(hp);
    EXPECT_EQ(o->GetComponent<Probe>(), nullptr);
    // Both hooks have run when DestroyImmediate returns, disable before destroy, with no frame in
    // between.
    EXPECT_EQ(journal, (std::vector<std::string>{"p.OnDisable", "p.OnDestroy"}));
}

struct Single : Component {
    // A handle reads empty once its target is gone, so no OnDestroy is needed to clear it. This
    // matters because the static outlives the engine of a single test.
    static Handle<Single> _instance;
    void Awake() override {
        // The first component to wake claims the instance; a later one finds it set and leaves it
        // alone.
        if (!_instance) _instance = this;
    }
};
Handle<Single> Single::_instance;

TEST_F(EngineTest, SingletonInstanceIsClaimedOnWakeAndClearedWithItsObject) {
    GameObject* a = GameObject::Create("a");
    Single* first = a->AddComponent<Single>();
    GameObject::Create("b")->AddComponent<Single>();
    EXPECT_EQ(Single::_instance.get(), first);
    DestroyImmediate(a);
    EXPECT_FALSE(Single::_instance);
}

TEST_F(EngineTest, FindByPathByNameAndInScene) {
    GameObject* canvas = GameObject::Create("Canvas");
    GameObject* panel = GameObject::Create("panel", canvas);
    GameObject* btn = GameObject::Create("btn", panel);
    panel->SetActive(false);
    // The path starts below the object it is called on, so "Canvas" is not part of it. FindInScene
    // further down takes either a bare name or the full path from the root.
    EXPECT_EQ(canvas->Find("panel/btn"), btn);  // inactive ones included
    EXPECT_EQ(canvas->Find("panel/none"), nullptr);
    EXPECT_EQ(canvas->FindDeep("btn"), btn);
    // The button itself was never switched off; its inactive parent is enough to hide it from the
    // search.
    EXPECT_EQ(GameObject::FindInScene("btn"), nullptr);  // only active ones
    panel->SetActive(true);
    EXPECT_EQ(GameObject::FindInScene("btn"), btn);
    EXPECT_EQ(GameObject::FindInScene("Canvas/panel/btn"), btn);
    EXPECT_EQ(btn->Path(), "Canvas/panel/btn");
}

TEST_F(EngineTest, SiblingOrderCanBeChanged) {
    GameObject* p = GameObject::Create("p");
    GameObject* a = GameObject::Create("a", p);
    GameObject* b = GameObject::Create("b", p);
    GameObject* c = GameObject::Create("c", p);
    // The order goes from a, b, c to c, a, b, and then to c, b, a once a is made last.
    c->SetAsFirstSibling();
    EXPECT_EQ(p->GetChild(0), c);
    EXPECT_EQ(a->GetSiblingIndex(), 1);
    a->SetAsLastSibling();
    EXPECT_EQ(p->GetChild(2), a);
    EXPECT_EQ(b->GetSiblingIndex(), 1);
}

TEST_F(EngineTest, WorldPositionFollowsParentScaleAndRotation) {
    GameObject* p = GameObject::Create("p");
    p->SetLocalPosition({100, 50, 0});
    p->SetLocalScale(2.0f);
    GameObject* c = GameObject::Create("c", p);
    c->SetLocalPosition({10, 0, 0});
    // The parent's scale applies to the child's offset: 100 + 10 * 2 = 120, and y stays 50.
    EXPECT_EQ(c->position(), (Vec3{120, 50, 0}));
    p->SetLocalEulerAngles({0, 0, 90});
    // Turned by 90 degrees about z, the scaled offset (20, 0) becomes (0, 20), which gives (100,
    // 70).
    Vec3 w = c->position();
    EXPECT_NEAR(w.x, 100, 1e-3);
    EXPECT_NEAR(w.y, 70, 1e-3);
    // Setting a world position has to undo the parent's move, turn and scale to find the local
    // one; reading it back checks the round trip.
    c->SetPosition({0, 0, 0});
    Vec3 back = c->position();
    EXPECT_NEAR(back.x, 0, 1e-3);
    EXPECT_NEAR(back.y, 0, 1e-3);
}

TEST_F(EngineTest, ReparentingKeepsTheWorldPositionByDefault) {
    GameObject* a = GameObject::Create("a");
    a->SetLocalPosition({100, 100, 0});
    GameObject* b = GameObject::Create("b");
    b->SetLocalPosition({10, 20, 0});
    b->SetParent(a);
    EXPECT_EQ(b->position(), (Vec3{10, 20, 0}));
    // The local position makes up for the new parent: 10 - 100 = -90 and 20 - 100 = -80.
    EXPECT_EQ(b->localPosition(), (Vec3{-90, -80, 0}));
    // With false the local position is kept instead, so at the root (-90, -80) becomes the world
    // position.
    b->SetParent(nullptr, false);
    EXPECT_EQ(b->position(), (Vec3{-90, -80, 0}));
}

TEST_F(EngineTest, ParentingUnderADescendantIsRefused) {
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b", a);
    // Accepting this would close a loop of parents. The call changes nothing, and both objects
    // keep the parents they had.
    a->SetParent(b);
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_EQ(b->parent(), a);
}

// ---- copies of templates ----

struct RowView : Component {
    int value = 0;
    Handle<GameObject> label;     // points inside the template
    Handle<GameObject> outside;   // points outside it
    std::vector<std::string>* journal = nullptr;
    void Awake() override {
        // Notes the name and value as seen in Awake, which shows whether a copy had been filled in
        // before it woke.
        if (journal) journal->push_back("Awake " + gameObject()->name() + " " + std::to_string(value));
    }
};

TEST_F(EngineTest, CopyOfATemplateIsNamedCloneAndRemapsHandlesInsideIt) {
    GameObject* outside = GameObject::Create("outside");
    GameObject* tmpl = GameObject::Create("row");
    GameObject* label = GameObject::Create("label", tmpl);
    label->SetLocalPosition({5, 6, 0});
    auto* view = tmpl->AddComponent<RowView>();
    view->value = 7;
    view->label = label;
    view->outside = outside;
    // The template woke when the component was added, before this was set, so it leaves no note.
    // The pointer is copied along with the other fields, which lets the copy report into the same
    // journal.
    view->journal = &journal;
    tmpl->SetActive(false);

    GameObject* list = GameObject::Create("list");
    GameObject* copy = Instantiate(tmpl, list);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name(), "row(Clone)");
    EXPECT_EQ(copy->parent(), list);
    EXPECT_FALSE(copy->activeSelf());
    auto* cv = copy->GetComponent<RowView>();
    ASSERT_NE(cv, nullptr);
    EXPECT_EQ(cv->value, 7);
    // A handle to something inside the template must lead to the matching object in the copy. One
    // that points outside keeps its target.
    EXPECT_EQ(cv->label.get(), copy->Find("label"));
    EXPECT_NE(cv->label.get(), label);
    EXPECT_EQ(cv->outside.get(), outside);
    EXPECT_EQ(copy->Find("label")->localPosition(), (Vec3{5, 6, 0}));
    EXPECT_TRUE(journal.empty());  // inactive copy: not woken yet
    copy->SetActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"Awake row(Clone) 7"}));
}

TEST_F(EngineTest, ActiveCopyWakesOnlyAfterItIsWhole) {
    struct SeesChild : Component {
        bool sawChild = false;
        // Looks for the child while waking. If the copy woke its components before copying the
        // children, this would stay false.
        void Awake() override { sawChild = gameObject()->Find("kid") != nullptr; }
    };
    GameObject* tmpl = GameObject::Create("t");
    // Kept inactive while it is built, so the template wakes with its child in place. The copy is
    // then made from an active template and wakes inside Instantiate.
    tmpl->SetActive(false);
    tmpl->AddComponent<SeesChild>();
    GameObject::Create("kid", tmpl);
    tmpl->SetActive(true);
    GameObject* copy = Instantiate(tmpl);
    EXPECT_TRUE(copy->GetComponent<SeesChild>()->sawChild);
}

// ---- scenes ----

TEST_F(EngineTest, SceneLoadReplacesRootsButKeepsThoseMarkedToSurvive) {
    auto& scenes = h.engine().scenes();
    scenes.Register("roomMenu", [] { GameObject::Create("lobbyRoot"); });
    scenes.Register("game", [] { GameObject::Create("tableRoot"); });
    scenes.LoadSceneNow("roomMenu");
    GameObject* keep = GameObject::Create("network");
    // Marks a root to stay when the next scene load destroys the others.
    keep->DontDestroyOnLoad();
    Handle<GameObject> lobby(GameObject::FindInScene("lobbyRoot"));
    ASSERT_TRUE(lobby);

    scenes.LoadScene("game");
    // LoadScene only asks for the change, so the old scene stays active until the frame ends,
    // whereas LoadSceneNow above switched at once.
    EXPECT_EQ(scenes.activeSceneName(), "roomMenu");  // deferred to the end of the frame
    h.Frames(1);
    EXPECT_EQ(scenes.activeSceneName(), "game");
    EXPECT_FALSE(lobby);
    EXPECT_NE(GameObject::FindInScene("tableRoot"), nullptr);
    EXPECT_EQ(GameObject::FindInScene("network"), keep);

    // Scenes are numbered in the order they were registered, so 0 is "roomMenu".
    scenes.LoadScene(0);
    h.Frames(1);
    EXPECT_EQ(scenes.activeSceneName(), "roomMenu");
    EXPECT_EQ(scenes.activeSceneIndex(), 0);
}

TEST_F(EngineTest, SceneObjectsWakeAfterTheWholeSceneIsBuilt) {
    struct Controller : Component {
        bool foundPanel = false;
        void Awake() override { foundPanel = GameObject::FindInScene("panel") != nullptr; }
    };
    Controller* seen = nullptr;
    h.engine().scenes().Register("s", [&] {
        // The controller is made before the panel it looks for. Unlike elsewhere, adding the
        // component does not wake it at once: waking is held back until the builder has returned.
        seen = GameObject::Create("controller")->AddComponent<Controller>();
        GameObject::Create("panel");
    });
    h.engine().scenes().LoadSceneNow("s");
    ASSERT_NE(seen, nullptr);
    EXPECT_TRUE(seen->foundPanel);
}

TEST_F(EngineTest, UnknownSceneIsLoggedAndChangesNothing) {
    h.engine().scenes().Register("a", [] {});
    h.engine().scenes().LoadSceneNow("a");
    h.engine().scenes().LoadScene("nope");
    // Only index 0 is registered, so 5 is out of range. Neither this nor the unknown name may
    // throw or unload the current scene.
    h.engine().scenes().LoadScene(5);
    h.Frames(1);
    EXPECT_EQ(h.engine().scenes().activeSceneName(), "a");
    EXPECT_TRUE(h.log().Contains("unknown scene"));
}

// ---- timed calls ----

TEST_F(EngineTest, TimedCallByNameFiresOnTheFirstFrameAtOrPastItsDelay) {
    struct Delayed : Component {
        int calls = 0;
        // Invoke by name needs the name to be registered. Doing it in Awake makes it known before
        // AddComponent returns.
        void Awake() override { RegisterMethod("DelayToShow", [this] { ++calls; }); }
    };
    auto* d = GameObject::Create("d")->AddComponent<Delayed>();
    d->Invoke("DelayToShow", 0.5f);
    EXPECT_TRUE(d->IsInvoking("DelayToShow"));
    // Four steps of 0.1 s stay short of the 0.5 s delay, and the fifth reaches it. The ten steps
    // after that show that the call does not repeat.
    h.engine().StepFrames(4, 0.1f);  // t = 0.4
    EXPECT_EQ(d->calls, 0);
    h.engine().Step(0.1f);  // t = 0.5
    EXPECT_EQ(d->calls, 1);
    h.engine().StepFrames(10, 0.1f);
    EXPECT_EQ(d->calls, 1);
    EXPECT_FALSE(d->IsInvoking("DelayToShow"));
}

TEST_F(EngineTest, CancelledAndRepeatingTimedCalls) {
    struct Ticker : Component {
        int ticks = 0, other = 0;
        void Awake() override {
            RegisterMethod("Tick", [this] { ++ticks; });
            RegisterMethod("Other", [this] { ++other; });
        }
    };
    auto* t = GameObject::Create("t")->AddComponent<Ticker>();
    // The first tick comes after 1 s and then one each second: at 1, 2 and 3 s. Stopping at 3.5 s
    // keeps the count of 3 clear of rounding in the summed steps.
    t->InvokeRepeating("Tick", 1.0f, 1.0f);
    t->Invoke("Other", 1.0f);
    // Cancelling by name leaves the repeating "Tick" running; the call without a name further down
    // cancels whatever is left.
    t->CancelInvoke("Other");
    h.engine().StepFrames(35, 0.1f);  // t = 3.5
    EXPECT_EQ(t->ticks, 3);
    EXPECT_EQ(t->other, 0);
    t->CancelInvoke();
    h.engine().StepFrames(20, 0.1f);
    EXPECT_EQ(t->ticks, 3);
}

TEST_F(EngineTest, TimedCallDiesWithItsComponent) {
    int calls = 0;
    GameObject* o = GameObject::Create("o");
    auto* c = o->AddComponent<Component>();
    // This form takes the function directly, so "x" is not registered first. The delay would pass
    // on about the first of the ten steps if the call outlived its object.
    c->Invoke("x", 0.1f, [&] { ++calls; });
    DestroyImmediate(o);
    h.engine().StepFrames(10, 0.1f);
    EXPECT_EQ(calls, 0);
}

// ---- the main-thread action queue ----

TEST_F(EngineTest, ActionsPostedFromOtherThreadsRunInPostingOrderInTheNextFrame) {
    std::vector<int> ran;
    std::thread poster([&] {
        // The other thread only queues the actions; they run on the main thread, so ran needs no
        // lock. Each action holds its own copy of i.
        for (int i = 0; i < 100; ++i) MainThread::Post([&ran, i] { ran.push_back(i); });
    });
    poster.join();
    // Posting runs nothing by itself, even though the poster has already been joined.
    EXPECT_TRUE(ran.empty());
    h.Frames(1);
    ASSERT_EQ(ran.size(), 100u);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(ran[i], i);
}

TEST_F(EngineTest, ActionPostedByAnActionWaitsForTheNextFrame) {
    std::vector<std::string> ran;
    MainThread::Post([&] {
        ran.push_back("first");
        // A frame runs only the actions queued before it began on them, so an action that posts
        // itself again cannot keep the frame from ending.
        MainThread::Post([&] { ran.push_back("second"); });
    });
    h.Frames(1);
    EXPECT_EQ(ran, (std::vector<std::string>{"first"}));
    h.Frames(1);
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));
}

TEST_F(EngineTest, ThrowingHookIsLoggedAndTheFrameGoesOn) {
    struct Thrower : Component {
        void Update() override { throw std::runtime_error("boom"); }
    };
    GameObject::Create("t")->AddComponent<Thrower>();
    // Made after the thrower and updated in the same frames. Both of its updates must arrive, so
    // an exception ends only the hook that threw it.
    Probe* p = AddProbe(GameObject::Create("p"), journal, "p");
    h.Frames(2);
    EXPECT_EQ(p->updates, 2);
    EXPECT_TRUE(h.log().Contains("boom"));
}

// ---- keys, focus and quit ----

TEST_F(EngineTest, PressedKeyIsDownForExactlyOneFrame) {
    struct KeyWatch : Component {
        int downs = 0, held = 0;
        void Update() override {
            if (Input::GetKeyDown(KeyCode::Space)) ++downs;
            if (Input::GetKey(KeyCode::Space)) ++held;
        }
    };
    auto* k = GameObject::Create("k")->AddComponent<KeyWatch>();
    h.Frames(1);
    // No release is sent in the three frames that follow. A press counts as down and held in the
    // next frame only, so each counter ends at 1.
    h.engine().input().PressKey(KeyCode::Space);
    h.Frames(3);
    EXPECT_EQ(k->downs, 1);
    EXPECT_EQ(k->held, 1);
}

TEST_F(EngineTest, FocusAndQuitReachActiveComponents) {
    struct AppWatch : Component {
        std::vector<std::string> seen;
        void OnApplicationFocus(bool f) override { seen.push_back(f ? "focus" : "blur"); }
        void OnApplicationQuit() override { seen.push_back("quit"); }
    };
    auto* w = GameObject::Create("w")->AddComponent<AppWatch>();
    // No frame is stepped in this test: focus changes and quit reach the component inside the
    // calls themselves.
    h.engine().SetFocus(false);
    h.engine().SetFocus(true);
    Application::Quit();
    // Quitting tells the components and leaves a request to be read; the engine is still there
    // afterwards.
    EXPECT_TRUE(h.engine().quitRequested());
    EXPECT_EQ(w->seen, (std::vector<std::string>{"blur", "focus", "quit"}));
}

}  // namespace
}  // namespace mj
