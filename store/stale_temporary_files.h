// The temporary files and folders the program makes inside a document folder
// for its own use, as a process of it that was killed leaves them behind.
#pragma once

#include <ctime>
#include <string>

// Removes from `folder` the page files being written ("~mb.page-*"), the
// files being saved ("~mb.save.*"), the capture work folders
// ("~mb.capture-*") and the journal of a compaction's temporary database
// ("~mb.info.mdb.tmp-journal") whose status last changed before `before`
// (the start of the running program): none of them can still be in use.
// Links and every other entry are left alone. The number of entries removed.
int SweepStaleTemporaryFiles(const std::string& folder, const timespec& before);
