// --info and --list output. See report.h.
#include "tools/render/report.h"

#include <string>

#include "platform/vst/aeffect.h"

namespace tapestrine::render {
namespace {

// The table order sets the order in which flagNames lists the flags.
struct FlagName {
    int32_t bit;
    const char* name;
};
constexpr FlagName kFlagNames[] = {
    {effFlagsHasEditor, "editor"},
    {effFlagsCanReplacing, "replacing"},
    {effFlagsProgramChunks, "chunks"},
    {effFlagsIsSynth, "synth"},
    {effFlagsNoSoundInStop, "no-sound-in-stop"},
    {effFlagsCanDoubleReplacing, "double-replacing"},
};

struct CategoryName {
    int32_t category;
    const char* name;
};
// Any category value not listed here is printed as "other".
constexpr CategoryName kCategoryNames[] = {
    {0, "unknown"},     {1, "effect"},          {2, "synth"},   {3, "analysis"},
    {4, "mastering"},   {5, "spacializer"},     {6, "room-fx"}, {7, "surround-fx"},
    {8, "restoration"}, {9, "offline-process"}, {10, "shell"},  {11, "generator"},
};

// The unique ID as its four characters when they are all printable, as hosts show it.
std::string fourCharacters(int32_t id) {
    // The bytes are taken from the most significant down, so 0x41424344 reads "ABCD".
    std::string text;
    for (int shift = 24; shift >= 0; shift -= 8) {
        const auto c = static_cast<char>((static_cast<uint32_t>(id) >> shift) & 0xFF);
        // Both bounds are needed because char may be signed or unsigned. A byte of 0x80 or more
        // fails one test or the other, and the whole result is then empty.
        if (c < 0x20 || c > 0x7E) return std::string();
        text += c;
    }
    return text;
}

// Names are joined with commas in table order. Set bits missing from the table are left out here
// but still appear in the hex value printInfo prints beside them.
std::string flagNames(int32_t flags) {
    std::string names;
    for (const FlagName& flag : kFlagNames) {
        if ((flags & flag.bit) == 0) continue;
        if (!names.empty()) names += ',';
        names += flag.name;
    }
    return names;
}

const char* categoryName(int32_t category) {
    for (const CategoryName& entry : kCategoryNames)
        if (entry.category == category) return entry.name;
    return "other";
}

}  // namespace

void printInfo(FILE* out, const host::PluginInstance& plugin) {
    const host::PluginInfo& info = plugin.info();
    std::fprintf(out, "name: %s\n", info.name.c_str());
    std::fprintf(out, "vendor: %s\n", info.vendor.c_str());
    std::fprintf(out, "product: %s\n", info.product.c_str());
    // Version fields are printed both in decimal and as eight hex digits. Packed versions stay
    // readable that way.
    std::fprintf(out, "vendor_version: %d (0x%08x)\n", info.vendorVersion, static_cast<unsigned>(info.vendorVersion));
    std::fprintf(out, "vst_version: %d\n", info.vstVersion);
    std::fprintf(out, "version: %d (0x%08x)\n", info.version, static_cast<unsigned>(info.version));
    std::fprintf(out, "entry: %s\n", info.entryName.c_str());
    std::fprintf(out, "num_params: %d\n", info.numParams);
    std::fprintf(out, "num_programs: %d\n", info.numPrograms);
    std::fprintf(out, "num_inputs: %d\n", info.numInputs);
    std::fprintf(out, "num_outputs: %d\n", info.numOutputs);
    // When the ID is not four printable characters, the quotes hold an empty string.
    std::fprintf(out, "unique_id: 0x%08x '%s'\n", static_cast<unsigned>(info.uniqueID),
                 fourCharacters(info.uniqueID).c_str());
    std::fprintf(out, "flags: 0x%x %s\n", static_cast<unsigned>(info.flags), flagNames(info.flags).c_str());
    std::fprintf(out, "category: %d %s\n", info.category, categoryName(info.category));
    std::fprintf(out, "initial_delay: %d\n", info.initialDelay);
}

void printParameters(FILE* out, const host::PluginInstance& plugin) {
    // The loop asks the plug-in for its parameter count once per pass. Each line shows the value
    // the plug-in holds at the moment of printing.
    for (int32_t i = 0; i < plugin.numParams(); ++i) {
        std::fprintf(out, "%d\t%s\t%s\t%s\t%.6f\n", i, plugin.paramName(i).c_str(), plugin.paramLabel(i).c_str(),
                     plugin.paramDisplay(i).c_str(), static_cast<double>(plugin.getParam(i)));
    }
}

}  // namespace tapestrine::render
