/*
 * Reads the live object tree into JSON and, on request, writes it to disk. WriteSceneDump
 * serialises what DumpScene returns; DumpScene hands each surviving root to DumpObject, which
 * calls itself for the children. The walk only reads the scene.
 */
#include "app/scene_dump.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "platform/core/engine.h"
#include "platform/core/files.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"

namespace mj {
namespace {

// typeid on a reference gives the dynamic class, so a Text passed as a Component is reported as
// "Text". Only a leading "mj::" is cut; deeper namespaces stay in the name.
std::string TypeName(const Component& c) {
    const char* mangled = typeid(c).name();
    int status = 0;
    // __cxa_demangle allocates with malloc, so the buffer must go back through std::free, not
    // delete. On failure the mangled name is used instead.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    if (name.rfind("mj::", 0) == 0) name = name.substr(4);
    return name;
}

nlohmann::json Vec(Vec3 v) { return nlohmann::json::array({v.x, v.y, v.z}); }

nlohmann::json ColorJson(Color c) { return nlohmann::json::array({c.r, c.g, c.b, c.a}); }

const char* ImageTypeName(Image::Type t) {
    switch (t) {
        case Image::Type::Simple: return "Simple";
        case Image::Type::Sliced: return "Sliced";
        case Image::Type::Filled: return "Filled";
    }
    return "Simple";
}

}  // namespace

// The object must not be null. Destroyed objects are filtered by the callers, not here. All
// components write into one flat JSON object, so with two graphics on an object the later one's
// "color" replaces the earlier.
nlohmann::json DumpObject(const GameObject* o) {
    nlohmann::json j;
    j["name"] = o->name();
    j["path"] = o->Path();
    j["active"] = o->activeSelf();
    j["activeInHierarchy"] = o->activeInHierarchy();
    j["position"] = Vec(o->position());
    j["localPosition"] = Vec(o->localPosition());
    j["size"] = nlohmann::json::array({o->size().x, o->size().y});
    j["scale"] = Vec(o->localScale());
    nlohmann::json components = nlohmann::json::array();
    for (const auto& c : o->components()) {
        if (c->IsDestroyed()) continue;
        components.push_back(TypeName(*c));
        if (const auto* text = dynamic_cast<const Text*>(c.get())) {
            j["text"] = text->text();
            j["fontSize"] = text->fontSize();
            j["color"] = ColorJson(text->color());
        } else if (const auto* image = dynamic_cast<const Image*>(c.get())) {
            // An image without a sprite gets an explicit null, whereas a RawImage without a
            // texture gets no "texture" key.
            j["sprite"] = image->sprite() ? nlohmann::json(image->sprite()->name) : nlohmann::json(nullptr);
            j["imageType"] = ImageTypeName(image->type());
            if (image->type() == Image::Type::Filled) j["fillAmount"] = image->fillAmount();
            j["color"] = ColorJson(image->color());
        } else if (const auto* raw = dynamic_cast<const RawImage*>(c.get())) {
            if (raw->texture()) j["texture"] = nlohmann::json::array({raw->texture()->width(), raw->texture()->height()});
            j["color"] = ColorJson(raw->color());
        }
        // These tests stand outside the else-if chain, so one component can fill several of the
        // keys.
        if (const auto* toggle = dynamic_cast<const Toggle*>(c.get())) j["isOn"] = toggle->isOn();
        if (const auto* field = dynamic_cast<const InputField*>(c.get())) j["inputText"] = field->text();
        if (const auto* sel = dynamic_cast<const Selectable*>(c.get())) j["interactable"] = sel->interactable();
    }
    j["components"] = std::move(components);
    nlohmann::json children = nlohmann::json::array();
    for (GameObject* child : o->Children()) {
        if (!child->IsDestroyed()) children.push_back(DumpObject(child));
    }
    j["children"] = std::move(children);
    return j;
}

nlohmann::json DumpScene() {
    nlohmann::json j;
    Engine* e = Engine::Current();
    // Without a running engine the result is JSON null, not an empty object.
    if (!e) return j;
    j["scene"] = e->scenes().activeSceneName();
    j["frame"] = e->frameCount();
    j["time"] = e->time();
    j["screen"] = {{"width", Screen::width()}, {"height", Screen::height()}};
    nlohmann::json objects = nlohmann::json::array(), kept = nlohmann::json::array();
    for (GameObject* root : e->Roots()) {
        if (root->IsDestroyed()) continue;
        (root->keptAcrossLoads() ? kept : objects).push_back(DumpObject(root));
    }
    j["objects"] = std::move(objects);
    j["kept"] = std::move(kept);
    return j;
}

Status WriteSceneDump(const std::string& path) {
    std::string text = DumpScene().dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    auto slash = path.find_last_of('/');
    // "out/a/dump.json" creates "out/a"; "dump.json" and "/dump.json" have no directory to create.
    if (slash != std::string::npos && slash > 0) {
        if (auto st = Files::MakeDirectories(path.substr(0, slash)); !st) return st;
    }
    return Files::WriteText(path, text);
}

}  // namespace mj
