/*
 * Checks how loadSettings lays the environment's overrides over a folder's stored settings,
 * without touching the real environment. Each test hands settingsOf a list of NAME=VALUE entries,
 * which it turns into an environ-style array, and then compares the returned Settings and the
 * lines gathered in problems. The message texts are compared whole, so rewording one in
 * loadSettings means changing it here too. Only loadSettings is called, so the rule that a stored
 * years window holds over NUMPICK_YEARS, kept by settingsForFolder, plays no part.
 */
#include "main/load_settings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace drawbank {
namespace {

// The settings of an environment given as NAME=VALUE entries, over the defaults or `stored`.
Settings settingsOf(std::vector<std::string> entries, Settings stored = {}) {
  // The pointers borrow the text of `entries`, which is neither changed nor destroyed before
  // loadSettings returns; the settings keep their own string copies.
  std::vector<const char*> environment;
  for (const std::string& e : entries) environment.push_back(e.c_str());
  // environmentValue walks the array until a null pointer, so without this entry it would read
  // past the end.
  environment.push_back(nullptr);
  return loadSettings(std::move(stored), environment.data());
}

// One table covers good values, both ends of the ranges and refused text. In the first case
// NUMPICK_YEARSX must not pass for NUMPICK_YEARS: the name matches for 13 characters, but the next
// one is X and not the equals sign.
TEST(LoadSettings, EachOverrideAndWhatIsLeftAside) {
  struct Case {
    const char* name;
    std::vector<std::string> environment;
    // First year of the hundred-year window, so 1950 stands for 1950 to 2049. A refused year
    // leaves 1900, and the message then names 1900 to 1999.
    int years;
    ChartFit charts;
    ListPaging list;
    // Both limits are accepted, 10 and 999; a refused length such as 9 leaves the default of 66.
    int pageLength;
    const char* problem;  // the one line told, or nullptr
  } cases[] = {
      {"nothing set",
       {"HOME=/root", "NUMPICK_YEARSX=1950"},
       1900,
       ChartFit::AsSpecified,
       ListPaging::AsSpecified,
       66,
       nullptr},
      {"empty is unset",
       {"NUMPICK_YEARS=", "NUMPICK_CHARTS=", "NUMPICK_LIST=", "NUMPICK_PAGE_LENGTH="},
       1900,
       ChartFit::AsSpecified,
       ListPaging::AsSpecified,
       66,
       nullptr},
      {"years", {"NUMPICK_YEARS=1950"}, 1950, ChartFit::AsSpecified, ListPaging::AsSpecified, 66, nullptr},
      {"lowest year",
       {"NUMPICK_YEARS=1000"},
       1000,
       ChartFit::AsSpecified,
       ListPaging::AsSpecified,
       66,
       nullptr},
      {"highest year",
       {"NUMPICK_YEARS=9900"},
       9900,
       ChartFit::AsSpecified,
       ListPaging::AsSpecified,
       66,
       nullptr},
      {"year too small",
       {"NUMPICK_YEARS=999"},
       1900,
       ChartFit::AsSpecified,
       ListPaging::AsSpecified,
       66,
       "NUMPICK_YEARS=999 is not a year from 1000 to 9900; two-digit years are read as 1900 to 1999"},
      {"year too large",
       {"NUMPICK_YEARS=9901"},
       1900,
       ChartFit::AsSpecified,
       ListPaging::AsSpecified,
       66,
       "NUMPICK_YEARS=9901 is not a year from 1000 to 9900; two-digit years are read as 1900 to 1999"},
      {"year with a letter",
       {"NUMPICK_YEARS=19x0"},
       1900,
       ChartFit::AsSpecified,
       ListPaging::AsSpecified,
       66,
       "NUMPICK_YEARS=19x0 is not a year from 1000 to 9900; two-digit years are read as 1900 to 1999"},
      {"year with a blank",
       {"NUMPICK_YEARS= 1950"},
       1900,
       ChartFit::AsSpecified,
       ListPaging::AsSpecified,
       66,
       "NUMPICK_YEARS= 1950 is not a year from 1000 to 9900; two-digit years are read as 1900 to 1999"},
      {"negative year",
       {"NUMPICK_YEARS=-1950"},
       1900,
       ChartFit::AsSpecified,
       ListPaging::AsSpecified,
       66,
       "NUMPICK_YEARS=-1950 is not a year from 1000 to 9900; two-digit years are read as 1900 to 1999"},
      {"five digits",
       {"NUMPICK_YEARS=19500"},
       1900,
       ChartFit::AsSpecified,
       ListPaging::AsSpecified,
       66,
       "NUMPICK_YEARS=19500 is not a year from 1000 to 9900; two-digit years are read as 1900 to 1999"},
      {"charts fit", {"NUMPICK_CHARTS=fit"}, 1900, ChartFit::Fit, ListPaging::AsSpecified, 66, nullptr},
      {"charts as specified",
       {"NUMPICK_CHARTS=as-specified"},
       1900,
       ChartFit::AsSpecified,
       ListPaging::AsSpecified,
       66,
       nullptr},
      {"charts in capitals",
       {"NUMPICK_CHARTS=FIT"},
       1900,
       ChartFit::AsSpecified,
       ListPaging::AsSpecified,
       66,
       "NUMPICK_CHARTS=FIT is not fit or as-specified; it is ignored"},
      {"list paged", {"NUMPICK_LIST=paged"}, 1900, ChartFit::AsSpecified, ListPaging::Paged, 66, nullptr},
      {"list as specified",
       {"NUMPICK_LIST=as-specified"},
       1900,
       ChartFit::AsSpecified,
       ListPaging::AsSpecified,
       66,
       nullptr},
      {"list other word",
       {"NUMPICK_LIST=pages"},
       1900,
       ChartFit::AsSpecified,
       ListPaging::AsSpecified,
       66,
       "NUMPICK_LIST=pages is not paged or as-specified; it is ignored"},
      {"page length",
       {"NUMPICK_PAGE_LENGTH=72"},
       1900,
       ChartFit::AsSpecified,
       ListPaging::AsSpecified,
       72,
       nullptr},
      {"shortest page",
       {"NUMPICK_PAGE_LENGTH=10"},
       1900,
       ChartFit::AsSpecified,
       ListPaging::AsSpecified,
       10,
       nullptr},
      {"longest page",
       {"NUMPICK_PAGE_LENGTH=999"},
       1900,
       ChartFit::AsSpecified,
       ListPaging::AsSpecified,
       999,
       nullptr},
      {"page too short",
       {"NUMPICK_PAGE_LENGTH=9"},
       1900,
       ChartFit::AsSpecified,
       ListPaging::AsSpecified,
       66,
       "NUMPICK_PAGE_LENGTH=9 is not a number of lines from 10 to 999; pages stay 66 lines long"},
      {"page not a number",
       {"NUMPICK_PAGE_LENGTH=66 lines"},
       1900,
       ChartFit::AsSpecified,
       ListPaging::AsSpecified,
       66,
       "NUMPICK_PAGE_LENGTH=66 lines is not a number of lines from 10 to 999; pages stay 66 lines long"},
      {"all at once",
       {"NUMPICK_YEARS=1980", "NUMPICK_CHARTS=fit", "NUMPICK_LIST=paged", "NUMPICK_PAGE_LENGTH=60"},
       1980,
       ChartFit::Fit,
       ListPaging::Paged,
       60,
       nullptr},
  };
  for (const Case& c : cases) {
    // Every case starts again from default settings, so nothing carries over from the case before.
    const Settings s = settingsOf(c.environment);
    EXPECT_EQ(s.years.first, c.years) << c.name;
    EXPECT_EQ(s.charts, c.charts) << c.name;
    EXPECT_EQ(s.list, c.list) << c.name;
    EXPECT_EQ(s.pageLength, c.pageLength) << c.name;
    if (c.problem == nullptr) {
      // The streamed text is evaluated only when the expectation fails, that is when there is a
      // first problem to show; front() is not called on an empty list.
      EXPECT_TRUE(s.problems.empty()) << c.name << ": " << s.problems.front();
    } else {
      // ASSERT rather than EXPECT, because the next line indexes the list; a failure here ends the
      // whole test, later cases included.
      ASSERT_EQ(s.problems.size(), 1u) << c.name;
      EXPECT_EQ(s.problems[0], c.problem) << c.name;
    }
  }
}

TEST(LoadSettings, TheDevicesSettingsAsGiven) {
  // With no entries the array holds just the closing null pointer, and all three texts stay empty.
  const Settings none = settingsOf({});
  EXPECT_EQ(none.printer, "");
  EXPECT_EQ(none.graphics, "");
  EXPECT_EQ(none.snapshots, "");
  const Settings s =
      settingsOf({"NUMPICK_PRINTER=|lp -d office", "NUMPICK_GRAPHICS=sixel", "NUMPICK_SNAPSHOTS=/tmp/a=b"});
  // These three values are taken as they come, with no check of their words, so a pipe sign or
  // blanks bring no problem line.
  EXPECT_EQ(s.printer, "|lp -d office");
  EXPECT_EQ(s.graphics, "sixel");
  // The value is all that follows the equals sign right after the name, so a second one stays part
  // of it.
  EXPECT_EQ(s.snapshots, "/tmp/a=b");
  EXPECT_TRUE(s.problems.empty());
}

// The folder's own settings stand unless the environment overrides them; a bad override leaves them.
TEST(LoadSettings, OverridesGoOnTopOfTheFoldersSettings) {
  Settings stored;
  stored.years.first = 1950;
  stored.charts = ChartFit::Fit;
  stored.pageLength = 72;
  // `stored` is passed by value, so it is unchanged for the second call below.
  const Settings kept =
      settingsOf({"NUMPICK_YEARS=nineteen", "NUMPICK_CHARTS=wide", "NUMPICK_PAGE_LENGTH=5"}, stored);
  EXPECT_EQ(kept.years.first, 1950);
  EXPECT_EQ(kept.charts, ChartFit::Fit);
  EXPECT_EQ(kept.pageLength, 72);
  // Problems come in the order loadSettings looks the names up, not that of the entries: years,
  // charts, page length. Hence the page length is at index 2.
  ASSERT_EQ(kept.problems.size(), 3u);
  // The window named is the one still in force, the stored 1950 to 1950 + 99 = 2049, not the
  // default.
  EXPECT_EQ(
      kept.problems[0],
      "NUMPICK_YEARS=nineteen is not a year from 1000 to 9900; two-digit years are read as 1950 to 2049");
  EXPECT_EQ(kept.problems[2],
            "NUMPICK_PAGE_LENGTH=5 is not a number of lines from 10 to 999; pages stay 72 lines long");
  const Settings over = settingsOf({"NUMPICK_CHARTS=as-specified", "NUMPICK_PAGE_LENGTH=60"}, stored);
  // No entry names the years, so the stored 1950 remains while the other two are replaced.
  EXPECT_EQ(over.years.first, 1950);
  EXPECT_EQ(over.charts, ChartFit::AsSpecified);
  EXPECT_EQ(over.pageLength, 60);
}

}  // namespace
}  // namespace drawbank
