/* The floor of drawbank's import: the whole job in the plainest correct C. It reads the file
 * in blocks, parses each row of the form drawbank exports (2024-05-01,n1,...,n6,bonus after a
 * header line), checks the date and the numbers (1 to 49, none twice, the bonus apart), keeps
 * the rows in 12 bytes each, sorts them by date, passes over a date that comes again with the
 * same numbers (refusing one with others), and writes the newest 1000 as draw lines to a fresh
 * file, synced and renamed over numbers2.dat, the folder synced.
 * What it leaves out: header names and the other date forms, quoting, the fault report,
 * the out-of-step and weekday checks, the draw file already there, its lock and its backup,
 * and the history's database.
 * Built with IMPORT_FLOOR_SQLITE it also stores every draw in drawbank.db the plainest way
 * before the draw file: the table created, one prepared INSERT a draw in one transaction,
 * SQLite's own journal and syncs. That one leaves out the folder's settings in the database,
 * its WAL mode, and a database already there. */
#include <fcntl.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>
#ifdef IMPORT_FLOOR_SQLITE
#include <sqlite3.h>
#endif

struct row {
  int32_t day;
  uint8_t n[7];
  uint8_t pad;
};

static int32_t days_from_civil(int y, int m, int d) {
  y -= m <= 2;
  const int era = (y >= 0 ? y : y - 399) / 400;
  const int yoe = y - era * 400;
  const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

/* The civil date back from the day number. */
static void civil(int32_t day, int* y, int* m, int* d) {
  int32_t z = day + 719468;
  const int era = (z >= 0 ? z : z - 146096) / 146097;
  const int doe = z - era * 146097;
  const int yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int mp = (5 * doy + 2) / 153;
  *d = doy - (153 * mp + 2) / 5 + 1;
  *m = mp < 10 ? mp + 3 : mp - 9;
  *y = yoe + era * 400 + (*m <= 2);
}

static int month_days(int y, int m) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && ((y % 4 == 0 && y % 100 != 0) || y % 400 == 0) ? 29 : days[m - 1];
}

static int compare(const void* a, const void* b) {
  const struct row *x = a, *y = b;
  return x->day < y->day ? -1 : x->day > y->day;
}

/* One line: 1 kept, 0 refused. */
static int parse(const char* s, const char* end, struct row* r) {
  int y, m, d;
  if (end - s < 10 || s[4] != '-' || s[7] != '-') return 0;
  y = atoi(s), m = atoi(s + 5), d = atoi(s + 8);
  if (m < 1 || m > 12 || d < 1 || d > month_days(y, m)) return 0;
  r->day = days_from_civil(y, m, d);
  s += 10;
  for (int k = 0; k < 7; ++k) {
    if (s >= end || *s != ',') return 0;
    ++s;
    int v = 0, digits = 0;
    while (s < end && *s >= '0' && *s <= '9' && digits < 3) v = v * 10 + (*s++ - '0'), ++digits;
    if (digits == 0 || v < 1 || v > 49) return 0;
    for (int j = 0; j < k; ++j)
      if (r->n[j] == v) return 0;
    r->n[k] = (uint8_t)v;
  }
  return s == end;
}

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  FILE* in = fopen(argv[1], "rb");
  if (!in) return 1;
  size_t count = 0, room = 1024, bad = 0;
  struct row* rows = malloc(room * sizeof *rows);
  static char block[65536];
  char line[256];
  size_t have = 0, lineno = 0;
  size_t n;
  while ((n = fread(block, 1, sizeof block, in)) > 0) {
    for (size_t i = 0; i < n; ++i) {
      if (block[i] != '\n') {
        if (have < sizeof line) line[have++] = block[i];
        continue;
      }
      size_t len = have && line[have - 1] == '\r' ? have - 1 : have;
      have = 0;
      if (lineno++ == 0) continue; /* the header */
      if (count == room) rows = realloc(rows, (room *= 2) * sizeof *rows);
      if (parse(line, line + len, &rows[count]))
        ++count;
      else
        ++bad;
    }
  }
  fclose(in);
  if (bad) return 1;
  qsort(rows, count, sizeof *rows, compare);
  size_t kept = 0;
  for (size_t i = 0; i < count; ++i) {
    if (kept && rows[kept - 1].day == rows[i].day) {
      if (memcmp(rows[kept - 1].n, rows[i].n, 7) != 0) return 1;
      continue;
    }
    rows[kept++] = rows[i];
  }
#ifdef IMPORT_FLOOR_SQLITE
  {
    char db_path[4096], date[16];
    snprintf(db_path, sizeof db_path, "%s/drawbank.db", argv[2]);
    sqlite3* db = NULL;
    sqlite3_stmt* insert = NULL;
    if (sqlite3_open(db_path, &db) != SQLITE_OK) return 1;
    if (sqlite3_exec(db,
                     "BEGIN;"
                     "CREATE TABLE draws (date TEXT PRIMARY KEY NOT NULL CHECK (length(date) = 10),"
                     " n1 INTEGER NOT NULL CHECK (n1 BETWEEN 1 AND 49), n2 INTEGER NOT NULL CHECK (n2 "
                     "BETWEEN 1 AND 49),"
                     " n3 INTEGER NOT NULL CHECK (n3 BETWEEN 1 AND 49), n4 INTEGER NOT NULL CHECK (n4 "
                     "BETWEEN 1 AND 49),"
                     " n5 INTEGER NOT NULL CHECK (n5 BETWEEN 1 AND 49), n6 INTEGER NOT NULL CHECK (n6 "
                     "BETWEEN 1 AND 49),"
                     " bonus INTEGER NOT NULL CHECK (bonus BETWEEN 1 AND 49)) WITHOUT ROWID;",
                     NULL, NULL, NULL) != SQLITE_OK ||
        sqlite3_prepare_v2(db, "INSERT INTO draws VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)", -1, &insert,
                           NULL) != SQLITE_OK)
      return 1;
    for (size_t i = 0; i < kept; ++i) {
      int y, m, d;
      civil(rows[i].day, &y, &m, &d);
      snprintf(date, sizeof date, "%04d-%02d-%02d", y, m, d);
      sqlite3_bind_text(insert, 1, date, -1, SQLITE_TRANSIENT);
      for (int k = 0; k < 7; ++k) sqlite3_bind_int(insert, 2 + k, rows[i].n[k]);
      if (sqlite3_step(insert) != SQLITE_DONE) return 1;
      sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    if (sqlite3_exec(db, "COMMIT", NULL, NULL, NULL) != SQLITE_OK || sqlite3_close(db) != SQLITE_OK) return 1;
  }
#endif
  char path[4096], fresh[4096];
  snprintf(path, sizeof path, "%s/numbers2.dat", argv[2]);
  snprintf(fresh, sizeof fresh, "%s/numbers2.dat.part", argv[2]);
  FILE* out = fopen(fresh, "wb");
  if (!out) return 1;
  for (size_t i = kept > 1000 ? kept - 1000 : 0; i < kept; ++i) {
    int y, m, d;
    civil(rows[i].day, &y, &m, &d);
    fprintf(out, " %2d %2d %2d", m, d, y % 100);
    for (int k = 0; k < 7; ++k) fprintf(out, " %2d", rows[i].n[k]);
    fputs(" \r\n", out);
  }
  if (fflush(out) != 0 || fsync(fileno(out)) != 0 || fclose(out) != 0) return 1;
  if (rename(fresh, path) != 0) return 1;
  int dir = open(argv[2], O_RDONLY | O_DIRECTORY);
  if (dir >= 0) fsync(dir), close(dir);
  free(rows);
  return 0;
}
