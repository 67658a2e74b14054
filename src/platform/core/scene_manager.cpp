/*
 * Keeps the registered scenes in order and replaces the active one on request. LoadScene only
 * records a name in pending_; ProcessPending later passes it to LoadSceneNow, which destroys the
 * old roots, runs the builder inside an engine batch and then tells the listeners.
 */
#include "platform/core/scene_manager.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace mj {

void SceneManager::Register(const std::string& name, Builder builder) {
    for (auto& s : scenes_) {
        if (s.name == name) {
            // Replacing the builder in place keeps the scene's index.
            s.builder = std::move(builder);
            return;
        }
    }
    scenes_.push_back({name, std::move(builder)});
}

bool SceneManager::Has(const std::string& name) const { return IndexOf(name) >= 0; }

int SceneManager::IndexOf(const std::string& name) const {
    for (size_t i = 0; i < scenes_.size(); ++i) {
        if (scenes_[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

std::string SceneManager::NameOf(int index) const {
    if (index < 0 || index >= sceneCount()) return {};
    return scenes_[index].name;
}

void SceneManager::LoadScene(const std::string& name) {
    if (!Has(name)) {
        Log::Error("unknown scene: " + name);
        return;
    }
    // A second request before ProcessPending replaces the first.
    pending_ = name;
}

void SceneManager::LoadScene(int index) {
    std::string name = NameOf(index);
    if (name.empty()) {
        Log::Error("unknown scene index: " + std::to_string(index));
        return;
    }
    pending_ = name;
}

void SceneManager::LoadSceneNow(const std::string& name) {
    int index = IndexOf(name);
    if (index < 0) {
        Log::Error("unknown scene: " + name);
        return;
    }
    // Cleared before the builder runs, so a LoadScene call from the builder or a listener stays
    // queued for the next ProcessPending.
    pending_.clear();
    Engine& e = Engine::Get();
    e.DestroySceneRoots();
    active_ = name;
    e.BeginBatch();
    scenes_[index].builder();
    e.EndBatch();
    // Loops over a copy, because a listener may add another and reallocate listeners_; the new one
    // first hears the next load.
    for (auto& l : std::vector<LoadedListener>(listeners_)) l(name);
}

int SceneManager::AddLoadedListener(LoadedListener listener) {
    listeners_.push_back(std::move(listener));
    return static_cast<int>(listeners_.size()) - 1;
}

void SceneManager::ProcessPending() {
    if (pending_.empty()) return;
    std::string name = std::move(pending_);
    pending_.clear();
    LoadSceneNow(name);
}

}  // namespace mj
