// skelgen OUT_DIR: writes the customers' and the gardener's skeletons ("boy.json", "girl.json",
// "gardener.json") in the format of assets/skeletons/FORMAT.md. Attachment images are drawn by the recipes
// under "images/animations/character/".
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

using nlohmann::json;

namespace {

// Skeleton units: 4 per screen pixel at the game's scale 0.25; feet at the origin, y down. The figures
// below are laid out on an 800-unit child and stretched by kSize, so that at the hub's scale (0.1875) a
// customer stands about 195 units tall and shows head, shoulders and waving arms above the crates.
constexpr double kSize = 1.3;
// Hip height: long enough legs that the shoulders clear the taller crates the customers stand behind.
constexpr double kLeg = 290;
// From the feet to the top of the hair.
constexpr double kHeight = kLeg + 500;
// Shoe centre in the space of a leg bone, 285 below the hip before kSize. The image is 50 high, so
// it spans 260 to 310 and reaches past the ground line at 290.
constexpr double kShoeY = kLeg - 5;
// With a length of 270, trousers() puts the image centre at 130, so the cloth runs from 5 above
// the hip joint to 265 below it.
constexpr double kTrouserLength = kLeg - 20;

// Callers pass unstretched figures, because kSize is applied here to the position and the length.
// A null parent leaves the "parent" key out, which is how root is written.
json bone(const char* name, const char* parent, double x, double y, double length) {
  json b = {{"name", name}, {"x", x * kSize}, {"y", y * kSize},          {"rotation", 0},
            {"scaleX", 1},  {"scaleY", 1},    {"length", length * kSize}};
  if (parent) b["parent"] = parent;
  return b;
}

// Positions are relative to the parent bone, and y grows downwards, so upward offsets are
// negative. The head joint lies 290 + 10 + 200 = 500 above the feet, or 650 after kSize. Parents
// are listed before their children. The basket bone sits at 170, the full length of the right arm,
// so it swings with the end of that arm.
json bones() {
  return json::array({bone("root", nullptr, 0, 0, 0), bone("hip", "root", 0, -kLeg, 60),
                      bone("torso", "hip", 0, -10, 200), bone("head", "torso", 0, -200, 220),
                      bone("arm_l", "torso", -78, -175, 170), bone("arm_r", "torso", 78, -175, 170),
                      bone("leg_l", "hip", -38, 0, kLeg - 10), bone("leg_r", "hip", 38, 0, kLeg - 10),
                      bone("basket", "arm_r", 0, 170, 0)});
}

// The attachment is null in the slot itself; images are tied to slots by the skins.
json slot(const char* name, const char* boneName) {
  return {{"name", name}, {"bone", boneName}, {"attachment", nullptr}};
}

// These names are the keys that put() files attachments under, so renaming a slot means changing
// the skins too. The "hat" slot is filled by the gardener's skin and the "basket" slot by the
// customers' "basket_empty" skin. Both figures share the whole list.
json slots() {
  return json::array({slot("leg_l", "leg_l"), slot("leg_r", "leg_r"), slot("shoe_l", "leg_l"),
                      slot("shoe_r", "leg_r"), slot("bottom", "hip"), slot("arm_l", "arm_l"),
                      slot("body", "torso"), slot("top", "torso"), slot("head", "head"), slot("eyes", "head"),
                      slot("mouth", "head"), slot("hair", "head"), slot("hat", "head"),
                      slot("arm_r", "arm_r"), slot("basket", "basket")});
}

// The point is the image centre, not a corner, and all four figures are stretched by kSize here.
// An image 150 wide is written as 195.
json att(double x, double y, double w, double h) {
  return {{"x", x * kSize}, {"y", y * kSize}, {"rotation", 0}, {"width", w * kSize}, {"height", h * kSize}};
}

// Trousers hang from the hip and end a little above the shoes.
json trousers() { return att(0, kTrouserLength / 2 - 5, 150, kTrouserLength); }

// An attachment entry named like its image; x, y is the image centre in the bone's space.
void put(json& skin, const std::string& slotName, const std::string& image, const json& a) {
  // Works on a copy, so one att() result could serve several slots. The image name is both the key
  // and the "path"; putting the same image into the same slot again replaces the earlier entry.
  json entry = a;
  entry["path"] = image;
  skin[slotName][image] = entry;
}

// The parts overlap their joints so that no gap opens when a bone turns. The torso image spans
// -210 to 10 on a bone 200 long, and an arm spans -10 to 170, starting just above the shoulder.
// The argument also picks the head image, so "gardener" gives "head_gardener".
json bodySkin(const std::string& gender) {
  json s = json::object();
  put(s, "body", "body_torso", att(0, -100, 150, 220));
  put(s, "head", "head_" + gender, att(0, -110, 230, 220));
  put(s, "mouth", "mouth_smile", att(0, -70, 70, 30));
  put(s, "arm_l", "arm", att(0, 80, 50, 180));
  put(s, "arm_r", "arm", att(0, 80, 50, 180));
  put(s, "leg_l", "leg", att(0, kLeg / 2 - 5, 60, kLeg));
  put(s, "leg_r", "leg", att(0, kLeg / 2 - 5, 60, kLeg));
  return s;
}

// Every garment and feature gets a skin of its own, so a customer is put together from one body
// skin plus separate eyes, hair, shoes, top and lower garment. The "default" skin stays empty.
json skins(const std::string& gender) {
  json all = json::object();
  all["default"] = json::object();
  all["body_" + gender] = bodySkin(gender);
  for (int i = 1; i <= 4; ++i) {
    // A default json is null and turns into an object at the first keyed write inside put().
    json s;
    put(s, "eyes", "eyes_0" + std::to_string(i), att(0, -125, 130, 55));
    all["eyes_0" + std::to_string(i)] = s;
  }
  for (int i = 1; i <= 5; ++i) {
    const std::string n = std::to_string(i);
    json hair, shoes, top, lower;
    // The skin is called "hair_01" for both genders while the image carries the gender, such as
    // "girl_hair_01". The girl's image is 230 high and reaches from -290 to -60 on the head bone;
    // the boy's ends at -100.
    put(hair, "hair", gender + "_hair_0" + n, att(0, -175, 250, gender == "girl" ? 230 : 150));
    all["hair_0" + n] = hair;
    put(shoes, "shoe_l", "shoes_0" + n, att(-8, kShoeY, 80, 50));
    put(shoes, "shoe_r", "shoes_0" + n, att(8, kShoeY, 80, 50));
    all["shoes_0" + n] = shoes;
    put(top, "top", "top_0" + n, att(0, -105, 170, 220));
    all["top_0" + n] = top;
    // Here the skin name itself differs by gender: boys get "bottom_01" to "bottom_05", girls
    // "skirt_01" to "skirt_05". Whoever picks a skin must know which set the skeleton has.
    const std::string lowerName = gender == "boy" ? "bottom_0" + n : "skirt_0" + n;
    put(lower, "bottom", lowerName, gender == "boy" ? trousers() : att(0, 60, 150, 130));
    all[lowerName] = lower;
  }
  json basket;
  put(basket, "basket", "basket_empty", att(0, 30, 150, 110));
  all["basket_empty"] = basket;
  return all;
}

// Motions are built from a few moves; each returns bone timelines over the animation's duration.
struct Key {
  double t, v;
};

// Angles are written as given, without kSize, since a stretch does not change them.
json rotate(const std::vector<Key>& keys) {
  json a = json::array();
  for (const auto& k : keys) a.push_back({{"time", k.t}, {"angle", k.v}});
  return a;
}

// Moves along y only, and the distance is stretched like the bones: a key of -60 becomes -78,
// which is upwards.
json translateY(const std::vector<Key>& keys) {
  json a = json::array();
  for (const auto& k : keys) a.push_back({{"time", k.t}, {"x", 0}, {"y", k.v * kSize}});
  return a;
}

// The x factor stays 1, so the torso grows taller without getting wider.
json scaleY(const std::vector<Key>& keys) {
  json a = json::array();
  for (const auto& k : keys) a.push_back({{"time", k.t}, {"x", 1}, {"y", k.v}});
  return a;
}

// Oscillation of amplitude amp around base, n swings over duration d, back to base at the end.
std::vector<Key> swing(double d, double base, double amp, int n) {
  // Peaks fall in the middle of n equal parts, alternating in sign from base + amp. With d = 2,
  // base 0, amp 5 and n = 2 the keys are 0 at 0, 5 at 0.5, -5 at 1.5 and 0 at 2. Equal first and
  // last values let the motion repeat without a jump.
  std::vector<Key> keys{{0, base}};
  for (int i = 1; i <= n; ++i) keys.push_back({d * (i - 0.5) / n, base + (i % 2 ? amp : -amp)});
  keys.push_back({d, base});
  return keys;
}

// The move vocabulary by name, with "held" meaning the right arm carries a basket and stays low.
json motion(const std::string& kind, double d, bool held, int variant) {
  // The result maps bone names to timelines, and a bone without an entry has no motion here. An
  // unknown kind yields an empty object rather than an error. Of the kinds, idle, nod and lean
  // read variant; idle, wave, jump and cheer read held.
  json b = json::object();
  // The left arm is raised by positive angles and the right arm by negative ones. With a basket
  // the right arm swings around -20 instead of -150.
  double armUp = held ? -20 : -150;
  auto breathe = [&] { b["torso"]["scale"] = scaleY({{0, 1}, {d / 2, 1.03}, {d, 1}}); };
  if (kind == "idle") {
    breathe();
    b["head"]["rotate"] = rotate(swing(d, 0, variant == 1 ? 3 : 5, 2));
    b["arm_l"]["rotate"] = rotate(swing(d, 8, 3, 2));
    if (!held) b["arm_r"]["rotate"] = rotate(swing(d, -8, 3, 2));
  } else if (kind == "wave") {
    b["arm_r"]["rotate"] = rotate(swing(d, armUp, 25, 6));
    b["head"]["rotate"] = rotate(swing(d, 0, 6, 2));
    // The left arm does the waving while the right one carries the basket.
    if (held) b["arm_l"]["rotate"] = rotate(swing(d, 150, 25, 6));
  } else if (kind == "nod") {
    // Variant 1 gives two swings and variant 2 gives four in the same time, so the second nod is
    // twice as fast.
    b["head"]["rotate"] = rotate(swing(d, 0, 10, 2 * variant));
    breathe();
  } else if (kind == "shake") {
    b["head"]["rotate"] = rotate(swing(d, 0, 14, 6));
  } else if (kind == "jump") {
    // Two hops: up 60 at 30% of the time, down at 50%, up 40 at 80%, and down again at the end.
    // The arm keys share these times so that the arms rise with the body.
    b["root"]["translate"] = translateY({{0, 0}, {d * 0.3, -60}, {d * 0.5, 0}, {d * 0.8, -40}, {d, 0}});
    b["arm_l"]["rotate"] = rotate({{0, 0}, {d * 0.3, 150}, {d * 0.5, 30}, {d * 0.8, 140}, {d, 0}});
    if (!held)
      b["arm_r"]["rotate"] = rotate({{0, 0}, {d * 0.3, -150}, {d * 0.5, -30}, {d * 0.8, -140}, {d, 0}});
  } else if (kind == "cheer") {
    b["arm_l"]["rotate"] = rotate(swing(d, 160, 15, 4));
    if (!held) b["arm_r"]["rotate"] = rotate(swing(d, -160, 15, 4));
    b["torso"]["rotate"] = rotate(swing(d, 0, 6, 4));
  } else if (kind == "sad") {
    b["head"]["rotate"] = rotate({{0, 0}, {d * 0.3, 18}, {d * 0.8, 14}, {d, 0}});
    b["torso"]["scale"] = scaleY({{0, 1}, {d * 0.3, 0.95}, {d * 0.8, 0.95}, {d, 1}});
    b["arm_l"]["rotate"] = rotate({{0, 0}, {d * 0.3, -8}, {d, 0}});
  } else if (kind == "think") {
    b["head"]["rotate"] = rotate({{0, 0}, {d * 0.25, -12}, {d * 0.75, -12}, {d, 0}});
    b["arm_l"]["rotate"] = rotate({{0, 0}, {d * 0.25, 130}, {d * 0.75, 130}, {d, 0}});
  } else if (kind == "lean") {
    b["torso"]["rotate"] = rotate(swing(d, 0, 8, 2 * variant));
    // The negative amplitude turns the head against the torso. The head is a child of the torso,
    // so at a peak of 8 it is tilted by only 8 - 6 = 2.
    b["head"]["rotate"] = rotate(swing(d, 0, -6, 2 * variant));
  }
  return b;
}

// Slot timelines are left empty, so an animation moves bones and does not swap images.
json animation(const std::string& kind, double d, bool held, int variant) {
  return {{"duration", d}, {"bones", motion(kind, d, held, variant)}, {"slots", json::object()}};
}

json customerAnimations() {
  json a = json::object();
  // Builds the set twice, the second time under the prefix "b_" with the basket held. "hello_03"
  // exists only without the basket, and the two lose animations only with it.
  for (bool held : {false, true}) {
    const std::string p = held ? "b_" : "";
    a[p + "idle_normal_01"] = animation("idle", 2.0, held, 1);
    a[p + "idle_normal_02"] = animation("idle", 2.4, held, 2);
    a[p + "hello_01"] = animation("wave", 1.6, held, 1);
    a[p + "hello_02"] = animation("nod", 1.4, held, 1);
    if (!held) a["hello_03"] = animation("jump", 1.2, held, 1);
    // Index i also sets the variant, 2 for odd and 1 for even. That tells repeats apart:
    // "random_01" nods with four swings and "random_04" with two.
    const char* randoms[] = {"nod", "think", "lean", "nod", "jump", "lean", "sad", "think", "shake"};
    for (int i = 1; i <= 9; ++i)
      a[p + "random_0" + std::to_string(i)] = animation(randoms[i - 1], 1.5, held, i % 2 + 1);
    const char* wins[] = {"jump", "cheer", "wave", "cheer", "jump"};
    for (int i = 1; i <= 5; ++i) a[p + "win_0" + std::to_string(i)] = animation(wins[i - 1], 1.6, held, 1);
    a[p + "no"] = animation("shake", 1.2, held, 1);
  }
  a["b_lose_01"] = animation("sad", 1.8, true, 1);
  a["b_lose_02"] = animation("shake", 1.6, true, 1);
  return a;
}

// Unlike a customer, the gardener has a single fixed outfit, so all parts go into the "default"
// skin. Eyes, trousers and shoes reuse customer images, placed by the same figures.
json gardener() {
  json skin = bodySkin("gardener");
  put(skin, "eyes", "eyes_01", att(0, -125, 130, 55));
  put(skin, "hair", "gardener_hair", att(0, -165, 250, 150));
  put(skin, "hat", "gardener_hat", att(0, -230, 270, 150));
  put(skin, "top", "gardener_overalls", att(0, -80, 175, 260));
  put(skin, "bottom", "bottom_03", trousers());
  put(skin, "shoe_l", "shoes_04", att(-8, kShoeY, 80, 50));
  put(skin, "shoe_r", "shoes_04", att(8, kShoeY, 80, 50));
  json a = json::object();
  for (int i = 1; i <= 2; ++i) {
    const std::string n = std::to_string(i);
    a["idle_happy_0" + n] = animation(i == 1 ? "nod" : "lean", 2.0, false, i);
    a["idle_sad_0" + n] = animation("sad", 2.2, false, i);
    // The idles last 2.4 and 2.8, and the second has the wider head swing.
    a["idle_normal_0" + n] = animation("idle", 2.0 + 0.4 * i, false, i);
    a["well_done_0" + n] = animation(i == 1 ? "wave" : "cheer", 1.6, false, 1);
  }
  for (int i = 1; i <= 3; ++i) {
    const std::string n = std::to_string(i);
    const char* wins[] = {"jump", "cheer", "wave"};
    const char* loses[] = {"sad", "shake", "think"};
    a["win_0" + n] = animation(wins[i - 1], 1.6, false, 1);
    a["lose_0" + n] = animation(loses[i - 1], 1.8, false, 1);
  }
  return {{"skeleton", {{"name", "gardener"}, {"width", 280 * kSize}, {"height", kHeight * kSize}}},
          {"bones", bones()},
          {"slots", slots()},
          {"skins", {{"default", skin}}},
          {"animations", a}};
}

// Only the skins depend on the gender; bones, slots and animations are the same for both. The
// written height is 790 * 1.3 = 1027.
json customer(const std::string& gender) {
  return {{"skeleton", {{"name", gender}, {"width", 280 * kSize}, {"height", kHeight * kSize}}},
          {"bones", bones()},
          {"slots", slots()},
          {"skins", skins(gender)},
          {"animations", customerAnimations()}};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: skelgen OUT_DIR\n";
    return 2;
  }
  const std::filesystem::path out = argv[1];
  std::filesystem::create_directories(out);
  // All three documents are built before the first file is opened.
  const std::pair<const char*, json> files[] = {
      {"boy.json", customer("boy")}, {"girl.json", customer("girl")}, {"gardener.json", gardener()}};
  for (const auto& [name, doc] : files) {
    std::ofstream f(out / name);
    f << doc.dump(1) << "\n";
    // Checked after the write, so it catches a file that did not open as well as a failed write.
    // Files written before the failure stay in place.
    if (!f) {
      std::cerr << "skelgen: cannot write " << (out / name) << "\n";
      return 1;
    }
  }
  return 0;
}
