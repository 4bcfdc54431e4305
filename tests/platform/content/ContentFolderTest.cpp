// The content folder on disk: files past the size cap are reported as too
// large, and nothing that resolves outside the folder is read, whether a
// linked file or a linked folder.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "ContentTestSupport.h"
#include "platform/content/ContentFiles.h"
#include "platform/content/Validate.h"

namespace {

namespace fs = std::filesystem;
using namespace platform;

// Checks that reading content from disk stops at a size cap and at the folder's edge. A test works
// in its own temporary folder, which holds the content root and, beside it, a folder with one file
// that must stay out of reach. It puts files and links below the root, then asks DirectoryFiles to
// read them and to say why it could not. TearDown removes the whole tree.
class ContentFolder : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp overwrites the X's in place with a unique suffix, so this has to be a writable
        // array.
        char pattern[] = "/tmp/sniper-content-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        base = pattern;
        root = base / "content";
        outside = base / "elsewhere";
        fs::create_directories(root / "scenes");
        fs::create_directories(outside);
        std::ofstream(outside / "Secret.json") << "[]";
    }
    void TearDown() override { fs::remove_all(base); }

    fs::path base, root, outside;
};

TEST_F(ContentFolder, AFileOverTheCapIsTooLargeNotMissing) {
    {
        // The inner block closes the stream, so all bytes are on disk before the read. The two
        // brackets take the file two bytes over the cap.
        std::ofstream big(root / "scenes/Huge.json");
        big << "[";
        big << std::string(DirectoryFiles::kMaxFileBytes, ' ');
        big << "]";
    }
    DirectoryFiles files(root);
    EXPECT_FALSE(files.read("scenes/Huge.json"));
    EXPECT_EQ(files.whyUnreadable("scenes/Huge.json"), "too large (over 16 MiB, the largest content file read)");
    EXPECT_EQ(files.whyUnreadable("scenes/Absent.json"), "missing file");
}

TEST_F(ContentFolder, LinksThatLeadOutsideAreRefused) {
    fs::create_symlink(outside / "Secret.json", root / "scenes/Linked.json");
    fs::create_symlink(outside, root / "templates");
    std::ofstream(root / "scenes/Inside.json") << "[]";
    fs::create_symlink(root / "scenes/Inside.json", root / "scenes/Alias.json");  // stays inside: fine
    DirectoryFiles files(root);
    EXPECT_FALSE(files.read("scenes/Linked.json"));
    EXPECT_NE(files.whyUnreadable("scenes/Linked.json").find("leads outside the content folder"), std::string::npos);
    EXPECT_FALSE(files.read("templates/Secret.json")) << "a linked folder counts too";
    EXPECT_TRUE(files.read("scenes/Alias.json"));

    // --validate names each one.
    auto lines = validateContent(root);
    // Lines about other problems are left out of the count.
    int refused = 0;
    for (const auto& l : lines) refused += l.find("leads outside the content folder") != std::string::npos;
    EXPECT_EQ(refused, 2) << ::testing::PrintToString(lines);
}

}  // namespace
