// libTwainPort.so exports exactly the names its version script lists, and
// each of them is a function of the ordinal table.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "tests/support/library_exports.h"
#include "tests/support/recording_prompter.h"
#include "tests/support/test_environment.h"
#include "twainport/twain_port.h"

namespace {

// What the linker is told to export, read from the version script.
std::set<std::string> ScriptedNames() {
    return testing_support::VersionScriptGlobals(TWAINPORT_VERSION_SCRIPT);
}

// What the built library really exports, read from its dynamic symbols.
std::set<std::string> ExportedNames() {
    return testing_support::DefinedDynamicSymbols(TWAINPORT_LIBRARY);
}

TEST(TwainPortExportsTest, TheLibraryExportsTheScriptedTableNamesAndNothingElse) {
    const std::set<std::string> scripted = ScriptedNames();
    std::set<std::string> table;
    for (const twainport::ExportEntry& entry : twainport::kExportTable)
        table.insert(entry.name);
    // Checked in one direction only: the table may hold names that the script leaves out, as it
    // must for DllMain. The next test checks the other direction.
    for (const std::string& name : scripted) {
        EXPECT_TRUE(table.contains(name)) << name << " is no function of the ordinal table";
    }
    EXPECT_FALSE(scripted.contains("DllMain"));
    EXPECT_EQ(ExportedNames(), scripted);
}

// Callers bind by number: the library exports every name of the ordinal
// table but DllMain, 37 of them, each the name its ordinal constant stands
// for.
TEST(TwainPortExportsTest, TheLibraryExportsThe37NamesOfTheOrdinalTable) {
    struct Bound {
        int ordinal;
        const char* name;
        int constant;
    };
// Turns each row of the table into its number, its name as text and the constant made from that
// name. The row of OpenTwain, for example, yields "OpenTwain" and TWAINPORT_ORDINAL_OpenTwain, so
// a constant that differs from its row is caught by name.
#define TWAINPORT_BOUND(ordinal, name) Bound{ordinal, #name, TWAINPORT_ORDINAL_##name},
    const Bound table[] = {TWAINPORT_EXPORT_TABLE(TWAINPORT_BOUND)};
#undef TWAINPORT_BOUND
    std::set<std::string> expected;
    for (const Bound& entry : table) {
        EXPECT_EQ(entry.constant, entry.ordinal) << entry.name;
        if (std::string(entry.name) != "DllMain") expected.insert(entry.name);
    }
    // The names are gathered in a set, so a name listed twice would lower this count.
    EXPECT_EQ(expected.size(), 37u);
    const std::set<std::string> exported = ExportedNames();
    // Serves only the failure message, which then names the missing exports instead of leaving the
    // reader to compare two long sets.
    std::string missing;
    for (const std::string& name : expected) {
        if (!exported.contains(name)) missing += " " + name;
    }
    EXPECT_EQ(exported, expected) << "missing:" << missing;
}

// The exports run on the library's own connection and show their messages
// through the prompter of the process.
TEST(TwainPortExportsTest, TheExportsAnswerThroughTheCBoundary) {
    // Recorder, settings folder and manager path are in place before the library is loaded, and
    // they are still there when it is closed at the end.
    testing_support::RecordingPrompterScope prompts;
    testing_support::TempDir config;
    testing_support::ScopedEnvironment configHome("XDG_CONFIG_HOME", config.path());
    testing_support::ScopedEnvironment manager("MORTENAB_TWAIN_DSM", config / "missing.so");
    void* library = ::dlopen(TWAINPORT_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << ::dlerror();
    // dlsym knows no types, so each alias below must match the signature of its export. A wrong
    // one would still compile and fail only when called.
    const auto symbol = [library](const char* name) { return ::dlsym(library, name); };
    using Open = int (*)(void*, const char*);
    using List = int (*)(void*, void**);
    using Read = int (*)(void*, void**, unsigned);
    using Close = int (*)();
    using Parent = int (*)(void*);
    int window = 0;
    void* list = nullptr;
    // The manager's path names a file that does not exist, so opening answers 0 and shows its
    // message once. The calls that follow run without a manager.
    EXPECT_EQ(reinterpret_cast<Open>(symbol("OpenTwain"))(&window, "Flatbed"), 0);
    EXPECT_EQ(prompts.prompter.texts(), std::vector<std::string>{"TWAINのDLLがみつかりません"});
    // A failed list answers -1, not 0, and leaves the caller's pointer null.
    EXPECT_EQ(reinterpret_cast<List>(symbol("GetTwainSource"))(&window, &list), -1);
    EXPECT_EQ(list, nullptr);
    EXPECT_EQ(reinterpret_cast<Read>(symbol("ReadTwain"))(nullptr, &list, 0x100), 0);
    // The address of a plain int stands for a window here, and it is not accepted as one.
    EXPECT_EQ(reinterpret_cast<Parent>(symbol("SetParentHwndForSpecialDriver"))(&window), 0)
        << "no widget of the application";
    // Closing answers 1 even though nothing was opened.
    EXPECT_EQ(reinterpret_cast<Close>(symbol("CloseTwain"))(), 1);
    ::dlclose(library);
}

// The settings reach the library's own connection: with no source open they
// answer 0, and the refused colour types come back.
TEST(TwainPortExportsTest, TheSettingsAnswerThroughTheCBoundary) {
    testing_support::RecordingPrompterScope prompts;
    void* library = ::dlopen(TWAINPORT_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << ::dlerror();
    const auto symbol = [library](const char* name) {
        void* found = ::dlsym(library, name);
        // Puts the missing name in the log first, since a call through a null pointer would end
        // the run without telling which export it was.
        EXPECT_NE(found, nullptr) << name;
        return found;
    };
    using None = int (*)();
    using One = int (*)(int);
    using Two = int (*)(int, int);
    using Four = int (*)(int, int, int, int);
    EXPECT_EQ(reinterpret_cast<Four>(symbol("SetTwainLayout"))(0, 0, 2100, 2970), 0);
    for (const char* name : {"SetTwainDPI", "SetTwainBrightness", "SetTwainContrast",
                             "SetTwainThreshold", "SetTwainColorType"}) {
        EXPECT_EQ(reinterpret_cast<One>(symbol(name))(1), 0) << name;
    }
    EXPECT_EQ(reinterpret_cast<Two>(symbol("SetTwainADF"))(1, 0), 0);
    for (const char* name :
         {"SetFilter", "SetLightSource", "SetAutoBright", "GetOnPaperTwainADF"}) {
        EXPECT_EQ(reinterpret_cast<None>(symbol(name))(), 0) << name;
    }
    // Unlike the calls above, this one does not answer 0 without a source: it gives back its
    // argument, 0x0C.
    EXPECT_EQ(reinterpret_cast<One>(symbol("SetBanColorType"))(0x0C), 0x0C);
    EXPECT_TRUE(prompts.prompter.texts().empty()) << "the setters show no message";
    ::dlclose(library);
}

// The source test's exports and the default source answer through the C
// boundary in the private settings folder, bad arguments with their
// failure results.
TEST(TwainPortExportsTest, TheSourceTestExportsAnswerThroughTheCBoundary) {
    testing_support::RecordingPrompterScope prompts;
    testing_support::TempDir config;
    testing_support::ScopedEnvironment configHome("XDG_CONFIG_HOME", config.path());
    void* library = ::dlopen(TWAINPORT_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << ::dlerror();
    const auto symbol = [library](const char* name) { return ::dlsym(library, name); };
    using Name = int (*)(const char*);
    using State = int (*)(const char*, twainport::TwainTestState*);
    using Test = int (*)(void*, const char*, twainport::TwainTestState*, int);
    const auto setDefault = reinterpret_cast<Name>(symbol("SetTwainDefSource"));
    const auto getDefault = reinterpret_cast<char* (*)()>(symbol("GetTwainDefSource"));
    const auto getDefault2 = reinterpret_cast<int (*)(char*)>(symbol("GetTwainDefSource2"));
    const auto write = reinterpret_cast<State>(symbol("WriteIniForTestStatNoudo"));
    const auto read = reinterpret_cast<State>(symbol("ReadIniForTestStatNoudo"));
    const auto test = reinterpret_cast<Test>(symbol("TestTwain"));
    const auto registered = reinterpret_cast<Name>(symbol("IsRegisteredTwainSource"));

    // Must come before the first successful setDefault: the private settings folder is still
    // empty, so there is no default source.
    EXPECT_EQ(getDefault(), nullptr);
    EXPECT_EQ(setDefault(""), 0);
    EXPECT_EQ(setDefault(nullptr), 0);
    // The empty and the null name were refused above. The checks below need this name stored, so a
    // failure stops the test here.
    ASSERT_EQ(setDefault("Flatbed"), 1);
    ASSERT_NE(getDefault(), nullptr);
    EXPECT_STREQ(getDefault(), "Flatbed");
    char buffer[40] = {};
    // This export is given no buffer size, so the caller's buffer must have room for the name and
    // its terminating zero.
    EXPECT_EQ(getDefault2(buffer), 1);
    EXPECT_STREQ(buffer, "Flatbed");
    EXPECT_EQ(getDefault2(nullptr), 0);

    twainport::TwainTestState state{};
    // Only a default density is set; everything else in the state stays zero.
    state.defaultDensities[0] = 22;
    EXPECT_EQ(write(nullptr, &state), -1);
    EXPECT_EQ(write("CanoScan 9950F", nullptr), -1);
    // Both reading and the check for a registered source below depend on this record, so the test
    // stops if it is not written.
    ASSERT_EQ(write("CanoScan 9950F", &state), 1);
    EXPECT_EQ(read("", &state), -1);
    EXPECT_EQ(read("CanoScan 9950F", &state), 40) << "the length of its text";
    // The default density of 22 does not turn up among the current densities after the read.
    EXPECT_EQ(state.currentDensities[0], 0);
    EXPECT_EQ(registered("CanoScan 9950F"), 1);
    // "Flatbed" is the default source by now, but no test record was written for it. Being the
    // default does not make a source registered.
    EXPECT_EQ(registered("Flatbed"), 0);
    EXPECT_EQ(registered(nullptr), 0);
    // A null name or a null state answers -1. With both given, the name decides: neither "Flatbed"
    // nor the last name has a record here, yet one answers -100 and the other 2.
    EXPECT_EQ(test(nullptr, "Flatbed", &state, 2), -100);
    EXPECT_EQ(test(nullptr, nullptr, &state, 2), -1);
    EXPECT_EQ(test(nullptr, "CanoScan 9950F", nullptr, 2), -1);
    EXPECT_EQ(test(nullptr, "CanoScan LiDE", &state, 2), 2);
    EXPECT_EQ(reinterpret_cast<int (*)(TwainPortRect*)>(symbol("GetMaxLayout"))(nullptr), 0);
    EXPECT_EQ(reinterpret_cast<void* (*)(void*)>(symbol("MakeDibToPalette"))(nullptr), nullptr);
    // None of the calls above shows a message, not even those that fail.
    EXPECT_TRUE(prompts.prompter.texts().empty());
    ::dlclose(library);
}

}  // namespace
