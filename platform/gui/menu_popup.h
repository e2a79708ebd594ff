// The platform interface behind COptionMenu's pop-up: show a list, wait, answer the picked index.
//
// Callers: COptionMenu on the GUI thread. Tests install their own backend (ScriptedMenuPopup);
// otherwise the platform's runs: a pop-up window on Linux frames with a window, nothing (no pick)
// for headless frames and builds without one. May allocate.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "platform/gui/geometry.h"
#include "platform/gui/scoped_backend.h"

namespace tapestrine::gui {

struct MenuPopupEntry {
    std::string title;
    bool separator = false;
    bool enabled = true;
    bool checked = false;
};

struct MenuPopupRequest {
    std::vector<MenuPopupEntry> entries;
    int32_t current = -1;          // entry shown as current (separators counted), -1 for none
    int32_t itemsPerColumn = -1;   // -1: one column
    CRect anchor;                  // the menu control, in frame coordinates
    void* parentWindow = nullptr;  // the frame's native window, null when headless
};

class MenuPopupBackend {
public:
    virtual ~MenuPopupBackend() = default;
    // The picked entry's index (separators counted), or -1 when nothing was picked.
    virtual int32_t popup(const MenuPopupRequest& request) = 0;
};

MenuPopupBackend& menuPopupBackend();
// nullptr restores the platform's backend. The caller keeps ownership.
void setMenuPopupBackendForTesting(MenuPopupBackend* backend);

namespace platform {
MenuPopupBackend& menuPopup();
}

// Answers each pop-up with the next scripted pick (-1 for a dismissed list) and records the
// requests; with nothing scripted a pop-up picks nothing.
class ScriptedMenuPopup : public MenuPopupBackend {
public:
    void pick(int32_t index) { picks.push_back(index); }
    int32_t popup(const MenuPopupRequest& request) override {
        seen.push_back(request);
        if (picks.empty()) return -1;
        const int32_t index = picks.front();
        picks.pop_front();
        return index;
    }
    const std::vector<MenuPopupRequest>& requests() const { return seen; }

private:
    std::deque<int32_t> picks;
    std::vector<MenuPopupRequest> seen;
};

using ScopedMenuPopup = ScopedBackend<MenuPopupBackend, setMenuPopupBackendForTesting>;

}  // namespace tapestrine::gui
