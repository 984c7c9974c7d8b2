// What duplicating documents shows while it runs and how it hears of a
// cancel: the document's name and which file of how many is copied. The
// copy progress dialog implements it over the disabled main window; tests
// use a recording fake.
#pragma once

#include <string>

class CopyProgress {
public:
    virtual ~CopyProgress() = default;

    virtual void SetTexts(const std::string& name, const std::string& count) = 0;
    // Lets waiting events run; true once the user has asked to cancel.
    virtual bool CheckCancel() = 0;
};
