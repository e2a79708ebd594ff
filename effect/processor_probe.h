// The processor probe: which SIMD extensions the processor reports through CPUID, which of them the
// operating system lets run, and a model name for the record. The 32-bit build asks it before it
// creates an effect and again when it chooses its denormal mode (processor_check.h); nothing else of
// the system uses it.
//
// The instructions themselves run behind platform/os/cpu_features.h, where a test plays a processor.
// Callers: the host thread creating an effect. No allocation.
#pragma once

#include <cstdint>

namespace tapestrine {

// Bits of CpuInfo::features and CpuInfo::osSupport.
constexpr uint32_t kCpuMmx = 1;
constexpr uint32_t kCpuSse = 2;
constexpr uint32_t kCpuSse2 = 4;

struct CpuInfo {
    char vendor[13];     // the twelve characters of CPUID leaf 0 (EBX, EDX, ECX) and a terminator
    char modelName[30];  // nameCpuModel's text, terminated
    int32_t family;      // bits 8-11 of the leaf 1 signature, widened by the extended family at 15
    int32_t model;       // bits 4-7
    int32_t stepping;    // bits 0-3
    uint32_t features;   // what CPUID reports: kCpuMmx, kCpuSse, kCpuSse2
    uint32_t osSupport;  // the same bits, set when that extension's instruction ran
    int32_t checksDone;  // 15 once a probe has filled the record
};

// 1 when CPUID (leaf 0) executes, 0 when it raises an exception.
int isCpuidAvailable();

// Runs one instruction of the extension named by feature (kCpuMmx, kCpuSse or kCpuSse2; any other
// value runs nothing): 1 when no exception was raised, 0 when one was.
int isOsFeatureEnabled(int feature);

// Probes the processor and returns the feature mask (CpuInfo::features). info may be null; otherwise
// it is filled, or reports no features at all when CPUID is missing.
uint32_t probeCpu(CpuInfo* info);

// Writes the model text for the vendor (its first 12 characters count), family and model into
// modelName (at least 30 bytes): a known model's name, else "Unknown".
void nameCpuModel(int family, int model, const char* vendor, char* modelName);

}  // namespace tapestrine
