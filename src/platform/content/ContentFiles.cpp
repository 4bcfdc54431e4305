/*
 * Reads and lists content files, from a folder on disk or from a map in memory. On disk, read and
 * whyUnreadable both go through resolve, so the reason shown comes from the same tests that
 * refused the file. resolve checks the path as text first, then follows links and compares the
 * real location with the resolved root. Both list functions return sorted paths below the content
 * root, in the form read takes.
 */
#include "platform/content/ContentFiles.h"

#include <algorithm>
#include <fstream>

namespace platform {

bool isSafeContentPath(const std::string& path) {
    if (path.empty() || path.front() == '/') return false;
    size_t start = 0;
    // The <= also examines the empty part after a final slash: "art/" reaches start 4 with size 4
    // and is refused.
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        std::string_view part(path.data() + start, end - start);
        if (part.empty() || part.front() == '.') return false;  // also rules out "." and ".."
        start = end + 1;
    }
    return std::none_of(path.begin(), path.end(), [](char c) {
        return c == '\\' || c == ':' || static_cast<unsigned char>(c) < 0x20;
    });
}

DirectoryFiles::DirectoryFiles(std::filesystem::path root) : root_(std::move(root)) {
    std::error_code ec;
    resolvedRoot_ = std::filesystem::canonical(root_, ec);
    // canonical fails when the folder does not exist; the plain normalized path is kept so that
    // construction still succeeds.
    if (ec) resolvedRoot_ = root_.lexically_normal();
}

namespace {

// Compares whole path components, not characters: "/data/content2" is not inside "/data/content",
// though the text is a prefix. Both paths must be resolved already, or a link could hide the true
// location.
bool isInside(const std::filesystem::path& resolved, const std::filesystem::path& root) {
    auto r = root.begin(), p = resolved.begin();
    for (; r != root.end(); ++r, ++p)
        if (p == resolved.end() || *p != *r) return false;
    return true;
}

}  // namespace

std::optional<std::filesystem::path> DirectoryFiles::resolve(const std::string& path, std::string& why) const {
    if (!isSafeContentPath(path)) {
        why = "not a content path";
        return std::nullopt;
    }
    std::error_code ec;
    // canonical follows every link and fails for a path that does not exist, so the containment
    // test below sees the real target.
    std::filesystem::path resolved = std::filesystem::canonical(root_ / path, ec);
    if (ec) {
        why = "missing file";
        return std::nullopt;
    }
    if (!isInside(resolved, resolvedRoot_)) {
        why = "refused: it leads outside the content folder (a link to " + resolved.string() + ")";
        return std::nullopt;
    }
    if (!std::filesystem::is_regular_file(resolved, ec)) {
        why = "not a regular file";
        return std::nullopt;
    }
    auto size = std::filesystem::file_size(resolved, ec);
    if (ec || size > kMaxFileBytes) {
        why = "too large (over " + std::to_string(kMaxFileBytes >> 20) + " MiB, the largest content file read)";
        return std::nullopt;
    }
    return resolved;
}

std::optional<std::string> DirectoryFiles::read(const std::string& path) const {
    std::string why;
    auto resolved = resolve(path, why);
    if (!resolved) return std::nullopt;
    std::error_code ec;
    // Asked again because the file may have changed since resolve looked at it.
    const std::uintmax_t size = std::filesystem::file_size(*resolved, ec);
    std::ifstream in(*resolved, std::ios::binary);
    if (ec || !in) return std::nullopt;
    // One byte more than it had: a file that grew since is read no further
    // than the cap.
    std::string text(static_cast<size_t>(size) + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // Cuts the buffer to the bytes that arrived, dropping the spare byte and the tail of a file
    // that has shrunk.
    text.resize(static_cast<size_t>(in.gcount()));
    if (text.size() > size && text.size() > kMaxFileBytes) return std::nullopt;
    return text;
}

std::string DirectoryFiles::whyUnreadable(const std::string& path) const {
    std::string why;
    // resolve found nothing wrong, so the failure came later, when opening or reading the file.
    if (resolve(path, why)) return "cannot be read";
    return why;
}

std::vector<std::string> DirectoryFiles::list(const std::string& folder) const {
    std::vector<std::string> out;
    if (!isSafeContentPath(folder)) return out;
    std::error_code ec;
    // A missing folder sets ec at once, so the loop is skipped and the list is empty; no exception
    // is thrown.
    for (std::filesystem::directory_iterator it(root_ / folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec) || it->path().extension() != ".json") continue;
        std::string name = it->path().filename().string();
        // isSafeContentPath refuses hidden names, so listing one would offer a path that read
        // rejects.
        if (name.front() == '.') continue;
        out.push_back(folder + "/" + name);
    }
    // Directory order is unspecified; sorting gives the same list on each machine.
    std::sort(out.begin(), out.end());
    return out;
}

std::string DirectoryFiles::display(const std::string& path) const { return (root_ / path).string(); }

std::optional<std::string> MemoryFiles::read(const std::string& path) const {
    auto it = files_.find(path);
    if (it == files_.end()) return std::nullopt;
    return it->second;
}

std::vector<std::string> MemoryFiles::list(const std::string& folder) const {
    std::vector<std::string> out;
    // The slash keeps "art" from matching "artwork/a.json".
    const std::string prefix = folder + "/";
    for (const auto& [path, text] : files_) {
        if (path.rfind(prefix, 0) != 0) continue;
        std::string rest = path.substr(prefix.size());
        // Leaves out files in subfolders and a bare ".json", which has exactly five characters.
        // The map iterates in key order, so the result needs no sorting.
        if (rest.find('/') == std::string::npos && rest.size() > 5 && rest.ends_with(".json")) out.push_back(path);
    }
    return out;
}

}  // namespace platform
