// The monitor's own options, and the rest left to Qt.

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "app/command_line.h"

namespace orv {
namespace {

// errorPart is a piece the error message must contain; it is only checked when the action is
// Error.
struct ParseCase {
  std::vector<std::string_view> args;
  StartAction action;
  std::optional<SimFamily> demo;
  std::string_view errorPart;
};

TEST(CommandLine, ParsesTheMonitorsOptions) {
  // The cases expect a bare --demo to mean the addressed family and a family to come either as the
  // next argument or after "=". An unknown or empty family is an error quoting the value in «»,
  // and "--dem" is not accepted as an abbreviation.
  const std::vector<ParseCase> cases = {
      {{"m"}, StartAction::Run, std::nullopt, ""},
      {{"m", "--demo"}, StartAction::Run, SimFamily::Addressed, ""},
      {{"m", "--demo", "analog"}, StartAction::Run, SimFamily::Analog, ""},
      {{"m", "--demo=digital"}, StartAction::Run, SimFamily::Digital, ""},
      // Qt's own options stay Qt's, also right after a --demo without a family.
      {{"m", "--demo", "-platform", "offscreen"}, StartAction::Run, SimFamily::Addressed, ""},
      {{"m", "-style", "fusion"}, StartAction::Run, std::nullopt, ""},
      {{"m", "--demo", "digital", "--help"}, StartAction::Help, SimFamily::Digital, ""},
      {{"m", "-v"}, StartAction::Version, std::nullopt, ""},
      {{"m", "--demo", "bootloader"}, StartAction::Error, std::nullopt, "«bootloader»"},
      {{"m", "--demo="}, StartAction::Error, std::nullopt, "«»"},
      {{"m", "--dem"}, StartAction::Error, std::nullopt, "«--dem»"},
  };
  for (const ParseCase& c : cases) {
    std::string line;
    // The arguments joined with spaces label any failure with its command line.
    for (const auto a : c.args) line += std::string(a) + " ";
    SCOPED_TRACE(line);
    const StartOptions got = parseCommandLine(c.args);
    EXPECT_EQ(got.action, c.action);
    // On an error the demo family is not compared; --help and -v still have theirs checked.
    if (c.action == StartAction::Error) {
      EXPECT_NE(got.error.find(c.errorPart), std::string::npos) << got.error;
    } else {
      EXPECT_EQ(got.demo, c.demo);
    }
  }
}

TEST(CommandLine, TakesTheLanguageForOneRun) {
  struct LanguageCase {
    std::vector<std::string_view> args;
    StartAction action;
    std::optional<Language> language;
  };
  // The cases expect --lang to need a value in lowercase, "en" or "ru", given as the next argument
  // or after "="; anything else is an error.
  const std::vector<LanguageCase> cases = {
      {{"m"}, StartAction::Run, std::nullopt},
      {{"m", "--lang", "en"}, StartAction::Run, Language::English},
      {{"m", "--lang=ru"}, StartAction::Run, Language::Russian},
      {{"m", "--demo", "--lang", "en"}, StartAction::Run, Language::English},
      {{"m", "--lang", "de"}, StartAction::Error, std::nullopt},
      {{"m", "--lang"}, StartAction::Error, std::nullopt},
      {{"m", "--lang=EN"}, StartAction::Error, std::nullopt},
  };
  for (const LanguageCase& c : cases) {
    std::string line;
    for (const auto a : c.args) line += std::string(a) + " ";
    SCOPED_TRACE(line);
    const StartOptions got = parseCommandLine(c.args);
    EXPECT_EQ(got.action, c.action);
    // The language is only compared when the run goes ahead.
    if (c.action == StartAction::Run) {
      EXPECT_EQ(got.language, c.language);
    }
  }
}

}  // namespace
}  // namespace orv
