// Where content files come from: the content folder on disk, or files held
// in memory (tests, the fuzz target). Paths are relative to the content
// root and use '/' ("scenes/Menu.json").
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class ContentFiles {
public:
    virtual ~ContentFiles() = default;
    // The file's text, or nullopt when there is no such file.
    virtual std::optional<std::string> read(const std::string& path) const = 0;
    // The ".json" files directly in `folder`, as paths, sorted.
    virtual std::vector<std::string> list(const std::string& folder) const = 0;
    // How a path is shown in messages ("content/scenes/Menu.json").
    virtual std::string display(const std::string& path) const { return path; }
    // Why read() gives nothing for `path`, for messages: "missing file",
    // "too large (over 16 MiB)"...
    virtual std::string whyUnreadable(const std::string& /*path*/) const { return "missing file"; }
};

// A content folder on disk. Only relative paths without ".." are read, so
// a name written in a content file cannot reach outside the folder; nor can
// a link inside it: a file or folder that resolves outside the content
// folder is refused. Files over kMaxFileBytes are refused as too large.
class DirectoryFiles : public ContentFiles {
public:
    explicit DirectoryFiles(std::filesystem::path root);
    std::optional<std::string> read(const std::string& path) const override;
    std::vector<std::string> list(const std::string& folder) const override;
    std::string display(const std::string& path) const override;
    std::string whyUnreadable(const std::string& path) const override;
    const std::filesystem::path& root() const { return root_; }

    // Largest file read; content files are small text.
    static constexpr std::uintmax_t kMaxFileBytes = 16u << 20;

private:
    // The file `path` names, resolved, when it may be read; else nullopt
    // and the reason.
    std::optional<std::filesystem::path> resolve(const std::string& path, std::string& why) const;

    std::filesystem::path root_;
    std::filesystem::path resolvedRoot_;
};

class MemoryFiles : public ContentFiles {
public:
    void put(std::string path, std::string text) { files_[std::move(path)] = std::move(text); }
    std::optional<std::string> read(const std::string& path) const override;
    std::vector<std::string> list(const std::string& folder) const override;

private:
    std::map<std::string, std::string> files_;
};

// True for a relative path of plain names ("scenes/Menu.json"): no root,
// no "..", no empty or hidden parts, no backslashes or control characters.
bool isSafeContentPath(const std::string& path);

}  // namespace platform
