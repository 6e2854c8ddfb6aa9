#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace halvex::test {

// A small network of its own: a bridge in one network namespace and hosts in namespaces of
// their own, each with one interface on the bridge in 198.18.77.0/24 (a benchmarking range no
// real network routes). Host 1 is the client: `enterClient()` moves the calling thread (and
// so the threads and processes it starts later, and the sockets it opens) into its namespace,
// so the real platform layer runs there. Nothing is created outside the lab's namespaces;
// deleting a namespace removes its interfaces and the bridge with it.
//
// Needs root and iproute2. Namespaces left by a lab whose process died are removed by the next
// one. Every namespace is removed when the lab is destroyed, also after a failed test.
class NetworkLab {
 public:
  static constexpr int clientHost = 1;

  // Hosts 1..hosts (at most 200); none with the reason when namespaces cannot be made here.
  static std::unique_ptr<NetworkLab> create(int hosts, QString* whyNot);
  // Under CI=true a lab that cannot be made fails its tests instead of skipping them, so a
  // CI machine without root never passes them unseen.
  static bool required();
  ~NetworkLab();
  NetworkLab(const NetworkLab&) = delete;
  NetworkLab& operator=(const NetworkLab&) = delete;

  static QString prefix() { return QStringLiteral("198.18.77"); }
  static QString ip(int host) { return prefix() + u'.' + QString::number(host); }
  // Each host's interface has a fixed hardware address: 02:48:58:4C:00:<host in hex>.
  static QString mac(int host);

  QString namespaceOf(int host) const;
  int hosts() const { return _hosts; }

  // Runs `work` on the calling thread inside a host's namespace (sockets it opens stay there),
  // then returns to the namespace the thread was in.
  bool inHost(int host, const std::function<void()>& work) const;
  // Moves the calling thread into the client's namespace until leaveClient().
  bool enterClient();
  void leaveClient();

  // A program run inside a host's namespace (`ip netns exec`), no shell; true on exit code 0.
  bool runIn(int host, const QString& program, const QStringList& arguments) const;
  // The client's default route onto the bridge (there from the start), as on a show network
  // with or without a gateway.
  bool setClientDefaultRoute(bool on) const;
  // Host stops answering echo requests (it still answers ARP and TCP).
  bool ignorePing(int host) const;

 private:
  NetworkLab(QString tag, int hosts) : _tag(std::move(tag)), _hosts(hosts) {}
  bool build(QString* whyNot);
  void removeAll();
  QString bridgeNamespace() const;

  QString _tag;  // "hxlab<pid>-"
  int _hosts;
  int _originalNs = -1;
  QStringList _created;
};

}  // namespace halvex::test
