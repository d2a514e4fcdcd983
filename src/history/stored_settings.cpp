/*
 * Checks the text stored for each setting and turns the accepted ones into a Settings value.
 * settingProblem is the judge: storedSettings converts only what it passes and reports the rest. A
 * new key needs its place in settingKeys, settingProblem with its closing message, settingDefault
 * and storedSettings.
 */
#include "history/stored_settings.h"

namespace drawbank::history {

const std::vector<std::string_view>& settingKeys() {
  static const std::vector<std::string_view> keys = {"years", "charts", "list", "page-length", "tiers"};
  return keys;
}

std::string settingProblem(std::string_view key, std::string_view value) {
  const std::string shown = std::string(key) + "=" + std::string(value);
  // The bounds in this message are written out, while page-length builds its own from the
  // constants, so a changed year constant means changing this text too.
  if (key == "years")
    return settingNumber(value, kFirstWindowYear, kLastWindowYear)
               ? ""
               : shown + " is not a year from 1000 to 9900";
  if (key == "charts")
    return value == "fit" || value == "as-specified" ? "" : shown + " is not fit or as-specified";
  if (key == "list")
    return value == "paged" || value == "as-specified" ? "" : shown + " is not paged or as-specified";
  if (key == "page-length")
    return settingNumber(value, kShortestPage, kLongestPage)
               ? ""
               : shown + " is not a number of lines from " + std::to_string(kShortestPage) + " to " +
                     std::to_string(kLongestPage);
  if (key == "tiers") return "";  // read by the ticket checker, which tells its own faults
  return "no setting " + std::string(key) + "; the settings are years, charts, list, page-length and tiers";
}

// storedSettings does not use these texts; it starts from the defaults a new Settings carries, so
// the two have to agree.
std::string settingDefault(std::string_view key) {
  if (key == "years") return "1900";
  if (key == "charts" || key == "list") return "as-specified";
  if (key == "page-length") return "66";
  return "";
}

Settings storedSettings(const std::map<std::string, std::string>& stored) {
  Settings s;
  for (const auto& [key, value] : stored) {
    // For charts=wide the line reads "drawbank.db: the setting charts=wide is not fit or
    // as-specified; it is left aside", and the default stands.
    if (std::string problem = settingProblem(key, value); !problem.empty()) {
      s.problems.push_back("drawbank.db: the setting " + problem + "; it is left aside");
      continue;
    }
    // The dereference relies on settingProblem having parsed the same text with the same bounds;
    // page-length below does too.
    if (key == "years") s.years.first = *settingNumber(value, kFirstWindowYear, kLastWindowYear);
    if (key == "charts") s.charts = value == "fit" ? ChartFit::Fit : ChartFit::AsSpecified;
    if (key == "list") s.list = value == "paged" ? ListPaging::Paged : ListPaging::AsSpecified;
    if (key == "page-length") s.pageLength = *settingNumber(value, kShortestPage, kLongestPage);
    if (key == "tiers") s.tiers = value;
  }
  return s;
}

// Unlike storedSettings, gives no reason: a missing key and an unusable text both come back as
// nothing.
std::optional<int> storedYears(const std::map<std::string, std::string>& stored) {
  const auto at = stored.find("years");
  if (at == stored.end()) return std::nullopt;
  return settingNumber(at->second, kFirstWindowYear, kLastWindowYear);
}

}  // namespace drawbank::history
