#pragma once

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QString>
#include <memory>

class QTcpServer;
class QTcpSocket;
class QThread;

namespace halvex::test {

// A scripted projector speaking the NTCONTROL protocol on a loopback address.
//
//   FakeProjector projector;                 // protected, login "admin" / "panasonic", 127.0.0.1, any port
//   ASSERT_TRUE(projector.start());
//   service.sendCommand(projector.ip(), projector.port(), "admin", "panasonic", "PON");
//
// Per connection it sends the greeting ("NTCONTROL 1 <token>\r" with a fresh random token of
// mixed-case hex, or "NTCONTROL 0\r"), reads one CR-terminated line, checks the login prefix
// (the MD5 digest of login:password:token in lower-case hex, then "00"; just "00" when
// unprotected), answers "00" + the reply of the command + "\r" ("ERRA" on a wrong prefix) and
// closes. Replies come from a table (defaults answer every monitoring query; an unknown query
// "Q..." gets "ER401", any other command is echoed). A fault replaces part of that script.
//
// Cheap: one QTcpServer on the thread that creates it, no threads of its own, so hundreds can
// run in one test. For benchmarks, FakeProjectorThread runs one on its own thread. Every
// accessor is thread-safe.
class FakeProjector : public QObject {
 public:
  enum class Fault {
    none,
    silentAfterAccept,   // accepts and never sends a byte
    closeWithoutLine,    // sends half a greeting without its CR and closes
    foreignGreeting,     // greets like a web server ("HTTP/1.1 400 Bad Request\r\n") and stays open
    splitGreeting,       // the greeting in two writes, a few milliseconds apart
    greetingWithReply,   // the greeting and the reply to replyAheadCommand in one write
    byteAbove127,        // the reply line holds a byte 0xB0
    lineWithoutCr,       // the reply without its CR; the connection stays open
    streamWithoutCr,     // after the command, streams bytes without any CR
    silentAfterCommand,  // reads the command and never answers
  };

  struct Options {
    QHostAddress address = QHostAddress(QHostAddress::LocalHost);  // any address in 127.0.0.0/8
    quint16 port = 0;                                              // 0: the system picks one
    bool protectedMode = true;
    QString login = QStringLiteral("admin");
    QString password = QStringLiteral("panasonic");
    QString token;  // empty: a fresh random mixed-case token per connection
    Fault fault = Fault::none;
    QString replyAheadCommand = QStringLiteral("QID");  // for Fault::greetingWithReply
    // Each reply goes out this long after the command arrived, as from a slow projector.
    int replyDelayMs = 0;
    // The address belongs to a network namespace the test made itself (NetworkLab), so it may
    // be outside loopback (in 198.18.0.0/15 only).
    bool inTestNamespace = false;
  };

  FakeProjector();
  explicit FakeProjector(Options options);
  ~FakeProjector() override;
  FakeProjector(const FakeProjector&) = delete;
  FakeProjector& operator=(const FakeProjector&) = delete;

  // Listens; false when the address is not loopback (nor in a test namespace) or the address
  // and port cannot be bound.
  bool start();
  // Stops listening and drops every open connection.
  void stop();

  QString ip() const;
  int port() const;

  // Script. Changes apply to connections accepted afterwards.
  void setReply(const QString& command, const QString& reply);        // sent as "00" + reply + CR
  void setRawReply(const QString& command, const QByteArray& bytes);  // sent exactly as given
  // Replaces the greeting entirely. When it begins "NTCONTROL 1 " and eight hex digits, the
  // digest of that token is expected; otherwise the prefix "00".
  void setGreeting(const QByteArray& bytes);
  void setFault(Fault fault);
  void setProtectedMode(bool on);
  void setCredentials(const QString& login, const QString& password);
  // While on, each reply is held back instead of sent: the client waits, as on a slow
  // projector, until releaseHeld() lets the replies go.
  void setHoldReplies(bool on);
  // Sends up to `count` held replies (all when negative), oldest first, and closes those
  // connections; the number released. This and heldCount() on the projector's own thread.
  int releaseHeld(int count = -1);
  int heldCount() const;

  // Record.
  QList<QByteArray> received() const;  // every byte received, one entry per connection in accept order
  QByteArray lastReceived() const;     // of the newest connection; empty when none
  QStringList tokens() const;          // the token greeted with, per connection (protected mode)
  int connectionCount() const;         // connections accepted so far
  int openConnections() const;
  int peakConnections() const;                      // most connections open at the same time
  int exchangeCount(const QString& command) const;  // command lines received (prefix removed)
  int totalExchanges() const;
  void resetRecord();

  // The default replies (without the "00" prefix).
  static QHash<QString, QByteArray> defaultReplies();
  static QByteArray loginPrefix(const QString& login, const QString& password, const QString& token);

 private:
  struct Session;
  void onNewConnection();
  void onReadyRead(Session* session);
  void onClosed(Session* session);
  void handleLine(Session* session, const QByteArray& line);
  QByteArray replyFor(const QString& command) const;
  QByteArray greetingFor(Session* session);

  QTcpServer* _server;
  Options _options;
  QHash<QString, QByteArray> _replies;  // complete bytes on the wire per command
  QByteArray _greetingOverride;
  bool _holdReplies = false;
  QList<Session*> _sessions;

  mutable QMutex _mutex;  // guards the record and the script
  QList<QByteArray> _received;
  QStringList _tokens;
  QHash<QString, int> _exchanges;
  int _total = 0;
  int _open = 0;
  int _peak = 0;
  QString _ip;
  int _port = 0;
};

// One FakeProjector on a thread of its own (benchmarks: the peer must not share the client's
// event loop). The projector lives and is started on that thread; its thread-safe accessors
// may be called from any thread, its script setters only before start().
class FakeProjectorThread {
 public:
  explicit FakeProjectorThread(FakeProjector::Options options = {});
  ~FakeProjectorThread();
  FakeProjectorThread(const FakeProjectorThread&) = delete;
  FakeProjectorThread& operator=(const FakeProjectorThread&) = delete;

  bool start();
  FakeProjector& projector() { return *_projector; }

 private:
  std::unique_ptr<QThread> _thread;
  FakeProjector* _projector;
};

}  // namespace halvex::test
