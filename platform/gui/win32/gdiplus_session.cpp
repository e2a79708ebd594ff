// The counted GDI+ start and shutdown, and the font families kept while it runs.
#include "platform/gui/win32/gdiplus_session.h"

#include <map>
#include <memory>
#include <mutex>

namespace tapestrine::gui::win32 {

namespace {

// The faces tried, in order, when a face is not installed: Arial's metric twin first, then faces
// that Windows or Wine bring.
constexpr const wchar_t* kFallbackFaces[] = {L"Arial", L"Liberation Sans", L"Tahoma", L"DejaVu Sans",
                                             L"Microsoft Sans Serif"};

struct Session {
    std::mutex lock;
    int users = 0;
    ULONG_PTR token = 0;
    // Families by the face name asked for; destroyed before GDI+ shuts down.
    std::map<std::string, std::unique_ptr<Gdiplus::FontFamily>> families;
};

Session& session() {
    static Session s;
    return s;
}

std::unique_ptr<Gdiplus::FontFamily> installedFamily(const wchar_t* face) {
    auto family = std::make_unique<Gdiplus::FontFamily>(face);
    if (family->GetLastStatus() != Gdiplus::Ok || !family->IsAvailable()) return nullptr;
    return family;
}

}  // namespace

GdiplusUse::GdiplusUse() {
    Session& s = session();
    std::lock_guard<std::mutex> guard(s.lock);
    if (s.users == 0) {
        Gdiplus::GdiplusStartupInput input;
        if (Gdiplus::GdiplusStartup(&s.token, &input, nullptr) != Gdiplus::Ok) {
            started = false;
            return;
        }
    }
    ++s.users;
    started = true;
}

GdiplusUse::~GdiplusUse() {
    if (!started) return;
    Session& s = session();
    std::lock_guard<std::mutex> guard(s.lock);
    if (--s.users > 0) return;
    s.families.clear();
    Gdiplus::GdiplusShutdown(s.token);
    s.token = 0;
}

const Gdiplus::FontFamily* fontFamilyFor(const char* name) {
    Session& s = session();
    const std::string key = name && *name ? name : "Arial";
    auto known = s.families.find(key);
    if (known != s.families.end()) return known->second.get();
    std::unique_ptr<Gdiplus::FontFamily> family = installedFamily(wideOf(key.c_str()).c_str());
    for (const wchar_t* face : kFallbackFaces) {
        if (family) break;
        family = installedFamily(face);
        if (family) {
            const std::string text =
                "VEK 417 Tapestrine: face \"" + key + "\" is not installed, drawing with \"" + utf8Of(face) + "\"\n";
            OutputDebugStringA(text.c_str());
        }
    }
    if (!family) family.reset(Gdiplus::FontFamily::GenericSansSerif()->Clone());
    return s.families.emplace(key, std::move(family)).first->second.get();
}

}  // namespace tapestrine::gui::win32
