// COptionMenu and CMenuItem.
#include "platform/gui/coption_menu.h"

#include "platform/gui/cbitmap.h"
#include "platform/gui/cframe.h"
#include "platform/gui/menu_popup.h"
#include "platform/os/test_seam.h"

CMenuItem::CMenuItem(UTF8StringPtr title, int32_t flags) : title(title ? title : ""), flags(flags) {}

void CMenuItem::setTitle(UTF8StringPtr newTitle) {
    title = newTitle ? newTitle : "";
}

void CMenuItem::setChecked(bool state) {
    // Only the kChecked bit changes; the other flags stay as they were.
    flags = state ? (flags | kChecked) : (flags & ~kChecked);
}

void CMenuItem::setEnabled(bool state) {
    // Enabling clears kDisabled and disabling sets it.
    flags = state ? (flags & ~kDisabled) : (flags | kDisabled);
}

COptionMenu::COptionMenu(const CRect& size, CControlListener* listener, int32_t tag, CBitmap* background,
                         CBitmap* bgWhenClick, const int32_t style)
    : CParamDisplay(size, background, style), bgWhenClick(bgWhenClick) {
    setListener(listener);
    this->tag = tag;
    // The menu keeps its own reference to the pressed-state bitmap and releases it in the
    // destructor.
    if (bgWhenClick) bgWhenClick->remember();
    // The range starts empty. addEntry and removeEntry keep vmax at the last entry's index.
    vmin = 0;
    vmax = 0;
    value = 0;
    setWantsFocus(false);
}

COptionMenu::COptionMenu(const COptionMenu& other)
    : CParamDisplay(other),
      bgWhenClick(other.bgWhenClick),
      currentIndex(other.currentIndex),
      nbItemsPerColumn(other.nbItemsPerColumn) {
    if (bgWhenClick) bgWhenClick->remember();
    // Each entry is copied into a new item, so neither menu releases the other's items. lastResult
    // and inPopup are not copied and start at their defaults.
    for (CMenuItem* item : other.entries) entries.push_back(new CMenuItem(*item));
}

COptionMenu::~COptionMenu() {
    // Every item's reference is released before the bitmap's.
    removeAllEntry();
    if (bgWhenClick) bgWhenClick->forget();
}

CMenuItem* COptionMenu::addEntry(CMenuItem* item, int32_t index) {
    if (!item) return nullptr;
    // An index of -1, or one at or past the count, appends.
    if (index < 0 || index >= getNbEntries())
        entries.push_back(item);
    else
        entries.insert(entries.begin() + index, item);
    // After the third entry vmax becomes 2, so a value can name indices 0 to 2.
    vmax = static_cast<float>(getNbEntries() - 1);
    return item;
}

CMenuItem* COptionMenu::addEntry(UTF8StringPtr title, int32_t index, int32_t itemFlags) {
    return addEntry(new CMenuItem(title, itemFlags), index);
}

CMenuItem* COptionMenu::addSeparator(int32_t index) {
    return addEntry(new CMenuItem("", CMenuItem::kSeparator), index);
}

bool COptionMenu::removeEntry(int32_t index) {
    if (index < 0 || index >= getNbEntries()) return false;
    // The item's reference is released before its pointer leaves the list.
    entries[static_cast<size_t>(index)]->forget();
    entries.erase(entries.begin() + index);
    // Removing the current last entry moves the current index to the new last entry. Emptying the
    // list leaves -1.
    if (currentIndex >= getNbEntries()) currentIndex = getNbEntries() - 1;
    vmax = static_cast<float>(std::max(0, getNbEntries() - 1));
    return true;
}

bool COptionMenu::removeAllEntry() {
    for (CMenuItem* item : entries) item->forget();
    entries.clear();
    currentIndex = -1;
    vmax = 0;
    return true;
}

CMenuItem* COptionMenu::getEntry(int32_t index) const {
    if (index < 0 || index >= getNbEntries()) return nullptr;
    return entries[static_cast<size_t>(index)];
}

CMenuItem* COptionMenu::getCurrent() const {
    return getEntry(currentIndex);
}

int32_t COptionMenu::getCurrentIndex(bool countSeparator) const {
    // A current index of -1 (nothing current) passes through unchanged.
    if (countSeparator || currentIndex < 0) return currentIndex;
    int32_t index = 0;
    // Counts the non-separator entries before the current one. For entries A, separator, B with B
    // current, the result is 1 rather than 2.
    for (int32_t i = 0; i < currentIndex; ++i)
        if (!entries[static_cast<size_t>(i)]->isSeparator()) ++index;
    return index;
}

int32_t COptionMenu::withSeparators(int32_t index) const {
    if (index < 0) return -1;
    for (int32_t i = 0; i < getNbEntries(); ++i) {
        if (entries[static_cast<size_t>(i)]->isSeparator()) continue;
        // The post-decrement returns the entry where the count of non-separators reaches the
        // wanted index. For example, index 1 over A, separator, B gives 2.
        if (index-- == 0) return i;
    }
    return -1;
}

bool COptionMenu::setCurrent(int32_t index, bool countSeparator) {
    const int32_t target = countSeparator ? index : withSeparators(index);
    // An out-of-range index, or a miss from withSeparators (-1), leaves the current entry
    // unchanged.
    if (target < 0 || target >= getNbEntries()) return false;
    currentIndex = target;
    // With kCheckStyle the check mark follows the current entry.
    if (style & kCheckStyle) checkEntryAlone(target);
    setDirty();
    return true;
}

bool COptionMenu::checkEntry(int32_t index, bool state) {
    CMenuItem* item = getEntry(index);
    // Separators and indices outside the list cannot be checked.
    if (!item || item->isSeparator()) return false;
    item->setChecked(state);
    return true;
}

bool COptionMenu::checkEntryAlone(int32_t index) {
    if (!getEntry(index)) return false;
    // Afterwards exactly one entry is checked: the named one.
    for (int32_t i = 0; i < getNbEntries(); ++i) entries[static_cast<size_t>(i)]->setChecked(i == index);
    return true;
}

bool COptionMenu::isCheckEntry(int32_t index) const {
    CMenuItem* item = getEntry(index);
    return item && item->isChecked();
}

void COptionMenu::setValue(float val) {
    // The value is truncated to an index, so 2.7 selects entry 2.
    const auto index = static_cast<int32_t>(val);
    // Negative, NaN or past-the-end values are ignored, and nothing is stored.
    if (!(val >= 0) || index >= getNbEntries()) return;
    currentIndex = index;
    if (style & kCheckStyle) checkEntryAlone(index);
    // The base setter stores the value only after the current entry has moved.
    CParamDisplay::setValue(val);
}

void COptionMenu::draw(CDrawContext* context) {
    if (!(style & kNoDrawStyle)) {
        // While the pop-up is open, the pressed-state bitmap replaces the background. Passing null
        // makes drawBack use the view's own bitmap.
        drawBack(context, inPopup ? bgWhenClick : nullptr);
        if (CMenuItem* item = getCurrent()) drawText(context, item->getTitle());
    }
    setDirty(false);
}

CMouseEventResult COptionMenu::onMouseDown(CPoint&, const CButtonState& buttons) {
    // Other buttons are left unhandled for other views.
    if (!(buttons & (kLButton | kRButton))) return kMouseEventNotHandled;
    popup();
    return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}

bool COptionMenu::popup() {
    // A second call while the pop-up is open, or an empty list, shows nothing.
    if (inPopup || entries.empty()) return false;
    tapestrine::gui::MenuPopupRequest request;
    for (CMenuItem* item : entries)
        request.entries.push_back({item->getTitle(), item->isSeparator(), item->isEnabled() && !item->isTitle(),
                                   (style & kCheckStyle) && item->isChecked()});
    request.current = currentIndex;
    request.itemsPerColumn = nbItemsPerColumn;
    request.anchor = size;
    request.parentWindow = getFrame() ? getFrame()->getSystemWindow() : nullptr;

    // Opened from a press: the pop-up needs the pointer that the press holds in the frame's window.
    if (CFrame* frame = getFrame()) frame->releaseMouseCapture();
    remember();  // the listener may take the menu out of the frame
    inPopup = true;
    // Redraws so that the pressed-state background shows while the modal pop-up is up.
    if (bgWhenClick) invalid();
    // Blocks until the pop-up closes. Any result outside the list makes getEntry answer nullptr,
    // so nothing is chosen.
    const int32_t picked = tapestrine::gui::menuPopupBackend().popup(request);
    inPopup = false;
    CMenuItem* item = getEntry(picked);
    // Even a reported pick is rejected if it names a separator or a disabled entry.
    const bool chosen = item && !item->isSeparator() && item->isEnabled();
    if (chosen) {
        lastResult = picked;
        // The listener hears the change inside one edit gesture. setValue also moves the current
        // entry and its check.
        beginEdit();
        setValue(static_cast<float>(picked));
        valueChanged();
        endEdit();
    }
    // Redraws in every case, which drops the pressed-state background.
    invalid();
    forget();
    return chosen;
}

namespace tapestrine::gui {

namespace {
os::TestSeam<MenuPopupBackend> testPopup;
}

MenuPopupBackend& menuPopupBackend() {
    // A backend installed for tests takes precedence over the platform one.
    if (MenuPopupBackend* backend = testPopup.get()) return *backend;
    return platform::menuPopup();
}

void setMenuPopupBackendForTesting(MenuPopupBackend* backend) {
    testPopup.set(backend);
}

}  // namespace tapestrine::gui
