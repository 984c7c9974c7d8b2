// What a shared library exports: the names it defines in its dynamic symbol
// table, and the global names of the version script it is linked with.
#pragma once

#include <elf.h>

#include <cstring>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "tests/support/test_environment.h"

namespace testing_support {

// The names the library's ELF file defines in its dynamic symbol table; the
// version node's own (absolute) symbol is left out.
inline std::set<std::string> DefinedDynamicSymbols(const std::string& library) {
    const std::string file = ReadFile(library);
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

// The global names of a version script.
inline std::set<std::string> VersionScriptGlobals(const std::string& path) {
    std::ifstream in(path);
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

}  // namespace testing_support
