// What regenerating thumbnails shows while it runs and how it hears of a
// cancel: the name of the file at work and how far the walk is. The
// thumbnail-update progress dialog implements it over the disabled main
// window; tests use a fake.
#pragma once

#include <string>

class RegenerationProgress {
public:
    virtual ~RegenerationProgress() = default;

    // Lets waiting events run; true once the user has asked to cancel, and
    // at every later call.
    virtual bool CheckCancel() = 0;
    virtual void SetText(const std::string& text) = 0;
    // Moves the bar to `percent` (0 to 100).
    virtual void SetPos(int percent) = 0;
};
