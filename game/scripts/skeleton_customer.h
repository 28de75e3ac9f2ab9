// The hub's animated customers: skeleton children dressed from merged skins, speaking a voice clip
// whenever an animation starts and, left alone, alternating two idles with an attention animation every
// few seconds.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Timers.h"
#include "engine/skeleton/Skeleton.h"
#include "game/scripts/Global.h"

namespace game {
class Game;
}

namespace scripts {

class Customer;

// The module's state for the run: the three outfit orders, shuffled once, and their cursors.
class SkeletonCustomer {
 public:
  static constexpr double kSkeletonScale = 0.25;
  explicit SkeletonCustomer(game::Game& game);

  // gender "boy" or "girl"; basket: a skin added last (the hub's "basket_empty"), or none; scale: a factor
  // on the skeleton scale (none: 1); look: an outfit to wear.
  std::shared_ptr<Customer> create_character(const std::string& gender,
                                             const std::optional<std::string>& basket,
                                             std::optional<double> scale = std::nullopt,
                                             const std::optional<Customize>& look = std::nullopt);
  // The voice clips of a gender's animation, or none.
  const std::vector<std::string>* voiceClips(const std::string& gender, const std::string& animation) const;

  std::array<int, 5> hairOrder{1, 2, 3, 4, 5}, bottomOrder{1, 2, 3, 4, 5}, topOrder{1, 2, 3, 4, 5};
  int hairCursor = 1, bottomCursor = 1, topCursor = 1;

 protected:
  // Gives the character its skeleton from "images/animations/" + file + ".json" at the skeleton scale
  // times factor, its animation state with the start and end callbacks, and its per-frame listener.
  void assemble(const std::shared_ptr<Customer>& character, const std::string& file, double factor);
  game::Game& game_;

 private:
  friend class Customer;
  std::map<std::string, std::map<std::string, std::vector<std::string>>> voices_;
};

class Customer : public std::enable_shared_from_this<Customer> {
 public:
  Customer(game::Game& game, SkeletonCustomer& module, std::string gender, std::optional<std::string> basket);
  virtual ~Customer();

  void setAnimation(const std::string& name, bool loop);
  void addAnimation(const std::string& name, bool loop);
  void addAttachment(const std::string& slot, const std::string& attachment);
  void newSkin();
  void addSkin(const std::string& name);
  void applySkin();
  void setPosition(double x, double y);
  // Dresses the customer and answers the look worn (the cursors used, the gender).
  Customize load(const std::optional<Customize>& look);
  void clearTimers();
  // Stops the per-frame update: the customer stands still.
  void clear();
  void update();
  // Removes both animation callbacks: no more voices, no more cycle.
  void stopCallbacks();

  std::unique_ptr<engine::Skeleton> skeleton;
  std::unique_ptr<engine::AnimationState> state;
  std::optional<std::string> basket;
  Customize customize;
  std::string gender;
  std::vector<engine::Timer> timers;
  int nextAnimation = 1;
  int idleIndex = 1;
  std::int64_t timeStamp = 0;
  bool endEventEnabled = true;
  std::string prefix;  // set by the hub: "b_" with a basket

 protected:
  game::Game& game_;

 private:
  friend class SkeletonCustomer;
  // The voice of an animation that starts, and what follows one that ends.
  virtual void start(const std::string& animation);
  virtual void ended(const std::string& animation);
  int uniform(int lo, int hi);
  SkeletonCustomer& module_;
  engine::Skin combined_;
  engine::ListenerId frameListener_ = 0;
  double lastFrame_ = 0;
};

}  // namespace scripts
