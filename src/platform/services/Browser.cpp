/*
 * Checks an address, hands it to a separate opener program and later collects that program's exit
 * status. open() asks refusal() first; a refused address is listed and logged, and one that passes
 * goes to startOpener() when opening is turned on. The process id of a started opener stays in a
 * list until reapFinished() or waitForOpeners() collects it; without those calls, ended openers
 * would stay behind as zombies. The functions at the end build addresses from text and do not use
 * the class.
 */
#include "platform/services/Browser.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>

#include "platform/core/Log.h"

namespace platform {

namespace {

// Only `text` is lowered, so `prefix` has to be given in lower case.
bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

std::string lowered(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The address as it may appear in a log line: unprintable bytes as \xNN,
// and never more than kMaxLoggedBytes of it (an address can be as long as
// whoever made it wished).
constexpr size_t kMaxLoggedBytes = 200;
std::string printable(std::string_view text) {
    static const char* const kHex = "0123456789abcdef";
    std::string out;
    size_t used = 0;
    for (unsigned char c : text) {
        std::string piece;
        // The backslash is escaped as well, so a "\x" in the log can only come from this function
        // and not from the address itself.
        if (c >= 0x20 && c < 0x7f && c != '\\') {
            piece = static_cast<char>(c);
        } else {
            piece = "\\x";
            piece += kHex[c >> 4];
            piece += kHex[c & 15];
        }
        // Stops before a piece that would not fit, so an escape is never cut in half. The "..."
        // added below comes on top of the limit.
        if (out.size() + piece.size() > kMaxLoggedBytes) break;
        out += piece;
        ++used;
    }
    if (used < text.size()) out += "...";
    return out;
}

bool isHostChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.'; }

// Checks "host[:port]"; on success `host` is the lowered host name.
std::string checkAuthority(std::string_view authority, std::string& host) {
    if (authority.empty()) return "it names no host";
    if (authority.find('@') != std::string_view::npos) return "it holds a user part before the host";
    std::string_view port;
    bool hasPort = false;
    if (authority.front() == '[') {  // an IPv6 address
        size_t close = authority.find(']');
        if (close == std::string_view::npos) return "its host is malformed";
        std::string_view inside = authority.substr(1, close - 1);
        // Only the characters are checked, not whether the groups form a valid IPv6 address.
        if (inside.empty() || !std::all_of(inside.begin(), inside.end(), [](char c) {
                return std::isxdigit(static_cast<unsigned char>(c)) || c == ':' || c == '.';
            }))
            return "its host is malformed";
        // The brackets stay part of the host name, so an allowed host must be written with them
        // too, as in "[::1]".
        host = lowered(authority.substr(0, close + 1));
        std::string_view rest = authority.substr(close + 1);
        if (!rest.empty() && rest.front() != ':') return "its host is malformed";
        hasPort = !rest.empty();
        if (hasPort) port = rest.substr(1);
    } else {
        size_t colon = authority.find(':');
        std::string_view name = authority.substr(0, colon);
        if (name.empty() || !std::all_of(name.begin(), name.end(), isHostChar)) return "its host is malformed";
        host = lowered(name);
        hasPort = colon != std::string_view::npos;
        if (hasPort) port = authority.substr(colon + 1);
    }
    if (hasPort) {
        if (port.empty()) return "its port is empty";
        if (!std::all_of(port.begin(), port.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
            return "its port is not a number";
        // Leading zeros are dropped first: "0443" becomes "443". For "000" the search finds
        // nothing, and min() turns that into the full length, which leaves an empty string and
        // refuses port 0. The limit of five digits is tested before std::stoi, so the conversion
        // sees at most 99999 and cannot overflow.
        std::string_view digits = port.substr(std::min(port.find_first_not_of('0'), port.size()));
        if (digits.empty() || digits.size() > 5 || std::stoi(std::string(digits)) > 65535)
            return "its port is outside 1-65535";
    }
    return "";
}

}  // namespace

// Collects the openers that have already exited, without blocking; one that is still running is
// not waited for.
Browser::~Browser() { reapFinished(); }

std::string Browser::refusal(std::string_view url) const {
    if (url.empty()) return "the address is empty";
    if (url.front() == '-') return "it starts with \"-\"";
    // Runs before the address is taken apart, so the steps below see printable ASCII only.
    for (unsigned char c : url) {
        if (c == ' ') return "it holds a space";
        if (c < 0x20 || c == 0x7f) return "it holds a control character";
        if (c >= 0x80) return "it holds a byte outside plain ASCII";
    }
    size_t schemeLength = startsWithNoCase(url, "https://") ? 8 : startsWithNoCase(url, "http://") ? 7 : 0;
    if (schemeLength == 0) return "only http and https addresses are opened";
    std::string_view rest = url.substr(schemeLength);
    std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    std::string host;
    std::string problem = checkAuthority(authority, host);
    if (!problem.empty()) return problem;
    const auto& hosts = settings_.allowedHosts;
    if (!hosts.empty() &&
        std::none_of(hosts.begin(), hosts.end(), [&](const std::string& h) { return lowered(h) == host; }))
        return "its host " + host + " is not one the game opens";
    return "";
}

bool Browser::open(std::string_view url) {
    std::string problem = refusal(url);
    if (!problem.empty()) {
        refused_.emplace_back(url);
        Log::warning("browser: refused to open \"" + printable(url) + "\": " + problem);
        return false;
    }
    std::string address(url);
    // An opener that fails to start puts the address in neither list. With opening turned off, the
    // address still counts as opened and the result is true.
    if (settings_.startOpener && !startOpener(address)) return false;
    if (!settings_.startOpener) Log::info("browser: " + printable(address) + " (opening pages is off in this run)");
    opened_.push_back(std::move(address));
    return true;
}

bool Browser::startOpener(const std::string& url) {
    if (settings_.opener.empty() || settings_.opener.front().empty()) {
        Log::warning("browser: no opener program is set, \"" + printable(url) + "\" was not opened");
        return false;
    }
    // The address is one argument of its own; no shell is involved.
    std::vector<std::string> args = settings_.opener;
    args.push_back(url);
    std::vector<char*> argv;
    // The pointers lead into the strings of `args`, so they are taken only after the last
    // push_back, which could move those strings, and `args` must outlive the spawn call.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Gives the opener an empty standard input, so it cannot read from the game's terminal.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    // The game thread keeps its shutdown signals blocked; the opener gets
    // the usual ones back.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    // The empty signal mask set above takes effect only with this flag.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
    pid_t pid = 0;
    // posix_spawnp returns the error number itself, which is why the message below uses `rc` and
    // not errno.
    int rc = posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        Log::warning("browser: could not start " + args.front() + " for \"" + printable(url) + "\": " +
                     std::strerror(rc));
        return false;
    }
    running_.push_back(pid);
    return true;
}

namespace {
// Reports how an opener ended; true once it has.
bool collect(pid_t pid, bool block, const std::string& opener) {
    int status = 0;
    pid_t r;
    do {
        // With WNOHANG the call returns 0 while the opener is still running; a call interrupted by
        // a signal is repeated.
        r = waitpid(pid, &status, block ? 0 : WNOHANG);
    } while (r < 0 && errno == EINTR);
    if (r == 0) return false;
    // Only a normal exit with a non-zero status is logged; an opener ended by a signal is
    // collected without a message.
    if (r == pid && WIFEXITED(status) && WEXITSTATUS(status) != 0)
        Log::warning("browser: " + opener + " ended with status " + std::to_string(WEXITSTATUS(status)));
    return true;  // ended, or not our child any more
}
}  // namespace

void Browser::reapFinished() {
    const std::string opener = settings_.opener.empty() ? std::string() : settings_.opener.front();
    std::erase_if(running_, [&](pid_t pid) { return collect(pid, false, opener); });
}

void Browser::waitForOpeners() {
    const std::string opener = settings_.opener.empty() ? std::string() : settings_.opener.front();
    // A blocking collect() returns only once the process is gone, so the whole list can be cleared
    // afterwards.
    for (pid_t pid : running_) collect(pid, true, opener);
    running_.clear();
}

std::string escapeUriString(std::string_view text) {
    static const char* const kHex = "0123456789ABCDEF";
    // "%" is among the kept characters, so text that is already escaped is not escaped twice: "a
    // b%20c" becomes "a%20b%20c".
    static constexpr std::string_view kKept = "-._~:/?#[]@!$&'()*+,;=%";
    std::string out;
    for (unsigned char c : text) {
        if (std::isalnum(c) && c < 0x80) {
            out += static_cast<char>(c);
        } else if (kKept.find(static_cast<char>(c)) != std::string_view::npos) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

std::string percentEncodeComponent(std::string_view text) {
    static const char* const kHex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        // std::isalnum depends on the locale and may accept bytes from 0x80 up; the second test
        // has those encoded regardless. "%" is encoded here, unlike in escapeUriString(): "a/b%20"
        // becomes "a%2Fb%2520".
        if ((std::isalnum(c) && c < 0x80) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

std::optional<std::string> sharePageAddress(std::string_view sharePrefix, std::string_view storeBase,
                                            std::string_view page, std::string& error) {
    const std::string storePages = std::string(storeBase) + "/store/apps/details?id=";
    // A page equal to the bare prefix carries no id and is refused here.
    if (storeBase.empty() || !page.starts_with(storePages) || page.size() == storePages.size()) {
        error = "only the game's own store pages are shared, not \"" + printable(page) + "\"";
        return std::nullopt;
    }
    // An application id, optionally followed by the page's language.
    std::string_view id = page.substr(storePages.size());
    if (size_t language = id.find("&hl="); language != std::string_view::npos) {
        std::string_view code = id.substr(language + 4);
        bool plain = !code.empty() && code.size() <= 8 && std::all_of(code.begin(), code.end(), [](char c) {
            return std::isalpha(static_cast<unsigned char>(c)) || c == '-';
        });
        // A bad language code replaces the id with "&", which the character test below rejects, so
        // both cases share one error path.
        id = plain ? id.substr(0, language) : std::string_view("&");
    }
    if (id.empty() || !std::all_of(id.begin(), id.end(), [](char c) {
            return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_';
        })) {
        error = "the shared store page names no plain application id: \"" + printable(page) + "\"";
        return std::nullopt;
    }
    // The whole page address is encoded, its "&hl=" part included, so that "&" cannot start a new
    // parameter in the share address.
    return std::string(sharePrefix) + percentEncodeComponent(page);
}

}  // namespace platform
