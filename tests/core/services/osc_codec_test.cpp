/*
 * Checks the OSC wire format in both directions. decodeOscMessage takes one message with int32,
 * float32, string and blob arguments and refuses the malformed or unsupported datagrams listed
 * here with an error text, while encodeOscInt32Message builds a message with a single int32. Most
 * input comes from the oscMessage, oscString and oscInt32 helpers, and one literal byte array
 * checks the encoder without them. SCOPED_TRACE names the table row that failed.
 */
#include "core/services/osc_codec.h"

#include <gtest/gtest.h>

#include "support/osc_test_peer.h"

namespace halvex {
namespace {

using test::oscInt32;
using test::oscMessage;
using test::oscString;

TEST(OscCodecTest, AcceptsBlobIntFloatAndStringArguments) {
  // A blob is its byte count, then the data padded to four bytes: 3, "abc" and one NUL. The
  // explicit lengths keep QByteArray from stopping at the first NUL.
  const QByteArray blob = oscInt32(3) + QByteArray("abc\0", 4);
  const QByteArray floatOne("\x3f\x80\x00\x00", 4);
  struct Case {
    const char* name;
    QByteArray datagram;
    QByteArray typeTags;
  } cases[] = {
      {"no arguments", oscMessage("/tovan/all/power/on"), ""},
      {"int32", oscMessage("/a", ",i", oscInt32(-7)), "i"},
      {"float32", oscMessage("/a", ",f", floatOne), "f"},
      {"string", oscMessage("/a", ",s", oscString("hello")), "s"},
      {"blob", oscMessage("/a", ",b", blob), "b"},
      {"all four", oscMessage("/a", ",ifsb", oscInt32(1) + floatOne + oscString("x") + blob), "ifsb"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const OscDecodeResult r = decodeOscMessage(c.datagram);
    // ASSERT has to end the test here, because the lines below dereference the optional.
    ASSERT_TRUE(r.message.has_value()) << r.error.toStdString();
    EXPECT_EQ(r.message->typeTags, c.typeTags);
    EXPECT_TRUE(r.message->address.startsWith('/'));
  }
  EXPECT_EQ(decodeOscMessage(oscMessage("/tovan/status")).message->address, QByteArray("/tovan/status"));
}

TEST(OscCodecTest, RefusesWhatIsNotOneWellFormedMessageOfTheFourTypes) {
  const QByteArray bundle = oscString("#bundle") + QByteArray(8, '\0') + oscInt32(16) + oscMessage("/tovan/status");
  QByteArray badPadding = oscMessage("/tovan/status");
  badPadding[14] = 'x';  // "/tovan/status" is 13 bytes + NUL + 2 padding bytes
  struct Case {
    const char* name;
    QByteArray datagram;
  } cases[] = {
      {"bundle", bundle},
      {"true argument", oscMessage("/a", ",T")},
      {"double argument", oscMessage("/a", ",d", QByteArray(8, '\0'))},
      {"int64 argument", oscMessage("/a", ",h", QByteArray(8, '\0'))},
      {"address without slash", oscMessage("tovan/all/power/on")},
      {"empty datagram", QByteArray()},
      {"address not terminated", QByteArray("/tovan/status")},
      {"address not padded", QByteArray("/ab\0,\0\0\0", 8).left(7)},
      {"non-zero padding", badPadding},
      {"int argument cut short", oscMessage("/a", ",i", QByteArray(2, '\0'))},
      {"bytes beyond the arguments", oscMessage("/a", ",i", oscInt32(1) + QByteArray(4, '\0'))},
      {"no type tag string", oscString("/a")},
      {"type tags without comma", oscString("/a") + oscString("i") + oscInt32(1)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const OscDecodeResult r = decodeOscMessage(c.datagram);
    EXPECT_FALSE(r.message.has_value());
    EXPECT_FALSE(r.error.isEmpty());
  }
}

TEST(OscCodecTest, EncodesOneInt32MessageByteForByte) {
  // The address has 20 characters, already a multiple of four, yet it still needs a terminator, so
  // four zero bytes follow. That makes 24, plus 4 for ",i" and 4 for the big-endian value: 32.
  EXPECT_EQ(encodeOscInt32Message("/tovan/status/online", 3),
            QByteArray("/tovan/status/online\0\0\0\0,i\0\0\0\0\0\x03", 32));
  EXPECT_EQ(encodeOscInt32Message("/tovan/status/warning", -2),
            oscString("/tovan/status/warning") + oscString(",i") + oscInt32(-2));
  EXPECT_TRUE(encodeOscInt32Message("no-slash", 1).isEmpty());
}

}  // namespace
}  // namespace halvex
