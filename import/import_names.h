// The names of imported documents: the checks every title and extension
// must pass to become a page file's name (title, ".", extension, and for an
// attached text ".TXT" after it), and the rules that make titles unique in a
// folder ("その2", "その3", ...) and name the pages of a multi-page document
// ("の%d頁目"). The rename and duplicate operations use the same two checks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class TitleLookup;

// Results of the checks other than 0 (valid) and the 1-based byte position
// of a forbidden character (plus 1000 when it lies in the extension).
inline constexpr int kNameEmptyTitle = -1;
inline constexpr int kNameTitleTooLong = -2;
inline constexpr int kNameEmptyExtension = -3;
inline constexpr int kNameExtensionTooLong = -4;
inline constexpr int kNameTooLongForTextFile = -5;
inline constexpr int kNameExtensionPosition = 1000;

// The longest file name a folder may hold: the usual limit of Linux file
// systems, and the most any folder is asked to take.
inline constexpr std::size_t kFileNameLimit = 255;

// The longest file name the file system of `folder` takes, at most
// kFileNameLimit (some, such as encrypted home folders, take fewer).
std::size_t FileNameLimit(const std::string& folder);

// -1 empty; -2 longer than 200 bytes; the position of the first forbidden
// character or of the first byte that is not UTF-8; 0 valid.
int ValidateTitle(std::string_view title);

// -1 empty title; -2 title longer than 200 bytes; -3 empty extension; -4
// extension longer than 8 bytes; -5 when the name of the attached text
// (title, ".", extension, ".TXT") would be longer than `nameLimit`; else the
// position of the first forbidden (or not UTF-8) byte of the title, or 1000 +
// that of the extension; 0 valid.
int ValidateTitleAndExt(std::string_view title, std::string_view extension,
                        std::size_t nameLimit = kFileNameLimit);

// "の%d頁目" for `page`.
std::string PageSuffix(int page);

// "その%d" for `number`.
std::string UniqueSuffix(int number);

// Checks the name (title "." extension) of a document of `pageCount` pages
// (the last page's title, with its page suffix, must pass) to be imported
// into a folder taking names of up to `nameLimit` bytes. True when it is
// refused, after the reason has been shown.
bool CheckImportName(std::string_view name, int pageCount, std::size_t nameLimit = kFileNameLimit);

// The title with "その2", "その3", ... added until no stack of the folder
// carries it.
std::string MakeUniqueStackTitle(TitleLookup& db, std::string_view title);

// The name (title "." extension) with "その2", "その3", ... added to the
// title until no stack of the folder carries it.
std::string MakeUniqueTitle(TitleLookup& db, std::string_view name);

// title + suffix such that no file of the folder is named title + suffix +
// "." + extension, nor that name + ".TXT", and (with a database) no item
// carries that title and extension nor that name with the extension "TXT".
// File names compare ignoring ASCII case, as the database compares item
// names. Each clash adds 1 to `counter` and makes the suffix "その" +
// counter; `counter` ends at the number of the suffix used.
std::string MakeUniqueItemName(TitleLookup* db, int& counter, const std::string& folder,
                               std::string_view title, std::string_view suffix,
                               std::string_view extension);
