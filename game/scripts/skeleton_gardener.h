// The animated gardener: a skeleton built like a customer but in the skeleton's own clothes, with a voice
// table of its own and, by its mood, a happy, sad or normal idle after each animation.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/scripts/skeleton_customer.h"

namespace scripts {

class SkeletonGardener;

class Gardener : public Customer {
 public:
  Gardener(game::Game& game, SkeletonGardener& module, std::string mood);
  // The animation the caller means to start.
  std::string animationStart;

 private:
  void start(const std::string& animation) override;
  void ended(const std::string& animation) override;
  SkeletonGardener& gardeners_;
};

// The gardener's module; it shuffles outfit orders of its own when loaded, which the gardener never
// wears.
class SkeletonGardener : public SkeletonCustomer {
 public:
  explicit SkeletonGardener(game::Game& game);
  // "images/animations/" + name + ".json" at 0.25 times factor; the mood is kept in `basket`.
  std::shared_ptr<Gardener> create_character(const std::string& name, const std::string& mood, double factor);
  const std::vector<std::string>* voiceClips(const std::string& animation) const;

 private:
  std::map<std::string, std::vector<std::string>> voices_;
};

}  // namespace scripts
