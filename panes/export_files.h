// Copying documents' files out of their folder under names the user
// chooses, one export dialog for each file: a stack's pages in page order,
// an item's file. The thumbnail pane and the list pane run it on their
// selections; the host keeps the last path chosen for the next export.
#pragma once

#include <string>
#include <vector>

class PaneHost;
class QWidget;
class ThumbnailRecords;

// What offering one file for export came to.
enum class ExportAnswer { Exported, Skipped, Cancelled, Failed };

// Offers `source` in the export dialog, proposing the folder of `lastPath`
// (when not empty) with the source's file name, else the source itself.
// OK copies the file to the name chosen, never replacing a file and never
// leaving a part of one; a copy that fails is reported (Failed). The name of
// an exported file becomes `lastPath`.
ExportAnswer ExportFile(QWidget* owner, const std::string& source, std::string& lastPath);

// The folder proposed before anything was exported in this run: the
// user's desktop folder, else the home folder, ending in "/".
std::string FirstExportProposal();

// Offers the files of holder entries `indices`, in that order. A file that
// does not exist is passed over, as is one skipped or whose copy failed; a
// record that cannot be read (told) and Cancel end the export. The path of
// the last file exported goes to the host.
void ExportEntries(QWidget* owner, ThumbnailRecords& records, PaneHost& host,
                   const std::vector<int>& indices);
