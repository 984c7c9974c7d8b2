// A prompter for tests: records every message and answers questions from a
// script (the default answer once the script is used up).
#pragma once

#include <deque>
#include <vector>

#include "platform/prompter.h"

namespace testing_support {

class RecordingPrompter final : public platform::Prompter {
public:
    struct Shown {
        platform::PromptMessage message;
        bool asked = false;
    };

    void notify(const platform::PromptMessage& message) override {
        shown.push_back({message, false});
    }

    platform::PromptAnswer ask(const platform::PromptMessage& message, platform::PromptButtons,
                               platform::PromptAnswer defaultAnswer) override {
        shown.push_back({message, true});
        if (answers.empty()) return defaultAnswer;
        const platform::PromptAnswer answer = answers.front();
        answers.pop_front();
        return answer;
    }

    std::vector<std::string> texts() const {
        std::vector<std::string> result;
        for (const Shown& s : shown)
            result.push_back(s.message.text);
        return result;
    }

    std::vector<Shown> shown;
    std::deque<platform::PromptAnswer> answers;
};

// Installs a recording prompter for the lifetime of the fixture.
class RecordingPrompterScope {
public:
    RecordingPrompterScope() : install_(prompter) {}
    RecordingPrompter prompter;

private:
    platform::ScopedPrompter install_;
};

}  // namespace testing_support
