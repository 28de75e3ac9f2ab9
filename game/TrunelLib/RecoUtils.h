// The toolkit's general helper bag.
#pragma once

#include <random>
#include <utility>
#include <vector>

namespace TrunelLib::RecoUtils {

// Reorders the list in place at random with the run's generator: the last position, then the one before
// it, and so on down to the third each receive an item drawn uniformly from the positions still open
// (itself included). The first two places are never swapped with each other, so a list of up to two
// items stays as it is and a list of three ends in only three orders.
template <class T, class Generator>
void shuffle(std::vector<T>& list, Generator& random) {
  for (std::size_t n = list.size(); n > 2; --n) {
    std::uniform_int_distribution<std::size_t> position(1, n);
    using std::swap;
    swap(list[n - 1], list[position(random) - 1]);
  }
}

}  // namespace TrunelLib::RecoUtils
