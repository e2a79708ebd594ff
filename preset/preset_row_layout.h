// The preset row of the editor window: its sixteen controls along the bottom of the 870 x 583
// window, in the order the editor base creates and adds them (later ones lie above earlier ones),
// with each control's tag, kind, rectangle and strip. The editor base builds the row from this
// table and the tests check the window against it.
//
// Constants only; any thread.
#pragma once

#include <cstdint>

#include "parameters/parameter_index.h"
#include "platform/gui/geometry.h"
#include "resources/image_ids.h"

namespace tapestrine::presetrow {

enum class RowControl : uint8_t {
    kNameField,          // CVEKTextEdit over the window picture
    kMenu,               // COptionMenu of every program, drawing nothing itself
    kRocker,             // CVKRockerSwitch, horizontal
    kSaveLoadButton,     // CSaveLoadButton (a right click loads endian-reversed)
    kKickButton,         // CVKKickButton, single click
    kDoubleClickButton,  // CVKKickButton that only a double click presses
    kHintLine,           // CVEKHitHintLabel2
    kHintsSwitch,        // CVKOnOffButton
};

struct RowRect {
    double left, top, right, bottom;
    CRect rect() const { return CRect(left, top, right, bottom); }
};

struct RowEntry {
    int32_t tag;
    RowControl kind;
    RowRect place;
    int32_t imageId;  // 0: none
};

// The name field's top and bottom come from its font (see nameFieldPlace); the table holds them
// for the standard small font of 11 pixels.
// clang-format off
inline constexpr RowEntry kPresetRow[] = {
    {kPresetNameTag,     RowControl::kNameField,         {213, 567.5, 377, 582.5}, resources::kImageBackground},
    {kPresetMenuTag,     RowControl::kMenu,              {378, 567, 390, 581},     resources::kImageBackground},
    {kPresetPrevNextTag, RowControl::kRocker,            {398, 567, 429, 581},     resources::kImagePresetRocker},
    {kLoadBankTag,       RowControl::kSaveLoadButton,    {78, 567, 90, 581},       resources::kImagePresetLoad},
    {kSaveBankTag,       RowControl::kSaveLoadButton,    {28, 567, 40, 581},       resources::kImagePresetSave},
    {kDefaultBankTag,    RowControl::kDoubleClickButton, {39, 569, 76, 579},       resources::kImageDefaultBank},
    {kLoadPresetTag,     RowControl::kSaveLoadButton,    {176, 567, 188, 581},     resources::kImagePresetLoad},
    {kSavePresetTag,     RowControl::kSaveLoadButton,    {113, 567, 125, 581},     resources::kImagePresetSave},
    {kDefaultPresetTag,  RowControl::kDoubleClickButton, {125, 569, 175, 579},     resources::kImageDefaultPreset},
    {kRecallATag,        RowControl::kKickButton,        {481, 567, 493, 581},     resources::kImagePresetLoad},
    {kStoreATag,         RowControl::kKickButton,        {455, 567, 467, 581},     resources::kImagePresetSave},
    {kRecallBTag,        RowControl::kKickButton,        {533, 567, 545, 581},     resources::kImagePresetLoad},
    {kStoreBTag,         RowControl::kKickButton,        {507, 567, 519, 581},     resources::kImagePresetSave},
    {kManualTag,         RowControl::kKickButton,        {849, 567, 865, 581},     resources::kImageManual},
    {kHintLabelTag,      RowControl::kHintLine,          {5, 549, 850, 565},       0},
    {kHintsOnOffTag,     RowControl::kHintsSwitch,       {850, 549, 865, 565},     resources::kImageHintsSwitch},
};
// clang-format on
inline constexpr int kPresetRowCount = int(sizeof(kPresetRow) / sizeof(kPresetRow[0]));

// Where a double click on the hint line opens the maker's web page.
inline constexpr RowRect kHintLineHitArea{363, 549, 493, 567};

// The name field is centred on this line, with two pixels above and below its font.
inline constexpr double kNameFieldMiddle = (568.0 + 582.0) / 2.0;

// The name field's rectangle for a font of fontSize pixels.
inline CRect nameFieldPlace(const RowEntry& field, double fontSize) {
    const double half = fontSize / 2.0;
    return CRect(field.place.left, kNameFieldMiddle - half - 2.0, field.place.right, kNameFieldMiddle + half + 2.0);
}

// The programs' menu: 37 entries per column (the 259 programs fill seven columns).
inline constexpr int32_t kMenuEntriesPerColumn = 37;

// Colours of the row (red, green, blue, alpha).
inline constexpr CColor kNameTextColour{36, 36, 32, 255};
inline constexpr CColor kNameBackColour{209, 227, 238, 255};
inline constexpr CColor kHintTextColour{255, 255, 255, 180};
inline constexpr CColor kLinkTextColour{130, 180, 255, 180};

// Hover hints: a hint stays blank this long after the last one before the web address returns.
inline constexpr uint32_t kHintBlankMs = 1500;

}  // namespace tapestrine::presetrow
