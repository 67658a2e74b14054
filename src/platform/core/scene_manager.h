// SceneManager: scenes built by code, one builder per scene name, loaded by name or index.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace mj {

class SceneManager {
public:
    using Builder = std::function<void()>;
    using LoadedListener = std::function<void(const std::string& sceneName)>;

    // Registers a scene; its index is the registration order.
    void Register(const std::string& name, Builder builder);
    bool Has(const std::string& name) const;
    int IndexOf(const std::string& name) const;  // -1 when unknown
    std::string NameOf(int index) const;          // empty when unknown
    int sceneCount() const { return static_cast<int>(scenes_.size()); }

    // Loads at the end of the current frame: every root not kept across loads
    // is destroyed, then the builder runs and the new objects wake.
    void LoadScene(const std::string& name);
    void LoadScene(int index);
    // Loads at once (start-up and tests).
    void LoadSceneNow(const std::string& name);

    const std::string& activeSceneName() const { return active_; }
    int activeSceneIndex() const { return IndexOf(active_); }
    bool loadPending() const { return !pending_.empty(); }

    int AddLoadedListener(LoadedListener listener);

    // Called by the engine at the end of each frame.
    void ProcessPending();

private:
    struct Scene {
        std::string name;
        Builder builder;
    };
    std::vector<Scene> scenes_;
    std::vector<LoadedListener> listeners_;
    std::string active_;
    std::string pending_;
};

}  // namespace mj
