// The one registry key of the product, under HKEY_CURRENT_USER: the maker's root followed by the
// product name. Every stored setting of the system (registry defaults, memories, last paths, the
// MIDI controller map in its sub-key) lives under it. Constants only.
#pragma once

namespace tapestrine {

// "SOFTWARE\VEK-mirthwave\VEK 417 Tapestrine"
constexpr char16_t kProductKeyPath[] = u"SOFTWARE\\VEK-mirthwave\\VEK 417 Tapestrine";
// Sub-key of the MIDI controller map.
constexpr char16_t kMidiSubKeyPath[] = u"SOFTWARE\\VEK-mirthwave\\VEK 417 Tapestrine\\MIDI";

}  // namespace tapestrine
