// The processor probe. See processor_probe.h.
#include "effect/processor_probe.h"

#include <cstring>

#include "platform/os/cpu_features.h"

namespace tapestrine {
namespace {

using os::CpuidRegisters;
using os::SimdTrial;

// One SIMD extension: the bit CPUID leaf 1 reports it in, and the CpuInfo bit it sets.
struct Extension {
    uint32_t cpuidBit;  // in leaf 1 EDX
    uint32_t mask;
};
constexpr Extension kExtensions[] = {{1u << 23, kCpuMmx}, {1u << 25, kCpuSse}, {1u << 26, kCpuSse2}};

// Bits 8-11 of the signature, except at 15, where bits 20-27 (the extended family) go above a low
// nibble of 15. For example, extended family 0 gives 15 and extended family 1 gives 0x1F = 31, so
// the table's Intel family-15 entry matches extended family 0 only.
int32_t familyOf(uint32_t signature) {
    const auto family = static_cast<int32_t>((signature >> 8) & 0xF);
    if (family != 15) return family;
    return static_cast<int32_t>(((signature & 0x0FF00000) | 0x000F0000) >> 16);
}

struct ModelName {
    const char* vendor;
    int family;
    // A firstModel below 0 matches every model, and lastModel is then not read.
    int firstModel;  // -1: any model
    int lastModel;
    const char* text;
};
constexpr const char* kAmd = "AuthenticAMD";
constexpr const char* kIntel = "GenuineIntel";
// Searched in order and the first match wins. A family of -1 matches any family, so the Cyrix and
// Centaur rows name every model of those vendors.
constexpr ModelName kModelNames[] = {
    {kAmd, 4, -1, -1, "AMD Am486"},
    {kAmd, 5, 0, 3, "AMD K5"},
    {kAmd, 5, 6, 7, "AMD K6"},
    {kAmd, 5, 8, 8, "AMD K6-2"},
    {kAmd, 5, 9, 15, "AMD K6-3"},
    {kAmd, 6, -1, -1, "AMD ATHLON"},
    {kIntel, 4, 0, 1, "INTEL 486DX"},
    {kIntel, 4, 2, 2, "INTEL 486SX"},
    {kIntel, 4, 3, 3, "INTEL 486DX2"},
    {kIntel, 4, 4, 4, "INTEL 486SL"},
    {kIntel, 4, 5, 5, "INTEL 486SX2"},
    {kIntel, 4, 7, 7, "INTEL 486DX2E"},
    {kIntel, 4, 8, 8, "INTEL 486DX4"},
    {kIntel, 5, 1, 3, "INTEL Pentium"},
    {kIntel, 5, 4, 4, "INTEL Pentium-MMX"},
    {kIntel, 6, 1, 1, "INTEL Pentium-Pro"},
    {kIntel, 6, 3, 3, "INTEL Pentium-II"},
    {kIntel, 6, 5, 5, "INTEL Pentium-II"},
    {kIntel, 6, 6, 6, "INTEL Celeron"},
    {kIntel, 6, 7, 8, "INTEL Pentium-III"},
    {kIntel, 6, 10, 10, "INTEL Pentium-III"},
    {kIntel, 15, 0, 0, "INTEL Pentium-4"},
    {"CyrixInstead", -1, -1, -1, "Cyrix"},
    {"CentaurHauls", -1, -1, -1, "Centaur"},
};

// Compares exactly 12 vendor characters, so the vendor needs no terminator within them.
bool matches(const ModelName& entry, const char* vendor, int family, int model) {
    if (std::strncmp(vendor, entry.vendor, 12) != 0) return false;
    if (entry.family >= 0 && entry.family != family) return false;
    return entry.firstModel < 0 || (model >= entry.firstModel && model <= entry.lastModel);
}

}  // namespace

int isCpuidAvailable() {
    CpuidRegisters registers;
    return os::runCpuid(0, registers) ? 1 : 0;
}

int isOsFeatureEnabled(int feature) {
    switch (feature) {
        case kCpuMmx:
            return os::runSimdTrial(SimdTrial::Mmx) ? 1 : 0;
        case kCpuSse:
            return os::runSimdTrial(SimdTrial::Sse) ? 1 : 0;
        case kCpuSse2:
            return os::runSimdTrial(SimdTrial::Sse2) ? 1 : 0;
        default:
            // Other values report 1, so they count as allowed without any check.
            return 1;  // nothing ran, so nothing raised an exception
    }
}

uint32_t probeCpu(CpuInfo* info) {
    // Zeroed first, so a return without CPUID leaves every field 0, checksDone included.
    if (info != nullptr) std::memset(info, 0, sizeof *info);
    if (!isCpuidAvailable()) return 0;
    CpuidRegisters leaf0, leaf1;
    if (!os::runCpuid(0, leaf0) || !os::runCpuid(1, leaf1)) return 0;

    uint32_t features = 0, osSupport = 0;
    // The operating-system trial runs only for an extension CPUID reports, so osSupport is always
    // a subset of features.
    for (const Extension& extension : kExtensions) {
        if ((leaf1.edx & extension.cpuidBit) == 0) continue;
        features |= extension.mask;
        if (isOsFeatureEnabled(static_cast<int>(extension.mask))) osSupport |= extension.mask;
    }
    // With no record, the trials have still run, but only the CPUID mask is returned.
    if (info == nullptr) return features;

    info->features = features;
    info->osSupport = osSupport;
    info->family = familyOf(leaf1.eax);
    info->model = static_cast<int32_t>((leaf1.eax >> 4) & 0xF);
    info->stepping = static_cast<int32_t>(leaf1.eax & 0xF);
    // Register order EBX, EDX, ECX spells the vendor's twelve characters.
    std::memcpy(info->vendor, &leaf0.ebx, 4);
    std::memcpy(info->vendor + 4, &leaf0.edx, 4);
    std::memcpy(info->vendor + 8, &leaf0.ecx, 4);
    info->vendor[12] = '\0';
    nameCpuModel(info->family, info->model, info->vendor, info->modelName);
    info->checksDone = 15;
    return features;
}

void nameCpuModel(int family, int model, const char* vendor, char* modelName) {
    const char* text = "Unknown";
    for (const ModelName& entry : kModelNames) {
        if (matches(entry, vendor, family, model)) {
            text = entry.text;
            break;
        }
    }
    // Every text, "Unknown" included, is at most 17 characters, so it fits the 30-byte modelName.
    std::strcpy(modelName, text);
}

}  // namespace tapestrine
