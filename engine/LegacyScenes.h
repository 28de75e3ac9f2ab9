#pragma once
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <utility>

#include "engine/Display.h"

namespace engine {

// A scene of the platform's older scene manager: an open record, built by the manager's constructor,
// to which modules add members of their own.
class LegacyScene {
 public:
  LegacyScene(std::string name, nlohmann::json params)
      : view(std::make_shared<Group>()), name_(std::move(name)), params_(std::move(params)) {
    view->name = name_;
  }
  virtual ~LegacyScene() = default;

  const std::string& name() const { return name_; }
  const nlohmann::json& params() const { return params_; }
  std::shared_ptr<Group> view;

  // A member of type T, made from args (one of each type; adding again replaces it).
  template <class T, class... Args>
  T& add(Args&&... args) {
    auto member = std::make_shared<T>(std::forward<Args>(args)...);
    T& made = *member;
    members_[typeid(T)] = std::move(member);
    return made;
  }
  // The member of type T, null when none was added.
  template <class T>
  T* get() const {
    const auto it = members_.find(typeid(T));
    return it == members_.end() ? nullptr : static_cast<T*>(it->second.get());
  }

 private:
  std::string name_;
  nlohmann::json params_;
  std::unordered_map<std::type_index, std::shared_ptr<void>> members_;
};

// The platform's older scene manager, kept for modules written for it: every scene is built by the
// constructor `newScene`, which a module may replace to give each scene more (keeping the one it
// replaces as `defaultNewScene`); one scene shows at a time, in a group of its own on the stage.
class LegacySceneManager {
 public:
  using Constructor =
      std::function<std::shared_ptr<LegacyScene>(const std::string& name, const nlohmann::json& params)>;

  // The manager's scenes show in a group it inserts into parent.
  explicit LegacySceneManager(Group& parent);

  Constructor newScene;         // by default a scene with an empty view
  Constructor defaultNewScene;  // empty until a module that replaces newScene keeps the one before here

  // Builds a scene with newScene and shows it in place of the current one, whose view is removed.
  // Null, changing nothing, when the constructor builds none.
  std::shared_ptr<LegacyScene> changeScene(const std::string& name, const nlohmann::json& params = {});
  const std::shared_ptr<LegacyScene>& current() const { return current_; }
  const std::shared_ptr<Group>& group() const { return group_; }

 private:
  std::shared_ptr<Group> group_;
  std::shared_ptr<LegacyScene> current_;
};

}  // namespace engine
