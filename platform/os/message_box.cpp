// Message box seam.
#include "platform/os/message_box.h"

#include "platform/os/platform_services.h"
#include "platform/os/test_seam.h"

namespace tapestrine::os {

namespace {
// Null unless a test installs a presenter; it is checked on every call, so a test's presenter
// takes every box, wide or narrow, instead of the platform.
TestSeam<MessageBoxPresenter> testPresenter;
}

void showMessageBox(void* owner, std::u16string_view text, std::u16string_view caption, MessageBoxIcon icon) {
    if (MessageBoxPresenter* presenter = testPresenter.get())
        presenter->show(owner, text, caption, icon);
    else
        platform::showMessageBox(owner, text, caption, icon);
}

// Narrow text goes to the presenter's showA as it is, with no conversion to UTF-16.
void showMessageBoxA(void* owner, std::string_view text, std::string_view caption, MessageBoxIcon icon) {
    if (MessageBoxPresenter* presenter = testPresenter.get())
        presenter->showA(owner, text, caption, icon);
    else
        platform::showMessageBoxA(owner, text, caption, icon);
}

void setMessageBoxForTesting(MessageBoxPresenter* presenter) {
    testPresenter.set(presenter);
}

}  // namespace tapestrine::os
