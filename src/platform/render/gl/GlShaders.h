// GLSL sources of the back end (the version line is added when compiled).
#pragma once

namespace platform::gl::shaders {

constexpr int kMaxLights = 8;
// The ground's patch noise repeats every this many metres: 16 cells of the
// broad patches and 64 of the smaller ones, as the per-pixel shader has them
// (0.06 and 0.23 cycles a metre).
constexpr float kPatchTileMetres = 16.f / 0.06f;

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

// The scene's nearby and extra lights, for both mesh programs: put before
// the fragment shader that calls it.
inline constexpr const char* kNearLights = R"(
uniform int uLightCount;
uniform vec4 uLightPosition[8];  // xyz, range; w < 0: directional, xyz its direction
uniform vec3 uLightColor[8];
vec3 nearLights(vec3 n, vec3 world) {
    vec3 light = vec3(0.0);
    for (int i = 0; i < uLightCount; ++i) {
        vec4 p = uLightPosition[i];
        if (p.w < 0.0) {
            light += uLightColor[i] * max(dot(n, -p.xyz), 0.0);
        } else {
            vec3 d = p.xyz - world;
            float dist = length(d);
            float fall = clamp(1.0 - dist / max(p.w, 0.001), 0.0, 1.0);
            light += uLightColor[i] * max(dot(n, d / max(dist, 0.0001)), 0.0) * fall * fall;
        }
    }
    return light;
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
uniform int uFogMode;            // 0 none, 1 linear, 2 exp, 3 exp2
uniform vec3 uFogColor;
uniform vec3 uFogParams;         // start, end, density
uniform int uShadows;            // 1: the sun term is shaded by the sun's depth map
uniform mat4 uShadowMatrix;      // world to the depth map's [0,1] cube
uniform highp sampler2DShadow uShadowMap;
uniform int uGroundDetail;       // 1: the ground grows in patches, 2: with finer detail up close
out vec4 fragColor;

float sunVisible() {
    if (uShadows == 0) return 1.0;
    vec4 p = uShadowMatrix * vec4(vWorld, 1.0);
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    vec2 texel = vec2(1.0 / 2048.0);
    float sum = texture(uShadowMap, vec3(p.xy, p.z));
    sum += texture(uShadowMap, vec3(p.xy + vec2(texel.x, 0.0), p.z));
    sum += texture(uShadowMap, vec3(p.xy - vec2(texel.x, 0.0), p.z));
    sum += texture(uShadowMap, vec3(p.xy + vec2(0.0, texel.y), p.z));
    sum += texture(uShadowMap, vec3(p.xy - vec2(0.0, texel.y), p.z));
    return sum / 5.0;
}

float detailHash(vec2 p) { return fract(sin(dot(p, vec2(41.3, 289.1))) * 23758.5453); }
float detailNoise(vec2 p) {
    vec2 i = floor(p), f = fract(p);
    vec2 u = f * f * (3.0 - 2.0 * f);
    return mix(mix(detailHash(i), detailHash(i + vec2(1.0, 0.0)), u.x),
               mix(detailHash(i + vec2(0.0, 1.0)), detailHash(i + vec2(1.0, 1.0)), u.x), u.y);
}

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
    if (uGroundDetail != 0) {
        // Patches of lusher and drier growth a few metres across...
        // (on level ground only: the noise runs over the map, and would
        // streak down cliffs)
        float level = smoothstep(0.7, 0.9, n.y);
        float patch = detailNoise(vWorld.xz * 0.06) * 0.6 + detailNoise(vWorld.xz * 0.23) * 0.4;
        base.rgb *= 1.0 + level * (0.24 * patch - 0.1);
        base.rgb = mix(base.rgb, base.rgb * vec3(1.08, 1.03, 0.88), level * smoothstep(0.62, 0.8, patch));
        // ...and, up close, tufts and bare spots.
        if (uGroundDetail > 1) {
            float d = detailNoise(vWorld.xz * 1.7) * 0.6 + detailNoise(vWorld.xz * 6.1) * 0.4;
            base.rgb *= 0.86 + 0.28 * d;
        }
    }
    float sunLight = max(dot(n, -uSunDirection), 0.0);
    if (sunLight > 0.0) sunLight *= sunVisible();
    vec3 light = uAmbient * (0.8 + 0.2 * n.y) + uSunColor * sunLight;
    light += nearLights(n, vWorld);
    vec3 color = uUnlit != 0 ? base.rgb : base.rgb * light;
    color += uEmission;
    float f = fogFactor(length(vWorld - uCameraPosition));
    fragColor = vec4(mix(uFogColor, color, f), base.a);
}
)";

// ---- lit meshes at the low and default quality: the sun and the ambient
// light worked out per vertex, so that a pixel only adds the nearby lights,
// the ground's patches, emission and fog. Far cheaper on a software
// renderer, where nearly all the time goes into shading pixels. Each mix of
// fog mode, patches and nearby lights is its own program (a software
// renderer runs both sides of a branch), chosen by the defines FOG_MODE
// (0 none, 1 linear, 2 exp, 3 exp2), GROUND_PATCHES and NEAR_LIGHTS.
inline constexpr const char* kMeshVertexLit = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProjection;
uniform vec4 uColor;
uniform int uTwoSided;
uniform vec3 uCameraPosition;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vBase;
out vec3 vLight;  // sun and sky

void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vec3 n = normalize(uNormalMatrix * aNormal);
    vWorld = world.xyz;
    vNormal = n;
    vBase = aColor * uColor;
    // A two-sided surface is lit on the side the camera sees.
    vec3 lit = uTwoSided != 0 && dot(n, uCameraPosition - world.xyz) < 0.0 ? -n : n;
    vLight = uAmbient * (0.8 + 0.2 * lit.y) + uSunColor * max(dot(lit, -uSunDirection), 0.0);
    gl_Position = uViewProjection * world;
}
)";

// The fog of the programs built once for each fog mode: put after the
// "#define FOG_MODE n" line and before the fragment shader that calls it.
inline constexpr const char* kFixedFog = R"(
uniform vec3 uFogParams;  // start, end, density
float fixedFog(float distance) {
#if FOG_MODE == 1
    return clamp((uFogParams.y - distance) / max(uFogParams.y - uFogParams.x, 0.001), 0.0, 1.0);
#elif FOG_MODE == 2
    return exp(-uFogParams.z * distance);
#elif FOG_MODE == 3
    float d = uFogParams.z * distance;
    return exp(-d * d);
#else
    return 1.0;
#endif
}
)";

inline constexpr const char* kMeshFragmentLit = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec4 vBase;
in vec3 vLight;
uniform vec3 uEmission;
uniform int uUnlit;
uniform vec3 uCameraPosition;
uniform vec3 uFogColor;
uniform sampler2D uPatches;      // the patch noise, one tile every kPatchTileMetres
uniform float uPatchScale;       // 1 / kPatchTileMetres
out vec4 fragColor;

void main() {
    vec3 color = vBase.rgb;
    if (uUnlit == 0) {
        vec3 light = vLight;
#if NEAR_LIGHTS
        vec3 n = normalize(gl_FrontFacing ? vNormal : -vNormal);
        light += nearLights(n, vWorld);
#endif
        color *= light;
    }
#if GROUND_PATCHES
    // Lusher and drier patches, on level ground only (see the per-pixel shader).
    float level = smoothstep(0.7, 0.9, normalize(vNormal).y);
    float patch = texture(uPatches, vWorld.xz * uPatchScale).r;
    color *= 1.0 + level * (0.24 * patch - 0.1);
    color = mix(color, color * vec3(1.08, 1.03, 0.88), level * smoothstep(0.62, 0.8, patch));
#endif
    color += uEmission;
    float f = fixedFog(length(vWorld - uCameraPosition));
    fragColor = vec4(mix(uFogColor, color, f), vBase.a);
}
)";

// ---- depth from the sun, for the sun shadow.
inline constexpr const char* kDepthVertex = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uViewProjection;
void main() { gl_Position = uViewProjection * uModel * vec4(aPosition, 1.0); }
)";

inline constexpr const char* kDepthFragment = R"(
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

// ---- the sky on a full-screen triangle at the far plane: the way each
// pixel looks, from the camera's axes (right and up scaled by the
// half-view tangents), or a cube map face's.
inline constexpr const char* kSkyVertex = R"(
uniform vec3 uForward;
uniform vec3 uRight;
uniform vec3 uUp;
out vec3 vDirection;
void main() {
    vec2 corners[3] = vec2[3](vec2(-1.0, -1.0), vec2(3.0, -1.0), vec2(-1.0, 3.0));
    vec2 ndc = corners[gl_VertexID];
    vDirection = uForward + ndc.x * uRight + ndc.y * uUp;
    gl_Position = vec4(ndc, 1.0, 1.0);
}
)";

// The two rings of distant hills, the far one paler in the haze, and the
// haze on the horizon: shared by the sky shaders below (put in front of
// them when they are compiled).
inline constexpr const char* kSkyHills = R"(
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec4 uFogColor;  // a: 1 when the scene has fog, which veils the horizon

// The skyline of a ring of hills: heights above the horizon by bearing.
float ridge(float a, float seed, float height) {
    float h = 0.55 + 0.25 * sin(a * 3.0 + seed) + 0.12 * sin(a * 7.0 + seed * 2.3) + 0.08 * sin(a * 17.0 + seed * 0.7);
    return height * h;
}
// True, with the hills' colour, where the way `dir` (of length 1) meets them.
bool underHills(vec3 dir, out vec3 color) {
    color = vec3(0.0);
    if (dir.y >= 0.075) return false;  // above the highest ridge
    float a = atan(dir.z, dir.x);
    vec3 hillFar = mix(uHorizon, vec3(0.36, 0.44, 0.5), 0.45);
    vec3 hillNear = mix(uHorizon, vec3(0.24, 0.33, 0.27), 0.62);
    bool under = false;
    if (dir.y < ridge(a, 1.7, 0.075)) { color = hillFar; under = true; }
    if (dir.y < ridge(a + 0.9, 4.1, 0.045)) { color = mix(hillNear, hillFar, clamp(dir.y * 12.0, 0.0, 0.6)); under = true; }
    if (dir.y < 0.0) { color = mix(hillNear, uGround, clamp(-dir.y * 8.0, 0.0, 1.0)); under = true; }
    return under;
}
vec3 inHaze(vec3 dir, vec3 color) {
    return mix(color, uFogColor.rgb, uFogColor.a * (1.0 - smoothstep(0.0, 0.3, abs(dir.y))));
}
)";

// The sky painted into a cube map, looked up. Through a scope the map's
// texels would show as steps along the skyline: there (with SHARP_HILLS
// defined) the hills are worked out for each pixel again.
inline constexpr const char* kPaintedSkyFragment = R"(
in vec3 vDirection;
uniform samplerCube uSky;
out vec4 fragColor;
void main() {
    vec3 color = texture(uSky, vDirection).rgb;
#ifdef SHARP_HILLS
    vec3 dir = normalize(vDirection);
    vec3 hill;
    if (underHills(dir, hill)) color = inHaze(dir, hill);
#endif
    fragColor = vec4(color, 1.0);
}
)";

// The whole sky worked out: gradient, sun glow, clouds and hills.
inline constexpr const char* kSkyFragment = R"(
in vec3 vDirection;
uniform vec3 uTop;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform int uQuality;    // 0 plain gradient and hills, 1 clouds, 2 fuller clouds
out vec4 fragColor;

float hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }
float noise(vec2 p) {
    vec2 i = floor(p), f = fract(p);
    vec2 u = f * f * (3.0 - 2.0 * f);
    return mix(mix(hash(i), hash(i + vec2(1.0, 0.0)), u.x), mix(hash(i + vec2(0.0, 1.0)), hash(i + vec2(1.0, 1.0)), u.x), u.y);
}
float clouds(vec2 p, int octaves) {
    float sum = 0.0, amp = 0.55;
    for (int i = 0; i < 5; ++i) {
        if (i >= octaves) break;
        sum += amp * noise(p);
        p = p * 2.03 + vec2(17.3, 9.1);
        amp *= 0.48;
    }
    return sum;
}

void main() {
    vec3 dir = normalize(vDirection);
    vec3 color;
    if (dir.y >= 0.0) color = mix(uHorizon, uTop, pow(dir.y, 0.6));
    else color = mix(uHorizon, uGround, clamp(-dir.y * 8.0, 0.0, 1.0));
    float sun = max(dot(dir, -uSunDirection), 0.0);
    vec3 sunGlow = uSunColor * (pow(sun, 600.0) * 0.8 + pow(sun, 12.0) * 0.12);
    if (uQuality > 0 && dir.y > 0.01) {
        // A layer of cumulus on a plane overhead, thinning towards the horizon.
        vec2 p = dir.xz / (dir.y + 0.06) * 0.9;
        float c = clouds(p, uQuality > 1 ? 5 : 3);
        float cover = smoothstep(0.5, 0.78, c) * smoothstep(0.01, 0.2, dir.y);
        float lit = 0.82 + 0.18 * clamp((c - 0.5) * 3.0, 0.0, 1.0) + 0.25 * pow(sun, 8.0);
        vec3 cloud = mix(uHorizon, vec3(1.0), 0.7) * lit;
        color = mix(color, cloud, cover * 0.9);
        sunGlow *= 1.0 - cover * 0.85;
    }
    color += sunGlow;
    vec3 hill;
    if (underHills(dir, hill)) color = hill;
    fragColor = vec4(inHaze(dir, color), 1.0);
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
uniform vec3 uFogColor;
uniform int uAdditive;
out vec4 fragColor;
void main() {
    float r = length(vCorner);
    float alpha = vColor.a * (1.0 - smoothstep(0.35, 1.0, r));
    if (alpha <= 0.002) discard;
    float f = fixedFog(length(vWorld - uCameraPosition));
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
