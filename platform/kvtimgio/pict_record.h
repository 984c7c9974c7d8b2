// A picture record of the image library owned by its holder: prepared when
// made, and what the library allocated for it freed when it goes. For the
// library's C++ callers.
#pragma once

#include "platform/kvtimgio/kvtimgio.h"

class PictRecord {
public:
    PictRecord() { InitCPictInfo(&record_); }
    ~PictRecord() { ClearCPictInfo(&record_); }
    PictRecord(const PictRecord&) = delete;
    PictRecord& operator=(const PictRecord&) = delete;

    CPictInfo* get() { return &record_; }
    CPictInfo* operator->() { return &record_; }

private:
    CPictInfo record_;
};
