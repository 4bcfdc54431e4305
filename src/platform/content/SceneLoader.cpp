#include "platform/content/SceneLoader.h"

#include <stdexcept>

namespace platform {

SceneLoader::SceneLoader(std::shared_ptr<const ContentFiles> files, AssetLibrary& assets)
    : files_(std::move(files)), assets_(assets) {}

std::shared_ptr<const JsonFile> SceneLoader::parseFile(const std::string& path, Problems& problems) {
    auto text = files_->read(path);
    if (!text) {
        problems.add(files_->display(path) + ": missing file (or not a readable content path)");
        return nullptr;
    }
    std::string error;
    auto json = JsonFile::parse(files_->display(path), std::move(*text), error);
    if (!json) problems.add(error);
    return json;
}

SceneBuild SceneLoader::prepare(const std::string& path, Problems& problems) {
    const size_t before = problems.count();
    auto json = parseFile(path, problems);
    if (!json) return {};
    auto scene = std::make_shared<SceneFile>();
    // Made even when its structure has problems (broken parts are left out),
    // so one pass lists the problems of the whole file.
    readSceneFile(json, *scene, problems);
    try {
        // A private engine: nothing of the check reaches the running game.
        Engine scratch;
        ObjectBuilder(scratch, ObjectBuilder::Mode::Inert, *this, assets_.resolver(), problems).buildScene(*scene);
    } catch (const std::exception& e) {
        problems.add(files_->display(path) + ": making the scene failed: " + e.what());
    }
    if (problems.count() != before) return {};
    return [this, scene](Engine& engine) {
        Problems late;
        ObjectBuilder(engine, ObjectBuilder::Mode::Scene, *this, assets_.resolver(), late).buildScene(*scene);
        if (!late.empty()) throw std::runtime_error(late.summary());
    };
}

void SceneLoader::checkTemplate(const std::string& name, Problems& problems) {
    std::string error;
    const size_t before = problems.count();
    const TemplateFile* file = findTemplate(name, problems, error);
    if (!file) {
        if (problems.count() == before) problems.add(error);
        return;
    }
    try {
        Engine scratch;
        ObjectBuilder(scratch, ObjectBuilder::Mode::Inert, *this, assets_.resolver(), problems).buildTemplate(*file);
    } catch (const std::exception& e) {
        problems.add(files_->display(templatePath(name)) + ": making the template failed: " + e.what());
    }
}

const TemplateFile* SceneLoader::findTemplate(const std::string& name, Problems& problems, std::string& error) {
    if (auto it = templates_.find(name); it != templates_.end()) return it->second.get();
    const std::string path = templatePath(name);
    if (!isSafeContentPath(path)) {
        error = "\"" + name + "\" is not a template name";
        return nullptr;
    }
    auto text = files_->read(path);
    if (!text) {
        error = "no template \"" + name + "\" (" + files_->display(path) + " not found)";
        return nullptr;
    }
    std::string parseError;
    auto json = JsonFile::parse(files_->display(path), std::move(*text), parseError);
    if (!json) {
        problems.add(parseError);
        error = "template \"" + name + "\" is not valid JSON";
        return nullptr;
    }
    auto file = std::make_unique<TemplateFile>();
    if (!readTemplateFile(json, name, *file, problems)) {
        error = "template \"" + name + "\" has problems";
        return nullptr;
    }
    return (templates_[name] = std::move(file)).get();
}

}  // namespace platform
