// What the generator writes besides the PNG files: the manifest, the Windows resource script and
// the C++ source that embeds the PNGs into an ELF library. Each takes the list of written images.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "resources/image_ids.h"

namespace tapestrine::imagegen {

struct WrittenImage {
    const resources::ImageInfo* info;
    std::string path;  // absolute path of the PNG file
    size_t bytes;
};

// manifest.tsv: a header line, then id, name, width, height, frames, layout, bytes, role per image.
void writeManifest(const std::string& file, const std::vector<WrittenImage>& images);

// A resource script with one RCDATA resource per image, named by its integer id.
void writeResourceScript(const std::string& file, const std::vector<WrittenImage>& images);

// A C++ source that includes every PNG with the assembler's .incbin and defines the table that
// findEmbeddedImage searches.
void writeEmbedSource(const std::string& file, const std::vector<WrittenImage>& images);

}  // namespace tapestrine::imagegen
