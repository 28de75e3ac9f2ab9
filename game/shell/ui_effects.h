#pragma once
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/Display.h"

namespace engine {
class Engine;
}

namespace shell {

class ObjectFields;
struct ShakeRun;

// Keyframe effects on display objects: scale, position and alpha bounces, rotation shakes, an arc move and
// a hint pulse. Each call keeps its progress in its own closure and its running tween in a named field of
// the object (ObjectFields), where a later call with the same name finds and replaces it. A final callback
// runs on a later loop turn, once, and never for an object that has been removed meanwhile.
class UiEffects {
 public:
  using Callback = std::function<void()>;

  struct BounceParams {
    std::string name = "bounce";
    std::vector<double> times;
    std::vector<double> scales;
    std::optional<std::vector<double>> scales_x, scales_y;  // default: scales
    double flipped = 1;
    std::optional<double> start_scale_x, start_scale_y;  // default: the object's scales
    std::optional<double> end_scale_x, end_scale_y;      // default: 1
    bool loop = false;
    std::string action = "start";
    Callback callback;
    std::vector<Callback> step_callbacks;
    std::vector<std::string> easings;
    bool x_fixed = false, y_fixed = false;
  };

  struct ShakeParams {
    std::string name = "shake";
    std::optional<std::string> loop_timer_name;  // default: name + "_timer"
    double angle = 10;
    double time_min = 500;
    std::optional<double> time_max;  // default: time_min
    std::optional<int> loops;        // absent: for ever
    double xReference_offset = 0, yReference_offset = 0;
    std::string action = "start";
    Callback callback;
    bool half_shake = false;
    double angle_decrease_factor = 0;
  };

  struct BounceXYParams {
    std::string name = "bounce";
    std::vector<double> times;
    std::vector<double> offsets_x, offsets_y;
    bool fixed = false;
    bool loop = false;
    std::string action = "start";
    Callback callback;
    std::vector<std::string> easings;
    std::vector<Callback> step_callbacks;
  };

  struct BounceAlphaParams {
    std::string name = "bounce";
    std::vector<double> times;
    std::vector<double> values;
    bool loop = false;
    std::string action = "start";
    Callback callback;
    std::vector<std::string> easings;
    std::vector<Callback> step_callbacks;
  };

  struct ArcParams {
    double time = 1000;
    double radius = 100;
    std::optional<double> start_x, start_y;  // default: the object's position
    std::string tag = "arc_transition";
    double flatten_by = 1;
    Callback callback;
  };

  struct AddShakeParams {
    std::string name = "shake";
    double angle = 10;
    double time_min = 500;
    std::optional<double> time_max;
    std::optional<int> loops;
    double xReference_offset = 0, yReference_offset = 0;
    Callback callback;
    std::vector<Callback> step_callbacks;
  };

  // The shake of add_shake_effect: the object's start_shake and stop_shake.
  class ShakeEffect {
   public:
    void start_shake();
    // Cancels the running tween; unless keep_pose, puts the pose back as it was before the first start.
    void stop_shake(bool keep_pose = false);
    int step() const { return step_; }
    std::optional<int> loop_cnt() const { return loop_cnt_; }

   private:
    friend class UiEffects;
    UiEffects* fx_ = nullptr;
    std::weak_ptr<engine::DisplayObject> obj_;
    AddShakeParams params_;
    double orig_angle_ = 0, orig_anchor_x_ = 0.5, orig_anchor_y_ = 0.5;
    double cycle_time_ = 0;
    int step_ = 1;
    std::optional<int> loop_cnt_;
    std::weak_ptr<ShakeEffect> self_;
  };

  UiEffects(engine::Engine& engine, ObjectFields& fields, const nlohmann::json& settings);

  void bounce(const engine::ObjectPtr& obj, BounceParams params);
  void shake(const engine::ObjectPtr& obj, ShakeParams params);
  std::shared_ptr<ShakeEffect> add_shake_effect(const engine::ObjectPtr& obj, AddShakeParams params);
  void bouncexy(const engine::ObjectPtr& obj, BounceXYParams params);
  void bounce_alpha(const engine::ObjectPtr& obj, BounceAlphaParams params);
  // Returns the tag of its tweens.
  std::string arc_transition(const engine::ObjectPtr& obj, ArcParams params);
  void hint_bounce(const engine::ObjectPtr& obj, double base_scale = 1, Callback on_complete = {},
                   double strength = 1, double delay = 0);

  // Stops a running bounce under `name` the way a "stop" does (the managed object calls this before it
  // removes an item).
  void stop_bounce(const engine::ObjectPtr& obj, const std::string& name = "bounce");

  ObjectFields& fields() { return fields_; }

 private:
  struct Keyframes;  // one running start of bounce, bouncexy or bounce_alpha
  void run_step(const std::shared_ptr<Keyframes>& run, std::size_t i);
  void start_keyframes(const std::shared_ptr<Keyframes>& run);
  void stop_keyframes(const engine::ObjectPtr& obj, const std::string& name, const Callback& callback);
  // Runs fn after 0 ms, once, unless the object has gone.
  void later(const engine::ObjectPtr& obj, Callback fn);
  void log(const std::string& message) const;
  void shake_step(const std::shared_ptr<ShakeRun>& run);

  engine::Engine& engine_;
  ObjectFields& fields_;
  const nlohmann::json& settings_;
  // The running shake of each object and name, for the pose a "stop" puts back.
  std::map<std::pair<const engine::DisplayObject*, std::string>, std::weak_ptr<ShakeRun>> shake_runs_;
};

}  // namespace shell
