// The floor of the chart figures: the bytes a chart sent, replayed. It says "ready", then for
// each file named: waits for a key and sends the file's bytes in one write; then waits for a
// last key and ends.
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <vector>

int main(int argc, char** argv) {
  std::vector<std::vector<char>> files;
  for (int i = 1; i < argc; ++i) {
    const int fd = open(argv[i], O_RDONLY);
    if (fd < 0) return 1;
    std::vector<char> bytes;
    char buf[65536];
    for (ssize_t n; (n = read(fd, buf, sizeof buf)) > 0;) bytes.insert(bytes.end(), buf, buf + n);
    close(fd);
    files.push_back(std::move(bytes));
  }
  // Keys one at a time and bytes as they are, as a full-screen program has its terminal.
  termios mode{};
  if (tcgetattr(STDIN_FILENO, &mode) != 0) return 1;
  cfmakeraw(&mode);
  if (tcsetattr(STDIN_FILENO, TCSANOW, &mode) != 0) return 1;
  if (write(STDOUT_FILENO, "ready", 5) != 5) return 1;
  char key;
  for (const std::vector<char>& bytes : files) {
    if (read(STDIN_FILENO, &key, 1) != 1) return 1;
    size_t at = 0;
    while (at < bytes.size()) {
      const ssize_t n = write(STDOUT_FILENO, bytes.data() + at, bytes.size() - at);
      if (n <= 0) return 1;
      at += static_cast<size_t>(n);
    }
  }
  return read(STDIN_FILENO, &key, 1) == 1 ? 0 : 1;
}
