/*
 * Converts between raw OSC datagrams and the program's own types, leaving the wire format to
 * liblo. Decoding refuses bundles and empty input first, lets liblo parse, then checks the address
 * and the argument types; the first failure returns with only the error text set. Encoding reports
 * failure as an empty array.
 */
#include "core/services/osc_codec.h"

#include <lo/lo.h>

#include <cstdlib>
#include <memory>

namespace halvex {

namespace {

QString liblocError(int code) {
  switch (code) {
    case LO_ESIZE:
      return QStringLiteral("size does not match the message's contents");
    case LO_EINVALIDPATH:
      return QStringLiteral("invalid address string");
    case LO_ENOTYPE:
      return QStringLiteral("no type tag string");
    case LO_EINVALIDTYPE:
      return QStringLiteral("invalid type tag string");
    case LO_EBADTYPE:
      return QStringLiteral("type tag string does not begin with ','");
    case LO_EINVALIDARG:
      return QStringLiteral("invalid argument data");
    case LO_ETERM:
      return QStringLiteral("string not terminated");
    case LO_EPAD:
      return QStringLiteral("non-zero byte in string padding");
    default:
      return QStringLiteral("decoding error %1").arg(code);
  }
}

// Frees the liblo message on every return path; unique_ptr skips the call for a null pointer, so a
// failed parse needs no special case.
struct LoMessageFree {
  void operator()(lo_message m) const { lo_message_free(m); }
};
using LoMessagePtr = std::unique_ptr<std::remove_pointer_t<lo_message>, LoMessageFree>;

}  // namespace

OscDecodeResult decodeOscMessage(const QByteArray& datagram) {
  OscDecodeResult result;
  if (datagram.startsWith("#bundle")) {
    result.error = QStringLiteral("bundles are not accepted");
    return result;
  }
  if (datagram.isEmpty()) {
    result.error = QStringLiteral("empty datagram");
    return result;
  }
  // liblo converts arguments to host order in its own copy, but takes a non-const pointer.
  QByteArray copy(datagram.constData(), datagram.size());
  int code = 0;
  LoMessagePtr msg(lo_message_deserialise(copy.data(), static_cast<size_t>(copy.size()), &code));
  if (!msg) {
    result.error = liblocError(code);
    return result;
  }
  // The address is the message's first string, validated (terminated, padded) by liblo.
  const QByteArray address(datagram.constData());
  if (!address.startsWith('/')) {
    result.error = QStringLiteral("address does not begin with \"/\"");
    return result;
  }
  // The tags come without the comma, so ",if" is checked as "if". A message without arguments
  // passes, while a double ("d") is refused.
  const char* types = lo_message_get_types(msg.get());
  const QByteArray typeTags(types ? types : "");
  for (const char t : typeTags) {
    if (t != LO_BLOB && t != LO_INT32 && t != LO_FLOAT && t != LO_STRING) {
      result.error = QStringLiteral("unsupported argument type '%1'").arg(QLatin1Char(t));
      return result;
    }
  }
  result.message = OscMessage{address, typeTags};
  return result;
}

QByteArray encodeOscInt32Message(const QByteArray& address, qint32 value) {
  // The address goes to liblo as a C string, so an embedded zero would silently cut it short.
  if (!address.startsWith('/') || address.contains('\0')) return {};
  LoMessagePtr msg(lo_message_new());
  if (!msg || lo_message_add_int32(msg.get(), value) != 0) return {};
  size_t size = 0;
  // With no buffer given, liblo allocates one with malloc, hence the free after the copy. "/a"
  // with its integer takes 4 + 4 + 4 = 12 bytes.
  void* bytes = lo_message_serialise(msg.get(), address.constData(), nullptr, &size);
  if (!bytes) return {};
  QByteArray out(static_cast<const char*>(bytes), static_cast<qsizetype>(size));
  std::free(bytes);
  return out;
}

}  // namespace halvex
