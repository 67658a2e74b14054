/*
 * Maps tile codes to sprites for the table. Awake registers the instance and turns the two
 * parallel lists into spriteDic, which the static FaceOf then searches. Without a registered
 * instance FaceOf loads drawn faces directly, and a code that yields no sprite ends at the shared
 * placeholder.
 */
#include "table/base/sprite_resources.h"

#include "platform/core/log.h"
#include "platform/data/resources.h"
#include "platform/data/tile_faces.h"

namespace mj {

SpriteResources* SpriteResources::_instance = nullptr;

void SpriteResources::Awake() {
    if (!_instance) _instance = this;
    Init();
}

void SpriteResources::OnDestroy() {
    // Only the registered instance clears the pointer; destroying a second one leaves lookups
    // working.
    if (_instance == this) _instance = nullptr;
}

void SpriteResources::Init() {
    spriteDic.clear();
    // On unequal lists the dictionary stays empty, so with this instance registered every FaceOf
    // call returns the placeholder.
    if (spriteList.size() != nameList.size()) {
        Log::Error("spriteList and  nameList length is different");
        return;
    }
    for (std::size_t i = 0; i < nameList.size(); ++i) {
        // The first sprite of a repeated name wins.
        if (spriteDic.count(nameList[i])) {
            Log::Error("sprite字典中已经存在" + nameList[i] + "   index:" + std::to_string(i));
            continue;
        }
        spriteDic[nameList[i]] = spriteList[i];
    }
    Log::Info("<color=green>spriteDic初始化成功！！！！！！！！！！！！</color>");
}

// Fills only the lists; Init must run afterwards for spriteDic to hold these faces. Names and
// sprites are pushed together, so a code without a sprite does not shift the pairing.
void SpriteResources::LoadDrawnFaces() {
    spriteList.clear();
    nameList.clear();
    for (int code : AllTileCodes()) {
        std::string name = std::to_string(code);
        if (auto sprite = Resources::LoadSprite(name)) {
            spriteList.push_back(sprite);
            nameList.push_back(name);
        }
    }
}

std::set<std::string>& SpriteResources::LoggedMissing() {
    static std::set<std::string> logged;
    return logged;
}

std::shared_ptr<Sprite> SpriteResources::FaceOf(const std::string& value) {
    if (_instance) {
        auto it = _instance->spriteDic.find(value);
        if (it != _instance->spriteDic.end() && it->second) return it->second;
    } else {
        // No table of faces in this scene: the drawn faces serve.
        int code = 0;
        // At most three digits pass, which keeps std::stoi within range and free of exceptions.
        bool numeric = !value.empty() && value.size() < 4;
        for (char c : value) numeric = numeric && c >= '0' && c <= '9';
        if (numeric) code = std::stoi(value);
        if (code >= kFirstTileCode && code <= kLastTileCode) {
            if (auto sprite = Resources::LoadSprite(value)) return sprite;
        }
    }
    // insert reports true only for a code not seen before, so a face requested again does not
    // repeat the log line.
    if (LoggedMissing().insert(value).second) Log::Error("no tile face for code " + value);
    return PlaceholderFace();
}

std::shared_ptr<Sprite> SpriteResources::PlaceholderFace() {
    static std::shared_ptr<Sprite> face = [] {
        auto tex = TileFaces::RenderBlank();
        // A red cross over the face: visibly not a tile of the game.
        const int w = tex->width();
        const int h = tex->height();
        // Both strokes are drawn in one pass, the second mirrored. With w 60 and h 100, y runs
        // from 10 to 79 while x goes from 10 to 49 and its mirror from 49 to 10.
        for (int i = 0; i < h * 7 / 10; ++i) {
            int y = h / 10 + i;
            int x = w / 6 + i * (w * 2 / 3) / (h * 7 / 10);
            for (int t = -2; t <= 2; ++t) {
                tex->SetPixel(x + t, y, 0xD0302AFF);
                tex->SetPixel(w - 1 - x + t, y, 0xD0302AFF);
            }
        }
        return Sprite::FromTexture("tile_placeholder", tex);
    }();
    return face;
}

}  // namespace mj
