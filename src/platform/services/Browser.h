// Browser: opens web pages in the desktop's browser. Only plain http and
// https addresses pass: no leading "-" (it would read as an option), no
// spaces, control characters or non-ASCII bytes, no user part before the
// host, a port only when it is 1-65535, and - when the settings list hosts -
// only those hosts. An address
// that passes is handed to the opener program (xdg-open by default, found on
// PATH) as one argument, byte for byte, with posix_spawnp: no shell ever
// sees it. Every address opened or refused is recorded; a log line shows at
// most 200 bytes of it.
//
// Opening is off unless the settings turn it on (the window does), so
// headless runs and tests only record.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <utility>
#include <vector>

namespace platform {

struct BrowserSettings {
    bool startOpener = false;                       // really start the opener
    std::vector<std::string> opener{"xdg-open"};    // program (and fixed leading arguments)
    std::vector<std::string> allowedHosts;          // empty: any host
};

class Browser {
public:
    explicit Browser(BrowserSettings settings = {}) : settings_(std::move(settings)) {}
    ~Browser();
    Browser(const Browser&) = delete;
    Browser& operator=(const Browser&) = delete;

    // Opens `url`; false when it was refused or the opener could not start
    // (the reason is logged).
    bool open(std::string_view url);

    // Why `url` may not be opened, or "" when it may.
    std::string refusal(std::string_view url) const;

    const std::vector<std::string>& opened() const { return opened_; }
    const std::vector<std::string>& refused() const { return refused_; }
    const BrowserSettings& settings() const { return settings_; }
    void setSettings(BrowserSettings s) { settings_ = std::move(s); }

    // Collects openers that have exited (called once per frame).
    void reapFinished();
    // Waits until every opener started so far has exited.
    void waitForOpeners();

private:
    bool startOpener(const std::string& url);

    BrowserSettings settings_;
    std::vector<std::string> opened_;
    std::vector<std::string> refused_;
    std::vector<pid_t> running_;
};

// Percent-encodes the bytes that may not appear anywhere in a URI (spaces,
// quotes, non-ASCII, ...) and leaves every character a URI may hold - the
// reserved ones ":/?#[]@!$&'()*+,;=" included - as it is.
std::string escapeUriString(std::string_view text);

// Percent-encodes everything but the unreserved characters "A-Za-z0-9-._~",
// for a whole address carried as one parameter of another.
std::string percentEncodeComponent(std::string_view text);

// The share page for `page`: `sharePrefix` followed by `page` percent-encoded,
// when `page` is one of the game's own store pages
// ("<storeBase>/store/apps/details?id=<application id>", optionally with
// "&hl=<language>"). Anything else is
// refused with a reason in `error`: the share page must never carry an
// address the game did not make.
std::optional<std::string> sharePageAddress(std::string_view sharePrefix, std::string_view storeBase,
                                            std::string_view page, std::string& error);

}  // namespace platform
