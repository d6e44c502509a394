// The palette of the starter tileset.
#include <algorithm>
#include <cmath>

#include "starter/StarterTileset.h"

namespace {

// Computes the starter palette from one base colour per ramp or cycle. Ramps scale geometrically
// around their base entry, cycles follow a cosine, and both round and clamp through one helper.
// StarterPalette begins with a zeroed palette, so entries it does not fill stay black.
constexpr double kRampStep = 1.15;

// The clamp matters at the top of a ramp: sand red reaches 170 * 1.15^3 = 258.5, which becomes 255
// instead of wrapping to 3.
uint8_t Channel(double v) { return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L)); }

// The entry at Base gets exactly the given colour: grass red runs from 33 at index 64 through 76
// at 70 to 133 at 74.
void FillRamp(TPalette& p, const TStarterRamp& ramp, double r, double g, double b) {
  for (int k = 0; k < ramp.Count; ++k) {
    const double f = std::pow(kRampStep, k - ramp.Base);
    p[ramp.First + k] = MakeRGBQuad(Channel(r * f), Channel(g * f), Channel(b * f));
  }
}

// Brightness rises and falls once around the cycle, with a glint at its top,
// so that the rotating indexes read as moving ripples.
void FillCycle(TPalette& p, const TStarterCycle& cycle, double r, double g, double b, double swing, double glint) {
  constexpr double kPi = 3.14159265358979323846;
  for (int k = 0; k < cycle.Count; ++k) {
    const double c = std::cos(2 * kPi * k / cycle.Count);
    const double f = 1 + swing * c;
    // Without max, the even power would put a second glint in the trough.
    const double white = glint * std::pow(std::max(0.0, c), 4);
    p[cycle.First + k] = MakeRGBQuad(Channel(r * f + (255 - r) * white), Channel(g * f + (255 - g) * white),
                                     Channel(b * f + (255 - b) * white));
  }
}

}  // namespace

TPalette StarterPalette() {
  TPalette p{};
  FillRamp(p, kGrassRamp, 76, 118, 38);
  FillRamp(p, kMeadowRamp, 50, 92, 36);
  FillRamp(p, kEarthRamp, 112, 86, 56);
  FillRamp(p, kSandRamp, 170, 148, 100);
  FillRamp(p, kRockRamp, 112, 108, 100);
  FillRamp(p, kDryGrassRamp, 132, 126, 62);
  FillCycle(p, kDeepCycle, 34, 80, 136, 0.07, 0.03);
  for (int k = 0; k < 4; ++k) {
    const double f = 0.80 + 0.05 * k;
    p[kStillWaterFirst + k] = MakeRGBQuad(Channel(34 * f), Channel(80 * f), Channel(136 * f));
  }
  FillCycle(p, kSurfCycle, 112, 178, 196, 0.08, 0.18);
  FillCycle(p, kShallowCycle, 60, 136, 166, 0.08, 0.08);
  FillCycle(p, kMediumCycle, 44, 106, 154, 0.09, 0.10);
  p[kTextRed] = MakeRGBQuad(214, 36, 28);
  p[kWhite] = MakeRGBQuad(255, 255, 255);
  return p;
}
