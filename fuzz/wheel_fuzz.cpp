// Any bytes as what drawbank wheel is asked: a pool, a guarantee and key numbers (lines of the
// input). Nothing crashes; what is taken is sound (a pool ascending, without a number twice, 7 to
// 49 numbers from 1 to 49; 1 <= T <= M <= 6; keys inside the pool); what is refused says why. The
// rest of the input, as tickets on a small pool, is proved: every case counted once.
#include <bit>
#include <vector>

#include "fuzz_support.h"
#include "wheels/wheel_pool.h"
#include "wheels/wheel_proof.h"

using namespace drawbank;

namespace {

std::string_view nextLine(std::string_view& rest) {
  const size_t end = rest.find('\n');
  const std::string_view line = rest.substr(0, end);
  rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
  return line;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view rest = fuzz::asText(data, size);
  const std::string_view poolText = nextLine(rest), guaranteeText = nextLine(rest), keyText = nextLine(rest);

  std::string why;
  const std::optional<std::vector<int>> pool = wheels::parsePool(poolText, why);
  if (pool) {
    FUZZ_CHECK(pool->size() >= 7 && pool->size() <= 49);
    for (size_t i = 0; i < pool->size(); ++i) {
      FUZZ_CHECK((*pool)[i] >= 1 && (*pool)[i] <= 49);
      FUZZ_CHECK(i == 0 || (*pool)[i - 1] < (*pool)[i]);
    }
  } else {
    FUZZ_CHECK(!why.empty());
  }

  why.clear();
  if (const std::optional<wheels::Guarantee> g = wheels::parseGuarantee(guaranteeText, why))
    FUZZ_CHECK(1 <= g->t && g->t <= g->m && g->m <= 6);
  else
    FUZZ_CHECK(!why.empty());

  if (!pool) return 0;
  // The key numbers: the pool's own text rules read them, so a pool of keys is checked whole.
  std::vector<int> keys;
  for (size_t at = 0; at < keyText.size() && keys.size() < 8; ++at)
    keys.push_back(static_cast<unsigned char>(keyText[at]) % 52);
  why.clear();
  if (const std::optional<wheels::Mask> places = wheels::keyPlaces(*pool, keys, why)) {
    FUZZ_CHECK(std::popcount(*places) == static_cast<int>(keys.size()) && keys.size() <= 5);
    FUZZ_CHECK(*places < (wheels::Mask{1} << pool->size()));
  } else {
    FUZZ_CHECK(!why.empty());
  }

  // Up to 8 tickets of six places on a pool of at most 12: each case of h numbers counted once.
  const int v = static_cast<int>(std::min<size_t>(pool->size(), 12));
  std::vector<wheels::Mask> tickets;
  for (size_t at = 0; at + 1 < rest.size() && tickets.size() < 8; at += 2) {
    wheels::Mask t = (static_cast<wheels::Mask>(static_cast<unsigned char>(rest[at])) << 8 |
                      static_cast<unsigned char>(rest[at + 1])) &
                     ((wheels::Mask{1} << v) - 1);
    if (std::popcount(t) == 6) tickets.push_back(t);
  }
  const wheels::Proof proof = wheels::proveWheel(v, tickets);
  for (int h = 0; h <= 6; ++h) {
    std::uint64_t all = 0;
    for (int j = 0; j <= 6; ++j) {
      all += proof.cases[static_cast<size_t>(h)][static_cast<size_t>(j)];
      if (j > h) FUZZ_CHECK(proof.cases[static_cast<size_t>(h)][static_cast<size_t>(j)] == 0);
    }
    FUZZ_CHECK(all == wheels::choose(v, h));
  }
  return 0;
}
