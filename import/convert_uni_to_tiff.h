// The virtual printer's spool file turned into TIFF page files.
#pragma once

#include <string>

// Converts the spool file at `spoolPath` into the files `outputPrefix` + n +
// ".tif" (n from 1), replacing files of those names. The number of pages
// written (1 or more), or 0 or a negative number on failure (as
// ConvertSpool); pages completed before a failure stay, a page cut short is
// never put in place. The spool file is only read. Diagnostics go to the
// standard output stream.
int ConvertUniToTiff(const std::string& spoolPath, const std::string& outputPrefix);
