/*
 * Keeps the scene tree and derives world state from it. A node is owned through a shared_ptr in
 * its parent's children_ or, for a root, in the engine's roots_, while parent_ is a plain back
 * pointer that must change together with those lists. World position, scale, rotation and activity
 * are not stored but worked out by walking up parent_ on request. Calls that can change activity
 * compare it before and after, and tell the engine just about real transitions. Instantiate builds
 * a copy in passes inside an engine batch, so that handles can be redirected before components are
 * attached.
 */
#include "platform/core/game_object.h"

#include <cmath>
#include <map>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace mj {

namespace detail {
// Returns a reference so that Instantiate can set and clear the slot. Handle's copy constructor
// reads it, and while it is null a handle copy registers nothing. Being thread_local, a copy in
// progress does not affect handles copied on other threads.
CloneFixups*& ActiveCloneFixups() {
    static thread_local CloneFixups* active = nullptr;
    return active;
}
}  // namespace detail

namespace {
constexpr float kDegToRad = 3.14159265358979f / 180.0f;

// Turns counter-clockwise for positive degrees: (1, 0) by 90 becomes about (0, 1). Zero degrees
// returns the input exactly, without rounding.
Vec3 RotateZ(Vec3 p, float degrees) {
    if (degrees == 0) return p;
    float r = degrees * kDegToRad, c = std::cos(r), s = std::sin(r);
    return {p.x * c - p.y * s, p.x * s + p.y * c, p.z};
}

// Zero scale has no inverse, so the result collapses to 0 instead of spreading infinity or NaN
// through the transforms.
float SafeDiv(float a, float b) { return b == 0 ? 0 : a / b; }
}  // namespace

// The returned pointer does not own the object; the tree does. The raw pointer is taken first
// because the move leaves `o` empty.
GameObject* GameObject::Create(std::string name, GameObject* parent) {
    std::shared_ptr<GameObject> o(new GameObject(std::move(name)));
    GameObject* raw = o.get();
    if (parent) {
        o->parent_ = parent;
        parent->children_.push_back(std::move(o));
    } else {
        Engine::Get().AddRoot(std::move(o));
    }
    return raw;
}

GameObject::~GameObject() = default;

// One inactive or destroyed ancestor is enough to make the whole branch inactive.
bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this; o; o = o->parent_) {
        if (!o->activeSelf_ || o->IsDestroyed()) return false;
    }
    return true;
}

// Under an inactive parent only the flag changes: both samples are false, so the engine is not
// called until an ancestor's activation reaches this branch.
void GameObject::SetActive(bool active) {
    if (activeSelf_ == active || IsDestroyed()) return;
    bool was = activeInHierarchy();
    activeSelf_ = active;
    bool now = activeInHierarchy();
    if (!was && now) Engine::Get().Activate(this);
    if (was && !now) Engine::Get().Deactivate(this);
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
    if (parent == parent_ || IsDestroyed()) return;
    // A cycle would make the walks up parent_ endless. IsChildOf does not count the object itself,
    // hence the separate comparison.
    if (parent && (parent == this || parent->IsChildOf(this))) {
        Log::Warning("cannot parent an object under itself: " + name_);
        return;
    }
    // These must be read before detaching, because they are computed through the old parent chain.
    Vec3 world = position();
    Vec3 worldScale = lossyScale();
    bool was = activeInHierarchy();
    Engine& e = Engine::Get();
    // Holds ownership while the object is in neither the old list nor the new one.
    std::shared_ptr<GameObject> self = e.DetachFromParent(this);
    if (parent) {
        parent_ = parent;
        parent->children_.push_back(self);
    } else {
        parent_ = nullptr;
        e.roots_.push_back(self);
    }
    if (worldPositionStays) {
        // Relies on parent_ already being the new parent, since the world point is converted into
        // that parent's space.
        SetPosition(world);
        if (parent) {
            Vec3 ps = parent->lossyScale();
            // World scale 2 under a parent of scale 4 gives local scale 0.5.
            localScale_ = {SafeDiv(worldScale.x, ps.x), SafeDiv(worldScale.y, ps.y), SafeDiv(worldScale.z, ps.z)};
        } else {
            localScale_ = worldScale;
        }
    }
    bool now = activeInHierarchy();
    if (!was && now) e.Activate(this);
    if (was && !now) e.Deactivate(this);
}

GameObject* GameObject::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[index].get();
}

// Raw pointers copied out of the list: later changes to children_ do not disturb a loop over the
// result, but nothing here keeps the children alive.
std::vector<GameObject*> GameObject::Children() const {
    std::vector<GameObject*> out;
    out.reserve(children_.size());
    for (auto& c : children_) out.push_back(c.get());
    return out;
}

int GameObject::GetSiblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : Engine::Get().roots_;
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].get() == this) return static_cast<int>(i);
    }
    return -1;
}

// The index counts positions after the object has been taken out, so it is the final place: in [a,
// b, c], moving a to 1 gives [b, a, c]. Out-of-range values are clamped to the ends.
void GameObject::SetSiblingIndex(int index) {
    auto& list = parent_ ? parent_->children_ : Engine::Get().roots_;
    int from = GetSiblingIndex();
    if (from < 0) return;
    // This copy of the shared_ptr keeps the object alive across the erase.
    auto self = list[from];
    list.erase(list.begin() + from);
    if (index < 0) index = 0;
    if (index > static_cast<int>(list.size())) index = static_cast<int>(list.size());
    list.insert(list.begin() + index, std::move(self));
}

void GameObject::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

bool GameObject::IsChildOf(const GameObject* ancestor) const {
    for (const GameObject* o = parent_; o; o = o->parent_) {
        if (o == ancestor) return true;
    }
    return false;
}

std::string GameObject::Path() const {
    return parent_ ? parent_->Path() + "/" + name_ : name_;
}

// Takes the first live child matching a segment and does not go back to try a later sibling of the
// same name. For "a/b" the first round moves to a and leaves "b" as the path.
GameObject* GameObject::Find(std::string_view path) const {
    const GameObject* cur = this;
    while (!path.empty() && cur) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (auto& c : cur->children_) {
            if (!c->IsDestroyed() && c->name_ == part) {
                next = c.get();
                break;
            }
        }
        cur = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    // An empty path never leaves this object and counts as not found.
    return const_cast<GameObject*>(cur == this ? nullptr : cur);
}

// Searches a child's whole subtree before its next sibling; a destroyed child is skipped along
// with everything below it.
GameObject* GameObject::FindDeep(std::string_view name) const {
    for (auto& c : children_) {
        if (c->IsDestroyed()) continue;
        if (c->name_ == name) return c.get();
        if (GameObject* found = c->FindDeep(name)) return found;
    }
    return nullptr;
}

namespace {
// Stopping at an inactive node prunes its subtree, so a search begun at a root needs no check of
// ancestors. Unlike FindDeep, it tests the starting object too.
GameObject* FindActive(GameObject* o, std::string_view name) {
    if (o->IsDestroyed() || !o->activeSelf()) return nullptr;
    if (o->name() == name) return o;
    for (GameObject* c : o->Children()) {
        if (GameObject* f = FindActive(c, name)) return f;
    }
    return nullptr;
}
}  // namespace

GameObject* GameObject::FindInScene(std::string_view nameOrPath) {
    Engine* e = Engine::Current();
    if (!e) return nullptr;
    size_t slash = nameOrPath.find('/');
    for (GameObject* root : e->Roots()) {
        if (slash == std::string_view::npos) {
            if (GameObject* f = FindActive(root, nameOrPath)) return f;
        } else if (root->name() == nameOrPath.substr(0, slash)) {
            GameObject* f = root->Find(nameOrPath.substr(slash + 1));
            // Find also returns inactive objects, so activity is checked here; on failure the
            // search goes on to another root of the same name.
            if (f && f->activeInHierarchy()) return f;
        }
    }
    return nullptr;
}

Vec3 GameObject::position() const { return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_; }

void GameObject::SetPosition(Vec3 world) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(world) : world;
}

Vec3 GameObject::lossyScale() const { return parent_ ? parent_->lossyScale() * localScale_ : localScale_; }

float GameObject::worldRotationZ() const {
    return (parent_ ? parent_->worldRotationZ() : 0.0f) + localEuler_.z;
}

// Scales, rotates, then moves. With position (100, 50), scale 2 and rotation 90, local (10, 0)
// becomes (20, 0), then (0, 20), then (100, 70).
Vec3 GameObject::TransformPoint(Vec3 local) const {
    return position() + RotateZ(lossyScale() * local, worldRotationZ());
}

// Undoes TransformPoint in reverse order: (100, 70) in that example goes back through (0, 20) and
// (20, 0) to (10, 0). An axis of zero scale yields 0.
Vec3 GameObject::InverseTransformPoint(Vec3 world) const {
    Vec3 d = RotateZ(world - position(), -worldRotationZ());
    Vec3 s = lossyScale();
    return {SafeDiv(d.x, s.x), SafeDiv(d.y, s.y), SafeDiv(d.z, s.z)};
}

void GameObject::AttachComponent(std::shared_ptr<Component> c) {
    c->owner_ = this;
    Component* raw = c.get();
    components_.push_back(std::move(c));
    Engine& e = Engine::Get();
    // Inside a batch the component is queued rather than woken, so components added together can
    // all be in place first. Outside one it wakes at once, provided the object is active.
    if (e.batchDepth_ > 0) {
        e.batch_.push_back(std::static_pointer_cast<Component>(raw->shared_from_this()));
    } else if (activeInHierarchy()) {
        e.WakeComponent(raw);
    }
}

bool GameObject::SendMessage(const std::string& method, const std::string& argument) {
    bool found = false;
    // Copied shared_ptrs keep the components alive and the loop valid if a called method adds or
    // removes some. Those added meanwhile do not get this message.
    auto snapshot = components_;
    for (auto& c : snapshot) {
        if (!c->IsDestroyed() && c->CallMethod(method, argument)) found = true;
    }
    return found;
}

// The mark goes on the topmost ancestor, so calling this on a child keeps its whole tree.
void GameObject::DontDestroyOnLoad() {
    GameObject* root = this;
    while (root->parent_) root = root->parent_;
    root->keepAcrossLoads_ = true;
}

// ---- destroy and copy ----

void Destroy(GameObject* object) {
    if (!object || object->IsDestroyed()) return;
    // The queue holds a shared_ptr, so the object cannot be freed before its entry is processed.
    Engine::Get().pendingDestroy_.push_back(object->shared_from_this());
}

void Destroy(Component* component) {
    if (!component || component->IsDestroyed()) return;
    Engine::Get().pendingDestroy_.push_back(component->shared_from_this());
}

void DestroyImmediate(GameObject* object) {
    if (!object || object->IsDestroyed()) return;
    Engine& e = Engine::Get();
    // Has to precede DestroyTree, as activeInHierarchy is false for a destroyed object.
    if (object->activeInHierarchy()) e.Deactivate(object);
    e.DestroyTree(object);
    // Ownership passes to the graveyard, so raw pointers still in use further up the call stack do
    // not dangle on return.
    if (auto self = e.DetachFromParent(object)) e.graveyard_.push_back(std::move(self));
}

void DestroyImmediate(Component* component) {
    if (!component || component->IsDestroyed()) return;
    Engine::Get().DestroyComponentNow(component);
}

namespace {

using CloneMap = std::map<const EngineObject*, std::shared_ptr<EngineObject>>;

// Copies nodes without components, parents first. `map` leads from old object to copy for handle
// lookup; `pairs` tells Instantiate which node receives which components.
GameObject* CloneObjects(const GameObject* from, GameObject* parent, CloneMap& map,
                         std::vector<std::pair<const GameObject*, GameObject*>>& pairs) {
    GameObject* copy = GameObject::Create(from->name(), parent);
    copy->SetActive(from->activeSelf());
    copy->SetLocalPosition(from->localPosition());
    copy->SetLocalScale(from->localScale());
    copy->SetLocalEulerAngles(from->localEulerAngles());
    copy->SetSize(from->size());
    map[from] = copy->shared_from_this();
    pairs.emplace_back(from, copy);
    for (GameObject* child : from->Children()) {
        if (!child->IsDestroyed()) CloneObjects(child, copy, map, pairs);
    }
    return copy;
}

}  // namespace

GameObject* Instantiate(const GameObject* original, GameObject* parent) {
    if (!original || original->IsDestroyed()) {
        Log::Warning("Instantiate of a missing object");
        return nullptr;
    }
    Engine& e = Engine::Get();
    e.BeginBatch();
    CloneMap map;
    std::vector<std::pair<const GameObject*, GameObject*>> pairs;
    GameObject* root = CloneObjects(original, parent, map, pairs);
    root->SetName(original->name() + "(Clone)");

    detail::CloneFixups fixups;
    // Null for a target outside the copied subtree, which leaves that handle pointing where it
    // did.
    fixups.lookup = [&map](const EngineObject* old) -> std::shared_ptr<EngineObject> {
        auto it = map.find(old);
        return it == map.end() ? nullptr : it->second;
    };
    detail::ActiveCloneFixups() = &fixups;
    std::vector<std::pair<GameObject*, std::shared_ptr<Component>>> made;
    for (auto& [from, to] : pairs) {
        for (auto& c : from->components()) {
            if (c->IsDestroyed()) continue;
            // AddComponent sets a cloner just for copy-constructible types; others are left out of
            // the copy with a warning.
            if (!c->cloner_) {
                Log::Warning("a component of " + from->name() + " cannot be copied");
                continue;
            }
            auto copy = c->cloner_(*c);
            copy->cloner_ = c->cloner_;
            map[c.get()] = copy;
            made.emplace_back(to, std::move(copy));
        }
    }
    // Cleared before `fixups` goes out of scope, or later handle copies would register in a dead
    // object.
    detail::ActiveCloneFixups() = nullptr;
    // Runs once all components are copied, since a handle may point at one copied after it.
    for (auto& fix : fixups.fixups) fix();
    for (auto& [to, c] : made) to->AttachComponent(std::move(c));
    e.EndBatch();
    return root;
}

GameObject* Instantiate(const GameObject* original, GameObject* parent, Vec3 worldPosition) {
    GameObject* copy = Instantiate(original, parent);
    // Applied after the batch has closed, so anything EndBatch runs still sees the copied local
    // position.
    if (copy) copy->SetPosition(worldPosition);
    return copy;
}

}  // namespace mj
