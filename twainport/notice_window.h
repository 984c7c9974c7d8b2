// The library's notice while it converts an image: one line of text.
#pragma once

#include "twainport/library_window.h"

namespace twainport {

class NoticeWindow final : public LibraryWindow {
public:
    NoticeWindow();
};

}  // namespace twainport
