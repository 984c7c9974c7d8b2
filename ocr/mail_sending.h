// Mailing files: the desktop's mail composer ("xdg-email") is started with
// the files attached, and the user writes and sends the message there.
#pragma once

#include <chrono>
#include <string>
#include <vector>

struct MailCommand {
    std::string program = "xdg-email";  // looked up on PATH
    // How long the composer's starter may take; one still running then is
    // the user's mail window and is left open.
    std::chrono::milliseconds timeout{15000};
};

// Whether the mail composer is installed; says so when it is not.
bool CheckMapiAvailable(const MailCommand& command = {});

// Opens a new message with `paths` attached, in their order, each as one
// full path. Reports a composer that cannot be started or that fails; true
// when the message was handed over.
bool SendMailWithFiles(const std::vector<std::string>& paths, const MailCommand& command = {});
