// The maker's web address: the text the editor's hint line shows (and compares with), the hint of
// the hint line itself, and the page a double click on the hint line opens. It is the same domain
// the effect gives the host as its vendor string.
// Constants only; any thread.
#pragma once

namespace tapestrine {

constexpr char kMakerWebAddress[] = "vek-mirthwave.eu";
constexpr char16_t kMakerWebUrl[] = u"https://vek-mirthwave.eu/";

}  // namespace tapestrine
