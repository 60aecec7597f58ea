// Every test program starts here. Before any test runs, HOME and the XDG folders point into a new
// temporary folder, so that what a test, Qt or a program the test starts keeps for "this user"
// (settings, recovery files, caches) never lands in the home folder of whoever runs the tests.
// The folder goes when the tests end.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

std::filesystem::path makePrivateHome() {
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/orvanta-tests-XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) return {};
  return pattern;
}

}  // namespace

int main(int argc, char** argv) {
  const std::filesystem::path home = makePrivateHome();
  if (home.empty()) {
    std::perror("tests: no private home folder");
    return 1;
  }
  const struct {
    const char* variable;
    std::filesystem::path path;
  } folders[] = {
      {"HOME", home},
      {"XDG_CONFIG_HOME", home / ".config"},
      {"XDG_DATA_HOME", home / ".local/share"},
      {"XDG_CACHE_HOME", home / ".cache"},
      {"XDG_STATE_HOME", home / ".local/state"},
  };
  for (const auto& folder : folders) setenv(folder.variable, folder.path.c_str(), 1);

  ::testing::InitGoogleTest(&argc, argv);
  const int result = RUN_ALL_TESTS();
  std::error_code ignored;
  std::filesystem::remove_all(home, ignored);
  return result;
}
