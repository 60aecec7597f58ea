<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ru">
<context>
    <name>CommandLine</name>
    <message>
        <source>неизвестное семейство датчика «%1»: addressed, digital или analog</source>
        <translation>unknown sensor family “%1”: addressed, digital or analog</translation>
    </message>
    <message>
        <source>неизвестный язык «%1»: ru или en</source>
        <translation>unknown language “%1”: ru or en</translation>
    </message>
    <message>
        <source>неизвестный параметр «%1»</source>
        <translation>unknown option “%1”</translation>
    </message>
    <message>
        <source>Использование: orvanta-monitor [--demo [addressed|digital|analog]] [--lang ru|en]
Конфигуратор датчиков уровня топлива: поиск датчика на последовательных портах,
показания, настройка, тарировка и обновление программы датчика.

Параметры:
  --demo [СЕМЕЙСТВО]  имитатор датчика внутри программы (addressed по умолчанию,
                      digital или analog): поиск находит его сам, файл настроек
                      не меняется
  --lang ru|en        язык окна на этот запуск (иначе выбранный в меню «Вид» → «Язык»,
                      по умолчанию русский)
  -h, --help          эта справка
  -v, --version       версия программы

Настройки: ~/.config/orvanta-monitor/orvanta-monitor.ini (см. man orvanta-monitor).
</source>
        <translation>Usage: orvanta-monitor [--demo [addressed|digital|analog]] [--lang ru|en]
Fuel level sensor configurator: finds the sensor on the serial ports, shows its
readings, sets it up, calibrates it and updates its firmware.

Options:
  --demo [FAMILY]     a simulated sensor inside the program (addressed by default,
                      digital or analog): the search finds it by itself, the
                      settings file is not changed
  --lang ru|en        the window&apos;s language for this run (else the one chosen in
                      the menu &quot;View&quot; → &quot;Language&quot;, Russian by default)
  -h, --help          this help
  -v, --version       the program&apos;s version

Settings: ~/.config/orvanta-monitor/orvanta-monitor.ini (see man orvanta-monitor).
</translation>
    </message>
    <message>
        <source>Справка: orvanta-monitor --help</source>
        <translation>Help: orvanta-monitor --help</translation>
    </message>
    <message>
        <source>не удалось запустить имитатор датчика: </source>
        <translation>could not start the sensor simulator: </translation>
    </message>
</context>
<context>
    <name>Form</name>
    <message>
        <source>Максимальная</source>
        <translation>Maximum</translation>
    </message>
    <message>
        <source>Средняя</source>
        <translation>Medium</translation>
    </message>
    <message>
        <source>Минимальная</source>
        <translation>Minimum</translation>
    </message>
    <message>
        <source>Отключена</source>
        <translation>Off</translation>
    </message>
    <message>
        <source>Нет</source>
        <translation>None</translation>
    </message>
    <message>
        <source>Бинарная</source>
        <translation>Binary</translation>
    </message>
    <message>
        <source>Символьная</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>Аналоговый</source>
        <translation>Analog</translation>
    </message>
    <message>
        <source>Частотный</source>
        <translation>Frequency</translation>
    </message>
</context>
<context>
    <name>Language</name>
    <message>
        <source>Язык</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>Язык сменён, но не запомнен: %1</source>
        <translation>The language is switched but not remembered: %1</translation>
    </message>
    <message>
        <source>не удалось прочитать файл %1</source>
        <translation>could not read the file %1</translation>
    </message>
    <message>
        <source>не удалось создать папку для %1</source>
        <translation>could not make the folder for %1</translation>
    </message>
    <message>
        <source>не удалось записать файл %1</source>
        <translation>could not write the file %1</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Программное обеспечение(ПО)Универсальный конфигуратор датчиков уровня топлива разработано компанией Orvanta Данное ПО предназначено для проверки работоспособности и настройки датчиков уровня топлива. Конфигуратор является универсальным – совместим с датчиками уровня топлива различных производителей.</source>
        <translation>The universal fuel level sensor configurator is software made by Orvanta. It checks that fuel level sensors work and sets them up. The configurator is universal: it works with the fuel level sensors of various makers.</translation>
    </message>
    <message>
        <source>&amp;Настройка</source>
        <translation>&amp;Setup</translation>
    </message>
    <message>
        <source>Скорость COM подключения</source>
        <translation>COM connection speed</translation>
    </message>
    <message>
        <source>&amp;Таблица</source>
        <translation>&amp;Table</translation>
    </message>
    <message>
        <source>Открыть…</source>
        <translation>Open…</translation>
    </message>
    <message>
        <source>Сохранить…</source>
        <translation>Save…</translation>
    </message>
    <message>
        <source>Экспорт CSV…</source>
        <translation>Export CSV…</translation>
    </message>
    <message>
        <source>Датчики таблицы…</source>
        <translation>Table sensors…</translation>
    </message>
    <message>
        <source>Автоматическая запись</source>
        <translation>Automatic recording</translation>
    </message>
    <message>
        <source>Параметры записи…</source>
        <translation>Recording parameters…</translation>
    </message>
    <message>
        <source>Акт тарировки…</source>
        <translation>Calibration certificate…</translation>
    </message>
    <message>
        <source>&amp;Вид</source>
        <translation>&amp;View</translation>
    </message>
    <message>
        <source>Язык</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>&amp;Справка</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>О программе</source>
        <translation>About</translation>
    </message>
    <message>
        <source>Поиск устройства</source>
        <translation>Find device</translation>
    </message>
    <message>
        <source>Поиск устройства (F5)</source>
        <translation>Find device (F5)</translation>
    </message>
    <message>
        <source>Версия </source>
        <translation>Version </translation>
    </message>
</context>
<context>
    <name>Monitor</name>
    <message>
        <source>График уровня</source>
        <translation>Level chart</translation>
    </message>
    <message>
        <source>Журнал обмена</source>
        <translation>Exchange log</translation>
    </message>
</context>
</TS>
