// The editor's colours. The LCD colours are fixed by the text displays and the graph; the rest is
// the face's own palette: graphite panels lit from above, mint accents that echo the display,
// and one warm red for alarms and the lit tap pad.
#pragma once

#include "resources/generator/image.h"

namespace tapestrine::imagegen::palette {

// Display panel.
inline constexpr Rgba kLcdFace{142, 205, 177};
inline constexpr Rgba kLcdInk{62, 89, 78};
inline constexpr Rgba kLcdSeparatorFace{153, 221, 191};
inline constexpr Rgba kLcdGhost{128, 184, 159};  // an unlit segment: a fifth of the way to the ink
inline constexpr Rgba kLcdShade{118, 172, 148};  // the face's inner shadow along its top and left

// Face.
inline constexpr Rgba kPanelTop{50, 54, 60};
inline constexpr Rgba kPanelBottom{34, 37, 41};
inline constexpr Rgba kPlate{44, 48, 54};
inline constexpr Rgba kPlateEdgeLight{74, 80, 88};
inline constexpr Rgba kPlateEdgeDark{20, 22, 25};
inline constexpr Rgba kWell{16, 18, 20};
inline constexpr Rgba kCaption{200, 208, 214};
inline constexpr Rgba kCaptionDim{132, 141, 150};
inline constexpr Rgba kAccent{142, 205, 177};  // value arcs and lit lamps, the display's mint
inline constexpr Rgba kAccentGlow{176, 236, 208};
inline constexpr Rgba kTrack{22, 24, 27};
inline constexpr Rgba kAlarm{222, 64, 52};
inline constexpr Rgba kAlarmDark{110, 34, 30};
inline constexpr Rgba kLampOff{52, 66, 61};

// Preset row.
inline constexpr Rgba kNameField{209, 227, 238};

}  // namespace tapestrine::imagegen::palette
