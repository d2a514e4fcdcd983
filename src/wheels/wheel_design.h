#pragma once
// Wheels built by algebra, where the smallest known one is a design with a structure.
#include <optional>
#include <vector>

#include "wheels/wheel_pool.h"

namespace drawbank::wheels {

// The constructed wheel of the cell on places 0 to v-1, when there is one:
// 3 if 3 on 22 (77 tickets, from the extended binary Golay code), on 23 (104, a point added to the
// 22: each pair of the 22 covered by 27 blocks of five, the new place added to each), on 26 (130,
// the circles of the inversive plane of order 5); 5 if 5 on 12 (132, from the extended ternary
// Golay code) and on 24 (7,084, three orbits of the group PSL(2,23) on the projective line).
std::optional<std::vector<Mask>> constructedWheel(int v, const Guarantee& g);

// The parts, for the tests.
std::vector<Mask> binaryGolayOctads();   // the 759 words of weight 8, over 24 places
std::vector<Mask> ternaryGolayHexads();  // the 132 supports of the words of weight 6, over 12 places

}  // namespace drawbank::wheels
