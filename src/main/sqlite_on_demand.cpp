// SQLite for numpick and vidsel, loaded when it is first called. They read a folder's settings from
// drawbank.db's pages (src/history/settings_file.cpp) and need SQLite only for a database laid out
// otherwise or for storing a draw past the draw file's 1000: linked in, SQLite's code, its
// relocations and the maths library it needs would be part of every start. drawbank links SQLite
// itself. Compiled with hidden visibility: the loaded library's own calls never come back here.
#include <dlfcn.h>
#include <sqlite3.h>
#include <stdarg.h>

namespace {

void* library() {
  static void* const lib = dlopen("libsqlite3.so.0", RTLD_NOW | RTLD_LOCAL);
  return lib;
}

template <typename Function>
Function function(const char* name) {
  void* const lib = library();
  return lib != nullptr ? reinterpret_cast<Function>(dlsym(lib, name)) : nullptr;
}

// Each call goes to the library's function of the same name; without the library, the answer of
// a database that cannot be opened.
#define DRAWBANK_FROM_LIBRARY(name, failed, ...)               \
  static const auto call = function<decltype(&::name)>(#name); \
  if (call == nullptr) return failed;                          \
  return call(__VA_ARGS__)

constexpr const char* kMissing = "the SQLite library (libsqlite3.so.0) cannot be loaded";

}  // namespace

extern "C" {

int sqlite3_open_v2(const char* filename, sqlite3** db, int flags, const char* vfs) {
  static const auto call = function<decltype(&::sqlite3_open_v2)>("sqlite3_open_v2");
  if (call == nullptr) {
    *db = nullptr;
    return SQLITE_CANTOPEN;
  }
  return call(filename, db, flags, vfs);
}
// The two settings the history asks for before its first open; any other is refused as SQLite
// refuses one it does not know.
int sqlite3_config(int option, ...) {
  static const auto call = function<int (*)(int, ...)>("sqlite3_config");
  if (call == nullptr) return SQLITE_OK;  // nothing to configure: no database will open
  va_list arguments;
  va_start(arguments, option);
  int rc = SQLITE_MISUSE;
  if (option == SQLITE_CONFIG_LOOKASIDE) {
    const int size = va_arg(arguments, int), count = va_arg(arguments, int);
    rc = call(option, size, count);
  } else if (option == SQLITE_CONFIG_PAGECACHE) {
    void* memory = va_arg(arguments, void*);
    const int size = va_arg(arguments, int), count = va_arg(arguments, int);
    rc = call(option, memory, size, count);
  }
  va_end(arguments);
  return rc;
}
int sqlite3_close(sqlite3* db) { DRAWBANK_FROM_LIBRARY(sqlite3_close, SQLITE_OK, db); }
int sqlite3_busy_timeout(sqlite3* db, int ms) {
  DRAWBANK_FROM_LIBRARY(sqlite3_busy_timeout, SQLITE_OK, db, ms);
}
int sqlite3_extended_result_codes(sqlite3* db, int on) {
  DRAWBANK_FROM_LIBRARY(sqlite3_extended_result_codes, SQLITE_OK, db, on);
}
int sqlite3_extended_errcode(sqlite3* db) {
  DRAWBANK_FROM_LIBRARY(sqlite3_extended_errcode, SQLITE_CANTOPEN, db);
}
const char* sqlite3_errmsg(sqlite3* db) { DRAWBANK_FROM_LIBRARY(sqlite3_errmsg, kMissing, db); }
const char* sqlite3_errstr(int code) { DRAWBANK_FROM_LIBRARY(sqlite3_errstr, kMissing, code); }
int sqlite3_exec(sqlite3* db, const char* sql, int (*callback)(void*, int, char**, char**), void* arg,
                 char** error) {
  if (error != nullptr && library() == nullptr) *error = nullptr;
  DRAWBANK_FROM_LIBRARY(sqlite3_exec, SQLITE_CANTOPEN, db, sql, callback, arg, error);
}
void sqlite3_free(void* p) {
  static const auto call = function<decltype(&::sqlite3_free)>("sqlite3_free");
  if (call != nullptr) call(p);
}
int sqlite3_prepare_v2(sqlite3* db, const char* sql, int bytes, sqlite3_stmt** statement, const char** tail) {
  if (library() == nullptr) *statement = nullptr;
  DRAWBANK_FROM_LIBRARY(sqlite3_prepare_v2, SQLITE_CANTOPEN, db, sql, bytes, statement, tail);
}
int sqlite3_step(sqlite3_stmt* s) { DRAWBANK_FROM_LIBRARY(sqlite3_step, SQLITE_CANTOPEN, s); }
int sqlite3_reset(sqlite3_stmt* s) { DRAWBANK_FROM_LIBRARY(sqlite3_reset, SQLITE_OK, s); }
int sqlite3_clear_bindings(sqlite3_stmt* s) { DRAWBANK_FROM_LIBRARY(sqlite3_clear_bindings, SQLITE_OK, s); }
int sqlite3_finalize(sqlite3_stmt* s) { DRAWBANK_FROM_LIBRARY(sqlite3_finalize, SQLITE_OK, s); }
int sqlite3_bind_int(sqlite3_stmt* s, int i, int v) {
  DRAWBANK_FROM_LIBRARY(sqlite3_bind_int, SQLITE_CANTOPEN, s, i, v);
}
int sqlite3_bind_text(sqlite3_stmt* s, int i, const char* text, int bytes, void (*keep)(void*)) {
  DRAWBANK_FROM_LIBRARY(sqlite3_bind_text, SQLITE_CANTOPEN, s, i, text, bytes, keep);
}
int sqlite3_column_int(sqlite3_stmt* s, int i) { DRAWBANK_FROM_LIBRARY(sqlite3_column_int, 0, s, i); }
int sqlite3_column_bytes(sqlite3_stmt* s, int i) { DRAWBANK_FROM_LIBRARY(sqlite3_column_bytes, 0, s, i); }
int sqlite3_column_type(sqlite3_stmt* s, int i) {
  DRAWBANK_FROM_LIBRARY(sqlite3_column_type, SQLITE_NULL, s, i);
}
const unsigned char* sqlite3_column_text(sqlite3_stmt* s, int i) {
  DRAWBANK_FROM_LIBRARY(sqlite3_column_text, nullptr, s, i);
}

int sqlite3_create_module_v2(sqlite3* db, const char* name, const sqlite3_module* module, void* aux,
                             void (*destroy)(void*)) {
  DRAWBANK_FROM_LIBRARY(sqlite3_create_module_v2, SQLITE_CANTOPEN, db, name, module, aux, destroy);
}
int sqlite3_declare_vtab(sqlite3* db, const char* sql) {
  DRAWBANK_FROM_LIBRARY(sqlite3_declare_vtab, SQLITE_CANTOPEN, db, sql);
}
void sqlite3_result_text(sqlite3_context* result, const char* text, int bytes, void (*keep)(void*)) {
  static const auto call = function<decltype(&::sqlite3_result_text)>("sqlite3_result_text");
  if (call != nullptr) call(result, text, bytes, keep);
}
void sqlite3_result_int(sqlite3_context* result, int v) {
  static const auto call = function<decltype(&::sqlite3_result_int)>("sqlite3_result_int");
  if (call != nullptr) call(result, v);
}

}  // extern "C"
