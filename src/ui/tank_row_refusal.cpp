/*
 * Turns a RowRefusal into one sentence for the window. The anonymous reason() picks the reason
 * text by kind, filling in the table's sensor address or the row limit where the text holds %1.
 * rowRefusalText then puts that reason into the outer "Строка не добавлена: %1." sentence.
 */
#include "ui/tank_row_refusal.h"

#include "calibration/tank_table.h"
#include "texts/ui_text.h"

namespace orv {
namespace {

// The switch has a case for each RowRefusalKind; the empty string after it is returned only for a
// value that matches none of them.
QString reason(const RowRefusal& refusal) {
  switch (refusal.kind) {
    case RowRefusalKind::Busy:
      return tx("TankRowRefusal", "предыдущая строка ещё записывается");
    case RowRefusalKind::NoReading:
      return tx("TankRowRefusal", "датчик ещё не дал показаний");
    case RowRefusalKind::LineLeft:
      return tx("TankRowRefusal",
                "датчики таблицы читаются вместе только при подключении к их линии (Настройка → Датчики на линии…)");
    case RowRefusalKind::NoLinePass:
      return tx("TankRowRefusal", "датчики таблицы ещё не опрошены вместе, повторите через несколько секунд");
    // The address is cast to int so that arg() prints it as a decimal number; both %1 take that
    // one value, so a table of sensor 5 gives "адресом 5" and "подключите датчик 5".
    case RowRefusalKind::OtherSensor:
      return tx("TankRowRefusal",
                "строки таблицы — показания датчика с адресом %1, а подключён другой датчик; "
                "подключите датчик %1 или удалите строки и начните новую таблицу")
          .text()
          .arg(int(refusal.tableSensor));
    case RowRefusalKind::TableFull:
      // The count is the same kMaxTankRows limit that tank_table.h defines, so the message follows
      // that limit if it changes.
      return tx("TankRowRefusal", "в таблице уже %1 строк").text().arg(kMaxTankRows);
    case RowRefusalKind::PortionNotNumber:
      return tx("TankRowRefusal", "порция — не целое число литров");
    case RowRefusalKind::PortionZero:
      return tx("TankRowRefusal", "порция 0 литров");
    case RowRefusalKind::FormNotNumbers:
      return tx("TankRowRefusal", "пределы или максимум показаний датчика на вкладке настроек — не числа");
    case RowRefusalKind::RowTooLong:
      return tx("TankRowRefusal", "литры и показание не помещаются в строку таблицы");
  }
  return {};
}

}  // namespace

// The reason is filled in first and then set into the outer sentence through its %1.
QString rowRefusalText(const RowRefusal& refusal) {
  return tx("TankRowRefusal", "Строка не добавлена: %1.").text().arg(reason(refusal));
}

}  // namespace orv
