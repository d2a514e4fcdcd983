#include "terminal/png_snapshot.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <png.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/print.h"
#include "core/screen.h"
#include "terminal/screen_palette.h"
#include "testing/test_machine.h"

namespace drawbank {
namespace {

namespace fs = std::filesystem;

struct ReadBack {
  png_uint_32 width = 0, height = 0;
  int bitDepth = 0, colourType = 0, paletteEntries = 0;
  std::vector<png_byte> rgb;
  Rgb at(int x, int y) const {
    const png_byte* p = &rgb[(static_cast<size_t>(y) * width + static_cast<size_t>(x)) * 3];
    return {p[0], p[1], p[2]};
  }
};

ReadBack readPng(const fs::path& file) {
  ReadBack r;
  std::FILE* in = std::fopen(file.c_str(), "rb");
  EXPECT_NE(in, nullptr) << file;
  if (in == nullptr) return r;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    ADD_FAILURE() << "cannot read " << file;
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(in);
    return r;
  }
  png_init_io(png, in);
  png_read_info(png, info);
  r.width = png_get_image_width(png, info);
  r.height = png_get_image_height(png, info);
  r.bitDepth = png_get_bit_depth(png, info);
  r.colourType = png_get_color_type(png, info);
  png_colorp palette = nullptr;
  png_get_PLTE(png, info, &palette, &r.paletteEntries);
  png_set_palette_to_rgb(png);
  png_set_packing(png);
  png_read_update_info(png, info);
  r.rgb.resize(static_cast<size_t>(r.width) * r.height * 3);
  std::vector<png_bytep> rows;
  for (png_uint_32 y = 0; y < r.height; ++y) rows.push_back(&r.rgb[static_cast<size_t>(y) * r.width * 3]);
  png_read_image(png, rows.data());
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(in);
  return r;
}

bool same(Rgb a, Rgb b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

TEST(PngSnapshot, IndexedPictureOfTheModesSizeAndPalette) {
  struct Case {
    int mode;
    png_uint_32 width, height;
    int bitDepth, paletteEntries;
  } cases[] = {{12, 640, 480, 4, 16}, {9, 640, 350, 4, 16}, {2, 640, 200, 1, 2}};
  for (const Case& c : cases) {
    testing::TempDir dir;
    Screen s;
    s.enterMode(static_cast<float>(c.mode));
    const int colours[] = {1, 8, 9, 10, 11, 12, 15, 7};
    for (int i = 0; i < 8; ++i)
      s.plotLine(static_cast<float>(96 + i), 0, static_cast<float>(96 + i), 150,
                 static_cast<float>(colours[i]));
    s.plotLine(639, 199, 639, 199, 12);
    s.moveCursor(3, 4);
    print(s, {"Chart"});
    writeScreenPng(s, dir.path() / "picture.png");
    ReadBack r = readPng(dir.path() / "picture.png");
    ASSERT_EQ(r.width, c.width) << "mode " << c.mode;
    ASSERT_EQ(r.height, c.height) << "mode " << c.mode;
    EXPECT_EQ(r.colourType, PNG_COLOR_TYPE_PALETTE);
    EXPECT_EQ(r.bitDepth, c.bitDepth);
    EXPECT_EQ(r.paletteEntries, c.paletteEntries);
    int wrong = 0;
    for (int y = 0; y < static_cast<int>(c.height); ++y)
      for (int x = 0; x < 640; ++x)
        if (!same(r.at(x, y), paletteColour(s.mode(), s.pixel(x, y)))) ++wrong;
    EXPECT_EQ(wrong, 0) << "mode " << c.mode;
    // A few colours by name: blue, dark grey, light red, and white in the 2-colour mode.
    if (c.mode != 2) {
      EXPECT_TRUE(same(r.at(96, 10), {0x00, 0x00, 0xAA}));
      EXPECT_TRUE(same(r.at(97, 10), {0x55, 0x55, 0x55}));
      EXPECT_TRUE(same(r.at(101, 10), {0xFF, 0x55, 0x55}));
    } else {
      EXPECT_TRUE(same(r.at(97, 10), {0xFF, 0xFF, 0xFF}));
    }
    EXPECT_TRUE(same(r.at(95, 10), {0, 0, 0}));
    EXPECT_FALSE(fs::exists(dir.path() / "picture.png.part"));
  }
}

TEST(PngSnapshot, ReadyAheadForAnyModeTheBytesStayTheSame) {
  for (int mode : {12, 9, 2}) {
    Screen s;
    s.enterMode(static_cast<float>(mode));
    s.plotLine(20, 10, 300, 150, 3);
    s.moveCursor(2, 2);
    print(s, {"Frequency"});
    std::string fresh;
    std::thread([&] { fresh = screenPng(s); }).join();  // nothing made ready in a new thread
    for (int ahead : {12, 9, 2}) {
      std::thread([&] {
        preparePng(*findMode(ahead));
        EXPECT_EQ(screenPng(s), fresh) << "mode " << mode << " after mode " << ahead << " was made ready";
      }).join();
    }
    EXPECT_EQ(screenPng(s), fresh) << "mode " << mode;
  }
}

TEST(SnapshotFolder, OnePicturePerChangedScreenNumberedAfterEarlierOnes) {
  testing::TempDir dir;
  dir.write("screen-0007.png", "an earlier picture");
  dir.write("screen-12.png", "not one of ours");
  SnapshotFolder folder(dir.path());
  Screen s;
  folder.take(s);  // the text screen makes no picture
  s.enterMode(9);
  s.plotLine(0, 0, 10, 0, 10);
  folder.take(s);
  folder.take(s);  // the same screen again: a redraw of the terminal
  s.plotLine(0, 5, 10, 5, 11);
  folder.take(s);
  EXPECT_TRUE(folder.fault().empty()) << folder.fault();
  EXPECT_EQ(dir.read("screen-0007.png"), "an earlier picture");
  ASSERT_TRUE(fs::exists(dir.path() / "screen-0008.png"));
  ASSERT_TRUE(fs::exists(dir.path() / "screen-0009.png"));
  EXPECT_FALSE(fs::exists(dir.path() / "screen-0010.png"));
  EXPECT_TRUE(same(readPng(dir.path() / "screen-0008.png").at(0, 5), {0, 0, 0}));
  EXPECT_TRUE(same(readPng(dir.path() / "screen-0009.png").at(0, 5), {0x55, 0xFF, 0xFF}));
}

TEST(SnapshotFolder, PlantedLinksAreNeverWrittenThrough) {
  testing::TempDir dir;
  dir.write("victim", "precious");
  fs::create_symlink(dir.path() / "victim", dir.path() / "screen-0001.png.part");
  fs::create_symlink(dir.path() / "victim", dir.path() / "screen-0001.png.XXXXXX");
  SnapshotFolder folder(dir.path());
  Screen s;
  s.enterMode(2);
  s.plotLine(0, 0, 10, 0, 1);
  folder.take(s);
  EXPECT_TRUE(folder.fault().empty()) << folder.fault();
  EXPECT_EQ(dir.read("victim"), "precious");
  const fs::path picture = dir.path() / "screen-0001.png";
  ASSERT_TRUE(fs::is_regular_file(fs::symlink_status(picture)));
  EXPECT_TRUE(same(readPng(picture).at(5, 0), {0xFF, 0xFF, 0xFF}));
  int entries = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.path())) ++entries;
  EXPECT_EQ(entries, 4);  // the victim, the two links and the picture: no half picture left
}

// What a named picture does to what the name stands for: a regular file or a new name is
// replaced whole; a FIFO, a descriptor path, a device and a link are written into and stay.
TEST(NamedPicture, OnlyARegularFileOrANewNameIsReplaced) {
  testing::TempDir dir;
  Screen s;
  s.enterMode(2);
  s.plotLine(0, 0, 10, 0, 1);
  const std::string png = screenPng(s);
  auto inode = [](const fs::path& p) {
    struct stat st {};
    return lstat(p.c_str(), &st) == 0 ? st.st_ino : 0;
  };

  // A regular file: a new file in its place.
  dir.write("old.png", "an older picture, longer than the new one would be if it were only written into");
  const auto before = inode(dir.path() / "old.png");
  writeScreenPngNamed(s, dir.path() / "old.png");
  EXPECT_EQ(dir.read("old.png"), png);
  EXPECT_NE(inode(dir.path() / "old.png"), before);
  writeScreenPngNamed(s, dir.path() / "new.png");
  EXPECT_EQ(dir.read("new.png"), png);

  // A link to a regular file: the target gets the picture whole, the link stays a link.
  dir.write("target.png", std::string(png.size() * 2, 'x'));
  fs::create_symlink(dir.path() / "target.png", dir.path() / "link.png");
  writeScreenPngNamed(s, dir.path() / "link.png");
  EXPECT_TRUE(fs::is_symlink(dir.path() / "link.png"));
  EXPECT_EQ(dir.read("target.png"), png);
  // A link to a name that is not there yet: made through the link, as a shell's redirection does.
  fs::create_symlink(dir.path() / "later.png", dir.path() / "dangling.png");
  writeScreenPngNamed(s, dir.path() / "dangling.png");
  EXPECT_TRUE(fs::is_symlink(dir.path() / "dangling.png"));
  EXPECT_EQ(dir.read("later.png"), png);

  // A link to the null device: written into, the device and the link stay.
  fs::create_symlink("/dev/null", dir.path() / "null.png");
  writeScreenPngNamed(s, dir.path() / "null.png");
  EXPECT_TRUE(fs::is_symlink(dir.path() / "null.png"));
  EXPECT_TRUE(fs::is_character_file("/dev/null"));

  // A FIFO that a viewer reads, and a descriptor path of a pipe: the reader gets the picture.
  struct Case {
    const char* name;
    bool fifo;
  } cases[] = {{"fifo", true}, {"descriptor path", false}};
  for (const Case& c : cases) {
    int fds[2] = {-1, -1};
    fs::path path;
    if (c.fifo) {
      path = dir.path() / "viewer.fifo";
      ASSERT_EQ(mkfifo(path.c_str(), 0600), 0) << c.name;
    } else {
      ASSERT_EQ(pipe(fds), 0) << c.name;
      path = "/dev/fd/" + std::to_string(fds[1]);
    }
    const pid_t reader = fork();
    ASSERT_GE(reader, 0);
    if (reader == 0) {
      // The viewer: reads everything and says by its status whether it was the picture.
      if (!c.fifo) close(fds[1]);
      const int in = c.fifo ? open(path.c_str(), O_RDONLY) : fds[0];
      std::string got;
      char buf[4096];
      for (ssize_t n; (n = read(in, buf, sizeof buf)) > 0;) got.append(buf, static_cast<size_t>(n));
      _exit(got == png ? 0 : 1);
    }
    if (!c.fifo) close(fds[0]);
    writeScreenPngNamed(s, path);
    if (!c.fifo) close(fds[1]);
    int status = 0;
    waitpid(reader, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << c.name << ": the reader did not get the picture";
    if (c.fifo) {
      struct stat st {};
      ASSERT_EQ(lstat(path.c_str(), &st), 0);
      EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "the FIFO was replaced";
    }
  }
  int entries = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.path())) ++entries;
  EXPECT_EQ(entries, 8);  // nothing half-written left beside them
}

TEST(SnapshotFolder, PicturesGetTheUsualModeBits) {
  testing::TempDir dir;
  const mode_t old = umask(027);
  SnapshotFolder folder(dir.path());
  Screen s;
  s.enterMode(9);
  folder.take(s);
  umask(old);
  struct stat st {};
  ASSERT_EQ(stat((dir.path() / "screen-0001.png").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0666u & ~0027u);
}

// Runs `body` in a child process and returns what it wrote on stderr.
template <typename Body>
std::string stderrOfChild(Body body) {
  int fds[2];
  if (pipe(fds) != 0) return "(no pipe)";
  pid_t pid = fork();
  if (pid == 0) {
    dup2(fds[1], STDERR_FILENO);
    close(fds[0]);
    close(fds[1]);
    body();
    std::exit(0);
  }
  close(fds[1]);
  std::string text;
  char buf[256];
  for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) text.append(buf, static_cast<size_t>(n));
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  return text;
}

// The program tells the fault once it has given the terminal back: the folder itself says nothing,
// not even at the exit, and keeps the first fault.
TEST(SnapshotFolder, FolderThatCannotBeWrittenKeepsItsFirstFaultAndSaysNothing) {
  testing::TempDir dir;
  const fs::path missing = dir.path() / "no such folder";
  std::string told = stderrOfChild([&] {
    SnapshotFolder folder(missing);
    Screen s;
    s.enterMode(12);
    folder.take(s);
    const std::string first = folder.fault();
    s.plotLine(1, 1, 2, 2, 3);
    folder.take(s);
    if (folder.fault() != first) std::fputs("the first fault was not kept\n", stderr);
    std::fputs(folder.fault().c_str(), stderr);
  });
  EXPECT_EQ(told.rfind("pictures of the graphics screen: cannot write ", 0), 0u) << told;
  EXPECT_NE(told.find("no such folder/screen-0001.png: No such file or directory"), std::string::npos)
      << told;
  EXPECT_EQ(told.find('\n'), std::string::npos) << told;
}

TEST(SnapshotFolder, NoFolderNoPictures) {
  SnapshotFolder folder{fs::path()};
  EXPECT_FALSE(folder.enabled());
  Screen s;
  s.enterMode(2);
  folder.take(s);
  EXPECT_TRUE(folder.fault().empty());
}

}  // namespace
}  // namespace drawbank
