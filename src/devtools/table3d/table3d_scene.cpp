/*
 * Builds a playable 3D table entirely in code: a sheet of tile faces, the felt and rim, a tile
 * template, the places of four seats, the camera and a row of buttons. Each seat's places are
 * worked out as for seat 0 and turned about the table's centre. The scene starts without tiles;
 * the sort and deal buttons have the controller make them, give them faces and stack them, in that
 * order. Two small components refit the camera and the button row to the screen after each update.
 */
#include "devtools/table3d/table3d_scene.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "devtools/table3d/camera_controller.h"
#include "devtools/table3d/ma_jiang.h"
#include "devtools/table3d/ma_jiang_data.h"
#include "devtools/table3d/majiang_ani_controller.h"
#include "devtools/table3d/player_out_grid.h"
#include "devtools/table3d/tap_majiang.h"
#include "platform/core/application.h"
#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/data/resources.h"
#include "platform/scene3d/box_renderer3d.h"
#include "platform/scene3d/camera3d.h"
#include "platform/scene3d/tap_surface3d.h"
#include "platform/scene3d/transform3d.h"
#include "platform/data/tile_faces.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "platform/ui/type_scale.h"
#include "platform/ui/ui_builder.h"

namespace mj {
namespace {

// World sizes: a tile is kTileWidth wide; its model is 1 x 0.75 x 4/3.
constexpr float kTileWidth = 0.3f;
constexpr glm::vec3 kTileModel{1.0f, 0.75f, 4.0f / 3.0f};
// Wall steps in the wall's own units, a little over the model's 1 and 0.75 so that neighbours
// don't touch; the wall's scale of 0.3 makes them 0.309 and 0.231 in the world.
constexpr float kLenScale = 1.03f;
constexpr float kHeightScale = 0.77f;
constexpr float kHandScale = 0.77f;  // a hand step of 0.4 is a tile and a hair
constexpr float kTableHalf = 4.0f;
constexpr float kHandLean = 15.0f;  // hands lean back from upright, faces toward their seat

const Color kTileBack = Color::Rgb(0x1F5FBF);
const Color kTileBody = Color::Rgb(0xF3ECD8);
const Color kFelt = Color::Rgb(0x1E5B3A);
const Color kFeltCentre = Color::Rgb(0x22643F);
const Color kRim = Color::Rgb(0x5A3A22);
const Color kIvory = Color::Rgb(0xF7F1E1);

// Seat 0 is on the +z side, where the camera stands; seat 2 is turned by 180 degrees to the far
// side.
glm::quat Yaw(int seat) { return Transform3D::FromEuler({0, 90.0f * seat, 0}); }

GameObject* Node(const std::string& name, GameObject* parent, glm::vec3 at, glm::quat rotation = {1, 0, 0, 0},
                 glm::vec3 scale = glm::vec3(1.0f)) {
    GameObject* o = GameObject::Create(name, parent);
    Transform3D* t = o->AddComponent<Transform3D>();
    t->localPosition = at;
    t->localRotation = rotation;
    t->localScale = scale;
    return o;
}

BoxRenderer3D* Box(GameObject* o, glm::vec3 size, Color color) {
    auto* box = o->AddComponent<BoxRenderer3D>();
    box->size = size;
    box->materials = {Material3D{color, nullptr, {}, glm::vec2(1.0f)}};
    return box;
}

void AddButton(GameObject* bar, const std::string& name, float x, const std::string& label, std::function<void()> fn) {
    Button* b = ui::MakeButton(name, bar, {x, 0}, {150, 52}, "ui/button", label, ui::TypeScale::kBody, kIvory);
    b->onClick.AddListener(std::move(fn));
}

// Keeps the button row at the bottom edge of the screen, whatever its shape.
class BottomBar : public Component {
public:
    Canvas* canvas = nullptr;
    void LateUpdate() override {
        float scale = canvas ? canvas->scale() : 1.0f;
        if (scale <= 0) return;
        Vec3 p = gameObject()->localPosition();
        // Works in canvas units from the centre: a screen 1080 high at scale 1.5 is 720 units, its
        // bottom edge is at -360 and the row's centre goes to -316.
        p.y = -Screen::height() / scale / 2 + 44;
        gameObject()->SetLocalPosition(p);
    }
};

// Keeps the camera's field of view fitted to the screen's shape.
class FitCamera : public Component {
public:
    Camera3D* camera = nullptr;
    float wideFov = 42.0f;
    void LateUpdate() override {
        if (camera && Screen::height() > 0) {
            // Overwrites the camera's value each time, so a lasting change of view has to go
            // through wideFov.
            camera->fieldOfView = FitFieldOfView(wideFov, static_cast<float>(Screen::width()) / Screen::height());
        }
    }
};

}  // namespace

// Paints the faces cell by cell into one texture and appends a name and an offset for each, which
// keeps the two lists parallel. The sheet needs a cell for each tile code and one more for the
// blank.
std::shared_ptr<Texture> MakeTileFaceSheet(MaJiangOffset& offsets) {
    const int w = TileFaces::kWidth, h = TileFaces::kHeight;
    auto sheet = std::make_shared<Texture>(w * kSheetColumns, h * kSheetRows);
    auto place = [&](const std::string& name, const Texture& face, int cell) {
        // Cells run row by row: cell kSheetColumns + 1 is column 1 of row 1.
        int cx = (cell % kSheetColumns) * w, cy = (cell / kSheetColumns) * h;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) sheet->SetPixel(cx + x, cy + y, face.GetPixel(x, y));
        }
        offsets.names.push_back(name);
        // Offsets are fractions of the whole sheet, not pixels; the cast comes after the integer
        // division, so the row stays a whole number.
        offsets.offsets.push_back({static_cast<float>(cell % kSheetColumns) / kSheetColumns,
                                   static_cast<float>(cell / kSheetColumns) / kSheetRows});
    };
    int cell = 0;
    for (int code : AllTileCodes()) place(std::to_string(code), *TileFaces::RenderFace(code, w, h), cell++);
    // Stays last, because BuildTable3DScene takes the final offset as the blank face.
    place("blank", *TileFaces::RenderBlank(w, h), cell);
    return sheet;
}

// Shuffles a full set over the tiles. It needs the tiles from Init and the name table that
// MaJiangData builds in its Start, or ChangeModel finds no faces.
void GiveSetFaces(MajiangAniController& controller) {
    const std::size_t n = controller.majiangScriptList.size();
    std::vector<int> faces(n);
    // Four tiles in a row share a face: 0 to 3 get face 1, 4 to 7 face 2, and 132 to 135 face 34.
    for (std::size_t i = 0; i < n; ++i) faces[i] = 1 + static_cast<int>(i / 4) % 34;
    for (std::size_t i = n; i > 1; --i) {
        // Swaps the last open entry with one at or before it. This relies on Range leaving out its
        // upper bound, as faces[n] would be past the end.
        std::swap(faces[i - 1], faces[static_cast<std::size_t>(Random::Range(0, static_cast<int>(i)))]);
    }
    for (std::size_t i = 0; i < n; ++i) {
        if (MaJiang* tile = controller.majiangScriptList[i]) tile->ChangeModel(std::to_string(faces[i]));
    }
}

// On screens narrower than 16:9 the vertical angle grows so that the same width stays in view: 42
// degrees becomes about 54.2 at 4:3. Wider screens keep wideFov, and so does an aspect of zero or
// NaN, which the negated test catches.
float FitFieldOfView(float wideFov, float aspect) {
    constexpr float kDesignAspect = 16.0f / 9.0f;
    if (!(aspect > 0) || aspect >= kDesignAspect) return wideFov;
    const float half = glm::radians(wideFov) / 2;
    return glm::degrees(2 * std::atan(std::tan(half) * kDesignAspect / aspect));
}

MajiangAniController* BuildTable3DScene() {
    GameObject* world = Node("Table3D", nullptr, glm::vec3(0.0f));
    world->AddComponent<Scene3DPass>();

    // faces
    auto offsets = std::make_shared<MaJiangOffset>();
    std::shared_ptr<Texture> sheet = MakeTileFaceSheet(*offsets);
    auto* data = world->AddComponent<MaJiangData>();
    // Set after the component is added, which is early enough because the table is built in Start
    // and not in Awake.
    data->offsetData = offsets;
    const glm::vec2 blank = offsets->offsets.back();

    // the table: felt and a rim
    GameObject* table = Node("table", world, {0, -0.05f, 0});
    // The slab is 0.1 thick and centred at -0.05, which puts the playing surface at y = 0; the
    // heights below count from there.
    Box(table, {2 * kTableHalf, 0.1f, 2 * kTableHalf}, kFelt)->layer = -1;
    GameObject* centre = Node("centre", table, {0, 0.051f, 0});
    Box(centre, {4.4f, 0.002f, 4.4f}, kFeltCentre)->layer = 0;
    for (int side = 0; side < 4; ++side) {
        GameObject* rim = Node("rim_" + std::to_string(side), world, glm::vec3(0.0f), Yaw(side));
        GameObject* bar = Node("bar", rim, {0, 0.02f, kTableHalf + 0.12f});
        // The extra 0.48 is twice the bar's thickness, so the four bars fill the corners.
        Box(bar, {2 * kTableHalf + 0.48f, 0.24f, 0.24f}, kRim)->layer = 0;
    }

    // the tile template, kept under an inactive holder
    GameObject* templates = GameObject::Create("templates", world);
    templates->SetActive(false);
    GameObject* prefab = Node("majiang", templates, glm::vec3(0.0f));
    auto* box = prefab->AddComponent<BoxRenderer3D>();
    box->size = kTileModel;
    // The order matters: ChangeModel moves the offset of material 2, which shows one cell of the
    // sheet and starts on the blank.
    box->materials = {Material3D{kTileBody, nullptr, {}, glm::vec2(1.0f)},
                      Material3D{kTileBack, nullptr, {}, glm::vec2(1.0f)},
                      Material3D{Color{}, sheet, blank, {1.0f / kSheetColumns, 1.0f / kSheetRows}}};
    prefab->AddComponent<MaJiang>();
    GameObject* slot = Node("slot", templates, glm::vec3(0.0f));

    // Unstacked tiles wait here out of sight: the felt's underside is at -0.1, and a tile at -0.4
    // reaches no higher than about -0.13 however it is turned.
    GameObject* tableRoot = Node("tableRoot", world, {0, -0.4f, 0}, {1, 0, 0, 0}, glm::vec3(kTileWidth));

    auto* controller = world->AddComponent<MajiangAniController>();
    controller->majiangPrefab = prefab;
    controller->tableRoot = tableRoot;
    controller->lenScale = kLenScale;
    controller->heightScale = kHeightScale;
    controller->player_getcard = 0;

    // 17 tiles make a wall of 5.253. Reading majiangLen here fixes the layout, so changing it
    // later would leave the walls off centre.
    const float wallLength = controller->majiangLen * kLenScale * kTileWidth;
    const float wallDistance = wallLength / 2 + 0.32f;
    const float bottomLevel = kTileModel.y * kTileWidth / 2;
    // Turning the wall over also points its y axis down, which is why SortMajiang stacks the
    // second layer at negative y.
    const glm::quat faceDown = Transform3D::FromEuler({180, 0, 0});
    const glm::quat standing = Transform3D::FromEuler({90 - kHandLean, 0, 0});
    for (int seat = 0; seat < 4; ++seat) {
        glm::quat yaw = Yaw(seat);
        // The wall's origin is the centre of its first tile, half a tile in from the end, at a
        // height that rests the bottom layer on the felt.
        glm::vec3 wallAt = yaw * glm::vec3(-wallLength / 2 + kTileWidth / 2, bottomLevel, wallDistance);
        controller->directions.push_back(
            Node("wall_" + std::to_string(seat), world, wallAt, yaw * faceDown, glm::vec3(kTileWidth)));

        const float handStep = MajiangAniController::kHandStep * kHandScale;
        // Hand positions run from 0 to 13, so starting 6.5 steps to the side centres them. The
        // height is half a standing tile plus 0.03 to clear the felt.
        glm::vec3 handAt = yaw * glm::vec3(-6.5f * handStep, kTileModel.z * kTileWidth / 2 + 0.03f, wallDistance + 0.72f);
        controller->playerPositionList.push_back(
            Node("player_" + std::to_string(seat), world, handAt, yaw * standing, glm::vec3(kHandScale)));

        // Half of the seven gaps between eight columns, 3.5 steps, centres the grid. Its rows grow
        // outward from 1.05 to about 2.29, short of the wall at 2.95.
        GameObject* gridRoot = Node("outGrid_" + std::to_string(seat), world,
                                    yaw * glm::vec3(-3.5f * kTileWidth * 1.03f, kTileModel.y * kTileWidth / 2, 1.05f), yaw);
        auto* grid = gridRoot->AddComponent<PlayerOutGrid>();
        grid->grid = slot;
        // The grid root is not scaled, so these steps are in world units, unlike the wall steps
        // given to the controller.
        grid->xScale = kTileWidth * 1.03f;
        grid->yScale = kTileModel.z * kTileWidth * 1.03f;
        controller->outGrid.push_back(grid);
    }
    // Faces by hand position, each a name in the sheet; the deal puts the first twelve on the own
    // tiles in place of their shuffled faces.
    controller->playerCards = {"1", "2", "3", "14", "15", "16", "23", "24", "25", "28", "28", "32", "33", "34"};

    // the camera and its poses
    GameObject* cameraObject = Node("Main Camera", world, glm::vec3(0.0f));
    auto* camera = cameraObject->AddComponent<Camera3D>();
    auto* fit = cameraObject->AddComponent<FitCamera>();
    fit->camera = camera;
    fit->wideFov = 42.0f;
    // Fitted once here so that the view is right before the first LateUpdate; a screen height of 0
    // counts as 1 to avoid dividing by zero.
    camera->fieldOfView = FitFieldOfView(fit->wideFov, static_cast<float>(Screen::width()) / std::max(1, Screen::height()));
    auto* cameras = world->AddComponent<CameraController>();
    cameras->mcamera = cameraObject;
    cameras->idlePosution = {0, 4.6f, 8.8f};
    cameras->idleRoation = {-30, 0, 0};
    cameras->onGameStartPosition = {0, 3.6f, 7.8f};
    cameras->onGameStartRoation = {-27, 0, 0};
    Transform3D* ct = cameraObject->GetComponent<Transform3D>();
    // Placed directly in the idle pose, so the scene opens there without a tween.
    ct->localPosition = cameras->idlePosution;
    ct->SetLocalEuler(cameras->idleRoation);

    // the canvas: a tap surface under a row of buttons
    GameObject* canvasObject = GameObject::Create("Canvas");
    auto* canvas = canvasObject->AddComponent<Canvas>();
    auto* surface = ui::Picture("tapSurface", canvasObject, {0, 0}, {4000, 4000}, Resources::LoadSprite("ui/white"),
                                Image::Type::Simple, true);
    // Invisible but still there to receive taps. It is made before the buttons so that they lie
    // over it.
    surface->SetAlpha(0);
    surface->gameObject()->AddComponent<TapSurface3D>();
    world->AddComponent<TapMajiang>();

    GameObject* bar = ui::Make("buttons", canvasObject, {0, -316}, {900, 60});
    bar->AddComponent<BottomBar>()->canvas = canvas;
    // The button callbacks keep bare pointers to components of the world object, so that object
    // has to outlive the canvas.
    AddButton(bar, "sortButton", -320, "洗牌", [controller] {
        controller->Init();
        GiveSetFaces(*controller);
        controller->SortMajiang();
    });
    // A deal starts from full walls: a table already dealt or never made is stacked first.
    AddButton(bar, "dealButton", -160, "发牌", [controller] {
        if (controller->majiangList.size() < MajiangAniController::kTileCount) {
            controller->Init();
            GiveSetFaces(*controller);
        }
        int stacked = 0;
        // After a full deal the walls hold 136 - 53 = 83 tiles, so they are stacked again; the
        // tiles keep the faces they have.
        for (GameObject* wall : controller->directions) stacked += wall ? wall->childCount() : 0;
        if (stacked < MajiangAniController::kTileCount) controller->SortMajiang();
        controller->Deal();
    });
    AddButton(bar, "drawButton", 0, "摸牌", [controller] { controller->PlayerGetCard(); });
    AddButton(bar, "startCameraButton", 160, "开局视角", [cameras] { cameras->OnGameStart(); });
    AddButton(bar, "overCameraButton", 320, "结束视角", [cameras] { cameras->OnGameOver(); });
    return controller;
}

}  // namespace mj
