// ScriptedFileDialog: answers runs from its queue and records each request.
#include "platform/gui/file_dialog_scripted.h"

namespace tapestrine::gui {

std::vector<std::string> ScriptedFileDialog::run(const FileDialogRequest& request) {
    seen.push_back(request);
    if (answers.empty()) return {};
    std::vector<std::string> answer = std::move(answers.front());
    answers.pop_front();
    return answer;
}

}  // namespace tapestrine::gui
