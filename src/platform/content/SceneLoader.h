// Scene files into scene builds. Preparing a scene reads and checks all of
// it — structure, templates, field values, references and assets — by
// making it once as inert objects in a private engine; only a scene that
// passes gets a build step, so a broken scene never starts.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "platform/content/AssetLibrary.h"
#include "platform/content/ContentFiles.h"
#include "platform/content/ObjectBuilder.h"
#include "platform/content/Problems.h"
#include "platform/content/SceneFormat.h"
#include "platform/core/Engine.h"

namespace platform {

class SceneLoader : public TemplateSource {
public:
    // What physics carries in one scene file: more rigid bodies than this
    // are refused (a thousand bodies in one heap take seconds a frame).
    static constexpr size_t kMaxRigidBodies = 300;

    SceneLoader(std::shared_ptr<const ContentFiles> files, AssetLibrary& assets);

    // The build step of the scene file at `path` ("scenes/Menu.json"), or an
    // empty function with the problems found.
    SceneBuild prepare(const std::string& path, Problems& problems);
    // Makes the template on its own, inertly, to check it.
    void checkTemplate(const std::string& name, Problems& problems);

    // Template files are "templates/<name>.json", read once.
    const TemplateFile* findTemplate(const std::string& name, Problems& problems, std::string& error) override;

    static std::string templatePath(const std::string& name) { return "templates/" + name + ".json"; }

private:
    std::shared_ptr<const JsonFile> parseFile(const std::string& path, Problems& problems);

    std::shared_ptr<const ContentFiles> files_;
    AssetLibrary& assets_;
    std::unordered_map<std::string, std::unique_ptr<TemplateFile>> templates_;
};

}  // namespace platform
