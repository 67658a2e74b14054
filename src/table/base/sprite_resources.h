// SpriteResources: the table's tile-face sprites by code text, with a visible placeholder for codes without a face.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/data/texture.h"

namespace mj {

// The i-th name names the i-th sprite; names are tile codes as text. The
// dictionary is built when the component wakes. The first instance that
// wakes is `_instance`.
class SpriteResources : public Component {
public:
    static SpriteResources* _instance;

    std::vector<std::shared_ptr<Sprite>> spriteList;
    std::vector<std::string> nameList;
    std::map<std::string, std::shared_ptr<Sprite>> spriteDic;

    void Awake() override;
    void OnDestroy() override;

    // Builds spriteDic from the two lists (logs unequal lists and duplicates).
    void Init();
    // Fills the two lists with the faces the client draws (codes 1 to 42).
    void LoadDrawnFaces();

    // The face of a code text: from the live instance's table, else from the
    // client's drawn faces; a code with neither gets PlaceholderFace(), logged
    // once per code.
    static std::shared_ptr<Sprite> FaceOf(const std::string& value);
    // A blank face crossed in red: plainly not a tile of the game.
    static std::shared_ptr<Sprite> PlaceholderFace();

private:
    static std::set<std::string>& LoggedMissing();
};

}  // namespace mj
