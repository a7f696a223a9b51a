/*
 * Checks the settings store on a real SQLite file: what survives reopening, when writes reach the
 * disk, and how a session goes on when the file is damaged or locked. The tests write through one
 * store or engine and then look through a second connection, since the first would answer from
 * what it has in memory. Writes inside a group, such as an engine frame, reach the file together
 * when it ends, while writes outside one are stored at once. The last tests cover the kinds of
 * values and the static Settings calls, which go to the current engine's store.
 */
#include "platform/core/Engine.h"
#include "platform/core/SettingsStore.h"
#include "platform/testing/Harness.h"

#include <chrono>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace engine;
using engine::testing::Harness;

namespace {

class SettingsFile : public ::testing::Test {
protected:
    Harness h; // for its temporary folder and log
    // Built from h, so it must stay below it. The store folder is not created here, so open() has
    // to cope without it.
    std::filesystem::path file = h.userDir() / "store" / "settings.sqlite";
    std::unique_ptr<SettingsStore> open() { return SettingsStore::open(file, h.engine().log()); }
};

void fill(SettingsStore& s) {
    s.setInt("IsFirst", 1);
    s.setFloat("bgVolume", 0.25f);
    // The quote and the SQL survive only if the store passes the text as a value and not as part
    // of a statement.
    s.setString("nick", "Pilot'; DROP TABLE settings;--");
}

} // namespace

TEST_F(SettingsFile, ValuesSurviveReopening) {
    // The store lives only until the end of this statement, so the next one has to read from the
    // file.
    fill(*open());
    auto s = open();
    EXPECT_EQ(s->getInt("IsFirst"), 1);
    EXPECT_FLOAT_EQ(s->getFloat("bgVolume"), 0.25f);
    EXPECT_EQ(s->getString("nick"), "Pilot'; DROP TABLE settings;--");
    EXPECT_EQ(h.errorCount(), 0);
}

namespace {
// Ends a race: writes two keys in Update and looks at the file from another connection in
// LateUpdate, the same frame.
class RaceEnd : public Component {
    ENGINE_COMPONENT(RaceEnd)
public:
    std::filesystem::path file;
    Log* log = nullptr;
    // Starts as true, so the test also fails if LateUpdate never runs.
    bool seenInTheSameFrame = true;
    void Update() override {
        Settings::setInt("moonScene", 42);
        Settings::setInt("coins", 7);
    }
    void LateUpdate() override {
        // A second connection sees only committed data, so neither key may show while the frame is
        // still running.
        auto reader = SettingsStore::open(file, *log);
        seenInTheSameFrame = reader->hasKey("moonScene") || reader->hasKey("coins");
        // One look is enough: in a later frame the keys would already be stored by this one.
        setEnabled(false);
    }
};
} // namespace

TEST_F(SettingsFile, TheWritesOfOneFrameLandTogetherWhenItEnds) {
    EngineOptions options;
    options.paths.userDir = h.userDir() / "game";
    // Has to be read before the options are moved into the engine.
    const std::filesystem::path gameFile = options.paths.settingsFile();
    auto game = std::make_unique<Engine>(std::move(options));
    // Opens the file anew for every read, so the answer never comes from the running game's
    // memory.
    auto stored = [&](std::string_view key) { return SettingsStore::open(gameFile, h.engine().log())->getInt(key); };
    auto* race = game->createNode("Track").addComponent<RaceEnd>();
    race->file = gameFile;
    race->log = &h.engine().log();
    game->frame(1.0 / 60.0);
    EXPECT_FALSE(race->seenInTheSameFrame);
    EXPECT_EQ(Settings::getInt("moonScene"), 42) << "reads see a write at once";
    // A second connection sees both once the frame is over, while the game runs on.
    EXPECT_EQ(stored("moonScene"), 42);
    EXPECT_EQ(stored("coins"), 7);
    // Outside a frame (tools, tests) a write is on disk when the call returns.
    Settings::setInt("unlocked", 2);
    EXPECT_EQ(stored("unlocked"), 2);
    // Opens a group by hand and leaves it open, so this write has not been flushed by the time the
    // engine is destroyed.
    game->settings().beginGroup();
    Settings::setInt("level", 5);
    game.reset(); // a group still open is flushed when the game shuts down
    EXPECT_EQ(stored("level"), 5);
    EXPECT_EQ(h.errorCount(), 0);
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
    // s is still open here, so the second connection shows that deleteAll reached the file without
    // waiting for a close.
    EXPECT_FALSE(open()->hasKey("bgVolume"));
}

// Only a file that SQLite calls not a database or malformed is moved aside; one it cannot open
// for another reason stays where it is.
TEST_F(SettingsFile, ADamagedFileIsMovedAsideAndTheSessionRunsInMemory) {
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> damage;
        // Says whether the file must end up under the new name or stay where it is.
        bool movedAside;
    } cases[] = {
        {"not a database",
         [](const std::filesystem::path& f) {
             std::ofstream out(f, std::ios::binary);
             out << std::string(4096, 'x');
         },
         true},
        {"malformed",
         [this](const std::filesystem::path& f) {
             {
                 // The inner scope closes the store before its file is overwritten. The 400 texts
                 // alone take 16,000 bytes, so the 3,000 bytes of junk written from offset 4104
                 // land inside existing data.
                 auto s = open();
                 for (int i = 0; i < 400; ++i)
                     s->setString("key" + std::to_string(i), std::string(40, 'v'));
             }
             std::fstream io(f, std::ios::binary | std::ios::in | std::ios::out);
             io.seekp(4096 + 8); // into the table's pages, past the file header
             const std::string junk(3000, '\xA5');
             io.write(junk.data(), static_cast<std::streamsize>(junk.size()));
         },
         true},
        {"a folder in its place", [](const std::filesystem::path& f) { std::filesystem::create_directories(f); },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, a file moved aside by one case would still be there for the next.
        std::filesystem::remove_all(file.parent_path());
        std::filesystem::create_directories(file.parent_path());
        c.damage(file);
        // A folder has no file size to ask for; the 0 is not used, since that case expects no
        // move.
        const auto before = std::filesystem::is_directory(file) ? 0 : std::filesystem::file_size(file);
        // Makes the error count below belong to this case alone.
        h.engine().log().clear();
        auto s = open();
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(h.errorCount(), 1);
        // No usable file is behind the store now, yet writing, flushing and reading must go on
        // working.
        s->setInt("level", 3);
        s->flush();
        EXPECT_EQ(s->getInt("level"), 3);

        std::filesystem::path aside = file;
        aside += ".corrupt-1";
        EXPECT_EQ(std::filesystem::exists(aside), c.movedAside);
        if (c.movedAside) {
            EXPECT_EQ(std::filesystem::file_size(aside), before); // the bad file is kept as it was
            EXPECT_FALSE(std::filesystem::exists(file));          // and nothing was written over it
        } else {
            EXPECT_TRUE(std::filesystem::exists(file));
        }
    }
}

namespace {
// Another program holding the settings file with an exclusive lock.
class ForeignLock {
public:
    explicit ForeignLock(const std::filesystem::path& file) {
        sqlite3_open(file.c_str(), &db_);
        // Takes the lock at once, without waiting for a first write.
        EXPECT_EQ(sqlite3_exec(db_, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    ~ForeignLock() { release(); }
    // Can be called again without effect, because the pointer is cleared; the destructor relies on
    // this after an explicit release.
    void release() {
        if (!db_) return;
        sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db_);
        db_ = nullptr;
    }

private:
    sqlite3* db_ = nullptr;
};

int linesContaining(const Harness& h, std::string_view text) {
    int n = 0;
    for (const LogLine& l : h.logLines())
        n += l.text.find(text) != std::string::npos;
    return n;
}
} // namespace

TEST_F(SettingsFile, ALockedStoreKeepsItsWritesUntilTheLockIsGoneAndLosesNothing) {
    fill(*open());
    // With no waiting time a locked file is given up at once, which keeps the test quick.
    const std::chrono::milliseconds noWait{0};

    // Locked when the game starts: it runs on the defaults.
    ForeignLock atStart(file);
    auto s = SettingsStore::open(file, h.engine().log(), noWait);
    // The file holds 1 for this key, so getting the default of -1 shows that nothing was read.
    EXPECT_EQ(s->getInt("IsFirst", -1), -1);
    s->setInt("level", 3);
    // Can't reach the locked file, so the store has to hold on to the write until a later flush.
    s->flush();
    atStart.release();
    s->flush();
    EXPECT_EQ(s->getInt("IsFirst"), 1) << "the stored values are read once the lock is gone";
    EXPECT_EQ(s->getInt("level"), 3) << "and the session's own writes win over them";

    // Locked in the middle of the session.
    ForeignLock later(file);
    s->setInt("level", 4);
    s->deleteKey("bgVolume");
    // Both flushes meet the same lock. The new value and the deletion must outlast them, and only
    // one line may be logged for the two.
    s->flush();
    s->flush();
    later.release();
    s->flush();
    // Closes the store, so the checks below see only what is in the file.
    s.reset();

    auto reopened = open();
    EXPECT_EQ(reopened->getInt("IsFirst"), 1);
    EXPECT_EQ(reopened->getInt("level"), 4);
    EXPECT_FALSE(reopened->hasKey("bgVolume"));
    EXPECT_EQ(reopened->getString("nick"), "Pilot'; DROP TABLE settings;--");
    std::filesystem::path aside = file;
    aside += ".corrupt-1";
    // A lock is not damage, so the file must not have been moved aside.
    EXPECT_FALSE(std::filesystem::exists(aside));
    EXPECT_EQ(h.errorCount(), 0);
    EXPECT_EQ(linesContaining(h, "is locked by another program"), 2) << "one line for each time it was locked";
}

// One way of writing the key, with the answers then expected from the three getters. A getter of
// another kind has to return the default it was given: after setString with "7", getInt gives -1
// and not 7.
struct KindCase {
    const char* name;
    std::function<void(SettingsStore&)> write;
    int asInt;
    float asFloat;
    std::string asText;
};

// The parameter picks the store, true for a file and false for memory, so that both are held to
// the same rules.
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
        // The cases share one key and one store, so each write must also replace the value of the
        // kind before it.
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
    // The engine created last becomes the current one, although the first is still alive, so the
    // static call now reads an empty store.
    Harness other; // a fresh engine shares nothing
    EXPECT_FALSE(Settings::hasKey("controllerMode"));
}
