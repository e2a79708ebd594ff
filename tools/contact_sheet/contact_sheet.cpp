// tapestrine-contact-sheet: lays every generated editor image out on one PNG for review.
//
//   tapestrine-contact-sheet --images DIR --out SHEET.png [--ids 170,192,...] [--width PIXELS]
//
// Reads DIR/manifest.tsv and the PNGs it lists. Each image gets a tile headed by its id, name,
// size and frame count; a strip shows every frame when it has few, else eleven frames spread over
// it (first to last), and small frames are doubled so their pixels can be seen. Exit code 0 on
// success, 1 when an image cannot be read or the sheet cannot be written, 2 on a bad command line.
#include <cairo.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// One manifest row. width and height are the size of the whole PNG. cells is true when the layout
// column reads "cells", meaning frames sit side by side; otherwise they are stacked top to bottom.
struct Entry {
    int id = 0, width = 0, height = 0, frames = 1;
    bool cells = false;
    std::string name, role;
};

// Skips the header line, then reads the whitespace-separated columns. The byte column is read and
// dropped, and role takes the rest of the line after its leading whitespace. A file that cannot be
// opened reads no lines and gives an empty list.
std::vector<Entry> readManifest(const std::string& file) {
    std::vector<Entry> entries;
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);  // header
    while (std::getline(in, line)) {
        std::istringstream f(line);
        Entry e;
        std::string layout, bytes;
        std::getline(f >> e.id >> e.name >> e.width >> e.height >> e.frames >> layout >> bytes >> std::ws, e.role);
        e.cells = layout == "cells";
        entries.push_back(e);
    }
    return entries;
}

// Which frames a tile shows.
std::vector<int> shownFrames(const Entry& e) {
    std::vector<int> k;
    // A count of exactly 128 shows all 128 frames. Any other count shows every frame only up to
    // 24.
    const int limit = e.frames == 128 ? 128 : 24;
    if (e.frames <= limit) {
        for (int i = 0; i < e.frames; ++i) k.push_back(i);
    } else {
        // Picks eleven frames at (frames - 1) * i / 10 with integer division. For 30 frames that
        // is 0, 2, 5, 8, 11, 14, 17, 20, 23, 26, 29, so the first and last frames are always
        // included.
        for (int i = 0; i <= 10; ++i) k.push_back((e.frames - 1) * i / 10);
    }
    return k;
}

// entry points into main's entries vector, so a tile must not outlive it. image is destroyed at
// the end of main. w and h are the tile's size on the sheet, header included.
struct Tile {
    const Entry* entry;
    cairo_surface_t* image;
    std::vector<int> frames;
    int frameW, frameH, scale, columns, rows, w, h;
};

// kPad is the sheet margin and the vertical space between rows; tiles in a row are 2 * kPad apart.
// kHeader is the title band and kGap the space between frames.
constexpr int kPad = 10, kHeader = 18, kGap = 4;

std::string titleOf(const Entry& e) {
    // Longer titles are cut by snprintf at 199 characters.
    char title[200];
    std::snprintf(title, sizeof title, "%d %s  %dx%d  %d fr  (%s)", e.id, e.name.c_str(), e.width, e.height, e.frames,
                  e.role.c_str());
    return title;
}

void selectTitleFont(cairo_t* cr) {
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 11);
}

// measure only serves to measure the title, before the sheet exists. Example: 64x64 frames, 11
// shown, sheet 1800 wide gives scale 2 and cellW 132. (1800 - 20) / 132 = 13 columns fit, capped
// at 11, so the tile has one row and is 1448 wide unless the title is wider.
Tile layOut(cairo_t* measure, const Entry& e, cairo_surface_t* image, int sheetWidth) {
    Tile t{&e, image, shownFrames(e), 0, 0, 1, 0, 0, 0, 0};
    t.frameW = e.cells ? e.width / e.frames : e.width;
    t.frameH = e.cells ? e.height : e.height / e.frames;
    t.scale = (t.frameW <= 120 && t.frameH <= 120) ? 2 : 1;
    const int cellW = t.frameW * t.scale + kGap;
    // Columns are at least 1 even when a single cell is wider than the sheet, and never more than
    // the frames shown.
    t.columns = std::max(1, std::min(int(t.frames.size()), (sheetWidth - 2 * kPad) / cellW));
    t.rows = (int(t.frames.size()) + t.columns - 1) / t.columns;
    cairo_text_extents_t ext;
    selectTitleFont(measure);
    cairo_text_extents(measure, titleOf(e).c_str(), &ext);
    // The trailing gap is dropped. A title wider than the strip widens the tile.
    t.w = std::max(t.columns * cellW - kGap, int(ext.x_advance) + 1);
    t.h = kHeader + t.rows * (t.frameH * t.scale + kGap);
    return t;
}

void drawTile(cairo_t* cr, const Tile& t, double x, double y) {
    const Entry& e = *t.entry;
    selectTitleFont(cr);
    cairo_set_source_rgb(cr, 0.85, 0.85, 0.85);
    // The baseline sits 12 pixels down, inside the 18-pixel header band.
    cairo_move_to(cr, x, y + 12);
    cairo_show_text(cr, titleOf(e).c_str());
    for (size_t i = 0; i < t.frames.size(); ++i) {
        const int k = t.frames[i];
        const double fx = x + double(int(i) % t.columns) * (t.frameW * t.scale + kGap);
        const double fy = y + kHeader + double(int(i) / t.columns) * (t.frameH * t.scale + kGap);
        // Source offset of frame k: k frame widths to the right for cells, otherwise k frame
        // heights down.
        const double sx = e.cells ? k * t.frameW : 0, sy = e.cells ? 0 : k * t.frameH;
        cairo_save(cr);
        // The clip limits painting to this frame's scaled cell. The translate, scale and source
        // offset then place frame k at the cell's corner. Nearest filtering keeps doubled pixels
        // sharp. save/restore undoes the clip and transform before the next frame.
        cairo_rectangle(cr, fx, fy, t.frameW * t.scale, t.frameH * t.scale);
        cairo_clip(cr);
        cairo_translate(cr, fx, fy);
        cairo_scale(cr, t.scale, t.scale);
        cairo_set_source_surface(cr, t.image, -sx, -sy);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
        cairo_paint(cr);
        cairo_restore(cr);
    }
}

std::set<int> parseIds(const std::string& list) {
    std::set<int> ids;
    std::istringstream in(list);
    std::string item;
    while (std::getline(in, item, ',')) ids.insert(std::stoi(item));
    return ids;
}

}  // namespace

int main(int argc, char** argv) {
    std::string dir, out, idList;
    int sheetWidth = 1800;
    // Reads arguments in pairs. An unknown flag clears dir, so the check after the loop reports
    // usage.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        if (a == "--images")
            dir = argv[i + 1];
        else if (a == "--out")
            out = argv[i + 1];
        else if (a == "--ids")
            idList = argv[i + 1];
        else if (a == "--width")
            sheetWidth = std::max(400, std::atoi(argv[i + 1]));
        else
            dir.clear();
    }
    // An even argc means an odd count of arguments, i.e. a flag left without its value.
    if (dir.empty() || out.empty() || argc % 2 == 0) {
        std::fprintf(stderr, "usage: tapestrine-contact-sheet --images DIR --out SHEET.png [--ids 1,2] [--width N]\n");
        return 2;
    }
    const std::vector<Entry> entries = readManifest(dir + "/manifest.tsv");
    const std::set<int> only = idList.empty() ? std::set<int>{} : parseIds(idList);
    std::vector<Tile> tiles;
    int failures = 0;
    // A 1x1 surface gives a context for measuring titles before the sheet height is known.
    cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1);
    cairo_t* measure = cairo_create(scratch);
    for (const Entry& e : entries) {
        // An empty id set means every manifest entry is drawn.
        if (!only.empty() && !only.count(e.id)) continue;
        const std::string path = dir + "/" + std::to_string(e.id) + ".png";
        cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
        // On failure cairo returns a surface in an error state rather than null. That surface
        // still has to be destroyed.
        if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
            std::fprintf(stderr, "cannot read %s\n", path.c_str());
            cairo_surface_destroy(s);
            ++failures;
            continue;
        }
        tiles.push_back(layOut(measure, e, s, sheetWidth));
    }
    cairo_destroy(measure);
    cairo_surface_destroy(scratch);
    // Flow the tiles into rows.
    std::vector<std::pair<double, double>> at;
    double x = kPad, y = kPad, rowH = 0;
    for (const Tile& t : tiles) {
        // A tile wraps when it would cross the right margin, unless it is first in its row. A tile
        // wider than the sheet therefore gets a row of its own and is cut at the edge.
        if (x + t.w > sheetWidth - kPad && x > kPad) {
            x = kPad;
            y += rowH + kPad;
            rowH = 0;
        }
        at.emplace_back(x, y);
        x += t.w + 2 * kPad;
        rowH = std::max(rowH, double(t.h));
    }
    // With no tiles this gives 10 + 0 + 10 = 20, so an empty sheet is still written.
    const int height = int(y + rowH + kPad);
    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_RGB24, sheetWidth, std::max(height, 1));
    cairo_t* cr = cairo_create(sheet);
    cairo_set_source_rgb(cr, 0.23, 0.23, 0.24);
    cairo_paint(cr);
    for (size_t i = 0; i < tiles.size(); ++i) drawTile(cr, tiles[i], at[i].first, at[i].second);
    cairo_destroy(cr);
    if (cairo_surface_write_to_png(sheet, out.c_str()) != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "cannot write %s\n", out.c_str());
        ++failures;
    }
    cairo_surface_destroy(sheet);
    for (Tile& t : tiles) cairo_surface_destroy(t.image);
    // Frees cairo's static caches so leak checkers report none. Every surface and context must
    // already be destroyed, which is why this comes last.
    cairo_debug_reset_static_data();
    // An unreadable image counts as a failure, but the sheet is still written with the tiles that
    // loaded.
    return failures ? 1 : 0;
}
