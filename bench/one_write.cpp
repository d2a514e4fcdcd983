// A floor of the terminal figures: the bytes of a screen, read from the file named by the
// first argument, sent to the terminal in one write; then it waits for a key.
#include <fcntl.h>
#include <unistd.h>

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  static char bytes[1 << 16];
  const int fd = open(argv[1], O_RDONLY);
  if (fd < 0) return 1;
  const ssize_t n = read(fd, bytes, sizeof bytes);
  close(fd);
  if (n <= 0 || write(STDOUT_FILENO, bytes, static_cast<size_t>(n)) != n) return 1;
  char key;
  return read(STDIN_FILENO, &key, 1) == 1 ? 0 : 1;
}
