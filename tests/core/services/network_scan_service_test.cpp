/*
 * Tests the network scanner from parsing and range arithmetic up to whole scans that are dropped
 * half-way. Parts of its platform are replaced as a test needs: the process runner, the neighbour
 * table, the interface lister, the TCP ports or the whole per-address prober. A scan probes batch
 * by batch and reports progress after each, then reads the neighbour table once and emits its hits
 * in address order. The drop tests change PATH and count the child processes of this process, so
 * they cannot share it with other tests running at the same time.
 */
#include "core/services/network_scan_service.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QCoro/QCoroTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include "support/async_generator_collect.h"
#include "support/fake_process_runner.h"
#include "support/loopback_hosts.h"
#include "support/spin.h"
#include "support/stream_listener.h"

using namespace std::chrono_literals;
using halvex::test::FakeProcessRunner;
using ::testing::ElementsAre;

namespace halvex {
namespace {

QStringList ips(const std::vector<NetworkScanHit>& hits) {
  QStringList out;
  for (const auto& h : hits) out << h.ip;
  return out;
}

// For probes that should connect: nothing waits it out on loopback, and a loaded machine can
// stall the event loop longer than a tight time-out.
constexpr auto kGenerous = std::chrono::milliseconds(2000);

QStringList loopbackRange() { return NetworkScanner::parseRange("127.93.17.1", "127.93.17.254").addresses; }

// Answers with a fixed table, counts its reads and runs a hook before it answers, so a test can
// record how far the scan had come by then.
class ScriptedNeighbours : public NeighbourTable {
 public:
  explicit ScriptedNeighbours(NeighbourMap table, std::function<void()> onRead = {})
      : _table(std::move(table)), _onRead(std::move(onRead)) {}
  QCoro::Task<NeighbourMap> read() override {
    ++reads;
    if (_onRead) _onRead();
    co_return _table;
  }
  int reads = 0;

 private:
  NeighbourMap _table;
  std::function<void()> _onRead;
};

// ---------------------------------------------------------------------------------------
// Interface listing

struct ListingCase {
  const char* line;
  std::optional<NetworkInterfaceInfo> expected;
};

TEST(InterfaceListing, ReadsEachLineByTheListingRules) {
  // A line needs at least four fields, and a fifth is ignored. Fields are trimmed, a prefix that
  // is empty or not a number becomes 24, and "yes" does not count as true. Loopback, link-local
  // and blank addresses drop the whole line.
  const std::vector<ListingCase> cases = {
      {"Ethernet|192.168.1.77|24|False", NetworkInterfaceInfo{"Ethernet", "192.168.1.77", 24, false}},
      {"  WLAN 2 | 10.0.0.5 | 30 | True \r", NetworkInterfaceInfo{"WLAN 2", "10.0.0.5", 30, true}},
      {"以太网|172.16.0.9||False", NetworkInterfaceInfo{"以太网", "172.16.0.9", 24, false}},
      {"Eth|10.1.2.3|abc|TRUE", NetworkInterfaceInfo{"Eth", "10.1.2.3", 24, true}},
      {"Eth|10.1.2.3|16|yes|extra", NetworkInterfaceInfo{"Eth", "10.1.2.3", 16, false}},
      {"Eth|10.1.2.3|24", std::nullopt},
      {"Link|169.254.3.4|16|False", std::nullopt},
      {"Loopback|127.93.17.1|8|False", std::nullopt},
      {"Eth| |24|False", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const auto got = parseInterfaceListing(QString::fromUtf8(c.line));
    // A case without an expected value must give no entry at all, rather than one with empty
    // fields.
    if (c.expected) {
      ASSERT_EQ(got.size(), 1u);
      EXPECT_EQ(got[0], *c.expected);
    } else {
      EXPECT_TRUE(got.empty());
    }
  }
}

TEST(InterfaceListing, KeepsTheOrderOfTheLines) {
  // Mixes both line endings and puts a dropped loopback line in the middle; B staying ahead of A
  // shows that nothing is sorted.
  const auto got = parseInterfaceListing("B|10.0.0.2|24|False\r\nlo|127.93.17.1|8|False\nA|10.0.0.1|8|False\n");
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].name, "B");
  EXPECT_EQ(got[1].name, "A");
}

TEST(InterfaceListing, LinuxLinesMarkWirelessBySysfsOrNameAndSurviveTheReader) {
  // A temporary folder plays the part of sysfs. wlp2s0 is wireless because of its subfolder, while
  // wlan1 has no folder and is recognised by its name.
  QTemporaryDir sys;
  ASSERT_TRUE(sys.isValid());
  ASSERT_TRUE(QDir(sys.path()).mkpath("wlp2s0/wireless"));
  ASSERT_TRUE(QDir(sys.path()).mkpath("eth0"));
  const QString lines = interfaceListingLines({{"lo", "127.93.17.1", 8},
                                               {"eth0", "192.168.1.20", 24},
                                               {"wlp2s0", "10.0.0.7", 20},
                                               {"wlan1", "10.9.0.1", -1},
                                               {"odd|name", "10.8.0.1", 16},
                                               {"eth0", "169.254.10.10", 16}},
                                              sys.path());
  // The bar separates fields, so one inside a name becomes an underscore. A prefix of -1 is
  // written as an empty field. Loopback and link-local lines are still written, as dropping them
  // is the reader's job, and the last empty element comes from the final line break.
  EXPECT_THAT(lines.split('\n'),
              ElementsAre("lo|127.93.17.1|8|False", "eth0|192.168.1.20|24|False", "wlp2s0|10.0.0.7|20|True",
                          "wlan1|10.9.0.1||True", "odd_name|10.8.0.1|16|False", "eth0|169.254.10.10|16|False", ""));
  const auto infos = parseInterfaceListing(lines);
  // Six lines less the loopback and the link-local one leave four. The empty prefix of wlan1 comes
  // back as 24.
  ASSERT_EQ(infos.size(), 4u);
  EXPECT_EQ(infos[0], (NetworkInterfaceInfo{"eth0", "192.168.1.20", 24, false}));
  EXPECT_EQ(infos[1], (NetworkInterfaceInfo{"wlp2s0", "10.0.0.7", 20, true}));
  EXPECT_EQ(infos[2], (NetworkInterfaceInfo{"wlan1", "10.9.0.1", 24, true}));
}

TEST(InterfaceListing, WirelessNameRuleIsCaseInsensitive) {
  // The word may stand anywhere in the name, with a number or more text after it. The Chinese
  // names check that the rule also holds outside ASCII.
  for (const char* name : {"Wi-Fi", "wi-fi 2", "Wireless Network", "wlan0", "WIFI", "无线网络连接"})
    EXPECT_TRUE(hasWirelessName(QString::fromUtf8(name))) << name;
  for (const char* name : {"Ethernet", "eth0", "enp3s0", "以太网"})
    EXPECT_FALSE(hasWirelessName(QString::fromUtf8(name))) << name;
}

// Hands the scanner a raw listing; nullopt stands for a listing that failed, which differs from
// one that worked and found nothing.
class ScriptedLister : public InterfaceLister {
 public:
  explicit ScriptedLister(std::optional<QString> text) : _text(std::move(text)) {}
  QCoro::Task<std::optional<QString>> listing() override { co_return _text; }

 private:
  std::optional<QString> _text;
};

TEST(InterfaceListing, ListInterfacesIsEmptyWhenTheListingFails) {
  NetworkScanner failing(50, 800ms, {}, {.interfaces = std::make_shared<ScriptedLister>(std::nullopt)});
  EXPECT_TRUE(QCoro::waitFor(failing.listInterfaces()).empty());
  NetworkScanner working(50, 800ms, {},
                         {.interfaces = std::make_shared<ScriptedLister>(QString("Eth|10.0.0.3|24|False\n"))});
  EXPECT_EQ(QCoro::waitFor(working.listInterfaces()),
            (std::vector<NetworkInterfaceInfo>{{"Eth", "10.0.0.3", 24, false}}));
}

TEST(InterfaceListing, SystemListingLeavesOutLoopbackAndLinkLocal) {
  // Reads the real interfaces of the machine, so no count is expected; on a machine with loopback
  // alone the loop has nothing to check and the test passes.
  const auto infos = QCoro::waitFor(NetworkScanner().listInterfaces());
  for (const auto& i : infos) {
    EXPECT_FALSE(i.ip.startsWith("127.")) << i.name.toStdString();
    EXPECT_FALSE(i.ip.startsWith("169.254.")) << i.name.toStdString();
    EXPECT_TRUE(NetworkScanner::ipToInt(i.ip).has_value()) << i.ip.toStdString();
  }
}

// ---------------------------------------------------------------------------------------
// Range arithmetic

struct InterfaceRangeCase {
  const char* ip;
  int prefix;
  const char* first;  // nullptr: refused
  const char* last;
};

TEST(RangeArithmetic, InterfaceToRange) {
  const std::vector<InterfaceRangeCase> cases = {
      {"192.168.1.77", 24, "192.168.1.1", "192.168.1.254"},
      {"10.0.0.5", 30, "10.0.0.5", "10.0.0.6"},
      {"10.0.0.5", 31, "10.0.0.4", "10.0.0.5"},
      {"10.0.0.5", 32, "10.0.0.5", "10.0.0.5"},
      {"172.16.40.9", 16, "172.16.0.1", "172.16.255.254"},
      {"10.1.2.3", 0, "0.0.0.1", "255.255.255.254"},
      {"255.255.255.255", 24, "255.255.255.1", "255.255.255.254"},
      {"10.0.0.5", 33, nullptr, nullptr},
      {"10.0.0.5", -1, nullptr, nullptr},
      {"10.0.0.300", 24, nullptr, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(QString("%1/%2").arg(c.ip).arg(c.prefix).toStdString());
    const HostRange r = NetworkScanner::interfaceToRange({.name = "x", .ip = c.ip, .prefixLength = c.prefix});
    // A refusal must carry a message, but its wording is left open.
    if (!c.first) {
      EXPECT_FALSE(r.ok());
      EXPECT_FALSE(r.error.isEmpty());
      continue;
    }
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    EXPECT_EQ(r.first, c.first);
    EXPECT_EQ(r.last, c.last);
  }
}

TEST(RangeArithmetic, ParseRangeListsEveryAddressInOrder) {
  // The range is walked as plain integers, so the .255 and .0 at the crossing are listed like the
  // others.
  const AddressList crossing = NetworkScanner::parseRange("10.0.0.250", "10.0.1.2");
  ASSERT_TRUE(crossing.ok());
  EXPECT_THAT(crossing.addresses, ElementsAre("10.0.0.250", "10.0.0.251", "10.0.0.252", "10.0.0.253", "10.0.0.254",
                                              "10.0.0.255", "10.0.1.0", "10.0.1.1", "10.0.1.2"));
  EXPECT_THAT(NetworkScanner::parseRange("10.0.0.7", "10.0.0.7").addresses, ElementsAre("10.0.0.7"));

  // Every interface range that is small enough can be listed: a /31 and a /32 included.
  for (int prefix : {16, 24, 30, 31, 32}) {
    const HostRange r = NetworkScanner::interfaceToRange({.ip = "172.16.40.9", .prefixLength = prefix});
    const AddressList list = NetworkScanner::parseRange(r.first, r.last);
    ASSERT_TRUE(list.ok()) << prefix;
    // A /24 gives 256 - 2 = 254 addresses and a /16 gives 65534, just under the cap of 65536. The
    // two narrowest prefixes do not follow the formula, which would give 0 and -1.
    const qsizetype expected = prefix == 32 ? 1 : prefix == 31 ? 2 : (qsizetype{1} << (32 - prefix)) - 2;
    EXPECT_EQ(list.addresses.size(), expected) << prefix;
    EXPECT_EQ(list.addresses.front(), r.first);
    EXPECT_EQ(list.addresses.back(), r.last);
  }
}

TEST(RangeArithmetic, ParseRangeRefusesInvertedOversizedAndMalformedRanges) {
  const AddressList inverted = NetworkScanner::parseRange("10.0.0.9", "10.0.0.1");
  EXPECT_EQ(inverted.error, "Start IP must be less than or equal to end IP");
  EXPECT_TRUE(inverted.addresses.isEmpty());

  EXPECT_TRUE(NetworkScanner::parseRange("10.0.0.0", "10.0.255.255").ok());  // exactly 65536
  for (const auto& [start, end] : std::vector<std::pair<const char*, const char*>>{
           {"10.0.0.0", "10.1.0.0"}, {"10.0.0.1", "10.255.255.254"}, {"0.0.0.0", "255.255.255.255"}}) {
    const AddressList r = NetworkScanner::parseRange(start, end);
    EXPECT_TRUE(r.error.startsWith("Range too large")) << start << " " << r.error.toStdString();
    EXPECT_TRUE(r.addresses.isEmpty());
  }

  // Includes forms that a lenient number parser lets through: a leading zero, a leading blank, an
  // exponent and a full-width digit. They are tried at either end, since the two ends are parsed
  // separately.
  for (const char* bad : {"", "10.0.0", "10.0.0.256", "10.0.0.1.5", "010.0.0.1", " 10.0.0.1", "a.b.c.d", "10.0.0.-1",
                          "10..0.1", "1e1.0.0.1", "10.0.0.1;reboot", "１0.0.0.1"}) {
    EXPECT_FALSE(NetworkScanner::parseRange(QString::fromUtf8(bad), "10.0.0.1").ok()) << bad;
    EXPECT_FALSE(NetworkScanner::parseRange("10.0.0.1", QString::fromUtf8(bad)).ok()) << bad;
  }
}

TEST(RangeArithmetic, IntegerConversionRoundTrips) {
  // The first octet lands in the highest byte, so comparing the integers compares the addresses;
  // the check for inverted ranges depends on that.
  EXPECT_EQ(NetworkScanner::ipToInt("1.2.3.4"), 0x01020304u);
  EXPECT_EQ(NetworkScanner::ipToInt("255.255.255.255"), 0xFFFFFFFFu);
  EXPECT_EQ(NetworkScanner::intToIp(0xFFFFFFFFu), "255.255.255.255");
  EXPECT_EQ(NetworkScanner::intToIp(0), "0.0.0.0");
  EXPECT_EQ(NetworkScanner::intToIp(*NetworkScanner::ipToInt("192.168.10.1")), "192.168.10.1");
}

// ---------------------------------------------------------------------------------------
// Batches, progress, order and cancellation over an injected per-address prober

struct ProbeLog {
  // Probes between their start and their end. They share one event loop thread, so the counters
  // need no lock.
  int active = 0;
  // The highest value that active reached, which shows how many probes really overlapped.
  int peak = 0;
  int started = 0;
  QStringList startOrder;
};

// Answers for the addresses in `hits` after a delay that falls with the address, so later
// addresses of a batch finish first.
NetworkScannerPlatform scriptedProber(std::shared_ptr<ProbeLog> log, QSet<QString> hits) {
  NetworkScannerPlatform p;
  p.processes = std::make_shared<FakeProcessRunner>();
  // An empty table keeps the machine's real neighbours out of the hits.
  p.neighbours = std::make_shared<ScriptedNeighbours>(NeighbourMap{});
  // A coroutine lambda reaches its captures through the closure, so the closure must live until
  // the last probe has ended. The address is taken by value and lives in the coroutine frame.
  p.prober = [log, hits](QString ip) -> QCoro::Task<std::optional<NetworkScanHit>> {
    ++log->started;
    log->startOrder << ip;
    // The increment sits inside the comparison so that the peak counts this probe too.
    log->peak = std::max(log->peak, ++log->active);
    const int last = ip.section('.', 3).toInt();
    // Within a group of five the delay falls as the address rises: .3 waits 1 + 2 = 3 ms and .4
    // waits 1 + 1 = 2 ms, so .4 finishes first. Multiples of 50 wait 1 ms.
    co_await QCoro::sleepFor(std::chrono::milliseconds(1 + (last % 50 == 0 ? 0 : 5 - last % 5)));
    --log->active;
    if (!hits.contains(ip)) co_return std::nullopt;
    co_return NetworkScanHit{.ip = ip, .latencyMs = last};
  };
  return p;
}

TEST(ScanRange, ProbesInBatchesReportsProgressAndEmitsHitsInAddressOrderAtTheEnd) {
  const QStringList addresses = NetworkScanner::parseRange("127.93.17.1", "127.93.17.120").addresses;
  auto log = std::make_shared<ProbeLog>();
  std::vector<std::pair<int, int>> progress;
  std::vector<int> startedAtProgress;
  NetworkScanner scanner(
      50, 800ms,
      [&](int scanned, int total) {
        progress.emplace_back(scanned, total);
        startedAtProgress.push_back(log->started);
      },
      scriptedProber(log, {"127.93.17.3", "127.93.17.4", "127.93.17.77", "127.93.17.120"}));
  // For each hit, the number of progress calls made before it came out.
  std::vector<std::size_t> progressSeenAtEmission;
  const auto hits = QCoro::waitFor(test::collect<NetworkScanHit>(scanner.scanRange(addresses), [&](const auto&) {
    progressSeenAtEmission.push_back(progress.size());
    return true;
  }));
  EXPECT_THAT(ips(hits), ElementsAre("127.93.17.3", "127.93.17.4", "127.93.17.77", "127.93.17.120"));
  // The scripted prober uses the last octet as the latency, so 77 shows that a hit keeps its own
  // values after the sorting.
  EXPECT_EQ(hits[2].latencyMs, 77);
  // 120 addresses in batches of 50 leave a last batch of 20, and progress counts addresses, not
  // batches.
  EXPECT_THAT(progress, ElementsAre(std::pair{50, 120}, std::pair{100, 120}, std::pair{120, 120}));
  // A batch starts only when the one before has finished, and holds `concurrency` probes.
  EXPECT_THAT(startedAtProgress, ElementsAre(50, 100, 120));
  EXPECT_EQ(log->peak, 50);
  // Probes start in address order although they finish in another.
  EXPECT_EQ(log->startOrder, addresses);
  // The three progress calls come before the first hit, so nothing is emitted while batches are
  // still running.
  EXPECT_THAT(progressSeenAtEmission, ::testing::Each(3u));
}

TEST(ScanRange, ConcurrencyBelowOneStillProbesOneAtATime) {
  auto log = std::make_shared<ProbeLog>();
  // A batch size of 0 taken literally would never move forward through the list, so it has to
  // count as 1.
  NetworkScanner scanner(0, 800ms, {}, scriptedProber(log, {"127.93.17.2"}));
  const auto hits =
      QCoro::waitFor(test::collect<NetworkScanHit>(scanner.scanRange({"127.93.17.1", "127.93.17.2", "127.93.17.3"})));
  EXPECT_THAT(ips(hits), ElementsAre("127.93.17.2"));
  EXPECT_EQ(log->peak, 1);
}

TEST(ScanRange, CancellingStopsTheEmission) {
  auto log = std::make_shared<ProbeLog>();
  NetworkScanner scanner(50, 800ms, {}, scriptedProber(log, {"127.93.17.5", "127.93.17.6", "127.93.17.200"}));
  // Returning false ends the collecting at the first hit, with .6 and .200 still to come. By then
  // the batches are over, so no probe is left active.
  const auto hits = QCoro::waitFor(
      test::collect<NetworkScanHit>(scanner.scanRange(loopbackRange()), [](const auto&) { return false; }));
  EXPECT_THAT(ips(hits), ElementsAre("127.93.17.5"));
  EXPECT_EQ(log->active, 0);
}

TEST(ScanRange, OutlivesTheScannerThatStartedIt) {
  auto log = std::make_shared<ProbeLog>();
  std::vector<std::pair<int, int>> progress;
  auto scanner = std::make_unique<NetworkScanner>(
      2, 800ms, [&](int s, int t) { progress.emplace_back(s, t); }, scriptedProber(log, {"127.93.17.2"}));
  auto generator = scanner->scanRange({"127.93.17.1", "127.93.17.2", "127.93.17.3"});
  // The scanner goes before the stream is read, so the scan has to own its settings, the progress
  // callback and the platform. A reference back to the scanner would dangle here.
  scanner.reset();
  const auto hits = QCoro::waitFor(test::collect<NetworkScanHit>(std::move(generator)));
  EXPECT_THAT(ips(hits), ElementsAre("127.93.17.2"));
  EXPECT_THAT(progress, ElementsAre(std::pair{2, 3}, std::pair{3, 3}));
}

TEST(ScanRange, RefusesAnOversizedListWithAnErrorAndWithoutProbing) {
  QStringList huge = NetworkScanner::parseRange("10.0.0.0", "10.0.255.255").addresses;
  // One address more than the cap, appended by hand because parseRange would refuse such a range
  // itself.
  huge << "10.1.0.0";
  auto log = std::make_shared<ProbeLog>();
  int progressCalls = 0;
  NetworkScanner scanner(
      50, 800ms, [&](int, int) { ++progressCalls; }, scriptedProber(log, {"10.0.0.1"}));
  test::StreamListener<NetworkScanHit> listener(scanner.scanRange(huge));
  // No event loop has run since the listener was made, so the refusal must come at once and not
  // after a first batch.
  ASSERT_TRUE(listener.finished());
  ASSERT_TRUE(listener.error());
  // Rethrowing is the way to reach the message behind an exception_ptr; an exception of another
  // type would leave the test and fail it.
  try {
    std::rethrow_exception(listener.error());
  } catch (const ScanRangeError& e) {
    EXPECT_EQ(e.message(), "Range too large: 65537 addresses, at most 65536 can be scanned at once");
  }
  EXPECT_TRUE(listener.items().empty());
  EXPECT_EQ(log->started, 0);
  EXPECT_EQ(progressCalls, 0);

  // Exactly at the cap it scans.
  huge.removeLast();
  test::StreamListener<NetworkScanHit> atCap(scanner.scanRange(huge));
  EXPECT_FALSE(atCap.error());
  // Without a turn of the event loop the scan stays in its first batch, so 50 probes have started
  // and the remaining addresses cost no time.
  EXPECT_EQ(log->started, 50);
}

TEST(ScanRange, EmptyListEndsAtOnce) {
  auto log = std::make_shared<ProbeLog>();
  int progressCalls = 0;
  NetworkScanner scanner(
      50, 800ms, [&](int, int) { ++progressCalls; }, scriptedProber(log, {}));
  // An empty list has no batch, so there is no progress call with a total of 0 that a caller might
  // divide by.
  EXPECT_TRUE(QCoro::waitFor(test::collect<NetworkScanHit>(scanner.scanRange({}))).empty());
  EXPECT_EQ(progressCalls, 0);
}

// ---------------------------------------------------------------------------------------
// The real per-address probe over loopback listeners

TEST(TcpProbe, ConnectsToAListenerAndFailsOnARefusedPort) {
  test::LoopbackHosts hosts({"127.93.17.10"});
  ASSERT_TRUE(hosts.ok());
  NetworkScanner scanner(50, kGenerous, {}, {.processes = std::make_shared<FakeProcessRunner>()});
  // The result is a latency in milliseconds. On loopback it may well be 0, so -1 and not 0 means
  // failure.
  EXPECT_GE(QCoro::waitFor(scanner.tcpProbe("127.93.17.10", hosts.port())), 0);
  EXPECT_EQ(QCoro::waitFor(scanner.tcpProbe("127.93.17.11", hosts.port())), -1);
  // Port 0 and a host name give the same -1 as a refused connection, so callers have one failure
  // value to check.
  EXPECT_EQ(QCoro::waitFor(scanner.tcpProbe("127.93.17.10", 0)), -1);
  EXPECT_EQ(QCoro::waitFor(scanner.tcpProbe("localhost", hosts.port())), -1);
}

TEST(TcpProbe, GivesUpAfterTheTimeoutOnAHostThatNeverAnswers) {
  test::SilentLoopbackHosts silent(QStringLiteral("127.93.17.30"));
  ASSERT_TRUE(silent.ok());
  const quint16 port = silent.port();
  NetworkScanner scanner(50, 150ms, {}, {.processes = std::make_shared<FakeProcessRunner>()});
  QElapsedTimer elapsed;
  elapsed.start();
  EXPECT_EQ(QCoro::waitFor(scanner.tcpProbe("127.93.17.30", port)), -1);
  EXPECT_GE(elapsed.elapsed(), 150);  // it waited out the time-out rather than failing early
}

TEST(ProbeIp, TriesThePortsInOrderThenGivesUp) {
  test::LoopbackHosts first({"127.93.17.10"});
  test::LoopbackHosts second({"127.93.17.11"});
  ASSERT_TRUE(first.ok() && second.ok());
  // Ping fails for these hosts, so a hit can come from a TCP port alone.
  auto runner =
      std::make_shared<FakeProcessRunner>([](const test::ProcessCall&) { return FakeProcessRunner::exited(1); });
  NetworkScanner scanner(50, kGenerous, {}, {.processes = runner, .tcpPorts = {first.port(), second.port()}});
  const auto a = QCoro::waitFor(scanner.probeIp("127.93.17.10"));
  ASSERT_TRUE(a.has_value());
  EXPECT_EQ(a->ip, "127.93.17.10");
  EXPECT_GE(a->latencyMs, 0);
  // probeIp leaves the MAC empty; scanRange fills it in later from the neighbour table.
  EXPECT_FALSE(a->mac.has_value());
  EXPECT_TRUE(QCoro::waitFor(scanner.probeIp("127.93.17.11")).has_value());  // second port only
  EXPECT_FALSE(QCoro::waitFor(scanner.probeIp("127.93.17.12")).has_value());
}

TEST(ProbeIp, NeverHandsAMalformedAddressToAProcess) {
  // Ping would succeed here, so a malformed address that got through would show both as a hit and
  // as a recorded call.
  auto runner =
      std::make_shared<FakeProcessRunner>([](const test::ProcessCall&) { return FakeProcessRunner::exited(0); });
  NetworkScanner scanner(50, 300ms, {}, {.processes = runner, .tcpPorts = {1}});
  // Covers extra options before and after the address, a shell separator, a host name and the
  // short form 127.1, which some tools expand to 127.0.0.1.
  for (const char* bad : {"127.93.17.1 -f", "-c 9 127.93.17.1", "127.93.17.1;reboot", "localhost", "127.1"})
    EXPECT_FALSE(QCoro::waitFor(scanner.probeIp(bad)).has_value()) << bad;
  EXPECT_TRUE(runner->calls().empty());
}

TEST(ScanRange, FindsExactlyTheListeningLoopbackHosts) {
  // The hosts are given out of order, so the order of the hits can only come from the scanned
  // range.
  test::LoopbackHosts hosts({"127.93.17.60", "127.93.17.10", "127.93.17.254"});
  ASSERT_TRUE(hosts.ok());
  auto runner =
      std::make_shared<FakeProcessRunner>([](const test::ProcessCall&) { return FakeProcessRunner::exited(1); });
  std::vector<std::pair<int, int>> progress;
  NetworkScanner scanner(50, kGenerous, [&](int s, int t) { progress.emplace_back(s, t); },
                         {.processes = runner,
                          .neighbours = std::make_shared<ScriptedNeighbours>(NeighbourMap{}),
                          .tcpPorts = {hosts.port()}});
  const auto hits = QCoro::waitFor(test::collect<NetworkScanHit>(scanner.scanRange(loopbackRange())));
  EXPECT_THAT(ips(hits), ElementsAre("127.93.17.10", "127.93.17.60", "127.93.17.254"));
  // 254 addresses make five batches of 50 and one of 4, hence six calls.
  EXPECT_THAT(progress, ElementsAre(std::pair{50, 254}, std::pair{100, 254}, std::pair{150, 254}, std::pair{200, 254},
                                    std::pair{250, 254}, std::pair{254, 254}));
}

// Tells hosts apart by the last argument, where ping takes its address. Other calls exit with 1,
// as ping does without a reply.
FakeProcessRunner::Handler pingAnswering(QSet<QString> answering) {
  return [answering](const test::ProcessCall& call) {
    if (call.program == "ping" && answering.contains(call.arguments.back()))
      return FakeProcessRunner::exited(0, "64 bytes from x: icmp_seq=1 ttl=64 time=3.2 ms\n");
    return FakeProcessRunner::exited(1);
  };
}

TEST(ProbeIp, FallsBackToPingWithTheScannerTimeout) {
  test::LoopbackHosts hosts({"127.93.17.10"});
  ASSERT_TRUE(hosts.ok());
  auto runner = std::make_shared<FakeProcessRunner>(pingAnswering({"127.93.17.20"}));
  NetworkScanner scanner(50, 300ms, {}, {.processes = runner, .tcpPorts = {hosts.port()}});
  const auto answered = QCoro::waitFor(scanner.probeIp("127.93.17.20"));
  ASSERT_TRUE(answered.has_value());
  // The latency is read from the ping output: time=3.2 ms becomes the whole number 3.
  EXPECT_EQ(answered->latencyMs, 3);
  EXPECT_FALSE(QCoro::waitFor(scanner.probeIp("127.93.17.21")).has_value());
  EXPECT_TRUE(QCoro::waitFor(scanner.probeIp("127.93.17.10")).has_value());
  const auto calls = runner->calls();  // the TCP hit needs no ping
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].program, "ping");
  EXPECT_EQ(calls[0].arguments.back(), "127.93.17.20");
  // The scanner's 300 ms reach ping as seconds, written with a point and three decimals.
  EXPECT_TRUE(calls[0].arguments.contains("0.300")) << calls[0].arguments.join(' ').toStdString();
  EXPECT_EQ(calls[1].arguments.back(), "127.93.17.21");
}

TEST(ScanRange, ReadsTheNeighbourTableOnceAfterTheLastBatch) {
  test::LoopbackHosts hosts({"127.93.17.10", "127.93.17.60"});
  ASSERT_TRUE(hosts.ok());
  std::vector<std::pair<int, int>> progress;
  std::size_t progressAtRead = 0;
  // .99 is in the table but answers no probe: a neighbour entry adds a MAC to a hit and does not
  // make one.
  auto table = std::make_shared<ScriptedNeighbours>(
      NeighbourMap{{"127.93.17.10", "AA:BB:CC:DD:EE:01"}, {"127.93.17.99", "AA:BB:CC:DD:EE:99"}},
      [&] { progressAtRead = progress.size(); });
  NetworkScanner scanner(50, kGenerous, [&](int s, int t) { progress.emplace_back(s, t); },
                         {.processes = std::make_shared<FakeProcessRunner>(pingAnswering({"127.93.17.200"})),
                          .neighbours = table,
                          .tcpPorts = {hosts.port()}});
  const auto hits = QCoro::waitFor(test::collect<NetworkScanHit>(scanner.scanRange(loopbackRange())));
  ASSERT_THAT(ips(hits), ElementsAre("127.93.17.10", "127.93.17.60", "127.93.17.200"));
  EXPECT_EQ(hits[0].mac, "AA:BB:CC:DD:EE:01");
  // A hit without an entry in the table is kept and goes out without a MAC.
  EXPECT_EQ(hits[1].mac, std::nullopt);
  EXPECT_EQ(hits[2].mac, std::nullopt);
  EXPECT_EQ(hits[2].latencyMs, 3);
  EXPECT_EQ(table->reads, 1);
  // The six progress calls show that the read came after the last batch. It has to, as contact
  // with a host is what puts its entry into a neighbour table.
  EXPECT_EQ(progressAtRead, 6u);
}

// ---------------------------------------------------------------------------------------
// Dropping the stream while probes are under way

// A program named "ping" first on PATH for the life of the object, so the real process runner
// starts (and must end) children without any network traffic. `script` is the body of a
// /bin/sh script; "$last" holds the address.
class PingOnPath {
 public:
  explicit PingOnPath(const QString& script) : _previous(qgetenv("PATH")) {
    QFile file(QDir(_dir.path()).filePath("ping"));
    if (!file.open(QIODevice::WriteOnly)) return;
    // A for loop without a list walks the script's arguments, so "last" ends up with the final
    // one.
    file.write(("#!/bin/sh\nfor last; do :; done\n" + script + "\n").toUtf8());
    file.close();
    // Without the execute bit the search along PATH would pass this file over and find the
    // system's ping.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // Put in front so that it wins over the real ping; the old entries stay, since the scripts
    // still need sleep.
    qputenv("PATH", _dir.path().toUtf8() + ':' + _previous);
    _ok = true;
  }
  // PATH belongs to the whole process. Restoring it here also covers a test that an ASSERT ends
  // early.
  ~PingOnPath() { qputenv("PATH", _previous); }
  PingOnPath(const PingOnPath&) = delete;
  PingOnPath& operator=(const PingOnPath&) = delete;
  bool ok() const { return _ok && _dir.isValid(); }

 private:
  QTemporaryDir _dir;
  QByteArray _previous;
  bool _ok = false;
};

// A port on which nothing listens at 127.93.17.x (x != 1): connections are refused at once.
quint16 refusedPort() {
  QTcpServer server;
  // Port 0 lets the system choose a free port. The server closes on return, which leaves the
  // number without a listener.
  server.listen(QHostAddress(QStringLiteral("127.93.17.1")), 0);
  return server.serverPort();
}

struct DropRig {
  std::vector<std::pair<int, int>> progress;
  // The scan's copy of the scanner holds the table too: the count drops back to 1 once
  // every probe that was under way has ended and let go of that copy.
  std::shared_ptr<ScriptedNeighbours> neighbours =
      std::make_shared<ScriptedNeighbours>(NeighbourMap{{"127.93.17.20", "AA:BB:CC:DD:EE:20"}});
  bool workEnded() const { return neighbours.use_count() == 1; }
};

TEST(ScanRangeDrop, DuringTheTcpWaitEndsTheProbeAndStartsNoPing) {
  test::SilentLoopbackHosts silent(QStringLiteral("127.93.17.40"));
  ASSERT_TRUE(silent.ok());
  auto runner = std::make_shared<FakeProcessRunner>();
  DropRig rig;
  {
    // The scanner sits in an inner scope because it holds the neighbour table as well: while it
    // lives, the count cannot fall to 1 and workEnded stays false.
    NetworkScanner scanner(50, 300ms, [&](int s, int t) { rig.progress.emplace_back(s, t); },
                           {.processes = runner, .neighbours = rig.neighbours, .tcpPorts = {silent.port()}});
    test::StreamListener<NetworkScanHit> listener(scanner.scanRange({"127.93.17.40", "127.93.17.41"}));
    test::spinFor(50);  // .41 is refused and pinged; .40 sits in its connection wait
    // Guards the test itself: if the work had already ended, the drop would have nothing to stop.
    ASSERT_FALSE(rig.workEnded());
    listener.drop();
  }
  // About 250 of the 300 ms are left at the drop, so a probe that waited out its time-out would
  // miss this limit of 200 ms.
  EXPECT_TRUE(test::spinUntil([&] { return rig.workEnded(); }, 200)) << "the probe waits out its time-out";
  // Past the time-out of .40's connection wait: a probe left running would ping it now.
  test::spinFor(500);
  ASSERT_EQ(runner->calls().size(), 1u);
  EXPECT_EQ(runner->calls()[0].arguments.back(), "127.93.17.41");
  // The batch was not complete at the drop, so neither its progress nor the table read that
  // follows the batches may happen.
  EXPECT_TRUE(rig.progress.empty());
  EXPECT_EQ(rig.neighbours->reads, 0);
}

TEST(ScanRangeDrop, DuringPingKillsEveryChild) {
  // With exec the shell becomes the sleep, so one ping is one child and a kill hits it directly.
  // Otherwise the sleep would be a grandchild and could live on.
  PingOnPath ping("exec sleep 30");
  ASSERT_TRUE(ping.ok());
  DropRig rig;
  {
    // The ping script sleeps for 30 s and the time-out is 10 s, so children that are gone within 2
    // s must have been killed. No process runner is given, so the real one starts them.
    NetworkScanner scanner(50, std::chrono::milliseconds(10'000),
                           [&](int s, int t) { rig.progress.emplace_back(s, t); },
                           {.neighbours = rig.neighbours, .tcpPorts = {refusedPort()}});
    test::StreamListener<NetworkScanHit> listener(
        scanner.scanRange({"127.93.17.50", "127.93.17.51", "127.93.17.52", "127.93.17.53"}));
    // Four addresses fit into one batch of 50, and with the port refused each goes straight on to
    // ping.
    ASSERT_TRUE(test::spinUntil([] { return test::childProcesses().size() == 4; }, 5000));
    listener.drop();
  }
  EXPECT_TRUE(test::spinUntil([] { return test::childProcesses().empty(); }, 2000)) << test::childProcesses().size();
  EXPECT_TRUE(test::spinUntil([&] { return rig.workEnded(); }, 1000));
  EXPECT_TRUE(rig.progress.empty());
}

TEST(ScanRangeDrop, InALaterBatchEndsItAndReportsNothingMore) {
  PingOnPath ping("exec sleep 30");
  ASSERT_TRUE(ping.ok());
  test::LoopbackHosts hosts({"127.93.17.10", "127.93.17.11"});
  ASSERT_TRUE(hosts.ok());
  DropRig rig;
  // The scanner goes at once; the stream runs on.
  test::StreamListener<NetworkScanHit> listener(
      NetworkScanner(2, std::chrono::milliseconds(10'000), [&](int s, int t) { rig.progress.emplace_back(s, t); },
                     {.neighbours = rig.neighbours, .tcpPorts = {hosts.port()}})
          .scanRange({"127.93.17.10", "127.93.17.11", "127.93.17.12", "127.93.17.13", "127.93.17.14"}));
  // Waits for a moment inside the second batch: the two TCP hits have reported progress, and .12
  // and .13 are in their pings. The batch with .14 has not begun.
  ASSERT_TRUE(test::spinUntil([&] { return rig.progress.size() == 1 && test::childProcesses().size() == 2; }, 5000));
  listener.drop();
  EXPECT_TRUE(test::spinUntil([] { return test::childProcesses().empty(); }, 2000));
  EXPECT_TRUE(test::spinUntil([&] { return rig.workEnded(); }, 1000));
  // Gives the event loop a few turns in which a late progress call would show.
  test::spinFor(20);
  EXPECT_THAT(rig.progress, ElementsAre(std::pair{2, 5}));
  EXPECT_TRUE(listener.items().empty());  // hits come only at the end
  EXPECT_EQ(rig.neighbours->reads, 0);
}

// Three batches of two: TCP hits, a silent host and a ping that answers, two pings that get
// no answer; then the neighbour table and the emission. Dropped anywhere along the way.
TEST(ScanRangeDrop, AtRandomMomentsIsSafe) {
  // .23 answers at once; the others sleep past the 60 ms time-out, so their pings end without a
  // reply.
  PingOnPath ping(R"(case "$last" in
  *.23) echo "64 bytes from $last: icmp_seq=1 ttl=64 time=1.0 ms" ;;
  *) exec sleep 0.1 ;;
esac)");
  ASSERT_TRUE(ping.ok());
  test::LoopbackHosts hosts({"127.93.17.20", "127.93.17.21"});
  ASSERT_TRUE(hosts.ok());
  // .22 uses the listeners' port but neither accepts nor refuses, so its connection attempt lasts
  // until the time-out and a drop can fall into that wait.
  test::SilentLoopbackHosts silent({"127.93.17.22"}, {hosts.port()});
  ASSERT_TRUE(silent.ok());
  const QStringList addresses = NetworkScanner::parseRange("127.93.17.20", "127.93.17.25").addresses;
  const quint32 seed = QRandomGenerator::global()->generate();
  // Puts the seed into the failure message, so the same series of delays can be run again.
  SCOPED_TRACE(::testing::Message() << "seed " << seed);
  QRandomGenerator random(seed);
  int completed = 0;
  for (int round = 0; round < 25; ++round) {
    // The upper bound is exclusive, so a drop comes after 0 to 399 ms, from before the first
    // result up to a scan that may have finished.
    const int dropAfterMs = random.bounded(0, 400);
    SCOPED_TRACE(::testing::Message() << "dropped after " << dropAfterMs << " ms");
    DropRig rig;
    test::StreamListener<NetworkScanHit> listener(
        NetworkScanner(2, 60ms, [&](int s, int t) { rig.progress.emplace_back(s, t); },
                       {.neighbours = rig.neighbours, .tcpPorts = {hosts.port()}})
            .scanRange(addresses));
    // The result is ignored because both outcomes are valid here: the stream has ended, or it is
    // dropped in the middle.
    test::spinUntil([&] { return listener.finished(); }, dropAfterMs);
    // Taken just before the drop; a report that comes afterwards makes the lists differ at the end
    // of the round.
    const auto progressAtDrop = rig.progress;
    const auto itemsAtDrop = listener.items().size();
    if (listener.finished()) {
      ++completed;
      // A scan that ran to its end must be complete: two TCP hits and the one ping that answers.
      EXPECT_THAT(ips(listener.items()), ElementsAre("127.93.17.20", "127.93.17.21", "127.93.17.23"));
      EXPECT_EQ(listener.items()[0].mac, "AA:BB:CC:DD:EE:20");
    }
    listener.drop();
    EXPECT_TRUE(test::spinUntil([] { return test::childProcesses().empty(); }, 2000));
    EXPECT_TRUE(test::spinUntil([&] { return rig.workEnded(); }, 1000));
    EXPECT_EQ(rig.progress, progressAtDrop);
    EXPECT_EQ(listener.items().size(), itemsAtDrop);
  }
  // How many rounds finish depends on the speed of the machine, so the number goes into the report
  // and is not checked.
  RecordProperty("completed", completed);
}

// ---------------------------------------------------------------------------------------
// Clearing the ARP cache

TEST(ClearArpCache, RunsTheSystemCommandAndReportsItsExitCode) {
  struct Case {
    ProcessResult result;
    bool expected;
  };
  // Exit code 0 together with a time-out shows that the code alone does not decide success.
  ProcessResult timedOut = FakeProcessRunner::exited(0);
  timedOut.timedOut = true;
  const std::vector<Case> cases = {{FakeProcessRunner::exited(0), true},
                                   {FakeProcessRunner::exited(2), false},  // no rights
                                   {FakeProcessRunner::exited(1), false},
                                   {ProcessResult{}, false},  // not started
                                   {timedOut, false}};
  for (const auto& c : cases) {
    // The handler takes its own copy of the result and so does not depend on the loop's reference.
    auto runner = std::make_shared<FakeProcessRunner>([r = c.result](const test::ProcessCall&) { return r; });
    NetworkScanner scanner(50, 800ms, {}, {.processes = runner});
    EXPECT_EQ(QCoro::waitFor(scanner.clearArpCache()), c.expected);
    const auto calls = runner->calls();
    // One call in the failing cases too: a clear that fails is reported and not tried again.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].program, "ip");
    EXPECT_THAT(calls[0].arguments, ElementsAre("neigh", "flush", "all"));
  }
}

}  // namespace
}  // namespace halvex
