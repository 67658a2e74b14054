// BindPanel: the agent's bind panel: binds or unbinds the member whose user id is typed.
#pragma once

#include <optional>
#include <string>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/ui/input_field.h"

namespace mj {

class BindPanel : public Component {
public:
    Handle<InputField> inputFile;  // the member's user id

    void Awake() override;
    // Sends "responseAgentUser" way 1 (Bind) or 2 (Unbind) through the live home
    // panel and empties the field; an empty field, or a text that is not a
    // 32-bit integer, sends nothing and stays.
    void Bind();
    void Unbind();

    static std::optional<int> ReadUserId(const std::string& text);

private:
    void Send(int way);
};

}  // namespace mj
