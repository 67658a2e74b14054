// The table chat's quick phrases, in number order: "/q" + n is phrase n, on its button, in the bubble and in its clip.
#pragma once

#include <array>
#include <string_view>

namespace mj {

// One phrase a line between the markers: scripts/make-sounds reads them from here.
inline constexpr std::array<std::string_view, 8> kQuickPhrases = {
    // phrases:begin
    "快点吧，等得花儿都谢了",
    "大家好，很高兴见到各位",
    "不要走，决战到天亮",
    "你的牌打得太好了",
    "又断线了，网络怎么这么差",
    "和你合作真是太愉快了",
    "下次再玩吧，我要走了",
    "不好意思，我有事要离开一会",
    // phrases:end
};

}  // namespace mj
