// Every image the editor asks for exists at its table size, in the folder, in the manifest and in
// the library; ids the plug-in does not carry are refused.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "resources/embedded_images.h"
#include "tests/resources/png_image.h"

namespace tapestrine::resources::testing {
namespace {

// insert() reports false for an id already in the set. Cells strips split their width into frames,
// all other layouts their height. For example, an extent of 56 splits into 4 frames of 14, while
// 58 leaves a remainder and fails.
TEST(ImageTable, IdsAreUniqueAndStripsSplitEvenly) {
    std::set<int32_t> ids;
    for (const ImageInfo& i : kImageTable) {
        EXPECT_TRUE(ids.insert(i.id).second) << "id " << i.id << " twice";
        const int extent = i.layout == FrameLayout::Cells ? i.width : i.height;
        EXPECT_EQ(extent % i.frames, 0) << i.name << ": " << i.frames << " frames do not split " << extent;
        // Pointer equality: the lookup must hand back the table's own entry.
        EXPECT_EQ(findImageInfo(i.id), &i);
    }
}

// The editor addresses these two families as a first id plus the tap index.
TEST(ImageTable, PerTapImagesAreConsecutive) {
    // The editor reaches each tap's LED and button as first id plus index, so every index from 0
    // to 7 must resolve and have the width of its family.
    for (int tap = 0; tap < 8; ++tap) {
        const ImageInfo* led = findImageInfo(kImageTapLed1 + tap);
        const ImageInfo* button = findImageInfo(kImageTapButton1 + tap);
        ASSERT_TRUE(led && button) << "tap " << tap;
        EXPECT_EQ(led->width, 7);
        EXPECT_EQ(button->width, 29);
    }
    // The last ids sit exactly seven past the first, so neither family has a gap.
    EXPECT_EQ(kImageTapLed8, kImageTapLed1 + 7);
    EXPECT_EQ(kImageTapButton8, kImageTapButton1 + 7);
}

TEST(GeneratedImages, EveryImageIsAPngOfItsTableSize) {
    for (const ImageInfo& i : kImageTable) {
        const PngImage png = loadPng(imagePath(i.id));
        ASSERT_TRUE(png.valid()) << imagePath(i.id);
        EXPECT_EQ(png.width, i.width) << i.name;
        EXPECT_EQ(png.height, i.height) << i.name;
    }
}

TEST(GeneratedImages, ManifestListsEveryImageAsTheTableDoes) {
    std::ifstream f(std::string(TAPESTRINE_IMAGES_DIR) + "/manifest.tsv");
    std::string line;
    ASSERT_TRUE(std::getline(f, line));
    // rfind at position 0 succeeds only when the line begins with these header columns.
    ASSERT_EQ(line.rfind("id\tname\twidth\theight\tframes", 0), 0u) << line;
    int rows = 0;
    while (std::getline(f, line)) {
        std::istringstream in(line);
        int32_t id;
        std::string name;
        int w, h, frames;
        in >> id >> name >> w >> h >> frames;
        const ImageInfo* i = findImageInfo(id);
        ASSERT_NE(i, nullptr) << line;
        EXPECT_EQ(name, i->name);
        EXPECT_EQ(w, i->width) << name;
        EXPECT_EQ(h, i->height) << name;
        EXPECT_EQ(frames, i->frames) << name;
        ++rows;
    }
    // Every row matched a table id, and the count matches too, so no image is left out of the
    // manifest.
    EXPECT_EQ(rows, kImageCount);
}

TEST(EmbeddedImages, CarryTheGeneratedFilesByteForByte) {
    for (const ImageInfo& i : kImageTable) {
        const EmbeddedImage* e = findEmbeddedImage(i.id);
        ASSERT_NE(e, nullptr) << i.name;
        EXPECT_EQ(e->id, i.id);
        const std::vector<unsigned char> file = readFile(imagePath(i.id));
        // Comparing sizes first keeps std::equal from reading past the embedded data.
        ASSERT_EQ(e->size, file.size()) << i.name;
        EXPECT_TRUE(std::equal(file.begin(), file.end(), e->png)) << i.name;
    }
}

TEST(EmbeddedImages, UnknownIdsAreRefused) {
    // A spread of ids, including zero, a negative and a large power of two, none of which may
    // resolve.
    for (int32_t id : {0, -1, 130, 239, 12099, 12101, 19998, 1 << 30}) {
        EXPECT_EQ(findEmbeddedImage(id), nullptr) << id;
    }
}

}  // namespace
}  // namespace tapestrine::resources::testing
