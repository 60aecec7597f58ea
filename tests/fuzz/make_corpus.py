#!/usr/bin/env python3
"""Writes the seed corpus of every fuzz target into corpus/<target>/ beside this script.

Seeds are answers and files as a sensor, a user or a build tool would give them; the fuzzer
mutates from there. Run again after changing a seed: python3 tests/fuzz/make_corpus.py
"""

import hashlib
import pathlib
import shutil

HERE = pathlib.Path(__file__).resolve().parent / "corpus"


def crc8(data):
    """CRC-8/MAXIM as every frame of the line ends."""
    crc = 0
    for byte in data:
        crc ^= byte
        for _ in range(8):
            crc = (crc >> 1) ^ 0x8C if crc & 1 else crc >> 1
    return crc


def crc16(data):
    """CRC-16/CCITT-FALSE closing the ANALOG configuration page."""
    crc = 0xFFFF
    for byte in data:
        crc ^= byte << 8
        for _ in range(8):
            crc = ((crc << 1) ^ 0x1021) & 0xFFFF if crc & 0x8000 else (crc << 1) & 0xFFFF
    return crc


def sealed(data):
    data = bytes(data)
    return data + bytes([crc8(data)])


def le(value, width):
    return value.to_bytes(width, "little")


def page_answer(page, fields):
    """A 69-byte page answer; fields maps frame offsets to bytes."""
    frame = bytearray([0x3E, 0xFF, 0x23, page] + [0] * 64)
    for offset, value in fields.items():
        frame[offset:offset + len(value)] = value
    return sealed(frame)


def status_body(address, level, counter, empty, full, mode, filt, length):
    body = bytearray(length)
    body[0:3] = bytes([0x3E, address, 0xF0])
    body[3] = 25  # temperature
    body[4:6] = le(level, 2)
    body[6:9] = le(counter, 3)
    body[10:13] = le(empty, 3)
    body[14:17] = le(full, 3)
    body[20] = mode
    body[22] = filt
    return bytes(body)


EXAMPLE = "3E02F01D6419722000001F43000017580000530080000002"


def status_record():
    short = status_body(2, 1234, 70000, 500, 3500, 0x80, 0x0F, 23)
    long = status_body(5, 4095, 1, 0, 4095, 0x84, 0x8A, 24)
    return {
        "example_fw150.bin": bytes([150]) + bytes.fromhex(EXAMPLE),
        "sealed_fw150.bin": bytes([150]) + sealed(short),
        "sealed_fw200.bin": bytes([200]) + sealed(long),
        "sealed_fw200_with_extra.bin": bytes([200]) + sealed(long) + b"\x00",
        "missing_check_fw195.bin": bytes([195]) + long,
        "cut_fw200.bin": bytes([200]) + short,
        "set_parameters_echo.bin": bytes([0x80]) + sealed([0x3E, 0x02, 0xF2, 0x80, 0x0F]),
    }


def pages():
    digital_config = {
        4: bytes([1, 5, 0, 1, 20]),
        9: le(1, 2) + le(4095, 2),
        13: le(1000, 3) + le(3000, 3),
    }
    digital_page2 = dict(digital_config)
    digital_page2[55] = le(123456, 3)
    analog = {
        4: bytes([0xFF, 0x07, 0x00, 0x00, 30, 0x40, 0, 0, 0]),
        13: le(1500, 3) + le(3500, 3),
        19: bytes([10]) + le(0, 2) + le(4095, 2) + bytes([0xFF, 0xFF, 0, 0]) + le(30, 2) + le(2000, 2),
        32: bytes([0xFF, 0xFF]),
        63: le(654321, 3),
    }
    body = bytearray(62)
    for offset, value in analog.items():
        if offset < 66:
            body[offset - 4:offset - 4 + len(value)] = value[:66 - offset]
    analog[66] = le(crc16(bytes(body)), 2)
    return {
        "digital_page0.bin": page_answer(0, {4: b"D"}),
        "analog_page0.bin": page_answer(0, {4: b"A"}),
        "digital_page2.bin": page_answer(2, digital_page2),
        "digital_page3.bin": page_answer(3, {**digital_config, 19: b"\xFA\x00\xEA"}),
        "analog_page2.bin": page_answer(2, analog),
        "analog_page1.bin": page_answer(1, {4: bytes(range(64))}),
        "page_cut.bin": page_answer(2, digital_page2)[:40],
        "data_answer.bin": sealed([0x3E, 0x01, 0x06, 0x19, 0xE8, 0x03, 0x00, 0x00]),
        "scale_counts.bin": le(0, 2) + le(4095, 2) + le(2048, 2) + le(65535, 2),
    }


def mode_filter():
    return {
        "defined_bytes.bin": bytes([0x80, 0x00, 0x90, 0x10, 0x84, 0x04, 0x0F, 0x0A, 0x05, 0x00, 0x8F, 0x8A, 0x85]),
        "all_bytes.bin": bytes(range(256)),
    }


def firmware_answer():
    return {
        "version195.bin": sealed([0x3E, 0x02, 0xFC, 0x00, 0x00, 0x00, 0x00, 0xC3, 0x00]),
        "version150_cut.bin": sealed([0x3E, 0x02, 0xFC, 0x00, 0x00, 0x00, 0x00, 0x96, 0x00])[:8],
        "granted.bin": b"OK",
        "refused.bin": b"NO",
    }


def ihex_record(address, rtype, data):
    body = bytes([len(data), address >> 8, address & 0xFF, rtype]) + bytes(data)
    return ":" + (body + bytes([(-sum(body)) & 0xFF])).hex().upper() + "\n"


def srec(rtype, address, data, address_bytes=2):
    body = bytes([len(data) + address_bytes + 1]) + address.to_bytes(address_bytes, "big") + bytes(data)
    return "S%d" % rtype + (body + bytes([~sum(body) & 0xFF])).hex().upper() + "\n"


def firmware_file():
    program = bytes((i * 7 + 3) & 0xFF for i in range(40))
    ihex = ihex_record(0, 0x04, b"\x00\x00")
    ihex += ihex_record(0x8A00, 0x00, program[:16])
    ihex += ihex_record(0x8A10, 0x00, program[16:32])
    ihex += ihex_record(0x8A40, 0x00, program[32:])  # a gap read as zeros
    ihex += ihex_record(0, 0x05, b"\x00\x00\x8A\x00")
    ihex += ihex_record(0, 0x01, b"")
    segment = ihex_record(0, 0x02, b"\x08\xA0") + ihex_record(0x0000, 0x00, program[:16]) + ihex_record(0, 0x01, b"")
    s19 = srec(0, 0, b"orvanta")
    s19 += srec(1, 0x8A00, program[:16]) + srec(1, 0x8A10, program[16:])
    s19 += srec(5, 2, b"")
    s19 += srec(9, 0x8A00, b"")
    s37 = srec(3, 0x8A00, program[:16], 4) + srec(7, 0x8A00, b"", 4)
    # As srec_cat writes it without a start address: the record count ends the file.
    count_only = srec(0, 0, b"orvanta") + srec(1, 0x8A00, program[:32]) + srec(1, 0x8A20, program[32:]) + srec(5, 2, b"")
    # The whole program area, so that inputs may grow to a real file's size.
    full = bytes((i * 13 + 5) & 0xFF for i in range(5376))
    full_hex = ihex_record(0, 0x04, b"\x00\x00")
    for at in range(0, len(full), 16):
        full_hex += ihex_record(0x8A00 + at, 0x00, full[at:at + 16])
    full_hex += ihex_record(0, 0x01, b"")
    return {
        "program.hex": ihex.encode(),
        "program_crlf.hex": ihex.replace("\n", "\r\n").encode(),
        "segment.hex": segment.encode(),
        "program.s19": s19.encode(),
        "program.s37": s37.encode(),
        "count_only.s19": count_only.encode(),
        "program.bin": program,
        "full_area.hex": full_hex.encode(),
        "one_byte_too_many.bin": full + b"\x00",
    }


def remote_decode():
    return {
        "example.txt": EXAMPLE.encode(),
        "lower_case.txt": EXAMPLE.lower().replace("3e", "3E", 1).encode(),
        "with_words.txt": ("ответ: " + EXAMPLE + " конец").encode(),
        "blank_inside.txt": (EXAMPLE[:8] + " " + EXAMPLE[8:]).encode(),
        "short.txt": EXAMPLE[:30].encode(),
        "no_start.txt": b"02F01D64",
    }


def remote_request():
    # Split by FuzzedDataProvider: integers are taken from the end, texts from the start.
    return {
        "numbers.bin": b"5\x00 \x00" + bytes(range(32)),
        "texts.bin": "Средняя 12 4294967295".encode() + bytes([0xFF, 0x01, 0x02, 0x03, 0x00, 0x01]),
        "zeros.bin": bytes(24),
        "ones.bin": bytes([0xFF] * 24),
    }


def settings():
    key = hashlib.pbkdf2_hmac("sha256", b"31415926", b"orvanta-monitor.", 1, 32)
    good = "pbkdf2-sha256$1$%s$%s" % (b"orvanta-monitor.".hex(), key.hex())
    return {
        "full.ini": ("[sensor]\naccess_password=\"12,45678\"\nwrite_guard=5aA53C\n"
                     "[service]\nrestore_password=%s\nfirmware_file=/opt/sensor.hex\n"
                     "[ports]\nextra=/dev/ttyUSB0, /dev/ttyS1\n" % good).encode(),
        "malformed.ini": b"[sensor]\naccess_password=short\nwrite_guard=XYZ\n[service]\nrestore_password=27182818\n",
        "quoted_ports.ini": b"[ports]\nextra=\"/dev/a,/dev/b\"\n",
        "broken_section.ini": b"[sensor\naccess_password=12345678\n",
        "escapes.ini": b"[sensor]\naccess_password=\\x41\\x42cdefgh\nwrite_guard=@Invalid()\n",
    }


def restore_password():
    salt = b"0123456789abcdef"
    key = hashlib.pbkdf2_hmac("sha256", b"31415926", salt, 1, 32)
    line = "pbkdf2-sha256$1$%s$%s" % (salt.hex(), key.hex())
    return {
        "one_round.txt": ("31415926\n" + line).encode(),
        "wrong_password.txt": ("27182818\n" + line).encode(),
        "short_key.txt": ("31415926\n" + line[:-2]).encode(),
        "odd_salt.txt": ("31415926\npbkdf2-sha256$1$abc$" + key.hex()).encode(),
        "other_scheme.txt": ("31415926\npbkdf2-sha1$1$%s$%s" % (salt.hex(), key.hex())).encode(),
        "many_rounds.txt": ("31415926\npbkdf2-sha256$50000$%s$%s" % (salt.hex(), key.hex())).encode(),
        "no_password.txt": line.encode(),
    }


def settings_key_writer():
    return {
        "empty.ini": b"",
        "unix.ini": b"; bench 4\n[sensor]\naccess_password=87654321\n\n[service]\nfirmware_file=old.hex ; was\n"
                    b"restore_password=abc\n",
        "windows_then_unix.ini": b"[sensor]\r\naccess_password=87654321\r\n[service]\nrestore_password=abc\n"
                                 b"[ports]\nextra=/dev/ttyV0\n",
        "old_mac.ini": b"[ports]\rextra=x\r[service]\rfirmware_file=a\r",
        "cp1251_no_last_end.ini": "\ufeff; стенд 4\r\n[service]\r\nfirmware_file=a ; старый\r\n; конец".encode("cp1251",
                                                                                                       "replace"),
        "two_parts.ini": b"[service]\nrestore_password=abc\n[ports]\nextra=x\n[service]\nfirmware_file=b\n",
        "commented.ini": b"[service]\n;firmware_file=keep.hex\n  firmware_file = spaced\t\n# x=y\n",
    }


def event(kind, data, asked=0):
    """One event of the frame reader's input: kind and length bytes, then the bytes."""
    data = bytes(data)
    return bytes([asked * 4 + kind, len(data)]) + data


def frame_words():
    sent, secret, received = 0, 1, 2
    page0 = sealed([0x31, 0xFF, 0x23, 0x00])
    page2 = sealed([0x31, 0xFF, 0x23, 0x02])
    digital0 = page_answer(0, {4: b"D"})
    digital2 = page_answer(2, {55: le(123456, 3)})
    status = sealed(status_body(5, 1538, 30015, 500, 3500, 0x80, 0x0F, 24))
    return {
        "paged_search.bin": event(sent, page0) + event(received, digital0[:63], 63) + event(sent, page2)
        + event(received, digital2[:63], 63),
        "password.bin": event(secret, b"10000236") + event(received, b"OK", 2) + event(secret, b"1234567w")
        + event(received, b"NO", 2),
        "addressed_status.bin": event(sent, sealed([0x31, 0x05, 0x06])) + event(received, status[:24], 25)
        + event(sent, [0x31, 0xFF, 0xDC]) + event(received, [7], 1),
        "bootloader.bin": event(sent, [0x7F]) + event(received, [0x79], 1) + event(sent, [0x43, 0xBC])
        + event(received, [0x79], 1) + event(sent, [0xFF, 0x00]) + event(received, [0x1F], 1)
        + event(sent, [0x08, 0x00, 0x8A, 0x00, 0x82]) + event(received, [0x79], 1),
        "dropped.bin": event(3, b"\x3e\x01") + event(received, b"", 5),
    }


def tank_file():
    # First byte: the row spacing base, even 17, odd 13; the file follows.
    text = "0                 1000\n50               2000\n100             2900\n"
    files = {
        "saved.txt": text.encode(),
        "saved_crlf.txt": text.replace("\n", "\r\n").encode(),
        "export.csv": b"litres;reading\r\n0;1000\r\n50;2000\r\n100;2900\r\n",
        "tabs_bom.csv": b"\xef\xbb\xbflitres\treading\n0\t12000\n10\t13000\n",
        "quoted_commas.csv": b'"litres","reading"\n"0","1000"\n"50","900"\n',
        "bad_line.txt": b"0 1000\n50 2000 x\n",
        "analog.csv": b"litres;reading\n0;4000\n10;12000\n20;20000\n",
        # A table of several sensors: a reading column per address, an empty cell where one was silent.
        "two_sensors.csv": b"litres;reading_1;reading_2\r\n0;1000;900\r\n50;2000;\r\n100;2900;2700\r\n",
        "three_sensors.csv": b"litres;reading_7;reading_3;reading_254\r\n0;1000;;500\r\n50;2000;1800;\r\n",
    }
    return {name: (b"\x01" if name.startswith("analog") else b"\x00") + content
            for name, content in files.items()}


def recovery_file():
    def line(payload):
        # qChecksum: CRC-16/X-25 (ISO 3309) of the payload, four hex digits.
        crc = 0xFFFF
        for byte in payload:
            crc ^= byte
            for _ in range(8):
                crc = (crc >> 1) ^ 0x8408 if crc & 1 else crc >> 1
        return b"%04x %s\n" % (crc ^ 0xFFFF, payload)

    header = b"orvanta-monitor tank recovery 1\n"
    rows = [b"0" + b" " * 17 + b"1000", b"50" + b" " * 15 + b"2000", b"100" + b" " * 13 + b"2900"]
    whole = header + line(b"table 3 4.0949999999999998") + b"".join(
        line(b"row %d %s" % (i, r)) for i, r in enumerate(rows))
    return {
        "whole.txt": whole,
        "cut.txt": whole[:-5],
        "no_count.txt": header + line(b"row 0 " + rows[0]),
        "crafted.txt": header + line(b"table 2000000000 inf") + line(b"row 2147483647 " + rows[1]),
        # Two sensors: the further readings follow each row, "-" where a sensor was silent.
        "two_sensors.txt": header + line(b"table 3 4.0949999999999998") + line(b"sensors 1 2 9") + b"".join(
            line(b"row %d %s" % (i, r)) + line(b"cells %d %s" % (i, c))
            for i, (r, c) in enumerate(zip(rows, [b"900 950", b"- 1900", b"2700 -"]))),
    }


def sensor_settings():
    """Sensor settings files as the window saves them, one per family and output, and near misses."""
    def doc(family, fields):
        body = ",\n".join('        "%s": %s' % (k, v) for k, v in fields)
        return ('{\n    "family": "%s",\n    "fields": {\n%s\n    }\n}\n' % (family, body)).encode()
    digital = [("address", 5), ("filter", '"Средняя"'), ("generation", '"Нет"'), ("interval", 10),
               ("maximum", 4095), ("minimum", 0), ("speed", 19200)]
    addressed = [("address", 9), ("filter", '"Максимальная"'), ("frequency", "false"), ("range", 4095),
                 ("self_generation", "false"), ("thermal", "true")]
    volts = [("filter", '"Минимальная"'), ("maximum", 20), ("minimum", 0.5), ("output", '"Аналоговый"'),
             ("pull_up", "false")]
    hertz = [("filter", '"Отключена"'), ("maximum", 2000), ("minimum", 30), ("output", '"Частотный"'),
             ("pull_up", "true")]
    return {
        "digital.json": doc("DIGITAL", digital),
        "addressed.json": doc("ADDRESSED", addressed),
        "analog_volts.json": doc("ANALOG", volts),
        "analog_hertz.json": doc("ANALOG", hertz),
        "volts_as_text.json": doc("ANALOG", [(k, '"20.0"' if k == "maximum" else v) for k, v in volts]),
        "hundredths.json": doc("ANALOG", [(k, 12.25 if k == "maximum" else v) for k, v in volts]),
        "huge_number.json": doc("DIGITAL", [(k, "1e308" if k == "maximum" else v) for k, v in digital]),
        "unknown_key.json": doc("DIGITAL", digital + [("adress", 5)]),
        "no_fields.json": b'{"family": "ADDRESSED"}',
        "not_json.json": b"address=5\n",
    }


TARGETS = {
    "status_record": status_record,
    "pages": pages,
    "mode_filter": mode_filter,
    "firmware_answer": firmware_answer,
    "firmware_file": firmware_file,
    "remote_decode": remote_decode,
    "remote_request": remote_request,
    "settings": settings,
    "restore_password": restore_password,
    "settings_key_writer": settings_key_writer,
    "frame_words": frame_words,
    "tank_file": tank_file,
    "recovery_file": recovery_file,
    "sensor_settings": sensor_settings,
}


def main():
    for target, seeds in TARGETS.items():
        folder = HERE / target
        shutil.rmtree(folder, ignore_errors=True)
        folder.mkdir(parents=True)
        for name, content in seeds().items():
            (folder / name).write_bytes(content)


if __name__ == "__main__":
    main()
