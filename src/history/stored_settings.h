#pragma once
// The folder's settings as drawbank.db keeps them: a text for each key.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/settings.h"

namespace drawbank::history {

// The keys, in the order they are shown.
const std::vector<std::string_view>& settingKeys();

// Empty when `key` takes `value`; otherwise why not, as one line.
std::string settingProblem(std::string_view key, std::string_view value);

// The value a key has when none is stored.
std::string settingDefault(std::string_view key);

// The stored settings on the defaults. A stored text that is none of its key's values is left
// aside with a line in `problems` of the result.
Settings storedSettings(const std::map<std::string, std::string>& stored);

// The stored years window, when it is one.
std::optional<int> storedYears(const std::map<std::string, std::string>& stored);

}  // namespace drawbank::history
