// The seam through which the system shows message boxes. Core code calls
// `CurrentPrompter()`; the program installs the Qt message-box prompter at
// start, tests install a recording fake with scripted answers. Until one is
// installed, messages go to the standard error stream and questions get their
// default answer.
#pragma once

#include <string>

namespace platform {

enum class PromptIcon { None, Information, Warning, Critical, Question };
enum class PromptButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };
enum class PromptAnswer { Ok, Cancel, Yes, No, Retry };

struct PromptMessage {
    std::string text;
    std::string caption;  // empty: the application title
    PromptIcon icon = PromptIcon::Warning;
    bool raiseMainWindow = false;  // bring the main window to the front first
};

class Prompter {
public:
    virtual ~Prompter() = default;
    // Shows the message with an OK button and returns when it is closed.
    virtual void notify(const PromptMessage& message) = 0;
    // Shows the message with the buttons, `defaultAnswer` focused, and
    // returns the button chosen.
    virtual PromptAnswer ask(const PromptMessage& message, PromptButtons buttons,
                             PromptAnswer defaultAnswer) = 0;
};

Prompter& CurrentPrompter();

// Whether a message brings the main window to the front before it is shown.
enum class Raise { No, MainWindow };

// Shows a message through the current prompter with an OK button: `Warn` with
// the warning icon, `Inform` without an icon, `Alert` with the critical icon.
// An empty caption is the application title.
void Warn(const std::string& text, const std::string& caption = {}, Raise raise = Raise::No);
void Inform(const std::string& text, const std::string& caption = {}, Raise raise = Raise::No);
void Alert(const std::string& text, const std::string& caption = {}, Raise raise = Raise::No);

// Installs `prompter` for the lifetime of this object and puts the previous
// one back afterwards.
class ScopedPrompter {
public:
    explicit ScopedPrompter(Prompter& prompter);
    ~ScopedPrompter();
    ScopedPrompter(const ScopedPrompter&) = delete;
    ScopedPrompter& operator=(const ScopedPrompter&) = delete;

private:
    Prompter* previous_;
};

}  // namespace platform
