// Any sequence of printing (texts of any bytes, line ends, pages ended by a form feed, waits
// for a key, blocks larger than the printer's buffer) through the printer channel into the
// real printer port. A file printer holds every byte printed, in order; after each wait for a
// key or page's end it holds exactly what was printed so far, and in between a beginning of
// it. A spooler command gets the same bytes without the line end after each job's form feed.
#include <csignal>
#include <filesystem>
#include <fstream>

#include "core/printer.h"
#include "fuzz_support.h"
#include "terminal/file_printer_port.h"

using namespace drawbank;

namespace {

// What the printer must have received: every byte, and a spooler's view of the same.
struct Reference : PrinterPort {
  void write(std::string_view bytes) override {
    exact.append(bytes);
    spooled.append(bytes);
  }
  void flush() override {}
  void close(std::string_view lineEnd) override {
    exact.append(lineEnd);
    ++jobs;
  }
  std::string exact, spooled;
  int jobs = 0;
};

std::string contents(const std::filesystem::path& p) {
  std::error_code error;
  auto size = std::filesystem::file_size(p, error);
  if (error) return "";
  std::string bytes(static_cast<size_t>(size), '\0');
  std::ifstream in(p, std::ios::binary);
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  bytes.resize(static_cast<size_t>(in.gcount()));
  return bytes;
}

// The file's size, to read it only when it has grown.
uintmax_t sizeOf(const std::filesystem::path& p) {
  std::error_code error;
  auto size = std::filesystem::file_size(p, error);
  return error ? 0 : size;
}

// Printed bytes enough for several of the printer's buffers; more only slows the run.
constexpr size_t kEnough = 300000;

bool startsWith(const std::string& text, const std::string& start) {
  return text.compare(0, start.size(), start) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  std::signal(SIGPIPE, SIG_IGN);
  static const testing::TempDir folder;  // one for the whole run
  const std::filesystem::path out = folder.path() / "printer.prn";
  std::filesystem::remove(out);
  // One input in sixteen feeds a command, which costs a process for each page.
  const bool spooler = data[0] % 16 == 0;
  const std::string destination = spooler ? "|cat >> '" + out.string() + "'" : out.string();
  Reference reference;
  PrinterChannel expected(reference);
  {
    FilePrinterPort port(destination);
    PrinterChannel printer(port);
    int pages = 0;
    uintmax_t checkedSize = 0;
    for (size_t i = 1; i < size;) {
      const uint8_t op = data[i++];
      switch (op % 8) {
        case 0:
        case 1:
        case 2:
        case 3: {
          size_t n = std::min(size - i, static_cast<size_t>(op / 8 + 1));
          std::string_view text(reinterpret_cast<const char*>(data + i), n);
          i += n;
          printer.write(text);
          expected.write(text);
          break;
        }
        case 4:
          printer.lineEnd();
          expected.lineEnd();
          break;
        case 5:  // a wait for a key
          port.flush();
          if (!spooler) FUZZ_CHECK(contents(out) == reference.exact);
          break;
        case 6:
          if (spooler && pages >= 4) break;
          ++pages;
          for (Channel* c : {static_cast<Channel*>(&printer), static_cast<Channel*>(&expected)}) {
            if (c->column() != 0) c->lineEnd();
            c->write("\f");
            c->lineEnd();
          }
          if (!spooler) FUZZ_CHECK(contents(out) == reference.exact);
          break;
        case 7: {  // past the printer's buffer, up to a few of them an input
          if (reference.exact.size() > kEnough) break;
          std::string block(static_cast<size_t>(op / 8 + 1) * 2048, static_cast<char>('A' + op % 26));
          printer.write(block);
          expected.write(block);
          break;
        }
      }
      if (!spooler && sizeOf(out) != checkedSize) {
        std::string now = contents(out);
        FUZZ_CHECK(startsWith(reference.exact, now));
        checkedSize = now.size();
      }
    }
    // A spooler's job that was never ended is withdrawn: end the last one.
    if (spooler) {
      for (Channel* c : {static_cast<Channel*>(&printer), static_cast<Channel*>(&expected)}) {
        if (c->column() != 0) c->lineEnd();
        c->write("\f");
        c->lineEnd();
      }
    }
  }
  FUZZ_CHECK(contents(out) == (spooler ? reference.spooled : reference.exact));
  return 0;
}
