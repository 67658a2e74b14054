// Resources: sprites, textures and text assets by resource name, from the assets folder or drawn by the client.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/files.h"
#include "platform/data/texture.h"
#include "platform/core/vec.h"

namespace mj {

// A text or binary asset ("<name>.txt", ".json" or ".bytes" in the assets folder).
struct TextAsset {
    std::string name;
    std::string text;  // the file's bytes as text
};

// Names are paths without extension, e.g. "ui/button" or "11". A name is
// looked up in this order, and the first hit is cached:
//   1. sprites given to Register;
//   2. "<assets>/<name>.png", then ".jpg" (assets = Application::streamingAssetsPath());
//   3. the client's own drawn sprites (BuiltinSpriteNames()):
//      - every tile face, named by the decimal text of its tile code ("1".."42"),
//        and "tile_back", "tile_blank", "tile_marker";
//      - sliced panel and button sprites: "ui/panel", "ui/panel_light", "ui/button",
//        "ui/button_blue", "ui/button_red", "ui/input", "ui/toggle_off",
//        "ui/toggle_on", "ui/check", "ui/white", "ui/circle", "ui/felt",
//        "ui/title_bar", "ui/badge";
//      - "dice_1".."dice_6", "tlogo" (the logo thumbnail), "shareImage".
// Main thread only (drawing uses the font library).
class Resources {
public:
    // Null when no source has the name (logged once per name).
    static std::shared_ptr<Sprite> LoadSprite(const std::string& name);
    static std::shared_ptr<Texture> LoadTexture(const std::string& name);
    static std::shared_ptr<TextAsset> LoadText(const std::string& name);

    // Load<Sprite>, Load<Texture>, Load<TextAsset>.
    template <class T>
    static std::shared_ptr<T> Load(const std::string& name);

    // A sprite under a name, above the files and the drawn ones.
    static void Register(const std::string& name, std::shared_ptr<Sprite> sprite);
    static void Unregister(const std::string& name);

    // Whether a sprite of that name can be loaded (without logging).
    static bool HasSprite(const std::string& name);
    static std::vector<std::string> BuiltinSpriteNames();

    // Forgets every cached and registered sprite (tests; a changed assets folder).
    static void Clear();
};

template <>
inline std::shared_ptr<Sprite> Resources::Load<Sprite>(const std::string& name) { return LoadSprite(name); }
template <>
inline std::shared_ptr<Texture> Resources::Load<Texture>(const std::string& name) { return LoadTexture(name); }
template <>
inline std::shared_ptr<TextAsset> Resources::Load<TextAsset>(const std::string& name) { return LoadText(name); }

// The client's own drawn sprites, also usable at other sizes.
class BuiltinSprites {
public:
    // Null for a name that is not built in.
    static std::shared_ptr<Sprite> Make(const std::string& name);
    // A rounded, bordered rectangle for slicing: `radius` corners, a
    // `border`-pixel edge of `edge` colour, a top-to-bottom fill.
    static std::shared_ptr<Sprite> RoundedPanel(std::string name, int size, float radius, Color top, Color bottom,
                                                Color edge, float border);
    static std::shared_ptr<Sprite> Dice(int pips, int size = 48);
};

}  // namespace mj
