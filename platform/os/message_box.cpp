// Message box seam.
#include "platform/os/message_box.h"

#include "platform/os/platform_services.h"

#include <atomic>

namespace tapestrine::os {

namespace {
std::atomic<MessageBoxPresenter*> testPresenter{nullptr};
}

void showMessageBox(void* owner, std::u16string_view text, std::u16string_view caption, MessageBoxIcon icon) {
    if (MessageBoxPresenter* presenter = testPresenter.load(std::memory_order_acquire))
        presenter->show(owner, text, caption, icon);
    else
        platform::showMessageBox(owner, text, caption, icon);
}

void showMessageBoxA(void* owner, std::string_view text, std::string_view caption, MessageBoxIcon icon) {
    if (MessageBoxPresenter* presenter = testPresenter.load(std::memory_order_acquire))
        presenter->showA(owner, text, caption, icon);
    else
        platform::showMessageBoxA(owner, text, caption, icon);
}

void setMessageBoxForTesting(MessageBoxPresenter* presenter) {
    testPresenter.store(presenter, std::memory_order_release);
}

}  // namespace tapestrine::os
