#include "cli/history_session.h"

#include <algorithm>
#include <exception>
#include <future>
#include <ostream>
#include <system_error>

#include "cli/commands.h"
#include "core/failure.h"
#include "history/stored_settings.h"
#include "history/view.h"

namespace drawbank::cli {

std::string databaseOf(const ToolContext& context, const std::string& dir) {
  return context.database ? context.database(dir) : std::string();
}

bool hasDatabase(const ToolContext& context, const std::string& dir) {
  const std::string path = databaseOf(context, dir);
  return !path.empty() && history::databaseExists(path);
}

history::HistoryDraw historyDraw(const Draw& d) {
  history::HistoryDraw h;
  h.year = static_cast<int>(d.date.year());
  h.month = static_cast<int>(static_cast<unsigned>(d.date.month()));
  h.day = static_cast<int>(static_cast<unsigned>(d.date.day()));
  h.numbers = d.numbers;
  h.bonus = d.bonus;
  return h;
}

Draw toolDraw(const history::HistoryDraw& h) {
  Draw d;
  d.date = year_month_day{std::chrono::year{h.year}, std::chrono::month{static_cast<unsigned>(h.month)},
                          std::chrono::day{static_cast<unsigned>(h.day)}};
  d.numbers = h.numbers;
  d.bonus = h.bonus;
  return d;
}

HistorySession::HistorySession(ToolContext& context, const std::string& dir, Mode mode)
    : context_(context), mode_(mode), path_(databaseOf(context, dir)), shownView_(shownDrawFile(dir)) {
  const YearWindow window = context.settings.years;
  lock_ = std::make_unique<LockedDrawFile>(context.dataFolder(dir));
  view_ = scanDrawFile(lock_->bytes(), window);
  for (const FileDraw& d : view_.draws) viewBefore.push_back(historyDraw(d.draw));
  std::vector<history::HistoryDraw> held;
  if (history::databaseExists(path_)) {
    db_ = std::make_unique<history::Database>(
        path_, mode == Mode::Write ? history::Database::Access::Write : history::Database::Access::Read);
    if (mode == Mode::Write) db_->begin();
    held = db_->draws();
  }
  if (view_.othersToMend) {
    blocked_.push_back(shownView_ +
                       " has problems that drawbank check lists; its draws cannot be taken into " + path_);
  } else {
    std::vector<history::Incoming> offered;
    for (const FileDraw& d : view_.draws)
      offered.push_back({historyDraw(d.draw), shownView_ + ":" + std::to_string(d.line)});
    const history::Merge m = history::mergeDraws(held, offered);
    for (const history::Conflict& c : m.conflicts) blocked_.push_back(history::conflictText(c, path_));
    fromView_ = m.added;
  }
  draws_ = history::merged(held, fromView_);
  if (mode != Mode::Read || !blocked_.empty()) return;
  // Draws typed into numpick since the last command, or a view that lags: taken in at once.
  const std::string text = history::viewText(draws_, window);
  if (fromView_.empty() && (text == lock_->bytes() || !view_.problems.empty())) return;
  db_ = std::make_unique<history::Database>(path_, history::Database::Access::Write);
  db_->begin();
  held = db_->draws();
  draws_ = history::merged(held, fromView_);
  mode_ = Mode::Write;
  commit({});
}

HistorySession::~HistorySession() = default;

int HistorySession::tellBlocked() {
  for (const std::string& line : blocked_) context_.err << "drawbank: " << line << "\n";
  context_.err << "drawbank: nothing written\n";
  return kProblems;
}

void HistorySession::commit(std::vector<history::HistoryDraw> added) {
  if (!blocked_.empty()) throw RuntimeFailure("nothing written: " + blocked_.front());
  const YearWindow window = context_.settings.years;
  // A folder without a history: the whole history is the additions, taken as they are.
  const bool fresh = draws_.empty();
  std::vector<history::HistoryDraw> all = history::merged(draws_, std::move(added));
  viewAfter = history::newest(all, history::kViewSize);
  for (const history::HistoryDraw& d : viewAfter)
    if (!window.holds(d.year))
      throw RuntimeFailure(
          history::isoDate(d) + " is outside the years window " + std::to_string(window.first) + " to " +
          std::to_string(window.first + 99) +
          " that numbers2.dat's two-digit years name (drawbank years sets it); nothing written");
  draws_ = std::move(all);
  if (mode_ == Mode::DryRun) return;
  const bool creating = !db_ && !history::databaseExists(path_);
  // The view's text: for a folder's first database, made while the database is built.
  std::string text = creating ? std::string() : history::viewText(draws_, window);
  if (!db_ && !creating) {
    db_ = std::make_unique<history::Database>(path_, history::Database::Access::Write);
    db_->begin();
  }
  if (creating) {
    context_.out << "drawbank: " << path_ << " created";
    if (!view_.draws.empty())
      context_.out << ", from the " << view_.draws.size()
                   << (view_.draws.size() == 1 ? " draw of " : " draws of ") << shownView_;
    context_.out << "\n";
  }
  // A window that is not the folder's own, and that the dates of the database were read in,
  // becomes the folder's.
  if (!context_.yearsStored && window.first != 1900) {
    bool given = false;
    for (const auto& [key, value] : settings_) given = given || key == "years";
    if (!given) {
      settings_.emplace_back("years", std::to_string(window.first));
      context_.out << "drawbank: the years window " << window.first << " (" << window.first << " to "
                   << window.first + 99 << ") is now stored with this folder; drawbank years changes it\n";
    }
  }
  bool viewChanges = false, viewPrepared = false;
  if (creating) {
    // A folder without a database: the whole of it made beside and put in place in one step.
    std::vector<history::HistoryDraw>().swap(added);  // in draws_ now: its room goes back first
    // Meanwhile the view's text is made, written and synced beside its file, which it replaces
    // only once the database is in place: the two waits for the disk overlap.
    const auto build = [this] { history::createWhole(path_, settings_, draws_); };
    std::future<void> built;
    if (!draws_.empty()) {
      try {
        built = std::async(std::launch::async, build);
      } catch (const std::system_error&) {
        // No thread to be had: one after the other.
      }
    }
    if (!built.valid()) build();
    std::exception_ptr viewFault;
    try {
      text = history::viewText(draws_, window);
      viewChanges = text != lock_->bytes();
      viewPrepared = viewChanges && lock_->prepare(text);
    } catch (...) {
      viewFault = std::current_exception();
    }
    // The database's fault first, as when the two go one after the other.
    if (built.valid()) built.get();
    if (viewFault) std::rethrow_exception(viewFault);
  } else {
    viewChanges = text != lock_->bytes();
    for (const auto& [key, value] : settings_) db_->putSetting(key, value);
    for (const history::HistoryDraw& d : fromView_) db_->addDraw(d);
    for (const history::HistoryDraw& d : fresh ? draws_ : added) db_->addDraw(d);
    db_->commit();
  }
  for (const auto& [key, value] : settings_)
    if (key == "years") context_.yearsStored = true;
  settings_.clear();
  fromView_.clear();
  // The database first: a view left behind by a fault here is brought up by the next command.
  if (viewPrepared)
    lock_->replacePrepared();
  else if (viewChanges)
    lock_->replace(text);
  wrote_ = true;
}

}  // namespace drawbank::cli

namespace drawbank::cli {

bool settleStoredYears(ToolContext& context, const std::string& dir) {
  // The settings of the run hold the stored window already; only whether there is one is new.
  if (hasDatabase(context, dir))
    context.yearsStored = history::storedYears(history::readSettings(databaseOf(context, dir))).has_value();
  return true;
}

}  // namespace drawbank::cli
