// Fonts: the client's CJK faces, regular and bold, opened once per pixel size (main thread only).
#pragma once

#include <string>

#include "platform/core/result.h"

typedef struct _TTF_Font TTF_Font;

namespace mj {

class Fonts {
public:
    // The system font used unless a setting or SetPath names another.
    static constexpr const char* kDefaultPath = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
    // The bold face (Debian's fonts-noto-cjk); the Simplified Chinese face of the collection is used.
    static constexpr const char* kDefaultBoldPath = "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc";

    // Font file for every later Get; closes the fonts opened so far.
    static void SetPath(std::string path);
    static std::string path();
    // Whether `path` is a font file that can be opened (its regular face).
    static Status CanOpen(const std::string& path);
    // Font file of the bold face; where it cannot be opened bold text uses
    // the regular face. Closes the fonts opened so far.
    static void SetBoldPath(std::string path);
    static std::string boldPath();

    // The font at a pixel size (clamped to 4..400); null when no file can be
    // opened (logged once per path). A few fonts are kept open per face and
    // moved to the size asked for: use the font before the next Get.
    static TTF_Font* Get(int pixelSize, bool bold = false);
    // Whether bold text gets the bold face (else the regular one).
    static bool HasBoldFace();
    // Whether Get at this size would return a font already open (opening one
    // costs milliseconds); the open size nearest to it, or 0 when none is.
    static bool IsOpen(int pixelSize, bool bold = false);
    static int NearestOpen(int pixelSize, bool bold = false);

    // Pixel height of one line of text at this size.
    static int LineHeight(int pixelSize);

    static void CloseAll();
};

}  // namespace mj
