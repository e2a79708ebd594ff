// CPresetSystemEffect::getPresetSystemHint: the hover hints of the preset row's tags.
//
// Caller: the editor base's idle on the GUI thread. Reads a constant table; no allocation.
#include <cstring>

#include "preset/cpreset_system_effect.h"
#include "preset/maker_address.h"

namespace tapestrine {

namespace {

struct PresetRowHint {
    VstInt32 tag;
    const char* text;
};

// Tags 435..441 belong to MIDI controls the row numbers but this product does not build.
const PresetRowHint kPresetRowHints[] = {
    {kPresetNameTag, "Click to edit the current preset name"},
    {kPresetPrevNextTag, "Click the left/right arrow to switch to the prev/next preset from the list"},
    {kLoadBankTag, "Click to load a bank file"},
    {kSaveBankTag, "Click to save a bank file"},
    {kLoadPresetTag, "Click to load a preset file"},
    {kSavePresetTag, "Click to save a preset file"},
    {435, "Displays the currently assigned MIDI CC when hovering over a control"},
    {436, "MIDI Learn - click to link a plug-in control to a MIDI controller"},
    {437, "Click to load MIDI settings from a file"},
    {438, "Click to save MIDI settings to a file"},
    {439, "Double click to save the current MIDI settings as default (Ctrl/Cmd-click to reset the default)"},
    {440, "MIDI Forget - click to unlink a plug-in control from a MIDI controller"},
    {441, "MIDI Channel - allows you to select the MIDI channel to receive MIDI CC messages from"},
    {kPresetMenuTag, "Click to see the pop-up menu of all the presets in the currently loaded bank"},
    {kDefaultBankTag, "Double click to save the current bank as default (Ctrl/Cmd-click to reset the default)"},
    {kDefaultPresetTag, "Double click to save the current preset as default (Ctrl/Cmd-click to reset the default)"},
    {kStoreATag, "Click to save the current preset in the A slot (saved on disk)"},
    {kStoreBTag, "Click to save the current preset in the B slot (saved on disk)"},
    {kRecallATag, "Click to recall the current preset from the A slot (saved on disk)"},
    {kRecallBTag, "Click to recall the current preset from the B slot (saved on disk)"},
    {kManualTag, "Click to open the Operation Manual of plug-in"},
    {kHintLabelTag, kMakerWebAddress},
    {kHintsOnOffTag, "Enable/disable hints"},
};

// Numbered tags without a text of their own that keep whatever the caller's buffer holds.
constexpr VstInt32 kUnwrittenTags[] = {442, 443};

constexpr size_t kHintChars = CPresetSystemEffect::kHintBufferSize - 1;

}  // namespace

void CPresetSystemEffect::getPresetSystemHint(VstInt32 tag, char* text) {
    if (!text) return;
    for (VstInt32 unwritten : kUnwrittenTags)
        if (tag == unwritten) return;
    const char* hint = "";
    for (const PresetRowHint& row : kPresetRowHints) {
        if (row.tag == tag) hint = row.text;
    }
    std::strncpy(text, hint, kHintChars);
    text[kHintChars] = '\0';
}

}  // namespace tapestrine
