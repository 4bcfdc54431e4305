#include "platform/render/RenderTypes.h"

namespace platform {

namespace {
constexpr const char* kClearNames[] = {"Skybox", "SolidColor", "Depth", "Nothing"};
constexpr const char* kLightNames[] = {"Directional", "Point"};
constexpr const char* kFogNames[] = {"Linear", "Exponential", "ExponentialSquared"};

template <class E, int N>
const char* nameOf(E v, const char* const (&names)[N]) {
    int i = static_cast<int>(v);
    return i >= 0 && i < N ? names[i] : "?";
}

template <class E, int N>
bool loadEnum(const FieldValue& v, E& out, const char* const (&names)[N], const char* what, std::string& e) {
    int i = 0;
    if (!detail::loadNamedEnum(v, i, names, N, what, e)) return false;
    out = static_cast<E>(i);
    return true;
}
}  // namespace

const char* cameraClearFlagsName(CameraClearFlags v) { return nameOf(v, kClearNames); }
const char* lightTypeName(LightType v) { return nameOf(v, kLightNames); }
const char* fogModeName(FogMode v) { return nameOf(v, kFogNames); }

bool FieldCodec<CameraClearFlags>::load(const FieldValue& v, CameraClearFlags& out, FieldContext&, std::string& e) {
    return loadEnum(v, out, kClearNames, "clear flag", e);
}

bool FieldCodec<LightType>::load(const FieldValue& v, LightType& out, FieldContext&, std::string& e) {
    return loadEnum(v, out, kLightNames, "light type", e);
}

bool FieldCodec<FogMode>::load(const FieldValue& v, FogMode& out, FieldContext&, std::string& e) {
    return loadEnum(v, out, kFogNames, "fog mode", e);
}

}  // namespace platform
