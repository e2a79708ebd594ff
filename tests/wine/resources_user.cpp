// A static library between the test program and tapestrine_resources (see resources_embedded.cpp).
#include "resources/embedded_images.h"

const tapestrine::resources::EmbeddedImage* lookUpThroughLibrary(int32_t id) {
    return tapestrine::resources::findEmbeddedImage(id);
}
