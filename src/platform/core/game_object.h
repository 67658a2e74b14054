// GameObject: a named node of the scene tree with a transform and components.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/vec.h"

namespace mj {

class GameObject : public EngineObject {
public:
    // Creates an object under `parent`, or as a root of the active scene.
    static GameObject* Create(std::string name, GameObject* parent = nullptr);

    ~GameObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void SetActive(bool active);

    // Hierarchy.
    GameObject* parent() const { return parent_; }
    void SetParent(GameObject* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    GameObject* GetChild(int index) const;
    std::vector<GameObject*> Children() const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    bool IsChildOf(const GameObject* ancestor) const;
    std::string Path() const;  // "root/child/leaf"

    // A descendant by "a/b/c" path relative to this object, inactive ones included.
    GameObject* Find(std::string_view path) const;
    // The first descendant with this name, depth first, inactive ones included.
    GameObject* FindDeep(std::string_view name) const;
    // An active object of the scene (or kept across loads) by name or by "a/b" path.
    static GameObject* FindInScene(std::string_view nameOrPath);

    // Transform. Positions are screen pixels, origin bottom left, y up; the
    // position is the centre of the object's rectangle.
    Vec3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 p) { localPosition_ = p; }
    Vec3 localScale() const { return localScale_; }
    void SetLocalScale(Vec3 s) { localScale_ = s; }
    void SetLocalScale(float s) { localScale_ = {s, s, s}; }
    Vec3 localEulerAngles() const { return localEuler_; }
    void SetLocalEulerAngles(Vec3 e) { localEuler_ = e; }
    Vec2 size() const { return size_; }
    void SetSize(Vec2 s) { size_ = s; }
    Vec3 position() const;            // world position
    void SetPosition(Vec3 world);
    Vec3 lossyScale() const;          // world scale
    float worldRotationZ() const;     // degrees
    Vec3 TransformPoint(Vec3 local) const;         // this object's space to world
    Vec3 InverseTransformPoint(Vec3 world) const;  // world to this object's space

    // Components.
    template <class T, class... Args> T* AddComponent(Args&&... args);
    template <class T> T* GetComponent() const;
    template <class T> std::vector<T*> GetComponents() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;
    const std::vector<std::shared_ptr<Component>>& components() const { return components_; }

    // Calls the registered method `method` on every component that has it;
    // false when none has.
    bool SendMessage(const std::string& method, const std::string& argument = {});

    // Keeps this root object alive across scene loads.
    void DontDestroyOnLoad();
    bool keptAcrossLoads() const { return keepAcrossLoads_; }

private:
    friend class Engine;
    friend class Component;
    friend GameObject* Instantiate(const GameObject*, GameObject*);
    explicit GameObject(std::string name) : name_(std::move(name)) {}
    GameObject(const GameObject&) = delete;

    void AttachComponent(std::shared_ptr<Component> c);
    template <class T> void CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const;

    std::string name_;
    bool activeSelf_ = true;
    bool keepAcrossLoads_ = false;
    GameObject* parent_ = nullptr;
    std::vector<std::shared_ptr<GameObject>> children_;
    std::vector<std::shared_ptr<Component>> components_;
    Vec3 localPosition_{};
    Vec3 localScale_{1, 1, 1};
    Vec3 localEuler_{};
    Vec2 size_{100, 100};
};

// Destroys at the end of the current frame (the object stays usable until then).
void Destroy(GameObject* object);
void Destroy(Component* component);
// Destroys now.
void DestroyImmediate(GameObject* object);
void DestroyImmediate(Component* component);
// A copy of `original` and its subtree, named original's name + "(Clone)";
// handles inside the copy that pointed into the original point into the copy.
GameObject* Instantiate(const GameObject* original, GameObject* parent = nullptr);
GameObject* Instantiate(const GameObject* original, GameObject* parent, Vec3 worldPosition);

// ---- templates ----

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::make_shared<T>(std::forward<Args>(args)...);
    if constexpr (std::is_copy_constructible_v<T>) {
        c->cloner_ = [](const Component& from) -> std::shared_ptr<Component> {
            return std::make_shared<T>(static_cast<const T&>(from));
        };
    }
    T* raw = c.get();
    AttachComponent(std::move(c));
    return raw;
}

template <class T>
T* GameObject::GetComponent() const {
    for (auto& c : components_) {
        if (c->IsDestroyed()) continue;
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_) {
        if (c->IsDestroyed()) continue;
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    return out;
}

template <class T>
void GameObject::CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (auto& c : components_) {
        if (c->IsDestroyed()) continue;
        if (auto* t = dynamic_cast<T*>(c.get())) {
            out.push_back(t);
            if (firstOnly) return;
        }
    }
    for (auto& child : children_) {
        if (child->IsDestroyed()) continue;
        child->CollectInChildren(out, includeInactive, firstOnly);
        if (firstOnly && !out.empty()) return;
    }
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive, true);
    return out.empty() ? nullptr : out.front();
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive, false);
    return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent_) {
        if (T* t = o->GetComponent<T>()) return t;
    }
    return nullptr;
}

template <class T> T* Component::GetComponent() const { return owner_ ? owner_->GetComponent<T>() : nullptr; }
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return owner_ ? owner_->GetComponentInChildren<T>(includeInactive) : nullptr;
}
template <class T> T* Component::GetComponentInParent() const {
    return owner_ ? owner_->GetComponentInParent<T>() : nullptr;
}

}  // namespace mj
