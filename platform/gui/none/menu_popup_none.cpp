// Builds without a window system: a pop-up has nowhere to show and picks nothing.
#include "platform/gui/menu_popup.h"

namespace tapestrine::gui::platform {

namespace {
class NoMenuPopup final : public MenuPopupBackend {
public:
    int32_t popup(const MenuPopupRequest&) override { return -1; }
};
}  // namespace

MenuPopupBackend& menuPopup() {
    static NoMenuPopup popup;
    return popup;
}

}  // namespace tapestrine::gui::platform
