// CFontDesc and the standard fonts.
#include "platform/gui/cfont.h"

CFontDesc::CFontDesc(UTF8StringPtr name, const CCoord& size, const int32_t style)
    : name(name ? name : ""), size(size), style(style) {}

namespace {
// Shared by every view that uses them and never freed: users remember and forget them in pairs,
// so the first reference, held here, keeps them alive.
CFontRef standardFont(const char* name, CCoord size) {
    return new CFontDesc(name, size, 0);
}
}  // namespace

const CFontRef kSystemFont = standardFont("Arial", 12);
const CFontRef kNormalFontVeryBig = standardFont("Arial", 18);
const CFontRef kNormalFontBig = standardFont("Arial", 14);
const CFontRef kNormalFont = standardFont("Arial", 12);
const CFontRef kNormalFontSmall = standardFont("Arial", 11);
const CFontRef kNormalFontSmaller = standardFont("Arial", 10);
const CFontRef kNormalFontVerySmall = standardFont("Arial", 9);
const CFontRef kSymbolFont = standardFont("Symbol", 12);
