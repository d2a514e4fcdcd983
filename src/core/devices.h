#pragma once
// The platform behind the machine: keyboard, display, printer port, files, clock and program start.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace drawbank {

class Screen;

namespace key {
constexpr int Backspace = 8;
constexpr int Tab = 9;
constexpr int Enter = 13;
constexpr int Escape = 27;
constexpr int Space = 32;
constexpr int Delete = 127;
// Cursor, function and other keys that are one key press each but no character.
constexpr int Special = 0x100;
}  // namespace key

class Keyboard {
 public:
  virtual ~Keyboard() = default;
  // Blocks until a key: a byte 0 to 255 or key::Special. Throws ProgramStop when the
  // keyboard is gone or a stop signal arrived.
  virtual int next() = 0;
  // True once a stop signal arrived; long runs that read no key ask it now and then.
  virtual bool stopRequested() { return false; }
  // True when a key is waiting already: next() would not block.
  virtual bool keyWaiting() { return false; }
};

class Display {
 public:
  virtual ~Display() = default;
  // The program is about to wait for a key: bring the real screen up to date in one go.
  virtual void update(const Screen& screen) = 0;
  virtual void beep() = 0;
  // The program waits for a key and a coming screen may show a picture in this screen mode:
  // what the picture will need may be made ready now, while nobody waits for it.
  virtual void prepare(float modeNumber) { (void)modeNumber; }
};

class PrinterPort {
 public:
  virtual ~PrinterPort() = default;
  // Bytes for the printer, opening it at the first write. They may wait in a buffer until the
  // next flush or close. Any fault is a RuntimeFailure, and what was waiting is dropped with it.
  virtual void write(std::string_view bytes) = 0;
  // Hands every waiting byte on to the destination: the program is about to wait for a key.
  virtual void flush() = 0;
  // A form feed ended the page and `lineEnd` follows it: the job is complete and a spooler may
  // take it. A file or device gets the line end as it is; a spooler, whose text filter would
  // start a blank page with it, does not.
  virtual void close(std::string_view lineEnd) = 0;
};

// Who may do what with a file: its permission bits, owner and group.
struct FileRights {
  unsigned mode = 0;  // the permission bits, 07777 at most
  unsigned owner = 0;
  unsigned group = 0;
};

// How a file is opened. Read: from its start. Append: writes go to its end, reads start at
// its start (a count and an append under one lock); created when missing. Empty: emptied, or
// created. Create: a new file; the name must be free (no link is ever followed).
enum class FileAccess { Read, Append, Empty, Create };

// One open file of the data folder. Every fault is a RuntimeFailure whose text names the file
// and the cause, as in "numbers2.dat: No space left on device".
class File {
 public:
  virtual ~File() = default;
  // Up to `size` bytes from the read position: how many, 0 at the end.
  virtual size_t read(char* into, size_t size) = 0;
  // Writes at the end (Append) or at the write position: how many bytes went out. Fewer than
  // all only when the disk took no more; writing the rest then names the cause.
  virtual size_t write(std::string_view bytes) = 0;
  // The length of the file now.
  virtual long long size() = 0;
  // Cuts the file back to `length` bytes.
  virtual void truncate(long long length) = 0;
  // What was written is on the disk when it returns.
  virtual void sync() = 0;
  // Waits for the advisory lock of the file and holds it until close. When another program put
  // a new file in its place meanwhile, that file is opened instead, so the lock is always held
  // on the file that bears the name.
  virtual void lock() = 0;
  // True when this open created the file: its folder must be synced for the name to last.
  virtual bool created() const = 0;
  // The name the file was opened by.
  virtual const std::string& name() const = 0;
  // Gives the file the group and owner of `rights` where the process may set them, then its
  // permission bits, the group's bits only where the group was kept.
  virtual void takeRights(const FileRights& rights) { (void)rights; }
  virtual void close() = 0;
};

// The files of the data folder, by name.
class Files {
 public:
  virtual ~Files() = default;
  // A file that cannot be opened as asked is a RuntimeFailure.
  virtual std::unique_ptr<File> open(std::string_view name, FileAccess how) = 0;
  // open() for a file that the programs alone keep in the folder: a link of that name, which
  // someone else planted, is refused (a RuntimeFailure) rather than followed.
  virtual std::unique_ptr<File> openRefusingLinks(std::string_view name, FileAccess how) {
    return open(name, how);
  }
  // Puts `from` in the place of `to` in one step.
  virtual void rename(std::string_view from, std::string_view to) = 0;
  // Removes the name (a link itself, never what it points to); a missing name is no fault.
  virtual void remove(std::string_view name) = 0;
  // The folder's names (files created, renamed) are on the disk when it returns.
  virtual void syncFolder() = 0;
  // The same for the folder that holds `name` (a link's target may lie elsewhere).
  virtual void syncFolderOf(std::string_view name) {
    (void)name;
    syncFolder();
  }
  // The rights of the file `name` (a link followed); nothing when there is none.
  virtual std::optional<FileRights> rightsOf(std::string_view name) {
    (void)name;
    return std::nullopt;
  }
  // The name a rewrite of `name` replaces: the file that a link of that name leads to, through
  // every link, in this folder's terms; `name` itself when it is no link or leads nowhere.
  virtual std::string linkTarget(std::string_view name) { return std::string(name); }
};

class Clock {
 public:
  virtual ~Clock() = default;
  // The time of day in hundredths of a second since midnight.
  virtual long hundredthsSinceMidnight() = 0;
};

class Launcher {
 public:
  virtual ~Launcher() = default;
  // Replaces the running program by `name` (numpick or vidsel). Returns only by throwing:
  // RuntimeFailure when it cannot be started.
  virtual void start(const std::string& name) = 0;
};

}  // namespace drawbank
