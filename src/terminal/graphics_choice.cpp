/*
 * Settles how pictures are drawn, from the setting, the environment and what the terminal answers.
 * chooseGraphics drives it: it looks for tmux, has the caller's `ask` send a query only when the
 * form is Auto, and passes the replies to decideGraphicsMethod. Inside tmux a short-lived tmux
 * child process is asked first, and the query goes out only if sequences are passed on. Nothing is
 * remembered between calls.
 */
#include "terminal/graphics_choice.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <utility>
#include <vector>

namespace drawbank {

namespace {

// Read in both directions, so a form without a row here would have an empty word, and its word in
// the setting would fall back to Auto.
constexpr std::pair<GraphicsForm, std::string_view> kFormWords[] = {
    {GraphicsForm::Auto, "auto"},
    {GraphicsForm::Sixel, "sixel"},
    {GraphicsForm::Kitty, "kitty"},
    {GraphicsForm::Symbols, "symbols"},
};

}  // namespace

std::string_view graphicsFormWord(GraphicsForm form) {
  for (const auto& [f, word] : kFormWords)
    if (f == form) return word;
  return {};
}

std::optional<GraphicsForm> graphicsFormNamed(std::string_view word) {
  for (const auto& [form, w] : kFormWords)
    if (w == word) return form;
  return std::nullopt;
}

GraphicsForm graphicsFormOf(std::string_view setting) {
  return graphicsFormNamed(setting).value_or(GraphicsForm::Auto);
}

bool insideTmux(char** environment) {
  for (char** e = environment; e != nullptr && *e != nullptr; ++e)
    if (std::string_view(*e).substr(0, 5) == "TMUX=") return true;
  return false;
}

std::string graphicsQuery(bool tmux) {
  // The device attributes go last: terminals answer in order and nearly all answer this one, so
  // its reply shows that no kitty reply is still to come.
  if (!tmux) return std::string(kKittyQuery) + std::string(kAttributesQuery);
  // tmux answers the device attributes itself and keeps the outer terminal's answer to
  // them, so the outer one is asked what reaches back: the kitty query and the sixel registers.
  return throughTmux(std::string(kKittyQuery) + std::string(kSixelQuery));
}

// "on 500" gives passes and 500 ms. Without a blank the whole answer is the first word and the
// hold stays 0; an empty answer passes nothing.
TmuxPassage tmuxPassageFrom(std::string_view answer) {
  TmuxPassage t;
  const size_t blank = answer.find(' ');
  const std::string_view passes = answer.substr(0, blank);
  t.passes = passes == "on" || passes == "all" || passes == "1";  // "1": a flag of older tmux
  if (blank != std::string_view::npos) {
    int ms = 0;
    // The limit is tested before each digit is added, so ms stays below 1000000 and cannot
    // overflow, however long the number.
    for (size_t i = blank + 1; i < answer.size() && answer[i] >= '0' && answer[i] <= '9' && ms < 100000; ++i)
      ms = ms * 10 + (answer[i] - '0');
    t.escapeMs = std::min(ms, 2000);  // a longer hold is not waited for
  }
  return t;
}

namespace {

// Monotonic, so setting the system clock cannot stretch or cut a deadline.
long nowMs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1000L + t.tv_nsec / 1000000L;
}

const char* lookUp(char** environment, std::string_view name) {
  for (char** e = environment; e != nullptr && *e != nullptr; ++e) {
    const std::string_view entry(*e);
    // The longer size keeps the index in range, and the '=' keeps TMUX_PANE from matching a longer
    // name that starts with it.
    if (entry.size() > name.size() && entry.substr(0, name.size()) == name && entry[name.size()] == '=')
      return *e + name.size() + 1;
  }
  return nullptr;
}

}  // namespace

TmuxPassage askTmux(char** environment) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child must neither take keys typed at the terminal nor write its errors over the screen.
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  std::string format = "#{allow-passthrough} #{escape-time}";
  std::vector<char*> argv = {const_cast<char*>("tmux"), const_cast<char*>("display-message"),
                             const_cast<char*>("-p")};
  std::string pane;
  if (const char* p = lookUp(environment, "TMUX_PANE")) {
    pane = p;
    argv.push_back(const_cast<char*>("-t"));
    argv.push_back(pane.data());
  }
  argv.push_back(format.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  const int spawned = posix_spawnp(&pid, "tmux", &actions, nullptr, argv.data(), environment);
  posix_spawn_file_actions_destroy(&actions);
  // With this copy of the write end open, read would never see the end of the output and the loop
  // would run to its deadline.
  close(fds[1]);
  std::string answer;
  if (spawned == 0) {
    // A server that does not answer soon is taken as one that passes nothing.
    const long deadline = nowMs() + 1000;
    char buf[128];
    // The time left is worked out anew on each pass, so interrupted calls and partial reads share
    // the one second.
    for (long left; (left = deadline - nowMs()) > 0 && answer.size() < 256;) {
      pollfd fd = {fds[0], POLLIN, 0};
      const int n = poll(&fd, 1, static_cast<int>(left));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      const ssize_t got = read(fds[0], buf, sizeof buf);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) break;
      answer.append(buf, static_cast<size_t>(got));
    }
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == 0) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) answer.clear();
  }
  close(fds[0]);
  if (const size_t end = answer.find('\n'); end != std::string::npos) answer.resize(end);
  return tmuxPassageFrom(answer);
}

GraphicsMethod decideGraphicsMethod(GraphicsForm form, const TerminalReplies& replies, bool tmux,
                                    char** environment) {
  switch (form) {
    case GraphicsForm::Sixel:
      return GraphicsMethod::Sixel;
    case GraphicsForm::Kitty:
      return GraphicsMethod::Kitty;
    case GraphicsForm::Symbols:
      return GraphicsMethod::Symbols;
    case GraphicsForm::Auto:
      break;
  }
  // Kitty wins when the terminal reports both.
  if (replies.kitty) return GraphicsMethod::Kitty;
  if (replies.sixel) return GraphicsMethod::Sixel;
  // A terminal that sent its attributes has answered, so the environment is not consulted; it
  // decides only outside tmux, when nothing came back.
  if (tmux || replies.attributes) return GraphicsMethod::Symbols;
  return graphicsMethodFromEnvironment(environment);
}

GraphicsChoice chooseGraphics(GraphicsForm form, char** environment, const TerminalQuestion& ask) {
  GraphicsChoice choice;
  choice.tmux = insideTmux(environment);
  TerminalReplies replies;
  if (form == GraphicsForm::Auto && ask) {
    if (!choice.tmux)
      replies = ask(graphicsQuery(false), kQueryMs);
    else if (const TmuxPassage tmux = askTmux(environment); tmux.passes)
      replies = ask(graphicsQuery(true), kQueryMs + tmux.escapeMs);
  }
  choice.method = decideGraphicsMethod(form, replies, choice.tmux, environment);
  return choice;
}

// The wrapper ends at an Escape and backslash, so a single Escape inside could end it early.
// Escape [ c is sent as Escape P tmux; Escape Escape [ c Escape \, and tmux halves the pair again.
std::string throughTmux(std::string_view bytes) {
  std::string out = "\033Ptmux;";
  for (char c : bytes) {
    if (c == '\033') out.push_back('\033');  // every Escape inside is doubled
    out.push_back(c);
  }
  out.append("\033\\");
  return out;
}

}  // namespace drawbank
