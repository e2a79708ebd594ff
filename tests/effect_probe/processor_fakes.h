// Stand-ins for the probe's tests: a processor played through the platform's processor seam (what
// CPUID answers, which trial instructions fault) and a message box that records what it is shown.
// Each is installed for the lifetime of the object. Used natively and by the Windows smoke program.
#pragma once

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "platform/os/cpu_features.h"
#include "platform/os/message_box.h"

namespace tapestrine::test {

constexpr uint32_t kEdxMmx = 1u << 23;
constexpr uint32_t kEdxSse = 1u << 25;
constexpr uint32_t kEdxSse2 = 1u << 26;

struct PlayedProcessor : os::ProcessorAccess {
    bool hasCpuid = true;
    std::string vendor = "GenuineIntel";
    uint32_t signature = 0x00000F29;  // family 15, model 2, stepping 9
    uint32_t edx = kEdxMmx | kEdxSse | kEdxSse2;
    bool mmxRuns = true, sseRuns = true, sse2Runs = true;
    int trials = 0;

    PlayedProcessor() { os::setProcessorAccessForTesting(this); }
    ~PlayedProcessor() override { os::setProcessorAccessForTesting(nullptr); }

    bool cpuid(uint32_t leaf, os::CpuidRegisters& out) noexcept override {
        if (!hasCpuid) return false;
        out = os::CpuidRegisters{};
        if (leaf == 0) {
            char text[12] = {};
            std::memcpy(text, vendor.data(), std::min<size_t>(vendor.size(), 12));
            out.eax = 1;
            std::memcpy(&out.ebx, text, 4);
            std::memcpy(&out.edx, text + 4, 4);
            std::memcpy(&out.ecx, text + 8, 4);
        } else if (leaf == 1) {
            out.eax = signature;
            out.edx = edx;
        }
        return true;
    }
    bool simdTrial(os::SimdTrial trial) noexcept override {
        ++trials;
        switch (trial) {
            case os::SimdTrial::Mmx:
                return mmxRuns;
            case os::SimdTrial::Sse:
                return sseRuns;
            case os::SimdTrial::Sse2:
                return sse2Runs;
        }
        return false;
    }
};

struct RecordingMessageBox : os::MessageBoxPresenter {
    std::vector<std::u16string> shown;  // "caption|text"
    bool ownerless = true, errorIcon = true;
    RecordingMessageBox() { os::setMessageBoxForTesting(this); }
    ~RecordingMessageBox() override { os::setMessageBoxForTesting(nullptr); }
    void show(void* owner, std::u16string_view text, std::u16string_view caption, os::MessageBoxIcon icon) override {
        shown.push_back(std::u16string(caption) + u"|" + std::u16string(text));
        ownerless = ownerless && owner == nullptr;
        errorIcon = errorIcon && icon == os::MessageBoxIcon::Error;
    }
    void showA(void*, std::string_view, std::string_view, os::MessageBoxIcon) override {
        shown.push_back(u"narrow box");
    }
};

// The refusal of a processor the 32-bit build cannot run on, as RecordingMessageBox records it.
inline const std::u16string kProcessorRefusal =
    u"VEK 417 Tapestrine error ...|You need pocessor compatible with SSE technology !!!\n Plugin will be close ...";

}  // namespace tapestrine::test
