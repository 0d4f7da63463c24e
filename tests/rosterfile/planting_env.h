#pragma once

#include <memory>
#include <string>
#include <utility>

#include "rosterfile/file_env.h"

namespace tolvaro::testing {

// The system's file calls with each file that a save opens (the file it
// replaces or writes over) or creates (its new file) handed to Plant first:
// where a test plants its fault, in a wrapper of the file.
class PlantingEnv : public rosterfile::EnvWrapper {
 public:
  using WritableFile = rosterfile::WritableFile;
  using SystemError = rosterfile::SystemError;

  PlantingEnv() : EnvWrapper(rosterfile::SystemEnv()) {}

  SystemError OpenForSave(const std::string& path, std::unique_ptr<WritableFile>& file) override {
    return Planted(EnvWrapper::OpenForSave(path, file), file, true);
  }
  SystemError CreateUnnamedFile(const std::string& folder, bool privateFile,
                                std::unique_ptr<WritableFile>& file) override {
    return Planted(EnvWrapper::CreateUnnamedFile(folder, privateFile, file), file, false);
  }
  SystemError CreateNamedFile(const std::string& name, bool privateFile,
                              std::unique_ptr<WritableFile>& file) override {
    return Planted(EnvWrapper::CreateNamedFile(name, privateFile, file), file, false);
  }

 protected:
  // The file as the save is to use it; target: the file it replaces.
  virtual std::unique_ptr<WritableFile> Plant(std::unique_ptr<WritableFile> file, bool target) = 0;

 private:
  SystemError Planted(SystemError error, std::unique_ptr<WritableFile>& file, bool target) {
    if (error == 0 && file) file = Plant(std::move(file), target);
    return error;
  }
};

}  // namespace tolvaro::testing
