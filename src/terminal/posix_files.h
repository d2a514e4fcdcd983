#pragma once
// The data folder on the real file system.
#include <string>

#include "core/devices.h"

namespace drawbank {

class PosixFiles : public Files {
 public:
  // The files of `folder`; names are taken as they are when it is ".".
  explicit PosixFiles(std::string folder = ".") : folder_(std::move(folder)) {}
  std::unique_ptr<File> open(std::string_view name, FileAccess how) override;
  void rename(std::string_view from, std::string_view to) override;
  void remove(std::string_view name) override;
  void syncFolder() override;

  // Where a name of the folder is on the file system.
  std::string path(std::string_view name) const;

 private:
  std::string folder_;
};

}  // namespace drawbank
