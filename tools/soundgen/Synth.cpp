/*
 * Computes sounds from a JSON recipe and a seed, with no recorded material. synthesize() chooses a
 * branch by "kind", sizes a silent buffer, and lets tone() and noiseBurst() add layers to it.
 * Random choices for one sound come from a single generator in call order, so an extra draw
 * changes whatever random values follow. Loops are made seamless in two ways: textures are
 * rendered 0.25 s too long and folded by makeLoop(), while music() wraps its note tails to the
 * start. At the end the peak is set to the wanted volume, and one-shots get short fades at both
 * ends.
 */
#include "tools/soundgen/Synth.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <stdexcept>

namespace soundgen {
namespace {

constexpr double kTau = 2 * M_PI;

using Buffer = std::vector<float>;

// Passed by reference everywhere, because a copy would repeat the same random numbers.
struct Ctx {
  std::mt19937 rng;
  double uniform(double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng); }
  double noise() { return uniform(-1, 1); }
};

// Negative times count as 0, and a fraction of a sample is dropped.
size_t samplesFor(double seconds) { return static_cast<size_t>(std::max(0.0, seconds) * kRate); }

// Adds a tone with a pitch sweep from f0 to f1 (exponential), an attack and an exponential decay, a few
// harmonics for colour. Writes wrap around when the buffer is a loop, so tails continue at the start.
void tone(Buffer& b, double start, double dur, double f0, double f1, double amp, double decay,
          double attack = 0.005, const std::vector<double>& harmonics = {1.0}, bool wrap = false,
          double vibrato = 0) {
  size_t n = samplesFor(dur), s0 = samplesFor(start);
  double phase = 0;
  for (size_t i = 0; i < n; ++i) {
    double t = static_cast<double>(i) / kRate;
    // The pitch moves by equal ratios in equal times, so halfway from 700 to 220 it is about 392
    // Hz, not 460. Both ends must be above 0. Vibrato is a fraction of the pitch, at 5.5 swings a
    // second.
    double f = f0 * std::pow(f1 / f0, t / dur) * (1 + vibrato * std::sin(kTau * 5.5 * t));
    // Summing the phase step by step keeps the wave continuous while the pitch changes.
    phase += kTau * f / kRate;
    // The attack must be above 0, because the first sample divides 0 by it.
    double env = std::min(1.0, t / attack) * std::exp(-t * decay);
    // The last 10 ms fall to zero in a straight line, so a tone that has not decayed yet still
    // ends without a click.
    double release = std::min(1.0, (dur - t) / 0.01);
    double v = 0;
    // Entry h weighs the multiple h + 1 of the pitch, so {1, 0.3} is the pitch plus a weaker
    // octave above.
    for (size_t h = 0; h < harmonics.size(); ++h) v += harmonics[h] * std::sin(phase * (h + 1));
    size_t at = s0 + i;
    // Without wrap, samples past the end of the buffer are dropped by the next line.
    if (wrap) at %= b.size();
    if (at < b.size()) b[at] += static_cast<float>(amp * env * release * v);
  }
}

// Adds filtered noise: a band around centre (two one-pole filters), with an envelope of attack and decay.
void noiseBurst(Ctx& c, Buffer& b, double start, double dur, double lowCut, double highCut, double amp,
                double attack, double decay) {
  size_t n = samplesFor(dur), s0 = samplesFor(start);
  double lp = 0, lp2 = 0;
  // Each factor is the share of the remaining difference a one-pole filter covers per sample; a
  // higher cutoff gives a larger share. The first filter keeps what lies below highCut, the second
  // what lies below lowCut, and their difference is the band between.
  double aHigh = 1 - std::exp(-kTau * highCut / kRate), aLow = 1 - std::exp(-kTau * lowCut / kRate);
  for (size_t i = 0; i < n && s0 + i < b.size(); ++i) {
    double t = static_cast<double>(i) / kRate;
    double x = c.noise();
    lp += aHigh * (x - lp);
    lp2 += aLow * (lp - lp2);
    double band = lp - lp2;
    // The floor on the attack allows a value of 0. A decay of 0 holds the level, as the loop
    // textures need, and the last 10 ms fade out.
    double env =
        std::min(1.0, t / std::max(attack, 1e-4)) * std::exp(-t * decay) * std::min(1.0, (dur - t) / 0.01);
    b[s0 + i] += static_cast<float>(amp * env * band * 2.5);
  }
}

// Makes a buffer of n samples loop seamlessly: its last fade samples are blended into its start.
void makeLoop(Buffer& b, double fadeSeconds) {
  // The fade takes at most half of the buffer. With 2.25 s and a fade of 0.25 s, 2 s remain.
  size_t fade = std::min(samplesFor(fadeSeconds), b.size() / 2);
  size_t len = b.size() - fade;
  for (size_t i = 0; i < fade; ++i) {
    double k = static_cast<double>(i) / fade;
    // At i = 0 the start takes the value of b[len], the sample that came right after the last one
    // kept, so the jump back continues the wave. Over the fade the original start takes over.
    b[i] = static_cast<float>(b[i] * k + b[len + i] * (1 - k));
  }
  b.resize(len);
}

// Note 69 is 440 Hz and 12 notes make an octave, so 81 gives 880 Hz.
double midi(double note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

void normalize(Buffer& b, double peak) {
  float m = 0;
  for (float v : b) m = std::max(m, std::fabs(v));
  // A silent or empty buffer is left as it is, which avoids dividing by zero.
  if (m <= 0) return;
  for (float& v : b) v = static_cast<float>(v / m * peak);
}

// Short fades at both ends of a one-shot keep it from clicking.
void edgeFades(Buffer& b) {
  // Covers 4 ms at each end, or half of a very short buffer so that the two fades do not overlap.
  size_t f = std::min<size_t>(samplesFor(0.004), b.size() / 2);
  for (size_t i = 0; i < f; ++i) {
    double k = static_cast<double>(i) / f;
    b[i] = static_cast<float>(b[i] * k);
    b[b.size() - 1 - i] = static_cast<float>(b[b.size() - 1 - i] * k);
  }
}

// Weights of the harmonics from the first up; here the second and fourth are absent.
const std::vector<double> kBell{1.0, 0.0, 0.35, 0.0, 0.15};
const std::vector<double> kReed{1.0, 0.6, 0.45, 0.3, 0.2, 0.12};

void voiceSyllable(Buffer& b, double start, double dur, double f0, double f1, double amp) {
  // A vowel-like blip: a reedy tone with soft attack and a little vibrato.
  tone(b, start, dur, f0, f1, amp, 2.0, 0.02, kReed, false, 0.02);
}

// The friendly garden tune: a pentatonic melody over C - G - Am - F, bass and soft chords, looping.
Buffer music(Ctx& c, double seconds) {
  const double beat = 0.5;  // 120 beats a minute
  int beats = static_cast<int>(seconds / beat);
  // Keeps whole groups of 16 beats, that is four bars or 8 s. A request for 20 s gives 40 beats
  // and is cut to 32, or 16 s; anything under 8 s gives an empty buffer.
  beats -= beats % 16;
  Buffer b(samplesFor(beats * beat), 0.f);
  const int roots[] = {48, 43, 45, 41};  // C, G, A, F
  // Semitones from the root to its third: 3 makes the chord on A minor, and 4 makes the others
  // major.
  const int third[] = {4, 4, 3, 4};
  const int scale[] = {60, 62, 64, 67, 69, 72, 74, 76};
  for (int bar = 0; bar < beats / 4; ++bar) {
    // A chord lasts two bars, so the full progression takes eight bars, or 16 s.
    int chord = (bar / 2) % 4;
    double t0 = bar * 4 * beat;
    for (int k = 0; k < 4; ++k)
      tone(b, t0 + k * beat, beat * 0.95, midi(roots[chord]), midi(roots[chord]), 0.22, 3.0, 0.01,
           {1, 0.4, 0.1}, true);
    // The chord sits an octave above the bass: root, third, and fifth at 12 + 7 = 19.
    for (int note : {roots[chord] + 12, roots[chord] + 12 + third[chord], roots[chord] + 19})
      tone(b, t0, beat * 4, midi(note), midi(note), 0.05, 0.6, 0.2, {1, 0.2}, true);
    int last = 2;
    for (int step = 0; step < 8; ++step) {
      // About a quarter of the half-beat steps are rests.
      if (c.uniform(0, 1) < 0.25) continue;
      // The melody walks at most two places up or down the scale, as 2.4 rounds to 2. The clamp
      // keeps the index inside the eight notes.
      last = std::clamp(last + static_cast<int>(std::lround(c.uniform(-2.4, 2.4))), 0, 7);
      tone(b, t0 + step * beat / 2, beat * 0.9, midi(scale[last]), midi(scale[last]), 0.16, 5.0, 0.005, kBell,
           true);
    }
    // A soft shaker on the off-beats.
    for (int k = 0; k < 4; ++k) noiseBurst(c, b, t0 + k * beat + beat / 2, 0.06, 3000, 9000, 0.05, 0.002, 60);
  }
  return b;
}

}  // namespace

// Missing keys take the defaults given here, and an unknown kind throws. "length" matters to
// whoosh, rustle, motor, hum, loop and music, where 0 or less selects the kind's own default.
// Kinds such as thunder, spray and animal do not use "pitch".
Sound synthesize(const nlohmann::json& r, uint32_t seed) {
  Ctx c{std::mt19937(seed)};
  const std::string kind = r.value("kind", "");
  const double pitch = r.value("pitch", 1.0);
  const double len = r.value("length", 0.0);
  Sound s;
  // Must run before any layer is added, since it clears the buffer and the layers only add to what
  // is there.
  auto make = [&](double seconds) { s.samples.assign(samplesFor(seconds), 0.f); };
  Buffer& b = s.samples;
  if (kind == "click") {
    make(0.08);
    tone(b, 0, 0.06, 1400 * pitch, 900 * pitch, 0.6, 60, 0.001, {1, 0.3});
    noiseBurst(c, b, 0, 0.02, 2000, 8000, 0.3, 0.0005, 200);
  } else if (kind == "pop") {
    make(0.14);
    tone(b, 0, 0.12, 700 * pitch, 220 * pitch, 0.8, 25, 0.002);
  } else if (kind == "chime") {
    std::vector<int> notes = r.value("notes", std::vector<int>{72, 76, 79, 84});
    double step = r.value("step", 0.09);
    // Leaves room for the last note to ring: four notes at 0.09 s give 0.96 s, and the last one
    // ends at 0.87 s.
    make(step * notes.size() + 0.6);
    for (size_t i = 0; i < notes.size(); ++i)
      tone(b, i * step, 0.6, midi(notes[i]) * pitch, midi(notes[i]) * pitch, 0.5, 6, 0.003, kBell);
  } else if (kind == "coin") {
    make(0.45);
    tone(b, 0, 0.12, midi(83) * pitch, midi(83) * pitch, 0.5, 12, 0.002, kBell);
    tone(b, 0.07, 0.38, midi(88) * pitch, midi(88) * pitch, 0.55, 7, 0.002, kBell);
  } else if (kind == "jingle") {
    make(0.9);
    // Runs through notes 84, 88 and 92 twice; the last starts at 0.4 s and ends with the buffer.
    for (int i = 0; i < 6; ++i)
      tone(b, i * 0.08, 0.5, midi(84 + (i % 3) * 4) * pitch, midi(84 + (i % 3) * 4) * pitch, 0.35, 8, 0.002,
           kBell);
  } else if (kind == "sparkle") {
    make(0.8);
    for (int i = 0; i < 7; ++i) {
      // The cast drops the fraction, so the notes range from 88 to 97.
      double f = midi(88 + static_cast<int>(c.uniform(0, 10))) * pitch;
      tone(b, i * 0.06, 0.35, f, f, 0.3, 10, 0.002, kBell);
    }
  } else if (kind == "whoosh") {
    double d = len > 0 ? len : 0.45;
    make(d);
    // Attack and decay follow the duration, so the swell keeps its shape at any length.
    noiseBurst(c, b, 0, d, 300 * pitch, 3000 * pitch, 0.8, d * 0.4, 4 / d);
  } else if (kind == "thud") {
    make(0.3);
    tone(b, 0, 0.25, 120 * pitch, 60 * pitch, 0.9, 18, 0.002);
    noiseBurst(c, b, 0, 0.12, 80, 900, 0.5, 0.001, 30);
  } else if (kind == "dig") {
    make(0.35);
    noiseBurst(c, b, 0, 0.3, 150 * pitch, 1800 * pitch, 0.8, 0.02, 12);
    tone(b, 0, 0.15, 150, 80, 0.4, 25, 0.002);
  } else if (kind == "clank") {
    make(0.5);
    // The partials are not multiples of one pitch, which is what makes the sound metallic.
    for (double f : {520.0, 1130.0, 1870.0, 2630.0})
      tone(b, 0, 0.45, f * pitch, f * pitch * 0.99, 0.25, 10, 0.001);
    noiseBurst(c, b, 0, 0.03, 1000, 8000, 0.4, 0.0005, 100);
  } else if (kind == "clatter") {
    make(1.1);
    for (int i = 0; i < 6; ++i) {
      // The latest hit starts at 0.7 s and rings for 0.35 s, inside the 1.1 s buffer.
      double t = c.uniform(0, 0.7), p = c.uniform(0.7, 1.4);
      for (double f : {480.0, 1170.0, 1900.0}) tone(b, t, 0.35, f * p, f * p, 0.18, 12, 0.001);
      noiseBurst(c, b, t, 0.05, 300, 4000, 0.3, 0.001, 60);
    }
  } else if (kind == "snap") {
    make(0.1);
    noiseBurst(c, b, 0, 0.05, 1500, 9000, 0.9, 0.0005, 120);
    tone(b, 0, 0.04, 2200 * pitch, 1600 * pitch, 0.4, 100, 0.0005);
  } else if (kind == "snip") {
    make(0.3);
    for (double t : {0.0, 0.14}) noiseBurst(c, b, t, 0.06, 2500, 10000, 0.9, 0.001, 80);
  } else if (kind == "rustle") {
    double d = len > 0 ? len : 0.5;
    make(d);
    for (int i = 0; i < 8; ++i) noiseBurst(c, b, c.uniform(0, d * 0.8), 0.1, 1500, 7000, 0.5, 0.01, 25);
  } else if (kind == "boing") {
    make(0.4);
    tone(b, 0, 0.38, 220 * pitch, 520 * pitch, 0.7, 6, 0.003, {1, 0.3}, false, 0.08);
  } else if (kind == "squeak") {
    make(0.25);
    tone(b, 0, 0.2, 1400 * pitch, 2100 * pitch, 0.4, 8, 0.01, {1, 0.2}, false, 0.03);
  } else if (kind == "thunder") {
    make(1.8);
    noiseBurst(c, b, 0, 1.8, 30, 400, 1.0, 0.02, 2.2);
    noiseBurst(c, b, 0, 0.15, 200, 3000, 0.6, 0.001, 20);
  } else if (kind == "spray") {
    make(0.45);
    noiseBurst(c, b, 0, 0.42, 2500, 10000, 0.8, 0.02, 5);
  } else if (kind == "motor" || kind == "hum") {
    // One-shot starts and stops of a machine: the hum rising from (or falling to) rest.
    double d = len > 0 ? len : 0.8;
    make(d);
    bool down = r.value("down", false);
    double f = (kind == "motor" ? 70 : 110) * pitch;
    // Rising from rest, the motor sweeps from 28 to 70 Hz and swells over 60% of the time; with
    // "down" the sweep is reversed, starts at once and decays faster.
    tone(b, 0, d, down ? f : f * 0.4, down ? f * 0.4 : f, 0.5, down ? 2.5 : 0.5, down ? 0.005 : d * 0.6,
         {1, 0.7, 0.5, 0.3});
  } else if (kind == "loop") {
    // A loop of the given texture: "water", "rain", "motor", "hum", "squeaks", "belt".
    const std::string texture = r.value("texture", "water");
    double d = len > 0 ? len : 2.0;
    s.loop = true;
    // The extra 0.25 s must match the fade passed to makeLoop() below, which removes it again.
    make(d + 0.25);
    if (texture == "water" || texture == "rain") {
      noiseBurst(c, b, 0, d + 0.25, texture == "rain" ? 800 : 300, texture == "rain" ? 9000 : 3000, 0.35,
                 0.001, 0);
      int drops = texture == "rain" ? 60 : 25;
      for (int i = 0; i < drops; ++i) {
        double f = c.uniform(900, 2400);
        tone(b, c.uniform(0, d), 0.06, f, f * 1.5, 0.15, 40, 0.001);
      }
    } else if (texture == "motor" || texture == "hum") {
      double f = texture == "motor" ? 75 : 110;
      // For 1.3 s, 75 * 1.3 = 97.5 rounds to 98 periods, so the pitch becomes about 75.4 Hz. The
      // tail then has the same phase as the start it is blended with, and the two do not cancel.
      f = std::round(f * d) / d;  // whole periods in the loop
      tone(b, 0, d + 0.25, f, f, 0.45, 0, 0.001, {1, 0.7, 0.5, 0.35, 0.2});
      noiseBurst(c, b, 0, d + 0.25, 200, 2000, texture == "motor" ? 0.2 : 0.1, 0.001, 0);
    } else if (texture == "belt") {
      // A conveyor: a low rumble and the clack of a belt joint every 0.4 s (47 px at 117.5 px/s).
      tone(b, 0, d + 0.25, 55, 55, 0.3, 0, 0.001, {1, 0.5, 0.25});
      noiseBurst(c, b, 0, d + 0.25, 100, 900, 0.12, 0.001, 0);
      // In the default 2 s there are five clacks, from 0.05 to 1.65 s. The next would fall at 2.05
      // s, where the repeat has its first, so a length that is a multiple of 0.4 s keeps the
      // rhythm.
      for (double t = 0.05; t < d; t += 0.4) noiseBurst(c, b, t, 0.05, 600, 3000, 0.35, 0.001, 60);
    } else if (texture == "squeaks") {
      for (double t = 0.1; t < d; t += 0.35) tone(b, t, 0.12, 2000, 2600, 0.25, 10, 0.005);
      for (double t = 0.0; t < d; t += 0.09) noiseBurst(c, b, t, 0.03, 2000, 6000, 0.12, 0.001, 80);
    }
    makeLoop(b, 0.25);
  } else if (kind == "music") {
    s.loop = true;
    // No makeLoop() here, as the wrapped tails already join the end to the start.
    b = music(c, len > 0 ? len : 16);
  } else if (kind == "voice") {
    // Voice-like blips: "syllables" of the speaker's "base" pitch, the contour "up", "down", "wave" or
    // "flat".
    int syl = r.value("syllables", 2);
    double base = r.value("base", 280.0) * pitch;
    const std::string contour = r.value("contour", "up");
    double sylLen = r.value("syllableLength", 0.16);
    // Each syllable is followed by a gap of 0.04 s, so two syllables of 0.16 s give 0.5 s with the
    // rest at the end.
    make(syl * (sylLen + 0.04) + 0.1);
    for (int i = 0; i < syl; ++i) {
      // Runs from 0 at the first syllable to 1 at the last; a single syllable uses 0 to avoid
      // dividing by zero.
      double k = syl > 1 ? static_cast<double>(i) / (syl - 1) : 0;
      double f0 = base, f1 = base;
      // With base 280 and two syllables, "up" glides from 280 to 350 and then from 336 to 420. A
      // contour that matches none of these lines stays level at the base.
      if (contour == "up") f0 = base * (1 + 0.2 * k), f1 = f0 * 1.25;
      if (contour == "down") f0 = base * (1.2 - 0.2 * k), f1 = f0 * 0.8;
      if (contour == "wave") f0 = base * (i % 2 ? 1.2 : 1.0), f1 = base * (i % 2 ? 1.0 : 1.2);
      if (contour == "flat") f0 = base, f1 = base * 0.97;
      voiceSyllable(b, i * (sylLen + 0.04), sylLen, f0, f1, 0.6);
    }
  } else if (kind == "animal") {
    const std::string a = r.value("animal", "cow");
    if (a == "cow") {
      make(1.2);
      tone(b, 0, 1.1, 140, 110, 0.7, 0.8, 0.15, kReed, false, 0.01);
    } else if (a == "pig") {
      make(0.7);
      for (double t : {0.0, 0.25}) {
        tone(b, t, 0.18, 220, 160, 0.5, 8, 0.01, kReed);
        noiseBurst(c, b, t, 0.18, 200, 1500, 0.4, 0.01, 8);
      }
    } else if (a == "sheep") {
      make(0.9);
      tone(b, 0, 0.8, 330, 300, 0.6, 1.5, 0.05, kReed, false, 0.06);
    } else if (a == "cat") {
      make(0.8);
      tone(b, 0, 0.35, 500, 800, 0.5, 1.5, 0.05, {1, 0.4, 0.2});
      // Starts 0.02 s before the first tone ends and at the 800 Hz it arrives at, so both are
      // heard as one call.
      tone(b, 0.33, 0.4, 800, 420, 0.5, 3, 0.005, {1, 0.4, 0.2});
    } else if (a == "chicken") {
      make(0.7);
      for (int i = 0; i < 4; ++i) tone(b, i * 0.13, 0.09, 700, 550, 0.45, 20, 0.003, kReed);
    } else if (a == "duck") {
      make(0.6);
      for (double t : {0.0, 0.25}) tone(b, t, 0.18, 420, 330, 0.5, 6, 0.005, {1, 0.9, 0.8, 0.7, 0.6});
    } else if (a == "horse") {
      make(1.1);
      tone(b, 0, 1.0, 700, 350, 0.5, 1.5, 0.05, kReed, false, 0.1);
    } else if (a == "rooster") {
      make(1.3);
      // Each row holds start, duration and pitch. The three short notes rise by 5%, and the long
      // one falls from 750 to 600 Hz.
      const double seg[][3] = {{0, 0.15, 500}, {0.17, 0.15, 650}, {0.34, 0.15, 600}, {0.5, 0.7, 750}};
      for (const auto& g : seg)
        tone(b, g[0], g[1], g[2], g[2] * (g[1] > 0.5 ? 0.8 : 1.05), 0.5, 1.5, 0.01, kReed);
    } else if (a == "dog") {
      make(0.6);
      for (double t : {0.0, 0.25}) {
        tone(b, t, 0.13, 380, 260, 0.6, 12, 0.003, kReed);
        noiseBurst(c, b, t, 0.1, 300, 2500, 0.4, 0.002, 20);
      }
    } else if (a == "crow") {
      make(0.8);
      for (double t : {0.0, 0.35})
        tone(b, t, 0.25, 620, 520, 0.5, 4, 0.01, {1, 0.9, 0.9, 0.8, 0.7, 0.6, 0.5});
    } else {
      throw std::runtime_error("unknown animal " + a);
    }
  } else {
    throw std::runtime_error("unknown sound kind \"" + kind + "\"");
  }
  // Scales the loudest sample to the volume, so the amplitudes above set only the balance between
  // layers.
  normalize(b, r.value("volume", 0.8));
  // Loops are left out, because fading their ends would put a dip at every repeat.
  if (!s.loop) edgeFades(b);
  return s;
}

}  // namespace soundgen
