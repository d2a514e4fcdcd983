/*
 * Supplies the scripted devices behind the in-memory machine, and a real temporary folder for
 * tests that need the disk. Keys are consumed in order while printer and launcher record what
 * reaches them, and exceptions stand for faults and for the end of the script.
 */
#include "testing/test_machine.h"

#include <unistd.h>

#include <fstream>
#include <random>
#include <sstream>

#include "core/failure.h"

namespace drawbank::testing {

int ScriptedKeyboard::next() {
  // Runs before the check for an empty queue, so an action may itself supply the key that is about
  // to be taken.
  if (auto action = actions.find(taken); action != actions.end()) action->second();
  if (keys.empty()) throw ProgramStop("no more scripted keys");
  int k = keys.front();
  keys.pop_front();
  ++taken;
  return k;
}

void ScriptedKeyboard::type(std::string_view text) {
  // The cast keeps bytes from 128 up positive where char is signed.
  for (char c : text) keys.push_back(c == '\n' ? key::Enter : static_cast<unsigned char>(c));
}

void MemoryPrinter::write(std::string_view b) {
  ++writes;
  // With failAtWrite 3, writes 1 and 2 are kept; the third and all later ones throw without adding
  // bytes.
  if (failAtWrite > 0 && writes >= failAtWrite) throw RuntimeFailure("printer not ready");
  bytes.append(b);
  if (afterWrite) afterWrite();
}

void MemoryPrinter::handOn() {
  // Fails only when bytes are waiting: with 50 collected and 30 handed on, the last 20 are
  // dropped.
  if (failAtHandOn && bytes.size() > handedOn) {
    bytes.resize(handedOn);
    throw RuntimeFailure("printer not ready");
  }
  handedOn = bytes.size();
}

void RecordingLauncher::start(const std::string& name) {
  for (const std::string& gone : missing)
    if (gone == name) throw RuntimeFailure("cannot start " + name);
  started.push_back(name);
  // A start never returns normally; a missing name throws before it is recorded.
  throw ProgramHandover{name};
}

TempDir::TempDir() {
  static std::mt19937_64 rng(std::random_device{}());
  for (;;) {
    path_ = std::filesystem::temp_directory_path() /
            ("drawbank-test-" + std::to_string(::getpid()) + "-" + std::to_string(rng() % 1000000000));
    // False means the name was already taken, so another number is drawn.
    if (std::filesystem::create_directory(path_)) break;
  }
}

TempDir::~TempDir() {
  std::error_code ec;
  // The error code form keeps a failed removal from throwing out of the destructor.
  std::filesystem::remove_all(path_, ec);
}

void TempDir::write(const std::string& name, std::string_view bytes) const {
  std::ofstream out(path_ / name, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string TempDir::read(const std::string& name) const {
  std::ifstream in(path_ / name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

bool TempDir::exists(const std::string& name) const { return std::filesystem::exists(path_ / name); }

// The machine is declared last in the struct, so the devices passed here are already built.
TestMachine::TestMachine() : machine(keyboard, display, printer, clock, launcher, dir) {
  machine.screen.keepTranscript(true);
}

std::string TestMachine::row(int r) const {
  std::string text = machine.screen.rowText(r);
  size_t end = text.find_last_not_of(' ');
  return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

std::string TestMachine::grid() const {
  std::string out;
  for (int r = 1; r <= machine.screen.rows(); ++r) {
    if (r > 1) out += '\n';
    out += row(r);
  }
  return out;
}

}  // namespace drawbank::testing
