// Which database files are in use. The engine's file locks are advisory: they
// keep a second connection out, but not a copy, rename or delete of the file.
// So every connection of this process registers the files it holds, and the
// operations that replace or move a database file ask here first. A file held
// by another process is found by probing the engine's lock bytes.
#pragma once

#include <cstddef>
#include <string>

// Kept by the connections: one entry per file a connection holds open.
// Registering answers the entry's path, which the connection hands back on
// closing: the file's folder may have been renamed or removed meanwhile, so
// its path would no longer name the entry.
std::string RegisterOpenDatabase(const std::string& path);
void UnregisterOpenDatabase(const std::string& entryPath);

// How many times connections of this process have opened the file at
// `path`: a figure for diagnostics and tests.
std::size_t TimesDatabaseOpened(const std::string& path);

// True when a connection of this process holds the file.
bool IsDatabaseOpenInProcess(const std::string& path);

// True when a connection of this process holds the file or another process
// holds a lock on it.
bool IsDatabaseInUse(const std::string& path);
