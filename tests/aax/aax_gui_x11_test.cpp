// The effect's editor in a real X11 window: the fake effect makes its child window in the window
// the host gives, and takes it away again on close.
#include <gtest/gtest.h>

#include "aax/juce_aax_gui.h"
#include "tests/aax/aax_fixture.h"
#include "tests/aax/x11_window.h"

namespace tapestrine::bridge::testing {
namespace {

using AaxGuiX11Test = AaxInstanceTest;

TEST_F(AaxGuiX11Test, EditorLivesInTheHostsWindowWhileOpen) {
    X11Window window;
    TAPESTRINE_NEEDS_X_DISPLAY(window);
    control.editorMakesWindow = true;
    auto host = instance();
    AAX_IEffectGUI* gui = host->createGui();
    aax_testing::RecordingViewContainer container(AAX_eViewContainer_Type_X11Window, window.handle());
    EXPECT_EQ(window.children(), 0);
    gui->SetViewContainer(&container);
    EXPECT_EQ(window.children(), 1);
    EXPECT_NE(control.lastChildWindow, 0u);
    for (int i = 0; i < 5; ++i) gui->TimerWakeup();
    gui->SetViewContainer(nullptr);
    EXPECT_EQ(window.children(), 0);
    host.reset();
}

}  // namespace
}  // namespace tapestrine::bridge::testing
