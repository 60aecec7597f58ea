// The status banner's states and the looks of the find-device button.

#include <QLabel>
#include <QPushButton>

#include "ui/button_look.h"
#include "ui_fixture.h"

namespace orv::test {
namespace {

using StatusBanner = WindowTest;

// One expected look per banner state: its text (two-line texts carry a newline), text colour and
// background.
struct BannerCase {
  Banner state;
  const char* text;
  QColor colour;
  QColor background;
};

const QColor kWhite(Qt::white);
const QColor kGreen("#008000");  // the toolkit's "GREEN"

const BannerCase kBannerCases[] = {
    {Banner::NotConnected, "нет подключения", Qt::black, kWhite},
    {Banner::Connected, "Подключен", kWhite, kGreen},
    {Banner::SettingsWritten, "Параметры\nустановлены", kWhite, QColor("#3c58ea")},
    {Banner::WrongParameter, "Некорректный\nпараметр", kWhite, QColor("#3c58ea")},
    {Banner::Stabilising, "Cтабилизация", kWhite, QColor("#ff6f18")},
    {Banner::Stable, "Стабилизирован", kWhite, kGreen},
    {Banner::ReconnectDevice, "Переподключите\nустройство", kWhite, QColor("#ff6f18")},
    {Banner::PleaseWait, "Ожидайте", kWhite, QColor("#3c58ea")},
    {Banner::Error, "Ошибка", kWhite, QColor("#ff3c00")},
    {Banner::ConnectDevice, "Подключите\nустройство", kWhite, QColor("#3c58ea")},
    {Banner::DisconnectDevice, "Отключите\nустройство", kWhite, QColor("#3c58ea")},
    {Banner::WrongPassword, "Некорректный\nпароль", kWhite, QColor("#3c58ea")},
    {Banner::NoPorts, "Нет доступных\nCOM портов", kWhite, QColor("#ff3c00")},
    {Banner::AddressChange, "Смена сетевого\nадреса", kWhite, QColor("#3c58ea")},
    {Banner::NoPortAccess, "Нет прав\nна COM порты", kWhite, QColor("#ff3c00")},
};

// Error is shown first so that a state which sets nothing cannot pass on the previous state's
// looks; for Error itself the second call repeats the same state.
TEST_F(StatusBanner, EachStateSetsTextAndColours) {
  QLabel* banner = window().bannerLabel();
  for (const BannerCase& c : kBannerCases) {
    SCOPED_TRACE(c.state);
    window().showBanner(Banner::Error);  // from a different state each time
    window().showBanner(c.state);
    EXPECT_EQ(banner->text(), QString::fromUtf8(c.text));
    // The background is sampled near the corner, away from the text, while the text colour is
    // looked for anywhere in the rendered label.
    EXPECT_EQ(pixelAt(banner, {2, 2}), c.background);
    EXPECT_TRUE(rendersColour(banner, c.colour));
  }
}

// The first letter is the Latin C, not the Cyrillic one, and the table's text for this state is
// written the same way.
TEST_F(StatusBanner, StabilisingStartsWithLatinC) {
  window().showBanner(Banner::Stabilising);
  EXPECT_EQ(window().bannerLabel()->text().front(), QChar(u'C'));
}

TEST_F(StatusBanner, TwoLineTextsFitTheBanner) {
  QLabel* banner = window().bannerLabel();
  for (const BannerCase& c : kBannerCases) {
    window().showBanner(c.state);
    // Flags of 0 measure the text as it is laid out, newline included, so both the width and the
    // height of a two-line text are checked against the label.
    const QSize needed = banner->fontMetrics().size(0, banner->text());
    EXPECT_LE(needed.width(), banner->width()) << c.state;
    EXPECT_LE(needed.height(), banner->height()) << c.state;
  }
}

TEST_F(StatusBanner, NumbersOutsideTheTableChangeNothing) {
  QLabel* banner = window().bannerLabel();
  // No valid state is shown before this loop, so each value is expected to leave the banner as the
  // window first showed it: "Нет подключения", on white.
  for (int state : {0, 16, -1, 100}) {
    window().showBanner(static_cast<Banner>(state));
    EXPECT_EQ(banner->text(), QStringLiteral("Нет подключения")) << state;
    EXPECT_EQ(pixelAt(banner, {2, 2}), kWhite) << state;
  }
  // After Stable, an out-of-range value must keep Stable's text rather than fall back to the
  // initial one.
  window().showBanner(Banner::Stable);
  window().showBanner(static_cast<Banner>(16));
  EXPECT_EQ(banner->text(), QStringLiteral("Стабилизирован"));
}

TEST_F(StatusBanner, FindButtonLooks) {
  struct Case {
    FindLook look;
    QColor background;
    QColor active;
  };
  // Busy keeps one colour when active, while Idle and Start both turn #2f3c8b when active.
  const Case cases[] = {
      {FindLook::Busy, QColor("#e3e4ee"), QColor("#e3e4ee")},
      {FindLook::Idle, QColor("#0070ca"), QColor("#2f3c8b")},
      {FindLook::Start, QColor("#0062ae"), QColor("#2f3c8b")},
  };
  QPushButton* find = window().findButton();
  for (const Case& c : cases) {
    window().setFindLook(c.look);
    // The background is sampled at (3,3), inside the button's edge; the active background is read
    // from the button's style.
    EXPECT_EQ(pixelAt(find, {3, 3}), c.background);
    EXPECT_EQ(buttonActiveBackground(find), c.active);
    EXPECT_TRUE(rendersColour(find, Qt::white)) << "the caption stays white";
  }
}

}  // namespace
}  // namespace orv::test
