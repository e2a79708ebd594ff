// CNewControlListener: the listener base of both editors. It adds hoveredTag, the tag of the
// library control under the mouse (-1 when none), which the controls' shared hover handlers
// (hover_handlers.h) write and the effect editor's idle reads for its hint line.
//
// A base subobject of the editor, never allocated alone. Callers: the controls and the editor on
// the GUI thread. Allocates nothing.
#pragma once

#include <cstdint>

#include "platform/gui/ccontrol.h"

class CNewControlListener : public CControlListener {
public:
    CNewControlListener() = default;
    ~CNewControlListener() override = default;

    // Lives as long as the editor object: not reset when the window closes or opens again.
    int32_t hoveredTag = -1;
};
