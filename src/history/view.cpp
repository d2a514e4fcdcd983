/*
 * Turns draws into the records and lines of the draw file and back, and stores a typed draw in the
 * database. DatabaseRoom::storeInFull ties it together: it reads the draw file, merges its draws
 * and the typed one into the database, then writes the file anew from the newest draws. Whatever
 * is unsound or in conflict throws before the first draw is added.
 */
#include "history/view.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "core/channel.h"
#include "core/failure.h"
#include "core/game.h"
#include "core/print.h"
#include "core/text_file.h"
#include "core/whole_file.h"

namespace drawbank::history {
namespace {

std::string wholeFile(Files& files) {
  std::unique_ptr<File> file = files.open(kDrawFile, FileAccess::Read);
  std::string bytes;
  char block[16384];
  for (size_t n; (n = file->read(block, sizeof block)) > 0;) {
    bytes.append(block, n);
    // Checked after each block, so an oversized file is given up at most one block past the limit.
    if (bytes.size() > kMostFileBytes) throw RuntimeFailure(fileFault(kDrawFile, EFBIG));
  }
  file->close();
  return bytes;
}

std::string numbersText(const HistoryDraw& d) {
  std::string t;
  for (int n : d.numbers) t += (t.empty() ? "" : " ") + std::to_string(n);
  return t + ", bonus " + std::to_string(d.bonus);
}

}  // namespace

DrawRecord viewRecord(const HistoryDraw& d, const YearWindow& window) {
  DrawRecord r{};
  r[Month] = static_cast<float>(d.month);
  r[Day] = static_cast<float>(d.day);
  // The record carries the year in two digits; the same window has to be used in drawOfRecord to
  // get the full year back.
  r[Year] = static_cast<float>(window.twoDigits(d.year));
  for (int i = 0; i < 6; ++i)
    r[fieldNumber(First + i)] = static_cast<float>(d.numbers[static_cast<size_t>(i)]);
  r[Bonus] = static_cast<float>(d.bonus);
  return r;
}

std::string viewLine(const HistoryDraw& d, const YearWindow& window) {
  const DrawRecord fields = viewRecord(d, window);
  TextChannel line;
  printUsing(line, kDrawLineTemplate, fields.data(), static_cast<int>(fields.size()));
  return line.text;
}

std::string viewText(const std::vector<HistoryDraw>& all, const YearWindow& window) {
  std::string text;
  for (const HistoryDraw& d : newest(all, kViewSize)) text += viewLine(d, window);
  return text;
}

// The reverse of viewRecord, but with checks, since the fields may come from a file or from
// typing. The first loop lets only whole numbers from 0 to 99 through, so the casts after it lose
// nothing: 12.5, -1 and NaN all end there.
std::optional<HistoryDraw> drawOfRecord(const DrawRecord& fields, const YearWindow& window) {
  for (float f : fields)
    if (std::floor(f) != f || f < 0 || f > 99) return std::nullopt;
  HistoryDraw d;
  d.month = static_cast<int>(fields[Month]);
  d.day = static_cast<int>(fields[Day]);
  d.year = static_cast<int>(window.fullYear(fields[Year]));
  const std::chrono::year_month_day ymd{std::chrono::year{d.year},
                                        std::chrono::month{static_cast<unsigned>(d.month)},
                                        std::chrono::day{static_cast<unsigned>(d.day)}};
  // Refuses days the calendar lacks, such as 30 February, or 29 February outside a leap year.
  if (!ymd.ok()) return std::nullopt;
  for (int i = 0; i < 6; ++i)
    d.numbers[static_cast<size_t>(i)] = static_cast<int>(fields[fieldNumber(First + i)]);
  d.bonus = static_cast<int>(fields[Bonus]);
  for (size_t i = 0; i < 6; ++i) {
    if (d.numbers[i] < kLowestNumber || d.numbers[i] > kHighestNumber) return std::nullopt;
    // Looks only at the numbers before this one, which compares each pair once.
    for (size_t j = 0; j < i; ++j)
      if (d.numbers[j] == d.numbers[i]) return std::nullopt;
  }
  if (d.bonus < kLowestNumber || d.bonus > kHighestNumber ||
      std::find(d.numbers.begin(), d.numbers.end(), d.bonus) != d.numbers.end())
    return std::nullopt;
  return d;
}

void replaceView(Files& files, std::string_view old, std::string_view text) {
  // The backup is written before the draw file is replaced, so the old text exists in one of the
  // two throughout. An empty old text makes no backup.
  if (!old.empty()) replaceBackup(files, kDrawFile, old);
  replaceWhole(files, kDrawFile, text);
}

std::string conflictText(const Conflict& c, std::string_view database, bool placed) {
  return (placed ? c.place + ": " : std::string()) + isoDate(c.offered) + " is in " +
         (c.therePlace.empty() ? std::string(database) : c.therePlace) + " with other numbers (" +
         numbersText(c.there) + "); nothing overwritten";
}

void DatabaseRoom::storeInFull(Files& files, const std::array<float, 10>& fields) {
  // The draw file as numpick's load reads it: ten numbers a draw.
  std::vector<Incoming> onFile;
  {
    InputFile in(files, kDrawFile);
    DrawRecord r{};
    int item = 0;
    while (!in.atEnd()) {
      r.begin()[item++] = in.readNumber();
      if (item < 10) continue;
      item = 0;
      // Counts draws, not lines: after two draws have been read the next is place 3, however the
      // numbers are spread over lines.
      const std::string place = std::string(kDrawFile) + ":" + std::to_string(onFile.size() + 1);
      const std::optional<HistoryDraw> d = drawOfRecord(r, window_);
      if (!d)
        throw RuntimeFailure(place +
                             ": not a sound draw (drawbank check tells why); this draw is not stored");
      onFile.push_back({*d, place});
    }
    in.close();
  }
  DrawRecord typedFields{};
  std::copy(fields.begin(), fields.end(), typedFields.begin());
  const std::optional<HistoryDraw> typed = drawOfRecord(typedFields, window_);
  if (!typed) throw RuntimeFailure("the draw is not a sound draw; it is not stored");
  // Read before the database is opened, so a draw file that cannot be read stops the store with
  // nothing added. This text later becomes the backup.
  const std::string old = wholeFile(files);

  Database db(path_, Database::Access::Write);
  db.begin();
  const std::vector<HistoryDraw> held = db.draws();
  // Draws that are only in the file are taken into the database along with the typed one.
  Merge fromFile = mergeDraws(held, onFile);
  if (!fromFile.conflicts.empty()) throw RuntimeFailure(conflictText(fromFile.conflicts.front(), path_));
  std::vector<HistoryDraw> all = merged(held, fromFile.added);
  // Compared with the file's additions as well as the held draws, so a typed draw that the file
  // already has is not added twice.
  const Merge fresh = mergeDraws(all, {{*typed, "the draw typed"}});
  if (!fresh.conflicts.empty()) throw RuntimeFailure(conflictText(fresh.conflicts.front(), path_));
  for (const HistoryDraw& d : fromFile.added) db.addDraw(d);
  for (const HistoryDraw& d : fresh.added) db.addDraw(d);
  // The commit comes before the file is rewritten: if it throws, the draw file stays as it was.
  db.commit();
  all = merged(all, fresh.added);
  // Only the newest kViewSize draws go into the file; older ones remain in the database.
  replaceView(files, old, viewText(all, window_));
}

}  // namespace drawbank::history
