// The language of orvanta-cli and orvanta-password-hash: --lang, else the first set of LC_ALL,
// LC_MESSAGES and LANG. Texts for people follow it; the JSON records do not.
//
// The English texts expected are those of the embedded translation, so a wording change there
// needs no change here; a text the program forgot to translate still shows up as Russian.

#include <gtest/gtest.h>

#include <QFile>
#include <QTranslator>

#include <algorithm>

#include "cli/command_line.h"
#include "cli_run.h"

namespace orv {
namespace {

class Translation {
 public:
  Translation() { loaded_ = translator_.load(QStringLiteral(":/i18n/orvanta_en.qm")); }
  bool loaded() const { return loaded_; }
  // The English of a source text; empty when the translation has none.
  QString english(const char* context, const QString& source) const {
    return translator_.translate(context, source.toUtf8().constData());
  }

 private:
  QTranslator translator_;
  bool loaded_ = false;
};

enum class Expect { Russian, English };

struct LanguageCase {
  const char* name;
  const char* lcAll;       // nullptr: not set; "" set but empty
  const char* lcMessages;
  const char* lang;
  QStringList args;        // before the refused command word
  Expect expect;
};
void PrintTo(const LanguageCase& c, std::ostream* os) { *os << c.name; }

const LanguageCase kLanguageCases[] = {
    {"no_locale", nullptr, nullptr, nullptr, {}, Expect::Russian},
    {"c_locale", nullptr, nullptr, "C.UTF-8", {}, Expect::Russian},
    {"russian_locale", nullptr, nullptr, "ru_RU.UTF-8", {}, Expect::Russian},
    {"english_lang", nullptr, nullptr, "en_US.UTF-8", {}, Expect::English},
    {"bare_en", nullptr, nullptr, "en", {}, Expect::English},
    {"lc_all_first", "ru_RU.UTF-8", "en_GB.UTF-8", "en_US.UTF-8", {}, Expect::Russian},
    {"lc_messages_before_lang", nullptr, "en_GB.UTF-8", "ru_RU.UTF-8", {}, Expect::English},
    {"empty_is_unset", "", "", "en_GB.UTF-8", {}, Expect::English},
    {"english_word_is_no_english", nullptr, nullptr, "english", {}, Expect::Russian},
    {"lang_option_en", nullptr, nullptr, "ru_RU.UTF-8", {"--lang", "en"}, Expect::English},
    {"lang_option_ru_beats_locale", "en_US.UTF-8", nullptr, nullptr, {"--lang", "ru"}, Expect::Russian},
};

class CliLanguage : public CliTest, public ::testing::WithParamInterface<LanguageCase> {
 protected:
  void SetUp() override {
    CliTest::SetUp();
    ASSERT_TRUE(translation_.loaded()) << "the English translation is not embedded";
    const LanguageCase& c = GetParam();
    const std::pair<const char*, const char*> variables[] = {
        {"LC_ALL", c.lcAll}, {"LC_MESSAGES", c.lcMessages}, {"LANG", c.lang}};
    for (const auto& [name, value] : variables)
      if (value) setVariable(name, QString::fromUtf8(value));
  }
  // The text as the program should show it in this case's language.
  QString expected(const char* context, const QString& russian) {
    if (GetParam().expect == Expect::Russian) return russian;
    const QString english = translation_.english(context, russian);
    if (english.isEmpty()) skipped_ = true;
    return english;
  }
  bool skipped_ = false;

 private:
  Translation translation_;
};

TEST_P(CliLanguage, RefusalAndHelpSpeakTheChosenLanguage) {
  const LanguageCase& c = GetParam();
  const QString refusal = expected("Cli", QStringLiteral("неизвестная команда %1")).arg("frobnicate");
  // helpText() in this process has no translator: it is the Russian source.
  const QString help = expected("Cli", cli::helpText());
  if (skipped_) GTEST_SKIP() << "the translation has no English for these texts yet";

  const CliRun refused = run(c.args + QStringList{"frobnicate"});
  EXPECT_EQ(refused.exitCode, 2);
  EXPECT_EQ(QString::fromUtf8(refused.err), "orvanta-cli: " + refusal + "\n");

  // The option is taken after the command word as well.
  const CliRun helped = run(QStringList{"--help"} + c.args);
  EXPECT_EQ(helped.exitCode, 0);
  EXPECT_EQ(QString::fromUtf8(helped.out), help);
}

TEST_P(CliLanguage, PasswordHashFollowsTheSameRule) {
  const LanguageCase& c = GetParam();
  const QString refusal = expected("PasswordHash", QStringLiteral("неизвестный параметр %1")).arg("--loud");
  if (skipped_) GTEST_SKIP() << "the translation has no English for this text yet";

  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  const std::pair<const char*, const char*> variables[] = {
      {"LC_ALL", c.lcAll}, {"LC_MESSAGES", c.lcMessages}, {"LANG", c.lang}};
  for (const auto& [name, value] : variables) {
    if (value) env.insert(name, QString::fromUtf8(value));
    else env.remove(name);
  }
  p.setProcessEnvironment(env);
  p.start(QStringLiteral(ORVANTA_PASSWORD_HASH_PROGRAM), c.args + QStringList{"--loud"});
  p.closeWriteChannel();
  ASSERT_TRUE(p.waitForFinished(20000));
  EXPECT_EQ(p.exitCode(), 2);
  const QString err = QString::fromUtf8(p.readAllStandardError());
  EXPECT_TRUE(err.startsWith("orvanta-password-hash: " + refusal + "\n")) << err.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Cases, CliLanguage, ::testing::ValuesIn(kLanguageCases),
                         [](const auto& param) { return std::string(param.param.name); });

// A script reads the same records whatever the language of the person who runs it.
class CliJsonLanguage : public CliTest {};

TEST_F(CliJsonLanguage, RecordsAreTheSameInBothLanguages) {
  startSim(SimFamily::Digital);
  for (const QStringList& command : {QStringList{"find"}, QStringList{"settings"},
                                     QStringList{"remote", "decode", "3E02F01D6419722000001F43000017580000530080000002"}}) {
    SCOPED_TRACE(command.join(' ').toStdString());
    const CliRun russian = runOnSim(QStringList{"--lang", "ru"} + command);
    const CliRun english = runOnSim(QStringList{"--lang", "en"} + command);
    ASSERT_EQ(russian.exitCode, 0) << russian.err.toStdString();
    ASSERT_EQ(english.exitCode, 0) << english.err.toStdString();
    EXPECT_FALSE(russian.out.isEmpty());
    EXPECT_EQ(english.out, russian.out);
  }
}

bool hasCyrillic(const QByteArray& utf8) {
  const QString text = QString::fromUtf8(utf8);
  return std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0x400 && c.unicode() <= 0x4FF; });
}

// Reasons put together from parts (each port tried, a firmware file's fault) are English too.
TEST_F(CliJsonLanguage, EnglishRefusalsLeaveNoRussian) {
  startSim(SimFamily::Digital);
  sim().setSilent(true);
  QFile badFirmware(tempPath("bad.hex"));
  ASSERT_TRUE(badFirmware.open(QIODevice::WriteOnly));
  badFirmware.write(":00000001FF\n");  // the end record alone: no program
  badFirmware.close();
  for (const QStringList& command : {QStringList{"find"}, QStringList{"flash", tempPath("missing.hex")},
                                     QStringList{"flash", badFirmware.fileName()}}) {
    for (const bool json : {false, true}) {
      SCOPED_TRACE(command.join(' ').toStdString() + (json ? " --json" : ""));
      QStringList args{"--lang", "en", "--port", QString::fromStdString(simPort())};
      if (json) args << "--json";
      const CliRun r = run(args + command);
      EXPECT_NE(r.exitCode, 0);
      EXPECT_FALSE(r.err.isEmpty() && r.out.isEmpty());
      EXPECT_FALSE(hasCyrillic(r.err)) << r.err.toStdString();
      EXPECT_FALSE(hasCyrillic(r.out)) << r.out.toStdString();
    }
  }
}

TEST_F(CliJsonLanguage, ErrorCodeWordsAreTheSameInBothLanguages) {
  for (const QStringList& args : {QStringList{"--port", tempPath("no-such-port"), "status"},
                                  QStringList{"set", "speed"}}) {
    SCOPED_TRACE(args.join(' ').toStdString());
    const CliRun russian = run(QStringList{"--json", "--lang", "ru"} + args);
    const CliRun english = run(QStringList{"--json", "--lang", "en"} + args);
    EXPECT_EQ(english.exitCode, russian.exitCode);
    const QJsonObject r = russian.first(), e = english.first();
    EXPECT_EQ(e.keys(), r.keys());
    EXPECT_EQ(e.value("code"), r.value("code"));
    EXPECT_EQ(e.value("exit"), r.value("exit"));
  }
}

}  // namespace
}  // namespace orv
