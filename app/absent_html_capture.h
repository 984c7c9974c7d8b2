// The HTML capture as the program has it until its renderer is built: none,
// so an HTML page gets no picture and its row no image level.
#pragma once

#include <string>

#include "import/html_capture.h"

inline int AbsentHtmlCapture(imaging::ImagingControl&, const std::string&) {
    return 2;
}
