// CPresetSystemEditor: building the preset row from its layout table (preset_row_layout.h), and
// showing in it the loads and renames the effect posted.
//
// Threads: the GUI thread (open, close, idle). The bank's names are copied under the program lock,
// since a host thread's load may rewrite them, and the controls set after it is released. Building
// the row allocates its controls and bitmaps; the frame takes over each control's reference.
#include <cstring>

#include "controls/hint_label.h"
#include "controls/preset_row_buttons.h"
#include "controls/vek_text_edit.h"
#include "platform/gui/cbitmap.h"
#include "platform/gui/cframe.h"
#include "platform/gui/coption_menu.h"
#include "preset/cpreset_system_editor.h"
#include "preset/cpreset_system_effect.h"
#include "preset/maker_address.h"

namespace tapestrine {

namespace {

using presetrow::kPresetRow;
using presetrow::kPresetRowCount;
using presetrow::RowControl;
using presetrow::RowEntry;

// What the row shows of the bank: every program's name and the current program. A stored name
// may fill all 24 bytes without a NUL, so each is kept terminated.
struct BankNames {
    int32_t current = 0;
    char names[kNumPresets][kPresetNameSize + 1] = {};

    // With the program lock held.
    void copyFrom(const PresetBank* bank) {
        if (!bank) return;
        current = bank->currentPresetIndex;
        for (int32_t p = 0; p < kNumPresets; ++p) std::memcpy(names[p], bank->presets[p].name, size_t(kPresetNameSize));
    }
};

// The row's strips, each loaded once while the row is built; the creator's references are given
// up at the end, when the controls hold their own.
class RowBitmaps {
public:
    ~RowBitmaps() {
        for (CBitmap* bitmap : loaded)
            if (bitmap) bitmap->forget();
    }
    CBitmap* get(int32_t id) {
        for (CBitmap* bitmap : loaded)
            if (bitmap && bitmap->getResourceId() == id) return bitmap;
        for (CBitmap*& slot : loaded) {
            if (!slot) return slot = new CBitmap(id);
        }
        return nullptr;
    }
    // The height of one picture of the strip: the bitmap's height over the strip's picture count.
    static int32_t pictureHeight(CBitmap* bitmap) {
        const resources::ImageInfo* info = resources::findImageInfo(bitmap->getResourceId());
        const int32_t pictures = info && info->frames > 0 ? info->frames : 1;
        return int32_t(bitmap->getHeight()) / pictures;
    }

private:
    CBitmap* loaded[kPresetRowCount] = {};
};

int rowIndexOf(int32_t tag) {
    for (int i = 0; i < kPresetRowCount; ++i)
        if (kPresetRow[i].tag == tag) return i;
    return -1;
}

}  // namespace

bool CPresetSystemEditor::open(void* ptr) {
    CPresetSystemEffect* owner = presetEffect();
    if (!frame || !owner) return false;
    // Controls of an earlier window went with its frame.
    for (CControl*& control : rowControls) control = nullptr;
    RowBitmaps bitmaps;
    CControlListener* listener = this;
    // The row starts from the bank as it is: what was posted before is in it already.
    BankNames bank;
    const bool haveBank = owner->getPresetBank() != nullptr;
    {
        const CPresetSystemEffect::ProgramsLock lock(*owner);
        rowMailbox.clear();
        bank.copyFrom(owner->getPresetBank());
    }
    for (int i = 0; i < kPresetRowCount; ++i) {
        const RowEntry& entry = kPresetRow[i];
        const CRect place = entry.place.rect();
        CBitmap* strip = entry.imageId ? bitmaps.get(entry.imageId) : nullptr;
        CControl* control = nullptr;
        switch (entry.kind) {
            case RowControl::kNameField: {
                const CRect fieldPlace = presetrow::nameFieldPlace(entry, kNormalFontSmall->getSize());
                auto* field =
                    new CVEKTextEdit(fieldPlace, listener, entry.tag, bank.names[bank.current], strip, 0, false);
                // The field shows the piece of the window picture that lies under it.
                field->setBackOffset(CPoint(fieldPlace.left, fieldPlace.top));
                field->setBackColor(presetrow::kNameBackColour);
                field->setFont(kNormalFontSmall);
                field->setFontColor(nameTextColour);
                field->setFrameColor(nameTextColour);
                field->setHoriAlign(kCenterText);
                control = field;
                break;
            }
            case RowControl::kMenu: {
                // The menu draws nothing: the window picture under it shows the control.
                auto* menu = new COptionMenu(place, listener, entry.tag, strip, nullptr,
                                             kPopupStyle | kCheckStyle | kNoTextStyle | kNoDrawStyle);
                menu->setBackOffset(CPoint(place.left, place.top));
                menu->setNbItemsPerColumn(presetrow::kMenuEntriesPerColumn);
                for (int32_t p = 0; haveBank && p < kNumPresets; ++p) menu->addEntry(bank.names[p], p);
                menu->setCurrent(bank.current, false);
                control = menu;
                break;
            }
            case RowControl::kRocker:
                control = new CVKRockerSwitch(place, listener, entry.tag, RowBitmaps::pictureHeight(strip), strip,
                                              CPoint(0, 0), kHorizontal);
                break;
            case RowControl::kSaveLoadButton:
                control = new CSaveLoadButton(place, listener, entry.tag, RowBitmaps::pictureHeight(strip), strip,
                                              CPoint(0, 0));
                break;
            case RowControl::kKickButton:
            case RowControl::kDoubleClickButton:
                control = new CVKKickButton(place, listener, entry.tag, RowBitmaps::pictureHeight(strip), strip,
                                            CPoint(0, 0), entry.kind == RowControl::kDoubleClickButton);
                break;
            case RowControl::kHintLine: {
                auto* line = new CVEKHitHintLabel2(place, listener, entry.tag, presetrow::kHintLineHitArea.rect(),
                                                   nullptr, nullptr, 0);
                line->setHoriAlign(kCenterText);
                line->setFont(kNormalFontSmall);
                line->setTransparency(true);
                line->setPlainText(kMakerWebAddress, presetrow::kHintTextColour);
                control = line;
                break;
            }
            case RowControl::kHintsSwitch: {
                if (!strip || !strip->isLoaded()) return false;
                auto* button = new CVKOnOffButton(place, listener, entry.tag, strip);
                button->setValue(hintsEnabled ? 1.0f : 0.0f);
                control = button;
                break;
            }
        }
        frame->addView(control);
        rowControls[i] = control;
    }
    hintShownTime = 0;
    hintTag = kAllParams;
    return true;
}

void CPresetSystemEditor::close() {
    closeFileDialog();
    for (CControl*& control : rowControls) control = nullptr;
}

CControl* CPresetSystemEditor::getRowControl(int32_t tag) const {
    // The frame owns the controls: once it is gone, so are they, whoever closed it.
    const int index = rowIndexOf(tag);
    return index < 0 || !frame ? nullptr : rowControls[index];
}

COptionMenu* CPresetSystemEditor::presetMenu() const {
    return static_cast<COptionMenu*>(getRowControl(kPresetMenuTag));
}

CTextEdit* CPresetSystemEditor::presetNameField() const {
    return static_cast<CTextEdit*>(getRowControl(kPresetNameTag));
}

CVKKickButton* CPresetSystemEditor::manualButton() const {
    return static_cast<CVKKickButton*>(getRowControl(kManualTag));
}

CVEKHitHintLabel2* CPresetSystemEditor::hintLabel() const {
    return static_cast<CVEKHitHintLabel2*>(getRowControl(kHintLabelTag));
}

void CPresetSystemEditor::showPresetName(const char* name) {
    if (!name) return;
    if (CTextEdit* field = presetNameField()) field->setText(name);
    if (COptionMenu* menu = presetMenu())
        if (CMenuItem* entry = menu->getCurrent()) entry->setTitle(name);
}

void CPresetSystemEditor::showRowPosts() {
    CPresetSystemEffect* owner = presetEffect();
    if (!owner || !owner->getPresetBank() || !frame || !rowMailbox.waiting()) return;
    PresetRowMailbox::Posts posts;
    BankNames bank;
    {
        const CPresetSystemEffect::ProgramsLock lock(*owner);
        posts = rowMailbox.take();
        if (posts.load) bank.copyFrom(owner->getPresetBank());
    }
    COptionMenu* menu = presetMenu();
    if (posts.load) {
        for (int32_t p = 0; menu && p < kNumPresets; ++p)
            if (CMenuItem* entry = menu->getEntry(p)) entry->setTitle(bank.names[p]);
        if (menu) menu->setCurrent(bank.current, false);
        showPresetName(bank.names[bank.current]);
    }
    if (posts.renamed) {
        if (CTextEdit* field = presetNameField()) field->setText(posts.name);
        if (CMenuItem* entry = menu ? menu->getEntry(posts.renamedIndex) : nullptr) entry->setTitle(posts.name);
    }
}

}  // namespace tapestrine
