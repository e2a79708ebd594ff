// The bridge library as an AAX host meets it: loaded at run time, described through
// ACFRegisterPlugin, instances created through the registered procedures, over the real plug-in
// library that the build places beside the bridge. The library runs its own JUCE message thread
// here, so the refresh that ends the start-up mute comes from its real 100 ms timer.
//
// The same program is built natively (the bridge in the build tree) and for 64-bit Windows, where
// it runs under Wine with the bridge DLL and the plug-in DLL beside the executable.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <stdexcept>
#include <thread>

#include "platform/aax/aax_exports.h"
#include "platform/aax/testing/recording_instance.h"
#include "platform/os/library.h"
#if defined(_WIN32)
#include "tests/aax/win32_window.h"
#include "tests/wine/editor_points.h"
#else
#include "tests/aax/x11_window.h"
#endif

namespace tapestrine::bridge::testing {
namespace {

using aax_testing::HostedInstance;
using aax_testing::RecordingCollection;
using Channels = std::vector<std::vector<float>>;

constexpr AAX_CTypeID kAll = AAX_FourCharCode("All ");
constexpr size_t kStereo = 2;
constexpr int kBlock = 512;
constexpr size_t kFrames = 188 * kBlock;  // about two seconds, whole blocks
constexpr size_t kImpulseAt = 60000;      // after the taps' fade-in
constexpr size_t kEcho = 12000;           // 250 ms at 48 kHz

std::string bridgeLibraryPath() {
#if defined(_WIN32)
    return tapestrine::os::moduleFolder() + "tapestrine-aax.dll";
#else
    return TAPESTRINE_AAX_LIBRARY;
#endif
}

// The bridge library, loaded once for the whole run.
class BridgeLibrary {
public:
    BridgeLibrary() {
        if (!library_.load(bridgeLibraryPath())) throw std::runtime_error(library_.error());
    }
    template <typename Proc>
    Proc entry(const char* name) const {
        auto proc = reinterpret_cast<Proc>(library_.symbol(name));
        if (!proc) throw std::runtime_error(std::string("missing export ") + name);
        return proc;
    }
    static BridgeLibrary& get() {
        static BridgeLibrary library;
        return library;
    }

private:
    tapestrine::os::Library library_;
};

class EndToEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        BridgeLibrary& library = BridgeLibrary::get();
        ASSERT_EQ(library.entry<AAX_ACFStartupProc>("ACFStartup")(nullptr), AAX_SUCCESS);
        ASSERT_EQ(library.entry<AAX_ACFRegisterPluginProc>("ACFRegisterPlugin")(nullptr, &collection), AAX_SUCCESS);
        ASSERT_EQ(collection.effects.size(), 1u);
    }
    void TearDown() override {
        EXPECT_EQ(canUnloadNow(), AAX_SUCCESS);
        EXPECT_EQ(BridgeLibrary::get().entry<AAX_ACFShutdownProc>("ACFShutdown")(nullptr), AAX_SUCCESS);
    }
    AAX_Result canUnloadNow() {
        return BridgeLibrary::get().entry<AAX_ACFCanUnloadNowProc>("ACFCanUnloadNow")(nullptr);
    }
    std::unique_ptr<HostedInstance> instance() {
        return std::make_unique<HostedInstance>(*collection.effects[0].second, kStereo, 48000.0f);
    }
    // The host restores the instance's settings, as it does on insert; the first restore after
    // creation is swallowed and followed, half a second later, by a refresh of every value.
    static void restoreAndWaitForRefresh(HostedInstance& i, const std::vector<uint8_t>& chunk) {
        i.controller().clearPosted();
        ASSERT_EQ(i.restoreChunk(kAll, chunk), AAX_SUCCESS);
        // The library's timer brings it however late a busy machine runs it.
        while (i.controller().posted().size() < 216) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // An impulse through the instance in blocks; the left channel's peak around the echo time.
    static float echoPeak(HostedInstance& i) {
        Channels in(2, std::vector<float>(kFrames, 0.0f));
        in[0][kImpulseAt] = 1.0f;
        in[1][kImpulseAt] = 1.0f;
        std::vector<float> left;
        for (size_t at = 0; at < kFrames; at += kBlock) {
            Channels block(2), out;
            for (int c = 0; c < 2; ++c)
                block[size_t(c)].assign(in[size_t(c)].begin() + long(at), in[size_t(c)].begin() + long(at + kBlock));
            i.process(block, out);
            left.insert(left.end(), out[0].begin(), out[0].end());
        }
        float peak = 0.0f;
        for (size_t s = kImpulseAt + kEcho - 100; s < kImpulseAt + kEcho + 100; ++s)
            peak = std::max(peak, std::abs(left[s]));
        return peak;
    }

    RecordingCollection collection;
};

TEST_F(EndToEndTest, DescribesOneEffectInThreeConfigurations) {
    const auto& effect = *collection.effects[0].second;
    EXPECT_EQ(collection.effects[0].first, "\"eu.vek-mirthwave.aax.v417\"");
    ASSERT_EQ(effect.components.size(), 3u);
    EXPECT_EQ(effect.components[2]->processProperties->get(AAX_eProperty_PlugInID_Native), AAX_FourCharCode("417m"));
    EXPECT_EQ(canUnloadNow(), AAX_SUCCESS);  // describing keeps nothing alive
}

TEST_F(EndToEndTest, RealPluginThroughTheBridge) {
    auto a = instance();
    EXPECT_NE(canUnloadNow(), AAX_SUCCESS);
    int32_t count = 0;
    a->parameters().GetNumberOfParameters(&count);
    ASSERT_EQ(count, 217);
    AAX_CString first, last;
    a->parameters().GetParameterIDFromIndex(1, &first);
    a->parameters().GetParameterIDFromIndex(216, &last);
    EXPECT_EQ(first.StdString(), "0: POWER");
    EXPECT_EQ(last.StdString(), "215: VarRev");

    // Save the instance's settings and restore them, as a host does on insert.
    const std::vector<uint8_t> initial = a->saveChunk(kAll);
    ASSERT_EQ(initial.size(), 1833777u);
    restoreAndWaitForRefresh(*a, initial);

    // Set the tap by its AAX identifiers, and hear it.
    EXPECT_LT(echoPeak(*a), 1e-4f);
    ASSERT_EQ(a->parameters().SetParameterNormalizedValue("4: TimeMode", 0.0), AAX_SUCCESS);
    ASSERT_EQ(a->parameters().SetParameterNormalizedValue("24: DelayT1", 0.03125), AAX_SUCCESS);
    const float heard = echoPeak(*a);
    EXPECT_GT(heard, 0.01f);

    // Value texts made by the effect for the value asked about, with the unit behind.
    AAX_CString quarter, threeQuarters;
    ASSERT_EQ(a->parameters().GetParameterStringFromValue("3: Mix", 0.25, &quarter, -1), AAX_SUCCESS);
    ASSERT_EQ(a->parameters().GetParameterStringFromValue("3: Mix", 0.75, &threeQuarters, -1), AAX_SUCCESS);
    EXPECT_EQ(threeQuarters.StdString(), "25<>75%");
    EXPECT_NE(quarter.StdString(), threeQuarters.StdString());

    // The 'All ' chunk carries it into a new instance.
    const std::vector<uint8_t> saved = a->saveChunk(kAll);
    ASSERT_EQ(saved.size(), 1833777u);
    auto b = instance();
    restoreAndWaitForRefresh(*b, initial);
    ASSERT_EQ(b->restoreChunk(kAll, saved), AAX_SUCCESS);
    double delay = 0.0;
    b->parameters().GetParameterNormalizedValue("24: DelayT1", &delay);
    EXPECT_EQ(delay, 0.03125);
    EXPECT_GT(echoPeak(*b), 0.01f);

    // Editor size without a window; then the host destroys b's parameters object before its GUI.
    AAX_IEffectGUI* gui = a->createGui();
    AAX_Point size;
    ASSERT_EQ(gui->GetViewSize(&size), AAX_SUCCESS);
    EXPECT_EQ(size.horz, 870.0f);
    EXPECT_EQ(size.vert, 583.0f);
    AAX_IEffectGUI* late = b->createGui();
    b->destroyParameters();
    EXPECT_EQ(late->GetViewSize(&size), AAX_ERROR_NULL_OBJECT);
    EXPECT_EQ(late->TimerWakeup(), AAX_SUCCESS);
    b->destroyGui();
    a.reset();
    b.reset();
}

#if defined(_WIN32)
// Under Wine on an X display (the runner starts Xvfb for this program): the host's window as an
// HWND view container, the effect's editor a child of it that draws, and nothing left on close.
TEST_F(EndToEndTest, HwndEditorOpensDrawsAndClosesInTheHostsWindow) {
    Win32Window window;
    ASSERT_TRUE(window.open());
    const int windowsBefore = Win32Window::threadWindows();
    auto a = instance();
    AAX_IEffectGUI* gui = a->createGui();
    EXPECT_EQ(gui->TimerWakeup(), AAX_SUCCESS);  // no window yet: nothing to idle
    aax_testing::RecordingViewContainer container(AAX_eViewContainer_Type_HWND, window.handle());
    gui->SetViewContainer(&container);
    ASSERT_EQ(window.children(), 1);
    const HWND editor = window.child();
    RECT client{};
    GetClientRect(editor, &client);
    EXPECT_EQ(client.right, 870);
    EXPECT_EQ(client.bottom, 583);
    EXPECT_TRUE(IsWindowVisible(editor));
    EXPECT_EQ(container.sizeRequests, 0);

    // Painted from the window's paint messages and the idle that the host's timer drives.
    bool drawn = false;
    for (int i = 0; i < 100 && !drawn; ++i) {
        EXPECT_EQ(gui->TimerWakeup(), AAX_SUCCESS);
        Win32Window::pump();
        drawn = wineditor::isRed(Win32Window::pixel(editor, wineditor::kPanicX, wineditor::kPanicY));
        if (!drawn) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_TRUE(drawn) << "the panic button is not red";
    AAX_Point size;
    ASSERT_EQ(gui->GetViewSize(&size), AAX_SUCCESS);
    EXPECT_EQ(size.horz, 870.0f);
    EXPECT_EQ(size.vert, 583.0f);

    gui->SetViewContainer(nullptr);
    Win32Window::pump();
    EXPECT_FALSE(IsWindow(editor));
    EXPECT_EQ(window.children(), 0);
    EXPECT_EQ(gui->TimerWakeup(), AAX_SUCCESS);  // closed: no idle reaches the editor's frame
    a.reset();
    Win32Window::pump();
    EXPECT_EQ(Win32Window::threadWindows(), windowsBefore);
}
#else
TEST_F(EndToEndTest, X11EditorOpensAndClosesInTheHostsWindow) {
    X11Window window;
    TAPESTRINE_NEEDS_X_DISPLAY(window);
    auto a = instance();
    AAX_IEffectGUI* gui = a->createGui();
    aax_testing::RecordingViewContainer container(AAX_eViewContainer_Type_X11Window, window.handle());
    gui->SetViewContainer(&container);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(gui->TimerWakeup(), AAX_SUCCESS);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    AAX_Point size;
    EXPECT_EQ(gui->GetViewSize(&size), AAX_SUCCESS);
    gui->SetViewContainer(nullptr);
    EXPECT_EQ(window.children(), 0);
    a.reset();
}
#endif

}  // namespace
}  // namespace tapestrine::bridge::testing
