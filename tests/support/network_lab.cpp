#include "support/network_lab.h"

#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace halvex::test {

namespace {

const QString kTagStart = QStringLiteral("hxlab");

// Runs `ip` (or another program) without a shell; the error output on failure.
bool run(const QString& program, const QStringList& arguments, QString* error = nullptr) {
  QProcess p;
  // Merged so that the message built from readAll below contains what the program wrote to
  // standard error.
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start(program, arguments);
  // Also false when the program could not be started, so a missing tool is reported with the same
  // message.
  if (!p.waitForFinished(10000)) {
    p.kill();
    p.waitForFinished(1000);
    if (error) *error = program + QStringLiteral(" did not finish");
    return false;
  }
  if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
    if (error)
      *error =
          program + u' ' + arguments.join(u' ') + QStringLiteral(": ") + QString::fromLocal8Bit(p.readAll()).trimmed();
    return false;
  }
  return true;
}

bool runIp(const QStringList& arguments, QString* error = nullptr) {
  return run(QStringLiteral("ip"), arguments, error);
}

bool enterNamespace(const QString& name) {
  const int fd = ::open(QStringLiteral("/run/netns/%1").arg(name).toLocal8Bit().constData(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::setns(fd, CLONE_NEWNET) == 0;
  ::close(fd);
  return ok;
}

// Read through thread-self because threads of one process can be in different namespaces. The
// caller owns the returned descriptor and must close it.
int currentNamespace() { return ::open("/proc/thread-self/ns/net", O_RDONLY | O_CLOEXEC); }

// Labs whose process is gone (a crash, a kill) leave their namespaces behind: remove them.
void sweepStale() {
  const QDir dir(QStringLiteral("/run/netns"));
  for (const QString& name : dir.entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot)) {
    if (!name.startsWith(kTagStart)) continue;
    // "hxlab4711-h3" yields "4711". A namespace is kept while /proc has an entry for that pid,
    // which covers labs of other running processes and of this one.
    const QString pid = name.mid(kTagStart.size()).section(u'-', 0, 0);
    bool numeric = false;
    pid.toLongLong(&numeric);
    if (!numeric || QFileInfo::exists(QStringLiteral("/proc/%1").arg(pid))) continue;
    runIp({QStringLiteral("netns"), QStringLiteral("del"), name});
  }
}

}  // namespace

QString NetworkLab::mac(int host) {
  // Two hex digits, zero padded: host 10 ends in 0A and host 200 in C8.
  return QStringLiteral("02:48:58:4C:00:%1").arg(host, 2, 16, QLatin1Char('0')).toUpper();
}

bool NetworkLab::required() {
  const QString ci = qEnvironmentVariable("CI").trimmed().toLower();
  return ci == u"true" || ci == u"1";
}

QString NetworkLab::namespaceOf(int host) const { return _tag + QStringLiteral("h%1").arg(host); }
QString NetworkLab::bridgeNamespace() const { return _tag + QStringLiteral("sw"); }

std::unique_ptr<NetworkLab> NetworkLab::create(int hosts, QString* whyNot) {
  if (hosts < 1 || hosts > 200) {
    if (whyNot) *whyNot = QStringLiteral("a lab has 1 to 200 hosts");
    return nullptr;
  }
  if (::geteuid() != 0) {
    if (whyNot) *whyNot = QStringLiteral("not running as root");
    return nullptr;
  }
  sweepStale();
  // The tag holds only the pid, so a process can have one lab at a time: a second would ask for
  // the same namespace names and fail to build.
  std::unique_ptr<NetworkLab> lab(
      new NetworkLab(kTagStart + QString::number(QCoreApplication::applicationPid()) + u'-', hosts));
  if (!lab->build(whyNot)) return nullptr;  // the destructor removed what was made
  return lab;
}

bool NetworkLab::build(QString* whyNot) {
  QString error;
  const auto fail = [&] {
    if (whyNot) *whyNot = error;
    return false;
  };
  const QString sw = bridgeNamespace();
  if (!runIp({"netns", "add", sw}, &error)) return fail();
  // Recorded only after the add succeeded, so a name that already existed and made the add fail is
  // not deleted by the teardown.
  _created.append(sw);
  // With no forward delay a port passes traffic as soon as it is up, instead of waiting first.
  if (!runIp({"-n", sw, "link", "add", "br0", "type", "bridge", "forward_delay", "0"}, &error) ||
      !runIp({"-n", sw, "link", "set", "br0", "up"}, &error))
    return fail();
  for (int h = 1; h <= _hosts; ++h) {
    const QString ns = namespaceOf(h);
    const QString port = QStringLiteral("v%1").arg(h);
    if (!runIp({"netns", "add", ns}, &error)) return fail();
    _created.append(ns);
    // One end stays beside the bridge as v<host>; the other is created directly inside the host's
    // namespace as eth0.
    if (!runIp({"-n", sw, "link", "add", port, "type", "veth", "peer", "name", "eth0", "address", mac(h), "netns", ns},
               &error) ||
        !runIp({"-n", sw, "link", "set", port, "master", "br0", "up"}, &error) ||
        !runIp({"-n", ns, "addr", "add", ip(h) + QStringLiteral("/24"), "dev", "eth0"}, &error) ||
        !runIp({"-n", ns, "link", "set", "eth0", "up"}, &error) ||
        !runIp({"-n", ns, "link", "set", "lo", "up"}, &error))
      return fail();
  }
  // The client's limited broadcast (255.255.255.255) needs a route; it leads onto the bridge.
  if (!runIp({"-n", namespaceOf(clientHost), "route", "add", "default", "dev", "eth0"}, &error)) return fail();
  return true;
}

NetworkLab::~NetworkLab() {
  // The thread goes home before the names are deleted, since a namespace lives on while a thread
  // is still in it.
  leaveClient();
  removeAll();
}

void NetworkLab::removeAll() {
  // Hosts first, then the bridge; each deletion takes the namespace's interfaces with it.
  for (auto it = _created.crbegin(); it != _created.crend(); ++it) runIp({"netns", "del", *it});
  _created.clear();
}

bool NetworkLab::inHost(int host, const std::function<void()>& work) const {
  const int back = currentNamespace();
  if (back < 0) return false;
  if (!enterNamespace(namespaceOf(host))) {
    ::close(back);
    return false;
  }
  work();
  // False here means the work did run but the thread could not return; the earlier failures return
  // before the work starts.
  const bool ok = ::setns(back, CLONE_NEWNET) == 0;
  ::close(back);
  return ok;
}

bool NetworkLab::enterClient() {
  // Repeated calls do not nest: the first saved namespace is kept, and a single leaveClient() goes
  // back to it.
  if (_originalNs >= 0) return true;
  _originalNs = currentNamespace();
  if (_originalNs < 0) return false;
  if (enterNamespace(namespaceOf(clientHost))) return true;
  ::close(_originalNs);
  _originalNs = -1;
  return false;
}

void NetworkLab::leaveClient() {
  if (_originalNs < 0) return;
  ::setns(_originalNs, CLONE_NEWNET);
  ::close(_originalNs);
  _originalNs = -1;
}

bool NetworkLab::runIn(int host, const QString& program, const QStringList& arguments) const {
  return runIp(QStringList{"netns", "exec", namespaceOf(host), program} + arguments);
}

bool NetworkLab::setClientDefaultRoute(bool on) const {
  return runIp({"-n", namespaceOf(clientHost), "route", on ? "replace" : "del", "default", "dev", "eth0"});
}

bool NetworkLab::ignorePing(int host) const {
  return runIn(host, QStringLiteral("sysctl"), {"-qw", "net.ipv4.icmp_echo_ignore_all=1"});
}

}  // namespace halvex::test
