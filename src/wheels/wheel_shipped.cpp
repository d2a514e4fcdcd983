#include "wheels/wheel_make.h"

namespace drawbank::wheels {

std::optional<std::vector<Mask>> shippedWheel(int, const Guarantee&) { return std::nullopt; }

}  // namespace drawbank::wheels
