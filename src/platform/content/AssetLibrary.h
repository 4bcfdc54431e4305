// Named shared assets, found by the type of the field that names them.
//
// Each asset kind has a folder of definition files; a definition file is a
// map from asset names to definitions ({"Crosshair": {...}, "Pause": {...}}).
// Textures (art/) and sound clips (sound/) are made by the procedural
// generators; any other Asset type with a describe(Fields&) member is made
// by loading its declared fields from the definition:
//
//   AssetKinds kinds = AssetKinds::standard();
//   kinds.add<AnimationClip>("clip", "clips");
//
// An asset is made the first time something names it, then shared.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/content/ContentFiles.h"
#include "platform/content/JsonFields.h"
#include "platform/content/Problems.h"
#include "platform/core/Fields.h"

namespace platform {

// Makes one asset from its definition (the map under its name); adds a
// problem and returns null when the definition is wrong.
using AssetMaker = std::function<std::shared_ptr<Asset>(const JsonFile& file, const JsonMember& definition,
                                                        FieldContext& ctx, Problems& problems)>;

// What making all assets of a kind may cost together (Asset::makeCost).
struct AssetBudget {
    double total = 0;       // 0: no budget
    std::string unit;       // for messages: "voice-seconds of synthesis"
    double unitScale = 1;   // cost units per message unit
};

struct AssetKind {
    std::string name;    // "texture", as messages call it
    std::string folder;  // "art", below the content root
    std::type_index type = typeid(void);
    AssetMaker make;
    AssetBudget budget;
};

// Makes a Describable asset type from its declared fields, then runs its
// check(std::string&) when it has one.
template <class T>
std::shared_ptr<Asset> makeDescribedAsset(const JsonFile& file, const JsonMember& definition, FieldContext& ctx,
                                          Problems& problems) {
    auto asset = std::make_shared<T>();
    Fields fields;
    asset->describe(fields);
    if (!loadJsonFields(file, definition.value, fields, ctx, problems)) return nullptr;
    asset->name = definition.key;
    if constexpr (requires(const T& t, std::string& e) { { t.check(e) } -> std::convertible_to<bool>; }) {
        std::string error;
        if (!asset->check(error)) {
            problems.add(Where::at(file, definition.value), error);
            return nullptr;
        }
    }
    return asset;
}

class AssetKinds {
public:
    // Textures from art/ and sound clips from sound/.
    static AssetKinds standard();

    template <class T>
    AssetKinds& add(std::string name, std::string folder) {
        static_assert(std::is_base_of_v<Asset, T> && Describable<T>,
                      "an asset kind is an Asset with a describe(Fields&) member");
        return add(AssetKind{std::move(name), std::move(folder), typeid(T), &makeDescribedAsset<T>, {}});
    }
    AssetKinds& add(AssetKind kind);

    const AssetKind* find(std::type_index type) const;
    const std::vector<AssetKind>& all() const { return kinds_; }

private:
    std::vector<AssetKind> kinds_;
};

class AssetLibrary {
public:
    AssetLibrary(std::shared_ptr<const ContentFiles> files, AssetKinds kinds);
    ~AssetLibrary();
    AssetLibrary(const AssetLibrary&) = delete;
    AssetLibrary& operator=(const AssetLibrary&) = delete;

    // The asset of field type `type` named `name`, made on first use.
    std::shared_ptr<Asset> find(std::type_index type, const std::string& name, std::string& error);
    template <class T>
    std::shared_ptr<T> get(const std::string& name, std::string& error) {
        return std::dynamic_pointer_cast<T>(find(typeid(T), name, error));
    }
    // A resolver for field contexts.
    AssetResolver resolver();

    // Makes every defined asset of every kind, listing what is wrong.
    void checkAll(Problems& problems);
    // Names defined for a kind, sorted (tools and tests).
    std::vector<std::string> names(const std::string& kindName);

    const AssetKinds& kinds() const { return kinds_; }

private:
    struct Kind;
    Kind* kindFor(std::type_index type);
    void index(Kind& kind);
    std::shared_ptr<Asset> make(Kind& kind, const std::string& name, std::string& error);
    // Counts the asset against its kind's budget; false when it would not fit.
    static bool withinBudget(Kind& kind, const Asset& asset);

    std::shared_ptr<const ContentFiles> files_;
    AssetKinds kinds_;
    std::vector<std::unique_ptr<Kind>> state_;
};

}  // namespace platform
