/*
 * Maps each banner state to its untranslated text and colours through one fixed table, and
 * translates the text only when it is shown.
 */
#include "app/banner.h"

#include <array>

namespace orv {

namespace {

// An entry's position is its Banner value minus one, so the entries must stay in the enum's order;
// moving one shows another state's text and colours.
constexpr std::array<BannerState, 15> kStates{{
    {tx("Banner", "нет подключения").source, "black", "white"},
    {tx("Banner", "Подключен").source, "WHITE", "GREEN"},
    {tx("Banner", "Параметры\nустановлены").source, "WHITE", "#3c58ea"},
    {tx("Banner", "Некорректный\nпараметр").source, "WHITE", "#3c58ea"},
    {tx("Banner", "Cтабилизация").source, "WHITE", "#ff6f18"},  // begins with a Latin capital C
    {tx("Banner", "Стабилизирован").source, "WHITE", "GREEN"},
    {tx("Banner", "Переподключите\nустройство").source, "WHITE", "#ff6f18"},
    {tx("Banner", "Ожидайте").source, "WHITE", "#3c58ea"},
    {tx("Banner", "Ошибка").source, "WHITE", "#ff3c00"},
    {tx("Banner", "Подключите\nустройство").source, "WHITE", "#3c58ea"},
    {tx("Banner", "Отключите\nустройство").source, "WHITE", "#3c58ea"},
    {tx("Banner", "Некорректный\nпароль").source, "WHITE", "#3c58ea"},
    {tx("Banner", "Нет доступных\nCOM портов").source, "WHITE", "#ff3c00"},
    {tx("Banner", "Смена сетевого\nадреса").source, "WHITE", "#3c58ea"},
    {tx("Banner", "Нет прав\nна COM порты").source, "WHITE", "#ff3c00"},
}};

}  // namespace

// The stored source text is the lookup key in the "Banner" context, so a translation must match it
// character for character.
QString BannerState::shownText() const { return translated("Banner", QString::fromUtf8(text)); }

std::optional<BannerState> bannerState(Banner state) {
  if (!isBannerState(state)) return std::nullopt;
  // isBannerState is checked first, so this index is only reached for values it accepts.
  return kStates[static_cast<std::size_t>(state) - 1];
}

}  // namespace orv
