// Saves and loads that meet Windows' own file faults: what the user is told,
// and that the file and its folder stay as they were. Also what a
// replacement leaves in the folder while it runs, the attributes that carry
// over, files with more than one name, names in Cyrillic and names longer
// than the old path limit.

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "roster/error.h"
#include "rosterfile/file_env.h"
#include "rosterfile/file_replacement.h"
#include "rosterfile/file_error.h"
#include "rosterfile/roster_file.h"
#include "tests/rosterfile/example_roster.h"
#include "tests/rosterfile/new_file_support.h"
#include "tests/support/failure_of.h"
#include "tests/support/roster_test_support.h"
#include "tests/support/table_snapshot.h"

namespace tolvaro {
namespace {

using rosterfile::FileReplacement;
using testing::AddExampleCharacters;
using testing::FailureOf;
using testing::IsTemporaryName;
using testing::kExampleFile;
using testing::PersTableWithFields;
using testing::ReadFileBytes;
using testing::Snapshot;
using testing::TempFolder;
using testing::WideName;
using testing::WriteFileBytes;

constexpr const char* kOldContent = "old content that must survive";

std::string SystemErrorText(int error) { return rosterfile::SystemEnv().ErrorText(error); }
std::string FullPath(const std::string& name) { return rosterfile::SystemEnv().FullPath(name); }

constexpr DWORD kKeptAttributes =
    FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

DWORD AttributesOf(const std::string& path) { return ::GetFileAttributesW(WideName(path).c_str()); }

void SetAttributes(const std::string& path, DWORD attributes) {
  ASSERT_TRUE(::SetFileAttributesW(WideName(path).c_str(), attributes)) << path;
}

// The number of names of a file.
DWORD LinksOf(const std::string& path) {
  const HANDLE file = ::CreateFileW(WideName(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, 0, nullptr);
  BY_HANDLE_FILE_INFORMATION info{};
  if (file == INVALID_HANDLE_VALUE) return 0;
  ::GetFileInformationByHandle(file, &info);
  ::CloseHandle(file);
  return info.nNumberOfLinks;
}

// A file held open as another program would hold it: with the access it
// asked for, sharing what it allows. Sharing rules hold between handles,
// whichever process owns them.
class HeldFile {
 public:
  HeldFile(const std::string& path, DWORD access, DWORD sharing)
      : handle_(::CreateFileW(WideName(path).c_str(), access, sharing, nullptr, OPEN_EXISTING, 0, nullptr)) {}
  ~HeldFile() {
    if (handle_ != INVALID_HANDLE_VALUE) ::CloseHandle(handle_);
  }
  HeldFile(const HeldFile&) = delete;
  HeldFile& operator=(const HeldFile&) = delete;

  bool IsOpen() const { return handle_ != INVALID_HANDLE_VALUE; }

 private:
  HANDLE handle_;
};

// Every name in a folder, its subfolders' too, with its content (or
// "<folder>") and its attributes: what must not change when a save fails.
std::map<std::string, std::string> FolderState(const TempFolder& folder) {
  std::map<std::string, std::string> state;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.Path())) {
    const std::string path = testing::Utf8Name(entry.path().wstring());
    const std::string content = entry.is_directory() ? "<folder>" : ReadFileBytes(path);
    state[path] = content + " | attributes " + std::to_string(AttributesOf(path) & kKeptAttributes);
  }
  return state;
}

std::string CannotCreate(const std::string& path, DWORD error) {
  return "Cannot create file \"" + path + "\". " + SystemErrorText(static_cast<int>(error));
}

// The message of the Error that a save throws, or "(no failure)".
std::string SaveMessage(PersTable& table, const std::string& path) {
  return FailureOf([&] { SaveRoster(table, path); });
}

// ---- saves that cannot create the file ------------------------------------

struct CreateFaultCase {
  const char* description;
  std::string name;  // in the test's folder
  std::function<void(const TempFolder&, const std::string& path)> prepare;
  // The sharing of another program that holds the file open for reading
  // during the save, if one does.
  std::optional<DWORD> heldSharing;
  DWORD error;
};

void PrintTo(const CreateFaultCase& c, std::ostream* out) { *out << c.description; }

void OldFile(const TempFolder&, const std::string& path) { WriteFileBytes(path, kOldContent); }

void OldFileWithAttributes(const std::string& path, DWORD attributes) {
  WriteFileBytes(path, kOldContent);
  ::SetFileAttributesW(WideName(path).c_str(), attributes);
}

void Nothing(const TempFolder&, const std::string&) {}

class SaveThatCannotCreate : public ::testing::TestWithParam<CreateFaultCase> {};

TEST_P(SaveThatCannotCreate, ReportsTheSystemsReasonAndChangesNothing) {
  const CreateFaultCase& c = GetParam();
  TempFolder folder;
  PersTableWithFields table;
  AddExampleCharacters(table);
  const std::string path = folder.File(c.name);
  c.prepare(folder, path);
  const auto before = FolderState(folder);

  const std::string expectedPath = c.name == "NUL" ? R"(\\.\NUL)" : path;
  {
    std::optional<HeldFile> held;
    if (c.heldSharing) held.emplace(path, GENERIC_READ, *c.heldSharing);
    try {
      SaveRoster(table, path);
      ADD_FAILURE() << "no failure";
    } catch (const FileError& failure) {
      EXPECT_EQ(failure.Format(), "Cannot create file \"%s\". %s");
      EXPECT_EQ(failure.Path(), expectedPath);
      EXPECT_EQ(failure.SystemError(), static_cast<int>(c.error)) << failure.what();
      EXPECT_EQ(failure.what(), CannotCreate(expectedPath, c.error));
    }
  }
  EXPECT_EQ(FolderState(folder), before);
  // The walk has happened all the same.
  EXPECT_TRUE(table.Eof());
  EXPECT_EQ(table.CurrentRow(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, SaveThatCannotCreate,
    ::testing::Values(
        CreateFaultCase{"ReadOnlyFile", "roster.sav",
                        [](const TempFolder&, const std::string& path) {
                          OldFileWithAttributes(path, FILE_ATTRIBUTE_READONLY);
                        },
                        std::nullopt, ERROR_ACCESS_DENIED},
        CreateFaultCase{"ReadOnlyHiddenFile", "roster.sav",
                        [](const TempFolder&, const std::string& path) {
                          OldFileWithAttributes(path, FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN);
                        },
                        std::nullopt, ERROR_ACCESS_DENIED},
        CreateFaultCase{"FolderOfThatName", "roster.sav",
                        [](const TempFolder&, const std::string& path) {
                          ::CreateDirectoryW(WideName(path).c_str(), nullptr);
                        },
                        std::nullopt, ERROR_ACCESS_DENIED},
        CreateFaultCase{"FileHeldWithoutSharing", "roster.sav", OldFile, DWORD{0}, ERROR_SHARING_VIOLATION},
        // A reader that lets no one else write blocks a save as well.
        CreateFaultCase{"FileHeldByAReaderThatSharesOnlyReading", "roster.sav", OldFile, DWORD{FILE_SHARE_READ},
                        ERROR_SHARING_VIOLATION},
        CreateFaultCase{"MissingFolder", R"(missing\roster.sav)", Nothing, std::nullopt, ERROR_PATH_NOT_FOUND},
        CreateFaultCase{"FileOnTheWay", R"(plain\roster.sav)",
                        [](const TempFolder& folder, const std::string&) { OldFile(folder, folder.File("plain")); },
                        std::nullopt, ERROR_PATH_NOT_FOUND},
        CreateFaultCase{"CharacterThatNoNameMayHold", "ro<s>ter.sav", Nothing, std::nullopt, ERROR_INVALID_NAME},
        CreateFaultCase{"NameOfADevice", "NUL", Nothing, std::nullopt, ERROR_INVALID_NAME}),
    [](const ::testing::TestParamInfo<CreateFaultCase>& info) { return std::string(info.param.description); });

class SaveFault : public ::testing::Test {
 protected:
  void SetUp() override { AddExampleCharacters(table_); }

  std::string Target(const std::string& name = "roster.sav") const { return folder_.File(name); }

  PersTableWithFields table_;
  TempFolder folder_;
};

// A current folder that is given back when the test ends.
class CurrentFolder {
 public:
  explicit CurrentFolder(const std::filesystem::path& folder) : old_(std::filesystem::current_path()) {
    std::filesystem::current_path(folder);
  }
  ~CurrentFolder() { std::filesystem::current_path(old_); }
  CurrentFolder(const CurrentFolder&) = delete;
  CurrentFolder& operator=(const CurrentFolder&) = delete;

 private:
  std::filesystem::path old_;
};

TEST_F(SaveFault, RelativeNameIsShownAsFullPath) {
  WriteFileBytes(Target(), kOldContent);
  SetAttributes(Target(), FILE_ATTRIBUTE_READONLY);
  ASSERT_TRUE(::CreateDirectoryW(WideName(Target("sub")).c_str(), nullptr));
  std::string message;
  {
    CurrentFolder here(folder_.Path());
    message = SaveMessage(table_, "./sub/../roster.sav");
  }
  EXPECT_EQ(message, CannotCreate(Target(), ERROR_ACCESS_DENIED));
}

// A program that opens the file while the new content is written, sharing
// everything but its deletion, keeps the rename from replacing it: the save
// fails, and neither the file nor the folder shows a trace of it.
TEST_F(SaveFault, FileOpenedByAnotherProgramDuringTheSave) {
  WriteFileBytes(Target(), kOldContent);
  std::string message = "no error";
  {
    FileReplacement file(Target());
    file.Write(kExampleFile);
    HeldFile reader(Target(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE);
    ASSERT_TRUE(reader.IsOpen());
    try {
      file.Commit();
    } catch (const FileError& failure) {
      message = failure.what();
      EXPECT_EQ(failure.Format(), "Cannot create file \"%s\". %s");
      EXPECT_EQ(message, CannotCreate(Target(), static_cast<DWORD>(failure.SystemError())));
    }
  }
  EXPECT_NE(message, "no error");
  EXPECT_EQ(ReadFileBytes(Target()), kOldContent);
  EXPECT_EQ(folder_.Names(), std::vector<std::string>{"roster.sav"});
}

// ---- what a replacement leaves in the folder ------------------------------

// The new file is hidden beside the target until the commit, which leaves
// nothing else behind; an abandoned replacement leaves the folder as it was.
class Replacement : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    if (Replacing()) WriteFileBytes(target_, kOldContent);
  }
  bool Replacing() const { return GetParam(); }
  std::string OldContent() const { return Replacing() ? kOldContent : "<none>"; }
  std::string TargetContent() const {
    return std::filesystem::exists(folder_.Path() / L"roster.sav") ? ReadFileBytes(target_) : std::string("<none>");
  }
  std::vector<std::string> OtherNames() const { return folder_.NamesBut("roster.sav"); }

  TempFolder folder_;
  std::string target_ = folder_.File("roster.sav");
};

TEST_P(Replacement, NewFileIsHiddenUntilTheCommit) {
  FileReplacement file(target_);
  file.Write(kExampleFile);
  const std::vector<std::string> others = OtherNames();
  ASSERT_EQ(others.size(), 1u);
  EXPECT_TRUE(IsTemporaryName(others[0])) << others[0];
  EXPECT_NE(AttributesOf(folder_.File(others[0])) & FILE_ATTRIBUTE_HIDDEN, 0u);
  EXPECT_EQ(TargetContent(), OldContent());

  file.Commit();
  EXPECT_EQ(TargetContent(), kExampleFile);
  EXPECT_EQ(AttributesOf(target_) & kKeptAttributes, 0u);
  EXPECT_TRUE(OtherNames().empty());
}

TEST_P(Replacement, AbandonedBeforeTheCommitLeavesTheFolderAsItWas) {
  {
    FileReplacement file(target_);
    file.Write(kExampleFile);
  }
  EXPECT_EQ(TargetContent(), OldContent());
  EXPECT_TRUE(OtherNames().empty());
}

INSTANTIATE_TEST_SUITE_P(Targets, Replacement, ::testing::Bool(), [](const ::testing::TestParamInfo<bool>& info) {
  return std::string(info.param ? "OverAFile" : "AsANewFile");
});

// The replaced file's attributes stay with its name; the archive bit is set,
// as on any file that changes.
class AttributesOfTheReplacedFile : public SaveFault, public ::testing::WithParamInterface<DWORD> {};

TEST_P(AttributesOfTheReplacedFile, CarryOver) {
  WriteFileBytes(Target(), kOldContent);
  SetAttributes(Target(), GetParam());
  SaveRoster(table_, Target());
  EXPECT_EQ(ReadFileBytes(Target()), kExampleFile);
  EXPECT_EQ(AttributesOf(Target()) & (kKeptAttributes | FILE_ATTRIBUTE_ARCHIVE), GetParam() | FILE_ATTRIBUTE_ARCHIVE);
  EXPECT_EQ(folder_.Names(), std::vector<std::string>{"roster.sav"});
}

INSTANTIATE_TEST_SUITE_P(Attributes, AttributesOfTheReplacedFile,
                         ::testing::Values(FILE_ATTRIBUTE_ARCHIVE, FILE_ATTRIBUTE_HIDDEN, FILE_ATTRIBUTE_SYSTEM,
                                           FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE));

// ---- a file with more than one name ---------------------------------------

// A rename would give the new content to one name and leave the old content
// under the other: the file is rewritten in place, and both names lead to
// the new content.
TEST_F(SaveFault, FileWithTwoNamesIsRewrittenInPlace) {
  WriteFileBytes(Target(), std::string(5000, 'x'));
  ASSERT_TRUE(::CreateHardLinkW(WideName(Target("other.sav")).c_str(), WideName(Target()).c_str(), nullptr));
  SetAttributes(Target(), FILE_ATTRIBUTE_HIDDEN);

  SaveRoster(table_, Target());
  EXPECT_EQ(ReadFileBytes(Target()), kExampleFile);
  EXPECT_EQ(ReadFileBytes(Target("other.sav")), kExampleFile);
  EXPECT_EQ(LinksOf(Target()), 2u);
  EXPECT_NE(AttributesOf(Target()) & FILE_ATTRIBUTE_HIDDEN, 0u);
  EXPECT_EQ(folder_.Names(), (std::vector<std::string>{"other.sav", "roster.sav"}));
}

TEST_F(SaveFault, AbandonedRewriteInPlaceLeavesTheFile) {
  WriteFileBytes(Target(), kOldContent);
  ASSERT_TRUE(::CreateHardLinkW(WideName(Target("other.sav")).c_str(), WideName(Target()).c_str(), nullptr));
  {
    FileReplacement file(Target());
    file.Write(kExampleFile);
  }
  EXPECT_EQ(ReadFileBytes(Target()), kOldContent);
  EXPECT_EQ(ReadFileBytes(Target("other.sav")), kOldContent);
  EXPECT_EQ(folder_.Names(), (std::vector<std::string>{"other.sav", "roster.sav"}));
}

// ---- a folder that takes no new file ----------------------------------------

// A folder where this user may change the files but make no new one: the
// test runner makes one where the system lets it (a folder set immutable)
// and names it in TOLVARO_REFUSING_FOLDER, with a file roster.sav in it.
class FolderThatTakesNoNewFile : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* folder = std::getenv("TOLVARO_REFUSING_FOLDER");
    if (folder == nullptr) GTEST_SKIP() << "needs a folder that takes no new file, named in TOLVARO_REFUSING_FOLDER";
    folder_ = folder;
    AddExampleCharacters(table_);
  }

  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(WideName(folder_))) {
      names.push_back(testing::Utf8Name(entry.path().filename().wstring()));
    }
    return names;
  }

  std::string folder_;
  PersTableWithFields table_;
};

TEST_F(FolderThatTakesNoNewFile, FileInItIsRewrittenInPlace) {
  const std::string path = folder_ + "\\roster.sav";
  SaveRoster(table_, path);
  EXPECT_EQ(ReadFileBytes(path), kExampleFile);
  EXPECT_EQ(Names(), std::vector<std::string>{"roster.sav"});
}

TEST_F(FolderThatTakesNoNewFile, NewFileCannotBeCreated) {
  const std::string path = folder_ + "\\new.sav";
  EXPECT_EQ(SaveMessage(table_, path), CannotCreate(path, ERROR_ACCESS_DENIED));
  EXPECT_EQ(Names(), std::vector<std::string>{"roster.sav"});
}

// ---- names ---------------------------------------------------------------

// Names are UTF-8 in the program: a Cyrillic folder and file name reach the
// system whole, in a save, a load and a failure's path.
TEST_F(SaveFault, CyrillicNamesReachTheSystem) {
  const std::string folder = Target("Ролевая");
  const std::string path = folder + "\\партия.sav";
  ASSERT_TRUE(::CreateDirectoryW(WideName(folder).c_str(), nullptr));
  SaveRoster(table_, path);
  EXPECT_TRUE(std::filesystem::exists(folder_.Path() / L"\u0420\u043e\u043b\u0435\u0432\u0430\u044f" /
                                      L"\u043f\u0430\u0440\u0442\u0438\u044f.sav"));
  EXPECT_EQ(ReadFileBytes(path), kExampleFile);

  PersTableWithFields loaded;
  LoadRoster(loaded, path);
  EXPECT_EQ(loaded.RecordCount(), 2);

  SetAttributes(path, FILE_ATTRIBUTE_READONLY);
  try {
    SaveRoster(table_, path);
    ADD_FAILURE() << "no failure";
  } catch (const FileError& failure) {
    EXPECT_EQ(failure.Path(), path);
  }
}

// A path longer than the old limit of 260 characters saves and loads like
// any other.
TEST_F(SaveFault, PathBeyondTheOldLengthLimit) {
  std::string folder = Target("");
  while (folder.size() < 300) {
    folder += std::string(60, 'f') + "\\";
    ASSERT_TRUE(::CreateDirectoryW((LR"(\\?\)" + WideName(folder)).c_str(), nullptr)) << ::GetLastError();
  }
  const std::string path = folder + "roster.sav";
  SaveRoster(table_, path);
  PersTableWithFields loaded;
  LoadRoster(loaded, path);
  EXPECT_EQ(loaded.RecordCount(), 2);
  EXPECT_EQ(FullPath(path), path);
}

// ---- loads ---------------------------------------------------------------

// A file that another program holds open for writing cannot be read: the
// message says so, and the roster stays as it was, a pending edit included.
TEST(LoadFault, FileHeldOpenForWritingLeavesTheRosterAsItWas) {
  TempFolder folder;
  const std::string path = folder.File("roster.sav");
  WriteFileBytes(path, kExampleFile);
  HeldFile writer(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE);
  ASSERT_TRUE(writer.IsOpen());

  PersTableWithFields table;
  AddExampleCharacters(table);
  table.Edit();
  table.FieldByName("Name").SetAsString("Edited");
  const auto before = Snapshot(table);
  try {
    LoadRoster(table, path);
    ADD_FAILURE() << "no failure";
  } catch (const FileError& failure) {
    EXPECT_EQ(failure.what(), "Cannot open file \"" + path + "\". " + SystemErrorText(ERROR_SHARING_VIOLATION));
  }
  EXPECT_TRUE(Snapshot(table) == before);
}

// Another program that only reads the file does not keep it from loading.
TEST(LoadFault, FileThatAnotherProgramReadsLoads) {
  TempFolder folder;
  const std::string path = folder.File("roster.sav");
  WriteFileBytes(path, kExampleFile);
  HeldFile reader(path, GENERIC_READ, FILE_SHARE_READ);
  ASSERT_TRUE(reader.IsOpen());
  PersTableWithFields table;
  LoadRoster(table, path);
  EXPECT_EQ(table.RecordCount(), 2);
}

// A name that is no file (a device, a pipe with a program waiting at its
// other end, a folder) changes nothing and never waits.
class LoadOfNoFile : public ::testing::TestWithParam<const char*> {};

TEST_P(LoadOfNoFile, ChangesNothingAtOnce) {
  const std::wstring pipeName = L"\\\\.\\pipe\\tolvaro-test-" + std::to_wstring(::GetCurrentProcessId());
  const HANDLE pipe = ::CreateNamedPipeW(pipeName.c_str(), PIPE_ACCESS_DUPLEX, PIPE_TYPE_BYTE | PIPE_WAIT, 1, 4096,
                                         4096, 0, nullptr);
  ASSERT_NE(pipe, INVALID_HANDLE_VALUE);
  TempFolder folder;
  const std::string name = std::string(GetParam()) == "pipe"     ? testing::Utf8Name(pipeName)
                           : std::string(GetParam()) == "folder" ? folder.File("")
                                                                 : GetParam();
  PersTableWithFields table;
  AddExampleCharacters(table);
  const auto before = Snapshot(table);
  LoadRoster(table, name);
  EXPECT_TRUE(Snapshot(table) == before);
  ::CloseHandle(pipe);
}

INSTANTIATE_TEST_SUITE_P(Names, LoadOfNoFile,
                         ::testing::Values("NUL", "CON", "COM1", "pipe", "folder"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           std::string name;
                           for (const char* c = info.param; *c != '\0'; ++c) {
                             if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                           }
                           return name;
                         });

// ---- the system's reasons ---------------------------------------------------

constexpr DWORD kReasonsShown[] = {ERROR_ACCESS_DENIED, ERROR_SHARING_VIOLATION, ERROR_PATH_NOT_FOUND,
                                   ERROR_INVALID_NAME, ERROR_DISK_FULL, ERROR_NOT_ENOUGH_MEMORY};

// The reasons come as UTF-8, without the full stop and the line break that
// the system ends them with.
TEST(SystemErrorText, IsTheSystemsTextInUtf8WithoutItsEnding) {
  for (const DWORD error : kReasonsShown) {
    const std::string text = SystemErrorText(static_cast<int>(error));
    SCOPED_TRACE(std::to_string(error) + ": " + text);
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(std::string(". \r\n").find(text.back()), std::string::npos);
    EXPECT_NO_THROW(WideName(text));  // which throws for a text that is no UTF-8
  }
}

// A Russian user reads the reasons in Russian, an English one in English.
// (Run once more under a Russian locale, where wine takes the user's
// language from it.)
TEST(SystemErrorText, IsInTheUsersLanguage) {
  const LANGID language = PRIMARYLANGID(::GetUserDefaultUILanguage());
  if (language != LANG_RUSSIAN && language != LANG_ENGLISH) GTEST_SKIP() << "a user of another language";
  for (const DWORD error : kReasonsShown) {
    const std::string text = SystemErrorText(static_cast<int>(error));
    SCOPED_TRACE(std::to_string(error) + ": " + text);
    const std::wstring wide = WideName(text);
    if (language == LANG_RUSSIAN) {
      EXPECT_TRUE(std::any_of(wide.begin(), wide.end(), [](wchar_t c) { return c >= 0x410 && c <= 0x44F; }));
    } else {
      EXPECT_TRUE(std::all_of(text.begin(), text.end(), [](char c) { return c > 0 && c < 0x7F; }));
    }
  }
}

TEST(SystemErrorText, ErrorWithoutATextGivesItsNumber) {
  EXPECT_EQ(SystemErrorText(0x2FFFFFF), "Unknown error 50331647");
}

}  // namespace
}  // namespace tolvaro
