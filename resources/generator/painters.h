// The painters of the editor's images: one per image id, looked up by id.
//
// Every painter draws one image of kImageTable at its table size; the generator refuses to run
// when an id has none. Used by the image generator only.
#pragma once

#include <cstdint>
#include <functional>

#include "resources/generator/image.h"

namespace tapestrine::imagegen {

using Painter = std::function<void(Image&)>;

// The painter of `id`, or null when none is registered.
const Painter* findPainter(int32_t id);

// Registration, one function per family of images; each adds its ids to the registry.
void registerPainter(int32_t id, Painter p);
void registerPanelPainters();
void registerLcdTextPainters();
void registerLcdMeterPainters();
void registerLcdKeyPainters();
void registerLcdGraphPainters();
void registerKnobPainters();
void registerBarPainters();
void registerButtonPainters();
void registerSelectorPainters();
void registerPresetRowPainters();

}  // namespace tapestrine::imagegen
