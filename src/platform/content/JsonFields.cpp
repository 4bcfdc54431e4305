/*
 * Carries parsed JSON into declared fields in two steps: a node is converted to a FieldValue tree,
 * then the matching entry's load operation receives that value with the entry's pointer and the
 * context for resolving references. Failures become problems placed at a key or value of the file,
 * and loading goes on with the next member. AssetOnlyContext is a context that refuses every link
 * and passes asset requests to its resolver.
 */
#include "platform/content/JsonFields.h"

#include <cmath>

namespace platform {

// Recurses into lists and maps, and each level puts its own step in front of the error on the way
// out: {"size": [1, 3000000000]} fails with "size: [1]: number out of range ...". out is assigned
// only after the value has been converted completely.
bool toFieldValue(const JsonNode& node, FieldValue& out, std::string& error) {
    switch (node.kind) {
        case JsonNode::Kind::Null: out = FieldValue{}; return true;
        case JsonNode::Kind::Bool: out = FieldValue{node.boolean}; return true;
        case JsonNode::Kind::Number:
            // The bound itself passes: 2147483647 and -2147483647 are accepted, -2147483648 is
            // not.
            if (std::fabs(node.number) > kMaxContentNumber) {
                error = "number out of range (content numbers stay within ±2147483647)";
                return false;
            }
            out = FieldValue{node.number};
            return true;
        case JsonNode::Kind::Text: out = FieldValue{node.text}; return true;
        case JsonNode::Kind::List: {
            FieldList list;
            list.reserve(node.items.size());
            for (size_t i = 0; i < node.items.size(); ++i) {
                if (!toFieldValue(node.items[i], list.emplace_back(), error)) {
                    error = "[" + std::to_string(i) + "]: " + error;
                    return false;
                }
            }
            out = FieldValue{std::move(list)};
            return true;
        }
        case JsonNode::Kind::Map: {
            FieldMap map;
            map.reserve(node.members.size());
            for (const auto& m : node.members) {
                map.emplace_back(m.key, FieldValue{});
                if (!toFieldValue(m.value, map.back().second, error)) {
                    error = m.key + ": " + error;
                    return false;
                }
            }
            out = FieldValue{std::move(map)};
            return true;
        }
    }
    return false;
}

bool loadJsonMember(const JsonFile& file, const JsonMember& member, Fields& into, FieldContext& ctx,
                    Problems& problems) {
    const FieldEntry* entry = into.find(member.key);
    if (!entry) {
        // An unknown name is reported at the key, a value that does not fit at the value.
        problems.add(Where::key(file, member), "no field \"" + member.key + "\"");
        return false;
    }
    std::string error;
    FieldValue value;
    // Conversion comes first and short-circuits, so load never sees a partly converted value. Both
    // steps leave their reason in the same string.
    if (!toFieldValue(member.value, value, error) || !entry->ops->load(value, entry->ptr, ctx, error)) {
        problems.add(Where::at(file, member.value), error);
        return false;
    }
    return true;
}

bool loadJsonFields(const JsonFile& file, const JsonNode& map, Fields& into, FieldContext& ctx, Problems& problems) {
    if (!map.isMap()) {
        problems.add(Where::at(file, map), std::string("expected a map of fields, found ") + JsonNode::kindName(map.kind));
        return false;
    }
    bool ok = true;
    // The call stands before "&& ok" so that it runs for every member; the other way round, the
    // first failure would skip the rest. Members that did load are not undone when the result is
    // false. An empty map gives true.
    for (const auto& m : map.members) ok = loadJsonMember(file, m, into, ctx, problems) && ok;
    return ok;
}

bool AssetOnlyContext::resolveLink(const FieldValue&, LinkValue&, std::string& error) {
    error = "this file cannot refer to scene objects";
    return false;
}

std::shared_ptr<Asset> AssetOnlyContext::resolveAsset(std::type_index type, const std::string& name,
                                                      std::string& error) {
    // Calling an empty std::function throws, so a context made without a resolver reports an
    // ordinary error instead.
    if (!assets_) {
        error = "this file cannot refer to assets (\"" + name + "\")";
        return nullptr;
    }
    return assets_(type, name, error);
}

}  // namespace platform
