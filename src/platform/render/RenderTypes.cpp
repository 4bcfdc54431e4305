/*
 * Ties each render enum to one table of names, shared by its name function, which the codec's save
 * calls, and its load, so both directions use the same spellings.
 */
#include "platform/render/RenderTypes.h"

namespace platform {

namespace {
// Entries stand in the enumerators' declaration order: Depth has value 2 and its name is
// kClearNames[2].
constexpr const char* kClearNames[] = {"Skybox", "SolidColor", "Depth", "Nothing"};
constexpr const char* kLightNames[] = {"Directional", "Point"};
constexpr const char* kFogNames[] = {"Linear", "Exponential", "ExponentialSquared"};
}  // namespace

const char* cameraClearFlagsName(CameraClearFlags v) { return detail::enumName(v, kClearNames); }
const char* lightTypeName(LightType v) { return detail::enumName(v, kLightNames); }
const char* fogModeName(FogMode v) { return detail::enumName(v, kFogNames); }

// The context stays unnamed because the value and the name table are enough to load an enum.
bool FieldCodec<CameraClearFlags>::load(const FieldValue& v, CameraClearFlags& out, FieldContext&, std::string& e) {
    return detail::loadEnum(v, out, kClearNames, "clear flag", e);
}

bool FieldCodec<LightType>::load(const FieldValue& v, LightType& out, FieldContext&, std::string& e) {
    return detail::loadEnum(v, out, kLightNames, "light type", e);
}

bool FieldCodec<FogMode>::load(const FieldValue& v, FogMode& out, FieldContext&, std::string& e) {
    return detail::loadEnum(v, out, kFogNames, "fog mode", e);
}

}  // namespace platform
