/*
 * Turns a command line into one command's work in a data folder and gives back an exit status.
 * Each builder adds a subcommand to CLI11 and returns a Command whose closures share the option
 * values with the parser through shared pointers. runDrawbank parses, picks the subcommand that
 * was parsed, calls its `given`, and lets runInFolder load the folder's settings before `run`.
 * That order matters: for stats and tickets, `given` also turns the date texts into the values
 * that `run` reads. Two lines skip CLI11, a lone --version and a plain check, and a line that
 * names a single command builds that one alone.
 */
#include "cli/drawbank_tool.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>

#include "cli/cli11.h"
#include "cli/commands.h"
#include "cli/history_commands.h"
#include "cli/history_session.h"
#include "cli/tickets_command.h"
#include "cli/wheel_command.h"
#include "core/failure.h"
#include "drawbank_version.h"
#include "history/draw_history.h"
#include "history/stored_settings.h"

namespace drawbank::cli {
namespace {

// "2026-12" as a calendar month.
std::optional<std::chrono::year_month> parseMonth(const std::string& text) {
  // The length is settled first so that the fixed positions read below exist: "2026-1" has six
  // characters and stops here.
  if (text.size() != 7 || text[4] != '-') return std::nullopt;
  // std::stoi would take a sign or a leading blank and stop quietly at a letter, so each digit
  // position is tested by hand: "+026-12" is refused here, and the conversions below cannot throw.
  for (size_t i : {0u, 1u, 2u, 3u, 5u, 6u})
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
  std::chrono::year_month ym{std::chrono::year{std::stoi(text.substr(0, 4))},
                             std::chrono::month{static_cast<unsigned>(std::stoi(text.substr(5)))}};
  // Digits alone do not make a month: "1992-13" gets this far and is refused here, as is month 00.
  if (!ym.ok()) return std::nullopt;
  return ym;
}

// Shared by --from and --to of stats, so that both describe the same form that parseMonth takes.
const std::string kMonthHelp = "a month as YYYY-MM";

// One command of the command line: its words and options in `app`, a check of what was given
// together (before the folder is read), and the work.
struct Command {
  // Owned by the CLI::App the builder was given, so a Command must not be used after that app is
  // gone. For tickets it is the inner "check", not "tickets".
  CLI::App* app = nullptr;
  // The default accepts whatever was parsed. Builders with nothing to check pass Command{}.given,
  // which keeps this default while they fill in `run` beside it.
  std::function<int(ToolContext&)> given = [](ToolContext&) { return kFine; };
  // Called by runInFolder once context.settings holds the settings of `dir`.
  std::function<int(const std::string& dir, ToolContext&)> run;
};

// CLI11 keeps references to the variables it fills, and parsing happens after this function has
// returned. The shared pointers captured by the closure keep those variables alive until then;
// plain locals would dangle.
Command importCommand(CLI::App& app) {
  auto import = std::make_shared<ImportOptions>();
  auto order = std::make_shared<std::string>();
  CLI::App* c = app.add_subcommand("import", "adds the draws of a result file (CSV) to the history");
  c->add_option("FILE", import->file, "the result file; - reads standard input")->required();
  c->add_option("--date-order", *order, "how dates whose day and month could be swapped read")
      ->check(CLI::IsMember({"dmy", "mdy", "ymd"}));
  c->add_flag("--dry-run", import->dryRun, "says what would happen and writes nothing");
  c->add_flag("--keep-latest", import->keepLatest,
              "without a database: past 1000 draws, keeps the newest 1000 instead of refusing");
  c->add_flag("--trust-dates", import->trustDates,
              "imports rows whose dates are out of step with the rows around them by their dates");
  // The word becomes a DateOrder after parsing. IsMember has already limited it to the three
  // below, so no match means the option was left out and import->order keeps its own default.
  return {c, Command{}.given, [import, order](const std::string& dir, ToolContext& context) {
            if (*order == "dmy") import->order = DateOrder::DayMonthYear;
            if (*order == "mdy") import->order = DateOrder::MonthDayYear;
            if (*order == "ymd") import->order = DateOrder::YearMonthDay;
            return importResults(dir, *import, context);
          }};
}

Command exportCommand(CLI::App& app) {
  auto exported = std::make_shared<ExportOptions>();
  // Starting at "csv" makes a left-out --format the same as --format csv, with no case of its own
  // below.
  auto format = std::make_shared<std::string>("csv");
  CLI::App* c = app.add_subcommand("export", "writes the history as CSV or JSON, in file order");
  c->add_option("--format", *format, "csv (the default) or json")->check(CLI::IsMember({"csv", "json"}));
  c->add_option("--output", exported->output, "the file to write (standard output when left out)");
  c->add_flag("--view", exported->view, "numbers2.dat alone, in file order, rather than drawbank.db");
  return {c, Command{}.given, [exported, format](const std::string& dir, ToolContext& context) {
            exported->json = *format == "json";
            // The database wins where there is one; --view, or a folder without a database, leads
            // to the draw file.
            if (!exported->view && hasDatabase(context, dir)) return exportDatabase(dir, *exported, context);
            return exportHistory(dir, *exported, context);
          }};
}

// check's options taken together, and its work.
int checkGiven(bool fix, bool view, ToolContext& context) {
  // Kept apart from the builder because the plain check line in runDrawbank needs the same refusal
  // and status without CLI11.
  if (!(view && fix)) return kFine;
  context.err << "drawbank: check --fix mends numbers2.dat from drawbank.db; --view checks it alone\n";
  return kBadUsage;
}
int checkRun(const std::string& dir, bool fix, bool view, ToolContext& context) {
  // With --fix, a path from databaseOf is enough to go to checkDatabase even where hasDatabase
  // says no. Without --fix the same folder has its draw file checked alone.
  if (!view && (hasDatabase(context, dir) || (fix && !databaseOf(context, dir).empty())))
    return checkDatabase(dir, fix, context);
  return checkHistory(dir, fix, context);
}

Command checkCommand(CLI::App& app) {
  // Both closures hold the same two flags, which parsing fills, so neither may be called before
  // app.parse.
  auto fix = std::make_shared<bool>(false), view = std::make_shared<bool>(false);
  CLI::App* c = app.add_subcommand("check", "lists every problem of numbers2.dat; status 1 when any");
  c->add_flag("--fix", *fix, "rewrites line ends and order where that mends the file");
  c->add_flag("--view", *view, "numbers2.dat alone, rather than with drawbank.db");
  return {c, [fix, view](ToolContext& context) { return checkGiven(*fix, *view, context); },
          [fix, view](const std::string& dir, ToolContext& context) {
            return checkRun(dir, *fix, *view, context);
          }};
}

// A check's command line in its plain form: check, each of --fix and --view at most once after it,
// and --data with an existing folder at most once anywhere; anything else goes to the whole
// command line, which also tells what is wrong.
struct PlainCheck {
  // The same default as --data has on the whole command line; the two must stay alike.
  std::string dir = ".";
  bool fix = false, view = false;
};
// Walks the words once and gives up at the first it does not take, without printing, so that CLI11
// can start over on the same arguments. "check --data d --fix" gives folder d with fix set; "--fix
// check" is left to CLI11, since the flags count here only after the command.
std::optional<PlainCheck> plainCheck(int argc, const char* const* argv) {
  PlainCheck line;
  bool check = false, data = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view word = argv[i];
    // A value that is empty or starts with a dash is left to CLI11, and so are a second --data and
    // the one-word form --data=DIR.
    if (word == "--data" && !data && i + 1 < argc && argv[i + 1][0] != '-' && argv[i + 1][0] != '\0') {
      data = true;
      // Stepping over the value keeps a folder name from being read as a command: in "--data check
      // check" the first check is the folder.
      line.dir = argv[++i];
    } else if (word == "check" && !check) {
      check = true;
    } else if (word == "--fix" && check && !line.fix) {
      line.fix = true;
    } else if (word == "--view" && check && !line.view) {
      line.view = true;
    } else {
      return std::nullopt;
    }
  }
  // The overload with an error code does not throw; a path that cannot be looked at counts as no
  // folder, and the whole command line then tells about it.
  std::error_code error;
  if (!check || !std::filesystem::is_directory(line.dir, error)) return std::nullopt;
  return line;
}

Command statsCommand(CLI::App& app) {
  auto stats = std::make_shared<StatsOptions>();
  auto from = std::make_shared<std::string>(), to = std::make_shared<std::string>();
  // CLI11 takes an empty string from a validator as acceptance and other text as the message to
  // show.
  auto monthCheck = CLI::Validator(
      [](std::string& text) {
        return parseMonth(text) ? std::string() : std::string("not a month as YYYY-MM: ") + text;
      },
      "YYYY-MM");
  CLI::App* c = app.add_subcommand("stats", "each number's count against chance, and the chi-square test");
  c->add_option("--from", *from, "the first month counted, " + kMonthHelp)->check(monthCheck);
  c->add_option("--to", *to, "the last month counted, " + kMonthHelp)->check(monthCheck);
  c->add_flag("--with-bonus", stats->withBonus, "counts the bonus numbers too");
  c->add_option("--png", stats->png, "also draws the counts as a bar chart into this PNG file");
  c->add_flag("--show", stats->show, "also shows the bar chart on a terminal that shows pictures");
  c->add_flag("--view", stats->view, "numbers2.dat alone, rather than drawbank.db");
  // The validator keeps only its verdict, so the texts are parsed again here, where the months are
  // stored for `run`. An option left out stays empty and leaves its end of the range open.
  auto given = [stats, from, to](ToolContext& context) {
    if (!from->empty()) stats->from = parseMonth(*from);
    if (!to->empty()) stats->to = parseMonth(*to);
    // Refused only with both ends there and the second earlier: 1993-01 to 1992-12 is an error,
    // while 1992-12 to 1992-12 counts that one month.
    if (!(stats->from && stats->to && *stats->to < *stats->from)) return kFine;
    context.err << "drawbank: --to " << *to << " comes before --from " << *from << "\n";
    return kBadUsage;
  };
  return {c, given, [stats](const std::string& dir, ToolContext& context) {
            if (!stats->view && hasDatabase(context, dir)) return statsOfDatabase(dir, *stats, context);
            return historyStats(dir, *stats, context);
          }};
}

// "tickets" holds one command, "check": the one that runs.
Command ticketsCheckCommand(CLI::App& app) {
  auto tickets = std::make_shared<TicketsOptions>();
  auto date = std::make_shared<std::string>(), from = std::make_shared<std::string>(),
       to = std::make_shared<std::string>();
  auto dateCheck = CLI::Validator(
      [](std::string& text) {
        return parseIsoDate(text) ? std::string() : std::string("not a date as YYYY-MM-DD: ") + text;
      },
      "YYYY-MM-DD");
  CLI::App* ticketsCommand = app.add_subcommand("tickets", "checks tickets against the draws of the history");
  // Without this, "drawbank tickets" alone would parse, yet no Command would be found as chosen.
  ticketsCommand->require_subcommand(1);
  // Options climb one parent at a time. runDrawbank sets fallthrough on the inner "check" only, so
  // --data after "tickets check" reaches the top because this level passes it on too.
  ticketsCommand->fallthrough();
  CLI::App* c = ticketsCommand->add_subcommand(
      "check", "what the tickets of each FILE won: one ticket a line, six numbers");
  c->add_option("FILE", tickets->files, "a file of tickets; - reads standard input")->required();
  CLI::Option* dateOption =
      c->add_option("--date", *date, "the draw of this day, YYYY-MM-DD")->check(dateCheck);
  CLI::Option* fromOption =
      c->add_option("--from", *from, "the draws from this day on, YYYY-MM-DD")->check(dateCheck);
  CLI::Option* toOption =
      c->add_option("--to", *to, "the draws up to this day, YYYY-MM-DD")->check(dateCheck);
  CLI::Option* lastOption =
      c->add_option("--last", tickets->last, "the newest N draws")->check(CLI::PositiveNumber);
  CLI::Option* allOption = c->add_flag("--all", tickets->all, "every draw of the history");
  // An exclusion holds in both directions, so each pair is named once. Of the five choices only
  // --from and --to may stand together.
  dateOption->excludes(fromOption)->excludes(toOption)->excludes(lastOption)->excludes(allOption);
  lastOption->excludes(fromOption)->excludes(toOption)->excludes(allOption);
  allOption->excludes(fromOption)->excludes(toOption);
  c->add_option("--tiers", tickets->tiers,
                "the tiers and prizes, as \"6=1000000 5+b=50000 5=1500 4=50 3=10 ticket=2\" "
                "(default: 6 5+b 5 4 3, or the folder's setting tiers)");
  c->add_flag("--json", tickets->json, "the same as one JSON document");
  auto given = [tickets, date, from, to](ToolContext& context) {
    if (!date->empty()) tickets->date = parseIsoDate(*date);
    if (!from->empty()) tickets->from = parseIsoDate(*from);
    if (!to->empty()) tickets->to = parseIsoDate(*to);
    // Compared as day counts; the same day at both ends is a range of one day and passes.
    if (!(tickets->from && tickets->to &&
          std::chrono::sys_days(*tickets->to) < std::chrono::sys_days(*tickets->from)))
      return kFine;
    context.err << "drawbank: --to " << *to << " comes before --from " << *from << "\n";
    return kBadUsage;
  };
  return {c, given, [tickets](const std::string& dir, ToolContext& context) {
            return checkTickets(dir, *tickets, context);
          }};
}

Command yearsCommandLine(CLI::App& app) {
  auto year = std::make_shared<std::string>();
  CLI::App* c = app.add_subcommand(
      "years", "shows the years window of the folder, or sets it (two-digit years name YEAR to YEAR+99)");
  // Not required: a left-out YEAR reaches yearsCommand as an empty text. The range in the help is
  // not tested here, since the word is passed on as typed.
  c->add_option("YEAR", *year, "the first year of the hundred, 1000 to 9900");
  return {c, Command{}.given,
          [year](const std::string& dir, ToolContext& context) { return yearsCommand(dir, *year, context); }};
}

Command settingsCommandLine(CLI::App& app) {
  auto pairs = std::make_shared<std::vector<std::string>>();
  CLI::App* c = app.add_subcommand("settings", "shows the folder's settings, or sets them");
  // The pairs go on as typed, neither split nor checked here; none at all is accepted too.
  c->add_option("KEY=VALUE", *pairs, "years, charts, list, page-length or tiers");
  return {c, Command{}.given, [pairs](const std::string& dir, ToolContext& context) {
            return settingsCommand(dir, *pairs, context);
          }};
}

Command addCommandLine(CLI::App& app) {
  auto words = std::make_shared<std::vector<std::string>>();
  CLI::App* c = app.add_subcommand("add", "adds one draw: DATE (YYYY-MM-DD), six numbers and the bonus");
  // One date, six numbers and one bonus make 8 words. expected(8) refuses another count, and
  // required() refuses a line with no words at all.
  c->add_option("DRAW", *words, "DATE N1 N2 N3 N4 N5 N6 BONUS")->expected(8)->required();
  return {c, Command{}.given,
          [words](const std::string& dir, ToolContext& context) { return addCommand(dir, *words, context); }};
}

// The one file that builds the command line with CLI11 (each file that includes it makes CLI11's
// checks of values at start).
Command wheelCommandLine(CLI::App& app) {
  auto wheel = std::make_shared<WheelOptions>();
  CLI::App* c = app.add_subcommand(
      "wheel",
      "the fewest tickets found on a pool of numbers whose guarantee \"T if M\" is proved over every case");
  c->add_option("POOL", wheel->pool, "the pool: numbers and ranges such as 1,5,7-12,30 (7 to 49 numbers)")
      ->required();
  c->add_option("--guarantee", wheel->guarantee,
                "\"T if M\": when M drawn numbers are in the pool, a ticket holds T")
      ->required();
  c->add_option("--budget", wheel->budget,
                "at most this many tickets: as much of the guarantee as they reach");
  // The delimiter splits one word into several values, so "--key 5,12" gives two numbers.
  c->add_option("--key", wheel->keys, "numbers on every ticket (at most 5, in the pool)")->delimiter(',');
  c->add_option("--seconds", wheel->seconds, "the longest the search runs (3 when left out)");
  c->add_option("--seed", wheel->seed, "the search's seed (1 when left out)");
  c->add_option("--threads", wheel->threads, "searches at once (the machine's cores when left out)");
  c->add_flag("--json", wheel->json, "tickets and report as one JSON document on standard output");
  c->add_flag("--print", wheel->print, "also sends the tickets to the printer (NUMPICK_PRINTER)");
  return {c, Command{}.given, [wheel](const std::string& dir, ToolContext& context) {
            return wheelCommand(dir, *wheel, context);
          }};
}

// The first word that is no option names the command; one that names none is told at once.
bool namesACommand(int argc, const char* const* argv, const std::vector<Command>& commands,
                   ToolContext& context) {
  // Runs before app.parse, so that a mistyped command gets the message below rather than CLI11's.
  for (int i = 1; i < argc; ++i) {
    const std::string word = argv[i];
    // The word after --data is a folder, not a command, and must not be judged as one.
    if (word == "--data") {
      ++i;
      continue;
    }
    if (word.empty() || word[0] == '-') continue;
    for (const Command& c : commands) {
      const CLI::App* top = c.app;  // "tickets" for its "check"
      // Climbs until the parent is the top app, which has no parent itself. For the inner "check"
      // that is one step, to "tickets"; for the other commands the loop does not run.
      while (top->get_parent() != nullptr && top->get_parent()->get_parent() != nullptr)
        top = top->get_parent();
      if (word == top->get_name()) return true;
    }
    context.err
        << "drawbank: no command " << word
        << "; the commands are import, export, check, stats, tickets, add, years, settings and wheel\n"
        << "Run with --help for more information.\n";
    return false;
  }
  // No such word at all is not refused here: a bare "drawbank" or "--help" goes on to CLI11, which
  // has its own answer for it.
  return true;
}

// The commands, in the order of --help.
using MakeCommand = Command (*)(CLI::App&);
// The builders run in this order, which gives the help its order. A new command needs a row here
// and a place in the list that namesACommand prints.
constexpr struct {
  std::string_view name;
  MakeCommand make;
} kCommands[] = {
    {"import", importCommand},         {"export", exportCommand},        {"check", checkCommand},
    {"stats", statsCommand},           {"tickets", ticketsCheckCommand}, {"years", yearsCommandLine},
    {"settings", settingsCommandLine}, {"add", addCommandLine},          {"wheel", wheelCommandLine}};

// The command of a command line that names one and no other word that could be one, and asks for no
// help: only it needs building (building every command's options is most of a short command's
// start). Nothing otherwise, and every command is built.
MakeCommand soleCommand(int argc, const char* const* argv) {
  MakeCommand named = nullptr;
  for (int i = 1; i < argc; ++i) {
    const std::string_view word = argv[i];
    if (word == "--data") {
      ++i;
      continue;
    }
    // The general help lists every command, so they must all be built. "import --help" takes this
    // way as well.
    if (word.starts_with("-h") || word.starts_with("--help")) return nullptr;
    const auto* command = std::find_if(std::begin(kCommands), std::end(kCommands),
                                       [word](const auto& c) { return c.name == word; });
    if (command != std::end(kCommands)) {
      // A second command word may be a mere value, as in "import export" with a file named export.
      // Building everything is slower but parses the same line.
      if (named != nullptr) return nullptr;
      named = command->make;
    } else if (named == nullptr && !word.empty() && word[0] != '-') {
      return nullptr;  // the first word names no command: told as usual
    }
  }
  return named;
}

// A command's work in the folder `dir`, with the folder's settings.
int runInFolder(const std::string& dir, ToolContext& context,
                const std::function<int(const std::string& dir, ToolContext&)>& run) {
  try {
    // Must come first: settleStoredYears and the command get the settings through the context.
    context.settings = context.settingsOf(dir);
    // Problems with single settings are told, and the command still goes on.
    for (const std::string& problem : context.settings.problems)
      context.err << "drawbank: " << problem << "\n";
    if (!settleStoredYears(context, dir)) return kProblems;
    return run(dir, context);
  } catch (const RuntimeFailure& failure) {
    // Only RuntimeFailure becomes a message and a status; other exceptions pass on to the caller.
    context.err << "drawbank: " << failure.what() << "\n";
    return kProblems;
  }
}

}  // namespace

int runDrawbank(int argc, const char* const* argv, ToolContext& context) {
  // The version alone, before the whole command line is built: the answer scripts ask most.
  if (argc == 2 && std::string_view(argv[1]) == "--version") {
    context.out << kVersionLine << "\n";
    // Flushing brings a write fault to light now; text still sitting in the buffer would look like
    // success.
    if (context.out.flush()) return kFine;
    context.err << "drawbank: standard output: cannot write\n";
    return kProblems;
  }
  // A plain check, the command that hooks and scripts run most, without building the command
  // line: the same options and work.
  if (const std::optional<PlainCheck> check = plainCheck(argc, argv)) {
    // The same order as at the end of this function: the options are judged before the folder is
    // touched.
    if (const int status = checkGiven(check->fix, check->view, context); status != kFine) return status;
    return runInFolder(check->dir, context, [&check](const std::string& dir, ToolContext& c) {
      return checkRun(dir, check->fix, check->view, c);
    });
  }
  CLI::App app{
      "drawbank: brings a draw history in and out of numbers2.dat, checks it, and shows what chance "
      "says about it.",
      "drawbank"};
  app.set_version_flag("--version", std::string(kVersionLine));
  app.require_subcommand(1);
  std::string dir = ".";
  app.add_option("--data", dir, "the folder of numbers2.dat (the current folder when left out)")
      ->check(CLI::ExistingDirectory);
  // Declared after `app` because the commands point into it and so must go first.
  std::vector<Command> commands;
  if (const MakeCommand only = soleCommand(argc, argv))
    commands.push_back(only(app));
  else
    for (const auto& c : kCommands) commands.push_back(c.make(app));
  // Lets --data, which belongs to the top app, stand after the command's word as well as before
  // it.
  for (const Command& c : commands) c.app->fallthrough();
  if (!namesACommand(argc, argv, commands, context)) return kBadUsage;

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // exit() prints help and version to the first stream and faults to the second. Its nonzero
    // codes are CLI11's own, so they are folded into kBadUsage.
    const int status = app.exit(e, context.out, context.err);
    if (status != 0) return kBadUsage;
    if (!context.out.flush()) {  // --help or --version that went nowhere
      context.err << "drawbank: standard output: cannot write\n";
      return kProblems;
    }
    return kFine;
  }
  const auto chosen =
      std::find_if(commands.begin(), commands.end(), [](const Command& c) { return c.app->parsed(); });
  if (chosen == commands.end()) return kBadUsage;  // require_subcommand keeps this from happening
  if (const int status = chosen->given(context); status != kFine) return status;
  return runInFolder(dir, context, chosen->run);
}

}  // namespace drawbank::cli
