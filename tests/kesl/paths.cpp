/*
 * Checks how paths are cut up as text, where the user's folders are found, and how folders and
 * shared libraries behave on the real system. The Location tests only pass strings. The Path tests
 * set environment variables for a scope or resolve real files, and the Directory tests build their
 * files in a temporary folder.
 */
#include <filesystem>
#include <gtest/gtest.h>

#include "kesl/directory.hpp"
#include "kesl/library.hpp"
#include "kesl/location.hpp"
#include "kesl/path.hpp"
#include "tests/support/temporary-folder.hpp"

namespace Tests {
namespace {

using namespace kesl;

// In each row path + file gives the location again, and so does dir + base. The pairs differ on a
// trailing slash: file is then empty, while base keeps the last folder with its slash, so
// "a/game.sfc/" still has the prefix "game" and the suffix ".sfc".
TEST(Location, TakesAPathApart) {
  const struct {
    const char *location, *path, *file, *dir, *base, *prefix, *suffix;
  } cases[] = {
      {"", "", "", "", "", "", ""},
      {"/", "/", "", "", "/", "", ""},
      {"c.x", "", "c.x", "", "c.x", "c", ".x"},
      {"a/b/c.d.x", "a/b/", "c.d.x", "a/b/", "c.d.x", "c.d", ".x"},
      {"a/game.sfc/", "a/game.sfc/", "", "a/", "game.sfc/", "game", ".sfc"},
      {"folder/", "folder/", "", "", "folder/", "folder", ""},
      {"a.b/c", "a.b/", "c", "a.b/", "c", "c", ""},
      {"/.hidden", "/", ".hidden", "/", ".hidden", "", ".hidden"},
      {"a/b//", "a/b//", "", "a/b/", "/", "", ""},
  };
  for (auto [location, path, file, dir, base, prefix, suffix] : cases) {
    SCOPED_TRACE(location);
    EXPECT_STREQ(Location::path(location).data(), path);
    EXPECT_STREQ(Location::file(location).data(), file);
    EXPECT_STREQ(Location::dir(location).data(), dir);
    EXPECT_STREQ(Location::base(location).data(), base);
    EXPECT_STREQ(Location::prefix(location).data(), prefix);
    EXPECT_STREQ(Location::suffix(location).data(), suffix);
  }
}

TEST(Location, OnlyNamesThatStayInsideTheirFolderAreConfined) {
  for (const char* name : {"save.ram", "music/track-1.pcm", "a..b", "..a/b..", "./a"}) {
    EXPECT_TRUE(Location::confined(name)) << name;
  }
  for (const char* name : {"", "/etc/x", "\\x", "..", "../x", "..\\x", "a/../../x", "a\\..", "a/..\\x"}) {
    EXPECT_FALSE(Location::confined(name)) << name;
  }
  // The zero byte makes this name longer than "..", but a system call that takes a C string would
  // stop there and reach the parent folder.
  EXPECT_FALSE(Location::confined(string("..", '\0', "x")));
}

TEST(Path, TheUsersFoldersFollowXdg) {
  ScopedVariable home("HOME", "/home/someone");
  {
    ScopedVariable config("XDG_CONFIG_HOME", "/settings"), data("XDG_DATA_HOME", "/share/");
    EXPECT_STREQ(Path::config().data(), "/settings/");
    EXPECT_STREQ(Path::local().data(), "/share/");
  }
  // An unset variable and a relative one both fall back to the default below HOME.
  ScopedVariable config("XDG_CONFIG_HOME", std::nullopt), data("XDG_DATA_HOME", "relative");
  EXPECT_STREQ(Path::config().data(), "/home/someone/.config/");
  EXPECT_STREQ(Path::local().data(), "/home/someone/.local/share/");
}

TEST(Path, RealGivesTheFolderThatHoldsTheResolvedPath) {
  TemporaryFolder folder;
  // The 26-character name is repeated 58 times, 1508 characters in all, so a short fixed buffer
  // could not hold the resolved path.
  std::string deep;
  while (deep.size() < 1500) deep += "a-rather-long-folder-name/";
  std::filesystem::create_symlink(folder.write(deep + "file", "x"), folder.path("link"));

  EXPECT_EQ(Path::real(folder.path("link").c_str()).data(), folder.path(deep));
  // Nothing resolves here, so the working directory is the answer; / "" gives it the trailing
  // slash.
  EXPECT_EQ(Path::real(folder.path("missing").c_str()).data(), std::filesystem::current_path() / "");
  EXPECT_EQ(Path::program().data(), std::filesystem::canonical("/proc/self/exe").remove_filename());
}

TEST(Directory, CreatesMissingParentsButCannotCrossAFile) {
  TemporaryFolder folder;
  EXPECT_TRUE(directory::create(folder.path("a/b/c//").c_str()));
  EXPECT_TRUE(std::filesystem::is_directory(folder.path("a/b/c")));
  EXPECT_TRUE(directory::create(folder.path("a/b").c_str()));
  folder.write("file", "x");
  EXPECT_FALSE(directory::create(folder.path("file").c_str()));
  EXPECT_FALSE(directory::create(folder.path("file/below").c_str()));
}

TEST(Directory, ListsMatchingFilesInOrderAndNeverFolders) {
  TemporaryFolder folder;
  for (const char* name : {"b.rom", "c.rom", "a.rom", "D.ROM", "e.ram", "folder.rom/f.rom"})
    folder.write(name, "x");
  // Links are judged by their target: the one to a folder is left out although its name matches
  // the pattern.
  std::filesystem::create_symlink("folder.rom", folder.path("to-folder.rom"));
  std::filesystem::create_symlink("a.rom", folder.path("to-file.rom"));

  std::vector<std::string> names;
  for (const string& name : directory::files(folder.path().c_str(), "*.rom")) names.push_back(name.data());
  EXPECT_EQ(names, (std::vector<std::string>{"a.rom", "b.rom", "c.rom", "to-file.rom"}));
  EXPECT_EQ(directory::files("").size(), 0u);
}

TEST(Library, FindsSymbolsOnlyWhileOneIsLoaded) {
  library mathematics;
  ASSERT_TRUE(mathematics.open("libm.so.6"));
  EXPECT_EQ(reinterpret_cast<double (*)(double)>(mathematics.sym("floor"))(2.5), 2.0);
  EXPECT_EQ(mathematics.sym("noSuchSymbol"), nullptr);
  EXPECT_FALSE(mathematics.open("/no/such/library.so"));
  // The failed open has already dropped the first library, so a symbol that was found before is
  // gone.
  EXPECT_EQ(mathematics.sym("floor"), nullptr);
}

}  // namespace
}  // namespace Tests
