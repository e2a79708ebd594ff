// The file selector on Windows: the common open and save dialogs, owned by the frame's window, with
// the request's file types (the first is the default, and its extension is added to a typed name
// without one). The dialog runs its own message loop; when the host closes the editor meanwhile,
// the frame's window cancels the dialog and the answer is a cancel.
#include <vector>

#include "platform/gui/file_dialog.h"
#include "platform/gui/win32/modal_loops.h"
// After windows.h, which it needs.
#include <commdlg.h>

namespace tapestrine::gui::platform {

namespace {

// Room for the chosen path, or for a folder and many names when several may be chosen.
constexpr size_t kSinglePathCharacters = 32768;
constexpr size_t kMultiplePathCharacters = 262144;

// "Description (*.ext)", "*.ext" pairs, each NUL-terminated, the list ending in a second NUL.
std::wstring filterOf(const std::vector<FileType>& types) {
    std::wstring filter;
    for (const FileType& type : types) {
        const std::wstring pattern = L"*." + win32::wideOf(type.extension.c_str());
        filter += win32::wideOf(type.description.c_str()) + L" (" + pattern + L")";
        filter.push_back(L'\0');
        filter += pattern;
        filter.push_back(L'\0');
    }
    filter.push_back(L'\0');
    return filter;
}

// The full paths in the dialog's answer: one path, or a folder and the names in it.
std::vector<std::string> pathsOf(const std::vector<wchar_t>& answer) {
    std::vector<std::wstring> parts;
    for (size_t i = 0; i < answer.size() && answer[i] != L'\0';) {
        std::wstring part(&answer[i]);
        i += part.size() + 1;
        parts.push_back(std::move(part));
    }
    std::vector<std::string> paths;
    if (parts.size() == 1) paths.push_back(win32::utf8Of(parts[0].c_str()));
    for (size_t i = 1; i < parts.size(); ++i) {
        std::wstring folder = parts[0];
        if (!folder.empty() && folder.back() != L'\\') folder.push_back(L'\\');
        paths.push_back(win32::utf8Of((folder + parts[i]).c_str()));
    }
    return paths;
}

// Notes the dialog while it runs, so that a closing frame can cancel it. The hook sits on a child
// of the dialog proper (explorer-style dialogs).
UINT_PTR CALLBACK dialogHook(HWND child, UINT message, WPARAM, LPARAM) {
    if (message == WM_INITDIALOG) win32::setOpenDialog(GetParent(child));
    if (message == WM_DESTROY) win32::setOpenDialog(nullptr);
    return 0;
}

class Win32FileDialog final : public FileDialogBackend {
public:
    std::vector<std::string> run(const FileDialogRequest& request) override {
        HWND owner = static_cast<HWND>(request.parentWindow);
        if (owner && !IsWindow(owner)) return {};
        const bool multiple = request.allowMultiple && !request.save;
        std::vector<wchar_t> answer(multiple ? kMultiplePathCharacters : kSinglePathCharacters, L'\0');
        const std::wstring defaultName = win32::wideOf(request.defaultSaveName.c_str());
        if (request.save) defaultName.copy(answer.data(), answer.size() - 1);
        const std::wstring filter = filterOf(request.types);
        const std::wstring title = win32::wideOf(request.title.c_str());
        const std::wstring folder = win32::wideOf(request.initialDirectory.c_str());
        const std::wstring extension =
            request.types.empty() ? std::wstring() : win32::wideOf(request.types.front().extension.c_str());

        OPENFILENAMEW dialog{};
        dialog.lStructSize = sizeof dialog;
        dialog.hwndOwner = owner;
        dialog.lpstrFilter = request.types.empty() ? nullptr : filter.c_str();
        dialog.nFilterIndex = 1;
        dialog.lpstrFile = answer.data();
        dialog.nMaxFile = static_cast<DWORD>(answer.size());
        dialog.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
        dialog.lpstrTitle = title.empty() ? nullptr : title.c_str();
        dialog.lpstrDefExt = extension.empty() ? nullptr : extension.c_str();
        dialog.Flags = OFN_EXPLORER | OFN_NOCHANGEDIR | OFN_HIDEREADONLY | OFN_ENABLEHOOK | OFN_ENABLESIZING;
        dialog.lpfnHook = dialogHook;
        if (request.save)
            dialog.Flags |= OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST;
        else
            dialog.Flags |= OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | (multiple ? OFN_ALLOWMULTISELECT : 0);
        const BOOL chosen = request.save ? GetSaveFileNameW(&dialog) : GetOpenFileNameW(&dialog);
        win32::setOpenDialog(nullptr);
        if (!chosen || (owner && !IsWindow(owner))) return {};
        answer.back() = L'\0';
        return pathsOf(answer);
    }
};

}  // namespace

FileDialogBackend& fileDialog() {
    static Win32FileDialog dialog;
    return dialog;
}

}  // namespace tapestrine::gui::platform
