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
};

// A content folder on disk. Only relative paths without ".." are read, so
// a name written in a content file cannot reach outside the folder.
class DirectoryFiles : public ContentFiles {
public:
    explicit DirectoryFiles(std::filesystem::path root);
    std::optional<std::string> read(const std::string& path) const override;
    std::vector<std::string> list(const std::string& folder) const override;
    std::string display(const std::string& path) const override;
    const std::filesystem::path& root() const { return root_; }

    // Largest file read; content files are small text.
    static constexpr std::uintmax_t kMaxFileBytes = 16u << 20;

private:
    std::filesystem::path root_;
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
