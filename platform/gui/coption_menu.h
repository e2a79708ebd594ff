// COptionMenu and CMenuItem: a control that pops up a list of entries and takes the chosen
// entry's index as its value (reported inside an edit gesture). The list may be laid out in
// columns (setNbItemsPerColumn) and marks the current entry with kCheckStyle. Without kNoDrawStyle
// the closed menu draws its current entry's title like a text display.
//
// The pop-up is modal and comes from the menu pop-up backend (menu_popup.h): a pop-up window on
// Linux, a scripted pick in tests. Callers: the frame and editors on the GUI thread. Entries
// allocate.
#pragma once

#include <string>
#include <vector>

#include "platform/gui/cparam_display.h"

class CMenuItem : public CBaseObject {
public:
    enum Flags { kNoFlags = 0, kDisabled = 1 << 0, kChecked = 1 << 1, kSeparator = 1 << 2, kTitle = 1 << 3 };

    explicit CMenuItem(UTF8StringPtr title, int32_t flags = kNoFlags);

    virtual void setTitle(UTF8StringPtr title);
    UTF8StringPtr getTitle() const { return title.c_str(); }
    virtual void setChecked(bool state);
    bool isChecked() const { return (flags & kChecked) != 0; }
    virtual void setEnabled(bool state);
    bool isEnabled() const { return (flags & kDisabled) == 0; }
    bool isSeparator() const { return (flags & kSeparator) != 0; }
    bool isTitle() const { return (flags & kTitle) != 0; }

private:
    std::string title;
    int32_t flags;
};

class COptionMenu : public CParamDisplay {
public:
    COptionMenu(const CRect& size, CControlListener* listener, int32_t tag, CBitmap* background = nullptr,
                CBitmap* bgWhenClick = nullptr, const int32_t style = 0);
    // A copy has the same entries (each its own item).
    COptionMenu(const COptionMenu& other);
    ~COptionMenu() override;

    // Adds an entry at index (at the end when index is out of range); the menu takes the item's
    // reference. Answers the item.
    virtual CMenuItem* addEntry(CMenuItem* item, int32_t index = -1);
    virtual CMenuItem* addEntry(UTF8StringPtr title, int32_t index = -1, int32_t itemFlags = CMenuItem::kNoFlags);
    virtual CMenuItem* addSeparator(int32_t index = -1);
    virtual bool removeEntry(int32_t index);
    virtual bool removeAllEntry();
    // Entries by index, separators counted; nullptr outside the list.
    virtual CMenuItem* getEntry(int32_t index) const;
    virtual int32_t getNbEntries() const { return static_cast<int32_t>(entries.size()); }
    virtual CMenuItem* getCurrent() const;
    virtual int32_t getCurrentIndex(bool countSeparator = false) const;
    // The current entry; index counts separators only when countSeparator is true. False (and no
    // change) for an index outside the entries.
    virtual bool setCurrent(int32_t index, bool countSeparator = true);
    virtual bool checkEntry(int32_t index, bool state);
    virtual bool checkEntryAlone(int32_t index);
    virtual bool isCheckEntry(int32_t index) const;
    virtual void setNbItemsPerColumn(int32_t count) { nbItemsPerColumn = count; }
    virtual int32_t getNbItemsPerColumn() const { return nbItemsPerColumn; }
    // Index of the last entry picked in the pop-up; -1 before any.
    int32_t getLastResult() const { return lastResult; }

    // Stores the value and makes the entry it names the current one.
    void setValue(float val) override;
    void draw(CDrawContext* context) override;
    // Left or right button: pops the list up (modal). Handled, with no further events.
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    // Shows the pop-up now and reports a pick; true when an entry was picked.
    virtual bool popup();

    CLASS_METHODS(COptionMenu, CParamDisplay)

private:
    // Index counting separators for an index that does not count them; -1 when there is none.
    int32_t withSeparators(int32_t index) const;

    std::vector<CMenuItem*> entries;
    CBitmap* bgWhenClick;
    int32_t currentIndex = -1;
    int32_t nbItemsPerColumn = -1;
    int32_t lastResult = -1;
    bool inPopup = false;
};
