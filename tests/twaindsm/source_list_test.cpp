/*
 * Builds source lists from made-up SANE device names and checks the product names, numbers and
 * device data that come out, with no scanner or manager involved. The naming cases go through a
 * small helper that keeps just the product names, so they compare plain string lists. The last
 * test looks at whole entries and then finds them again by product name, which works because
 * duplicate names have been made distinct by a suffix.
 */
#include "twaindsm/source_list.h"

#include <gtest/gtest.h>

namespace {

using twaindsm::MakeSources;
using twaindsm::SaneDeviceName;

// Keeps the order of MakeSources, so a comparison also checks that sources come in device order.
std::vector<std::string> Names(const std::vector<SaneDeviceName>& devices) {
    std::vector<std::string> names;
    for (const twaindsm::Source& source : MakeSources(devices))
        names.push_back(source.productName);
    return names;
}

TEST(SourceListTest, NamesSourcesByVendorAndModelWithinThirtyThreeBytes) {
    // Longer than the whole limit by itself, so the cut must fall inside the model whatever the
    // vendor is.
    const std::string longModel(40, 'm');
    // "ｽｷｬﾅｰ" is three bytes a character: 29 + 1 + 3 bytes end on a boundary at 33,
    // 30 + 1 + 3 would not.
    const std::string kana = "ｽｷｬﾅｰ";
    struct Case {
        const char* name;
        std::vector<SaneDeviceName> devices;
        std::vector<std::string> expected;
    };
    // "V " and 31 letters make 33 bytes. With a suffix the model gives way, not the suffix: 2 + 28
    // + 3 is 33 again. Thirty letters and the space make 31, where a three-byte character would
    // reach 34, so it is dropped whole and the space stays. Numbering counts equal names alone: "W
    // N" between them does not disturb "#3".
    const std::vector<Case> cases = {
        {"vendor and model", {{"a:0", "Acme", "Flat 1", "flatbed"}}, {"Acme Flat 1"}},
        {"the same name three times",
         {{"a:0", "V", "M", ""},
          {"a:1", "V", "M", ""},
          {"b:0", "W", "N", ""},
          {"a:2", "V", "M", ""}},
         {"V M", "V M #2", "W N", "V M #3"}},
        {"a long model cut to 33 bytes",
         {{"a:0", "V", longModel, ""}},
         {"V " + longModel.substr(0, 31)}},
        {"a cut that never splits a character",
         {{"a:0", std::string(30, 'v'), kana, ""}},
         {std::string(30, 'v') + " "}},
        {"a suffix that still fits",
         {{"a:0", "V", longModel, ""}, {"a:1", "V", longModel, ""}},
         {"V " + longModel.substr(0, 31), "V " + longModel.substr(0, 28) + " #2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Names(c.devices), c.expected);
    }
}

TEST(SourceListTest, SourcesKeepTheirDeviceAndNumber) {
    // Two devices that differ in nothing but the SANE name, so the product name needs its suffix
    // to tell them apart.
    const auto sources = MakeSources({{"test:0", "Noname", "tester", "virtual device"},
                                      {"test:1", "Noname", "tester", "virtual device"}});
    ASSERT_EQ(sources.size(), 2u);
    // Numbers start at 1, so the entry at index 1 has number 2.
    EXPECT_EQ(sources[1].id, 2u);
    EXPECT_EQ(sources[1].saneName, "test:1");
    EXPECT_EQ(sources[1].manufacturer, "Noname");
    EXPECT_EQ(sources[1].productFamily, "virtual device");
    // The suffixed name leads back to the second device, which shows that the suffix is part of
    // the name to search for.
    EXPECT_EQ(twaindsm::FindSource(sources, "Noname tester #2")->saneName, "test:1");
    // A vendor alone is a mere prefix of both names and must find nothing: the lookup wants the
    // full product name.
    EXPECT_FALSE(twaindsm::FindSource(sources, "Noname").has_value());
}

}  // namespace
