// Colours the generated models are painted with.
#pragma once

#include "platform/core/Math.h"

namespace platform::palette {

// Also tone 0 of the soldier kits, so a change here reaches every kit worn with that tone.
constexpr Color kSkin{0.86f, 0.68f, 0.55f};
// This colour, the next three and kBoots are the defaults of SoldierKit and thus the "woodland"
// look. Kits that leave out a colour inherit it from here.
constexpr Color kUniform{0.33f, 0.38f, 0.22f};
constexpr Color kUniformDark{0.24f, 0.28f, 0.16f};
constexpr Color kTrousers{0.29f, 0.32f, 0.2f};
constexpr Color kHelmet{0.27f, 0.31f, 0.19f};
constexpr Color kEyeWhite{0.8f, 0.76f, 0.7f};
constexpr Color kHair{0.2f, 0.14f, 0.09f};
constexpr Color kLips{0.62f, 0.38f, 0.34f};
constexpr Color kBoots{0.14f, 0.11f, 0.09f};
constexpr Color kLeather{0.22f, 0.17f, 0.12f};
constexpr Color kMetal{0.16f, 0.16f, 0.17f};
constexpr Color kSteel{0.45f, 0.46f, 0.48f};
constexpr Color kWood{0.45f, 0.3f, 0.17f};
constexpr Color kOlive{0.36f, 0.4f, 0.24f};
// kOlive times 0.75 in each channel, so the two read as one paint in light and shade.
constexpr Color kOliveDark{0.27f, 0.3f, 0.18f};
constexpr Color kTyre{0.08f, 0.08f, 0.08f};
constexpr Color kGlass{0.32f, 0.46f, 0.56f};
constexpr Color kLamp{0.95f, 0.9f, 0.6f};
constexpr Color kConcrete{0.6f, 0.6f, 0.57f};
constexpr Color kPlaster{0.8f, 0.74f, 0.62f};
constexpr Color kRoof{0.52f, 0.25f, 0.18f};
constexpr Color kPlank{0.5f, 0.36f, 0.22f};
// Above zero, since the renderer multiplies vertex colours by its tint and pure black could not be
// tinted at all.
constexpr Color kDark{0.1f, 0.1f, 0.1f};
constexpr Color kEngineBlack{0.13f, 0.13f, 0.14f};
constexpr Color kEngineRed{0.55f, 0.12f, 0.1f};
constexpr Color kSand{0.66f, 0.58f, 0.4f};
constexpr Color kBark{0.36f, 0.25f, 0.15f};
constexpr Color kLeaves{0.16f, 0.34f, 0.14f};
constexpr Color kRock{0.48f, 0.47f, 0.45f};
constexpr Color kWhite{0.92f, 0.92f, 0.9f};
constexpr Color kRed{0.78f, 0.12f, 0.1f};

}  // namespace platform::palette
