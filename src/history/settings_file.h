#pragma once
// The folder's settings read straight from the pages of drawbank.db, without SQLite: numpick and
// vidsel read them before their title screen, where setting SQLite up and parsing the layout
// would be most of their start. Only a file exactly as this program lays it out is read this way;
// for anything else the answer is "not read", and SQLite reads the file (and tells its faults).
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace drawbank::history {

struct SettingsPage {
  int version = 0;  // the layout version (PRAGMA user_version)
  std::map<std::string, std::string> settings;
};

// The settings table of the database file `path`, whose tables are exactly those of `schema`
// (each CREATE TABLE statement as SQLite keeps it, without the semicolon), the settings table
// in one page. Nothing when the file is anything else, or cannot be read.
std::optional<SettingsPage> readSettingsPage(const std::string& path,
                                             std::span<const std::string_view> schema);

}  // namespace drawbank::history
