// The Linux editor's pictures of a freshly created effect, rendered headless, as the references the
// Windows editor's window is compared with under Wine (editor_host): as it opens, and after a
// click on the graph button has switched the display to the taps' graph.
//
//   wine_editor_reference normal.png graph.png
//
// Prints "OK wine_editor_reference" and exits 0 when both pictures were written.
#include <cstdio>

#include "platform/gui/aeffguieditor.h"
#include "platform/gui/cframe.h"
#include "platform/vst/audioeffect.h"
#include "tests/wine/editor_points.h"
#include "tests/wine/wine_check.h"

AudioEffect* createEffectInstance(audioMasterCallback audioMaster);

namespace {
VstIntPtr hostCallback(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float) {
    return opcode == audioMasterVersion ? 2400 : 0;
}
}  // namespace

int main(int argc, char** argv) {
    WINE_CHECK(argc == 3);
    if (argc != 3) return winecheck::finish("wine_editor_reference");
    AudioEffect* effect = createEffectInstance(hostCallback);
    WINE_CHECK(effect != nullptr);
    if (!effect) return winecheck::finish("wine_editor_reference");
    AEffect* e = effect->getAeffect();
    e->dispatcher(e, effOpen, 0, 0, nullptr, 0.0f);
    // No parent window: the frame paints headless, as the host test's window shows it after opening.
    e->dispatcher(e, effEditOpen, 0, 0, nullptr, 0.0f);
    for (int i = 0; i < 3; ++i) e->dispatcher(e, effEditIdle, 0, 0, nullptr, 0.0f);
    auto* editor = static_cast<AEffGUIEditor*>(effect->getEditor());
    CFrame* frame = editor ? editor->getFrame() : nullptr;
    WINE_CHECK(frame != nullptr);
    if (frame) {
        WINE_CHECK(frame->renderToPng(argv[1]));
        CPoint graphButton(wineditor::kGraphButtonX, wineditor::kGraphButtonY);
        frame->platformOnMouseDown(graphButton, kLButton);
        frame->platformOnMouseUp(graphButton, 0);
        for (int i = 0; i < 3; ++i) e->dispatcher(e, effEditIdle, 0, 0, nullptr, 0.0f);
        WINE_CHECK(frame->renderToPng(argv[2]));
    }
    e->dispatcher(e, effEditClose, 0, 0, nullptr, 0.0f);
    e->dispatcher(e, effClose, 0, 0, nullptr, 0.0f);
    return winecheck::finish("wine_editor_reference");
}
