// The pattern every toolkit class follows: made by new (here create), a random id from 1 to 1,000,000
// drawn first by its constructor, and toString() giving the class label and the id. MyClass is the bare
// template.
#pragma once

#include <memory>
#include <random>
#include <string>

namespace TrunelLib {

// The id every toolkit instance draws first.
inline int newInstanceId(std::mt19937& random) {
  return std::uniform_int_distribution<int>(1, 1'000'000)(random);
}

class MyClass {
 public:
  static std::shared_ptr<MyClass> create(std::mt19937& random) {
    auto object = std::make_shared<MyClass>();
    object->_Constructor(random);
    return object;
  }
  // Takes whatever a caller passes and uses none of it.
  template <class... Args>
  void _Constructor(std::mt19937& random, Args&&...) {
    id = newInstanceId(random);
  }
  std::string toString() const { return "MyClass Instance: " + std::to_string(id); }

  int id = 0;
};

}  // namespace TrunelLib
