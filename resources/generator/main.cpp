// tapestrine-imagegen: draws every image of resources/image_ids.h and writes it as a PNG file.
//
//   tapestrine-imagegen --out DIR [--markers] [--embed FILE.cpp] [--rc FILE.rc]
//
// DIR receives <id>.png for every image and manifest.tsv. --markers stamps each frame with its
// marker pixel (see Image::stampMarkers) for render tests; --embed writes the C++ source that puts
// the PNGs into an ELF library, --rc the Windows resource script. Exit code 0 on success, 1 on any
// failure (with a message on standard error), 2 on a bad command line.
#include <cairo.h>

#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "resources/generator/image.h"
#include "resources/generator/outputs.h"
#include "resources/generator/painters.h"

namespace {

using namespace tapestrine;

struct Options {
    std::string out, embed, rc;
    bool markers = false;
};

bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool hasValue = i + 1 < argc;
        if (a == "--markers") {
            o.markers = true;
        } else if (a == "--out" && hasValue) {
            o.out = argv[++i];
        } else if (a == "--embed" && hasValue) {
            o.embed = argv[++i];
        } else if (a == "--rc" && hasValue) {
            o.rc = argv[++i];
        } else {
            return false;
        }
    }
    return !o.out.empty();
}

void writeFile(const std::string& path, const std::vector<unsigned char>& bytes) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!f) throw std::runtime_error("cannot write " + path);
}

int run(const Options& o) {
    namespace fs = std::filesystem;
    fs::create_directories(o.out);
    const std::string dir = fs::absolute(o.out).lexically_normal().string();
    std::vector<imagegen::WrittenImage> written;
    for (const resources::ImageInfo& info : resources::kImageTable) {
        const imagegen::Painter* paint = imagegen::findPainter(info.id);
        if (!paint) throw std::runtime_error("no painter for image " + std::to_string(info.id));
        imagegen::Image image(info);
        (*paint)(image);
        if (o.markers) image.stampMarkers();
        const std::vector<unsigned char> png = image.encodePng();
        const std::string path = dir + "/" + std::to_string(info.id) + ".png";
        writeFile(path, png);
        written.push_back({&info, path, png.size()});
    }
    imagegen::writeManifest(dir + "/manifest.tsv", written);
    if (!o.rc.empty()) imagegen::writeResourceScript(o.rc, written);
    if (!o.embed.empty()) imagegen::writeEmbedSource(o.embed, written);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!parse(argc, argv, o)) {
        std::fprintf(stderr, "usage: tapestrine-imagegen --out DIR [--markers] [--embed FILE.cpp] [--rc FILE.rc]\n");
        return 2;
    }
    int rc = 1;
    try {
        rc = run(o);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tapestrine-imagegen: %s\n", e.what());
    }
    cairo_debug_reset_static_data();
    return rc;
}
