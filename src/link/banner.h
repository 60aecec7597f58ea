#pragma once
// The states of the status banner. The values are the states' numbers in the banner table, so a
// state stays the same number in logs and tests.

#include <ostream>

namespace orv {

enum class Banner {
  None = 0,          // no state: showing it changes nothing
  NotConnected = 1,  // "нет подключения"
  Connected,         // "Подключен"
  SettingsWritten,   // "Параметры установлены"
  WrongParameter,    // "Некорректный параметр"
  Stabilising,       // "Cтабилизация"
  Stable,            // "Стабилизирован"
  ReconnectDevice,   // "Переподключите устройство"
  PleaseWait,        // "Ожидайте"
  Error,             // "Ошибка"
  ConnectDevice,     // "Подключите устройство"
  DisconnectDevice,  // "Отключите устройство"
  WrongPassword,     // "Некорректный пароль"
  NoPorts,           // "Нет доступных COM портов"
  AddressChange,     // "Смена сетевого адреса"
  NoPortAccess,      // "Нет прав на COM порты": ports are there, the user may open none
};

// A value with a state of its own (None and values outside the table have none).
constexpr bool isBannerState(Banner banner) {
  return banner >= Banner::NotConnected && banner <= Banner::NoPortAccess;
}

// By number, as the banner table counts them.
inline std::ostream& operator<<(std::ostream& out, Banner banner) {
  return out << static_cast<int>(banner);
}

}  // namespace orv
