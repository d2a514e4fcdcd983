#pragma once
// The data folder on the real file system.
#include <functional>
#include <string>

#include "core/devices.h"

namespace drawbank {

// Only regular files are opened: a FIFO, a device or a link to one is refused at once, never
// waited on. A stop signal (the number `stopSignal` gives, 0 for none) ends a read, a write or
// a wait for a lock with ProgramStop.
class PosixFiles : public Files {
 public:
  // Told with true when a lock has been waited for a while (another program holds the file),
  // with false once it is taken after such a wait.
  using LockWait = std::function<void(bool waiting, const std::string& name)>;
  // How long a lock is waited for in silence.
  static constexpr int kSilentLockWaitMs = 1000;

  // The files of `folder`; names are taken as they are when it is ".".
  explicit PosixFiles(std::string folder = ".", std::function<int()> stopSignal = {}, LockWait lockWait = {})
      : folder_(std::move(folder)), stopSignal_(std::move(stopSignal)), lockWait_(std::move(lockWait)) {}
  std::unique_ptr<File> open(std::string_view name, FileAccess how) override;
  std::unique_ptr<File> openRefusingLinks(std::string_view name, FileAccess how) override;
  void rename(std::string_view from, std::string_view to) override;
  void remove(std::string_view name) override;
  void syncFolder() override;
  void syncFolderOf(std::string_view name) override;
  std::optional<FileRights> rightsOf(std::string_view name) override;
  std::string linkTarget(std::string_view name) override;

  // Where a name of the folder is on the file system (a full path stays as it is).
  std::string path(std::string_view name) const;

 private:
  void syncFolderAt(const std::string& folder);

  std::string folder_;
  std::function<int()> stopSignal_;
  LockWait lockWait_;
};

}  // namespace drawbank
