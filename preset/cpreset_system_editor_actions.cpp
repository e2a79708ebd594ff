// CPresetSystemEditor: what the preset row's controls do when they report (valueChanged), and
// opening the user manual.
//
// Threads: the GUI thread. Program selection blocks for its pause (CPresetSystemEffect::
// selectPreset); the dialogs answer at a later idle; the manual and the web page are handed to the
// shell.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "controls/native_box_layout.h"
#include "controls/preset_row_buttons.h"
#include "platform/gui/cframe.h"
#include "platform/gui/coption_menu.h"
#include "platform/gui/ctext_edit.h"
#include "platform/os/message_box.h"
#include "platform/os/registry.h"
#include "platform/os/shell_open.h"
#include "preset/cpreset_system_editor.h"
#include "preset/cpreset_system_effect.h"
#include "preset/maker_address.h"
#include "preset/product_key.h"

namespace tapestrine {

namespace {

// ManualPath is read into 1025 wide characters (2050 bytes); a longer value is not read at all.
constexpr uint32_t kManualPathChars = 1025;
constexpr uint32_t kManualPathBytes = kManualPathChars * sizeof(char16_t);

// The shell's answers up to this one mean that nothing was opened.
constexpr intptr_t kShellOpenLastFailure = 32;

// A double-click-only button reports 0.5 for a double click with the control key held.
constexpr float kClearThreshold = 0.75f;

// The load buttons report exactly 0.5 for a press of the right button alone.
bool isReversedLoad(float value) {
    return value == 0.5f;
}

// The parent of the shell's windows and of message boxes: the frame's own window, if any.
void* shellParent(CFrame* frame) {
    return frame ? frame->getSystemWindow() : nullptr;
}

}  // namespace

void CPresetSystemEditor::valueChanged(CControl* control) {
    CPresetSystemEffect* owner = presetEffect();
    if (!owner || !control) return;
    const float value = control->getValue();
    switch (control->getTag()) {
        case kPresetNameTag: {
            auto* field = dynamic_cast<CTextEdit*>(control);
            if (!field) return;
            char text[CTextEdit::kMaxTextBytes + 1] = {};
            field->getText(text);
            // The program keeps at most 23 bytes of its name; the row shows what it keeps, never
            // a character cut in two.
            text[tapestrine::controls::utf8PrefixLength(text, size_t(kPresetNameSize - 1))] = '\0';
            showPresetName(text);
            owner->setCurrentPresetName(text);
            return;
        }
        case kPresetPrevNextTag: {
            const int32_t step = value > 0.0f ? 1 : value < 0.0f ? -1 : 0;
            // The return to the middle, or no number at all.
            if (step == 0 || !owner->getPresetBank()) return;
            int32_t index = 0;
            char name[kPresetNameSize + 1] = {};
            {
                // The neighbour's name as it is now: a host thread's load may rewrite it after.
                const CPresetSystemEffect::ProgramsLock lock(*owner);
                const PresetBank& bank = *owner->getPresetBank();
                index = std::clamp(bank.currentPresetIndex + step, 0, kNumPresets - 1);
                std::memcpy(name, bank.presets[index].name, size_t(kPresetNameSize));
            }
            selectFromRow(index, name);
            return;
        }
        case kPresetMenuTag: {
            auto* menu = dynamic_cast<COptionMenu*>(control);
            if (!menu || !(value >= 0.0f) || value + 0.5f >= float(kNumPresets)) return;
            const auto index = int32_t(value + 0.5f);
            const CMenuItem* entry = menu->getEntry(index);
            if (!entry) return;
            char title[CTextEdit::kMaxTextBytes + 1] = {};
            std::strncpy(title, entry->getTitle(), sizeof title - 1);
            selectFromRow(index, title);
            return;
        }
        case kLoadBankTag:
            loadBankDialog(isReversedLoad(value));
            return;
        case kSaveBankTag:
            saveBankDialog();
            return;
        case kLoadPresetTag:
            loadPresetDialog(isReversedLoad(value));
            return;
        case kSavePresetTag:
            savePresetDialog();
            return;
        case kDefaultBankTag:
            if (value < kClearThreshold)
                clearDefaultBank();
            else
                storeDefaultBank();
            return;
        case kDefaultPresetTag:
            if (value < kClearThreshold)
                clearDefaultPreset();
            else
                storeDefaultPreset();
            return;
        case kStoreATag:
            storeMemoA();
            return;
        case kStoreBTag:
            storeMemoB();
            return;
        case kRecallATag:
            recallMemoA();
            return;
        case kRecallBTag:
            recallMemoB();
            return;
        case kManualTag:
            openManual();
            return;
        case kHintLabelTag:
            tapestrine::os::shellOpen(shellParent(frame), kMakerWebUrl);
            return;
        case kHintsOnOffTag:
            hintsEnabled = value != 0.0f;
            return;
        default:
            return;
    }
}

void CPresetSystemEditor::selectFromRow(int32_t index, const char* name) {
    CPresetSystemEffect* owner = presetEffect();
    if (COptionMenu* menu = presetMenu()) menu->setCurrent(index, false);
    if (CTextEdit* field = presetNameField()) field->setText(name);
    owner->selectPreset(index);
    owner->setCurrentPresetName(name);
}

void CPresetSystemEditor::openManual() {
    // One more unit than the value may fill, so the text always ends inside the buffer.
    char16_t path[kManualPathChars + 1] = {};
    if (auto key = tapestrine::os::registry().openKey(kProductKeyPath, tapestrine::os::RegAccess::Read)) {
        uint32_t size = 0;
        tapestrine::os::RegType type{};
        if (key->querySize(u"ManualPath", size, type) == tapestrine::os::RegResult::Ok && size <= kManualPathBytes)
            key->query(u"ManualPath", path, size, type);
    }
    size_t length = 0;
    while (length < kManualPathChars && path[length] != u'\0') ++length;

    void* parent = shellParent(frame);
    const intptr_t result = tapestrine::os::shellOpen(parent, std::u16string_view(path, length));
    if (result == tapestrine::os::kShellOpenNoAssociation)
        tapestrine::os::showMessageBox(parent, u"Make sure Acrobat Reader is installed", u"Could not open manual file");
    else if (result <= kShellOpenLastFailure)
        tapestrine::os::showMessageBox(parent, u"Could not open user manual", u"");

    // The shell took the mouse before the button saw its release.
    if (CVKKickButton* button = manualButton()) {
        button->pressed = false;
        button->setDirty(true);
    }
}

}  // namespace tapestrine
