/* The floor of drawbank's import: the whole job in the plainest correct C. It reads the file
 * in blocks, parses each row of the form drawbank exports (2024-05-01,n1,...,n6,bonus after a
 * header line), checks the date and the numbers (1 to 49, none twice, the bonus apart), keeps
 * the rows in 12 bytes each, sorts them by date, passes over a date that comes again with the
 * same numbers (refusing one with others), and writes the newest 1000 as draw lines to a fresh
 * file, synced and renamed over numbers2.dat, the folder synced.
 * What it leaves out: header names and the other date forms, quoting, the fault report,
 * the out-of-step and weekday checks, the draw file already there, its lock and its backup,
 * and the history's database. */
#include <fcntl.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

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
  char path[4096], fresh[4096];
  snprintf(path, sizeof path, "%s/numbers2.dat", argv[2]);
  snprintf(fresh, sizeof fresh, "%s/numbers2.dat.part", argv[2]);
  FILE* out = fopen(fresh, "wb");
  if (!out) return 1;
  for (size_t i = kept > 1000 ? kept - 1000 : 0; i < kept; ++i) {
    /* The civil date back from the day number. */
    int32_t z = rows[i].day + 719468;
    const int era = (z >= 0 ? z : z - 146096) / 146097;
    const int doe = z - era * 146097;
    const int yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int mp = (5 * doy + 2) / 153;
    const int d = doy - (153 * mp + 2) / 5 + 1;
    const int m = mp < 10 ? mp + 3 : mp - 9;
    const int y = yoe + era * 400 + (m <= 2);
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
