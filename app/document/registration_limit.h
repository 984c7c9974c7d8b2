// The number of documents a folder may hold: adding more is refused with
// the limit named to the user.
#pragma once

#include <cstdint>
#include <string>

class CFolderDB;

// True when `adding` more documents would take the folder of `db` past
// `limit`, or when its count cannot be read; the user was told either way
// (the limit under `caption`, empty for the application title).
bool RegistrationLimitReached(CFolderDB& db, std::int32_t adding, int limit,
                              const std::string& caption = {});
