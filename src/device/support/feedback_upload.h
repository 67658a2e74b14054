// Feedback and complaint panels: fankuiUtil and TouSuHelper, which send the player's text to the client-log servlet.
#pragma once

#include <cstddef>
#include <string>

#include "platform/core/component.h"
#include "platform/core/files.h"
#include "platform/core/game_object.h"
#include "platform/core/handle.h"
#include "platform/net/http_client.h"
#include "platform/core/task.h"
#include "platform/ui/input_field.h"

namespace mj {

// Length of UTF-8 text in UTF-16 code units (how the form counts).
std::size_t Utf16Units(const std::string& text);
// The binary part's name of a feedback or complaint: "投诉:" + uid + "时间:" + local date and time + ".txt".
std::string FeedbackPartName();

class fankuiUtil : public Component {
public:
    static constexpr std::size_t kMinUnits = 11;              // more than 10
    static constexpr std::size_t kMaxBytes = 16 * 1024;       // longer texts are cut

    Handle<InputField> tousuText;
    Handle<GameObject> panel;
    Handle<GameObject> message;  // toast template
    Handle<GameObject> uiroot;

    void Awake() override;
    void Start() override;
    void OnDisable() override;  // an upload of a closed panel ends with it
    void TouSu();  // the send button
    void Upload(const Bytes& bs);
    static HttpForm Form(const Bytes& bs);

private:
    Task UploadTask(HttpForm form);
    void Toast(const std::string& text);
    bool pending_ = false;
};

class TouSuHelper : public Component {
public:
    static constexpr std::size_t kMinUnits = 5;
    static constexpr std::size_t kMaxBytes = 16 * 1024;

    Handle<InputField> tousuText;
    Handle<GameObject> panel;

    void Awake() override;
    void OnDisable() override;
    void TouSu();
    void Upload(const Bytes& bs);
    static HttpForm Form(const Bytes& bs);

private:
    Task UploadTask(HttpForm form);
    bool pending_ = false;
};

}  // namespace mj
