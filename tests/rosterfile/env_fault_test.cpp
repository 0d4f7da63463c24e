// Faults planted through the file calls' wrapper, on every system: a
// rewrite in place whose write fails half way or whose flush fails, a new
// file whose flush fails, a close that fails after the flush, and files
// read while they grow, that report no size or that are larger than the
// reader may take.

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#endif

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "rosterfile/file_env.h"
#include "rosterfile/file_pieces.h"
#include "rosterfile/file_replacement.h"
#include "tests/rosterfile/planting_env.h"
#include "tests/support/failure_of.h"
#include "tests/support/roster_test_support.h"

namespace tolvaro {
namespace {

using rosterfile::EnvWrapper;
using rosterfile::FileInfo;
using rosterfile::FileKind;
using rosterfile::FilePiece;
using rosterfile::FileReplacement;
using rosterfile::LockKind;
using rosterfile::NewFileKind;
using rosterfile::ReadableFile;
using rosterfile::SystemError;
using rosterfile::WritableFile;
using rosterfile::WritableFileWrapper;
using testing::FailureOf;
using testing::MakeHardLink;
using testing::PlantingEnv;
using testing::ReadFileBytes;
using testing::TempFolder;
using testing::WriteFileBytes;

// What a disk that fails to write says.
#ifdef _WIN32
constexpr SystemError kWriteFault = ERROR_WRITE_FAULT;
#else
constexpr SystemError kWriteFault = EIO;
#endif

std::string WriteFailure() {
  return "Stream write error. " + rosterfile::SystemEnv().ErrorText(kWriteFault);
}

const std::string kOldContent(10000, 'o');
const std::string kNewContent(7000, 'n');

// ---- saves whose writes fail ----------------------------------------------

struct WriteFaults {
  bool firstWriteFailsHalfWay = false;
  bool firstSyncFails = false;
  bool closeFails = false;
};

// A file whose first write puts half of its bytes on the disk and then
// fails, or whose first flush fails, as a disk that fills or breaks does;
// or whose close, done, reports a write lost, as some file systems do.
class FailingFile : public WritableFileWrapper {
 public:
  FailingFile(std::unique_ptr<WritableFile> file, WriteFaults faults)
      : WritableFileWrapper(std::move(file)), faults_(faults) {}

  SystemError Write(std::string_view bytes) override {
    if (std::exchange(faults_.firstWriteFailsHalfWay, false)) {
      WritableFileWrapper::Write(bytes.substr(0, bytes.size() / 2));
      return kWriteFault;
    }
    return WritableFileWrapper::Write(bytes);
  }
  SystemError Sync() override {
    if (std::exchange(faults_.firstSyncFails, false)) return kWriteFault;
    return WritableFileWrapper::Sync();
  }
  SystemError Close() override {
    const SystemError error = WritableFileWrapper::Close();
    return faults_.closeFails ? kWriteFault : error;
  }

 private:
  WriteFaults faults_;
};

// The system's calls, with the faults planted in the file to be replaced or
// in the new files.
class FailingWrites : public PlantingEnv {
 public:
  FailingWrites(WriteFaults inTarget, WriteFaults inNewFiles) : inTarget_(inTarget), inNewFiles_(inNewFiles) {}

 private:
  std::unique_ptr<WritableFile> Plant(std::unique_ptr<WritableFile> file, bool target) override {
    return std::make_unique<FailingFile>(std::move(file), target ? inTarget_ : inNewFiles_);
  }

  WriteFaults inTarget_;
  WriteFaults inNewFiles_;
};

std::string SaveOver(const std::string& target, NewFileKind kind, rosterfile::Env& env) {
  return FailureOf([&] {
    FileReplacement file(target, kind, env);
    file.Write(kNewContent);
    file.Commit();
  });
}

struct InPlaceFaultCase {
  const char* description;
  WriteFaults faults;
};

void PrintTo(const InPlaceFaultCase& c, std::ostream* out) { *out << c.description; }

class FailedRewriteInPlace : public ::testing::TestWithParam<InPlaceFaultCase> {};

// A file with two names is rewritten in place. When the new content fails
// to reach the disk, the old one is written back whole: the file holds
// exactly its old bytes, under both names, and the failure says why.
TEST_P(FailedRewriteInPlace, LeavesExactlyTheOldBytes) {
  TempFolder folder;
  const std::string target = folder.File("roster.sav");
  WriteFileBytes(target, kOldContent);
  MakeHardLink(target, folder.File("other.sav"));
  FailingWrites env(GetParam().faults, {});
  EXPECT_EQ(SaveOver(target, NewFileKind::UnnamedWherePossible, env), WriteFailure());
  EXPECT_TRUE(ReadFileBytes(target) == kOldContent) << ReadFileBytes(target).size() << " bytes";
  EXPECT_TRUE(ReadFileBytes(folder.File("other.sav")) == kOldContent);
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{"other.sav", "roster.sav"}));
}

INSTANTIATE_TEST_SUITE_P(
    Faults, FailedRewriteInPlace,
    ::testing::Values(InPlaceFaultCase{"WriteFailsHalfWay", {.firstWriteFailsHalfWay = true}},
                      InPlaceFaultCase{"FlushFails", {.firstSyncFails = true}}),
    [](const ::testing::TestParamInfo<InPlaceFaultCase>& info) { return std::string(info.param.description); });

class FailedFlushOfTheNewFile : public ::testing::TestWithParam<NewFileKind> {};

// The new content never reached the disk: the save fails and the old file
// stays, with nothing beside it.
TEST_P(FailedFlushOfTheNewFile, KeepsTheOldFile) {
  TempFolder folder;
  const std::string target = folder.File("roster.sav");
  WriteFileBytes(target, kOldContent);
  FailingWrites env({}, {.firstSyncFails = true});
  EXPECT_EQ(SaveOver(target, GetParam(), env), WriteFailure());
  EXPECT_TRUE(ReadFileBytes(target) == kOldContent);
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"roster.sav"});
}

INSTANTIATE_TEST_SUITE_P(Kinds, FailedFlushOfTheNewFile,
                         ::testing::Values(NewFileKind::UnnamedWherePossible, NewFileKind::Named),
                         [](const ::testing::TestParamInfo<NewFileKind>& info) {
                           return std::string(info.param == NewFileKind::Named ? "Named" : "Unnamed");
                         });

struct CloseCase {
  const char* description;
  bool hardLinked;  // rewritten in place
  NewFileKind kind;
};

void PrintTo(const CloseCase& c, std::ostream* out) { *out << c.description; }

class FailedClose : public ::testing::TestWithParam<CloseCase> {};

// The new content was flushed before the close: the save is done, and the
// file holds it, whichever way it was written.
TEST_P(FailedClose, AfterTheFlushTheSaveIsDone) {
  TempFolder folder;
  const std::string target = folder.File("roster.sav");
  WriteFileBytes(target, kOldContent);
  if (GetParam().hardLinked) MakeHardLink(target, folder.File("other.sav"));
  FailingWrites env({.closeFails = true}, {.closeFails = true});
  EXPECT_EQ(SaveOver(target, GetParam().kind, env), "(no failure)");
  EXPECT_TRUE(ReadFileBytes(target) == kNewContent);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, FailedClose,
    ::testing::Values(CloseCase{"Unnamed", false, NewFileKind::UnnamedWherePossible},
                      CloseCase{"Named", false, NewFileKind::Named},
                      CloseCase{"InPlace", true, NewFileKind::UnnamedWherePossible}),
    [](const ::testing::TestParamInfo<CloseCase>& info) { return std::string(info.param.description); });

// ---- reads of files whose size is not what they hold ---------------------

// A file that holds what content() gives at each moment and reports
// reportedSize() as its size; it counts the reads and, past a cap that
// no reasonable reading comes near, fails them, so that a reader gone
// astray ends at once.
class ShapedFile : public ReadableFile {
 public:
  ShapedFile(std::function<std::string_view()> content, std::function<std::uint64_t()> reportedSize, int& reads)
      : content_(std::move(content)), reportedSize_(std::move(reportedSize)), reads_(reads) {}

  SystemError Read(char* data, std::size_t size, std::size_t& got) override {
    if (++reads_ > kMostReads) return kWriteFault;
    const std::string_view content = content_();
    got = std::min(size, content.size() - std::min(content.size(), position_));
    if (got > 0) std::memcpy(data, content.data() + position_, got);
    position_ += got;
    return 0;
  }
  SystemError Info(FileInfo& info) override {
    info = FileInfo{};
    info.kind = FileKind::File;
    info.size = reportedSize_();
    return 0;
  }
  SystemError Lock(LockKind) override { return 0; }

  static constexpr int kMostReads = 10000;

 private:
  std::function<std::string_view()> content_;
  std::function<std::uint64_t()> reportedSize_;
  int& reads_;
  std::size_t position_ = 0;
};

// The system's calls with every file to read a ShapedFile.
class ShapedFiles : public EnvWrapper {
 public:
  ShapedFiles(std::function<std::string_view()> content, std::function<std::uint64_t()> reportedSize)
      : EnvWrapper(rosterfile::SystemEnv()), content_(std::move(content)), reportedSize_(std::move(reportedSize)) {}

  SystemError NewReadableFile(const std::string&, std::unique_ptr<ReadableFile>& file) override {
    file = std::make_unique<ShapedFile>(content_, reportedSize_, reads_);
    return 0;
  }
  int Reads() const { return reads_; }

 private:
  std::function<std::string_view()> content_;
  std::function<std::uint64_t()> reportedSize_;
  int reads_ = 0;
};

constexpr std::uint64_t kNoBound = ~std::uint64_t{0};

// What ReadFileInPieces gives: the content joined, or how it failed.
std::string ReadThrough(ShapedFiles& env, std::uint64_t maxSize = kNoBound) {
  try {
    const std::optional<std::vector<FilePiece>> pieces = rosterfile::ReadFileInPieces(env, "shaped.sav", maxSize);
    std::string joined;
    for (const FilePiece& piece : *pieces) joined += piece.View();
    return joined;
  } catch (const rosterfile::FileTooLarge&) {
    return "too large";
  } catch (const rosterfile::FileChangedWhileRead&) {
    return "changed while read";
  } catch (const Error& failure) {
    return failure.what();
  }
}

// The content of a /proc file: a few megabytes behind a size of 0.
std::string UnforeseenContent() {
  std::string content;
  for (int line = 0; content.size() < (std::size_t{5} << 20); ++line) {
    content += "ffffffff8100" + std::to_string(line) + " T symbol_" + std::to_string(line) + "\n";
  }
  return content;
}

// Read in pieces that grow past the size reported: few reads, whatever the
// size, and one for an empty file.
TEST(FileOfUnforeseenSize, TakesFewReads) {
  const std::string content = UnforeseenContent();
  ShapedFiles procFile([&] { return std::string_view(content); }, [] { return 0; });
  EXPECT_TRUE(ReadThrough(procFile) == content);
  EXPECT_LE(procFile.Reads(), static_cast<int>(content.size() / rosterfile::kFilePieceSize) + 8);

  ShapedFiles emptyFile([] { return std::string_view(); }, [] { return 0; });
  EXPECT_EQ(ReadThrough(emptyFile), "");
  EXPECT_EQ(emptyFile.Reads(), 1);
}

// A file appended to while it is read (by a program that takes no lock)
// fails as changed as soon as it is read past the size it had.
TEST(FileThatGrowsWhileRead, FailsAsChangedAfterFewReads) {
  const std::string whole = UnforeseenContent();
  std::size_t shown = 100000;
  ShapedFiles growing(
      [&] {
        shown = std::min(whole.size(), shown + 8500);  // more on each look, 8.5 MB/s at a look per ms
        return std::string_view(whole).substr(0, shown);
      },
      [&] { return shown; });
  EXPECT_EQ(ReadThrough(growing), "changed while read");
  EXPECT_LE(growing.Reads(), 100000 / static_cast<int>(rosterfile::kFilePieceSize) + 4);
}

// A file larger than the reader may take fails without being read whole:
// without a read when its size says so, else once it has passed the bound.
TEST(FileLargerThanTheBound, FailsAsTooLargeWithoutReadingItAll) {
  const std::string content(std::size_t{4} << 20, 'x');
  ShapedFiles sized([&] { return std::string_view(content); }, [&] { return content.size(); });
  EXPECT_EQ(ReadThrough(sized, std::uint64_t{1} << 20), "too large");
  EXPECT_EQ(sized.Reads(), 0);

  ShapedFiles unsized([&] { return std::string_view(content); }, [] { return 0; });
  EXPECT_EQ(ReadThrough(unsized, std::uint64_t{1} << 20), "too large");
  EXPECT_LE(unsized.Reads(), static_cast<int>((std::size_t{1} << 20) / rosterfile::kFilePieceSize) + 6);
}

}  // namespace
}  // namespace tolvaro
