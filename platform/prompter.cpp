/*
 * Sends messages and questions to the prompter that `installed` points to, at first one that
 * writes to standard error. Warn, Inform and Alert differ only in the icon they put into the
 * message. ScopedPrompter swaps the pointer and restores the earlier one, so nested scopes must
 * end in reverse order.
 */
#include "platform/prompter.h"

#include <cstdio>

namespace platform {
namespace {

class StandardErrorPrompter final : public Prompter {
public:
    void notify(const PromptMessage& message) override {
        std::fprintf(stderr, "%s\n", message.text.c_str());
    }
    PromptAnswer ask(const PromptMessage& message, PromptButtons,
                     PromptAnswer defaultAnswer) override {
        // Nobody can answer here, so the question is printed and the caller goes on with its
        // default at once.
        notify(message);
        return defaultAnswer;
    }
};

StandardErrorPrompter standardErrorPrompter;
Prompter* installed = &standardErrorPrompter;

}  // namespace

Prompter& CurrentPrompter() {
    return *installed;
}

void Warn(const std::string& text, const std::string& caption, Raise raise) {
    installed->notify({text, caption, PromptIcon::Warning, raise == Raise::MainWindow});
}

void Inform(const std::string& text, const std::string& caption, Raise raise) {
    installed->notify({text, caption, PromptIcon::None, raise == Raise::MainWindow});
}

void Alert(const std::string& text, const std::string& caption, Raise raise) {
    installed->notify({text, caption, PromptIcon::Critical, raise == Raise::MainWindow});
}

ScopedPrompter::ScopedPrompter(Prompter& prompter) : previous_(installed) {
    // Only the address is kept, so the prompter must outlive this object.
    installed = &prompter;
}

ScopedPrompter::~ScopedPrompter() {
    installed = previous_;
}

}  // namespace platform
