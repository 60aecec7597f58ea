#include "app/banner.h"

#include <array>

namespace orv {

namespace {

constexpr std::array<BannerState, 14> kStates{{
    {"нет подключения", "black", "white"},
    {"Подключен", "WHITE", "GREEN"},
    {"Параметры\nустановлены", "WHITE", "#3c58ea"},
    {"Некорректный\nпараметр", "WHITE", "#3c58ea"},
    {"Cтабилизация", "WHITE", "#ff6f18"},  // begins with a Latin capital C
    {"Стабилизирован", "WHITE", "GREEN"},
    {"Переподключите\nустройство", "WHITE", "#ff6f18"},
    {"Ожидайте", "WHITE", "#3c58ea"},
    {"Ошибка", "WHITE", "#ff3c00"},
    {"Подключите\nустройство", "WHITE", "#3c58ea"},
    {"Отключите\nустройство", "WHITE", "#3c58ea"},
    {"Некорректный\nпароль", "WHITE", "#3c58ea"},
    {"Нет доступных\nCOM портов", "WHITE", "#ff3c00"},
    {"Смена сетевого\nадреса", "WHITE", "#3c58ea"},
}};

}  // namespace

std::optional<BannerState> bannerState(Banner state) {
  if (!isBannerState(state)) return std::nullopt;
  return kStates[static_cast<std::size_t>(state) - 1];
}

}  // namespace orv
