// GLSL sources of the back end (the version line is added when compiled).
#pragma once

namespace platform::gl::shaders {

constexpr int kMaxLights = 8;

// ---- lit meshes: vertex colour x object colour, sun + ambient + point
// lights, distance fog.
inline constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    vColor = aColor;
    gl_Position = uViewProjection * world;
}
)";

inline constexpr const char* kMeshFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform int uUnlit;
uniform vec3 uCameraPosition;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
uniform int uLightCount;
uniform vec4 uLightPosition[8];  // xyz, range; w < 0: directional, xyz its direction
uniform vec3 uLightColor[8];
uniform int uFogMode;            // 0 none, 1 linear, 2 exp, 3 exp2
uniform vec3 uFogColor;
uniform vec3 uFogParams;         // start, end, density
out vec4 fragColor;

float fogFactor(float distance) {
    if (uFogMode == 1) return clamp((uFogParams.y - distance) / max(uFogParams.y - uFogParams.x, 0.001), 0.0, 1.0);
    if (uFogMode == 2) return exp(-uFogParams.z * distance);
    if (uFogMode == 3) { float d = uFogParams.z * distance; return exp(-d * d); }
    return 1.0;
}

void main() {
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec4 base = vColor * uColor;
    vec3 light = uAmbient * (0.8 + 0.2 * n.y) + uSunColor * max(dot(n, -uSunDirection), 0.0);
    for (int i = 0; i < uLightCount; ++i) {
        vec4 p = uLightPosition[i];
        if (p.w < 0.0) {
            light += uLightColor[i] * max(dot(n, -p.xyz), 0.0);
        } else {
            vec3 d = p.xyz - vWorld;
            float dist = length(d);
            float fall = clamp(1.0 - dist / max(p.w, 0.001), 0.0, 1.0);
            light += uLightColor[i] * max(dot(n, d / max(dist, 0.0001)), 0.0) * fall * fall;
        }
    }
    vec3 color = uUnlit != 0 ? base.rgb : base.rgb * light;
    color += uEmission;
    float f = fogFactor(length(vWorld - uCameraPosition));
    fragColor = vec4(mix(uFogColor, color, f), base.a);
}
)";

// ---- the sky gradient on a full-screen triangle, with a glow round the sun.
inline constexpr const char* kSkyVertex = R"(
out vec2 vNdc;
void main() {
    vec2 corners[3] = vec2[3](vec2(-1.0, -1.0), vec2(3.0, -1.0), vec2(-1.0, 3.0));
    vNdc = corners[gl_VertexID];
    gl_Position = vec4(vNdc, 1.0, 1.0);
}
)";

inline constexpr const char* kSkyFragment = R"(
in vec2 vNdc;
uniform vec3 uForward;  // camera axes, right and up scaled by the half-view tangents
uniform vec3 uRight;
uniform vec3 uUp;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform vec4 uFogColor;  // a: 1 when the scene has fog, which veils the horizon
out vec4 fragColor;
void main() {
    vec3 dir = normalize(uForward + vNdc.x * uRight + vNdc.y * uUp);
    vec3 color;
    if (dir.y >= 0.0) color = mix(uHorizon, uTop, pow(dir.y, 0.6));
    else color = mix(uHorizon, uGround, clamp(-dir.y * 8.0, 0.0, 1.0));
    float sun = max(dot(dir, -uSunDirection), 0.0);
    color += uSunColor * (pow(sun, 600.0) * 0.8 + pow(sun, 12.0) * 0.12);
    color = mix(color, uFogColor.rgb, uFogColor.a * (1.0 - smoothstep(0.0, 0.3, abs(dir.y))));
    fragColor = vec4(color, 1.0);
}
)";

// ---- camera-facing particle quads, a soft disc each.
inline constexpr const char* kParticleVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aCorner;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vCorner;
out vec4 vColor;
out vec3 vWorld;
void main() {
    vCorner = aCorner;
    vColor = aColor;
    vWorld = aPosition;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

inline constexpr const char* kParticleFragment = R"(
in vec2 vCorner;
in vec4 vColor;
in vec3 vWorld;
uniform vec3 uCameraPosition;
uniform int uFogMode;
uniform vec3 uFogColor;
uniform vec3 uFogParams;
uniform int uAdditive;
out vec4 fragColor;
void main() {
    float r = length(vCorner);
    float alpha = vColor.a * (1.0 - smoothstep(0.35, 1.0, r));
    if (alpha <= 0.002) discard;
    float distance = length(vWorld - uCameraPosition);
    float f = 1.0;
    if (uFogMode == 1) f = clamp((uFogParams.y - distance) / max(uFogParams.y - uFogParams.x, 0.001), 0.0, 1.0);
    else if (uFogMode == 2) f = exp(-uFogParams.z * distance);
    else if (uFogMode == 3) { float d = uFogParams.z * distance; f = exp(-d * d); }
    if (uAdditive != 0) fragColor = vec4(vColor.rgb * alpha * f, 1.0);
    else fragColor = vec4(mix(uFogColor, vColor.rgb, f), alpha);
}
)";

// ---- 2D overlay in GUI pixels (origin top-left): textured, tinted quads.
inline constexpr const char* kOverlayVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

inline constexpr const char* kOverlayFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    fragColor = texture(uTexture, vUv) * vColor;
}
)";

}  // namespace platform::gl::shaders
