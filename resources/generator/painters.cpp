/*
 * Keeps one painter per image id in a map that fills itself on the first lookup. findPainter calls
 * every family's registration function when the map is empty, and registerPainter throws when an
 * id is registered twice.
 */
#include "resources/generator/painters.h"

#include <map>
#include <stdexcept>
#include <string>

namespace tapestrine::imagegen {
namespace {

std::map<int32_t, Painter>& registry() {
    // A function-local static, so the map exists before the first registration no matter which
    // registration function runs first.
    static std::map<int32_t, Painter> r;
    return r;
}

void registerAll() {
    registerPanelPainters();
    registerLcdTextPainters();
    registerLcdMeterPainters();
    registerLcdKeyPainters();
    registerLcdGraphPainters();
    registerKnobPainters();
    registerBarPainters();
    registerButtonPainters();
    registerSelectorPainters();
    registerPresetRowPainters();
}

}  // namespace

void registerPainter(int32_t id, Painter p) {
    if (!registry().emplace(id, std::move(p)).second) {
        throw std::logic_error("two painters for image " + std::to_string(id));
    }
}

const Painter* findPainter(int32_t id) {
    if (registry().empty()) registerAll();
    auto it = registry().find(id);
    return it == registry().end() ? nullptr : &it->second;
}

}  // namespace tapestrine::imagegen
