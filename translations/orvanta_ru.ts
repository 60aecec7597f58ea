<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru" sourcelanguage="ru">
<context>
    <name>LineWindow</name>
    <message numerus="yes">
        <source>Найдено %n датчиков</source>
        <translation>
            <numerusform>Найден %n датчик</numerusform>
            <numerusform>Найдено %n датчика</numerusform>
            <numerusform>Найдено %n датчиков</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>SearchReport</name>
    <message numerus="yes">
        <source>: ответ не распознан (%n байт)</source>
        <translation>
            <numerusform>: ответ не распознан (%n байт)</numerusform>
            <numerusform>: ответ не распознан (%n байта)</numerusform>
            <numerusform>: ответ не распознан (%n байт)</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>TankTableActions</name>
    <message numerus="yes">
        <source>В файле больше %n строк: это не таблица тарирования.
%1
Таблица не изменена.</source>
        <translation>
            <numerusform>В файле больше %n строки: это не таблица тарирования.
%1
Таблица не изменена.</numerusform>
            <numerusform>В файле больше %n строк: это не таблица тарирования.
%1
Таблица не изменена.</numerusform>
            <numerusform>В файле больше %n строк: это не таблица тарирования.
%1
Таблица не изменена.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Найдена несохранённая таблица тарирования (%n строк</source>
        <translation>
            <numerusform>Найдена несохранённая таблица тарирования (%n строка</numerusform>
            <numerusform>Найдена несохранённая таблица тарирования (%n строки</numerusform>
            <numerusform>Найдена несохранённая таблица тарирования (%n строк</numerusform>
        </translation>
    </message>
</context>
</TS>
