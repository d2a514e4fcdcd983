#pragma once
// The settings of one run, parsed once here and handed down: the data folder's stored ones
// first, then the environment's one-run overrides. Nothing below main/ reads the environment.
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "core/settings.h"
#include "history/draw_history.h"
#include "history/stored_settings.h"

namespace drawbank {

// The value of `name` among NAME=VALUE entries ending with a null pointer (as environ); nullptr
// when it is not there.
inline const char* environmentValue(const char* const* environment, std::string_view name) {
  for (const char* const* e = environment; e != nullptr && *e != nullptr; ++e) {
    std::string_view entry = *e;
    if (entry.size() > name.size() && entry[name.size()] == '=' && entry.substr(0, name.size()) == name)
      return *e + name.size() + 1;
  }
  return nullptr;
}

// One of two words of a setting.
template <typename Value>
std::optional<Value> settingWord(std::string_view text, std::string_view first, Value firstValue,
                                 std::string_view second, Value secondValue) {
  if (text == first) return firstValue;
  if (text == second) return secondValue;
  return std::nullopt;
}

// The words of the chart fit and of the list paging, each written once.
inline std::optional<ChartFit> chartFitFromWord(std::string_view text) {
  return settingWord(text, "fit", ChartFit::Fit, "as-specified", ChartFit::AsSpecified);
}
inline std::optional<ListPaging> listPagingFromWord(std::string_view text) {
  return settingWord(text, "paged", ListPaging::Paged, "as-specified", ListPaging::AsSpecified);
}

// The lines a printed page may have.

// `folderStored` (the data folder's own settings; defaults where it has none) with the overrides
// of `environment` on top. Text that names no value is left aside with one line in `problems`,
// and what was there before holds.
inline Settings loadSettings(Settings folderStored, const char* const* environment) {
  Settings s = std::move(folderStored);
  // Unset and empty are the same: no override.
  const auto given = [environment](std::string_view name) -> std::optional<std::string> {
    const char* value = environmentValue(environment, name);
    if (value == nullptr || *value == '\0') return std::nullopt;
    return std::string(value);
  };
  if (std::optional<std::string> text = given("NUMPICK_YEARS")) {
    if (std::optional<int> year = settingNumber(*text, kFirstWindowYear, kLastWindowYear))
      s.years.first = *year;
    else
      s.problems.push_back("NUMPICK_YEARS=" + *text +
                           " is not a year from 1000 to 9900; two-digit years are read as " +
                           std::to_string(s.years.first) + " to " + std::to_string(s.years.first + 99));
  }
  if (std::optional<std::string> text = given("NUMPICK_CHARTS")) {
    if (std::optional<ChartFit> fit = chartFitFromWord(*text))
      s.charts = *fit;
    else
      s.problems.push_back("NUMPICK_CHARTS=" + *text + " is not fit or as-specified; it is ignored");
  }
  if (std::optional<std::string> text = given("NUMPICK_LIST")) {
    if (std::optional<ListPaging> paging = listPagingFromWord(*text))
      s.list = *paging;
    else
      s.problems.push_back("NUMPICK_LIST=" + *text + " is not paged or as-specified; it is ignored");
  }
  if (std::optional<std::string> text = given("NUMPICK_PAGE_LENGTH")) {
    if (std::optional<int> lines = settingNumber(*text, kShortestPage, kLongestPage))
      s.pageLength = *lines;
    else
      s.problems.push_back("NUMPICK_PAGE_LENGTH=" + *text + " is not a number of lines from " +
                           std::to_string(kShortestPage) + " to " + std::to_string(kLongestPage) +
                           "; pages stay " + std::to_string(s.pageLength) + " lines long");
  }
  if (std::optional<std::string> text = given("NUMPICK_PRINTER")) s.printer = *text;
  if (std::optional<std::string> text = given("NUMPICK_GRAPHICS")) s.graphics = *text;
  if (std::optional<std::string> text = given("NUMPICK_SNAPSHOTS")) s.snapshots = *text;
  return s;
}

// The database of the data folder `dir`, by the name messages give it.
inline std::string databaseIn(const std::string& dir) {
  const std::string name(history::kDatabaseFile);
  return dir.empty() || dir == "." ? name : (dir.back() == '/' ? dir : dir + "/") + name;
}

// The settings of a run in the folder whose database is `database`: its stored settings (the
// defaults when there is no database, opened read only otherwise) under the environment's. A
// stored years window holds over NUMPICK_YEARS, with one line saying so. A damaged database is a
// RuntimeFailure.
inline Settings settingsForFolder(const std::string& database, const char* const* environment) {
  const std::map<std::string, std::string> stored = history::readSettings(database);
  Settings s = loadSettings(history::storedSettings(stored), environment);
  if (const std::optional<int> first = history::storedYears(stored); first && s.years.first != *first) {
    const char* given = environmentValue(environment, "NUMPICK_YEARS");
    s.problems.push_back("NUMPICK_YEARS=" + std::string(given ? given : "") +
                         " left aside: this folder's years window is " + std::to_string(*first) +
                         " (drawbank years)");
    s.years.first = *first;
  }
  return s;
}

}  // namespace drawbank
