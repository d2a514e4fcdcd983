#include "terminal/file_printer_port.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <string>

#include "core/failure.h"
#include "testing/test_machine.h"

namespace drawbank {
namespace {

using testing::TempDir;

// The programs ignore SIGPIPE (the terminal session does it); so does this test.
struct IgnoreBrokenPipes {
  IgnoreBrokenPipes() { old = std::signal(SIGPIPE, SIG_IGN); }
  ~IgnoreBrokenPipes() { std::signal(SIGPIPE, old); }
  void (*old)(int);
};

void printPage(PrinterPort& port, std::string_view line) {
  port.write(line);
  port.write("\r\n");
  port.flush();
  port.write("\f");
  port.write("\r\n");
  port.flush();
  port.close();
}

TEST(FilePrinterPort, AFileIsCreatedAtTheFirstWriteAndAppendedTo) {
  TempDir dir;
  std::string path = (dir.path() / "out.prn").string();
  FilePrinterPort port(path);
  EXPECT_FALSE(dir.exists("out.prn")) << "opened before anything was printed";
  port.write("A");
  EXPECT_TRUE(dir.exists("out.prn"));
  port.write("B\r\n");
  port.flush();
  EXPECT_EQ(dir.read("out.prn"), "AB\r\n") << "a line end must reach the file";
  port.write("\f\r\n");
  port.flush();
  port.close();
  printPage(port, "second page");
  EXPECT_EQ(dir.read("out.prn"), "AB\r\n\f\r\nsecond page\r\n\f\r\n");
}

TEST(FilePrinterPort, AnExistingFileKeepsItsContents) {
  TempDir dir;
  dir.write("out.prn", "old job\r\n");
  {
    FilePrinterPort port((dir.path() / "out.prn").string());
    printPage(port, "new");
  }
  EXPECT_EQ(dir.read("out.prn"), "old job\r\nnew\r\n\f\r\n");
}

TEST(FilePrinterPort, ADestinationThatCannotBeOpenedFailsAtTheFirstWrite) {
  TempDir dir;
  const std::string cases[] = {
      (dir.path() / "no-such-folder" / "out.prn").string(),
      dir.path().string(),  // a folder
  };
  for (const std::string& destination : cases) {
    FilePrinterPort port(destination);
    EXPECT_THROW(port.write("x"), RuntimeFailure) << destination;
  }
}

TEST(FilePrinterPort, ACommandGetsEachPageAsAJobOfItsOwn) {
  TempDir dir;
  std::string log = (dir.path() / "jobs").string();
  // Each run of the command appends its input and a job mark.
  FilePrinterPort port("|cat >> '" + log + "'; echo '<job>' >> '" + log + "'");
  printPage(port, "page one");
  EXPECT_EQ(dir.read("jobs"), "page one\r\n\f\r\n<job>\n") << "close must wait for the command";
  printPage(port, "page two");
  EXPECT_EQ(dir.read("jobs"), "page one\r\n\f\r\n<job>\npage two\r\n\f\r\n<job>\n");
}

TEST(FilePrinterPort, AFailingCommandIsARuntimeFailure) {
  IgnoreBrokenPipes ignore;
  FilePrinterPort port("|exit 3");
  EXPECT_THROW(printPage(port, "lost"), RuntimeFailure);
}

TEST(FilePrinterPort, ACommandThatStopsReadingIsAFailedWriteNotACrash) {
  IgnoreBrokenPipes ignore;
  FilePrinterPort port("|head -c 1 > /dev/null");
  std::string line(1000, 'x');
  EXPECT_THROW(
      {
        for (int i = 0; i < 10000; ++i) {
          port.write(line);
          port.flush();
        }
      },
      RuntimeFailure);
}

TEST(FilePrinterPort, ACommandThatEndsBeforeTheWholeJobIsAFailure) {
  IgnoreBrokenPipes ignore;
  // The page fits in the pipe, so every write succeeds; the command takes one byte and ends
  // with status 0 all the same.
  FilePrinterPort port("|head -c 1 > /dev/null");
  EXPECT_THROW(printPage(port, std::string(2000, 'x')), RuntimeFailure);
  // A command that reads everything is a printed job.
  FilePrinterPort all("|cat > /dev/null");
  EXPECT_NO_THROW(printPage(all, std::string(2000, 'x')));
}

TEST(FilePrinterPort, TheDestinationComesFromTheEnvironment) {
  const char* saved = std::getenv("NUMPICK_PRINTER");
  std::string keep = saved ? saved : "";
  unsetenv("NUMPICK_PRINTER");
  EXPECT_EQ(FilePrinterPort::destinationFromEnvironment(), "numpick.prn");
  setenv("NUMPICK_PRINTER", "", 1);
  EXPECT_EQ(FilePrinterPort::destinationFromEnvironment(), "numpick.prn");
  setenv("NUMPICK_PRINTER", "|lp -d office", 1);
  EXPECT_EQ(FilePrinterPort::destinationFromEnvironment(), "|lp -d office");
  if (saved)
    setenv("NUMPICK_PRINTER", keep.c_str(), 1);
  else
    unsetenv("NUMPICK_PRINTER");
}

}  // namespace
}  // namespace drawbank
