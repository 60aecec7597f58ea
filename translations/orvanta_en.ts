<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ru">
<context>
    <name>ActDetailsDialog</name>
    <message>
        <source>Организация:</source>
        <translation>Organisation:</translation>
    </message>
    <message>
        <source>Техник:</source>
        <translation>Technician:</translation>
    </message>
    <message>
        <source>Транспортное средство:</source>
        <translation>Vehicle:</translation>
    </message>
    <message>
        <source>Госномер:</source>
        <translation>Plate number:</translation>
    </message>
    <message>
        <source>Объём бака, л:</source>
        <translation>Tank volume, L:</translation>
    </message>
    <message>
        <source>Примечание:</source>
        <translation>Note:</translation>
    </message>
    <message>
        <source>Акт тарировки</source>
        <translation>Calibration certificate</translation>
    </message>
    <message>
        <source>Далее</source>
        <translation>Next</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>Ask</name>
    <message>
        <source>Да</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>Нет</source>
        <translation>No</translation>
    </message>
</context>
<context>
    <name>AutoRecordDialog</name>
    <message>
        <source>Параметры записи</source>
        <translation>Recording settings</translation>
    </message>
    <message>
        <source>Минимальный прирост:</source>
        <translation>Minimum rise:</translation>
    </message>
    <message>
        <source>Время успокоения, с:</source>
        <translation>Settling time, s:</translation>
    </message>
</context>
<context>
    <name>AutoRecording</name>
    <message>
        <source>Показание падает: %1</source>
        <translation>Reading falls: %1</translation>
    </message>
    <message>
        <source>Строка %1 записана</source>
        <translation>Row %1 recorded</translation>
    </message>
</context>
<context>
    <name>Banner</name>
    <message>
        <source>нет подключения</source>
        <translation>not connected</translation>
    </message>
    <message>
        <source>Подключен</source>
        <translation>Connected</translation>
    </message>
    <message>
        <source>Параметры
установлены</source>
        <translation>Settings
written</translation>
    </message>
    <message>
        <source>Некорректный
параметр</source>
        <translation>Invalid
parameter</translation>
    </message>
    <message>
        <source>Cтабилизация</source>
        <translation>Stabilising</translation>
    </message>
    <message>
        <source>Стабилизирован</source>
        <translation>Stable</translation>
    </message>
    <message>
        <source>Переподключите
устройство</source>
        <translation>Reconnect
the device</translation>
    </message>
    <message>
        <source>Ожидайте</source>
        <translation>Please wait</translation>
    </message>
    <message>
        <source>Ошибка</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Подключите
устройство</source>
        <translation>Connect
the device</translation>
    </message>
    <message>
        <source>Отключите
устройство</source>
        <translation>Disconnect
the device</translation>
    </message>
    <message>
        <source>Некорректный
пароль</source>
        <translation>Wrong
password</translation>
    </message>
    <message>
        <source>Нет доступных
COM портов</source>
        <translation>No COM ports
available</translation>
    </message>
    <message>
        <source>Смена сетевого
адреса</source>
        <translation>Changing
address</translation>
    </message>
    <message>
        <source>Нет подключения</source>
        <translation>Not connected</translation>
    </message>
    <message>
        <source>Нет прав
на COM порты</source>
        <translation>No access
to COM ports</translation>
    </message>
</context>
<context>
    <name>Calibration</name>
    <message>
        <source>Текущее показание %1 не больше значения «Пустой» (%2): «Полный» стал бы не выше «Пустого», калибровка не записана</source>
        <translation>The current reading %1 is not above “Empty” (%2): “Full” would not be above “Empty”; calibration not written</translation>
    </message>
    <message>
        <source>Текущее показание %1 не меньше значения «Полный» (%2): «Пустой» стал бы не ниже «Полного», калибровка не записана</source>
        <translation>The current reading %1 is not below “Full” (%2): “Empty” would not be below “Full”; calibration not written</translation>
    </message>
</context>
<context>
    <name>CalibrationAct</name>
    <message>
        <source>Датчик %1</source>
        <translation>Sensor %1</translation>
    </message>
    <message>
        <source>Акт тарировки топливного бака</source>
        <translation>Fuel tank calibration certificate</translation>
    </message>
    <message>
        <source>Страница %1</source>
        <translation>Page %1</translation>
    </message>
    <message>
        <source>Дата и время: %1</source>
        <translation>Date and time: %1</translation>
    </message>
    <message>
        <source>Организация:</source>
        <translation>Organisation:</translation>
    </message>
    <message>
        <source>Техник:</source>
        <translation>Technician:</translation>
    </message>
    <message>
        <source>Транспортное средство:</source>
        <translation>Vehicle:</translation>
    </message>
    <message>
        <source>Госномер:</source>
        <translation>Plate number:</translation>
    </message>
    <message>
        <source>Объём бака, л:</source>
        <translation>Tank volume, L:</translation>
    </message>
    <message>
        <source>Примечание:</source>
        <translation>Note:</translation>
    </message>
    <message>
        <source>Датчик</source>
        <translation>Sensor</translation>
    </message>
    <message>
        <source>Семейство</source>
        <translation>Family</translation>
    </message>
    <message>
        <source>Сетевой адрес</source>
        <translation>Address</translation>
    </message>
    <message>
        <source>Версия ПО</source>
        <translation>Firmware</translation>
    </message>
    <message>
        <source>Порт</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>Полный</source>
        <translation>Full</translation>
    </message>
    <message>
        <source>Пустой</source>
        <translation>Empty</translation>
    </message>
    <message>
        <source>График тарировки</source>
        <translation>Calibration chart</translation>
    </message>
    <message>
        <source>Показание датчика</source>
        <translation>Sensor reading</translation>
    </message>
    <message>
        <source>Литры</source>
        <translation>Litres</translation>
    </message>
    <message>
        <source>№</source>
        <translation>No.</translation>
    </message>
    <message>
        <source> — показание не выше, чем в предыдущей строке</source>
        <translation> — reading not above the previous row&apos;s</translation>
    </message>
    <message>
        <source>Техник</source>
        <translation>Technician</translation>
    </message>
    <message>
        <source>Заказчик</source>
        <translation>Customer</translation>
    </message>
    <message>
        <source>(подпись, ФИО)</source>
        <translation>(signature, full name)</translation>
    </message>
    <message>
        <source>(подпись) </source>
        <translation>(signature) </translation>
    </message>
    <message>
        <source>адресный</source>
        <translation>addressed</translation>
    </message>
    <message>
        <source>цифровой</source>
        <translation>digital</translation>
    </message>
    <message>
        <source>аналоговый</source>
        <translation>analog</translation>
    </message>
</context>
<context>
    <name>CalibrationActActions</name>
    <message>
        <source>Акт тарировки</source>
        <translation>Calibration certificate</translation>
    </message>
    <message>
        <source>Таблица тарирования пуста: в акте нечего подписывать.
Запишите таблицу или откройте сохранённую.</source>
        <translation>The calibration table is empty: the certificate has nothing to sign.
Record a table or open a saved one.</translation>
    </message>
    <message>
        <source>Сохранение акта тарировки</source>
        <translation>Save calibration certificate</translation>
    </message>
    <message>
        <source>Документы PDF (*.pdf)</source>
        <translation>PDF documents (*.pdf)</translation>
    </message>
    <message>
        <source>Все файлы (*.*)</source>
        <translation>All files (*.*)</translation>
    </message>
    <message>
        <source>Не удалось составить акт в формате PDF.</source>
        <translation>Could not make the certificate as a PDF.</translation>
    </message>
    <message>
        <source>Не удалось записать файл: диск заполнен.
%1</source>
        <translation>Could not write the file: the disk is full.
%1</translation>
    </message>
    <message>
        <source>Не удалось записать файл:
%1</source>
        <translation>Could not write the file:
%1</translation>
    </message>
</context>
<context>
    <name>CalibrationPage</name>
    <message>
        <source>Полный:</source>
        <translation>Full:</translation>
    </message>
    <message>
        <source>Установить</source>
        <translation>Set</translation>
    </message>
    <message>
        <source>Пустой:</source>
        <translation>Empty:</translation>
    </message>
    <message>
        <source>Редактировать</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>Длина:</source>
        <translation>Length:</translation>
    </message>
    <message>
        <source>Рассчитать</source>
        <translation>Calculate</translation>
    </message>
</context>
<context>
    <name>Cli</name>
    <message>
        <source>длина щупа %1: нужно целое от 15 до 100 см</source>
        <translation>probe length %1: must be a whole number from 15 to 100 cm</translation>
    </message>
    <message>
        <source>%1 %2: нужно целое от 0 до %3</source>
        <translation>%1 %2: must be a whole number from 0 to %3</translation>
    </message>
    <message>
        <source>значения «Пустой» и «Полный» должны быть целыми числами</source>
        <translation>the values &quot;Empty&quot; and &quot;Full&quot; must be whole numbers</translation>
    </message>
    <message>
        <source>«Пустой» (%1) должен быть меньше «Полного» (%2)</source>
        <translation>&quot;Empty&quot; (%1) must be less than &quot;Full&quot; (%2)</translation>
    </message>
    <message>
        <source>превышение допустимого значения</source>
        <translation>value exceeds the allowed limit</translation>
    </message>
    <message>
        <source>отрицательное значение недопустимо</source>
        <translation>a negative value is not allowed</translation>
    </message>
    <message>
        <source>показание сместилось за другую точку, калибровка не записана</source>
        <translation>the reading moved past the other point, calibration not written</translation>
    </message>
    <message>
        <source>датчик не принял калибровку</source>
        <translation>the sensor did not accept the calibration</translation>
    </message>
    <message>
        <source>лишний аргумент: %1</source>
        <translation>extra argument: %1</translation>
    </message>
    <message>
        <source>set: укажите КЛЮЧ=ЗНАЧЕНИЕ или --from ФАЙЛ</source>
        <translation>set: give KEY=VALUE or --from FILE</translation>
    </message>
    <message>
        <source>calibrate: укажите full, empty или length</source>
        <translation>calibrate: give full, empty or length</translation>
    </message>
    <message>
        <source>calibrate %1: не больше одного значения</source>
        <translation>calibrate %1: one value at most</translation>
    </message>
    <message>
        <source>calibrate length: укажите длину щупа в сантиметрах</source>
        <translation>calibrate length: give the probe length in centimetres</translation>
    </message>
    <message>
        <source>calibrate: неизвестная точка %1 (full, empty, length)</source>
        <translation>calibrate: unknown point %1 (full, empty, length)</translation>
    </message>
    <message>
        <source>flash: укажите один файл прошивки</source>
        <translation>flash: give one firmware file</translation>
    </message>
    <message>
        <source>remote request: укажите тип: status, full, empty или settings</source>
        <translation>remote request: give the type: status, full, empty or settings</translation>
    </message>
    <message>
        <source>remote decode: укажите одну строку ответа</source>
        <translation>remote decode: give one answer string</translation>
    </message>
    <message>
        <source>%1: нет значения</source>
        <translation>%1: no value</translation>
    </message>
    <message>
        <source>--lang: ru или en</source>
        <translation>--lang: ru or en</translation>
    </message>
    <message>
        <source>%1: нужен адрес от 1 до 255</source>
        <translation>%1: needs an address from 1 to 255</translation>
    </message>
    <message>
        <source>--port: пустое имя порта</source>
        <translation>--port: empty port name</translation>
    </message>
    <message>
        <source>--trace: пустое имя файла</source>
        <translation>--trace: empty file name</translation>
    </message>
    <message>
        <source>--speed: 9600, 19200, 38400, 57600 или 115200</source>
        <translation>--speed: 9600, 19200, 38400, 57600 or 115200</translation>
    </message>
    <message>
        <source>--count: нужно целое число от 1 до %1</source>
        <translation>--count: needs a whole number from 1 to %1</translation>
    </message>
    <message>
        <source>--wait: нужно целое число секунд от 1</source>
        <translation>--wait: needs a whole number of seconds from 1</translation>
    </message>
    <message>
        <source>неизвестный параметр %1</source>
        <translation>unknown option %1</translation>
    </message>
    <message>
        <source>remote: укажите request или decode</source>
        <translation>remote: give request or decode</translation>
    </message>
    <message>
        <source>remote: неизвестная команда %1 (request, decode)</source>
        <translation>remote: unknown command %1 (request, decode)</translation>
    </message>
    <message>
        <source>неизвестная команда %1</source>
        <translation>unknown command %1</translation>
    </message>
    <message>
        <source>не указана команда (см. --help)</source>
        <translation>no command given (see --help)</translation>
    </message>
    <message>
        <source>--count только для status</source>
        <translation>--count is for status only</translation>
    </message>
    <message>
        <source>--wait только для flash</source>
        <translation>--wait is for flash only</translation>
    </message>
    <message>
        <source>--from: нужен адрес от 1 до 255</source>
        <translation>--from: needs an address from 1 to 255</translation>
    </message>
    <message>
        <source>--from: пустое имя файла</source>
        <translation>--from: empty file name</translation>
    </message>
    <message>
        <source>--from только для set и scan</source>
        <translation>--from is for set and scan only</translation>
    </message>
    <message>
        <source>--from и --to только для scan</source>
        <translation>--from and --to are for scan only</translation>
    </message>
    <message>
        <source>scan: --from больше, чем --to</source>
        <translation>scan: --from is greater than --to</translation>
    </message>
    <message>
        <source>--address только для find, status, settings, set и calibrate</source>
        <translation>--address is for find, status, settings, set and calibrate only</translation>
    </message>
    <message>
        <source>Использование: orvanta-cli [параметры] КОМАНДА [аргументы]

Операции монитора Orvanta из командной строки: один процесс на один порт.

Команды:
  ports                        порты, которые можно открыть, в порядке поиска
                               (полные пути, годные для --port)
  find                         найти датчик: порт, семейство, адрес, прошивка
  scan [--from N] [--to M]     датчики на линии (адреса N..M, по умолчанию 1..254):
                               порт, адрес, прошивка, уровень, счётчик, температура
  status [--count N]           N опросов (по умолчанию 1) с паузой 1 с:
                               counter, level, temperature, stable
  settings                     прочитать настройки датчика
  set КЛЮЧ=ЗНАЧЕНИЕ...         изменить названные настройки, записать и прочитать снова
  set --from ФАЙЛ [КЛЮЧ=ЗНАЧЕНИЕ...]
                               записать файл настроек, сохранённый окном (&quot;Сохранить
                               настройки датчика…&quot;); семейство в файле должно совпадать
                               с датчиком; ключи командной строки заменяют ключи файла
  calibrate full [ЗНАЧЕНИЕ]    точка &quot;Полный&quot;: по текущему показанию или заданная
  calibrate empty [ЗНАЧЕНИЕ]   точка &quot;Пустой&quot;: по текущему показанию или заданная
  calibrate length СМ          обе точки по длине щупа (15 - 100 см)
  flash ФАЙЛ [--wait СЕК]      восстановить прошивку; пароль читается со стандартного
                               ввода; ожидание загрузчика до СЕК (по умолчанию 120)
  remote request ТИП [КЛЮЧ=ЗНАЧЕНИЕ...]
                               строка запроса: status, full, empty, settings;
                               ключи address, level, range, thermal, frequency,
                               self_generation, filter
  remote decode СТРОКА         расшифровать строку ответа датчика

Ключи настроек:
  все семейства:  filter=off|low|medium|high
  addressed:      address=1..255 range=1023|4095 thermal=0|1 frequency=0|1
                  self_generation=0|1
  digital:        address=1..255 min=0..4094 max=1..4095 generation=none|binary|symbolic
                  interval=1..255 speed=9600|19200|38400|57600|115200
  analog:         output=analog|frequency pull_up=0|1 min=... max=...
                  (аналоговый выход: min 0..15, max 5..20; частотный: min 30..1900,
                  max 100..2000)
  min и max - краткие имена ключей файла minimum и maximum.

Параметры (до или после команды):
  --port ПУТЬ     только этот порт, без поиска на других
  --address N     датчик с сетевым адресом N на линии, без широковещательного запроса
                  (find, status, settings, set, calibrate)
  --speed БОД     скорость линии для поиска (по умолчанию 19200; адресный датчик
                  находится только на 19200)
  --json          по одному объекту JSON в строке на стандартном выводе
  --trace ФАЙЛ    записывать каждый кадр: время, направление, байты в hex;
                  в существующий файл дописывается в конец
  --lang ru|en    язык сообщений; без него - по первой заданной из LC_ALL,
                  LC_MESSAGES, LANG (английская локаль - английский, иначе русский)
  --help          эта справка
  --version       версия программы

Код завершения: 0 выполнено; 1 датчик отказал, ответил неверно или потерян;
2 неверная команда или значение: настройки датчика не записаны (поиск и чтение
настроек могли уже пройти); 3 датчик не найден, порта нет, это не последовательный
порт или он занят другой программой (с --json и без: перечислены опрошенные порты
и причина для каждого); 4 стандартный вывод закрыт раньше, чем выведены все
результаты. С --json ошибка - объект {&quot;error&quot;, &quot;code&quot;, &quot;exit&quot;}; code - постоянное
слово для сценариев (см. man orvanta-cli).
Ctrl-C, SIGTERM и SIGHUP освобождают порт и возвращают эхо терминала, затем
завершают программу этим же сигналом.
</source>
        <translation>Usage: orvanta-cli [options] COMMAND [arguments]

The Orvanta monitor&apos;s operations from the command line: one process per port.

Commands:
  ports                        ports that can be opened, in search order
                               (full paths, fit for --port)
  find                         find a sensor: port, family, address, firmware
  scan [--from N] [--to M]     sensors on the line (addresses N..M, default 1..254):
                               port, address, firmware, level, counter, temp.
  status [--count N]           N polls (default 1), 1 s apart:
                               counter, level, temperature, stable
  settings                     read the sensor&apos;s settings
  set KEY=VALUE...             change the named settings, write, read back
  set --from FILE [KEY=VALUE...]
                               write a settings file saved by the window (&quot;Save
                               sensor settings…&quot;); its family must match the
                               sensor; command line keys replace the file&apos;s keys
  calibrate full [VALUE]       point &quot;Full&quot;: the current reading or the value
  calibrate empty [VALUE]      point &quot;Empty&quot;: the current reading or the value
  calibrate length CM          both points from the probe length (15 - 100 cm)
  flash FILE [--wait SEC]      restore the firmware; password read from standard
                               input; bootloader wait up to SEC (default 120)
  remote request TYPE [KEY=VALUE...]
                               request string: status, full, empty, settings;
                               keys address, level, range, thermal, frequency,
                               self_generation, filter
  remote decode STRING         decode a sensor&apos;s answer string

Setting keys:
  all families:   filter=off|low|medium|high
  addressed:      address=1..255 range=1023|4095 thermal=0|1 frequency=0|1
                  self_generation=0|1
  digital:        address=1..255 min=0..4094 max=1..4095 generation=none|binary|symbolic
                  interval=1..255 speed=9600|19200|38400|57600|115200
  analog:         output=analog|frequency pull_up=0|1 min=... max=...
                  (analog output: min 0..15, max 5..20; frequency: min 30..1900,
                  max 100..2000)
  min and max are short names of the file&apos;s keys minimum and maximum.

Options (before or after the command):
  --port PATH     this port only, no search on others
  --address N     the sensor with network address N, no broadcast probe
                  (find, status, settings, set, calibrate)
  --speed BAUD    line speed for the search (default 19200; an addressed sensor
                  is found at 19200 only)
  --json          one JSON object per line on standard output
  --trace FILE    write every frame: time, direction, bytes in hex;
                  an existing file is appended to
  --lang ru|en    language of the messages; else the first set of LC_ALL,
                  LC_MESSAGES, LANG (English locale: English, else Russian)
  --help          this help
  --version       program version

Exit status: 0 done; 1 the sensor refused, answered wrongly or was lost;
2 bad command or value: no sensor setting was written (the search and settings
read may have run); 3 no sensor found, no such port, not a serial port or the
port is held by another program (with and without --json: the ports tried are
listed, each with its reason); 4 standard output closed before all results were
written. With --json an error is an object {&quot;error&quot;, &quot;code&quot;, &quot;exit&quot;}; code is
a fixed word for scripts (see man orvanta-cli).
Ctrl-C, SIGTERM and SIGHUP free the port and turn the terminal&apos;s echo back on,
then end the program by the same signal.
</translation>
    </message>
    <message>
        <source>, строка %1</source>
        <translation>, line %1</translation>
    </message>
    <message>
        <source>файл прошивки %1: %2</source>
        <translation>firmware file %1: %2</translation>
    </message>
    <message>
        <source>Пароль восстановления: </source>
        <translation>Restore password: </translation>
    </message>
    <message>
        <source>пароль не введён</source>
        <translation>no password entered</translation>
    </message>
    <message>
        <source>неверный пароль</source>
        <translation>wrong password</translation>
    </message>
    <message>
        <source>нет доступных COM портов</source>
        <translation>no COM ports available</translation>
    </message>
    <message>
        <source>портов несколько: укажите --port</source>
        <translation>several ports: give --port</translation>
    </message>
    <message>
        <source>порт не найден: %1</source>
        <translation>port not found: %1</translation>
    </message>
    <message>
        <source>переподключите датчик</source>
        <translation>reconnect the sensor</translation>
    </message>
    <message>
        <source>прошивка: %1%</source>
        <translation>flashing: %1%</translation>
    </message>
    <message>
        <source>загрузчик не ответил за %1 с</source>
        <translation>the bootloader did not answer within %1 s</translation>
    </message>
    <message>
        <source>загрузчик не принял прошивку</source>
        <translation>the bootloader did not accept the firmware</translation>
    </message>
    <message>
        <source>датчик не найден после прошивки</source>
        <translation>sensor not found after flashing</translation>
    </message>
    <message>
        <source>датчик с адресом %1 не найден</source>
        <translation>sensor with address %1 not found</translation>
    </message>
    <message>
        <source>remote request: неизвестный тип %1 (status, full, empty, settings)</source>
        <translation>remote request: unknown type %1 (status, full, empty, settings)</translation>
    </message>
    <message>
        <source>ожидается КЛЮЧ=ЗНАЧЕНИЕ: %1</source>
        <translation>KEY=VALUE expected: %1</translation>
    </message>
    <message>
        <source>запрос %1 не принимает ключ %2</source>
        <translation>request %1 does not take the key %2</translation>
    </message>
    <message>
        <source>%1=%2: недопустимое значение (%3)</source>
        <translation>%1=%2: value not allowed (%3)</translation>
    </message>
    <message>
        <source>1023 или 4095</source>
        <translation>1023 or 4095</translation>
    </message>
    <message>
        <source>0 или 1</source>
        <translation>0 or 1</translation>
    </message>
    <message>
        <source>remote request: укажите address=1..255</source>
        <translation>remote request: give address=1..255</translation>
    </message>
    <message>
        <source>remote request %1: укажите level=ЗНАЧЕНИЕ</source>
        <translation>remote request %1: give level=VALUE</translation>
    </message>
    <message>
        <source>frequency=1 и self_generation=1 не включаются вместе</source>
        <translation>frequency=1 and self_generation=1 cannot be on together</translation>
    </message>
    <message>
        <source>неверный адрес (1..255) или уровень (0..4294967295)</source>
        <translation>wrong address (1..255) or level (0..4294967295)</translation>
    </message>
    <message>
        <source>в строке ответа не шестнадцатеричные символы</source>
        <translation>the answer string has characters that are not hex</translation>
    </message>
    <message>
        <source>%1: порт исчез во время поиска</source>
        <translation>%1: the port went away during the search</translation>
    </message>
    <message>
        <source>датчики на линии не найдены</source>
        <translation>no sensors found on the line</translation>
    </message>
    <message>
        <source>стандартный вывод закрыт</source>
        <translation>standard output is closed</translation>
    </message>
    <message>
        <source>--from %1: файл не открывается</source>
        <translation>--from %1: the file cannot be opened</translation>
    </message>
    <message>
        <source>--from %1: это не файл настроек датчика (больше 64 КБ)</source>
        <translation>--from %1: not a sensor settings file (over 64 KB)</translation>
    </message>
    <message>
        <source>датчик не принял %1=%2</source>
        <translation>the sensor did not accept %1=%2</translation>
    </message>
    <message>
        <source>трассировка дописывается в конец файла %1</source>
        <translation>the trace is appended to the file %1</translation>
    </message>
    <message>
        <source>порт занят: %1</source>
        <translation>port busy: %1</translation>
    </message>
    <message>
        <source>нет доступа к порту: %1</source>
        <translation>no access to the port: %1</translation>
    </message>
    <message>
        <source>не последовательный порт: %1</source>
        <translation>not a serial port: %1</translation>
    </message>
    <message>
        <source>датчик не найден: %1</source>
        <translation>sensor not found: %1</translation>
    </message>
    <message>
        <source>датчик не найден</source>
        <translation>sensor not found</translation>
    </message>
    <message>
        <source>связь с датчиком потеряна</source>
        <translation>connection to the sensor lost</translation>
    </message>
    <message>
        <source>датчик ответил неверно</source>
        <translation>the sensor answered wrongly</translation>
    </message>
    <message>
        <source>связь с датчиком потеряна (%1)</source>
        <translation>connection to the sensor lost (%1)</translation>
    </message>
    <message>
        <source>нужно целое от %1 до %2</source>
        <translation>must be a whole number from %1 to %2</translation>
    </message>
    <message>
        <source>нужно число</source>
        <translation>must be a number</translation>
    </message>
    <message>
        <source>датчик хранит %1=%2, это не целое: укажите min и max вместе</source>
        <translation>the sensor holds %1=%2, not a whole number: give min and max together</translation>
    </message>
    <message>
        <source>min=%1 max=%2: нужно min %3, max %4</source>
        <translation>min=%1 max=%2: min must be %3, max %4</translation>
    </message>
    <message>
        <source>min=%1 max=%2: min должен быть меньше max</source>
        <translation>min=%1 max=%2: min must be less than max</translation>
    </message>
    <message>
        <source>неизвестный ключ %1</source>
        <translation>unknown key %1</translation>
    </message>
    <message>
        <source>ключ %1 указан дважды</source>
        <translation>key %1 given twice</translation>
    </message>
    <message>
        <source>у датчика семейства %1 нет настройки %2</source>
        <translation>a sensor of family %1 has no setting %2</translation>
    </message>
    <message>
        <source>pull_up есть только у частотного выхода (output=frequency)</source>
        <translation>pull_up exists only for the frequency output (output=frequency)</translation>
    </message>
    <message>
        <source>нет такой папки</source>
        <translation>no such folder</translation>
    </message>
    <message>
        <source>нет прав на запись</source>
        <translation>no permission to write</translation>
    </message>
    <message>
        <source>это папка</source>
        <translation>it is a folder</translation>
    </message>
    <message>
        <source>файловая система только для чтения</source>
        <translation>read-only file system</translation>
    </message>
    <message>
        <source>нет места на диске</source>
        <translation>no space left on the disk</translation>
    </message>
    <message>
        <source>ошибка %1</source>
        <translation>error %1</translation>
    </message>
    <message>
        <source>не открыть файл трассировки %1: %2</source>
        <translation>cannot open the trace file %1: %2</translation>
    </message>
    <message>
        <source>нет прав на COM порты</source>
        <translation>no access to the COM ports</translation>
    </message>
    <message>
        <source>возможно, несколько датчиков с адресом %1</source>
        <translation>there may be several sensors at address %1</translation>
    </message>
    <message>
        <source>ответ искажён на адресах %1</source>
        <translation>garbled answer at addresses %1</translation>
    </message>
    <message>
        <source>состояние не прочитано на адресах %1</source>
        <translation>no status read at addresses %1</translation>
    </message>
</context>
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
    <name>Demo</name>
    <message>
        <source> — демо</source>
        <translation> — demo</translation>
    </message>
    <message>
        <source>&amp;Демо</source>
        <translation>&amp;Demo</translation>
    </message>
    <message>
        <source>Налить порцию</source>
        <translation>Pour a portion</translation>
    </message>
</context>
<context>
    <name>ExchangeLogWindow</name>
    <message>
        <source>Журнал обмена</source>
        <translation>Exchange log</translation>
    </message>
    <message>
        <source>Сохранить журнал</source>
        <translation>Save log</translation>
    </message>
    <message>
        <source>журнал.txt</source>
        <translation>log.txt</translation>
    </message>
    <message>
        <source>Текстовые файлы (*.txt);;Все файлы (*)</source>
        <translation>Text files (*.txt);;All files (*)</translation>
    </message>
    <message>
        <source>Пауза</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Очистить</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>Фильтр</source>
        <translation>Filter</translation>
    </message>
    <message>
        <source>Сохранить…</source>
        <translation>Save…</translation>
    </message>
    <message>
        <source>Продолжить</source>
        <translation>Resume</translation>
    </message>
    <message>
        <source>Не удалось сохранить журнал:
</source>
        <translation>Could not save the log:
</translation>
    </message>
</context>
<context>
    <name>FirmwareChoice</name>
    <message>
        <source> (строка %1)</source>
        <translation> (line %1)</translation>
    </message>
    <message>
        <source>Файл %1 не подходит: %2</source>
        <translation>File %1 cannot be used: %2</translation>
    </message>
    <message>
        <source>Файл прошивки: %1
Байт программы: %2
Адреса: %3–%4
CRC-32: %5</source>
        <translation>Firmware file: %1
Program bytes: %2
Addresses: %3–%4
CRC-32: %5</translation>
    </message>
</context>
<context>
    <name>FirmwareFile</name>
    <message>
        <source>файл не найден</source>
        <translation>file not found</translation>
    </message>
    <message>
        <source>файл не читается</source>
        <translation>file cannot be read</translation>
    </message>
    <message>
        <source>неверная контрольная сумма записи</source>
        <translation>wrong record checksum</translation>
    </message>
    <message>
        <source>неверная запись</source>
        <translation>bad record</translation>
    </message>
    <message>
        <source>число записей данных не совпадает со счётчиком записей</source>
        <translation>the number of data records does not match the record count</translation>
    </message>
    <message>
        <source>данные вне области 0x8A00..0x9EFF</source>
        <translation>data outside 0x8A00..0x9EFF</translation>
    </message>
    <message>
        <source>программа длиннее 5376 байт</source>
        <translation>program longer than 5376 bytes</translation>
    </message>
    <message>
        <source>нет данных программы</source>
        <translation>no program data</translation>
    </message>
</context>
<context>
    <name>Form</name>
    <message>
        <source>Максимальная</source>
        <translation>High</translation>
    </message>
    <message>
        <source>Средняя</source>
        <translation>Medium</translation>
    </message>
    <message>
        <source>Минимальная</source>
        <translation>Low</translation>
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
    <message>
        <source>Текущие настройки и сотояние</source>
        <translation>Current settings and state</translation>
    </message>
    <message>
        <source>Установить полный</source>
        <translation>Set full</translation>
    </message>
    <message>
        <source>Установить пустой</source>
        <translation>Set empty</translation>
    </message>
    <message>
        <source>Изменение настроек</source>
        <translation>Change settings</translation>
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
</context>
<context>
    <name>LevelChartWindow</name>
    <message>
        <source>График уровня</source>
        <translation>Level chart</translation>
    </message>
    <message>
        <source>сейчас</source>
        <translation>now</translation>
    </message>
    <message>
        <source>−%1 мин</source>
        <translation>−%1 min</translation>
    </message>
    <message>
        <source>Нет показаний</source>
        <translation>No readings</translation>
    </message>
    <message>
        <source>Адрес %1</source>
        <translation>Address %1</translation>
    </message>
</context>
<context>
    <name>LineWindow</name>
    <message>
        <source>цифровой датчик</source>
        <translation>digital sensor</translation>
    </message>
    <message>
        <source>аналоговый датчик</source>
        <translation>analog sensor</translation>
    </message>
    <message>
        <source>Порт занят другой операцией, повторите позже</source>
        <translation>The port is busy with another operation, try again later</translation>
    </message>
    <message>
        <source>Датчики на линии</source>
        <translation>Sensors on the line</translation>
    </message>
    <message>
        <source>Порт:</source>
        <translation>Port:</translation>
    </message>
    <message>
        <source>Адреса с:</source>
        <translation>Addresses from:</translation>
    </message>
    <message>
        <source>по:</source>
        <translation>to:</translation>
    </message>
    <message>
        <source>Искать</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>Проверяемый адрес</source>
        <translation>Address being checked</translation>
    </message>
    <message>
        <source>Найденные датчики</source>
        <translation>Sensors found</translation>
    </message>
    <message>
        <source>Адрес</source>
        <translation>Address</translation>
    </message>
    <message>
        <source>Прошивка</source>
        <translation>Firmware</translation>
    </message>
    <message>
        <source>Уровень</source>
        <translation>Level</translation>
    </message>
    <message>
        <source>Счётчик</source>
        <translation>Counter</translation>
    </message>
    <message>
        <source>Температура</source>
        <translation>Temperature</translation>
    </message>
    <message>
        <source>Подключить</source>
        <translation>Connect</translation>
    </message>
    <message>
        <source>Остановить</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Начальный адрес больше конечного</source>
        <translation>The first address is greater than the last</translation>
    </message>
    <message>
        <source>Поиск…</source>
        <translation>Searching…</translation>
    </message>
    <message>
        <source>Датчики не найдены</source>
        <translation>No sensors found</translation>
    </message>
    <message>
        <source> (поиск остановлен)</source>
        <translation> (search stopped)</translation>
    </message>
    <message>
        <source> — порт недоступен</source>
        <translation> — port unavailable</translation>
    </message>
    <message>
        <source>; ответ искажён на адресах %1</source>
        <translation>; garbled answer at addresses %1</translation>
    </message>
    <message>
        <source>Выберите адресный датчик</source>
        <translation>Choose an addressed sensor</translation>
    </message>
    <message>
        <source>Подключение к датчику %1…</source>
        <translation>Connecting to sensor %1…</translation>
    </message>
    <message>
        <source>возможно, несколько датчиков с адресом %1</source>
        <translation>there may be several sensors at address %1</translation>
    </message>
    <message>
        <source>Адрес %v из %1</source>
        <translation>Address %v of %1</translation>
    </message>
    <message>
        <source>На одной линии RS-485 может работать несколько адресных датчиков, каждый со своим сетевым адресом. Цифровой или аналоговый датчик отвечает на широковещательный адрес, поэтому на линии он может быть только один.</source>
        <translation>One RS-485 line can carry several addressed sensors, each with its own network address. A digital or analog sensor answers the broadcast address, so it must be the only one on its line.</translation>
    </message>
    <message>
        <source>Подключено: датчик %1</source>
        <translation>Connected: sensor %1</translation>
    </message>
    <message>
        <source>Не удалось подключиться к датчику %1</source>
        <translation>Could not connect to sensor %1</translation>
    </message>
    <message numerus="yes">
        <source>Найдено %n датчиков</source>
        <translation>
            <numerusform>%n sensor found</numerusform>
            <numerusform>%n sensors found</numerusform>
        </translation>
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
        <source>Таблица тарирования</source>
        <translation>Tank table</translation>
    </message>
    <message>
        <source>График уровня</source>
        <translation>Level chart</translation>
    </message>
    <message>
        <source>Журнал обмена</source>
        <translation>Exchange log</translation>
    </message>
    <message>
        <source>Восстановить ПО</source>
        <translation>Restore firmware</translation>
    </message>
    <message>
        <source>Отменить</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Файл прошивки…</source>
        <translation>Firmware file…</translation>
    </message>
    <message>
        <source>Сохранить настройки датчика…</source>
        <translation>Save sensor settings…</translation>
    </message>
    <message>
        <source>Загрузить настройки датчика…</source>
        <translation>Load sensor settings…</translation>
    </message>
    <message>
        <source>Датчики на линии…</source>
        <translation>Sensors on the line…</translation>
    </message>
    <message>
        <source>Восстановление ПО</source>
        <translation>Firmware restore</translation>
    </message>
    <message>
        <source>Идёт восстановление ПО датчика. Если закрыть программу сейчас, датчик останется без программы. Закрыть?</source>
        <translation>The sensor firmware is being restored. If you close the program now, the sensor will be left without firmware. Close?</translation>
    </message>
    <message>
        <source>Таблица не сохранена</source>
        <translation>Table not saved</translation>
    </message>
    <message>
        <source>Таблица тарирования не сохранена и будет потеряна.
Закрыть программу?</source>
        <translation>The tank table is not saved and will be lost.
Close the program?</translation>
    </message>
    <message>
        <source>Файл прошивки</source>
        <translation>Firmware file</translation>
    </message>
    <message>
        <source>Настройки датчика</source>
        <translation>Sensor settings</translation>
    </message>
    <message>
        <source>Настройки датчика (*.json)</source>
        <translation>Sensor settings (*.json)</translation>
    </message>
    <message>
        <source>Все файлы (*)</source>
        <translation>All files (*)</translation>
    </message>
    <message>
        <source>не удалось прочитать файл %1</source>
        <translation>could not read file %1</translation>
    </message>
    <message>
        <source>не удалось создать папку %1</source>
        <translation>could not create folder %1</translation>
    </message>
    <message>
        <source>не удалось записать файл %1</source>
        <translation>could not write file %1</translation>
    </message>
    <message>
        <source>Параметры записи</source>
        <translation>Recording parameters</translation>
    </message>
    <message>
        <source>Параметры действуют, но не сохранены в файле настроек: </source>
        <translation>The parameters apply but are not saved in the settings file: </translation>
    </message>
    <message>
        <source>Прошивка (*.hex *.ihx *.ihex *.srec *.s19 *.s28 *.s37 *.mot *.bin)</source>
        <translation>Firmware (*.hex *.ihx *.ihex *.srec *.s19 *.s28 *.s37 *.mot *.bin)</translation>
    </message>
    <message>
        <source>

Сейчас идёт обмен с датчиком: выберите файл позже.</source>
        <translation>

The sensor is busy exchanging data: choose the file later.</translation>
    </message>
    <message>
        <source>

Выбор не сохранён в файле настроек: </source>
        <translation>

The choice is not saved in the settings file: </translation>
    </message>
    <message>
        <source>Датчик не подключен.</source>
        <translation>No sensor connected.</translation>
    </message>
    <message>
        <source>настройки.json</source>
        <translation>settings.json</translation>
    </message>
    <message>
        <source>Не удалось открыть файл:
</source>
        <translation>Could not open the file:
</translation>
    </message>
    <message>
        <source>Файл настроек</source>
        <translation>Settings file</translation>
    </message>
    <message>
        <source>диск заполнен, файл %1 не записан</source>
        <translation>the disk is full, the file %1 was not written</translation>
    </message>
    <message>
        <source>Не удалось сохранить файл:
</source>
        <translation>Could not save the file:
</translation>
    </message>
</context>
<context>
    <name>PasswordHash</name>
    <message>
        <source>Использование: orvanta-password-hash [--lang ru|en] [--help | --version]

Читает новый пароль восстановления прошивки со стандартного ввода (одна строка, на
терминале без эха) и печатает строки для файла настроек orvanta-monitor.ini:
  [service]
  restore_password=...
</source>
        <translation>Usage: orvanta-password-hash [--lang ru|en] [--help | --version]

Reads a new firmware restore password from standard input (one line, not echoed
on a terminal) and prints the lines for the settings file orvanta-monitor.ini:
  [service]
  restore_password=...
</translation>
    </message>
    <message>
        <source>--lang: ru или en</source>
        <translation>--lang: ru or en</translation>
    </message>
    <message>
        <source>неизвестный параметр %1</source>
        <translation>unknown option %1</translation>
    </message>
    <message>
        <source>Новый пароль восстановления: </source>
        <translation>New restore password: </translation>
    </message>
    <message>
        <source>пароль не введён</source>
        <translation>no password entered</translation>
    </message>
    <message>
        <source>пароль длиннее %1 байт</source>
        <translation>password longer than %1 bytes</translation>
    </message>
</context>
<context>
    <name>RemoteStrings</name>
    <message>
        <source>ошибка</source>
        <translation>error</translation>
    </message>
    <message>
        <source>Диапазон 1 - 4095</source>
        <translation>Range 1 - 4095</translation>
    </message>
    <message>
        <source>Диапазон 1 - 1023</source>
        <translation>Range 1 - 1023</translation>
    </message>
    <message>
        <source>Частотный</source>
        <translation>Frequency</translation>
    </message>
    <message>
        <source>Не Частотный</source>
        <translation>Not frequency</translation>
    </message>
    <message>
        <source>Режим авто геренрации запущен</source>
        <translation>Self-generation mode on</translation>
    </message>
    <message>
        <source>Режим авто геренрации отключен</source>
        <translation>Self-generation mode off</translation>
    </message>
    <message>
        <source>Фильтрация = </source>
        <translation>Filtering = </translation>
    </message>
    <message>
        <source>Термокомпенсация включена</source>
        <translation>Thermal compensation on</translation>
    </message>
    <message>
        <source>Термокомпенсация отключена</source>
        <translation>Thermal compensation off</translation>
    </message>
    <message>
        <source> Не найдено начало пакета! формат 3E</source>
        <translation> Packet start not found! Format 3E</translation>
    </message>
    <message>
        <source>Длина пакета должна быть 48 символов! пример:
3E02F01D6419722000001F43000017580000530080000002</source>
        <translation>The packet must be 48 characters long! Example:
3E02F01D6419722000001F43000017580000530080000002</translation>
    </message>
    <message>
        <source>Сетевой адрес = </source>
        <translation>Network address = </translation>
    </message>
    <message>
        <source>Калибровка &quot;Полный&quot; = </source>
        <translation>Calibration &quot;Full&quot; = </translation>
    </message>
    <message>
        <source>Калибровка &quot;Пустой&quot; = </source>
        <translation>Calibration &quot;Empty&quot; = </translation>
    </message>
    <message>
        <source>Текущие настройки</source>
        <translation>Current settings</translation>
    </message>
</context>
<context>
    <name>Restore</name>
    <message>
        <source>Ошибка при прошивке!</source>
        <translation>Firmware write failed!</translation>
    </message>
</context>
<context>
    <name>SearchReport</name>
    <message>
        <source>: открыт, ответа нет</source>
        <translation>: open, no answer</translation>
    </message>
    <message>
        <source>: занят другой программой</source>
        <translation>: in use by another program</translation>
    </message>
    <message>
        <source>: занят другой программой (%1)</source>
        <translation>: in use by another program (%1)</translation>
    </message>
    <message>
        <source>: порт исчез</source>
        <translation>: port disappeared</translation>
    </message>
    <message numerus="yes">
        <source>: ответ не распознан (%n байт)</source>
        <translation>
            <numerusform>: answer not recognised (%n byte)</numerusform>
            <numerusform>: answer not recognised (%n bytes)</numerusform>
        </translation>
    </message>
    <message>
        <source>нет прав на открытие порта</source>
        <translation>no permission to open the port</translation>
    </message>
    <message>
        <source>нет доступа — пользователь должен входить в группу %1, которой принадлежит порт, и войти в систему заново</source>
        <translation>access denied — the user must be in group %1, which owns the port, and log in again</translation>
    </message>
    <message>
        <source>Настройка → Датчики на линии…</source>
        <translation>Settings → Sensors on the line…</translation>
    </message>
    <message>
        <source>ответ искажён: возможно, на линии несколько датчиков (%1)</source>
        <translation>garbled answer: there may be several sensors on the line (%1)</translation>
    </message>
</context>
<context>
    <name>SensorSettings</name>
    <message>
        <source>адресного</source>
        <translation>an addressed</translation>
    </message>
    <message>
        <source>цифрового</source>
        <translation>a digital</translation>
    </message>
    <message>
        <source>аналогового</source>
        <translation>an analog</translation>
    </message>
    <message>
        <source>неизвестного</source>
        <translation>an unknown</translation>
    </message>
    <message>
        <source>адресный</source>
        <translation>an addressed one</translation>
    </message>
    <message>
        <source>цифровой</source>
        <translation>a digital one</translation>
    </message>
    <message>
        <source>аналоговый</source>
        <translation>an analog one</translation>
    </message>
    <message>
        <source>неизвестный</source>
        <translation>an unknown one</translation>
    </message>
    <message>
        <source>Поле «%1»: %2</source>
        <translation>Field “%1”: %2</translation>
    </message>
    <message>
        <source>Файл не является файлом настроек датчика (JSON)</source>
        <translation>The file is not a sensor settings file (JSON)</translation>
    </message>
    <message>
        <source>В файле не указано семейство датчика</source>
        <translation>The file names no sensor family</translation>
    </message>
    <message>
        <source>Файл для %1 датчика, а подключен %2</source>
        <translation>The file is for %1 sensor, but %2 is connected</translation>
    </message>
    <message>
        <source>В файле нет полей настроек</source>
        <translation>The file has no settings fields</translation>
    </message>
    <message>
        <source>Неизвестное поле «%1»</source>
        <translation>Unknown field “%1”</translation>
    </message>
    <message>
        <source>нет в файле</source>
        <translation>missing from the file</translation>
    </message>
    <message>
        <source>недопустимое значение</source>
        <translation>invalid value</translation>
    </message>
    <message>
        <source>должно быть меньше максимального</source>
        <translation>must be less than the maximum</translation>
    </message>
</context>
<context>
    <name>SensorSettingsFile</name>
    <message>
        <source>нет такого файла или папки</source>
        <translation>no such file or folder</translation>
    </message>
    <message>
        <source>это папка, а не файл</source>
        <translation>this is a folder, not a file</translation>
    </message>
    <message>
        <source>нет прав доступа</source>
        <translation>permission denied</translation>
    </message>
    <message>
        <source>диск заполнен</source>
        <translation>the disk is full</translation>
    </message>
    <message>
        <source>ошибка чтения или записи</source>
        <translation>read or write error</translation>
    </message>
</context>
<context>
    <name>ServicePage</name>
    <message>
        <source>Удаленное конфигурирование</source>
        <translation>Remote configuration</translation>
    </message>
    <message>
        <source>Установить</source>
        <translation>Set</translation>
    </message>
    <message>
        <source>Обновить</source>
        <translation>Refresh</translation>
    </message>
    <message>
        <source>Пароль:</source>
        <translation>Password:</translation>
    </message>
    <message>
        <source>Восстановить ПО</source>
        <translation>Restore firmware</translation>
    </message>
    <message>
        <source>Установленный сетевой адрес:</source>
        <translation>Sensor network address:</translation>
    </message>
    <message>
        <source>Тип запроса:</source>
        <translation>Request type:</translation>
    </message>
    <message>
        <source>Строка запроса:</source>
        <translation>Request string:</translation>
    </message>
    <message>
        <source>Создать запрос</source>
        <translation>Build request</translation>
    </message>
    <message>
        <source>Строка ответа :</source>
        <translation>Response string:</translation>
    </message>
    <message>
        <source>Декодирование</source>
        <translation>Decode</translation>
    </message>
    <message>
        <source>Уровень:</source>
        <translation>Level:</translation>
    </message>
    <message>
        <source>Диапазон 1 - 4095</source>
        <translation>Range 1 - 4095</translation>
    </message>
    <message>
        <source>Диапазон 1 - 1023</source>
        <translation>Range 1 - 1023</translation>
    </message>
    <message>
        <source>термокомпенсация</source>
        <translation>thermal compensation</translation>
    </message>
    <message>
        <source>частотный</source>
        <translation>frequency</translation>
    </message>
    <message>
        <source>режим ген. данных</source>
        <translation>data gen. mode</translation>
    </message>
    <message>
        <source>Фильтрация:</source>
        <translation>Filtering:</translation>
    </message>
</context>
<context>
    <name>SettingRules</name>
    <message>
        <source>для адресного датчика</source>
        <translation>for an addressed sensor</translation>
    </message>
    <message>
        <source>для цифрового датчика</source>
        <translation>for a digital sensor</translation>
    </message>
    <message>
        <source>для аналогового датчика</source>
        <translation>for an analog sensor</translation>
    </message>
    <message>
        <source>для аналогового датчика с частотным выходом</source>
        <translation>for an analog sensor with frequency output</translation>
    </message>
    <message>
        <source>для аналогового датчика с аналоговым выходом</source>
        <translation>for an analog sensor with analog output</translation>
    </message>
    <message>
        <source>для неизвестного датчика</source>
        <translation>for an unknown sensor</translation>
    </message>
    <message>
        <source>от %1 до %2 %3</source>
        <translation>from %1 to %2 %3</translation>
    </message>
    <message>
        <source>0 или 1</source>
        <translation>0 or 1</translation>
    </message>
    <message>
        <source>1023 или 4095</source>
        <translation>1023 or 4095</translation>
    </message>
    <message>
        <source>9600, 19200, 38400, 57600 или 115200</source>
        <translation>9600, 19200, 38400, 57600 or 115200</translation>
    </message>
    <message>
        <source>недопустимое значение (%1)</source>
        <translation>invalid value (%1)</translation>
    </message>
    <message>
        <source>нужно число %1, не больше одного знака после точки</source>
        <translation>a number %1 is needed, at most one digit after the point</translation>
    </message>
    <message>
        <source>нужно целое %1</source>
        <translation>a whole number %1 is needed</translation>
    </message>
    <message>
        <source>Сетевой адрес</source>
        <translation>Network address</translation>
    </message>
    <message>
        <source>Диапазон показаний</source>
        <translation>Reading range</translation>
    </message>
    <message>
        <source>термокомпенсация</source>
        <translation>thermal compensation</translation>
    </message>
    <message>
        <source>частотный</source>
        <translation>frequency</translation>
    </message>
    <message>
        <source>Режим самостоятельной генерации данных</source>
        <translation>Self-generation mode</translation>
    </message>
    <message>
        <source>Фильтрация</source>
        <translation>Filtering</translation>
    </message>
    <message>
        <source>Максимальное показание</source>
        <translation>Maximum reading</translation>
    </message>
    <message>
        <source>Минимальное показание</source>
        <translation>Minimum reading</translation>
    </message>
    <message>
        <source>Режим генерации данных</source>
        <translation>Data generation mode</translation>
    </message>
    <message>
        <source>Интервал генерации данных</source>
        <translation>Data generation interval</translation>
    </message>
    <message>
        <source>Скорость COM</source>
        <translation>COM speed</translation>
    </message>
    <message>
        <source>Тип выходного сигнала</source>
        <translation>Output signal type</translation>
    </message>
    <message>
        <source>Резистор подтяжки</source>
        <translation>Pull-up resistor</translation>
    </message>
</context>
<context>
    <name>Settings</name>
    <message>
        <source>адрес %1 уже занят на линии</source>
        <translation>address %1 is already taken on the line</translation>
    </message>
    <message>
        <source>файл не в формате INI</source>
        <translation>the file is not in INI format</translation>
    </message>
    <message>
        <source>%1: пароль доступа — не 8 символов ASCII</source>
        <translation>%1: the access password is not 8 ASCII characters</translation>
    </message>
    <message>
        <source>%1: не 6 шестнадцатеричных цифр</source>
        <translation>%1: not 6 hex digits</translation>
    </message>
    <message>
        <source>%1: не строка хэша pbkdf2-sha256 (её печатает orvanta-password-hash)</source>
        <translation>%1: not a pbkdf2-sha256 hash line (orvanta-password-hash prints one)</translation>
    </message>
    <message>
        <source>%1: ни ru, ни en</source>
        <translation>%1: neither ru nor en</translation>
    </message>
    <message>
        <source>%1: не целое число от 1 до %2</source>
        <translation>%1: not a whole number from 1 to %2</translation>
    </message>
    <message>
        <source>В файле настроек %1 есть неверные значения; вместо них взяты значения по умолчанию:</source>
        <translation>The settings file %1 has malformed values; their defaults are used instead:</translation>
    </message>
</context>
<context>
    <name>SettingsPage</name>
    <message>
        <source>Сетевой адрес:</source>
        <translation>Address:</translation>
    </message>
    <message>
        <source>Тип выходного сигнала:</source>
        <translation>Output signal type:</translation>
    </message>
    <message>
        <source>Диапазон показаний от 1 до 4095</source>
        <translation>Reading range 1 to 4095</translation>
    </message>
    <message>
        <source>Диапазон показаний от 1 до 1023</source>
        <translation>Reading range 1 to 1023</translation>
    </message>
    <message>
        <source>термокомпенсация</source>
        <translation>thermal compensation</translation>
    </message>
    <message>
        <source>частотный</source>
        <translation>frequency</translation>
    </message>
    <message>
        <source>Режим самостоятельной генерации данных</source>
        <translation>Self-generated data mode</translation>
    </message>
    <message>
        <source>Максимальное показание:</source>
        <translation>Maximum reading:</translation>
    </message>
    <message>
        <source>Минимальное показание:</source>
        <translation>Minimum reading:</translation>
    </message>
    <message>
        <source>Режим генерации данных:</source>
        <translation>Data generation mode:</translation>
    </message>
    <message>
        <source>Интервал генерации данных:</source>
        <translation>Data generation interval:</translation>
    </message>
    <message>
        <source>Резистор подтяжки</source>
        <translation>Pull-up resistor</translation>
    </message>
    <message>
        <source>Фильтрация:</source>
        <translation>Filtering:</translation>
    </message>
    <message>
        <source>Скорость COM:</source>
        <translation>COM speed:</translation>
    </message>
    <message>
        <source>Установить</source>
        <translation>Set</translation>
    </message>
    <message>
        <source>Максимальное показание:
(1000 - 4095)</source>
        <translation>Maximum reading:
(1000 - 4095)</translation>
    </message>
    <message>
        <source>Минимальное показание:
(0 - 4094)</source>
        <translation>Minimum reading:
(0 - 4094)</translation>
    </message>
    <message>
        <source>Максимальное показание:
(100 - 2000)</source>
        <translation>Maximum reading:
(100 - 2000)</translation>
    </message>
    <message>
        <source>Минимальное показание:
(30 - 1900)</source>
        <translation>Minimum reading:
(30 - 1900)</translation>
    </message>
    <message>
        <source>Максимальное показание:
(5 - 20)</source>
        <translation>Maximum reading:
(5 - 20)</translation>
    </message>
    <message>
        <source>Минимальное показание:
(0 - 15)</source>
        <translation>Minimum reading:
(0 - 15)</translation>
    </message>
</context>
<context>
    <name>TabForms</name>
    <message>
        <source>Настройки</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>Калибровка</source>
        <translation>Calibration</translation>
    </message>
    <message>
        <source>Тарирование</source>
        <translation>Tank table</translation>
    </message>
    <message>
        <source>Сервис</source>
        <translation>Service</translation>
    </message>
</context>
<context>
    <name>TableSensorsDialog</name>
    <message>
        <source>Датчики таблицы</source>
        <translation>Table sensors</translation>
    </message>
    <message>
        <source>Записывать в таблицу, кроме подключённого датчика:</source>
        <translation>Record in the table besides the connected sensor:</translation>
    </message>
    <message>
        <source>Адрес %1</source>
        <translation>Address %1</translation>
    </message>
    <message>
        <source>ОК</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>TankController</name>
    <message>
        <source>не удалось создать папку %1</source>
        <translation>could not create the folder %1</translation>
    </message>
    <message>
        <source>не удалось занять файл в папке %1</source>
        <translation>could not lock a file in the folder %1</translation>
    </message>
    <message>
        <source>диск заполнен</source>
        <translation>the disk is full</translation>
    </message>
    <message>
        <source>не удалось записать файл %1</source>
        <translation>could not write the file %1</translation>
    </message>
    <message>
        <source>Сохранение таблицы калибровки датчика уровня топлива</source>
        <translation>Save fuel level sensor calibration table</translation>
    </message>
    <message>
        <source>Файл восстановления</source>
        <translation>Recovery file</translation>
    </message>
    <message>
        <source>Таблица тарирования снова сохраняется на диск на случай сбоя.</source>
        <translation>The tank table is again saved to disk in case of a crash.</translation>
    </message>
    <message>
        <source>Таблица тарирования больше не сохраняется на диск на случай сбоя: %1.
Запись будет повторяться при каждом изменении таблицы. Сохраните таблицу, чтобы не потерять её.</source>
        <translation>The tank table is no longer saved to disk in case of a crash: %1.
Saving will be retried on every change of the table. Save the table so as not to lose it.</translation>
    </message>
</context>
<context>
    <name>TankPage</name>
    <message>
        <source>Начать</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Добавить</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>Литры</source>
        <translation>Litres</translation>
    </message>
    <message>
        <source>Порция:</source>
        <translation>Portion:</translation>
    </message>
    <message>
        <source>Удалить</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Сохранить</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Enter в поле «Порция»</source>
        <translation>Enter in the “Portion” field</translation>
    </message>
    <message>
        <source>Сохранить таблицу (Ctrl+S)</source>
        <translation>Save the table (Ctrl+S)</translation>
    </message>
</context>
<context>
    <name>TankRowRefusal</name>
    <message>
        <source>предыдущая строка ещё записывается</source>
        <translation>the previous row is still being added</translation>
    </message>
    <message>
        <source>датчик ещё не дал показаний</source>
        <translation>the sensor has given no reading yet</translation>
    </message>
    <message>
        <source>датчики таблицы читаются вместе только при подключении к их линии (Настройка → Датчики на линии…)</source>
        <translation>the table&apos;s sensors are read together only while connected to their line (Setup → Sensors on the line…)</translation>
    </message>
    <message>
        <source>датчики таблицы ещё не опрошены вместе, повторите через несколько секунд</source>
        <translation>the table&apos;s sensors have not been read together yet; try again in a few seconds</translation>
    </message>
    <message>
        <source>строки таблицы — показания датчика с адресом %1, а подключён другой датчик; подключите датчик %1 или удалите строки и начните новую таблицу</source>
        <translation>the table&apos;s rows are readings of the sensor at address %1, but another sensor is connected; connect sensor %1, or delete the rows and start a new table</translation>
    </message>
    <message>
        <source>в таблице уже %1 строк</source>
        <translation>the table already holds %1 rows</translation>
    </message>
    <message>
        <source>порция — не целое число литров</source>
        <translation>the portion is not a whole number of litres</translation>
    </message>
    <message>
        <source>порция 0 литров</source>
        <translation>the portion is 0 litres</translation>
    </message>
    <message>
        <source>пределы или максимум показаний датчика на вкладке настроек — не числа</source>
        <translation>the sensor&apos;s limits or maximum reading on the settings tab are not numbers</translation>
    </message>
    <message>
        <source>литры и показание не помещаются в строку таблицы</source>
        <translation>the litres and the reading do not fit in a table row</translation>
    </message>
    <message>
        <source>Строка не добавлена: %1.</source>
        <translation>Row not added: %1.</translation>
    </message>
</context>
<context>
    <name>TankTableActions</name>
    <message>
        <source>Открытие таблицы калибровки</source>
        <translation>Open calibration table</translation>
    </message>
    <message>
        <source>Экспорт таблицы калибровки в CSV</source>
        <translation>Export calibration table to CSV</translation>
    </message>
    <message>
        <source>Восстановление таблицы</source>
        <translation>Table recovery</translation>
    </message>
    <message>
        <source>Таблица не сохранена</source>
        <translation>Table not saved</translation>
    </message>
    <message>
        <source>Таблицы (*.txt *.csv)</source>
        <translation>Tables (*.txt *.csv)</translation>
    </message>
    <message>
        <source>Текстовые файлы (*.txt)</source>
        <translation>Text files (*.txt)</translation>
    </message>
    <message>
        <source>Файлы CSV (*.csv)</source>
        <translation>CSV files (*.csv)</translation>
    </message>
    <message>
        <source>Все файлы (*.*)</source>
        <translation>All files (*.*)</translation>
    </message>
    <message>
        <source>Не удалось прочитать файл:
%1</source>
        <translation>Could not read the file:
%1</translation>
    </message>
    <message>
        <source>Файл больше %1 МБ: это не таблица тарирования.
%2
Таблица не изменена.</source>
        <translation>The file is larger than %1 MB: it is not a tank table.
%2
The table is unchanged.</translation>
    </message>
    <message>
        <source>Строка %1 не является строкой таблицы:
%2
Таблица не изменена.</source>
        <translation>Line %1 is not a table row:
%2
The table is unchanged.</translation>
    </message>
    <message>
        <source>Таблица тарирования не сохранена и будет потеряна.
Открыть другую таблицу?</source>
        <translation>The tank table is not saved and will be lost.
Open another table?</translation>
    </message>
    <message>
        <source>Не удалось записать файл:
%1</source>
        <translation>Could not write the file:
%1</translation>
    </message>
    <message>
        <source>, записана %1</source>
        <translation>, written %1</translation>
    </message>
    <message>
        <source>). Восстановить?</source>
        <translation>). Restore it?</translation>
    </message>
    <message>
        <source>
Файл восстановления устарел: последние изменения таблицы в него не записаны.</source>
        <translation>
The recovery file is out of date: the latest changes of the table are not in it.</translation>
    </message>
    <message>
        <source>
Файл восстановления повреждён: отброшено строк: %1.</source>
        <translation>
The recovery file is damaged: lines dropped: %1.</translation>
    </message>
    <message>
        <source>
Ответ «Нет» удалит эти строки безвозвратно.</source>
        <translation>
Answering “No” deletes these rows for good.</translation>
    </message>
    <message numerus="yes">
        <source>В файле больше %n строк: это не таблица тарирования.
%1
Таблица не изменена.</source>
        <translation>
            <numerusform>The file has more than %n row: it is not a tank table.
%1
The table is unchanged.</numerusform>
            <numerusform>The file has more than %n rows: it is not a tank table.
%1
The table is unchanged.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Найдена несохранённая таблица тарирования (%n строк</source>
        <translation>
            <numerusform>An unsaved tank table was found (%n row</numerusform>
            <numerusform>An unsaved tank table was found (%n rows</numerusform>
        </translation>
    </message>
</context>
</TS>
