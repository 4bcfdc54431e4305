// Authored values from JSON into declared fields (Fields.h): the bridge every
// content file uses — component fields, asset definitions, generator
// parameters and the build settings.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <typeindex>

#include "platform/content/Json.h"
#include "platform/content/Problems.h"
#include "platform/core/Fields.h"

namespace platform {

// Numbers in content files stay within this magnitude: every field type
// (whole numbers included) can then hold them without overflow.
constexpr double kMaxContentNumber = 2147483647.0;

// A JSON value as a field value tree. Numbers beyond kMaxContentNumber fail.
bool toFieldValue(const JsonNode& node, FieldValue& out, std::string& error);

// Loads one authored member into the declared fields; a problem names the
// file, the key and the reason. Returns false on a problem.
bool loadJsonMember(const JsonFile& file, const JsonMember& member, Fields& into, FieldContext& ctx,
                    Problems& problems);
// Loads every member of a map (each one reported on its own).
bool loadJsonFields(const JsonFile& file, const JsonNode& map, Fields& into, FieldContext& ctx, Problems& problems);

// Finds an asset by the type of the field naming it and its name, or says why not.
using AssetResolver = std::function<std::shared_ptr<Asset>(std::type_index, const std::string&, std::string&)>;

// A context for files that may name assets but not scene objects.
class AssetOnlyContext : public FieldContext {
public:
    explicit AssetOnlyContext(AssetResolver assets = {}) : assets_(std::move(assets)) {}
    bool resolveLink(const FieldValue& written, LinkValue& out, std::string& error) override;
    std::shared_ptr<Asset> resolveAsset(std::type_index type, const std::string& name, std::string& error) override;

private:
    AssetResolver assets_;
};

}  // namespace platform
