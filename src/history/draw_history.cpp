#include "history/draw_history.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <new>
#include <utility>

#include "core/failure.h"
#include "core/game.h"
#include "history/settings_file.h"

namespace drawbank::history {
namespace {

// Another program's transaction is waited for this long before the command gives up.
constexpr int kBusyMilliseconds = 30000;

constexpr const char* kSchema =
    "CREATE TABLE draws (\n"
    "  date TEXT PRIMARY KEY NOT NULL CHECK (length(date) = 10),\n"
    "  n1 INTEGER NOT NULL CHECK (n1 BETWEEN 1 AND 49), n2 INTEGER NOT NULL CHECK (n2 BETWEEN 1 AND 49),\n"
    "  n3 INTEGER NOT NULL CHECK (n3 BETWEEN 1 AND 49), n4 INTEGER NOT NULL CHECK (n4 BETWEEN 1 AND 49),\n"
    "  n5 INTEGER NOT NULL CHECK (n5 BETWEEN 1 AND 49), n6 INTEGER NOT NULL CHECK (n6 BETWEEN 1 AND 49),\n"
    "  bonus INTEGER NOT NULL CHECK (bonus BETWEEN 1 AND 49)\n"
    ") WITHOUT ROWID;\n"
    "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL) WITHOUT ROWID;\n";

// What the checks of the draws table take, in the program's terms: a fresh database is built
// with SQLite's own checks off and these instead (made by SQLite's functions they would take a
// seventh of the build). Changed with the schema.
bool tableTakes(const HistoryDraw& d) {
  const auto number = [](int n) { return n >= kLowestNumber && n <= kHighestNumber; };
  return d.year >= 0 && d.year <= 9999 && d.month >= 1 && d.month <= 12 && d.day >= 1 && d.day <= 31 &&
         number(d.bonus) && std::all_of(d.numbers.begin(), d.numbers.end(), number);
}

// SQLite opened without the memory it otherwise sets aside for each connection at open (a
// lookaside of 100 slots and a block of 20 cache pages), which it writes through at once: some
// 50 fresh pages for a command that reads a few rows. Each allocation then comes when it is used.
int openSqlite(const std::string& path, sqlite3** db, int flags) {
  static const bool configured = [] {
    sqlite3_config(SQLITE_CONFIG_LOOKASIDE, 0, 0);
    sqlite3_config(SQLITE_CONFIG_PAGECACHE, nullptr, 0, 0);
    return true;
  }();
  (void)configured;
  return sqlite3_open_v2(path.c_str(), db, flags | SQLITE_OPEN_NOFOLLOW, nullptr);
}

constexpr const char* kAddDraw =
    "INSERT INTO draws (date, n1, n2, n3, n4, n5, n6, bonus) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)";
constexpr const char* kPutSetting =
    "INSERT INTO settings (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = ?2";
}  // namespace

const std::vector<std::string_view>& schemaStatements() {
  static const std::vector<std::string_view> statements = [] {
    std::vector<std::string_view> all;
    std::string_view rest = kSchema;
    for (size_t end = rest.find(";\n"); end != std::string_view::npos; end = rest.find(";\n")) {
      all.push_back(rest.substr(0, end));
      rest.remove_prefix(end + 2);
    }
    return all;
  }();
  return statements;
}

namespace {

// One prepared statement, finalized on every way out.
class Statement {
 public:
  Statement(sqlite3* db, const char* sql) {
    if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) stmt_ = nullptr;
  }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  bool ok() const { return stmt_ != nullptr; }
  // SQLITE_ROW, SQLITE_DONE or an error code.
  int step() { return sqlite3_step(stmt_); }
  void bind(int i, std::string_view text) {
    sqlite3_bind_text(stmt_, i, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
  }
  void bind(int i, int v) { sqlite3_bind_int(stmt_, i, v); }
  int integer(int i) { return sqlite3_column_int(stmt_, i); }
  sqlite3_stmt* handle() { return stmt_; }
  std::string text(int i) {
    const unsigned char* t = sqlite3_column_text(stmt_, i);
    return t ? std::string(reinterpret_cast<const char*>(t),
                           static_cast<size_t>(sqlite3_column_bytes(stmt_, i)))
             : std::string();
  }

 private:
  sqlite3_stmt* stmt_ = nullptr;
};

// "2026-12-24" as a draw's date; false when it is no real date.
bool readDate(const std::string& text, HistoryDraw& d) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
  for (size_t i : {0u, 1u, 2u, 3u, 5u, 6u, 8u, 9u})
    if (text[i] < '0' || text[i] > '9') return false;
  d.year = std::stoi(text.substr(0, 4));
  d.month = std::stoi(text.substr(5, 2));
  d.day = std::stoi(text.substr(8, 2));
  const std::chrono::year_month_day ymd{std::chrono::year{d.year},
                                        std::chrono::month{static_cast<unsigned>(d.month)},
                                        std::chrono::day{static_cast<unsigned>(d.day)}};
  return ymd.ok();
}

// A fault of SQLite's as the user reads it, with what became of the file.
std::string faultText(const std::string& path, int code, const char* message) {
  const int primary = code & 0xff;
  std::string why = message ? message : sqlite3_errstr(code);
  if (primary == SQLITE_NOTADB) return path + ": not a database (" + why + "); it is left as it is";
  if (primary == SQLITE_CORRUPT)
    return path + ": the database is damaged (" + why +
           "); it is left as it is: put a backup copy in its place";
  return path + ": " + why;
}

// The draw's date as the table keeps it ("2026-12-24"), written without printf (an import
// stores every draw of its file) and ended by a NUL, which SQLite then needs not add.
std::string_view dateText(const HistoryDraw& d, char (&text)[32]) {
  if (d.year < 0 || d.year > 9999 || d.month < 1 || d.month > 12 || d.day < 1 || d.day > 31) {
    const int n = std::snprintf(text, sizeof text, "%04d-%02d-%02d", d.year, d.month, d.day);
    return std::string_view(text, static_cast<size_t>(std::clamp(n, 0, static_cast<int>(sizeof text) - 1)));
  }
  const auto digit = [](int v) { return static_cast<char>('0' + v); };
  text[0] = digit(d.year / 1000);
  text[1] = digit(d.year / 100 % 10);
  text[2] = digit(d.year / 10 % 10);
  text[3] = digit(d.year % 10);
  text[4] = '-';
  text[5] = digit(d.month / 10);
  text[6] = digit(d.month % 10);
  text[7] = '-';
  text[8] = digit(d.day / 10);
  text[9] = digit(d.day % 10);
  text[10] = '\0';
  return std::string_view(text, 10);
}

// Stores one draw with the prepared INSERT: SQLite's result (SQLITE_DONE when stored).
int storeDraw(sqlite3_stmt* add, const HistoryDraw& d) {
  sqlite3_reset(add);
  char text[32];
  const std::string_view date = dateText(d, text);
  // Up to its NUL (a length of -1): SQLite then knows the text ended and copies it for no length().
  sqlite3_bind_text(add, 1, date.data(), -1, SQLITE_TRANSIENT);
  for (int i = 0; i < 6; ++i) sqlite3_bind_int(add, 2 + i, d.numbers[static_cast<size_t>(i)]);
  sqlite3_bind_int(add, 8, d.bonus);
  return sqlite3_step(add);
}

// The draws of a fresh database as a table that SQLite reads, "incoming": one INSERT takes them
// all, with none of the binding of a statement's parameters that was a fifth of SQLite's time.
struct IncomingTable {
  sqlite3_vtab base{};  // first: SQLite's pointer to it is one to this
  const std::vector<HistoryDraw>* draws = nullptr;
};

struct IncomingCursor {
  sqlite3_vtab_cursor base{};  // first, as above
  size_t at = 0;
  char date[32] = {};
};

const std::vector<HistoryDraw>& incomingDraws(sqlite3_vtab_cursor* c) {
  return *reinterpret_cast<IncomingTable*>(c->pVtab)->draws;
}

int incomingConnect(sqlite3* db, void* draws, int, const char* const*, sqlite3_vtab** table, char**) {
  const int rc = sqlite3_declare_vtab(
      db,
      "CREATE TABLE x (date TEXT, n1 INTEGER, n2 INTEGER, n3 INTEGER, n4 INTEGER, n5 INTEGER, n6 INTEGER, "
      "bonus INTEGER)");
  if (rc != SQLITE_OK) return rc;
  auto* t = new (std::nothrow) IncomingTable;
  if (t == nullptr) return SQLITE_NOMEM;
  t->draws = static_cast<const std::vector<HistoryDraw>*>(draws);
  *table = &t->base;
  return SQLITE_OK;
}

int incomingDisconnect(sqlite3_vtab* t) {
  delete reinterpret_cast<IncomingTable*>(t);
  return SQLITE_OK;
}

int incomingBestIndex(sqlite3_vtab*, sqlite3_index_info*) { return SQLITE_OK; }

int incomingOpen(sqlite3_vtab*, sqlite3_vtab_cursor** c) {
  auto* k = new (std::nothrow) IncomingCursor;
  if (k == nullptr) return SQLITE_NOMEM;
  *c = &k->base;
  return SQLITE_OK;
}

int incomingClose(sqlite3_vtab_cursor* c) {
  delete reinterpret_cast<IncomingCursor*>(c);
  return SQLITE_OK;
}

int incomingFilter(sqlite3_vtab_cursor* c, int, const char*, int, sqlite3_value**) {
  reinterpret_cast<IncomingCursor*>(c)->at = 0;
  return SQLITE_OK;
}

int incomingNext(sqlite3_vtab_cursor* c) {
  ++reinterpret_cast<IncomingCursor*>(c)->at;
  return SQLITE_OK;
}

int incomingEof(sqlite3_vtab_cursor* c) {
  return reinterpret_cast<IncomingCursor*>(c)->at >= incomingDraws(c).size();
}

int incomingColumn(sqlite3_vtab_cursor* c, sqlite3_context* result, int column) {
  IncomingCursor* k = reinterpret_cast<IncomingCursor*>(c);
  const HistoryDraw& d = incomingDraws(c)[k->at];
  if (column == 0) {
    const std::string_view date = dateText(d, k->date);
    sqlite3_result_text(result, date.data(), static_cast<int>(date.size()), SQLITE_TRANSIENT);
  } else {
    sqlite3_result_int(result, column <= 6 ? d.numbers[static_cast<size_t>(column - 1)] : d.bonus);
  }
  return SQLITE_OK;
}

int incomingRowid(sqlite3_vtab_cursor* c, sqlite3_int64* id) {
  *id = static_cast<sqlite3_int64>(reinterpret_cast<IncomingCursor*>(c)->at);
  return SQLITE_OK;
}

// Without xCreate: a table of the connection only, never in the database's schema.
const sqlite3_module& incomingModule() {
  static const sqlite3_module module = [] {
    sqlite3_module m{};
    m.xConnect = incomingConnect;
    m.xBestIndex = incomingBestIndex;
    m.xDisconnect = incomingDisconnect;
    m.xDestroy = incomingDisconnect;
    m.xOpen = incomingOpen;
    m.xClose = incomingClose;
    m.xFilter = incomingFilter;
    m.xNext = incomingNext;
    m.xEof = incomingEof;
    m.xColumn = incomingColumn;
    m.xRowid = incomingRowid;
    return m;
  }();
  return module;
}

// fsync of the file or folder at `path`; false, with errno, when it fails.
bool syncPath(const std::string& path, bool folder) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | (folder ? O_DIRECTORY : 0));
  if (fd < 0) return false;
  const bool synced = ::fsync(fd) == 0;
  const int error = errno;
  ::close(fd);
  errno = error;
  return synced;
}

// `from` renamed to `to` unless a file is there: RENAME_NOREPLACE where the file system has it,
// else a look first (the draw file's lock keeps other writers of the folder out meanwhile).
int renameNoReplace(const std::string& from, const std::string& to) {
#ifdef RENAME_NOREPLACE
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
#endif
  struct stat st {};
  if (::lstat(to.c_str(), &st) == 0) return EEXIST;
  return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

}  // namespace

void createWhole(const std::string& path, const std::vector<std::pair<std::string, std::string>>& settings,
                 const std::vector<HistoryDraw>& draws) {
  const std::string fresh = path + ".part";
  const auto removeFresh = [&fresh] {
    for (const char* tail : {"", "-journal", "-wal", "-shm"}) std::remove((fresh + tail).c_str());
  };
  removeFresh();  // what a run cut short left
  sqlite3* db = nullptr;
  sqlite3_stmt* add = nullptr;
  const auto fault = [&](int code, const char* message) {
    std::string why = faultText(path, code, message ? message : (db ? sqlite3_errmsg(db) : nullptr));
    sqlite3_finalize(add);
    sqlite3_close(db);
    removeFresh();
    throw RuntimeFailure(why);
  };
  const auto exec = [&](const std::string& sql) {
    char* message = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
    if (rc == SQLITE_OK) return;
    std::string text = message ? message : "";
    sqlite3_free(message);
    fault(rc, text.empty() ? nullptr : text.c_str());
  };
  int rc = openSqlite(fresh, &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX);
  if (rc != SQLITE_OK) fault(rc, nullptr);
  sqlite3_extended_result_codes(db, 1);
  // No draw goes in that the table's checks would refuse.
  for (const HistoryDraw& d : draws)
    if (!tableTakes(d))
      fault(SQLITE_CONSTRAINT_CHECK, ("a draw dated " + isoDate(d) + " that the table refuses").c_str());
  // No journal and no syncs while it is built: until it is renamed in, the file is no one's.
  // A cache of 1 MB: pages it cannot hold go to the file at once, which is written whole anyway.
  exec(
      "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; PRAGMA locking_mode=EXCLUSIVE; PRAGMA "
      "cache_size=-1024; PRAGMA ignore_check_constraints=ON; BEGIN;");
  exec(std::string(kSchema) + "PRAGMA user_version=" + std::to_string(kSchemaVersion) + ";");
  if ((rc = sqlite3_prepare_v2(db, kPutSetting, -1, &add, nullptr)) != SQLITE_OK) fault(rc, nullptr);
  for (const auto& [key, value] : settings) {
    sqlite3_bind_text(add, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(add, 2, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    if ((rc = sqlite3_step(add)) != SQLITE_DONE) fault(rc, nullptr);
    sqlite3_reset(add);
  }
  sqlite3_finalize(add);
  add = nullptr;
  if ((rc = sqlite3_create_module_v2(db, "incoming", &incomingModule(),
                                     const_cast<std::vector<HistoryDraw>*>(&draws), nullptr)) != SQLITE_OK)
    fault(rc, nullptr);
  // In date order, as the draws come: each goes to the end of the table's last page.
  exec(
      "INSERT INTO draws (date, n1, n2, n3, n4, n5, n6, bonus) "
      "SELECT date, n1, n2, n3, n4, n5, n6, bonus FROM incoming");
  exec("COMMIT");
  // In WAL mode as every database of a folder is: only the header changes.
  exec("PRAGMA journal_mode=WAL");
  if ((rc = sqlite3_close(db)) != SQLITE_OK) fault(rc, nullptr);
  db = nullptr;
  if (!syncPath(fresh, false)) fault(SQLITE_IOERR, std::strerror(errno));
  if (const int error = renameNoReplace(fresh, path); error != 0) {
    removeFresh();
    throw RuntimeFailure(path + (error == EEXIST ? ": made by another program meanwhile; nothing written"
                                                 : ": " + std::string(std::strerror(error))));
  }
  std::string folder = std::filesystem::path(path).parent_path().string();
  if (folder.empty()) folder = ".";
  if (!syncPath(folder, true))
    throw RuntimeFailure(path + ": the folder cannot be synced (" + std::strerror(errno) + ")");
}

long HistoryDraw::dayNumber() const {
  const std::chrono::year_month_day ymd{std::chrono::year{year},
                                        std::chrono::month{static_cast<unsigned>(month)},
                                        std::chrono::day{static_cast<unsigned>(day)}};
  return std::chrono::sys_days(ymd).time_since_epoch().count();
}

std::string isoDate(const HistoryDraw& d) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", d.year, d.month, d.day);
  return text;
}

bool databaseExists(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

Database::Database(std::string path, Access access) : path_(std::move(path)) {
  const bool exists = databaseExists(path_);
  if (!exists && access == Access::Read) throw RuntimeFailure(path_ + ": no such database");
  // A reader that may write closes the database as a writer does, its WAL checkpointed and
  // removed; only where the file cannot be written is it opened read only.
  const bool writable = access == Access::Write || ::access(path_.c_str(), W_OK) == 0;
  int flags = writable ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY;
  if (!exists) flags |= SQLITE_OPEN_CREATE;
  const int rc = openSqlite(path_, &db_, flags);
  if (rc != SQLITE_OK) {
    std::string why = faultText(path_, rc, db_ ? sqlite3_errmsg(db_) : nullptr);
    sqlite3_close(db_);
    db_ = nullptr;
    throw RuntimeFailure(why);
  }
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, kBusyMilliseconds);
  if (!exists) {
    created_ = true;
    try {
      exec("PRAGMA journal_mode=WAL");
      begin();
      exec(kSchema);
      exec(("PRAGMA user_version=" + std::to_string(kSchemaVersion)).c_str());
      commit();
    } catch (...) {
      sqlite3_close(db_);
      db_ = nullptr;
      std::remove(path_.c_str());
      throw;
    }
    return;
  }
  try {
    int version = 0;
    {
      Statement s(db_, "PRAGMA user_version");
      if (!s.ok()) fail("");
      const int step = s.step();
      if (step != SQLITE_ROW) fail("");
      version = s.integer(0);
    }
    if (version > kSchemaVersion)
      throw RuntimeFailure(path_ + ": written by a newer drawbank (layout version " +
                           std::to_string(version) + ", this one knows up to " +
                           std::to_string(kSchemaVersion) + "); it is left as it is");
    if (version < 1)
      throw RuntimeFailure(path_ + ": not a drawbank database (no draws table); it is left as it is");
    if (access == Access::Write) exec("PRAGMA journal_mode=WAL");
  } catch (...) {
    sqlite3_close(db_);
    db_ = nullptr;
    throw;
  }
}

Database::~Database() {
  if (!db_) return;
  sqlite3_finalize(addDraw_);
  if (inTransaction_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(db_);
}

void Database::fail(std::string_view what) {
  const int code = sqlite3_extended_errcode(db_);
  std::string text = faultText(path_, code, sqlite3_errmsg(db_));
  if (!what.empty()) text += std::string(" (") + std::string(what) + ")";
  throw RuntimeFailure(text);
}

void Database::exec(const char* sql) {
  char* message = nullptr;
  const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &message);
  if (rc == SQLITE_OK) return;
  std::string why = faultText(path_, rc, message ? message : sqlite3_errmsg(db_));
  sqlite3_free(message);
  throw RuntimeFailure(why);
}

void Database::begin() {
  // IMMEDIATE: the write lock from the start, so a second writer waits rather than failing midway.
  exec("BEGIN IMMEDIATE");
  inTransaction_ = true;
}

void Database::commit() {
  exec("COMMIT");
  inTransaction_ = false;
}

std::vector<HistoryDraw> Database::draws() {
  std::vector<HistoryDraw> all;
  Statement s(db_, "SELECT date, n1, n2, n3, n4, n5, n6, bonus FROM draws ORDER BY date");
  if (!s.ok()) fail("");
  int step;
  while ((step = s.step()) == SQLITE_ROW) {
    HistoryDraw d;
    const std::string date = s.text(0);
    if (!readDate(date, d))
      throw RuntimeFailure(path_ + ": the database is damaged (a draw dated \"" + date +
                           "\"); it is left as it is");
    for (int i = 0; i < 6; ++i) d.numbers[static_cast<size_t>(i)] = s.integer(1 + i);
    d.bonus = s.integer(7);
    all.push_back(d);
  }
  if (step != SQLITE_DONE) fail("");
  return all;
}

int Database::drawCount() {
  Statement s(db_, "SELECT count(*) FROM draws");
  if (!s.ok() || s.step() != SQLITE_ROW) fail("");
  return s.integer(0);
}

std::optional<std::string> Database::setting(std::string_view key) {
  Statement s(db_, "SELECT value FROM settings WHERE key = ?1");
  if (!s.ok()) fail("");
  s.bind(1, key);
  const int step = s.step();
  if (step == SQLITE_ROW) return s.text(0);
  if (step != SQLITE_DONE) fail("");
  return std::nullopt;
}

std::map<std::string, std::string> Database::settings() {
  std::map<std::string, std::string> all;
  Statement s(db_, "SELECT key, value FROM settings");
  if (!s.ok()) fail("");
  int step;
  while ((step = s.step()) == SQLITE_ROW) all[s.text(0)] = s.text(1);
  if (step != SQLITE_DONE) fail("");
  return all;
}

void Database::addDraw(const HistoryDraw& d) {
  // One statement for all the draws of an import: preparing it again for each is most of the cost.
  if (addDraw_ == nullptr && sqlite3_prepare_v2(db_, kAddDraw, -1, &addDraw_, nullptr) != SQLITE_OK) {
    addDraw_ = nullptr;
    fail("");
  }
  if (storeDraw(addDraw_, d) != SQLITE_DONE) fail(isoDate(d));
}

void Database::putSetting(std::string_view key, std::string_view value) {
  Statement s(db_, kPutSetting);
  if (!s.ok()) fail("");
  s.bind(1, key);
  s.bind(2, value);
  if (s.step() != SQLITE_DONE) fail(key);
}

std::vector<std::string> Database::integrityProblems() {
  std::vector<std::string> problems;
  Statement s(db_, "PRAGMA integrity_check");
  if (!s.ok()) fail("");
  int step;
  while ((step = s.step()) == SQLITE_ROW) {
    std::string row = s.text(0);
    if (row != "ok") problems.push_back(row);
  }
  if (step != SQLITE_DONE) problems.push_back(sqlite3_errmsg(db_));
  return problems;
}

std::vector<HistoryDraw> allDraws(const std::string& path) {
  if (!databaseExists(path)) return {};
  Database db(path, Database::Access::Read);
  return db.draws();
}

std::map<std::string, std::string> readSettings(const std::string& path) {
  std::map<std::string, std::string> all;
  if (!databaseExists(path)) return all;
  sqlite3* db = nullptr;
  int version = 0;
  bool read = false;
  // The layout version and the settings in one query; false when it fails.
  auto readAll = [&](sqlite3* open) {
    Statement s(
        open, "SELECT NULL, user_version FROM pragma_user_version UNION ALL SELECT key, value FROM settings");
    if (!s.ok()) return false;
    int rc;
    while ((rc = s.step()) == SQLITE_ROW) {
      if (sqlite3_column_type(s.handle(), 0) == SQLITE_NULL)
        version = s.integer(1);
      else
        all[s.text(0)] = s.text(1);
    }
    return rc == SQLITE_DONE;
  };
  // Without a WAL beside it the file holds every committed change: read as it stands, with no
  // lock or shared memory to set up, which keeps numpick's start-up short. Any fault, and a
  // WAL, take the full way.
  if (!databaseExists(path + "-wal")) {
    // The file as this program lays it out is read from its pages; anything else by SQLite.
    if (std::optional<SettingsPage> page = readSettingsPage(path, schemaStatements());
        page && page->version == kSchemaVersion)
      return std::move(page->settings);
    std::string uri = "file:";
    for (char c : path) {
      if (c == '?' || c == '#' || c == '%') {
        char code[4];
        std::snprintf(code, sizeof code, "%%%02X", static_cast<unsigned char>(c));
        uri += code;
      } else {
        uri += c;
      }
    }
    uri += "?immutable=1";
    if (openSqlite(uri, &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI) == SQLITE_OK) {
      read = readAll(db);
    }
    sqlite3_close(db);
    db = nullptr;
    if (read && version == kSchemaVersion) return all;
    all.clear();
    read = false;
  }
  if (openSqlite(path, &db, SQLITE_OPEN_READONLY) == SQLITE_OK) {
    sqlite3_busy_timeout(db, kBusyMilliseconds);
    read = readAll(db);
  }
  sqlite3_close(db);
  if (read && version == kSchemaVersion) return all;
  // The fault as the full open tells it: not a database, damaged, a newer or no layout.
  Database named(path, Database::Access::Read);
  named.draws();
  throw RuntimeFailure(path + ": the settings cannot be read; it is left as it is");
}

}  // namespace drawbank::history
