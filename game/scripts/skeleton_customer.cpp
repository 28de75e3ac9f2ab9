/*
 * Builds animated customers and keeps them moving, dressed and speaking. SkeletonCustomer holds
 * what customers share: the shuffled clothing orders with their cursors, and the table from
 * animation to voice clips. create_character makes a Customer, assemble gives it a skeleton, an
 * animation state and a frame listener, and load then dresses it. From there the frame listener
 * drives the animation state, whose start event plays a voice and whose end event chooses the next
 * animation.
 */
#include "game/scripts/skeleton_customer.h"

#include <cmath>

#include "engine/Engine.h"
#include "game/Game.h"
#include "game/TrunelLib/Helper.h"
#include "game/TrunelLib/RecoUtils.h"
#include "game/scripts/Global.h"

namespace scripts {

namespace {

// Numbers below ten get a leading zero: "hello_", 1, 4 gives hello_01 to hello_04. A last below
// first gives an empty list.
std::vector<std::string> clips(const std::string& stem, int first, int last) {
  std::vector<std::string> out;
  for (int i = first; i <= last; ++i) out.push_back(stem + (i < 10 ? "0" : "") + std::to_string(i));
  return out;
}

// rfind with position 0 tries the match at the very start only, so it does not scan the rest of
// the string.
bool starts_with(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

}  // namespace

SkeletonCustomer::SkeletonCustomer(game::Game& game) : game_(game) {
  auto& random = game.engine.random();
  // The clothing orders are shuffled here, once per module, and then walked by the cursors, so
  // customers in a row differ until all five places have been used.
  for (auto* order : {&hairOrder, &bottomOrder, &topOrder}) {
    std::vector<int> list(order->begin(), order->end());
    TrunelLib::RecoUtils::shuffle(list, random);
    std::copy(list.begin(), list.end(), order->begin());
  }
  // All animations of a row share one list of clips per gender. Names beginning with b_ are the
  // forms that ended chooses for a customer with a basket.
  struct Row {
    std::vector<std::string> animations;
    std::vector<std::string> boy, girl;
  };
  const std::vector<Row> rows{
      {{"hello_01", "hello_02", "hello_03", "b_hello_01", "b_hello_02"},
       clips("hello_", 1, 4),
       clips("hello_", 1, 4)},
      {{"random_01", "random_03", "random_06", "b_random_01", "b_random_03"},
       clips("ooo_", 1, 3),
       clips("ooo_", 1, 3)},
      {{"random_02", "b_random_04"}, clips("aha_", 1, 3), clips("aha_", 1, 2)},
      {{"random_04", "b_random_02", "b_random_06"}, clips("mhm_", 1, 3), clips("mhm_", 1, 4)},
      {{"random_05", "b_random_05"}, clips("waw_", 1, 3), clips("waw_", 1, 3)},
      {{"random_07", "b_random_07"}, clips("sad_oh_", 1, 2), clips("sad_oh_", 1, 2)},
      {{"random_08", "b_random_08"}, clips("random_08_", 1, 2), clips("random_08_", 1, 2)},
      {{"random_09", "b_random_09"}, clips("random_09_", 1, 2), clips("random_09_", 1, 2)},
      {{"win_01", "b_win_01"}, clips("win_01_", 1, 3), clips("win_01_", 1, 2)},
      {{"win_02", "win_05", "b_win_02", "b_win_05"}, clips("win_02_", 1, 3), clips("win_02_", 1, 2)},
      {{"win_03", "win_04", "b_win_03", "b_win_04"}, clips("win_03_", 1, 3), clips("win_03_", 1, 2)},
      {{"b_lose_01"}, clips("lose_01_", 1, 4), {"lose_01", "lose_01_03"}},
      {{"b_lose_02"}, clips("lose_02_", 1, 2), clips("lose_02_", 1, 2)},
      {{"no", "b_no"}, clips("no_", 1, 2), clips("no_", 1, 3)},
  };
  for (const auto& row : rows)
    for (const auto& animation : row.animations) {
      voices_["boy"][animation] = row.boy;
      voices_["girl"][animation] = row.girl;
    }
}

// Null means silence, for an unknown gender as well as for an animation without a row, such as the
// idle ones. The pointer leads into voices_, so the list is not copied.
const std::vector<std::string>* SkeletonCustomer::voiceClips(const std::string& gender,
                                                             const std::string& animation) const {
  auto g = voices_.find(gender);
  if (g == voices_.end()) return nullptr;
  auto it = g->second.find(animation);
  return it == g->second.end() ? nullptr : &it->second;
}

// The order is fixed: load puts skins on the skeleton that assemble creates. The record it returns
// is kept in customize, with the indices actually used, so it can be passed in again as look.
std::shared_ptr<Customer> SkeletonCustomer::create_character(const std::string& gender,
                                                             const std::optional<std::string>& basket,
                                                             std::optional<double> scale,
                                                             const std::optional<Customize>& look) {
  auto customer = std::make_shared<Customer>(game_, *this, gender, basket);
  assemble(customer, gender, scale.value_or(1));
  customer->skeleton->group()->name = "customer_" + gender;
  customer->customize = customer->load(look);
  return customer;
}

void SkeletonCustomer::assemble(const std::shared_ptr<Customer>& character, const std::string& file,
                                double factor) {
  auto& engine = game_.engine;
  const std::string path = "images/animations/" + file + ".json";
  auto data = engine::SkeletonData::readFile(engine.files().resourcePath(path).string(),
                                             kSkeletonScale * factor, engine.log());
  if (!data) {
    engine.log().print("skeleton_customer: no skeleton in " + path);
    // Empty data stands in for an unreadable file, so the skeleton and the state below are still
    // created and the customer can be used without a figure.
    data = std::make_shared<const engine::SkeletonData>();
  }
  auto* stage = &engine.stage();
  // Makes the picture of each attachment without a parent. The stage is captured as a plain
  // pointer, so it must outlast the skeleton.
  character->skeleton = std::make_unique<engine::Skeleton>(data, [stage](const engine::AttachmentData& a) {
    return stage->newImageRect(nullptr, "images/animations/character/" + a.name + ".png", a.width, a.height);
  });
  character->skeleton->group()->name = file;
  character->skeleton->setToSetupPose();
  character->state = std::make_unique<engine::AnimationState>(data, &engine.errors());
  // The animation state and the frame listener end with the customer.
  Customer* c = character.get();
  character->state->onStart = [c](int, const std::string& animation) { c->start(animation); };
  character->state->onEnd = [c](int, const std::string& animation) { c->ended(animation); };
  // In seconds, like update. Setting it before the listener starts keeps the first step down to
  // the time since assembly.
  character->lastFrame_ = engine.clock().nowMs() / 1000;
  character->frameListener_ = engine.events().addFrameListener(character, [c](double) { c->update(); });
}

Customer::Customer(game::Game& game, SkeletonCustomer& module, std::string gender,
                   std::optional<std::string> basket)
    : basket(std::move(basket)),
      gender(std::move(gender)),
      game_(game),
      module_(module),
      combined_("combined") {
  // One of the two idle animations, 1 or 2; ended flips between them. uniform needs game_, which
  // is already initialised at this point.
  idleIndex = uniform(1, 2);
  timeStamp = game.engine.clock().epochSeconds();
}

Customer::~Customer() = default;

int Customer::uniform(int lo, int hi) {
  return std::uniform_int_distribution<int>(lo, hi)(game_.engine.random());
}

// Replaces what plays on track 0. An unknown name is logged and nothing else is done about it
// here.
void Customer::setAnimation(const std::string& name, bool loop) {
  if (!state->setAnimation(0, name, loop))
    game_.engine.log().print("skeleton_customer: no animation " + name);
}

void Customer::addAnimation(const std::string& name, bool loop) { state->addAnimation(0, name, loop); }

void Customer::addAttachment(const std::string& slot, const std::string& attachment) {
  skeleton->setAttachment(slot, attachment);
}

// A look is gathered in three steps: newSkin empties the combined skin, addSkin merges parts into
// it, and applySkin puts it on. Without the first step, parts of the former look would stay in the
// mix.
void Customer::newSkin() { combined_ = engine::Skin("combined"); }

void Customer::addSkin(const std::string& name) {
  const auto& skins = skeleton->data().skins;
  if (auto it = skins.find(name); it != skins.end())
    combined_.addSkin(it->second);
  else
    game_.engine.log().print("skeleton_customer: no skin " + name);
}

// The setup pose comes after the new skin, so that the slots take their pictures from it and not
// from the one before.
void Customer::applySkin() {
  skeleton->setSkin(combined_);
  skeleton->setToSetupPose();
}

void Customer::setPosition(double x, double y) {
  skeleton->group()->x = x;
  skeleton->group()->y = y;
}

// Dresses the customer and moves the shared cursors on. A valid index in look, 1 to 5, first sets
// its cursor; another value, such as 0, leaves the cursor where the last customer put it. Eyes and
// shoes are drawn at random if look does not give them.
Customize Customer::load(const std::optional<Customize>& look) {
  newSkin();
  Customize record = look.value_or(Customize{});
  auto& m = module_;
  if (record.hairIndex >= 1 && record.hairIndex <= 5) m.hairCursor = record.hairIndex;
  if (record.bottomIndex >= 1 && record.bottomIndex <= 5) m.bottomCursor = record.bottomIndex;
  if (record.topIndex >= 1 && record.topIndex <= 5) m.topCursor = record.topIndex;
  // Changes the skins and the voice but not the skeleton, which assemble has already loaded.
  if (!record.character.empty()) gender = record.character;
  const auto n = [](int v) { return "0" + std::to_string(v); };
  // The cursor counts from 1. With the order 3, 1, 5, 2, 4 and cursor 2, the hair is hair_01.
  const auto at = [](const std::array<int, 5>& order, int cursor) {
    return order[static_cast<std::size_t>(cursor - 1)];
  };
  const bool girl = gender == "girl";
  addSkin(girl ? "body_girl" : "body_boy");
  addSkin("eyes_" + n(record.eyes.value_or(uniform(1, 4))));
  addSkin("hair_" + n(at(m.hairOrder, m.hairCursor)));
  addSkin("shoes_" + n(record.shoes.value_or(uniform(1, 5))));
  addSkin((girl ? "skirt_" : "bottom_") + n(at(m.bottomOrder, m.bottomCursor)));
  addSkin("top_" + n(at(m.topOrder, m.topCursor)));
  if (basket) addSkin(*basket);
  // The record stores places in the shuffled orders, not picture numbers, so it brings back the
  // same clothes only with the same module. It must be filled before the cursors advance.
  record.hairIndex = m.hairCursor;
  record.bottomIndex = m.bottomCursor;
  record.topIndex = m.topCursor;
  record.character = gender;
  // Steps through 1 to 5 and round again: 3 becomes 4, and 5 becomes 1.
  m.hairCursor = m.hairCursor % 5 + 1;
  m.bottomCursor = m.bottomCursor % 5 + 1;
  m.topCursor = m.topCursor % 5 + 1;
  applySkin();
  return record;
}

void Customer::clearTimers() {
  for (auto& t : timers) game_.engine.timers().cancel(t);
  timers.clear();
}

// Stops the timers and the per-frame update. The zero marks the listener as removed, so a second
// call does nothing more.
void Customer::clear() {
  clearTimers();
  if (frameListener_) game_.engine.events().removeFrameListener(frameListener_);
  frameListener_ = 0;
}

// After this no voice starts and no next animation is chosen; the current one simply runs out.
// Needs the state made by assemble.
void Customer::stopCallbacks() {
  state->onStart = nullptr;
  state->onEnd = nullptr;
}

// Advances by the real time since the last frame, in seconds, so 16 ms give 0.016. The state must
// move before it is applied to the skeleton, and the world transform follows from the pose just
// applied.
void Customer::update() {
  const double now = game_.engine.clock().nowMs() / 1000;
  state->update(now - lastFrame_);
  lastFrame_ = now;
  state->apply(*skeleton);
  skeleton->updateWorldTransform();
}

void Customer::start(const std::string& animation) {
  const auto* voice = module_.voiceClips(gender, animation);
  if (!voice || voice->empty()) return;
  // uniform includes both ends, so the upper bound is size - 1; the test for an empty list above
  // keeps that from being -1.
  const auto& clip = (*voice)[static_cast<std::size_t>(uniform(0, static_cast<int>(voice->size()) - 1))];
  // Here b_ stands for the boy's recordings, unlike the b_ in animation names, which marks the
  // basket.
  const std::string prefix_of_gender = gender == "girl" ? "g_" : "b_";
  game_.load_helper().AudioUtils.playSound(game_.global.soundPath("animations/" + prefix_of_gender + clip));
}

// Keeps the customer alive between orders: idles alternate, and once enough time has passed a
// livelier animation cuts in. The follow-up is set without looping, so it ends in turn and leads
// back here.
void Customer::ended(const std::string& animation) {
  if (!endEventEnabled) return;
  const std::string p = basket ? "b_" : "";
  std::string next;
  if (starts_with(animation, "b_idle") || starts_with(animation, "idle")) {
    const auto now = game_.engine.clock().epochSeconds();
    // timeStamp is the moment the last livelier animation ended, or the customer's creation. The
    // limit of 3 to 5 seconds is drawn anew at the end of each idle, and the idle in progress
    // always finishes first.
    if (now - timeStamp > uniform(3, 5)) {
      if (nextAnimation == 1)
        next = p + "random_0" + std::to_string(uniform(1, 5));
      else if (nextAnimation == 2)
        next = p + "random_0" + std::to_string(uniform(6, 9));
      else
        next = p + "hello_0" + std::to_string(uniform(1, 2));
      // Goes round the three groups in turn: 1, 2, 3 and back to 1.
      nextAnimation = nextAnimation % 3 + 1;
    } else {
      // Swaps 1 and 2, since 3 - 1 is 2 and 3 - 2 is 1.
      idleIndex = 3 - idleIndex;
      next = p + "idle_normal_0" + std::to_string(idleIndex);
    }
  } else {
    // A livelier animation has just ended, so the waiting time starts again from now.
    timeStamp = game_.engine.clock().epochSeconds();
    idleIndex = 3 - idleIndex;
    next = p + "idle_normal_0" + std::to_string(idleIndex);
  }
  // Set a moment later, so that the ending animation has been cleared first.
  game_.engine.timers().performWithDelay(weak_from_this(), 1, [this, next] { setAnimation(next, false); });
}

}  // namespace scripts
