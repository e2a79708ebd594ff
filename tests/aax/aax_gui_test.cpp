// The effect's editor inside the AAX host's window: the open, idle and close sequence, the size,
// and the cases where nothing may reach the effect (no effect, no usable window, a parameters
// object the host destroyed first).
#include <gtest/gtest.h>

#include "aax/juce_aax_gui.h"
#include "tests/aax/aax_fixture.h"

namespace tapestrine::bridge::testing {
namespace {

using aax_testing::RecordingViewContainer;

// Handle carried by the fixture's window container; the open, idle and close test checks that the
// effect's open call receives exactly this pointer.
void* const kWindow = reinterpret_cast<void*>(uintptr_t(0x5a17));

// Each test starts from a default stereo instance whose GUI the host has already created, with the
// fake's dispatch log emptied, so expectations count only the calls the test itself causes.
class AaxGuiTest : public AaxInstanceTest {
protected:
    void SetUp() override {
        host = instance();
        effectHandle = bridgeOf(*host).effect;
        gui = host->createGui();
        ASSERT_NE(gui, nullptr);
        control.dispatches.clear();
    }
    // Picks the four editor opcodes out of this effect's dispatches, keeping their order, so
    // processing or parameter calls in the shared log cannot disturb the sequence checks.
    std::vector<VstInt32> editorCalls() const {
        std::vector<VstInt32> calls;
        for (VstInt32 op : control.opcodesOf(effectHandle))
            if (op == effEditOpen || op == effEditClose || op == effEditIdle || op == effEditGetRect)
                calls.push_back(op);
        return calls;
    }

    std::unique_ptr<aax_testing::HostedInstance> host;
    AEffect* effectHandle = nullptr;
    AAX_IEffectGUI* gui = nullptr;
    // The native container type is the usable kind; the test for unusable windows swaps in an
    // NSView container or a null pointer.
    RecordingViewContainer window{kNativeViewContainerType, kWindow};
};

// The 870 by 583 size is read from the effect's editor rectangle, both with no window and with one
// attached.
TEST_F(AaxGuiTest, SizeIsTheEditorRectangleBeforeAndAfterTheWindow) {
    AAX_Point size;
    ASSERT_EQ(gui->GetViewSize(&size), AAX_SUCCESS);
    EXPECT_EQ(size.horz, 870.0f);
    EXPECT_EQ(size.vert, 583.0f);
    gui->SetViewContainer(&window);
    size = {};
    ASSERT_EQ(gui->GetViewSize(&size), AAX_SUCCESS);
    EXPECT_EQ(size.horz, 870.0f);
    EXPECT_EQ(size.vert, 583.0f);
    EXPECT_EQ(window.sizeRequests, 0);  // no size is pushed to the container
}

// Wakeups only idle the editor while a window is attached: attaching opens, detaching closes, and
// destroying the GUI afterwards sends a second close that the effect must put up with.
TEST_F(AaxGuiTest, OpenIdleCloseAndTheDestructorsSecondClose) {
    gui->TimerWakeup();  // before the window: nothing
    gui->SetViewContainer(&window);
    gui->TimerWakeup();
    gui->TimerWakeup();
    gui->SetViewContainer(nullptr);
    gui->TimerWakeup();  // after it: nothing
    EXPECT_EQ(editorCalls(), (std::vector<VstInt32>{effEditOpen, effEditIdle, effEditIdle, effEditClose}));
    // The wakeup before the window dispatched nothing, so the first dispatch since set-up is the
    // open, whose pointer argument must be the container's window.
    const auto calls = control.dispatchesOf(effectHandle);
    EXPECT_EQ(calls.front().ptr, kWindow);
    host->destroyGui();
    EXPECT_EQ(editorCalls(),
              (std::vector<VstInt32>{effEditOpen, effEditIdle, effEditIdle, effEditClose, effEditClose}));
}

// A container with a null pointer, or one of another type, opens nothing and idles nothing, though
// each detach still sends a close.
TEST_F(AaxGuiTest, NoEditorWithoutAUsableWindow) {
    RecordingViewContainer noPointer(kNativeViewContainerType, nullptr);
    RecordingViewContainer otherKind(AAX_eViewContainer_Type_NSView, kWindow);
    for (RecordingViewContainer* c : {&noPointer, &otherKind}) {
        gui->SetViewContainer(c);
        gui->TimerWakeup();
        gui->SetViewContainer(nullptr);
    }
    // Only the closes of the two window removals: nothing was opened or idled.
    EXPECT_EQ(editorCalls(), (std::vector<VstInt32>{effEditClose, effEditClose}));
}

// A highlight request fails with the null-object error, while drawing and parameter updates
// succeed without any editor call.
TEST_F(AaxGuiTest, HighlightRequestsAreRefused) {
    EXPECT_EQ(gui->SetControlHighlightInfo("0: P0", true, AAX_eHighlightColor_Red), AAX_ERROR_NULL_OBJECT);
    EXPECT_EQ(gui->Draw(nullptr, nullptr), AAX_SUCCESS);
    EXPECT_EQ(gui->ParameterUpdated("0: P0"), AAX_SUCCESS);
    EXPECT_TRUE(editorCalls().empty());
}

TEST_F(AaxGuiTest, EditorWithoutRectangleGivesNoSize) {
    control.editorRectNull = true;
    // AAX_Point lists vert first, so the braces put 1 in vert and 2 in horz; a failing size query
    // must leave both as they were.
    AAX_Point size{1.0f, 2.0f};
    EXPECT_EQ(gui->GetViewSize(&size), AAX_ERROR_NULL_OBJECT);
    EXPECT_EQ(size.vert, 1.0f);
    EXPECT_EQ(size.horz, 2.0f);
    EXPECT_EQ(gui->GetViewSize(nullptr), AAX_ERROR_NULL_OBJECT);
}

// Once the host has destroyed the parameters object and the effect is closed, the GUI may not
// dispatch anything: no size query, idle, close or destructor close reaches the closed effect.
TEST_F(AaxGuiTest, ParametersDestroyedFirstLeaveTheGuiTalkingToNothing) {
    gui->SetViewContainer(&window);
    host->destroyParameters();  // the effect is closed now
    ASSERT_EQ(control.opcodesOf(effectHandle).back(), effClose);
    const size_t before = control.dispatches.size();
    AAX_Point size;
    EXPECT_EQ(gui->GetViewSize(&size), AAX_ERROR_NULL_OBJECT);
    gui->TimerWakeup();
    gui->SetViewContainer(nullptr);
    host->destroyGui();
    EXPECT_EQ(control.dispatches.size(), before);
}

TEST_F(AaxGuiTest, InstanceWithoutEffectShowsAnEmptyWindow) {
    // The no-entry build gives an instance without an effect; its GUI still exists, fails the size
    // query with the point untouched, and dispatches nothing through its whole life.
    RelocatedModule none(kFakeNoEntryFolder);
    auto empty = instance();
    AAX_IEffectGUI* g = empty->createGui();
    ASSERT_NE(g, nullptr);
    AAX_Point size{7.0f, 7.0f};
    EXPECT_EQ(g->GetViewSize(&size), AAX_ERROR_NULL_OBJECT);
    EXPECT_EQ(size.horz, 7.0f);
    const size_t before = control.dispatches.size();
    g->SetViewContainer(&window);
    g->TimerWakeup();
    g->SetViewContainer(nullptr);
    empty.reset();
    EXPECT_EQ(control.dispatches.size(), before);
}

// A GUI created directly and initialised with a parameters object that is not the bridge's finds
// no effect, so the fixture's effect sees no editor call at all.
TEST_F(AaxGuiTest, GuiOfAnotherParametersObjectFindsNoEffect) {
    // A parameters object that is not the bridge's.
    class Foreign final : public AAX_CEffectParameters {};
    Foreign foreign;
    std::unique_ptr<AAX_IEffectGUI> g(JuceAAX_GUI::Create());
    g->Initialize(&host->controller(), &foreign);
    AAX_Point size;
    EXPECT_EQ(g->GetViewSize(&size), AAX_ERROR_NULL_OBJECT);
    g->SetViewContainer(&window);
    g->SetViewContainer(nullptr);
    g.reset();
    EXPECT_TRUE(editorCalls().empty());
}

}  // namespace
}  // namespace tapestrine::bridge::testing
