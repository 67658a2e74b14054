// RankPlayerItem: one row of the rank board's top list: medal or place, name, score and head picture.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/task.h"
#include "platform/data/texture.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/data/wire.h"

namespace mj {

// A top-list entry of the rank answer.
struct RankListItem {
    int sum = 0;  // score
    int uid = 0;
    wire::Text name;
    wire::Text head;  // head picture URL
    MJ_WIRE(RankListItem, sum, uid, name, head)
};

class RankPlayerItem : public Component {
public:
    // A row keeps its head picture at most this many pixels a side (it shows it at 52).
    static constexpr int kHeadPictureSide = 128;

    std::array<std::shared_ptr<Sprite>, 3> rankTopSprites{};  // medals of places 1, 2, 3
    Handle<Image> rankImage;
    Handle<Text> rankText;
    Handle<Text> uname;
    Handle<RawImage> head;
    Handle<Text> sum;
    std::string headurl;

    // Fills the row; `rank` counts from 0.
    void InitUI(int rank, const RankListItem& item);

private:
    Task LoadHead(std::string url);
};

}  // namespace mj
