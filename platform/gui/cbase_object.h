// CBaseObject: the reference count shared by every toolkit object (views, bitmaps, timers, file
// selectors, text boxes, menu entries) and the notify hook timers call.
//
// An object is born with one reference; remember() adds one, forget() drops one and deletes the
// object at zero. Callers: the GUI thread only, so the count is a plain integer. Allocates nothing.
#pragma once

#include <cstdint>

using UTF8StringPtr = const char*;
using IdStringPtr = const char*;

enum CMessageResult { kMessageUnknown = 0, kMessageNotified = 1 };

class CBaseObject {
public:
    CBaseObject() = default;
    // A copy is a new object: it starts with its own single reference.
    CBaseObject(const CBaseObject&) {}
    CBaseObject& operator=(const CBaseObject&) { return *this; }
    virtual ~CBaseObject() = default;

    virtual void remember() { ++nbReference; }
    virtual void forget() {
        if (--nbReference == 0) delete this;
    }
    int32_t getNbReference() const { return nbReference; }

    // Messages between objects; timers send kMsgTimer ("timer") to their target.
    virtual CMessageResult notify(CBaseObject* sender, IdStringPtr message) { return kMessageUnknown; }

private:
    int32_t nbReference = 1;
};
