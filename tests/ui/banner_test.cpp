// The status banner's states and the looks of the find-device button.

#include <QLabel>
#include <QPushButton>

#include "ui/button_look.h"
#include "ui_fixture.h"

namespace orv::test {
namespace {

using Banner = WindowTest;

struct BannerCase {
  int state;
  const char* text;
  QColor colour;
  QColor background;
};

const QColor kWhite(Qt::white);
const QColor kGreen("#008000");  // the toolkit's "GREEN"

const BannerCase kBannerCases[] = {
    {1, "нет подключения", Qt::black, kWhite},
    {2, "Подключен", kWhite, kGreen},
    {3, "Параметры\nустановлены", kWhite, QColor("#3c58ea")},
    {4, "Некорректный\nпараметр", kWhite, QColor("#3c58ea")},
    {5, "Cтабилизация", kWhite, QColor("#ff6f18")},
    {6, "Стабилизирован", kWhite, kGreen},
    {7, "Переподключите\nустройство", kWhite, QColor("#ff6f18")},
    {8, "Ожидайте", kWhite, QColor("#3c58ea")},
    {9, "Ошибка", kWhite, QColor("#ff3c00")},
    {10, "Подключите\nустройство", kWhite, QColor("#3c58ea")},
    {11, "Отключите\nустройство", kWhite, QColor("#3c58ea")},
    {12, "Некорректный\nпароль", kWhite, QColor("#3c58ea")},
    {13, "Нет доступных\nCOM портов", kWhite, QColor("#ff3c00")},
    {14, "Смена сетевого\nадреса", kWhite, QColor("#3c58ea")},
};

TEST_F(Banner, EachStateSetsTextAndColours) {
  QLabel* banner = window().textConnect();
  for (const BannerCase& c : kBannerCases) {
    SCOPED_TRACE(c.state);
    window().infwin(9);  // from a different state each time
    window().infwin(c.state);
    EXPECT_EQ(banner->text(), QString::fromUtf8(c.text));
    EXPECT_EQ(pixelAt(banner, {2, 2}), c.background);
    EXPECT_TRUE(rendersColour(banner, c.colour));
  }
}

TEST_F(Banner, StateFiveStartsWithLatinC) {
  window().infwin(5);
  EXPECT_EQ(window().textConnect()->text().front(), QChar(u'C'));
}

TEST_F(Banner, TwoLineTextsFitTheBanner) {
  QLabel* banner = window().textConnect();
  for (const BannerCase& c : kBannerCases) {
    window().infwin(c.state);
    const QSize needed = banner->fontMetrics().size(0, banner->text());
    EXPECT_LE(needed.width(), banner->width()) << c.state;
    EXPECT_LE(needed.height(), banner->height()) << c.state;
  }
}

TEST_F(Banner, NumbersOutsideTheTableChangeNothing) {
  QLabel* banner = window().textConnect();
  for (int state : {0, 15, -1, 100}) {
    window().infwin(state);
    EXPECT_EQ(banner->text(), QStringLiteral("Нет подключения")) << state;
    EXPECT_EQ(pixelAt(banner, {2, 2}), kWhite) << state;
  }
  window().infwin(6);
  window().infwin(15);
  EXPECT_EQ(banner->text(), QStringLiteral("Стабилизирован"));
}

TEST_F(Banner, FindButtonLooks) {
  struct Case {
    FindLook look;
    QColor background;
    QColor active;
  };
  const Case cases[] = {
      {FindLook::Busy, QColor("#e3e4ee"), QColor("#e3e4ee")},
      {FindLook::Idle, QColor("#0070ca"), QColor("#2f3c8b")},
      {FindLook::Start, QColor("#0062ae"), QColor("#2f3c8b")},
  };
  QPushButton* find = window().btnFindCom();
  for (const Case& c : cases) {
    window().setFindLook(c.look);
    EXPECT_EQ(pixelAt(find, {3, 3}), c.background);
    EXPECT_EQ(buttonActiveBackground(find), c.active);
    EXPECT_TRUE(rendersColour(find, Qt::white)) << "the caption stays white";
  }
}

}  // namespace
}  // namespace orv::test
