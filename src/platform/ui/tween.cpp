/*
 * Animates positions, scales, rotations and alphas over engine time. A Tweens function wraps the
 * change in a TweenState through Make(), which hands it to the TweenRunner on the event system's
 * object; Step() then applies each running state and drops those that are done. The returned Tween
 * shares that state, so settings and Kill() act on it directly. `done` is the one end marker:
 * setting it stops further updates, and the list itself is tidied at the end of Step().
 */
#include "platform/ui/tween.h"

#include <algorithm>
#include <exception>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"
#include "platform/ui/tween_runner.h"

namespace mj {

float Evaluate(Ease ease, float t) {
    // Callers may pass a fraction outside 0 to 1; it is held to the ends, so a tween cannot
    // overshoot.
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease) {
        case Ease::Linear: return t;
    }
    return t;
}

namespace detail {

bool TweenState::TargetAlive() const {
    auto t = target.lock();
    // Both checks are needed: an object may be marked destroyed while some shared pointer still
    // keeps it in memory.
    return t && !t->IsDestroyed();
}

void TweenState::Start() {
    if (started) return;
    started = true;
    // `begin` reads the starting value now, not when the tween was made, so a delayed tween sets
    // off from wherever its target is once the delay is over.
    apply = begin ? begin() : nullptr;
}

void TweenState::Finish(bool runCompletion) {
    if (done) return;
    // Set before the callback runs, so a Kill() from inside it returns at once and completion
    // cannot run twice.
    done = true;
    if (runCompletion && onComplete) {
        // Moved out of the state first, so the callback and what it captured are released when
        // this block ends, even if a Tween handle lives on.
        auto fn = std::move(onComplete);
        onComplete = nullptr;
        try {
            fn();
        } catch (const std::exception& e) {
            Log::Error(std::string("tween completion failed: ") + e.what());
        }
    }
}

}  // namespace detail

// ---- runner ----

TweenRunner& TweenRunner::Get() {
    EventSystem& system = EventSystem::Get();
    auto* runner = system.gameObject()->GetComponent<TweenRunner>();
    // Created on first use, so no setup call is needed before the first tween.
    if (!runner) runner = system.gameObject()->AddComponent<TweenRunner>();
    return *runner;
}

void TweenRunner::Step() {
    double now = Engine::Get().time();
    // Works on a copy, because a callback may start tweens and grow tweens_ during the loop. Those
    // new ones wait for the next step.
    auto running = tweens_;
    for (auto& t : running) {
        // An earlier callback in this same pass may have killed this one.
        if (t->done) continue;
        if (!t->TargetAlive()) {
            // A tween whose target is gone ends without its completion callback.
            t->done = true;
            continue;
        }
        double elapsed = now - t->startTime;
        if (elapsed < t->delay) continue;
        t->Start();
        double into = elapsed - t->delay;
        float progress;
        // The small tolerance lets rounding in the times still count as the end, and a zero
        // duration finishes on its first step. Otherwise, with start 10, delay 0.5, duration 2 and
        // time 11.5, `into` is 1 and progress 0.5.
        if (t->duration <= 0 || into >= t->duration - 1e-6) {
            progress = 1;
            t->progress = t->duration;
        } else {
            progress = static_cast<float>(into / t->duration);
            t->progress = static_cast<float>(into);
        }
        if (t->apply) t->apply(Evaluate(t->ease, progress));
        // If `apply` led to this tween being killed, Finish() finds it done and skips the
        // completion.
        if (progress >= 1) t->Finish(true);
    }
    std::erase_if(tweens_, [](const std::shared_ptr<detail::TweenState>& t) { return t->done; });
}

// ---- Tween ----

Tween& Tween::SetDelay(float seconds) {
    // The delay counts from the tween's creation, not from this call, and can no longer change
    // once the tween has started.
    if (state_ && !state_->started) state_->delay = std::max(0.0f, seconds);
    return *this;
}

Tween& Tween::SetEase(Ease ease) {
    if (state_) state_->ease = ease;
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> fn) {
    // Replaces an earlier callback. On a finished tween it is ignored, not run late.
    if (state_ && !state_->done) state_->onComplete = std::move(fn);
    return *this;
}

void Tween::Kill(bool complete) {
    if (!state_ || state_->done) return;
    if (complete && state_->TargetAlive()) {
        // A tween still in its delay has no `apply` yet; starting it here creates one, so the end
        // value is written even then.
        state_->Start();
        if (state_->apply) state_->apply(1);
        state_->progress = state_->duration;
        state_->Finish(true);
    } else {
        state_->Finish(false);
    }
}

// True during the delay as well; IsPlaying() turns true only after it.
bool Tween::IsActive() const { return state_ && !state_->done && state_->TargetAlive(); }
bool Tween::IsPlaying() const { return IsActive() && state_->started; }
float Tween::duration() const { return state_ ? state_->duration : 0; }
float Tween::elapsed() const { return state_ ? state_->progress : 0; }

// ---- Tweens ----

namespace {

using Begin = std::function<std::function<void(float)>()>;

// The end value exactly at t = 1, so "is it there yet" checks hold.
Vec3 Mix(Vec3 a, Vec3 b, float t) { return t >= 1 ? b : Vec3::Lerp(a, b, t); }
// Rounding can miss the end: from 1e8 to 1 in float, b - a becomes -1e8 and the sum 0, not 1.
float Mix(float a, float b, float t) { return t >= 1 ? b : a + (b - a) * t; }

Tween Make(std::shared_ptr<EngineObject> target, const GameObject* object, float duration, Begin begin) {
    auto s = std::make_shared<detail::TweenState>();
    // `target` decides whether the tween lives, `object` is what KillAll() and IsTweening() search
    // by. For a fade they differ: the component and its game object.
    s->target = target;
    s->object = object;
    s->startTime = Engine::Get().time();
    s->duration = std::max(0.0f, duration);
    s->begin = std::move(begin);
    TweenRunner::Get().Add(s);
    return Tween(s);
}

bool Usable(const EngineObject* o) {
    if (!o || o->IsDestroyed()) {
        Log::Warning("tween of a missing object");
        return false;
    }
    return true;
}

// Tweens the local position's axes picked by `mask` towards `to`.
Tween LocalMove(GameObject* o, Vec3 to, Vec3 mask, float duration) {
    // The empty Tween returned here has no state, and its methods accept that, so callers can
    // chain settings without a check.
    if (!Usable(o)) return {};
    return Make(o->shared_from_this(), o, duration, [o, to, mask] {
        Vec3 from = o->localPosition();
        return std::function<void(float)>([o, from, to, mask](float t) {
            // Axes outside the mask are written back with their current values, so MoveLocalX and
            // MoveLocalY can run on one object together. MoveLocalX to 100 from 20 gives x = 60
            // halfway and leaves y and z alone.
            Vec3 now = o->localPosition();
            Vec3 v = Mix(from, to, t);
            o->SetLocalPosition({mask.x != 0 ? v.x : now.x, mask.y != 0 ? v.y : now.y, mask.z != 0 ? v.z : now.z});
        });
    });
}

}  // namespace

Tween Tweens::Move(GameObject* o, Vec3 world, float duration) {
    if (!Usable(o)) return {};
    // The captured raw pointer does not keep the object alive; Step() and Kill() check
    // TargetAlive() before they call into these functions.
    return Make(o->shared_from_this(), o, duration, [o, world] {
        Vec3 from = o->position();
        return std::function<void(float)>([o, from, world](float t) { o->SetPosition(Mix(from, world, t)); });
    });
}

Tween Tweens::MoveLocal(GameObject* o, Vec3 local, float duration) { return LocalMove(o, local, {1, 1, 1}, duration); }
Tween Tweens::MoveLocalX(GameObject* o, float x, float duration) { return LocalMove(o, {x, 0, 0}, {1, 0, 0}, duration); }
Tween Tweens::MoveLocalY(GameObject* o, float y, float duration) { return LocalMove(o, {0, y, 0}, {0, 1, 0}, duration); }

Tween Tweens::Scale(GameObject* o, Vec3 scale, float duration) {
    if (!Usable(o)) return {};
    return Make(o->shared_from_this(), o, duration, [o, scale] {
        Vec3 from = o->localScale();
        return std::function<void(float)>([o, from, scale](float t) { o->SetLocalScale(Mix(from, scale, t)); });
    });
}

Tween Tweens::Scale(GameObject* o, float scale, float duration) { return Scale(o, Vec3{scale, scale, scale}, duration); }

Tween Tweens::RotateLocal(GameObject* o, Vec3 euler, float duration) {
    if (!Usable(o)) return {};
    return Make(o->shared_from_this(), o, duration, [o, euler] {
        Vec3 from = o->localEulerAngles();
        // Each angle is mixed as a plain number: from 350 to 10 the halfway value is 180, not 0.
        return std::function<void(float)>([o, from, euler](float t) { o->SetLocalEulerAngles(Mix(from, euler, t)); });
    });
}

Tween Tweens::Fade(Graphic* g, float alpha, float duration) {
    if (!Usable(g)) return {};
    return Make(g->shared_from_this(), g->gameObject(), duration, [g, alpha] {
        float from = g->color().a;
        return std::function<void(float)>([g, from, alpha](float t) { g->SetAlpha(Mix(from, alpha, t)); });
    });
}

Tween Tweens::Fade(CanvasGroup* group, float alpha, float duration) {
    if (!Usable(group)) return {};
    return Make(group->shared_from_this(), group->gameObject(), duration, [group, alpha] {
        float from = group->alpha;
        return std::function<void(float)>([group, from, alpha](float t) { group->alpha = Mix(from, alpha, t); });
    });
}

int Tweens::KillAll(const GameObject* object, bool complete) {
    // Uses current() and GetComponent() rather than the Get() functions, so a query does not add a
    // runner.
    EventSystem* system = EventSystem::current();
    if (!object || !system) return 0;
    auto* runner = system->gameObject()->GetComponent<TweenRunner>();
    if (!runner) return 0;
    int n = 0;
    // A copy again, since completion callbacks may add tweens while this loop runs. Tweens they
    // start on the same object are not killed by this call.
    auto list = runner->tweens();
    for (auto& s : list) {
        if (s->done || s->object != object || !s->TargetAlive()) continue;
        ++n;
        Tween(s).Kill(complete);
    }
    return n;
}

bool Tweens::IsTweening(const GameObject* object) {
    EventSystem* system = EventSystem::current();
    if (!object || !system) return false;
    auto* runner = system->gameObject()->GetComponent<TweenRunner>();
    if (!runner) return false;
    // No copy is needed, as nothing in this loop runs a callback. A tween waiting out its delay
    // counts too.
    for (auto& s : runner->tweens()) {
        if (!s->done && s->object == object && s->TargetAlive()) return true;
    }
    return false;
}

int Tweens::ActiveCount() {
    EventSystem* system = EventSystem::current();
    if (!system) return 0;
    auto* runner = system->gameObject()->GetComponent<TweenRunner>();
    if (!runner) return 0;
    int n = 0;
    for (auto& s : runner->tweens()) n += (!s->done && s->TargetAlive()) ? 1 : 0;
    return n;
}

}  // namespace mj
