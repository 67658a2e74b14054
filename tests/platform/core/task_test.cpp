// Resumable tasks: waits by frame, by game time, by predicate, nesting, and their owner's lifetime.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "support/harness.h"

namespace mj {
namespace {

// Starts coroutines on a component and steps the engine frame by frame to see when each one
// resumes. The tasks append to one shared list, so its order is the order of execution. Members
// are built in the order they are declared, so the harness is up before the owner object is
// created, and the list, declared first, is destroyed last.
class TaskTest : public ::testing::Test {
protected:
    std::vector<std::string> steps;
    test::Harness h;
    Component* owner = GameObject::Create("owner")->AddComponent<Component>();
};

TEST_F(TaskTest, RunsAtOnceUpToItsFirstWait) {
    // The captures live in the lambda object, not in the coroutine's frame, so the lambda needs a
    // name that outlives the last resume. Calling a temporary lambda would leave the captured
    // pointer dangling after the first wait.
    auto task = [this]() -> Task {
        steps.push_back("a");
        co_await NextFrame();
        steps.push_back("b");
    };
    owner->StartCoroutine(task());
    EXPECT_EQ(steps, (std::vector<std::string>{"a"}));
    h.Frames(1);
    EXPECT_EQ(steps, (std::vector<std::string>{"a", "b"}));
}

TEST_F(TaskTest, TaskThatNeverWaitsFinishesInsideStart) {
    auto task = [this]() -> Task {
        steps.push_back("whole");
        // This makes the lambda a coroutine: with no co_ keyword in its body it would be a plain
        // function that returns no Task.
        co_return;
    };
    owner->StartCoroutine(task());
    EXPECT_EQ(steps, (std::vector<std::string>{"whole"}));
}

TEST_F(TaskTest, WaitForSecondsFollowsGameTimeFrameByFrame) {
    auto task = [this]() -> Task {
        co_await WaitForSeconds(1.0);
        steps.push_back("after 1s at " + std::to_string(Time::frameCount()));
    };
    owner->StartCoroutine(task());
    h.engine().StepFrames(9, 0.1f);  // t = 0.9
    EXPECT_TRUE(steps.empty());
    h.engine().StepFrames(2, 0.1f);
    ASSERT_EQ(steps.size(), 1u);
    // 0.1f has no exact binary form, so the sum of ten steps may fall just short of 1.0; the task
    // may then need the eleventh.
    EXPECT_TRUE(steps[0] == "after 1s at 10" || steps[0] == "after 1s at 11") << steps[0];
}

TEST_F(TaskTest, ZeroSecondWaitStillWaitsForTheNextFrame) {
    auto task = [this]() -> Task {
        co_await WaitForSeconds(0);
        steps.push_back("resumed");
    };
    owner->StartCoroutine(task());
    // The wait is already over by the clock, yet the task has still suspended.
    EXPECT_TRUE(steps.empty());
    h.Frames(1);
    EXPECT_EQ(steps.size(), 1u);
}

TEST_F(TaskTest, WaitUntilChecksAtOnceThenOncePerFrame) {
    int checks = 0;
    bool ready = false;
    auto task = [&]() -> Task {
        co_await WaitUntil([&] {
            ++checks;
            return ready;
        });
        steps.push_back("ready");
    };
    owner->StartCoroutine(task());
    EXPECT_EQ(checks, 1);
    h.Frames(3);
    // One check inside StartCoroutine plus one in each of three frames.
    EXPECT_EQ(checks, 4);
    ready = true;
    h.Frames(1);
    EXPECT_EQ(steps, (std::vector<std::string>{"ready"}));
}

TEST_F(TaskTest, EndOfFrameResumesAfterTheUpdatesOfTheSameFrame) {
    struct Order : Component {
        std::vector<std::string>* steps = nullptr;
        void Update() override { steps->push_back("update"); }
    };
    auto task = [this]() -> Task {
        co_await NextFrame();
        steps.push_back("task");
        co_await EndOfFrame();
        steps.push_back("end of frame");
    };
    auto* o = GameObject::Create("o")->AddComponent<Order>();
    // Must be set before the first frame, because Update writes through it.
    o->steps = &steps;
    owner->StartCoroutine(task());
    h.Frames(1);
    EXPECT_EQ(steps, (std::vector<std::string>{"update", "task", "end of frame"}));
}

TEST_F(TaskTest, NestedTaskRunsBeforeTheAwaitingOneGoesOn) {
    auto child = [this]() -> Task {
        steps.push_back("child start");
        co_await NextFrame();
        steps.push_back("child end");
    };
    auto parent = [&, this]() -> Task {
        steps.push_back("parent start");
        co_await child();
        steps.push_back("parent end");
    };
    owner->StartCoroutine(parent());
    EXPECT_EQ(steps, (std::vector<std::string>{"parent start", "child start"}));
    h.Frames(1);
    // One frame finishes both: the parent goes on as soon as the child ends, without a further
    // frame for the return.
    EXPECT_EQ(steps, (std::vector<std::string>{"parent start", "child start", "child end", "parent end"}));
}

TEST_F(TaskTest, TaskDiesWithItsOwner) {
    struct Counted {
        int* alive;
        explicit Counted(int* a) : alive(a) { ++*alive; }
        ~Counted() { --*alive; }
    };
    int alive = 0;
    auto task = [&]() -> Task {
        // Lives in the coroutine's frame. The loop never ends, so the count returns to 0 only when
        // the frame itself is destroyed.
        Counted c(&alive);
        for (;;) {
            co_await NextFrame();
            steps.push_back("tick");
        }
    };
    owner->StartCoroutine(task());
    h.Frames(2);
    EXPECT_EQ(alive, 1);
    Destroy(owner->gameObject());
    h.Frames(1);  // the destroy happens at the end of this frame
    // Counted after the frame that destroys the owner, since the task may still tick once in it.
    size_t ticks = steps.size();
    EXPECT_EQ(alive, 0);
    h.Frames(3);
    EXPECT_EQ(steps.size(), ticks);
}

TEST_F(TaskTest, DeactivatingTheOwnerStopsItsTasks) {
    auto task = [this]() -> Task {
        for (;;) {
            co_await NextFrame();
            steps.push_back("tick");
        }
    };
    owner->StartCoroutine(task());
    h.Frames(1);
    owner->gameObject()->SetActive(false);
    // Reactivating before any frame has run shows that the stop happens at SetActive(false) and is
    // not undone; the one tick comes from the frame before.
    owner->gameObject()->SetActive(true);
    h.Frames(3);
    EXPECT_EQ(steps.size(), 1u);
}

TEST_F(TaskTest, TaskMayDestroyItsOwnObjectWhileRunning) {
    auto task = [this]() -> Task {
        co_await NextFrame();
        steps.push_back("destroying");
        DestroyImmediate(owner->gameObject());
        // The list belongs to the fixture, so this write touches nothing of the destroyed object.
        steps.push_back("still running until the next wait");
        co_await NextFrame();
        steps.push_back("never");
    };
    owner->StartCoroutine(task());
    h.Frames(3);
    EXPECT_EQ(steps, (std::vector<std::string>{"destroying", "still running until the next wait"}));
}

TEST_F(TaskTest, StopCoroutineStopsOnlyThatTask) {
    // The name is taken by value and so is copied into each coroutine's frame; a reference to the
    // temporary string would dangle after the first wait.
    auto ticker = [this](std::string name) -> Task {
        for (;;) {
            co_await NextFrame();
            steps.push_back(name);
        }
    };
    TaskId a = owner->StartCoroutine(ticker("a"));
    owner->StartCoroutine(ticker("b"));
    // Task a has already run up to its first wait, so it is stopped while suspended and never
    // records its name.
    owner->StopCoroutine(a);
    h.Frames(2);
    EXPECT_EQ(steps, (std::vector<std::string>{"b", "b"}));
}

TEST_F(TaskTest, ExceptionInATaskIsLoggedAndEndsOnlyThatTask) {
    auto bad = []() -> Task {
        co_await NextFrame();
        throw std::runtime_error("task exploded");
    };
    auto good = [this]() -> Task {
        co_await NextFrame();
        co_await NextFrame();
        steps.push_back("good");
    };
    owner->StartCoroutine(bad());
    owner->StartCoroutine(good());
    // The throw comes in the first frame and the good task records in the second, so its entry
    // shows that it outlived the failure.
    h.Frames(3);
    EXPECT_TRUE(h.log().Contains("task exploded"));
    EXPECT_EQ(steps, (std::vector<std::string>{"good"}));
}

}  // namespace
}  // namespace mj
