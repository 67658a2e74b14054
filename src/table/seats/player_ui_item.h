// PlayerUIItem: a seated player's name plate: name, head picture, dealer badge, ting icon and buy-mouth line.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/handle.h"
#include "platform/core/task.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace mj {

class PlayerUIItem : public Component {
public:
    Handle<GameObject> go;  // the seat across, "PlayeMJ_node_2"
    Handle<Text> playerName;
    Handle<Text> playerNameP;
    Handle<RawImage> playerHead;   // may be missing
    Handle<RawImage> playerHeadP;  // may be missing
    Handle<GameObject> zhuangIcon;
    Handle<GameObject> tingIcon;
    Handle<Text> maizuiTitle;
    Handle<Text> allMaizui;
    std::vector<std::string> maizuiStr{"幺鸡", "缺一", "连六", "断幺", "五头", "独五", "砍子", "八只", "番子", "占庄"};

    void Start() override;

    // Both name texts = `name`; the head picture from the URL `headID`. `coin` is not used.
    void SetInfo(const std::string& name, int coin, const std::string& headID);
    void SetZhuangIcon(bool active);
    void SetTingIcon(bool active);
    // Shows a buy-mouth choice text ("item=value" entries joined by ";").
    void MaiZui(const std::string& info);
    // The line MaiZui shows for `info`.
    std::string MaiZuiLine(const std::string& info) const;
    // Downloads the head picture (http and https URLs only).
    Task LoadHead(std::string headUrl);

    // Shows `picture` in `head`; without one, a plain avatar over it instead: the first
    // character of `name` on a disc coloured by the name (the child "avatar").
    static void ShowHead(RawImage* head, const std::string& name, std::shared_ptr<Texture> picture);
    // The first character (one UTF-8 sequence) of `name`; empty for an empty name.
    static std::string Initial(const std::string& name);
    // The disc colour of `name`'s avatar: one of a few calm colours, always the same for a name.
    static Color AvatarColor(const std::string& name);

private:
    std::string name_;
};

}  // namespace mj
