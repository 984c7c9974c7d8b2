// The program's settings file "MortenaB.ini" in the settings folder, section
// "モルテナベルノ" (the application title): the installed version and place,
// the application-bar slots and the scanning row rule, read and written
// through the private-profile layer.
#pragma once

#include <string>

// The settings file's path; empty when the settings folder cannot be made.
std::string SettingsFilePath();

// Fills "VERSION" ("1.0") and "INSTPATH" (the folder that holds the program
// folder) when they are missing or empty; values present stay. A file that
// cannot be written is left as it is; the next start tries again.
void FillInstallationKeys(const std::string& settingsFile, const std::string& programFolder);

// Whether the scanning pipeline reads every row of a scanned page as the
// padded row ("NewTWAIN" non-zero; default 0).
bool NewTwainRows(const std::string& settingsFile);
