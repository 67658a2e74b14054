// Component: the base of every behaviour placed on a scene object, with the engine hooks.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/handle.h"

namespace mj {

class GameObject;
class Task;

// Identifies a running task of a component, for StopCoroutine.
struct TaskId {
    unsigned long value = 0;
    explicit operator bool() const { return value != 0; }
};

class Component : public EngineObject {
public:
    using Method = std::function<void(const std::string&)>;

    Component() = default;
    // A copy (for template copies) carries the data fields only: no owner,
    // no registered methods, tasks or timed calls. Register methods in Awake.
    Component(const Component& other) : EngineObject(other), enabled_(other.enabled_) {}
    Component& operator=(const Component&) = delete;
    ~Component() override = default;

    // Engine hooks, called on the main thread only.
    /// Once, when the object is first active (after the whole scene or copy is built).
    virtual void Awake() {}
    /// Whenever the component becomes enabled and its object active.
    virtual void OnEnable() {}
    /// Once, before the first Update.
    virtual void Start() {}
    /// Every frame while enabled and active; Time::deltaTime() is the frame's duration.
    virtual void Update() {}
    /// Every frame after all Updates.
    virtual void LateUpdate() {}
    /// Whenever the component stops being enabled and active.
    virtual void OnDisable() {}
    /// Once, when the component or its object is destroyed.
    virtual void OnDestroy() {}
    /// The application gained (true) or lost (false) focus.
    virtual void OnApplicationFocus(bool /*focused*/) {}
    /// The application is quitting.
    virtual void OnApplicationQuit() {}

    GameObject* gameObject() const { return owner_; }
    const std::string& name() const;
    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;

    // Resumable tasks owned by this component; they end when it is destroyed
    // or its object is deactivated. The task runs at once up to its first wait.
    TaskId StartCoroutine(Task task);
    void StopCoroutine(TaskId id);
    void StopAllCoroutines();

    // Methods callable by name: timed calls, and messages addressed to the object.
    void RegisterMethod(const std::string& name, Method method);
    void RegisterMethod(const std::string& name, std::function<void()> method);
    bool HasMethod(const std::string& name) const;
    bool CallMethod(const std::string& name, const std::string& argument = {});

    // Timed calls of a method by name (a registered one unless a function is given).
    void Invoke(const std::string& name, float delaySeconds);
    void Invoke(const std::string& name, float delaySeconds, std::function<void()> fn);
    void InvokeRepeating(const std::string& name, float delaySeconds, float repeatSeconds);
    void CancelInvoke(const std::string& name);
    void CancelInvoke();
    bool IsInvoking(const std::string& name) const;

private:
    friend class GameObject;
    friend class Engine;
    friend GameObject* Instantiate(const GameObject*, GameObject*);

    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableCalled_ = false;  // OnEnable ran and OnDisable has not yet
    std::map<std::string, Method> methods_;
    std::shared_ptr<Component> (*cloner_)(const Component&) = nullptr;
};

}  // namespace mj
