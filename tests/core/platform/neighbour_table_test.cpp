/*
 * Checks two text parsers that turn an ARP table into a map from IP address to MAC address: one
 * for the Linux proc format and one for the Windows listing. Both write the MAC in upper case with
 * colons and skip rows they cannot use instead of failing as a whole. The file-backed table is
 * tested on a temporary copy, and the real kernel file is read where it exists.
 */
#include "core/platform/neighbour_table.h"

#include <gtest/gtest.h>

#include <QCoro/QCoroTask>
#include <QFile>
#include <QTemporaryDir>

#include "core/platform/file_io.h"

namespace halvex {
namespace {

const QByteArray procTable =
    "IP address       HW type     Flags       HW address            Mask     Device\n"
    "192.168.1.1      0x1         0x2         aa:bb:cc:dd:ee:0f     *        eth0\n"
    "192.168.1.9      0x1         0x0         00:00:00:00:00:00     *        eth0\n"
    "192.168.1.20     0x1         0x6         00:11:22:33:44:55     *        eth0\n"
    "192.168.1.21     0x1         0x2         00:00:00:00:00:00     *        eth0\n"
    "192.168.1.22     0x1         0x2         not-a-mac             *        eth0\n"
    "10.0.0.07        0x1         0x2         00:11:22:33:44:66     *        eth1\n"
    "short line\n";

TEST(NeighbourTable, ProcFormKeepsCompleteEntriesOnly) {
  const auto table = parseProcNetArp(procTable);
  const NeighbourMap expected{{"192.168.1.1", "AA:BB:CC:DD:EE:0F"}, {"192.168.1.20", "00:11:22:33:44:55"}};
  EXPECT_EQ(table, expected);
  EXPECT_TRUE(parseProcNetArp("").empty());
  // Cutting just after the first newline leaves the heading row alone.
  EXPECT_TRUE(parseProcNetArp(procTable.left(procTable.indexOf('\n') + 1)).empty()) << "header only";
}

TEST(NeighbourTable, ReadsTheTableFileAndGivesNothingWhenItIsMissing) {
  QTemporaryDir dir;
  const QString path = dir.filePath("arp");
  ASSERT_TRUE(writeFileAtomically(path, procTable));
  ProcNetArpTable table(path);
  EXPECT_EQ(QCoro::waitFor(table.read()).size(), 2u);
  EXPECT_TRUE(ProcNetArpTable(dir.filePath("missing")).readNow().empty());
}

TEST(NeighbourTable, TheKernelTableCanBeRead) {
  // Contents depend on the machine; reading a /proc file of size 0 must still work.
  QFile f("/proc/net/arp");
  if (!f.exists()) GTEST_SKIP() << "no /proc/net/arp";
  const auto bytes = readWholeFile("/proc/net/arp");
  // An assertion, since the next line dereferences the optional.
  ASSERT_TRUE(bytes.has_value());
  EXPECT_TRUE(bytes->startsWith("IP address"));
}

TEST(NeighbourTable, WindowsListingForm) {
  const QByteArray listing =
      "\r\nInterface: 192.168.1.5 --- 0xb\r\n"
      "  Internet Address      Physical Address      Type\r\n"
      "  192.168.1.1           aa-bb-cc-dd-ee-ff     dynamic\r\n"
      "  192.168.1.30          00-11-22-33-44-55     dynamic\r\n"
      "  192.168.1.30          00-11-22-33-44-66     dynamic\r\n"
      "  192.168.1.255         ff-ff-ff-ff-ff-ff     static\r\n";
  // The address .30 is listed twice and the later row wins, so its MAC ends in 66. Static rows
  // such as the broadcast address are kept too.
  const NeighbourMap expected{{"192.168.1.1", "AA:BB:CC:DD:EE:FF"},
                              {"192.168.1.30", "00:11:22:33:44:66"},
                              {"192.168.1.255", "FF:FF:FF:FF:FF:FF"}};
  EXPECT_EQ(parseArpListing(listing), expected);
}

// Found by fuzzing: rows whose address is not a strict dotted address are no entries, and an
// address is never taken from the tail of a longer number.
TEST(NeighbourTable, WindowsListingSkipsLooseAddresses) {
  const QByteArray listing =
      "  09.0.0.1              aa-bb-cc-dd-ee-ff     dynamic\r\n"
      "  300.1.1.1             aa-bb-cc-dd-ee-01     dynamic\r\n"
      "  1192.168.1.1          aa-bb-cc-dd-ee-02     dynamic\r\n"
      "  10.0.0.7              aa-bb-cc-dd-ee-03     dynamic\r\n"
      "  10.0.0.8              00-00-00-00-00-00     invalid\r\n";
  const NeighbourMap expected{{"10.0.0.7", "AA:BB:CC:DD:EE:03"}};
  EXPECT_EQ(parseArpListing(listing), expected);
}

}  // namespace
}  // namespace halvex
