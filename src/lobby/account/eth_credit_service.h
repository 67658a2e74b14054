// ETHCreditService: the credit panel: the player's credit, total and what is left, from the separate credit service.
#pragma once

#include <string>
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/handle.h"
#include "platform/core/task.h"
#include "platform/ui/text.h"
#include "platform/data/wire.h"

namespace mj {

class ETHCreditService : public Component {
public:
    // The credit query's answer.
    struct querycls {
        int status = 0;  // 0: the query succeeded
        wire::Text message;
        int amount = 0;
        int total = 0;
        double left = 0;
        MJ_WIRE(querycls, status, message, amount, total, left)
    };

    Handle<GameObject> panel;
    Handle<Text> CreditText, TotalText, LeftText;
    Handle<Text> MessageText;  // why a query failed

    void Awake() override;
    void DealQueryETH();  // the query button
    void ClosePanel();

    // Shows an answer body (the query task's end); false when it reports a failure.
    bool ApplyAnswer(std::string_view body);
    // A number in the general format: "12.5", "3".
    static std::string GeneralNumber(double value);

private:
    Task QueryETH();
    void ShowFailure(const std::string& message);
    bool pending_ = false;
};

}  // namespace mj
