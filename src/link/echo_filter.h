#pragma once
// Takes a two-wire RS-485 adapter's echo off the bytes read: such an adapter hands back every byte
// written before the sensor's answer. When the bytes read after a write begin with exactly the
// bytes written, they are dropped; anything else is the answer and passes untouched, so an adapter
// without echo is unaffected.
//
// Why no answer is mistaken for an echo: every request frame begins with 0x31 and every frame
// answer with 0x3E; the bootloader answers ACK 0x79 or NACK 0x1F, and none of its records (sync
// 0x7F, command codes, addresses from 0x00, block lengths) begins with either. Only two answers
// may begin like the request: the probe's answer of a sensor at address 0x31, and the "OK" to an
// access password that begins with "O". Each is shorter than its request, so it never repeats
// all of it: once the line falls silent, the bytes held as a possible echo are the answer.
//
// Thread rule: none; the port that owns it uses it on its own thread.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace orv {

class EchoFilter {
 public:
  // The bytes just written: they may come back next (after any echo still expected).
  void expect(std::span<const std::uint8_t> written);
  // Forgets the expected echo (the port was opened or closed).
  void clear();
  // How many more bytes the echo would have; 0 when none is expected.
  std::size_t echoLeft() const { return expected_.size() - matched_; }
  // Bytes read from the line: the echo is taken off, the rest is appended to `answer`.
  void feed(std::span<const std::uint8_t> read, std::vector<std::uint8_t>& answer);
  // The line fell silent: bytes held as the start of an echo were an answer after all.
  void lineSilent(std::vector<std::uint8_t>& answer);

 private:
  std::vector<std::uint8_t> expected_;
  std::size_t matched_ = 0;  // how much of expected_ has come back so far
};

}  // namespace orv
