// Cutting the byte stream into units, whatever pieces the pty hands over.

#include <gtest/gtest.h>

#include <vector>

#include "protocol/frames.h"
#include "sim/frame_splitter.h"
#include "support/request_frames.h"

namespace orv {
namespace {

// Joins the parts in order into one buffer, so that several units can arrive in a single chunk.
Bytes cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

Bytes bytesOf(std::span<const std::uint8_t> b) { return Bytes(b.begin(), b.end()); }

// One unit as the splitter cut it. Defaulted equality lets EXPECT_EQ compare whole vectors of
// cuts.
struct Cut {
  UnitKind kind;
  Bytes bytes;
  friend bool operator==(const Cut&, const Cut&) = default;
};

// Feeds the chunks one at a time and drains every complete unit after each feed, so the result
// shows how units are cut wherever the chunk borders fall. Bytes still pending at the end are left
// out.
std::vector<Cut> split(FrameSplitter::Protocol protocol, const std::vector<Bytes>& chunks) {
  FrameSplitter splitter(protocol);
  std::vector<Cut> out;
  for (const auto& chunk : chunks) {
    splitter.feed(chunk);
    while (auto unit = splitter.next()) out.push_back({unit->kind, unit->bytes});
  }
  return out;
}

// Makes gtest failure messages show each cut as its kind number and byte count, not as raw bytes.
void PrintTo(const Cut& c, std::ostream* os) { *os << static_cast<int>(c.kind) << ":" << c.bytes.size(); }

TEST(FrameSplitter, CutsUnitsByTheirLengths) {
  using P = FrameSplitter::Protocol;
  const Bytes password = accessPasswordFrame("12345678");
  const Bytes page2 = bytesOf(kReadPage2);
  const Bytes status = statusRequest(1);
  const Bytes probe = addressProbe();
  // A page write of 64 zero bytes. The cases below split it at bytes 2 and 40, so both cuts fall
  // inside the frame.
  const Bytes write = pageWriteFrame(3, std::array<std::uint8_t, 64>{});
  const struct {
    const char* name;
    P protocol;
    std::vector<Bytes> chunks;
    std::vector<Cut> units;
  } cases[] = {
      {"password then frame in one chunk",
       P::Paged,
       {cat({password, page2})},
       {{UnitKind::Password, password}, {UnitKind::Frame, page2}}},
      {"page write in pieces",
       P::Paged,
       {Bytes(write.begin(), write.begin() + 2), Bytes(write.begin() + 2, write.begin() + 40),
        Bytes(write.begin() + 40, write.end())},
       {{UnitKind::Frame, write}}},
      {"password in pieces",
       P::Paged,
       {Bytes(password.begin(), password.begin() + 1), Bytes(password.begin() + 1, password.end())},
       {{UnitKind::Password, password}}},
      {"unknown paged code",
       P::Paged,
       {Bytes{0x31, 0xFF, 0x99, 0x00}},
       {{UnitKind::Noise, Bytes{0x31, 0xFF, 0x99, 0x00}}}},
      {"probe and status back to back",
       P::Addressed,
       {cat({probe, status})},
       {{UnitKind::Frame, probe}, {UnitKind::Frame, status}}},
      {"noise before a frame",
       P::Addressed,
       {cat({Bytes{0x00, 0x7F}, status})},
       {{UnitKind::Noise, Bytes{0x00, 0x7F}}, {UnitKind::Frame, status}}},
      {"paged page read to an addressed sensor", P::Addressed, {page2}, {{UnitKind::Noise, page2}}},
      {"status byte by byte",
       P::Addressed,
       {Bytes{status[0]}, Bytes{status[1]}, Bytes{status[2]}, Bytes{status[3]}},
       {{UnitKind::Frame, status}}},
  };
  for (const auto& c : cases) {
    // All cases share one test, so this names the failing case in the message.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(split(c.protocol, c.chunks), c.units);
  }
}

// Three bytes that make no complete unit stay buffered: next() gives nothing and pending() is
// true. flush() then returns them exactly as fed and leaves nothing pending.
TEST(FrameSplitter, KeepsAnUnfinishedUnitUntilFlushed) {
  FrameSplitter splitter(FrameSplitter::Protocol::Paged);
  splitter.feed(Bytes{0x31, 0xFF, 0x23});
  EXPECT_FALSE(splitter.next());
  EXPECT_TRUE(splitter.pending());
  EXPECT_EQ(splitter.flush(), (Bytes{0x31, 0xFF, 0x23}));
  EXPECT_FALSE(splitter.pending());
}

}  // namespace
}  // namespace orv
