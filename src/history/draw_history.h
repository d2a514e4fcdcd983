#pragma once
// The whole draw history of a data folder, kept in its SQLite database drawbank.db: every draw
// by date (one draw a date) and the folder's settings (key and value).
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace drawbank::history {

// The database's name in the data folder.
constexpr std::string_view kDatabaseFile = "drawbank.db";

// The layout of the tables that this program reads and writes (PRAGMA user_version). A newer
// version is refused untouched. The way forward: version 2 and later add their changes as steps
// in `upgrade` (draw_history.cpp) that run, in one transaction, on a database of an older
// version when a writing command opens it, each step ending by raising user_version.
constexpr int kSchemaVersion = 1;

struct HistoryDraw {
  int year = 0, month = 0, day = 0;  // a real calendar date
  std::array<int, 6> numbers{};      // in their drawn order
  int bonus = 0;

  // Days since 1970-01-01: the order of draws.
  long dayNumber() const;
  bool operator==(const HistoryDraw&) const = default;
};

// 2026-12-24.
std::string isoDate(const HistoryDraw& d);

// Every draw of the database at `path`, oldest first. No database: no draws. A damaged one is a
// RuntimeFailure naming the file.
std::vector<HistoryDraw> allDraws(const std::string& path);

// The tables of that layout: each CREATE TABLE statement as SQLite keeps it in the database.
const std::vector<std::string_view>& schemaStatements();

// True when there is a file at `path`.
bool databaseExists(const std::string& path);

// The stored settings of the database at `path`, read only and in one query; none when there is
// no file there. A damaged database is a RuntimeFailure naming the file.
std::map<std::string, std::string> readSettings(const std::string& path);

// A database for a folder that has none, holding `settings` and `draws` (oldest first, one a
// date): made whole in a fresh file beside `path`, which nothing reads before it is complete
// and so needs no journal, synced once and put at `path` in one step, the folder synced. A crash
// at any point leaves either no database or the whole new one. A file that is at `path` by then
// is left alone: a RuntimeFailure.
void createWhole(const std::string& path, const std::vector<std::pair<std::string, std::string>>& settings,
                 const std::vector<HistoryDraw>& draws);

// One open database. Changes go in one transaction: begin, the changes, commit; a database
// closed without commit keeps what it held.
class Database {
 public:
  enum class Access { Read, Write };
  // Opens the database; Write creates it (empty, in WAL mode) when there is no file. A file
  // that is no database, is damaged or has a newer layout is a RuntimeFailure and is left as it
  // is.
  Database(std::string path, Access access);
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  bool created() const { return created_; }
  const std::string& path() const { return path_; }

  std::vector<HistoryDraw> draws();  // oldest first
  int drawCount();
  std::optional<std::string> setting(std::string_view key);
  std::map<std::string, std::string> settings();

  void begin();
  void commit();
  void addDraw(const HistoryDraw& d);  // a date already there is a RuntimeFailure
  void putSetting(std::string_view key, std::string_view value);

  // What SQLite's integrity check finds: empty when the database is sound.
  std::vector<std::string> integrityProblems();

 private:
  void exec(const char* sql);
  [[noreturn]] void fail(std::string_view what);

  std::string path_;
  sqlite3* db_ = nullptr;
  bool created_ = false;
  bool inTransaction_ = false;
  sqlite3_stmt* addDraw_ = nullptr;  // prepared at the first draw added, for every one after it
};

}  // namespace drawbank::history
