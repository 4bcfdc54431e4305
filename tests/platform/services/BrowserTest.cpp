// Opening web pages: which addresses pass, and how they reach the opener.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/Log.h"
#include "platform/services/Browser.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

// Drives Browser with acceptable and unacceptable addresses and reads the results back from its
// opened and refused lists, its refusal text and the log. Tests on the OpenerStandIn fixture also
// turn on startOpener, so an accepted address goes to a separate process: a script found first on
// PATH that appends its arguments to a file. Because that process runs alongside the test,
// waitForOpeners has to come before the file is read. The remaining tests check escapeUriString
// and sharePageAddress, which turn text into addresses, and the second one's result is fed back
// through the browser's own rules.
TEST(BrowserAddresses, RefusesWhatIsNotAPlainWebAddress) {
    const struct {
        std::string url;
        const char* reason;
    } cases[] = {
        {"ftp://example.com/file", "only http and https"},
        {"file:///etc/passwd", "only http and https"},
        {"javascript:alert(1)", "only http and https"},
        {"market://details?id=com.example", "only http and https"},
        {"example.com", "only http and https"},
        {"-http://example.com", "starts with \"-\""},
        {"--help", "starts with \"-\""},
        {"http://example.com/a b", "space"},
        {std::string("http://example.com/\n--version"), "control character"},
        {std::string("https://example.com/\x01"), "control character"},
        {std::string("https://example.com/\t"), "control character"},
        {std::string("https://example.com/\x7f"), "control character"},
        {std::string("https://exa\xc3\xa9mple.com/"), "plain ASCII"},
        {"", "empty"},
        {"http://", "no host"},
        {"https:///path", "no host"},
        {"http://user:pw@example.com/", "user part"},
        {"https://example.com\\@evil.test/", "user part"},
        {"https://example.com\\.evil.test/", "malformed"},
        {"http://example.com:80a/", "port"},
        {"http://example.com:/", "port is empty"},
        {"http://example.com:0/", "outside 1-65535"},
        {"http://example.com:65536/", "outside 1-65535"},
        {"http://example.com:99999999999999999999/", "outside 1-65535"},
        {"http://[::1]:/", "port is empty"},
        {"http://[::1]:70000/", "outside 1-65535"},
        {"http://[::1/", "malformed"},
    };
    Browser browser;
    LogCapture log;
    for (const auto& c : cases) {
        EXPECT_FALSE(browser.open(c.url)) << c.url;
        EXPECT_NE(browser.refusal(c.url).find(c.reason), std::string::npos)
            << c.url << " refused for: " << browser.refusal(c.url);
    }
    EXPECT_TRUE(browser.opened().empty());
    // The loop also asked refusal() about each address, so equal sizes show that asking for a
    // reason adds nothing to the refused list.
    EXPECT_EQ(browser.refused().size(), std::size(cases));
    // Byte 0x0a is written as the four characters \x0a, since a raw newline would split one log
    // entry into two.
    EXPECT_TRUE(log.contains("refused to open \"http://example.com/\\x0a--version\""))
        << "control characters never reach the log as they are";
}

TEST(BrowserAddresses, OpensHttpAndHttpsAddresses) {
    // Covers an upper-case scheme and host, a second address inside a query, a bracketed IPv6 host
    // whose own colons are not port separators, and a port followed directly by a fragment.
    const std::string urls[] = {
        "https://play.google.com/store/apps/details?id=com.example.game&hl=en",
        "http://example.com",
        "HTTPS://Example.COM/Path",
        "https://www.facebook.com/sharer/sharer.php?u=https://play.google.com/store/apps/details?id=a&hl=en",
        "http://[::1]:8080/",
        "https://example.com:443/#top",
    };
    Browser browser;
    for (const auto& url : urls) EXPECT_TRUE(browser.open(url)) << url << ": " << browser.refusal(url);
    EXPECT_EQ(browser.opened(), std::vector<std::string>(std::begin(urls), std::end(urls)));
}

TEST(BrowserAddresses, AHostListLimitsWhereTheGameGoes) {
    BrowserSettings settings;
    // An entry has to equal the whole host, ignoring case. Neither a longer host that begins with
    // an entry nor an entry's name inside the query counts as a match.
    settings.allowedHosts = {"play.google.com", "www.facebook.com"};
    Browser browser(settings);
    EXPECT_TRUE(browser.open("https://PLAY.google.com/store/apps/dev?id=1"));
    EXPECT_FALSE(browser.open("https://play.google.com.evil.test/"));
    EXPECT_FALSE(browser.open("https://evil.test/?https://play.google.com"));
    EXPECT_EQ(browser.opened().size(), 1u);
}

// A stand-in for xdg-open on PATH that writes each argument it receives,
// NUL-terminated, to a file, and runs nothing.
class OpenerStandIn : public ::testing::Test {
protected:
    fs::path dir;
    fs::path record;
    std::string oldPath;
    fs::path oldDir;

    void SetUp() override {
        // mkdtemp writes the chosen name over the six X characters, so this must be a writable
        // array and not a pointer to a literal.
        char pattern[] = "/tmp/sniper-opener-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        record = dir / "args";
        fs::path script = dir / "xdg-open";
        // The script appends the argument count and then the arguments, each ended by NUL, a byte
        // no argument can contain. The temporary stream closes at the end of this statement, so
        // the script is complete before anything runs it.
        std::ofstream(script) << "#!/bin/sh\n"
                                 "printf '%s\\0' \"$#\" >> '" << record.string() << "'\n"
                                 "for a in \"$@\"; do printf '%s\\0' \"$a\" >> '" << record.string() << "'; done\n";
        fs::permissions(script, fs::perms::owner_all);
        // getenv returns null when PATH is unset, and a std::string must not be built from null.
        const char* path = std::getenv("PATH");
        oldPath = path ? path : "";
        // The directory goes in front so that this xdg-open is found before an installed one.
        setenv("PATH", (dir.string() + ":" + oldPath).c_str(), 1);
        // A shell running the addresses would leave its marker files here.
        oldDir = fs::current_path();
        fs::current_path(dir);
    }
    void TearDown() override {
        setenv("PATH", oldPath.c_str(), 1);
        // Leave the directory before deleting it, or later tests would start in one that no longer
        // exists.
        fs::current_path(oldDir);
        fs::remove_all(dir);
    }

    std::vector<std::string> recorded() const {
        std::ifstream in(record, std::ios::binary);
        std::stringstream all;
        all << in.rdbuf();
        std::vector<std::string> parts;
        std::string s = all.str();
        size_t start = 0;
        for (size_t i = 0; i < s.size(); ++i)
            if (s[i] == '\0') {
                parts.push_back(s.substr(start, i - start));
                start = i + 1;
            }
        return parts;
    }
};

TEST_F(OpenerStandIn, ReceivesEachAddressByteExactAsOneArgument) {
    // ${IFS} takes the place of a space, because an address holding a real space is refused before
    // it gets to the opener.
    const std::string urls[] = {
        "https://example.com/?a=1&b=2",
        "https://example.com/;touch${IFS}shell-ran;",
        "https://example.com/$(id)",
        "https://example.com/$(touch${IFS}subshell-ran)",
        "https://example.com/`touch${IFS}backtick-ran`",
        "https://example.com/'quoted'\"double\"|pipe>redirect",
    };
    BrowserSettings settings;
    settings.startOpener = true;
    Browser browser(settings);
    for (const auto& url : urls) {
        EXPECT_TRUE(browser.open(url)) << url;
        browser.waitForOpeners();  // one opener at a time keeps the record in order
    }

    // Two entries per address: the count "1", which shows the address was not split, then its
    // exact bytes.
    std::vector<std::string> expected;
    for (const auto& url : urls) {
        expected.push_back("1");
        expected.push_back(url);
    }
    EXPECT_EQ(recorded(), expected);
    // A shell would create the first three names through touch and the last through the >
    // redirection, all relative to the fixture's directory.
    for (const char* marker : {"shell-ran", "subshell-ran", "backtick-ran", "redirect"})
        EXPECT_FALSE(fs::exists(dir / marker)) << marker << ": something ran the address";
}

TEST_F(OpenerStandIn, ARefusedAddressNeverReachesTheOpener) {
    BrowserSettings settings;
    settings.startOpener = true;
    Browser browser(settings);
    EXPECT_FALSE(browser.open("-https://example.com"));
    EXPECT_FALSE(browser.open("file:///etc/passwd"));
    // Without this wait, a started opener might not have written yet and the check below would
    // pass too early.
    browser.waitForOpeners();
    EXPECT_FALSE(fs::exists(record));
}

TEST_F(OpenerStandIn, AMissingOpenerIsReported) {
    BrowserSettings settings;
    settings.startOpener = true;
    settings.opener = {"sniper-no-such-opener"};
    Browser browser(settings);
    LogCapture log;
    // The failed start is known by the time open() returns, with no waiting, and the address does
    // not count as opened.
    EXPECT_FALSE(browser.open("https://example.com/"));
    EXPECT_TRUE(log.contains("could not start sniper-no-such-opener"));
    EXPECT_TRUE(browser.opened().empty());
}

TEST(UriEscaping, KeepsEveryUriCharacterAndEncodesTheRest) {
    // Reserved characters and "%" stay, so text that is already escaped is not escaped twice.
    // Other bytes are encoded one by one: the two UTF-8 bytes c3 a9 become %C3%A9.
    const struct {
        std::string in, out;
    } cases[] = {
        {"https://play.google.com/store/apps/details?id=com.a.b&hl=en",
         "https://play.google.com/store/apps/details?id=com.a.b&hl=en"},
        {"a b", "a%20b"},
        {"say \"hi\"", "say%20%22hi%22"},
        {"<tag>{x}|^`\\", "%3Ctag%3E%7Bx%7D%7C%5E%60%5C"},
        {"caf\xc3\xa9", "caf%C3%A9"},
        {"!$&'()*+,;=:@/?#[]-._~%", "!$&'()*+,;=:@/?#[]-._~%"},
    };
    for (const auto& c : cases) EXPECT_EQ(escapeUriString(c.in), c.out);
}

// Both ends of the range pass, and 00443 shows that the number's value counts, not its digits.
TEST(BrowserAddresses, PortsFromOneTo65535AreOpened) {
    Browser browser;
    for (const char* url : {"http://example.com:1/", "https://example.com:65535/x", "http://[::1]:8080/",
                            "http://example.com:00443/"})
        EXPECT_EQ(browser.refusal(url), "") << url;
}

TEST(BrowserAddresses, ALogLineShowsAtMost200BytesOfAnAddress) {
    Browser browser;
    LogCapture log;
    // A 0x01 byte takes four characters once escaped, so keeping 200 raw bytes and escaping them
    // afterwards would give about 800 characters and break the limit.
    const std::string huge = "ftp://" + std::string(100000, '\x01');
    EXPECT_FALSE(browser.open(huge));
    EXPECT_TRUE(browser.open("https://example.com/" + std::string(5000, 'a')));
    ASSERT_EQ(log.lines().size(), 2u);
    for (const std::string& line : log.lines()) EXPECT_LT(line.size(), 200u + 120u) << line.substr(0, 300);
    // The whole escape before the dots shows that the cut did not fall in the middle of one.
    EXPECT_NE(log.lines()[0].find("\\x01..."), std::string::npos) << "a cut address says so";
}

TEST(SharePage, CarriesOnlyTheGamesOwnStorePagesPercentEncoded) {
    const std::string prefix = "https://share.example.com/share?u=";
    const std::string store = "https://play.google.com";
    std::string error;
    auto address = sharePageAddress(prefix, store, store + "/store/apps/details?id=com.studio.sniper", error);
    ASSERT_TRUE(address) << error;
    EXPECT_EQ(*address,
              prefix + "https%3A%2F%2Fplay.google.com%2Fstore%2Fapps%2Fdetails%3Fid%3Dcom.studio.sniper");
    EXPECT_EQ(Browser().refusal(*address), "");
    // The page's language stays part of the shared page, not of the share address.
    address = sharePageAddress(prefix, store, store + "/store/apps/details?id=com.studio.sniper&hl=en", error);
    ASSERT_TRUE(address) << error;
    EXPECT_EQ(address->substr(prefix.size()),
              "https%3A%2F%2Fplay.google.com%2Fstore%2Fapps%2Fdetails%3Fid%3Dcom.studio.sniper%26hl%3Den");

    // Varies one part at a time: another host, an empty or malformed id, extra parameters after
    // the id or the language, a longer host that begins with the store's, and no page.
    for (const std::string& page : {
             std::string("https://evil.test/store/apps/details?id=com.studio.sniper"),
             store + "/store/apps/details?id=",
             store + "/store/apps/details?id=com.studio.sniper&next=https://evil.test",
             store + "/store/apps/details?id=a b",
             store + "/store/apps/details?id=com.x&hl=en&u=https://evil.test",
             store + "/store/apps/details?id=&hl=en",
             store + ".evil.test/store/apps/details?id=com.x",
             std::string(),
         }) {
        // Cleared so that a message left by the previous page cannot satisfy the check below.
        error.clear();
        EXPECT_FALSE(sharePageAddress(prefix, store, page, error)) << page;
        EXPECT_FALSE(error.empty()) << page;
    }
    EXPECT_FALSE(sharePageAddress(prefix, "", "/store/apps/details?id=com.x", error)) << "no store, nothing shared";
}

}  // namespace
