#include "key.h"

namespace zelmo {

CubeKey key(Cube const& cube) { return CubeKey(cube.state_array()); }

}  // namespace zelmo

std::size_t std::hash<zelmo::CubeKey>::operator()(zelmo::CubeKey const& key) const noexcept {
  // Two words at a time through a multiply-xorshift mix (the 64-bit
  // finaliser of MurmurHash3), chained so that word order counts.
  uint64_t hash = 0x9E3779B97F4A7C15u;
  std::array<uint32_t, 6> const& words = key.words();
  for (std::size_t i = 0; i < words.size(); i += 2) {
    hash ^= (uint64_t{words[i]} << 32 | words[i + 1]) + 0x9E3779B97F4A7C15u + (hash << 6) + (hash >> 2);
    hash ^= hash >> 33;
    hash *= 0xFF51AFD7ED558CCDu;
    hash ^= hash >> 33;
    hash *= 0xC4CEB9FE1A85EC53u;
    hash ^= hash >> 33;
  }
  return static_cast<std::size_t>(hash);
}
