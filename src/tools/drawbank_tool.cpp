/*
 * Turns a command line into one call of a command function and returns its exit status. The
 * options are bound to local variables that parsing fills; the texts of dates and months are
 * turned into values afterwards. Settings are loaded and the stored years settled before a command
 * runs, and the branches after that pick the function, for some commands by whether the folder has
 * a database. Wrong usage gives kBadUsage, and a RuntimeFailure gives kProblems.
 */
#include "tools/drawbank_tool.h"
#include "drawbank_version.h"

#include <CLI/CLI.hpp>
#include <ostream>

#include "core/failure.h"
#include "history/draw_history.h"
#include "history/stored_settings.h"
#include "tools/commands.h"
#include "tools/tickets_command.h"
#include "tools/history_commands.h"
#include "tools/history_session.h"
#include "tools/wheel_command.h"

namespace drawbank::tools {
namespace {

// "2026-12" as a calendar month.
std::optional<std::chrono::year_month> parseMonth(const std::string& text) {
  // With the length, the dash and the six digits settled, std::stoi cannot throw below; ok() then
  // refuses the months 00 and 13 to 99.
  if (text.size() != 7 || text[4] != '-') return std::nullopt;
  for (size_t i : {0u, 1u, 2u, 3u, 5u, 6u})
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
  std::chrono::year_month ym{std::chrono::year{std::stoi(text.substr(0, 4))},
                             std::chrono::month{static_cast<unsigned>(std::stoi(text.substr(5)))}};
  if (!ym.ok()) return std::nullopt;
  return ym;
}

const std::string kMonthHelp = "a month as YYYY-MM";
// The two literals are joined at compile time, so DRAWBANK_VERSION has to be a string literal.
constexpr std::string_view kVersionLine = "drawbank (Drawbank Package) " DRAWBANK_VERSION;

}  // namespace

int runDrawbank(int argc, const char* const* argv, ToolContext& context) {
  // The version alone, before the whole command line is built: the answer scripts ask most.
  if (argc == 2 && std::string_view(argv[1]) == "--version") {
    context.out << kVersionLine << "\n";
    // Output may be buffered, so a full disk can show only at the flush; without this test a
    // script would get kFine and no version.
    if (context.out.flush()) return kFine;
    context.err << "drawbank: standard output: cannot write\n";
    return kProblems;
  }
  CLI::App app{"drawbank: brings a draw history in and out of numbers2.dat, checks it, and shows what chance "
               "says about it.",
               "drawbank"};
  app.set_version_flag("--version", std::string(kVersionLine));
  // Exactly one command: none at all is a parse error, and the branches at the end rely on it.
  app.require_subcommand(1);
  std::string dir = ".";
  app.add_option("--data", dir, "the folder of numbers2.dat (the current folder when left out)")
      ->check(CLI::ExistingDirectory);

  ImportOptions import;
  // Stays empty when --date-order is left out, and then import.order keeps the value ImportOptions
  // gave it.
  std::string order;
  CLI::App* importCommand = app.add_subcommand("import", "adds the draws of a result file (CSV) to the history");
  importCommand->add_option("FILE", import.file, "the result file; - reads standard input")->required();
  importCommand->add_option("--date-order", order, "how dates whose day and month could be swapped read")
      ->check(CLI::IsMember({"dmy", "mdy", "ymd"}));
  importCommand->add_flag("--dry-run", import.dryRun, "says what would happen and writes nothing");
  importCommand->add_flag("--keep-latest", import.keepLatest,
                          "without a database: past 1000 draws, keeps the newest 1000 instead of refusing");
  importCommand->add_flag("--trust-dates", import.trustDates,
                          "imports rows whose dates are out of step with the rows around them by their dates");

  ExportOptions exported;
  std::string format = "csv";
  CLI::App* exportCommand = app.add_subcommand("export", "writes the history as CSV or JSON, in file order");
  exportCommand->add_option("--format", format, "csv (the default) or json")->check(CLI::IsMember({"csv", "json"}));
  exportCommand->add_option("--output", exported.output, "the file to write (standard output when left out)");

  bool fix = false, checkView = false;
  CLI::App* checkCommand = app.add_subcommand("check", "lists every problem of numbers2.dat; status 1 when any");
  checkCommand->add_flag("--fix", fix, "rewrites line ends and order where that mends the file");

  StatsOptions stats;
  std::string from, to;
  // In CLI11 an empty string accepts the text, and any other is the error shown. The parsed month
  // is thrown away here and parsed again once the whole line is accepted.
  auto monthCheck = CLI::Validator(
      [](std::string& text) { return parseMonth(text) ? std::string() : std::string("not a month as YYYY-MM: ") + text; },
      "YYYY-MM");
  CLI::App* statsCommand = app.add_subcommand("stats", "each number's count against chance, and the chi-square test");
  statsCommand->add_option("--from", from, "the first month counted, " + kMonthHelp)->check(monthCheck);
  statsCommand->add_option("--to", to, "the last month counted, " + kMonthHelp)->check(monthCheck);
  statsCommand->add_flag("--with-bonus", stats.withBonus, "counts the bonus numbers too");
  statsCommand->add_option("--png", stats.png, "also draws the counts as a bar chart into this PNG file");
  statsCommand->add_flag("--show", stats.show, "also shows the bar chart on a terminal that shows pictures");

  TicketsOptions tickets;
  std::string ticketDate, ticketFrom, ticketTo;
  auto dateCheck = CLI::Validator(
      [](std::string& text) { return parseIsoDate(text) ? std::string() : std::string("not a date as YYYY-MM-DD: ") + text; },
      "YYYY-MM-DD");
  CLI::App* ticketsCommand = app.add_subcommand("tickets", "checks tickets against the draws of the history");
  ticketsCommand->require_subcommand(1);
  CLI::App* ticketsCheck =
      ticketsCommand->add_subcommand("check", "what the tickets of each FILE won: one ticket a line, six numbers");
  ticketsCheck->add_option("FILE", tickets.files, "a file of tickets; - reads standard input")->required();
  CLI::Option* dateOption =
      ticketsCheck->add_option("--date", ticketDate, "the draw of this day, YYYY-MM-DD")->check(dateCheck);
  CLI::Option* fromOption =
      ticketsCheck->add_option("--from", ticketFrom, "the draws from this day on, YYYY-MM-DD")->check(dateCheck);
  CLI::Option* toOption =
      ticketsCheck->add_option("--to", ticketTo, "the draws up to this day, YYYY-MM-DD")->check(dateCheck);
  CLI::Option* lastOption =
      ticketsCheck->add_option("--last", tickets.last, "the newest N draws")->check(CLI::PositiveNumber);
  CLI::Option* allOption = ticketsCheck->add_flag("--all", tickets.all, "every draw of the history");
  // excludes works both ways, so each pair is named once. What may still be combined is --from
  // with --to; --date, --last and --all each stand alone.
  dateOption->excludes(fromOption)->excludes(toOption)->excludes(lastOption)->excludes(allOption);
  lastOption->excludes(fromOption)->excludes(toOption)->excludes(allOption);
  allOption->excludes(fromOption)->excludes(toOption);
  ticketsCheck->add_option("--tiers", tickets.tiers,
                           "the tiers and prizes, as \"6=1000000 5+b=50000 5=1500 4=50 3=10 ticket=2\" "
                           "(default: 6 5+b 5 4 3, or the folder's setting tiers)");
  ticketsCheck->add_flag("--json", tickets.json, "the same as one JSON document");


  exportCommand->add_flag("--view", exported.view, "numbers2.dat alone, in file order, rather than drawbank.db");
  // A local of its own, since checkHistory and checkDatabase take no option struct; the dispatch
  // below reads it.
  checkCommand->add_flag("--view", checkView, "numbers2.dat alone, rather than with drawbank.db");
  statsCommand->add_flag("--view", stats.view, "numbers2.dat alone, rather than drawbank.db");

  // Kept as text and handed on unparsed; when left out, it reaches the command empty.
  std::string year;
  CLI::App* yearsCommand =
      app.add_subcommand("years", "shows the years window of the folder, or sets it (two-digit years name YEAR to YEAR+99)");
  yearsCommand->add_option("YEAR", year, "the first year of the hundred, 1000 to 9900");
  std::vector<std::string> pairs;
  CLI::App* settingsCommand_ = app.add_subcommand("settings", "shows the folder's settings, or sets them");
  settingsCommand_->add_option("KEY=VALUE", pairs, "years, charts, list, page-length or tiers");
  std::vector<std::string> drawWords;
  CLI::App* addCommand_ = app.add_subcommand("add", "adds one draw: DATE (YYYY-MM-DD), six numbers and the bonus");
  // The parser counts the words and no more: what they hold is left to addCommand.
  addCommand_->add_option("DRAW", drawWords, "DATE N1 N2 N3 N4 N5 N6 BONUS")->expected(8)->required();

  WheelOptions wheel;
  CLI::App* wheelCommandLine = addWheelCommand(app, wheel);

  // An option a command does not know goes up to its parent, so --data may stand after the command
  // too: "stats --data DIR" works like "--data DIR stats". From tickets check it climbs two
  // levels, hence both are listed.
  for (CLI::App* command : {importCommand, exportCommand, checkCommand, statsCommand, ticketsCommand, ticketsCheck,
                            yearsCommand, settingsCommand_, addCommand_, wheelCommandLine})
    command->fallthrough();

  // The first word that is no option names the command.
  for (int i = 1; i < argc; ++i) {
    // Runs before the parser, to answer a mistyped command with the list of commands. The folder
    // after --data is skipped, as it would be taken for a command; --data=DIR is one word and
    // starts with a dash.
    const std::string word = argv[i];
    if (word == "--data") {
      ++i;
      continue;
    }
    if (word.empty() || word[0] == '-') continue;
    // A new command has to be named here and in the message as well, or it is refused before CLI11
    // sees it.
    if (word != "import" && word != "export" && word != "check" && word != "stats" && word != "tickets" &&
        word != "years" && word != "settings" && word != "add" && word != "wheel") {
      context.err << "drawbank: no command " << word
                  << "; the commands are import, export, check, stats, tickets, add, years, settings and wheel\n"
                  << "Run with --help for more information.\n";
      return kBadUsage;
    }
    break;
  }
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // exit prints help and version to out and returns 0; other errors go to err with CLI11's own
    // codes, which are all folded into kBadUsage.
    const int status = app.exit(e, context.out, context.err);
    if (status != 0) return kBadUsage;
    if (!context.out.flush()) {  // --help or --version that went nowhere
      context.err << "drawbank: standard output: cannot write\n";
      return kProblems;
    }
    return kFine;
  }

  if (statsCommand->parsed()) {
    if (!from.empty()) stats.from = parseMonth(from);
    if (!to.empty()) stats.to = parseMonth(to);
    // Equal months pass: --from 2026-12 --to 2026-12 is a span of one month.
    if (stats.from && stats.to && *stats.to < *stats.from) {
      context.err << "drawbank: --to " << to << " comes before --from " << from << "\n";
      return kBadUsage;
    }
  }
  try {
    // The settings come first because the later steps are handed them through context; problems in
    // them are told but do not stop the command.
    context.settings = context.settingsOf(dir);
    for (const std::string& problem : context.settings.problems) context.err << "drawbank: " << problem << "\n";
    if (!settleStoredYears(context, dir)) return kProblems;
    // tools:: is needed because the local yearsCommand, a CLI::App pointer, hides the function.
    if (yearsCommand->parsed()) return tools::yearsCommand(dir, year, context);
    if (settingsCommand_->parsed()) return settingsCommand(dir, pairs, context);
    if (addCommand_->parsed()) return tools::addCommand(dir, drawWords, context);
    if (importCommand->parsed()) {
      if (order == "dmy") import.order = DateOrder::DayMonthYear;
      if (order == "mdy") import.order = DateOrder::MonthDayYear;
      if (order == "ymd") import.order = DateOrder::YearMonthDay;
      return importResults(dir, import, context);
    }
    if (exportCommand->parsed()) {
      exported.json = format == "json";
      // Without --view the database is preferred whenever the folder has one.
      if (!exported.view && hasDatabase(context, dir)) return exportDatabase(dir, exported, context);
      return exportHistory(dir, exported, context);
    }
    if (checkCommand->parsed()) {
      if (checkView && fix) {
        context.err << "drawbank: check --fix mends numbers2.dat from drawbank.db; --view checks it alone\n";
        return kBadUsage;
      }
      // With --fix, a databaseOf that is not empty is enough, even when hasDatabase says no.
      if (!checkView && (hasDatabase(context, dir) || (fix && !databaseOf(context, dir).empty())))
        return checkDatabase(dir, fix, context);
      return checkHistory(dir, fix, context);
    }
    if (wheelCommandLine->parsed()) return wheelCommand(dir, wheel, context);
    if (ticketsCheck->parsed()) {
      // The texts passed dateCheck during parsing, so these conversions give a date; an option
      // left out is not converted.
      if (!ticketDate.empty()) tickets.date = parseIsoDate(ticketDate);
      if (!ticketFrom.empty()) tickets.from = parseIsoDate(ticketFrom);
      if (!ticketTo.empty()) tickets.to = parseIsoDate(ticketTo);
      if (tickets.from && tickets.to && std::chrono::sys_days(*tickets.to) < std::chrono::sys_days(*tickets.from)) {
        context.err << "drawbank: --to " << ticketTo << " comes before --from " << ticketFrom << "\n";
        return kBadUsage;
      }
      return checkTickets(dir, tickets, context);
    }
    // Only stats is left, as the parser demands one command and tickets demands check. A new
    // command needs its branch above, or it would run as stats.
    if (!stats.view && hasDatabase(context, dir)) return statsOfDatabase(dir, stats, context);
    return historyStats(dir, stats, context);
  } catch (const RuntimeFailure& failure) {
    // Only RuntimeFailure is turned into a status; other exceptions pass to the caller.
    context.err << "drawbank: " << failure.what() << "\n";
    return kProblems;
  }
}

}  // namespace drawbank::tools
