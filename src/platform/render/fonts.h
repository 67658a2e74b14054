// Fonts: the client's one CJK font, opened once per pixel size and style (main thread only).
#pragma once

#include <string>

typedef struct _TTF_Font TTF_Font;

namespace mj {

class Fonts {
public:
    // The system font used unless a setting or SetPath names another.
    static constexpr const char* kDefaultPath = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

    // Font file for every later Get; closes the fonts opened so far.
    static void SetPath(std::string path);
    static std::string path();

    // The font at a pixel size (clamped to 4..400); null when the file cannot
    // be opened (logged once per path). The pointer stays valid until SetPath
    // or CloseAll.
    static TTF_Font* Get(int pixelSize, bool bold = false);

    // Pixel height of one line of text at this size.
    static int LineHeight(int pixelSize);

    static void CloseAll();
};

}  // namespace mj
