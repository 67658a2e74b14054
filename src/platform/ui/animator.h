// Animator: named animation states, each optionally a frame animation of sprites shown on an Image.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/data/texture.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_event.h"

namespace mj {

// Play(name) switches to a state and restarts it. A state with frames shows
// frame k on `image` (the Image on its own object unless set) from
// k * frameTime seconds after the play; a looping state starts over after
// the last frame, a state played once keeps its last frame and runs
// onFinished once. Time is the engine's game time.
class Animator : public Component {
public:
    struct State {
        std::string name;
        std::vector<std::shared_ptr<Sprite>> frames;
        float frameTime = 0.05f;
        bool loop = true;
    };

    std::vector<State> states;
    Handle<Image> image;
    std::string defaultState;  // played when enabled with no current state
    float speed = 1;

    UiEvent<std::string> onFinished;  // the finished state's name

    void AddState(std::string name, std::vector<std::shared_ptr<Sprite>> frames = {}, float frameTime = 0.05f,
                  bool loop = true);
    bool HasState(const std::string& name) const;
    // An unknown state is logged and changes nothing.
    void Play(const std::string& name);
    void Stop();

    const std::string& currentState() const { return current_; }
    int currentFrame() const { return frame_.value; }
    bool finished() const { return finished_.value; }
    bool IsInState(const std::string& name) const { return current_ == name; }

    void OnEnable() override;
    void Update() override;

private:
    const State* Find(const std::string& name) const;
    void ShowFrame(int frame);

    std::string current_;
    Transient<int> frame_;
    Transient<double> startTime_;
    Transient<bool> finished_;
};

}  // namespace mj
