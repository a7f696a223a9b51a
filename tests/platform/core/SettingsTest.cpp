#include "platform/core/SettingsStore.h"
#include "platform/testing/Harness.h"

#include <fstream>
#include <gtest/gtest.h>

using namespace engine;
using engine::testing::Harness;

namespace {

class SettingsFile : public ::testing::Test {
protected:
    Harness h; // for its temporary folder and log
    std::filesystem::path file = h.userDir() / "store" / "settings.sqlite";
    std::unique_ptr<SettingsStore> open() { return SettingsStore::open(file, h.engine().log()); }
};

void fill(SettingsStore& s) {
    s.setInt("IsFirst", 1);
    s.setFloat("bgVolume", 0.25f);
    s.setString("nick", "Pilot'; DROP TABLE settings;--");
}

} // namespace

TEST_F(SettingsFile, ValuesSurviveReopening) {
    fill(*open());
    auto s = open();
    EXPECT_EQ(s->getInt("IsFirst"), 1);
    EXPECT_FLOAT_EQ(s->getFloat("bgVolume"), 0.25f);
    EXPECT_EQ(s->getString("nick"), "Pilot'; DROP TABLE settings;--");
    EXPECT_EQ(h.errorCount(), 0);
}

TEST_F(SettingsFile, AValueIsOnDiskWhenTheCallReturns) {
    auto writer = open();
    writer->setFloat("moonScene", 42.5f);
    auto reader = open(); // a second connection sees it while the first is still open
    EXPECT_FLOAT_EQ(reader->getFloat("moonScene", 999.0f), 42.5f);
}

TEST_F(SettingsFile, DeleteRemovesFromTheFile) {
    {
        auto s = open();
        fill(*s);
        s->deleteKey("IsFirst");
    }
    auto s = open();
    EXPECT_FALSE(s->hasKey("IsFirst"));
    EXPECT_TRUE(s->hasKey("bgVolume"));
    s->deleteAll();
    EXPECT_FALSE(open()->hasKey("bgVolume"));
}

TEST_F(SettingsFile, ACorruptFileIsMovedAsideAndTheSessionRunsInMemory) {
    std::filesystem::create_directories(file.parent_path());
    {
        std::ofstream out(file, std::ios::binary);
        out << std::string(4096, 'x');
    }
    auto s = open();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(h.errorCount(), 1);
    s->setInt("level", 3);
    EXPECT_EQ(s->getInt("level"), 3);

    std::filesystem::path aside = file;
    aside += ".corrupt-1";
    ASSERT_TRUE(std::filesystem::exists(aside));
    EXPECT_EQ(std::filesystem::file_size(aside), 4096u); // the bad file is kept as it was
    EXPECT_FALSE(std::filesystem::exists(file));         // and nothing was written over it
}

struct KindCase {
    const char* name;
    std::function<void(SettingsStore&)> write;
    int asInt;
    float asFloat;
    std::string asText;
};

class SettingsKinds : public ::testing::TestWithParam<bool> {};

TEST_P(SettingsKinds, IntFloatAndTextStayApart) {
    Harness h;
    std::unique_ptr<SettingsStore> s =
        GetParam() ? SettingsStore::open(h.userDir() / "kinds.sqlite", h.engine().log())
                   : SettingsStore::memory();
    const KindCase cases[] = {
        {"int", [](SettingsStore& st) { st.setInt("k", 5); }, 5, -1.0f, "none"},
        {"float", [](SettingsStore& st) { st.setFloat("k", 2.5f); }, -1, 2.5f, "none"},
        {"text", [](SettingsStore& st) { st.setString("k", "7"); }, -1, -1.0f, "7"},
    };
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.name);
        c.write(*s);
        EXPECT_TRUE(s->hasKey("k"));
        EXPECT_EQ(s->getInt("k", -1), c.asInt);
        EXPECT_FLOAT_EQ(s->getFloat("k", -1.0f), c.asFloat);
        EXPECT_EQ(s->getString("k", "none"), c.asText);
    }
    EXPECT_FALSE(s->hasKey("absent"));
    EXPECT_EQ(s->getInt("absent"), 0);
}

INSTANTIATE_TEST_SUITE_P(MemoryAndFile, SettingsKinds, ::testing::Values(false, true));

TEST(SettingsFacade, ReadsTheCurrentEnginesStore) {
    Harness h;
    Settings::setInt("controllerMode", 3);
    EXPECT_EQ(h.engine().settings().getInt("controllerMode"), 3);
    EXPECT_TRUE(Settings::hasKey("controllerMode"));
    Harness other; // a fresh engine shares nothing
    EXPECT_FALSE(Settings::hasKey("controllerMode"));
}
