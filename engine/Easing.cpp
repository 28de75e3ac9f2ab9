/*
 * Shapes progress p, 0 to 1, into eased values. Each family rests on one "in" curve; the templates
 * flip and join it into the out, inOut and outIn forms, and a macro gives all four their public
 * names. by_name finds a function by its name. The functions keep no state, so they can be called
 * in any order.
 */
#include "engine/Easing.h"

#include <array>
#include <cmath>
#include <numbers>
#include <utility>

namespace engine::easing {

namespace {
constexpr double kPi = std::numbers::pi;

// Builds in/out/inOut/outIn from one "in" curve.
template <double (*In)(double)>
double out_of(double p) {
  // The curve turned half round: for quad, p = 0.25 gives 1 - 0.75² = 0.4375.
  return 1 - In(1 - p);
}
template <double (*In)(double)>
double in_out_of(double p) {
  // Two half-size copies meeting at 0.5, the second one flipped. Quad gives 0.125 at p = 0.25 and
  // 0.875 at 0.75.
  return p < 0.5 ? In(2 * p) / 2 : 1 - In(2 - 2 * p) / 2;
}
template <double (*In)(double)>
double out_in_of(double p) {
  // The halves swapped, so the fast ends lie outside: quad gives 0.375 at p = 0.25.
  return p < 0.5 ? out_of<In>(2 * p) / 2 : 0.5 + In(2 * p - 1) / 2;
}

double sine_in(double p) { return 1 - std::cos(p * kPi / 2); }
double quad_in(double p) { return p * p; }
double cubic_in(double p) { return p * p * p; }
double quart_in(double p) { return p * p * p * p; }
double quint_in(double p) { return p * p * p * p * p; }
// The power alone would start at 2^-10, about 0.001, instead of 0.
double expo_in(double p) { return p <= 0 ? 0 : std::pow(2, 10 * (p - 1)); }
// Keeps the root's argument from going negative, and the result from being NaN, when p exceeds 1.
double circ_in(double p) { return 1 - std::sqrt(std::max(0.0, 1 - p * p)); }
double back_in(double p) {
  constexpr double s = 1.70158;
  // Negative until p = s / (s + 1), about 0.63, which makes the pull back; exactly s + 1 - s = 1
  // at the end.
  return p * p * ((s + 1) * p - s);
}
double elastic_in(double p) {
  // Pinned, as the formula gives about -0.0005 at 0.
  if (p <= 0) return 0;
  if (p >= 1) return 1;
  constexpr double period = 0.3;
  // A quarter period of shift puts the sine at -1 when p = 1, so the curve arrives at 1.
  constexpr double s = period / 4;
  const double q = p - 1;
  return -(std::pow(2, 10 * q) * std::sin((q - s) * (2 * kPi) / period));
}
// Four parabolas that meet at 1, each centred on its own span, with low points 0, 0.75, 0.9375 and
// 0.984375.
double bounce_out(double p) {
  if (p < 1 / 2.75) return 7.5625 * p * p;
  if (p < 2 / 2.75) {
    p -= 1.5 / 2.75;
    return 7.5625 * p * p + 0.75;
  }
  if (p < 2.5 / 2.75) {
    p -= 2.25 / 2.75;
    return 7.5625 * p * p + 0.9375;
  }
  p -= 2.625 / 2.75;
  return 7.5625 * p * p + 0.984375;
}
// This family is written from its landing, so it is flipped here to fit the templates; out_of
// flips it back.
double bounce_in(double p) { return 1 - bounce_out(1 - p); }
}  // namespace

double linear(double p) { return p; }
#define PLANTIVO_EASING_FAMILY(Name, curve)                    \
  double in##Name(double p) { return curve(p); }               \
  double out##Name(double p) { return out_of<curve>(p); }      \
  double inOut##Name(double p) { return in_out_of<curve>(p); } \
  double outIn##Name(double p) { return out_in_of<curve>(p); }
PLANTIVO_EASING_FAMILY(Sine, sine_in)
PLANTIVO_EASING_FAMILY(Quad, quad_in)
PLANTIVO_EASING_FAMILY(Cubic, cubic_in)
PLANTIVO_EASING_FAMILY(Quart, quart_in)
PLANTIVO_EASING_FAMILY(Quint, quint_in)
PLANTIVO_EASING_FAMILY(Expo, expo_in)
PLANTIVO_EASING_FAMILY(Circ, circ_in)
PLANTIVO_EASING_FAMILY(Back, back_in)
PLANTIVO_EASING_FAMILY(Elastic, elastic_in)
PLANTIVO_EASING_FAMILY(Bounce, bounce_in)
#undef PLANTIVO_EASING_FAMILY

double continuousLoop(double p) { return p < 0.5 ? 2 * p : 2 - 2 * p; }

// Matches exactly, case included; an unknown name gives null, so test the result before calling
// it.
Easing by_name(std::string_view name) {
  static constexpr std::pair<std::string_view, Easing> kTable[] = {
      {"linear", linear},
      {"inSine", inSine},
      {"outSine", outSine},
      {"inOutSine", inOutSine},
      {"outInSine", outInSine},
      {"inQuad", inQuad},
      {"outQuad", outQuad},
      {"inOutQuad", inOutQuad},
      {"outInQuad", outInQuad},
      {"inCubic", inCubic},
      {"outCubic", outCubic},
      {"inOutCubic", inOutCubic},
      {"outInCubic", outInCubic},
      {"inQuart", inQuart},
      {"outQuart", outQuart},
      {"inOutQuart", inOutQuart},
      {"outInQuart", outInQuart},
      {"inQuint", inQuint},
      {"outQuint", outQuint},
      {"inOutQuint", inOutQuint},
      {"outInQuint", outInQuint},
      {"inExpo", inExpo},
      {"outExpo", outExpo},
      {"inOutExpo", inOutExpo},
      {"outInExpo", outInExpo},
      {"inCirc", inCirc},
      {"outCirc", outCirc},
      {"inOutCirc", inOutCirc},
      {"outInCirc", outInCirc},
      {"inBack", inBack},
      {"outBack", outBack},
      {"inOutBack", inOutBack},
      {"outInBack", outInBack},
      {"inElastic", inElastic},
      {"outElastic", outElastic},
      {"inOutElastic", inOutElastic},
      {"outInElastic", outInElastic},
      {"inBounce", inBounce},
      {"outBounce", outBounce},
      {"inOutBounce", inOutBounce},
      {"outInBounce", outInBounce},
      {"continuousLoop", continuousLoop},
  };
  for (const auto& [n, f] : kTable)
    if (n == name) return f;
  return nullptr;
}

}  // namespace engine::easing
