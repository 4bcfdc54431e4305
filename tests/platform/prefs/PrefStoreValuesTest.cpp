// What the store hands back for each kind of value: defaults, flags, wrong
// kinds, and exact round trips through the file.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "PrefTestFiles.h"
#include "platform/core/Log.h"
#include "platform/prefs/PrefStore.h"

namespace {

using platform::PrefStore;
using prefs_test::TempDir;

// Every behaviour here must hold for a file store and for the in-memory one.
class PrefStoreValues : public ::testing::TestWithParam<bool> {
protected:
    // GetParam() picks the kind: true opens a file in this test's own scratch folder, false gives
    // the in-memory store. Each test calls this once, so it starts out with nothing stored.
    std::unique_ptr<PrefStore> makeStore() {
        return GetParam() ? PrefStore::open(dir_ / "prefs.db") : PrefStore::inMemory();
    }
    // Built anew for each test and destroyed with the fixture. The store is a local of the test
    // body, so it is gone before its folder is removed.
    TempDir dir_;
};

TEST_P(PrefStoreValues, FreshStoreReadsTheDefaultOfEachKind) {
    // Capturing starts before the store is made, so a line logged while opening a file that does
    // not exist yet would fail the last check too.
    platform::LogCapture log;
    auto store = makeStore();
    EXPECT_EQ(store->getInt("missing"), 0);
    EXPECT_EQ(store->getInt("missing", 42), 42);
    EXPECT_EQ(store->getFloat("missing"), 0.f);
    EXPECT_EQ(store->getFloat("missing", 2.5f), 2.5f);
    EXPECT_EQ(store->getString("missing"), "");
    EXPECT_EQ(store->getString("missing", "fallback"), "fallback");
    EXPECT_FALSE(store->getFlag("missing"));
    EXPECT_FALSE(store->hasKey("missing"));
    EXPECT_TRUE(log.lines().empty());
}

// A flag is text read through getFlag(). The match allows no other case, no padding and no
// numeral, so code that stores a flag must write exactly "true".
TEST_P(PrefStoreValues, OnlyTheExactTextTrueSetsAFlag) {
    auto store = makeStore();
    const struct {
        const char* stored;
        bool isSet;
    } cases[] = {
        {"true", true}, {"True", false}, {"TRUE", false}, {"1", false},
        {"", false},    {"yes", false},  {"true ", false}, {" true", false},
    };
    for (const auto& c : cases) {
        // The rows share one key and the only true one comes first, so the later rows also show
        // that an earlier "true" does not linger.
        store->setString("flag", c.stored);
        EXPECT_EQ(store->getFlag("flag"), c.isSet) << "stored \"" << c.stored << "\"";
    }
    store->setInt("flag", 1);
    EXPECT_FALSE(store->getFlag("flag")) << "an int is not a flag";
}

// Nothing is converted between kinds: the text "12" does not read as the int 12, nor the int 7 as
// 7.f. The caller's default comes back, or 0, 0.f or "" when none is given.
TEST_P(PrefStoreValues, ReadingTheWrongKindGivesTheDefault) {
    auto store = makeStore();
    store->setInt("i", 7);
    store->setFloat("f", 1.25f);
    store->setString("s", "12");
    EXPECT_EQ(store->getFloat("i", -1.f), -1.f);
    EXPECT_EQ(store->getString("i", "d"), "d");
    EXPECT_EQ(store->getInt("f", -1), -1);
    EXPECT_EQ(store->getString("f"), "");
    EXPECT_EQ(store->getInt("s"), 0);
    EXPECT_EQ(store->getFloat("s"), 0.f);
    // hasKey() ignores the kind, and the mismatched reads above must not have removed anything.
    for (const char* key : {"i", "f", "s"}) EXPECT_TRUE(store->hasKey(key)) << key;
}

// A key holds one value of one kind. Each set drops what was there before, so "volume" goes from
// 80 to "loud" to 0.5f, and asking for an older kind gives the default.
TEST_P(PrefStoreValues, SettingAnotherKindReplacesTheValue) {
    auto store = makeStore();
    store->setInt("volume", 80);
    store->setString("volume", "loud");
    EXPECT_EQ(store->getInt("volume", -1), -1);
    EXPECT_EQ(store->getString("volume"), "loud");
    store->setFloat("volume", 0.5f);
    EXPECT_EQ(store->getString("volume", "none"), "none");
    EXPECT_EQ(store->getFloat("volume"), 0.5f);
}

TEST_P(PrefStoreValues, DeleteKeyAndDeleteAllForgetValues) {
    auto store = makeStore();
    store->setInt("a", 1);
    store->setString("b", "two");
    store->deleteKey("a");
    // Deleting a key that was never set must do no harm: "b" is still there afterwards.
    store->deleteKey("never-set");
    EXPECT_FALSE(store->hasKey("a"));
    EXPECT_EQ(store->getInt("a", 9), 9);
    EXPECT_TRUE(store->hasKey("b"));
    store->deleteAll();
    EXPECT_FALSE(store->hasKey("b"));
    // The store stays usable after deleteAll(), which must not swallow values set later.
    store->setInt("c", 3);
    EXPECT_EQ(store->getInt("c"), 3);
}

TEST_P(PrefStoreValues, SaveSucceedsAndKeepsValues) {
    auto store = makeStore();
    store->setInt("a", 1);
    EXPECT_TRUE(store->save());
    // Nothing changed since the first save, and that still counts as success.
    EXPECT_TRUE(store->save());
    EXPECT_EQ(store->getInt("a"), 1);
}

// Bool() yields false and true, so each TEST_P above runs twice, with InMemory or File in its
// name.
INSTANTIATE_TEST_SUITE_P(FileAndMemory, PrefStoreValues, ::testing::Bool(),
                         [](const auto& testCase) { return testCase.param ? "File" : "InMemory"; });

TEST(PrefStoreInMemory, HasNoFileAndWritesNothing) {
    TempDir dir;
    auto before = std::filesystem::current_path();
    // With an empty folder as the working directory, a file written under a relative name would
    // turn up where the last check looks.
    std::filesystem::current_path(dir.path());
    {
        auto store = PrefStore::inMemory();
        store->setString("name", "ghost");
        EXPECT_TRUE(store->save());
        EXPECT_TRUE(store->file().empty());
    }
    // Done after the store's block has ended, so its destructor is covered as well, and before
    // TempDir removes the folder the process would otherwise be standing in.
    std::filesystem::current_path(before);
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

// Values chosen to break a lossy encoding: int limits, float bit patterns a
// double round trip or a text conversion would alter, text SQLite could
// mistake for SQL or cut at a NUL.
TEST(PrefStoreRoundTrip, EveryValueComesBackBitForBitAfterReopen) {
    TempDir dir;
    const auto file = dir / "prefs.db";
    // The length is given because a plain C string would end at the NUL and leave just "a".
    const std::string nul("a\0b", 3);
    const std::string big(200000, 'x');
    const std::string injection = "x'); DROP TABLE prefs; --";
    const int ints[] = {0, 1, -1, std::numeric_limits<int>::max(), std::numeric_limits<int>::min()};
    const float floats[] = {0.1f,
                            std::numeric_limits<float>::denorm_min(),
                            std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::lowest(),
                            std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity(),
                            16777217.f};
    const std::string strings[] = {"", "plain", "Zielfernrohr \xC3\xBC \xE2\x9C\x93", nul, big, injection};
    {
        // The store lives only in this block. It is closed before the file is opened again, so the
        // values checked below come from the file and not from memory.
        auto store = PrefStore::open(file);
        for (std::size_t i = 0; i < std::size(ints); ++i) store->setInt("int" + std::to_string(i), ints[i]);
        for (std::size_t i = 0; i < std::size(floats); ++i) store->setFloat("float" + std::to_string(i), floats[i]);
        for (std::size_t i = 0; i < std::size(strings); ++i)
            store->setString("string" + std::to_string(i), strings[i]);
        // NaN and minus zero stay out of the float table because its bit comparison does not suit
        // them: NaN is checked with isnan(), and the zero loses its sign.
        store->setFloat("nan", std::numeric_limits<float>::quiet_NaN());
        store->setFloat("minus.zero", -0.f);
        // The awkward texts must work as keys too, and so must the empty string.
        store->setInt(injection, 5);
        store->setInt(nul, 6);
        store->setInt("", 7);
        ASSERT_TRUE(store->save());
    }
    platform::LogCapture log;
    auto store = PrefStore::open(file);
    for (std::size_t i = 0; i < std::size(ints); ++i) EXPECT_EQ(store->getInt("int" + std::to_string(i)), ints[i]);
    // Bits are compared because == would let a changed sign of zero pass. The default 123.f is not
    // in the table, so a lost value cannot pass for a stored one.
    for (std::size_t i = 0; i < std::size(floats); ++i)
        EXPECT_EQ(std::bit_cast<std::uint32_t>(store->getFloat("float" + std::to_string(i), 123.f)),
                  std::bit_cast<std::uint32_t>(floats[i]))
            << "float " << i;
    for (std::size_t i = 0; i < std::size(strings); ++i)
        EXPECT_EQ(store->getString("string" + std::to_string(i), "absent"), strings[i]) << "string " << i;
    EXPECT_TRUE(std::isnan(store->getFloat("nan")));
    // SQLite keeps no sign on a stored zero; it still reads as zero, not as absent.
    EXPECT_EQ(store->getFloat("minus.zero", 1.f), 0.f);
    EXPECT_EQ(store->getInt(injection), 5);
    EXPECT_EQ(store->getInt(nul), 6);
    EXPECT_FALSE(store->hasKey("a")) << "a key with a NUL must not be cut short";
    EXPECT_EQ(store->getInt(""), 7);
    EXPECT_TRUE(log.lines().empty());
}

}  // namespace
