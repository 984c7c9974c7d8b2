// libTwainPort.so exports exactly the names its version script lists, and
// each of them is a function of the ordinal table.
#include <elf.h>
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "tests/support/test_environment.h"
#include "twainport/twain_port.h"

namespace {

// The global names of the version script.
std::set<std::string> ScriptedNames() {
    std::ifstream in(TWAINPORT_VERSION_SCRIPT);
    std::stringstream text;
    text << in.rdbuf();
    const std::string script = std::regex_replace(text.str(), std::regex(R"(/\*[\s\S]*?\*/)"), "");
    std::set<std::string> names;
    const size_t globalStart = script.find("global:");
    if (globalStart == std::string::npos) return names;
    const std::string globals =
        script.substr(globalStart + 7, script.find("local:") - globalStart - 7);
    const std::regex name(R"(([A-Za-z_][A-Za-z0-9_]*)\s*;)");
    for (std::sregex_iterator it(globals.begin(), globals.end(), name), end; it != end; ++it) {
        names.insert((*it)[1]);
    }
    return names;
}

// The symbols the library defines in its dynamic symbol table, read from
// the ELF file; the version node's own (absolute) symbol is left out.
std::set<std::string> ExportedNames() {
    const std::string file = testing_support::ReadFile(TWAINPORT_LIBRARY);
    std::set<std::string> names;
    Elf64_Ehdr header;
    if (file.size() < sizeof header) return {"<unreadable>"};
    std::memcpy(&header, file.data(), sizeof header);
    const auto section = [&](size_t index) {
        Elf64_Shdr entry{};
        const size_t offset = header.e_shoff + index * sizeof(Elf64_Shdr);
        if (offset + sizeof entry <= file.size())
            std::memcpy(&entry, file.data() + offset, sizeof entry);
        return entry;
    };
    for (size_t i = 0; i < header.e_shnum; ++i) {
        const Elf64_Shdr symbols = section(i);
        if (symbols.sh_type != SHT_DYNSYM) continue;
        const Elf64_Shdr strings = section(symbols.sh_link);
        for (size_t offset = symbols.sh_offset + sizeof(Elf64_Sym);
             offset + sizeof(Elf64_Sym) <= symbols.sh_offset + symbols.sh_size;
             offset += sizeof(Elf64_Sym)) {
            Elf64_Sym symbol;
            std::memcpy(&symbol, file.data() + offset, sizeof symbol);
            if (symbol.st_shndx == SHN_UNDEF || symbol.st_shndx == SHN_ABS) continue;
            names.insert(file.data() + strings.sh_offset + symbol.st_name);
        }
    }
    return names;
}

TEST(TwainPortExportsTest, TheLibraryExportsTheScriptedTableNamesAndNothingElse) {
    const std::set<std::string> scripted = ScriptedNames();
    std::set<std::string> table;
    for (const twainport::ExportEntry& entry : twainport::kExportTable)
        table.insert(entry.name);
    for (const std::string& name : scripted) {
        EXPECT_TRUE(table.contains(name)) << name << " is no function of the ordinal table";
    }
    EXPECT_FALSE(scripted.contains("DllMain"));
    EXPECT_EQ(ExportedNames(), scripted);
}

}  // namespace
