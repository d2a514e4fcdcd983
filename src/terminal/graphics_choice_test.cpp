/*
 * Checks how the program settles on kitty images, sixel or symbols for its pictures, from the
 * user's setting, the terminal's replies, tmux and the environment. The pure decision is tested
 * first, on replies given as data; the whole choice follows, with a lambda in the terminal's place
 * that records each query and returns prepared replies. The remaining tests take the parts the
 * choice rests on: the words of the setting, the wrapping of escape sequences for tmux, tmux's
 * answer about itself and the detection of its variable. The tests share no state.
 */
#include "terminal/graphics_choice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace drawbank {
namespace {

TEST(GraphicsChoice, TheTerminalsAnswerComesBeforeTheEnvironment) {
  // The first flag alone means the terminal answered but offers no pictures, which differs from no
  // answer: with TERM=xterm-kitty, `attributes` gives Symbols while `none` falls back to the
  // environment and gives Kitty. Inside tmux that fallback is off, so `none` gives Symbols there.
  TerminalReplies none, attributes{true, false, false}, sixel{true, true, false}, kitty{true, false, true},
      kittyOnly{false, false, true}, registers{false, true, false};
  struct Case {
    const char* name;
    const char* setting;
    TerminalReplies replies;
    bool tmux;
    std::vector<std::string> environment;
    GraphicsMethod want;
  } cases[] = {
      {"xterm -ti vt340 tells sixel", "auto", sixel, false, {"TERM=xterm"}, GraphicsMethod::Sixel},
      {"unset setting, sixel told", nullptr, sixel, false, {"TERM=xterm"}, GraphicsMethod::Sixel},
      {"kitty answers its query", nullptr, kitty, false, {"TERM=xterm-256color"}, GraphicsMethod::Kitty},
      {"answered, neither", "auto", attributes, false, {"TERM=xterm-kitty"}, GraphicsMethod::Symbols},
      {"no answer: the environment", "auto", none, false, {"TERM=xterm-kitty"}, GraphicsMethod::Kitty},
      {"no answer, plain xterm name", nullptr, none, false, {"TERM=xterm-256color"}, GraphicsMethod::Symbols},
      {"forced symbols asks nothing", "symbols", sixel, false, {"TERM=xterm"}, GraphicsMethod::Symbols},
      {"forced sixel", "sixel", attributes, false, {"TERM=xterm"}, GraphicsMethod::Sixel},
      {"tmux, nothing passes",
       "auto",
       none,
       true,
       {"TERM=xterm-kitty", "TMUX=/tmp/t,1,0"},
       GraphicsMethod::Symbols},
      {"tmux, outer kitty answers", nullptr, kittyOnly, true, {"TMUX=/tmp/t,1,0"}, GraphicsMethod::Kitty},
      {"tmux, outer sixel registers", nullptr, registers, true, {"TMUX=/tmp/t,1,0"}, GraphicsMethod::Sixel},
      {"tmux answering for itself", nullptr, attributes, true, {"TMUX=/tmp/t,1,0"}, GraphicsMethod::Symbols},
  };
  for (Case& c : cases) {
    // The environment in the form a process receives it: pointers to writable strings, ended by a
    // null pointer. They point into the case's own strings, so `c` is taken by non-const reference
    // and must outlive this vector.
    std::vector<char*> environment;
    for (std::string& e : c.environment) environment.push_back(e.data());
    environment.push_back(nullptr);
    // A null setting stands for an unset one and is passed as an empty word, which must read as
    // Auto.
    EXPECT_EQ(decideGraphicsMethod(graphicsFormOf(c.setting ? c.setting : ""), c.replies, c.tmux,
                                   environment.data()),
              c.want)
        << c.name;
  }
}

// The whole choice, with the terminal stood in for: what it is asked, and what comes of its answer.
TEST(GraphicsChoice, TheTerminalIsAskedOnceUnlessTheFormIsNamed) {
  const TerminalReplies none, attributes{true, false, false}, sixel{true, true, false};
  struct Case {
    const char* name;
    const char* setting;
    TerminalReplies replies;
    std::vector<std::string> environment;
    bool asked;
    // The second value tells whether tmux was found; it is true even where tmux could not be asked
    // and the method falls to Symbols.
    GraphicsChoice want;
  } cases[] = {
      {"sixel told", nullptr, sixel, {"TERM=xterm"}, true, {GraphicsMethod::Sixel, false}},
      {"answered without pictures",
       "auto",
       attributes,
       {"TERM=xterm-kitty"},
       true,
       {GraphicsMethod::Symbols, false}},
      {"no answer: the environment",
       "auto",
       none,
       {"TERM=xterm-kitty"},
       true,
       {GraphicsMethod::Kitty, false}},
      {"named form", "symbols", sixel, {"TERM=xterm"}, false, {GraphicsMethod::Symbols, false}},
      // no tmux server to be found: it passes nothing, so the terminal is not asked
      {"tmux that cannot be asked",
       nullptr,
       sixel,
       {"TMUX=/nonexistent/drawbank-test,1,0", "PATH=/nonexistent"},
       false,
       {GraphicsMethod::Symbols, true}},
  };
  for (Case& c : cases) {
    std::vector<char*> environment;
    for (std::string& e : c.environment) environment.push_back(e.data());
    environment.push_back(nullptr);
    std::vector<std::string> queries;
    const GraphicsChoice got = chooseGraphics(graphicsFormOf(c.setting ? c.setting : ""), environment.data(),
                                              [&](std::string_view query, int ms) {
                                                // Copied into a string, since the view need not stay
                                                // valid after the call.
                                                queries.emplace_back(query);
                                                EXPECT_EQ(ms, kQueryMs) << c.name;
                                                return c.replies;
                                              });
    EXPECT_EQ(got.method, c.want.method) << c.name;
    EXPECT_EQ(got.tmux, c.want.tmux) << c.name;
    // Comparing the whole list catches a second query as well as a wrong one; a case that must not
    // ask expects an empty list.
    EXPECT_EQ(queries, c.asked ? std::vector<std::string>{graphicsQuery(false)} : std::vector<std::string>{})
        << c.name;
  }
  // Without a way to ask, the environment alone.
  std::string term = "TERM=xterm-kitty";
  char* environment[] = {term.data(), nullptr};
  EXPECT_EQ(chooseGraphics(GraphicsForm::Auto, environment, {}).method, GraphicsMethod::Kitty);
}

TEST(GraphicsChoice, EachFormHasOneWordBothWays) {
  for (GraphicsForm form :
       {GraphicsForm::Auto, GraphicsForm::Sixel, GraphicsForm::Kitty, GraphicsForm::Symbols}) {
    const std::string_view word = graphicsFormWord(form);
    EXPECT_FALSE(word.empty());
    // An empty optional equals no form, so this also fails when the word is not recognised.
    EXPECT_EQ(graphicsFormNamed(word), form) << word;
    EXPECT_EQ(graphicsFormOf(word), form) << word;
  }
  EXPECT_EQ(graphicsFormWord(GraphicsForm::Sixel), "sixel");
  // Words that name no form: the terminal's own choice, as unset.
  for (const char* word : {"", "Sixel", "pixels", "sixel ", "symbol"}) {
    // Matching is exact: a capital, a trailing space or a missing last letter is enough to name no
    // form.
    EXPECT_FALSE(graphicsFormNamed(word).has_value()) << word;
    EXPECT_EQ(graphicsFormOf(word), GraphicsForm::Auto) << word;
  }
}

TEST(GraphicsChoice, QuestionsAndPicturesPassThroughTmuxWhole) {
  EXPECT_EQ(throughTmux("\033[c"), "\033Ptmux;\033\033[c\033\\");
  EXPECT_EQ(throughTmux("a\033_Gq\033\\"), "\033Ptmux;a\033\033_Gq\033\033\\\033\\");
  const std::string outside = graphicsQuery(false);
  EXPECT_NE(outside.find("\033_Gi=31,"), std::string::npos);
  EXPECT_EQ(outside.substr(outside.size() - 3), "\033[c");  // answered last, by every terminal
  const std::string inside = graphicsQuery(true);
  EXPECT_EQ(inside.rfind("\033Ptmux;", 0), 0u);
  // The search would also find the sequence with its ESC doubled, so the wrapped form is ruled out
  // as well.
  EXPECT_EQ(inside.find("\033[c"), std::string::npos);  // tmux would answer it itself
}

// The answer is a word and a number, read independently: on, all and 1 let sequences pass, while
// "yes 5" does not but still yields 5. A missing number gives 0, and 99999999 is held to 2000.
TEST(GraphicsChoice, WhatTmuxTellsOfItself) {
  struct Case {
    const char* answer;
    bool passes;
    int escapeMs;
  } cases[] = {
      {"on 500", true, 500}, {"all 0", true, 0},          {"off 10", false, 10},
      {"", false, 0},        {"1 500", true, 500},        {"0 500", false, 500},
      {"on", true, 0},       {"on 99999999", true, 2000}, {"yes 5", false, 5},
  };
  for (const Case& c : cases) {
    const TmuxPassage t = tmuxPassageFrom(c.answer);
    EXPECT_EQ(t.passes, c.passes) << c.answer;
    EXPECT_EQ(t.escapeMs, c.escapeMs) << c.answer;
  }
}

TEST(GraphicsChoice, InsideTmuxByItsVariable) {
  // `near` begins with the same four letters, so the name must be matched up to its equals sign.
  std::string tmux = "TMUX=/tmp/tmux-0/default,1,0", term = "TERM=screen", near = "TMUXX=1";
  // TMUX stands second here, so looking at the first entry alone would miss it.
  char* inside[] = {term.data(), tmux.data(), nullptr};
  char* outside[] = {term.data(), near.data(), nullptr};
  EXPECT_TRUE(insideTmux(inside));
  EXPECT_FALSE(insideTmux(outside));
  EXPECT_FALSE(insideTmux(nullptr));
}

}  // namespace
}  // namespace drawbank
