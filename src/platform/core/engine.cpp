/*
 * Runs the scene frame by frame, calling component hooks, tasks and timed calls in a fixed order.
 * Activating an object wakes its components, which enter registry_, and Step walks that list for
 * Start, Update and LateUpdate. Hooks may add, disable or destroy things in the middle of a pass,
 * so the loops that call them walk copies or check each index again, and stopped tasks and timers
 * are emptied first and erased after the pass. Destroyed components wait in graveyard_ for the end
 * of the frame, and coroutine frames in doomed_ until no task is executing.
 */
#include "platform/core/engine.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "platform/core/log.h"

namespace mj {
namespace {
Engine* g_current = nullptr;

// Runs an engine hook, logging instead of letting an exception end the frame.
template <class F>
void Guarded(const char* what, Component* c, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Log::Error(std::string(what) + " of " + (c ? c->name() : std::string("?")) + " failed: " + e.what());
    }
}
}  // namespace

Engine::Engine() {
    if (g_current) {
        std::fprintf(stderr, "only one engine may exist at a time\n");
        std::abort();
    }
    g_current = this;
    MainThread::SetMainThreadToCurrent();
    MainThread::Clear();
}

Engine::~Engine() {
    // g_current is cleared last, so code run by these destroys can still reach the engine through
    // Get().
    for (auto& root : std::vector<std::shared_ptr<GameObject>>(roots_)) DestroyImmediate(root.get());
    for (auto& t : tasks_) {
        if (t.handle) t.handle.destroy();
    }
    tasks_.clear();
    timers_.clear();
    graveyard_.clear();
    MainThread::Clear();
    g_current = nullptr;
}

Engine& Engine::Get() {
    if (!g_current) {
        std::fprintf(stderr, "no engine exists\n");
        std::abort();
    }
    return *g_current;
}

Engine* Engine::Current() { return g_current; }

void Engine::Step(float dt) {
    ++frame_;
    // Timers compare against this scaled time: dt 0.02 with timeScale 0.5 advances it by 0.01, and
    // timeScale 0 holds timers back while frames go on.
    deltaTime_ = dt * timeScale;
    time_ += deltaTime_;
    input_.BeginFrame();

    // The copy lets a hook add or remove hooks; one removed during this pass still runs in this
    // frame, one added waits for the next.
    for (auto& h : std::vector<Hook>(hooks_)) h.fn();
    MainThread::Drain();

    // Taken once for all three passes, so a component woken from here on gets its Start in the
    // next frame.
    const size_t count = registry_.size();
    for (size_t i = 0; i < count && i < registry_.size(); ++i) {
        auto c = registry_[i].lock();
        // A disabled component keeps started_ unset, so its Start comes in the first frame that
        // finds it enabled and active.
        if (!c || c->started_ || !c->isActiveAndEnabled()) continue;
        // Set before the call, so a Start that throws is logged once and not repeated every frame.
        c->started_ = true;
        Guarded("Start", c.get(), [&] { c->Start(); });
    }
    for (size_t i = 0; i < count && i < registry_.size(); ++i) {
        auto c = registry_[i].lock();
        // Checked afresh for each component, since an earlier Update may have disabled or
        // destroyed it. One that was enabled after the Start pass has started_ unset and waits, so
        // Update never comes before Start.
        if (!c || !c->started_ || !c->isActiveAndEnabled()) continue;
        Guarded("Update", c.get(), [&] { c->Update(); });
    }
    RunTimedCalls();
    RunTasks(false);
    for (size_t i = 0; i < count && i < registry_.size(); ++i) {
        auto c = registry_[i].lock();
        if (!c || !c->started_ || !c->isActiveAndEnabled()) continue;
        Guarded("LateUpdate", c.get(), [&] { c->LateUpdate(); });
    }
    if (renderHook_) renderHook_();
    RunTasks(true);
    ProcessDestroys();
    scenes_.ProcessPending();
    input_.EndFrame();

    // Disabled components stay listed and keep their place in the update order; only freed or
    // destroyed ones leave.
    std::erase_if(registry_, [](const std::weak_ptr<Component>& w) {
        auto c = w.lock();
        return !c || c->IsDestroyed();
    });
    // Last step of the frame: until here, raw pointers to components destroyed during it still
    // point to live memory.
    graveyard_.clear();
}

void Engine::StepFrames(int frames, float dt) {
    for (int i = 0; i < frames; ++i) Step(dt);
}

bool Engine::StepUntil(const std::function<bool()>& done, int maxFrames, float dt) {
    for (int i = 0; i < maxFrames; ++i) {
        // Tested before each frame, so a condition that already holds costs no frame; the test
        // after the loop covers the last frame run.
        if (done()) return true;
        Step(dt);
    }
    return done();
}

void Engine::SetFocus(bool focused) {
    focused_ = focused;
    // A copy, because a hook may wake components, which appends to registry_.
    for (auto& w : std::vector<std::weak_ptr<Component>>(registry_)) {
        auto c = w.lock();
        if (c && c->isActiveAndEnabled()) Guarded("OnApplicationFocus", c.get(), [&] { c->OnApplicationFocus(focused); });
    }
}

void Engine::RequestQuit() {
    if (quitRequested_) return;
    quitRequested_ = true;
    for (auto& w : std::vector<std::weak_ptr<Component>>(registry_)) {
        auto c = w.lock();
        // Disabled components are told too, unlike with focus changes.
        if (c && !c->IsDestroyed()) Guarded("OnApplicationQuit", c.get(), [&] { c->OnApplicationQuit(); });
    }
}

int Engine::AddFrameHook(std::function<void()> hook) {
    hooks_.push_back({nextHookId_, std::move(hook)});
    return nextHookId_++;
}

void Engine::RemoveFrameHook(int id) {
    std::erase_if(hooks_, [id](const Hook& h) { return h.id == id; });
}

std::vector<GameObject*> Engine::Roots() const {
    std::vector<GameObject*> out;
    for (auto& r : roots_) {
        if (!r->IsDestroyed()) out.push_back(r.get());
    }
    return out;
}

void Engine::DestroySceneRoots() {
    for (auto& root : std::vector<std::shared_ptr<GameObject>>(roots_)) {
        if (!root->keptAcrossLoads()) DestroyImmediate(root.get());
    }
}

void Engine::BeginBatch() { ++batchDepth_; }

void Engine::EndBatch() {
    // Batches nest and only the outermost end wakes anything: with two open, the first EndBatch
    // goes from 2 to 1 and returns, the second reaches 0.
    if (--batchDepth_ > 0) return;
    // Moved out first, as an Awake run below may open and end a batch of its own.
    auto batch = std::move(batch_);
    batch_.clear();
    for (auto& w : batch) {
        auto c = w.lock();
        // A component whose object is inactive by now is passed over; Activate wakes it later.
        if (c && !c->IsDestroyed() && c->owner_ && c->owner_->activeInHierarchy()) WakeComponent(c.get());
    }
}

void Engine::AddRoot(std::shared_ptr<GameObject> root) { roots_.push_back(std::move(root)); }

std::shared_ptr<GameObject> Engine::DetachFromParent(GameObject* o) {
    auto& list = o->parent_ ? o->parent_->children_ : roots_;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->get() == o) {
            // Taken before the erase, which may drop the last other owner; the returned pointer
            // keeps the object alive.
            auto self = *it;
            list.erase(it);
            o->parent_ = nullptr;
            return self;
        }
    }
    return nullptr;
}

void Engine::WakeComponent(Component* c) {
    // Holds the component through the checks below even if its Awake drops the other references.
    auto keep = c->shared_from_this();
    if (!c->awoken_) {
        // Set before Awake, so waking it again from inside the hook neither registers it twice nor
        // repeats Awake.
        c->awoken_ = true;
        registry_.push_back(std::static_pointer_cast<Component>(keep));
        Guarded("Awake", c, [&] { c->Awake(); });
    }
    // Awake may have destroyed the component or deactivated its object; OnEnable must not follow
    // then.
    if (c->IsDestroyed() || !c->owner_ || !c->owner_->activeInHierarchy()) return;
    if (c->enabled_ && !c->enableCalled_) {
        c->enableCalled_ = true;
        Guarded("OnEnable", c, [&] { c->OnEnable(); });
    }
}

void Engine::DisableComponent(Component* c) {
    // Tasks end on this path, whereas Component::SetEnabled(false) leaves them running. Timed
    // calls are kept and still fire, as RunTimedCalls only asks whether the owner is destroyed.
    KillTasksOf(c);
    if (c->enableCalled_) {
        c->enableCalled_ = false;
        Guarded("OnDisable", c, [&] { c->OnDisable(); });
    }
}

void Engine::Activate(GameObject* o) {
    auto keep = o->shared_from_this();
    for (auto& c : std::vector<std::shared_ptr<Component>>(o->components_)) {
        // Asked again for each component, because the hook of an earlier one may have deactivated
        // the object.
        if (c->IsDestroyed() || !o->activeInHierarchy()) continue;
        if (batchDepth_ > 0 && !c->awoken_) continue;  // woken when the batch ends
        WakeComponent(c.get());
    }
    for (auto& child : std::vector<std::shared_ptr<GameObject>>(o->children_)) {
        if (child->activeSelf_ && !child->IsDestroyed() && child->activeInHierarchy()) Activate(child.get());
    }
}

void Engine::Deactivate(GameObject* o) {
    auto keep = o->shared_from_this();
    for (auto& c : std::vector<std::shared_ptr<Component>>(o->components_)) {
        if (!c->IsDestroyed()) DisableComponent(c.get());
    }
    for (auto& child : std::vector<std::shared_ptr<GameObject>>(o->children_)) {
        // A child switched off itself was inactive already, so its subtree needs no second pass.
        if (child->activeSelf_ && !child->IsDestroyed()) Deactivate(child.get());
    }
}

void Engine::DestroyTree(GameObject* o) {
    // Children go first, so a parent's OnDestroy runs after those of its descendants.
    for (auto& child : std::vector<std::shared_ptr<GameObject>>(o->children_)) DestroyTree(child.get());
    for (auto& c : std::vector<std::shared_ptr<Component>>(o->components_)) {
        if (c->IsDestroyed()) continue;
        KillTasksOf(c.get());
        CancelTimedCalls(c.get(), nullptr);
        // OnDestroy is paired with Awake: a component that was never woken gets neither.
        // destroyed_ is set afterwards, so IsDestroyed() is still false inside the hook.
        if (c->awoken_) Guarded("OnDestroy", c.get(), [&] { c->OnDestroy(); });
        c->destroyed_ = true;
        graveyard_.push_back(c);
    }
    o->destroyed_ = true;
}

void Engine::DestroyComponentNow(Component* c) {
    // The erase from components_ below may drop the owning pointer while c is still in use.
    auto keep = std::static_pointer_cast<Component>(c->shared_from_this());
    DisableComponent(c);
    CancelTimedCalls(c, nullptr);
    if (c->awoken_) Guarded("OnDestroy", c, [&] { c->OnDestroy(); });
    c->destroyed_ = true;
    if (GameObject* o = c->owner_) {
        std::erase_if(o->components_, [c](const std::shared_ptr<Component>& p) { return p.get() == c; });
    }
    graveyard_.push_back(keep);
}

void Engine::ProcessDestroys() {
    // Anything queued while this runs lands in the emptied list and waits for the next call.
    auto pending = std::move(pendingDestroy_);
    pendingDestroy_.clear();
    for (auto& w : pending) {
        auto target = w.lock();
        // An object queued twice, or already destroyed along with its parent, is skipped here.
        if (!target || target->IsDestroyed()) continue;
        if (auto* go = dynamic_cast<GameObject*>(target.get())) {
            DestroyImmediate(go);
        } else if (auto* c = dynamic_cast<Component*>(target.get())) {
            DestroyImmediate(c);
        }
    }
}

// ---- tasks ----

// A task may stop itself or its owner while it runs; its frame is then
// destroyed only once no task is executing.
void Engine::KillHandle(Task::Handle h) {
    if (!h) return;
    if (stepping_ > 0) {
        doomed_.push_back(h);
    } else {
        h.destroy();
    }
}

bool Engine::StepGuarded(Task::Handle h, bool endOfFrame) {
    ++stepping_;
    bool finished = Task::Step(h, endOfFrame);
    // stepping_ is a depth, since a running task may start another: the inner call goes from 2 to
    // 1 and leaves doomed_ alone, and the outer one reaches 0 and destroys the frames.
    if (--stepping_ == 0) {
        auto doomed = std::move(doomed_);
        doomed_.clear();
        for (auto d : doomed) d.destroy();
    }
    return finished;
}

TaskId Engine::StartTask(Component* owner, Task task) {
    if (!task.valid()) return {};
    TaskId id{nextTaskId_++};
    Task::Handle h = task.release();
    // Listed before its first step, so that StopAllCoroutines called from inside the task finds
    // it.
    tasks_.push_back({id, std::static_pointer_cast<Component>(owner->shared_from_this()), h});
    if (StepGuarded(h, false)) {
        // Searched again by id, because the step may have grown tasks_ or emptied this entry. An
        // emptied handle was already passed to KillHandle, and a second kill would destroy the
        // frame twice.
        auto it = std::find_if(tasks_.begin(), tasks_.end(), [&](const RunningTask& t) { return t.id.value == id.value; });
        if (it != tasks_.end() && it->handle == h) {
            KillHandle(h);
            tasks_.erase(it);
        }
    }
    // The id is valid even if the task has finished already; StopTask then matches nothing.
    return id;
}

void Engine::StopTask(const Component* owner, TaskId id) {
    for (auto& t : tasks_) {
        if (t.id.value == id.value && t.owner.lock().get() == owner && t.handle) {
            KillHandle(t.handle);
            // Emptied and not erased, as RunTasks may be walking the list by index.
            t.handle = {};
        }
    }
}

void Engine::KillTasksOf(const Component* c) {
    for (auto& t : tasks_) {
        auto owner = t.owner.lock();
        // Tasks whose owner no longer exists are swept up as well, whichever component was asked
        // for.
        if ((!owner || owner.get() == c) && t.handle) {
            KillHandle(t.handle);
            t.handle = {};
        }
    }
}

void Engine::RunTasks(bool endOfFrame) {
    // Tasks started while this pass runs wait for the next pass.
    const size_t count = tasks_.size();
    for (size_t i = 0; i < count && i < tasks_.size(); ++i) {
        Task::Handle h = tasks_[i].handle;
        if (!h) continue;
        auto owner = tasks_[i].owner.lock();
        if (!owner || owner->IsDestroyed()) {
            KillHandle(h);
            tasks_[i].handle = {};
            continue;
        }
        // The entry is reached by index again, since the step may have moved the storage, and
        // compared with h, since the task may have been stopped while it ran.
        if (StepGuarded(h, endOfFrame) && i < tasks_.size() && tasks_[i].handle == h) {
            KillHandle(h);
            tasks_[i].handle = {};
        }
    }
    std::erase_if(tasks_, [](const RunningTask& t) { return !t.handle; });
}

// ---- timed calls ----

void Engine::AddTimedCall(TimedCall call) { timers_.push_back(std::move(call)); }

void Engine::CancelTimedCalls(const Component* owner, const std::string* name) {
    for (auto& t : timers_) {
        auto o = t.owner.lock();
        // A null name matches every call of the owner, and calls with an expired owner are
        // cancelled too. Clearing fn keeps the indices of a running RunTimedCalls valid.
        if ((!o || o.get() == owner) && (!name || t.name == *name)) t.fn = nullptr;
    }
}

bool Engine::HasTimedCall(const Component* owner, const std::string& name) const {
    for (auto& t : timers_) {
        if (t.fn && t.owner.lock().get() == owner && t.name == name) return true;
    }
    return false;
}

void Engine::RunTimedCalls() {
    // A call added by a timed call waits for the next frame, even with a delay of 0.
    const size_t count = timers_.size();
    for (size_t i = 0; i < count && i < timers_.size(); ++i) {
        if (!timers_[i].fn || timers_[i].due > time_) continue;
        auto owner = timers_[i].owner.lock();
        if (!owner || owner->IsDestroyed()) {
            timers_[i].fn = nullptr;
            continue;
        }
        // Copied, because the function may cancel itself or add timers, which can move the
        // vector's storage while it runs.
        auto fn = timers_[i].fn;
        if (timers_[i].repeat < 0) {
            timers_[i].fn = nullptr;
        } else {
            // Counted from the due time and not from now, so late frames do not shift the
            // schedule: due 1.0 with repeat 0.5, run at 1.02, is next due at 1.5. After a long
            // frame it catches up by one call per frame.
            timers_[i].due += timers_[i].repeat;
        }
        Guarded("timed call", owner.get(), [&] { fn(); });
    }
    std::erase_if(timers_, [](const TimedCall& t) { return !t.fn; });
}

}  // namespace mj
