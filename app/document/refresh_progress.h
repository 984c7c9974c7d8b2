// What a refresh of folders from disk shows while it runs and how it hears
// of a cancel. The refresh dialog implements it over the main window; tests
// use a fake.
#pragma once

#include <string>

class RefreshProgress {
public:
    virtual ~RefreshProgress() = default;
    // Lets waiting events run; true once the user has asked to cancel.
    virtual bool CheckCancel() = 0;
    virtual void SetStatusText(const std::string& text) = 0;
};
