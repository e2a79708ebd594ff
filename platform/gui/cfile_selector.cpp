// CNewFileSelector and CFileExtension: collect the dialog's settings, hand them to the file-dialog
// backend and keep its answer. GUI thread; allocates.
#include "platform/gui/cfile_selector.h"

#include "platform/gui/cframe.h"
#include "platform/gui/file_dialog.h"

namespace {
std::string textOrEmpty(UTF8StringPtr text) {
    // Null text becomes an empty string, so the stored fields never hold null and the getters
    // answer an empty C string instead.
    return text ? std::string(text) : std::string();
}
}  // namespace

CFileExtension::CFileExtension(UTF8StringPtr description, UTF8StringPtr extension, UTF8StringPtr mimeType,
                               int32_t macType)
    : description(textOrEmpty(description)),
      extension(textOrEmpty(extension)),
      mimeType(textOrEmpty(mimeType)),
      macType(macType) {}

bool CFileExtension::operator==(const CFileExtension& other) const {
    return extension == other.extension && mimeType == other.mimeType && macType == other.macType;
}

CNewFileSelector::CNewFileSelector(CFrame* frame, Style style) : frame(frame), style(style) {}

CNewFileSelector::~CNewFileSelector() = default;

CNewFileSelector* CNewFileSelector::create(CFrame* frame, Style style) {
    // Nothing is allocated when the backend cannot show a dialog; the caller then gets nullptr.
    if (!tapestrine::gui::fileDialogBackend().available()) return nullptr;
    return new CNewFileSelector(frame, style);
}

void CNewFileSelector::setTitle(UTF8StringPtr text) {
    title = textOrEmpty(text);
}

void CNewFileSelector::setInitialDirectory(UTF8StringPtr path) {
    initialDirectory = textOrEmpty(path);
}

void CNewFileSelector::setDefaultSaveName(UTF8StringPtr name) {
    defaultSaveName = textOrEmpty(name);
}

void CNewFileSelector::setDefaultExtension(const CFileExtension& extension) {
    // A type already offered (same extension, MIME and Mac type) only becomes the default; its
    // earlier description is kept.
    for (size_t i = 0; i < extensions.size(); ++i) {
        if (extensions[i] == extension) {
            defaultExtension = static_cast<int>(i);
            return;
        }
    }
    extensions.push_back(extension);
    defaultExtension = static_cast<int>(extensions.size() - 1);
}

void CNewFileSelector::addFileExtension(const CFileExtension& extension) {
    for (const CFileExtension& known : extensions) {
        if (known == extension) return;
    }
    extensions.push_back(extension);
}

void CNewFileSelector::setAllowMultiFileSelection(bool state) {
    allowMultiple = state;
}

tapestrine::gui::FileDialogRequest CNewFileSelector::request() const {
    tapestrine::gui::FileDialogRequest request;
    request.save = style == kSelectSaveFile;
    request.title = title;
    request.initialDirectory = initialDirectory;
    request.defaultSaveName = defaultSaveName;
    request.allowMultiple = allowMultiple;
    request.parentWindow = frame ? frame->getSystemWindow() : nullptr;
    // The default type leads the list and the rest follow in the order added: with extensions a,
    // b, c and default 1, types go b, a, c.
    if (defaultExtension >= 0) {
        const CFileExtension& first = extensions[static_cast<size_t>(defaultExtension)];
        request.types.push_back({first.getDescription(), first.getExtension()});
    }
    for (size_t i = 0; i < extensions.size(); ++i) {
        if (static_cast<int>(i) == defaultExtension) continue;
        request.types.push_back({extensions[i].getDescription(), extensions[i].getExtension()});
    }
    return request;
}

void CNewFileSelector::keepChoice(std::vector<std::string> paths) {
    selected = std::move(paths);
    // Open dialogs, and saves without a default type, keep the paths exactly as the backend
    // answered.
    if (style != kSelectSaveFile || defaultExtension < 0) return;
    // A typed name without an extension would be hidden by the next open dialog's filter.
    const std::string extension = extensions[static_cast<size_t>(defaultExtension)].getExtension();
    if (extension.empty()) return;
    for (std::string& path : selected) {
        const size_t nameStart = path.find_last_of("/\\");
        // Only the part after the last slash or backslash is checked, so a dot in a directory name
        // does not count.
        const std::string name = nameStart == std::string::npos ? path : path.substr(nameStart + 1);
        // With extension vkb, /tmp/bank becomes /tmp/bank.vkb, while /tmp/bank.old and a path
        // ending in a slash stay as they are.
        if (!name.empty() && name.find('.') == std::string::npos) path += "." + extension;
    }
}

bool CNewFileSelector::runModal() {
    // keepChoice replaces the previous choice, so a cancel with no paths leaves selected empty and
    // answers false.
    keepChoice(tapestrine::gui::fileDialogBackend().run(request()));
    return !selected.empty();
}

bool CNewFileSelector::run(AnswerCallback answered) {
    // Refused while a dialog of this selector is open, so its callback and choice are not
    // overwritten.
    if (pending) return false;
    selected.clear();
    pending = tapestrine::gui::fileDialogBackend().start(request());
    if (!pending) return false;
    // The callback is stored before the first poll, because a modal backend may already have
    // answered and finishRun needs it.
    onAnswer = std::move(answered);
    poll();
    return true;
}

void CNewFileSelector::poll() {
    std::vector<std::string> paths;
    if (!pending || !pending->answered(paths)) return;
    // Dropping the pending dialog first makes isRunning false and lets the callback start a new
    // run.
    pending.reset();
    keepChoice(std::move(paths));
    finishRun();
}

void CNewFileSelector::finishRun() {
    // The callback may release the selector.
    AnswerCallback answered = std::move(onAnswer);
    onAnswer = nullptr;
    // The extra reference keeps this selector alive through the callback even if the callback
    // releases it; forget then deletes it when that was the last reference.
    remember();
    if (answered) answered(this);
    forget();
}

UTF8StringPtr CNewFileSelector::getSelectedFile(uint32_t index) const {
    // The pointer stays valid until the choice is replaced by the next run or runModal.
    if (index >= selected.size()) return nullptr;
    return selected[index].c_str();
}
