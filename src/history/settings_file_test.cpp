/*
 * Holds the direct page reader against SQLite on the same files. Folder makes a database through
 * the program's own Database class, execute or writeBytes then alters a file, and readBySqlite
 * gives the answer to compare with. The tests keep one rule: readSettingsPage may decline a file,
 * but what it does return must equal what SQLite reads.
 */
#include "history/settings_file.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "history/draw_history.h"
#include "testing/test_machine.h"

namespace drawbank::history {
namespace {

// What SQLite itself reads of the file as it stands: the layout version and the settings.
std::optional<SettingsPage> readBySqlite(const std::string& path) {
  sqlite3* db = nullptr;
  std::optional<SettingsPage> read;
  // With immutable=1 SQLite takes no locks and looks for no journal or WAL, so it judges the main
  // file alone, as the direct reader does.
  if (sqlite3_open_v2(("file:" + path + "?immutable=1").c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI,
                      nullptr) == SQLITE_OK) {
    sqlite3_stmt* s = nullptr;
    // One query brings both: the row with a NULL key carries the version, the others are settings.
    if (sqlite3_prepare_v2(
            db,
            "SELECT NULL, user_version FROM pragma_user_version UNION ALL SELECT key, value FROM settings",
            -1, &s, nullptr) == SQLITE_OK) {
      SettingsPage page;
      int rc;
      while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        if (sqlite3_column_type(s, 0) == SQLITE_NULL)
          page.version = sqlite3_column_int(s, 1);
        else
          page.settings[reinterpret_cast<const char*>(sqlite3_column_text(s, 0))] =
              reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
      }
      // Damage may show only after some rows were read, so a partly filled page counts as
      // unreadable.
      if (rc == SQLITE_DONE) read = page;
    }
    // The statement has to go before the connection, because sqlite3_close refuses to close while
    // one is open.
    sqlite3_finalize(s);
  }
  sqlite3_close(db);
  return read;
}

void execute(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
  // The message is copied before it is freed, and the assertion waits until the connection is
  // closed, so a failing statement leaves nothing open.
  std::string why = error ? error : "";
  sqlite3_free(error);
  sqlite3_close(db);
  ASSERT_EQ(rc, SQLITE_OK) << sql << ": " << why;
}

std::string bytesOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void writeBytes(const std::string& path, const std::string& bytes) {
  // The temporary stream ends with this statement, which flushes and closes the file before anyone
  // reads it.
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

struct Folder {
  Folder() {
    Database db(path, Database::Access::Write);  // closed as a writer closes it: no WAL left
  }
  void put(const std::map<std::string, std::string>& settings) {
    Database db(path, Database::Access::Write);
    db.begin();
    for (const auto& [key, value] : settings) db.putSetting(key, value);
    db.commit();
  }
  // The order of these two members matters: path is built from dir, and both exist before the
  // constructor's body opens the database.
  testing::TempDir dir;
  std::string path = (dir.path() / "drawbank.db").string();
};

TEST(SettingsPage, ReadsWhatSqliteReadsInEveryLayoutOfTheFileItTakes) {
  struct Case {
    const char* name;
    std::map<std::string, std::string> settings;
    std::string change;  // SQL run on the file after the settings are stored
  };
  // With 4096 usable bytes an index leaf holds a record whole up to (4096 - 12) * 64 / 255 - 23 =
  // 1002 bytes, so a value of 900 fits and the 3000 of the next test does not. The page size cases
  // leave WAL mode first, since VACUUM cannot change the page size in it.
  const Case cases[] = {
      {"no settings stored", {}, ""},
      {"the five keys",
       {{"years", "1950"},
        {"charts", "fit"},
        {"list", "paged"},
        {"page-length", "72"},
        {"tiers", "6:1000000,5+1:5000"}},
       ""},
      {"a value of 900 bytes", {{"tiers", std::string(900, '7')}}, ""},
      {"non-ASCII text", {{"printer", "|lp -d Büro"}}, ""},
      {"pages of 1 KiB", {{"years", "1950"}}, "PRAGMA journal_mode=DELETE; PRAGMA page_size=1024; VACUUM;"},
      {"pages of 64 KiB", {{"years", "1950"}}, "PRAGMA journal_mode=DELETE; PRAGMA page_size=65536; VACUUM;"},
      {"a rollback journal file", {{"years", "2000"}}, "PRAGMA journal_mode=DELETE;"},
  };
  for (const Case& c : cases) {
    Folder f;
    f.put(c.settings);
    if (!c.change.empty()) execute(f.path, c.change);
    const std::optional<SettingsPage> sqlite = readBySqlite(f.path),
                                      direct = readSettingsPage(f.path, schemaStatements());
    // These two stop the test before the results are dereferenced below.
    ASSERT_TRUE(sqlite) << c.name;
    ASSERT_TRUE(direct) << c.name << ": the file is laid out as this program lays it out";
    EXPECT_EQ(direct->version, kSchemaVersion) << c.name;
    EXPECT_EQ(direct->settings, c.settings) << c.name;
    EXPECT_EQ(direct->settings, sqlite->settings) << c.name;
    EXPECT_EQ(readSettings(f.path), c.settings) << c.name;
  }
}

TEST(SettingsPage, LeavesToSqliteEveryFileItDoesNotTake) {
  struct Case {
    const char* name;
    std::map<std::string, std::string> settings;
    std::string change;
  };
  std::map<std::string, std::string> many;
  // The values alone come to 300 * 20 = 6000 bytes, more than a page of 4096.
  for (int i = 0; i < 300; ++i)
    many["key" + std::to_string(i)] = std::string(20, static_cast<char>('a' + i % 26));
  // The added table and index each put one more record in the schema page, so the count no longer
  // matches schemaStatements(). The two bytes x'3730' are a blob of type 12 + 2 * 2 = 16, where
  // text of that length would be 17, and isText takes only odd types.
  const Case cases[] = {
      {"pages of 512 bytes: the layout runs into an overflow page",
       {{"years", "1950"}},
       "PRAGMA journal_mode=DELETE; PRAGMA page_size=512; VACUUM;"},
      {"a value that runs into an overflow page", {{"tiers", std::string(3000, '5')}}, ""},
      {"more settings than one page holds", many, ""},
      {"a table of another program", {{"years", "1950"}}, "CREATE TABLE notes (text TEXT);"},
      {"an index added", {{"years", "1950"}}, "CREATE INDEX by_value ON settings (value);"},
      {"a setting stored as bytes",
       {{"years", "1950"}},
       "INSERT INTO settings VALUES ('page-length', x'3730');"},
  };
  for (const Case& c : cases) {
    Folder f;
    f.put(c.settings);
    if (!c.change.empty()) execute(f.path, c.change);
    // Declining is half of the rule; the lines below check that the file is still good for SQLite
    // and that readSettings gets its settings.
    EXPECT_FALSE(readSettingsPage(f.path, schemaStatements())) << c.name;
    const std::optional<SettingsPage> sqlite = readBySqlite(f.path);
    ASSERT_TRUE(sqlite) << c.name;
    EXPECT_EQ(readSettings(f.path), sqlite->settings) << c.name << ": SQLite reads it";
  }
  testing::TempDir dir;
  const std::string missing = (dir.path() / "drawbank.db").string();
  EXPECT_FALSE(readSettingsPage(missing, schemaStatements())) << "no file";
  // These 27 bytes are fewer than the 100 of the file header, so the header read already comes up
  // short.
  writeBytes(missing, "plain text, not a database\n");
  EXPECT_FALSE(readSettingsPage(missing, schemaStatements())) << "not a database";
}

// Each byte of the file's first pages changed in turn: the direct reading never takes a file
// SQLite cannot read, and where it reads one, it reads what SQLite reads.
TEST(SettingsPage, AChangedOrCutFileIsReadAsSqliteReadsItOrLeftToSqlite) {
  Folder f;
  f.put({{"years", "1950"}, {"charts", "fit"}, {"tiers", "6:1000000"}});
  const std::string whole = bytesOf(f.path);
  // The loop below changes bytes up to 3 * 4096, so the file must be at least that long.
  ASSERT_GE(whole.size(), 3u * 4096);
  testing::TempDir dir;
  const std::string path = (dir.path() / "drawbank.db").string();
  int taken = 0;
  for (size_t at = 0; at < 3 * 4096; ++at) {
    std::string changed = whole;
    // XOR with a value other than zero always alters the byte, and each round starts from a new
    // copy, so exactly one byte differs.
    changed[at] = static_cast<char>(changed[at] ^ 0x5A);
    writeBytes(path, changed);
    const std::optional<SettingsPage> direct = readSettingsPage(path, schemaStatements());
    if (!direct) continue;
    ++taken;
    const std::optional<SettingsPage> sqlite = readBySqlite(path);
    ASSERT_TRUE(sqlite) << "byte " << at << " changed: SQLite cannot read the file";
    EXPECT_EQ(direct->version, sqlite->version) << "byte " << at;
    EXPECT_EQ(direct->settings, sqlite->settings) << "byte " << at;
  }
  // Were every changed file declined, the comparisons above would never run and the test would
  // pass without checking anything.
  EXPECT_GT(taken, 0);
  // Sizes 0 and 50 lack a full header. The others have one, but its page count asks for more bytes
  // than the cut file has.
  for (size_t size : {size_t{0}, size_t{50}, size_t{100}, size_t{4096}, size_t{2 * 4096 + 100}}) {
    writeBytes(path, whole.substr(0, size));
    EXPECT_FALSE(readSettingsPage(path, schemaStatements())) << "cut to " << size << " bytes";
  }
}

}  // namespace
}  // namespace drawbank::history
