// Whole runs of numpick: the input chooses the display mode, the draw table (draws made from
// a seed, or the draw file's bytes as they are), a disk fault, and then the keys, one byte
// each, typed until they run out. Through every feature the run keeps these: the draw file
// only ever gains whole draw lines (or is emptied), never holds more than 1000 draws, and a
// confirmed draw is in it before the next question; the cursor stays in the grid; no file is
// left open; and the run ends in the end sequence, at the hand-over to vidsel, or when the
// keys run out. The error screen comes only from a draw file that does not load or a disk
// fault, never from the values a loaded file holds.
//
// The input: byte 0, the display mode (its value modulo 4); byte 1, bit 0: the draw file's
// bytes follow instead of a made table, bit 1: a write fails at the byte that byte 2 names
// (times 11), bit 2: the disk is full that many bytes later, bit 3: two-digit years name 1950
// to 2049; bytes 3 and 4: the number of draws (modulo 1001), or the file's length; byte 5:
// the seed of the made draws (odd: any field from -9 to 99) and of the clock. The keys
// follow; a line feed is Enter, a zero byte a cursor or function key.
#include <array>
#include <optional>
#include <string>

#include "core/value.h"
#include "draws/draw_table.h"
#include "fuzz_support.h"

using namespace drawbank;

namespace {

constexpr size_t kHeader = 6;
constexpr size_t kMaxKeys = 3000;
constexpr size_t kLine = 33;  // a draw line: 31 characters and CR LF
// A budget of at most two characters: at most 99 sets, so that a run stays short.
constexpr std::string_view kBudgetPrompt = "How much money do you wish to spend  $";
constexpr size_t kBudgetCharacters = 2;

uint32_t nextRandom(uint32_t& state) {
  state ^= state << 13;
  state ^= state >> 17;
  state ^= state << 5;
  return state;
}

int between(uint32_t& state, int low, int high) {
  return low + static_cast<int>(nextRandom(state) % static_cast<uint32_t>(high - low + 1));
}

// Draws as the entry writes them, or (odd seed) with any value that fits a field.
std::string madeDrawFile(int draws, uint8_t seed) {
  uint32_t state = 0x9e3779b9u ^ (static_cast<uint32_t>(seed) * 0x01000193u) ^ static_cast<uint32_t>(draws);
  const bool anyValue = seed & 1;
  std::string file;
  for (int d = 0; d < draws; ++d) {
    std::array<int, 10> f{};
    if (anyValue) {
      for (int& v : f) v = between(state, -9, 99);
    } else {
      f[0] = between(state, 1, 12);
      f[1] = between(state, 1, 31);
      f[2] = between(state, 0, 99);
      uint64_t taken = 0;
      for (size_t k = 3; k < 10; ++k) {
        int n;
        do n = between(state, 1, 49);
        while (taken & (uint64_t{1} << n));
        taken |= uint64_t{1} << n;
        f[k] = n;
      }
    }
    char line[kLine + 1];
    std::snprintf(line, sizeof line, " %2d %2d %2d %2d %2d %2d %2d %2d %2d %2d \r\n", f[0], f[1], f[2], f[3],
                  f[4], f[5], f[6], f[7], f[8], f[9]);
    file += line;
  }
  return file;
}

// The fields of a draw line as the entry writes it; nothing when it is not one.
std::optional<std::array<int, 10>> drawLine(std::string_view line) {
  if (line.size() != kLine || line.substr(31) != "\r\n") return std::nullopt;
  std::array<int, 10> f{};
  for (size_t k = 0; k < 10; ++k) {
    if (line[3 * k] != ' ') return std::nullopt;
    const char a = line[3 * k + 1], b = line[3 * k + 2];
    if (b < '0' || b > '9') return std::nullopt;
    if (a == ' ') {
      f[k] = b - '0';
    } else if (a == '-') {
      f[k] = -(b - '0');
    } else if (a >= '0' && a <= '9') {
      f[k] = (a - '0') * 10 + (b - '0');
    } else {
      return std::nullopt;
    }
  }
  if (line[30] != ' ') return std::nullopt;
  constexpr std::array<int, 10> low = {1, 1, -9, 1, 1, 1, 1, 1, 1, 1};
  constexpr std::array<int, 10> high = {12, 31, 99, 49, 49, 49, 49, 49, 49, 49};
  for (size_t k = 0; k < 10; ++k)
    if (f[k] < low[k] || f[k] > high[k]) return std::nullopt;
  return f;
}

// The keys of the input, with the properties looked at before each one is handed out.
class SessionKeyboard : public Keyboard {
 public:
  SessionKeyboard(std::string_view keys, testing::MemoryFiles& dir, int drawsAtStart)
      : keys_(keys), dir_(dir), drawsAtStart_(drawsAtStart), file_(dir.read(std::string(kDrawFile))) {}

  const Screen* screen = nullptr;
  const Numpick* state = nullptr;

  int next() override {
    for (;;) {
      checkScreen();
      // The program reads lines and waits for the space bar: only after Enter or a blank
      // can it have gone on and written.
      if (last_ == key::Enter || last_ == key::Space) checkDrawFile();
      if (at_ == keys_.size() || taken_ == kMaxKeys) throw ProgramStop("no more keys");
      const unsigned char byte = static_cast<unsigned char>(keys_[at_++]);
      const int k = byte == '\n' ? key::Enter : byte == 0 ? key::Special : byte;
      if (budgetFull(k)) continue;
      ++taken_;
      last_ = k;
      return k;
    }
  }

  // Draws in the file now, as the next load counts them.
  int drawsOnFile() const { return (emptied_ ? 0 : drawsAtStart_) + appended_; }

 private:
  bool budgetFull(int k) const {
    if (k == key::Enter || k == key::Backspace || k == key::Delete) return false;
    const std::string row = screen->rowText(screen->cursorRow());
    if (row.rfind(kBudgetPrompt, 0) != 0) return false;
    return static_cast<size_t>(screen->cursorColumn()) > kBudgetPrompt.size() + kBudgetCharacters;
  }

  void checkScreen() const {
    FUZZ_CHECK(screen->cursorRow() >= 1 && screen->cursorRow() <= screen->rows());
    FUZZ_CHECK(screen->cursorColumn() >= 1 && screen->cursorColumn() <= Screen::kColumns + 1);
    if (screen->graphics())
      FUZZ_CHECK(screen->pixels().size() ==
                 static_cast<size_t>(screen->mode().width * screen->mode().height));
  }

  // The file as last seen, then whole draw lines; or emptied, then whole draw lines.
  void checkDrawFile() {
    std::string now = dir_.read(std::string(kDrawFile));
    if (now != file_) {
      size_t from = 0;
      if (now.compare(0, file_.size(), file_) == 0 && now.size() >= file_.size()) {
        from = file_.size();
      } else {
        FUZZ_CHECK(lineStarts(now));  // emptied since, then new lines only
        emptied_ = true;
        appended_ = 0;
      }
      FUZZ_CHECK((now.size() - from) % kLine == 0);
      for (size_t at = from; at < now.size(); at += kLine) {
        FUZZ_CHECK(drawLine(std::string_view(now).substr(at, kLine)).has_value());
        ++appended_;
      }
      file_ = std::move(now);
    }
    FUZZ_CHECK(drawsOnFile() <= DrawTable::kCapacity);
    // A draw stored (or the table loaded) since the last look: by now, before the next
    // question, the last stored draw is the file's last line.
    const DrawRecord& last = state->draws.last.fields;
    if (last != lastSeen_) {
      lastSeen_ = last;
      const float* shown = last.data();  // in file order
      if (file_.empty()) {
        for (size_t k = 0; k < 10; ++k) FUZZ_CHECK(shown[k] == 0.0f);  // the empty draw
      } else if (std::optional<std::array<int, 10>> line =
                     drawLine(std::string_view(file_).substr(file_.size() - std::min(file_.size(), kLine)))) {
        for (size_t k = 0; k < 10; ++k)
          if (k != static_cast<size_t>(Year - 1))
            FUZZ_CHECK((*line)[k] == static_cast<int>(roundField(shown[k])));
      }
    }
  }

  // Whole draw lines from the start (what is left of a file that was emptied and written anew).
  bool lineStarts(const std::string& now) const {
    if (now.size() % kLine != 0) return false;
    for (size_t at = 0; at < now.size(); at += kLine)
      if (!drawLine(std::string_view(now).substr(at, kLine))) return false;
    return true;
  }

  std::string_view keys_;
  size_t at_ = 0;
  size_t taken_ = 0;
  int last_ = key::Enter;  // the start-up has run before the first key
  testing::MemoryFiles& dir_;
  int drawsAtStart_;
  std::string file_;
  bool emptied_ = false;
  DrawRecord lastSeen_{};
  int appended_ = 0;
};

bool showsEndSequence(const Screen& screen) {
  for (int r = 1; r <= screen.rows(); ++r)
    if (screen.rowText(r).rfind("Thanks for using Drawbank Package Version 5.01b", 0) == 0) return true;
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < kHeader) return 0;
  fuzz::Rig& rig = fuzz::rig();
  testing::TestMachine& d = rig.devices;
  const std::string_view input = fuzz::asText(data, size);

  const int mode = data[0] % 4;
  const bool rawFile = data[1] & 1;
  const bool failingByte = data[1] & 2;
  const bool diskFull = data[1] & 4;
  const int count = (data[3] << 8 | data[4]);
  const uint8_t seed = data[5];
  std::string_view keys = input.substr(kHeader);
  std::string file;
  if (rawFile) {
    const size_t length = std::min(static_cast<size_t>(count), keys.size());
    file = keys.substr(0, length);
    keys.remove_prefix(length);
  } else {
    file = madeDrawFile(count % (DrawTable::kCapacity + 1), seed);
  }

  static constexpr const char* kModes[] = {" 0 \r\n", " 1 \r\n", " 2 \r\n", " 3 \r\n"};
  d.dir.room = -1;
  d.dir.failAtByte = -1;
  rig.write("vidsel.dat", kModes[mode]);
  rig.write("numbers2.dat", file);
  d.printer.bytes.clear();
  d.printer.writes = 0;
  d.launcher.started.clear();
  d.clock.hundredths = 360000 + 97L * seed;

  // The draws the file holds, by the load itself; nothing when it does not load.
  std::optional<int> drawsAtStart;
  if (!rawFile) {
    drawsAtStart = count % (DrawTable::kCapacity + 1);
  } else {
    auto probe = rig.machine("");
    auto table = std::make_unique<DrawTable>();
    try {
      loadDrawTable(*probe, *table);
      drawsAtStart = table->count;
    } catch (const RuntimeFailure&) {
    }
  }

  const long long offset = 11LL * data[2];
  if (failingByte) d.dir.failAtByte = offset;
  if (diskFull) d.dir.room = static_cast<long long>(file.size() + 5) + offset;
  const bool fault = failingByte || diskFull;

  SessionKeyboard keyboard(keys, d.dir, drawsAtStart.value_or(0));
  Machine m(keyboard, d.display, d.printer, d.clock, d.launcher, d.dir);
  m.screen.keepTranscript(false);
  if (data[1] & 8) m.settings.years.first = 1950;
  keyboard.screen = &m.screen;
  auto state = std::make_unique<Numpick>();
  keyboard.state = state.get();

  int status = -1;
  bool keysRanOut = false;
  std::string failure, handedOverTo;
  try {
    status = runNumpick(m, *state, &failure);
  } catch (const ProgramStop&) {
    keysRanOut = true;
  } catch (const ProgramHandover& h) {
    handedOverTo = h.name;
  }
  d.dir.room = -1;
  d.dir.failAtByte = -1;

  FUZZ_CHECK(d.dir.openNow() == 0);
  FUZZ_CHECK(keysRanOut || status == 0 || status == 1 || handedOverTo == "vidsel");
  if (status == 0 || status == 1) FUZZ_CHECK(showsEndSequence(m.screen));
  if (!drawsAtStart) FUZZ_CHECK(status != 0 && handedOverTo.empty());
  if (status == 1 && drawsAtStart && !fault) {
    std::fprintf(stderr, "error screen: %s\n", failure.c_str());
    FUZZ_CHECK(status != 1);
  }
  // What the run left loads, and holds the draws that the keyboard counted.
  if (drawsAtStart) {
    auto after = rig.machine("");
    auto table = std::make_unique<DrawTable>();
    bool loads = true;
    try {
      loadDrawTable(*after, *table);
    } catch (const RuntimeFailure&) {
      loads = false;
    }
    FUZZ_CHECK(loads);
    FUZZ_CHECK(table->count == keyboard.drawsOnFile());
  }
  return 0;
}
