// CFontDesc: a font by name, size in pixels and style bits (kBoldFace, kItalicFace,
// kUnderlineFace), reference-counted like every toolkit object. The standard fonts below live for
// the whole process; on Linux a name such as "Arial" is matched to an installed face by fontconfig.
//
// Callers: the GUI thread. Construction allocates the name.
#pragma once

#include <string>

#include "platform/gui/cbase_object.h"
#include "platform/gui/geometry.h"

class CFontDesc : public CBaseObject {
public:
    CFontDesc(UTF8StringPtr name = nullptr, const CCoord& size = 0, const int32_t style = 0);
    CFontDesc(const CFontDesc& other) = default;

    UTF8StringPtr getName() const { return name.c_str(); }
    const CCoord& getSize() const { return size; }
    const int32_t& getStyle() const { return style; }
    virtual void setName(UTF8StringPtr newName) { name = newName ? newName : ""; }
    virtual void setSize(CCoord newSize) { size = newSize; }
    virtual void setStyle(int32_t newStyle) { style = newStyle; }

    bool operator==(const CFontDesc& o) const { return name == o.name && size == o.size && style == o.style; }
    bool operator!=(const CFontDesc& o) const { return !(*this == o); }

private:
    std::string name;
    CCoord size;
    int32_t style;
};

using CFontRef = CFontDesc*;

// The toolkit's standard fonts, all of the face "Arial" except the symbol font.
extern const CFontRef kSystemFont;           // 12
extern const CFontRef kNormalFontVeryBig;    // 18
extern const CFontRef kNormalFontBig;        // 14
extern const CFontRef kNormalFont;           // 12
extern const CFontRef kNormalFontSmall;      // 11
extern const CFontRef kNormalFontSmaller;    // 10
extern const CFontRef kNormalFontVerySmall;  // 9
extern const CFontRef kSymbolFont;           // "Symbol", 12
