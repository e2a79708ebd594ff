// The table that the generated embedding source defines (Linux builds): one entry per image,
// sorted by id. Read by embedded_images_elf.cpp only.
#pragma once

#include "resources/embedded_images.h"

namespace tapestrine::resources::embedded {

extern const EmbeddedImage kImages[];
extern const size_t kImageCount;

}  // namespace tapestrine::resources::embedded
