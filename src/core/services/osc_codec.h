#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace halvex {

// One decoded OSC 1.0 message. The arguments are checked but not kept: the address alone
// names the action.
struct OscMessage {
  QByteArray address;   // raw bytes, always beginning with '/'
  QByteArray typeTags;  // without the leading ','
};

struct OscDecodeResult {
  std::optional<OscMessage> message;
  QString error;  // set when message is empty
};

// Decodes a datagram holding exactly one OSC 1.0 message whose arguments are all blobs,
// 32-bit integers, 32-bit floats or strings. Bundles are refused, not unpacked.
OscDecodeResult decodeOscMessage(const QByteArray& datagram);

// An OSC 1.0 message with one 32-bit integer argument; empty when the address is not valid.
QByteArray encodeOscInt32Message(const QByteArray& address, qint32 value);

}  // namespace halvex
