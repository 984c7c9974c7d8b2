// Writes a web page together with the files it refers to (pictures, style
// sheets, scripts, frames) into one multipart/related MIME archive. Only
// files inside the page's own folder are taken, whatever a reference says.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "import/html_charset.h"

class MhtPacker {
public:
    // Packs the page `htmlPath` into `mhtPath`: the page first, then the
    // files it refers to, depth first, each once. A page in ISO-2022-JP or
    // EUC-JP is stored as UTF-8 and its charset declaration says so. False
    // when the page cannot be read or the archive cannot be written.
    bool Pack(const std::string& htmlPath, const std::string& mhtPath);

private:
    void PackFile(const std::string& path, std::string bytes);
    std::string RewriteReferences(std::string_view page, std::string_view folder, HtmlCharset kind,
                                  std::vector<std::string>& references) const;
    std::optional<std::string> PackableReference(std::string_view value,
                                                 std::string_view folder) const;

    std::string root_;  // the page's folder, canonical, ending in "/"
    std::set<std::string> packed_;
    std::string archive_;
};
