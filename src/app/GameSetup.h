// Assembles the game's engine: component types, systems, content.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/audio/AudioBackend.h"
#include "platform/content/AssetLibrary.h"
#include "platform/content/ContentFiles.h"
#include "platform/core/Engine.h"

namespace app {

// Registers every component type of the engine and the game (idempotent).
void registerAllComponents();

// Textures, sounds, animation clips and GUI skins.
platform::AssetKinds gameAssetKinds();

// The content folder: `overrideDir` when given, else the one next to the
// program, else the one in the source tree the program was built from.
std::filesystem::path findContentDir(const std::string& overrideDir);

struct SystemsConfig {
    std::filesystem::path contentDir;
    // Content held elsewhere (the fuzz target); used instead of contentDir when set.
    std::shared_ptr<const platform::ContentFiles> files;
    // Sound output; null records what would be played (headless runs).
    std::unique_ptr<platform::AudioBackend> audio;
    // Whether Browser::open starts the desktop's opener (the window only).
    bool startBrowser = false;
};

// Adds the content and the standard systems and installs the content's
// scene list. False, with the reason in `error`, when content is unusable.
bool addGameSystems(platform::Engine& engine, SystemsConfig config, std::string& error);

// The scene to start: a name or an index from --scene; index 0 when empty.
bool startFirstScene(platform::Engine& engine, const std::string& scene);

}  // namespace app
