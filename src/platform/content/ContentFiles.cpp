#include "platform/content/ContentFiles.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace platform {

bool isSafeContentPath(const std::string& path) {
    if (path.empty() || path.front() == '/') return false;
    size_t start = 0;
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

DirectoryFiles::DirectoryFiles(std::filesystem::path root) : root_(std::move(root)) {}

std::optional<std::string> DirectoryFiles::read(const std::string& path) const {
    if (!isSafeContentPath(path)) return std::nullopt;
    std::filesystem::path full = root_ / path;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(full, ec)) return std::nullopt;
    auto size = std::filesystem::file_size(full, ec);
    if (ec || size > kMaxFileBytes) return std::nullopt;
    std::ifstream in(full, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> DirectoryFiles::list(const std::string& folder) const {
    std::vector<std::string> out;
    if (!isSafeContentPath(folder)) return out;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(root_ / folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec) || it->path().extension() != ".json") continue;
        std::string name = it->path().filename().string();
        if (name.front() == '.') continue;
        out.push_back(folder + "/" + name);
    }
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
    const std::string prefix = folder + "/";
    for (const auto& [path, text] : files_) {
        if (path.rfind(prefix, 0) != 0) continue;
        std::string rest = path.substr(prefix.size());
        if (rest.find('/') == std::string::npos && rest.size() > 5 && rest.ends_with(".json")) out.push_back(path);
    }
    return out;
}

}  // namespace platform
