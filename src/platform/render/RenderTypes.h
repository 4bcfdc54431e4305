// Small enums of the render components, authored by name or number.
#pragma once

#include <string>

#include "platform/core/Fields.h"

namespace platform {

// What a camera does to its part of the screen before it draws.
enum class CameraClearFlags {
    Skybox,      // paints the sky gradient (and clears depth)
    SolidColor,  // fills with the background colour (and clears depth)
    Depth,       // keeps what earlier cameras drew, clears depth only: the gun camera
    Nothing,     // keeps colour and depth
};

enum class LightType { Directional, Point };

enum class FogMode { Linear, Exponential, ExponentialSquared };

const char* cameraClearFlagsName(CameraClearFlags v);
const char* lightTypeName(LightType v);
const char* fogModeName(FogMode v);

template <>
struct FieldCodec<CameraClearFlags> {
    static const char* typeName() { return "clear flags"; }
    static FieldValue save(CameraClearFlags v) { return std::string(cameraClearFlagsName(v)); }
    static bool load(const FieldValue& v, CameraClearFlags& out, FieldContext&, std::string& e);
};

template <>
struct FieldCodec<LightType> {
    static const char* typeName() { return "light type"; }
    static FieldValue save(LightType v) { return std::string(lightTypeName(v)); }
    static bool load(const FieldValue& v, LightType& out, FieldContext&, std::string& e);
};

template <>
struct FieldCodec<FogMode> {
    static const char* typeName() { return "fog mode"; }
    static FieldValue save(FogMode v) { return std::string(fogModeName(v)); }
    static bool load(const FieldValue& v, FogMode& out, FieldContext&, std::string& e);
};

}  // namespace platform
