// Engine: the headless, deterministic frame loop that owns the scene, time, tasks and input.
//
// One engine exists at a time (Engine::Get()). Each Step(dt) is one frame:
//   1. time advances by dt; injected input becomes this frame's input
//   2. frame hooks run (HTTP transfers are stepped here)
//   3. the main-thread action queue is drained
//   4. Start for components that have not started, then Update for all
//   5. timed calls that are due, then waiting tasks that may resume
//   6. LateUpdate, then the render hook
//   7. tasks waiting for the end of the frame, deferred destroys, a pending scene load
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/application.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/input.h"
#include "platform/core/main_thread.h"
#include "platform/core/scene_manager.h"
#include "platform/core/task.h"

namespace mj {

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Get();        // the live engine; aborts when there is none
    static Engine* Current();    // the live engine or null

    // One frame of `dt` seconds of game time.
    void Step(float dt);
    void StepFrames(int frames, float dt = 1.0f / 60.0f);
    // Steps frames until `done` holds or `maxFrames` have run; true when it held.
    bool StepUntil(const std::function<bool()>& done, int maxFrames, float dt = 1.0f / 60.0f);

    // Time of the current frame.
    float deltaTime() const { return deltaTime_; }
    double time() const { return time_; }
    long frameCount() const { return frame_; }
    float timeScale = 1.0f;

    SceneManager& scenes() { return scenes_; }
    Input& input() { return input_; }

    // Focus and quit, as the window or a test reports them.
    void SetFocus(bool focused);
    bool focused() const { return focused_; }
    void RequestQuit();
    bool quitRequested() const { return quitRequested_; }

    // Hooks run every frame before the action queue (first) and after LateUpdate (render).
    int AddFrameHook(std::function<void()> hook);
    void RemoveFrameHook(int id);
    void SetRenderHook(std::function<void()> hook) { renderHook_ = std::move(hook); }

    // Roots of the scene, those kept across loads included, in creation order.
    std::vector<GameObject*> Roots() const;
    void DestroySceneRoots();  // every root not kept across loads, at once

    // Wakes components added while building a scene or copy, after it is whole.
    void BeginBatch();
    void EndBatch();

private:
    friend class GameObject;
    friend class Component;
    friend void Destroy(GameObject*);
    friend void Destroy(Component*);
    friend void DestroyImmediate(GameObject*);
    friend void DestroyImmediate(Component*);

    struct RunningTask {
        TaskId id;
        std::weak_ptr<Component> owner;
        Task::Handle handle;
    };
    struct TimedCall {
        std::weak_ptr<Component> owner;
        std::string name;
        double due = 0;
        double repeat = -1;  // < 0: once
        std::function<void()> fn;
    };
    struct Hook {
        int id;
        std::function<void()> fn;
    };

    void AddRoot(std::shared_ptr<GameObject> root);
    std::shared_ptr<GameObject> DetachFromParent(GameObject* o);
    void Activate(GameObject* o);
    void Deactivate(GameObject* o);
    void WakeComponent(Component* c);
    void DisableComponent(Component* c);
    void DestroyTree(GameObject* o);
    void DestroyComponentNow(Component* c);
    void KillTasksOf(const Component* c);
    void KillHandle(Task::Handle h);
    bool StepGuarded(Task::Handle h, bool endOfFrame);
    void RunTasks(bool endOfFrame);
    void RunTimedCalls();
    void ProcessDestroys();

    TaskId StartTask(Component* owner, Task task);
    void StopTask(const Component* owner, TaskId id);
    void AddTimedCall(TimedCall call);
    void CancelTimedCalls(const Component* owner, const std::string* name);
    bool HasTimedCall(const Component* owner, const std::string& name) const;

    float deltaTime_ = 0;
    double time_ = 0;
    long frame_ = 0;
    bool focused_ = true;
    bool quitRequested_ = false;

    std::vector<std::shared_ptr<GameObject>> roots_;
    std::vector<std::weak_ptr<Component>> registry_;  // woken components, update order
    std::vector<RunningTask> tasks_;
    std::vector<TimedCall> timers_;
    std::vector<std::weak_ptr<EngineObject>> pendingDestroy_;
    std::vector<std::shared_ptr<EngineObject>> graveyard_;  // freed at the end of the frame
    std::vector<std::weak_ptr<Component>> batch_;
    int batchDepth_ = 0;
    unsigned long nextTaskId_ = 1;
    int stepping_ = 0;
    std::vector<Task::Handle> doomed_;
    std::vector<Hook> hooks_;
    int nextHookId_ = 1;
    std::function<void()> renderHook_;

    SceneManager scenes_;
    Input input_;
};

// Builds a panel as one batch: the components added meanwhile wake together when the scope ends.
struct BatchScope {
    BatchScope() { Engine::Get().BeginBatch(); }
    ~BatchScope() { Engine::Get().EndBatch(); }
    BatchScope(const BatchScope&) = delete;
    BatchScope& operator=(const BatchScope&) = delete;
};

// The time of the current frame (static, on the current engine).
class Time {
public:
    static float deltaTime() { return Engine::Get().deltaTime(); }
    static double time() { return Engine::Get().time(); }
    static long frameCount() { return Engine::Get().frameCount(); }
};

}  // namespace mj
