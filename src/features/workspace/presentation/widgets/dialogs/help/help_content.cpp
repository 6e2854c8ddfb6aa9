/*
 * Supplies the help texts as plain data: shortcuts grouped under section titles, and a tutorial as
 * a flat run of elements tagged by kind. Each call builds new lists from the literals, with no
 * shared state. The order of the entries is the order of the content. A changed key binding needs
 * its row changed here by hand.
 */
#include "features/workspace/presentation/widgets/dialogs/help/help_content.h"

namespace halvex::help {

QList<ShortcutSection> shortcutSections() {
  // Each string becomes one entry of `keys`: {"Ctrl", "Shift", "S"} gives three, while the four
  // arrows in one string stay a single entry.
  auto k = [](std::initializer_list<const char*> keys) {
    QStringList out;
    for (const char* key : keys) out << QString::fromUtf8(key);
    return out;
  };
  // The literals hold Chinese text, so their bytes must be UTF-8 for this conversion to read them
  // correctly.
  auto t = [](const char* s) { return QString::fromUtf8(s); };
  return {
      {t("项目"),
       {{k({"Ctrl", "N"}), t("新建项目")},
        {k({"Ctrl", "O"}), t("打开项目")},
        {k({"Ctrl", "S"}), t("保存项目")},
        {k({"Ctrl", "Shift", "S"}), t("另存为…")},
        {k({"Ctrl", "Q"}), t("退出应用")},
        {k({"F5"}), t("刷新所有投影机")}}},
      {t("画布导航"),
       {{k({"Middle drag"}), t("平移画布")},
        {k({"Ctrl", "Scroll"}), t("缩放 (50 – 200%)")},
        {k({"Click", "empty space"}), t("取消全选")}}},
      {t("选择"),
       {{k({"Click"}), t("选择投影机（取消其他选择）")},
        {k({"Ctrl", "Click"}), t("切换投影机选择状态")},
        {k({"Ctrl", "Drag"}), t("框选")},
        {k({"Ctrl", "A"}), t("全选投影机")},
        {k({"Ctrl", "D"}), t("取消全选投影机")}}},
      {t("投影机控制"),
       // I closes the shutter and O opens it, as the canvas's key table has them.
       {{k({"I"}), t("关闭选中投影机的快门")},
        {k({"O"}), t("打开选中投影机的快门")},
        {k({"Delete"}), t("删除选中的投影机")}}},
      {t("编辑"), {{k({"Ctrl", "Z"}), t("撤销")}, {k({"Ctrl", "Y"}), t("重做")}}},
      {t("视图"), {{k({"Ctrl", "1"}), t("切换到控制视图")}, {k({"Ctrl", "2"}), t("切换到监控视图")}}},
      {t("镜头位移"),
       {{k({"↑ ↓ ← →"}), t("镜头位移 — 正常速度")},
        {k({"Shift", "↑ ↓ ← →"}), t("镜头位移 — 快速")},
        {k({"Ctrl", "↑ ↓ ← →"}), t("镜头位移 — 慢速")}}},
  };
}

// There is no nesting: a bullet or an image relates to its step or section by position alone, so
// it has to move along with it. The section titles carry their own numbers (一, 二, 三) in the text,
// so adding a section in between means renumbering the later ones.
QList<TutorialElement> tutorialElements() {
  auto t = [](const char* s) { return QString::fromUtf8(s); };
  using K = TutorialKind;
  // Only the notice fills the third member; the other elements pass an empty list.
  return {
      {K::heading, t("局域网控制电脑开关机图文教程"), {}},
      {K::subtitle, t("通过「网络唤醒（Wake On LAN）」功能，实现局域网内远程开机。"), {}},
      {K::notice, t("配置前请确认"),
       {t("BIOS 已开启允许唤醒模式"), t("局域网每台电脑的网卡 IPv4 都设置为固定 IP 地址"), t("网卡已设置允许被唤醒")}},
      {K::sectionTitle, t("一、设置 BIOS"), {}},
      {K::step, t("重启电脑，开机瞬间反复按 Del（台式机）或 F2（笔记本 / 品牌机）进入 BIOS 设置。"), {}},
      {K::step, t("找到 Power Management（电源管理）或 Advanced → APM Configuration。"), {}},
      {K::step, t("开启以下选项（名称随主板不同）："), {}},
      {K::bullet, t("Wake On LAN / Power On by PCIE / Resume by LAN → 设置为 Enabled（开启）"), {}},
      {K::image, t(":/tutorial/tutorial_bios.svg"), {}},
      {K::step, t("按 F10 保存 BIOS，重启电脑。"), {}},
      {K::sectionTitle, t("二、IPv4 设置"), {}},
      {K::step, t("为每台电脑设置固定 IP 地址。"), {}},
      {K::image, t(":/tutorial/tutorial_ipv4.svg"), {}},
      {K::sectionTitle, t("三、Windows 网卡设置"), {}},
      {K::image, t(":/tutorial/tutorial_nic.svg"), {}},
      {K::step, t("按 Win+X → 打开「设备管理器」→ 展开「网络适配器」，找到有线网卡（Realtek / Intel Ethernet），右键「属性」。"), {}},
      {K::step, t("切换到「高级」选项卡："), {}},
      {K::bullet, t("Wake on Magic Packet（魔法数据包唤醒）→ 启用 Enabled"), {}},
      {K::bullet, t("如没有此项，请下载并更新网卡驱动"), {}},
      {K::step, t("切换到「电源管理」选项卡，勾选以下两项："), {}},
      {K::image, t(":/tutorial/tutorial_power.svg"), {}},
      {K::bullet, t("允许此设备唤醒计算机"), {}},
      {K::bullet, t("只允许魔法数据包唤醒计算机"), {}},
      {K::warning, t("务必取消勾选「允许计算机关闭此设备以节约电源」，部分网卡不取消会导致唤醒失败。"), {}},
  };
}

}  // namespace halvex::help
