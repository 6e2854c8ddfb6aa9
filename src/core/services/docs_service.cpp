#include "core/services/docs_service.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>

#include "core/platform/file_io.h"
#include "core/platform/user_folder.h"
#include "core/services/osc_path_table.h"

namespace halvex {

namespace {

// Opens html and body, which kTail closes, so this piece comes first and that one last. The pieces
// are joined with + and not used as arg() patterns, which leaves the percent sign in "width: 100%"
// alone. The text of these raw strings must not contain a closing parenthesis directly followed by
// a double quote, as that ends the literal.
const char* const kHead = R"(<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="UTF-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>OSC Reference — Telvane</title>
<style>
  :root { color-scheme: light dark; --accent: #3b82f6; --muted: #6b7280; --line: rgba(127,127,127,0.25); }
  body { font-family: "Segoe UI", "Noto Sans", Arial, sans-serif; margin: 0 auto; max-width: 960px;
         padding: 24px; line-height: 1.5; }
  h1 { margin-bottom: 0; }
  .subtitle { color: var(--muted); margin-top: 4px; }
  h2 { border-bottom: 1px solid var(--line); padding-bottom: 4px; margin-top: 36px; }
  code { font-family: Consolas, "DejaVu Sans Mono", monospace; }
  .placeholder { color: var(--accent); font-weight: 600; }
  .toc { border: 1px solid var(--line); border-radius: 8px; padding: 8px 20px; }
  .toc ol { columns: 2; }
  .note { border-left: 4px solid var(--accent); padding: 8px 12px; background: rgba(59,130,246,0.08); }
  table { border-collapse: collapse; width: 100%; }
  th, td { text-align: left; padding: 6px 10px; border-bottom: 1px solid var(--line); vertical-align: top; }
  th { font-weight: 600; }
  @media (max-width: 600px) { body { padding: 12px; } .toc ol { columns: 1; } }
</style>
</head>
<body>
<h1>OSC Reference</h1>
<p class="subtitle">Telvane — Open Sound Control integration guide</p>
)";

// Written by hand, not taken from the path table: a change to the address patterns has to be made
// here too. The section id is the target of the first link in contents().
const char* const kSendingCommands = R"(<section id="sending-commands">
<h2>Sending Commands</h2>
<p>All incoming commands follow one of two patterns: to all projectors, or to a named group.</p>
<table>
<thead><tr><th>Target</th><th>Pattern</th></tr></thead>
<tbody>
<tr><td>All projectors</td><td><code>/tovan/all/<span class="placeholder">{command}</span></code></td></tr>
<tr><td>A named group</td><td><code>/tovan/group/<span class="placeholder">{group-name}</span>/<span class="placeholder">{command}</span></code></td></tr>
</tbody>
</table>
<p>Examples:</p>
<ul>
<li><code>/tovan/all/power/on</code></li>
<li><code>/tovan/all/shutter/open</code></li>
<li><code>/tovan/group/stage/shutter/open</code></li>
<li><code>/tovan/group/auditorium/power/off</code></li>
</ul>
<p><code>{group-name}</code> is the OSC address set on the group without its <code>/group/</code> part: a group with the OSC address <code>/group/stage</code> uses <code>stage</code>.</p>
<p class="note">OSC messages do not carry arguments — the address alone determines the action.</p>
</section>
)";

// The two section ids are repeated in contents(); renaming one here alone leaves a dead link.
const char* const kTail = R"(<section id="custom-commands">
<h2>Custom Commands</h2>
<p>Commands created in the Custom tab of the control bar are triggered with the same two patterns:</p>
<table>
<thead><tr><th>Target</th><th>Pattern</th></tr></thead>
<tbody>
<tr><td>All projectors</td><td><code>/tovan/all/custom/<span class="placeholder">{slug}</span></code></td></tr>
<tr><td>A named group</td><td><code>/tovan/group/<span class="placeholder">{group-name}</span>/custom/<span class="placeholder">{slug}</span></code></td></tr>
</tbody>
</table>
<p>The slug is derived from the command name (lower case, spaces and special characters replaced by hyphens) and is shown in the OSC address preview of the custom command editor.</p>
<p>Example: a command named <strong>Warm Up Sequence</strong> gets the slug <code>warm-up-sequence</code> and the address <code>/tovan/all/custom/warm-up-sequence</code>.</p>
</section>
<section id="outgoing-status">
<h2>Outgoing Status Messages</h2>
<p>The application sends status updates over UDP whenever projector counts change, to the configured send address and port.</p>
<table>
<thead><tr><th>Address</th><th>Value type</th><th>Sent when</th></tr></thead>
<tbody>
<tr><td><code>/tovan/status/online</code></td><td>int</td><td>The number of connected projectors changes</td></tr>
<tr><td><code>/tovan/status/offline</code></td><td>int</td><td>The number of offline projectors changes</td></tr>
<tr><td><code>/tovan/status/warning</code></td><td>int</td><td>The number of projectors with errors or unauthorized status changes</td></tr>
</tbody>
</table>
<p>Sending <code>/tovan/status</code> (no arguments) requests all three values immediately, bypassing change detection.</p>
</section>
</body>
</html>
)";

QString commandTables() {
  QString out;
  for (const auto& section : oscPathSections()) {
    // Anchor and caption go in unescaped and are read as Latin-1, so they have to be plain text
    // without markup characters.
    out += QStringLiteral("<section id=\"%1\">\n<h2>%2</h2>\n<table>\n")
               .arg(QLatin1String(section.anchor), QLatin1String(section.caption));
    out += QStringLiteral("<thead><tr><th>Command</th><th>Description</th></tr></thead>\n<tbody>\n");
    // Goes through the whole table once per section: rows keep the table's order, and an entry
    // whose section is not listed does not appear on the page.
    for (const auto& e : oscPathTable()) {
      if (e.section != section.section) continue;
      // Both values are filled in by one arg() call, so a "%2" inside a path is not taken for a
      // placeholder.
      out += QStringLiteral("<tr><td><code>%1</code></td><td>%2</td></tr>\n")
                 .arg(QString::fromUtf8(e.path).toHtmlEscaped(), QString::fromUtf8(e.description).toHtmlEscaped());
    }
    out += QStringLiteral("</tbody>\n</table>\n</section>\n");
  }
  return out;
}

QString contents() {
  QString out = QStringLiteral("<nav class=\"toc\">\n<h2>Contents</h2>\n<ol>\n");
  auto link = [&out](const QString& anchor, const QString& caption) {
    out += QStringLiteral("<li><a href=\"#%1\">%2</a></li>\n").arg(anchor, caption);
  };
  // The links follow the order in which oscReferencePage() joins the sections.
  link(QStringLiteral("sending-commands"), QStringLiteral("Sending Commands"));
  for (const auto& s : oscPathSections()) link(QLatin1String(s.anchor), QLatin1String(s.caption));
  link(QStringLiteral("custom-commands"), QStringLiteral("Custom Commands"));
  link(QStringLiteral("outgoing-status"), QStringLiteral("Outgoing Status"));
  out += QStringLiteral("</ol>\n</nav>\n");
  return out;
}

void reportFailure(const QString& why) {
  qDebug().noquote() << QStringLiteral("DocsService: error opening OSC reference — ") + why;
}

}  // namespace

QString DocsService::oscReferencePath() { return userFilePath(QStringLiteral("osc_reference.html")); }

QString DocsService::oscReferencePage() {
  return QString::fromUtf8(kHead) + contents() + QString::fromUtf8(kSendingCommands) + commandTables() +
         QString::fromUtf8(kTail);
}

bool DocsService::openOscReference() const {
  const QString path = oscReferencePath();
  const QString folder = QFileInfo(path).absolutePath();
  if (!QDir().mkpath(folder)) {
    reportFailure(QStringLiteral("could not create the folder %1").arg(folder));
    return false;
  }
  if (!writeFileAtomically(path, oscReferencePage().toUtf8())) {
    reportFailure(QStringLiteral("could not write %1").arg(path));
    return false;
  }
  if (!_opener) {
    reportFailure(QStringLiteral("no way to open files"));
    return false;
  }
  if (const auto error = _opener->openFile(path)) {
    reportFailure(*error);
    return false;
  }
  return true;
}

}  // namespace halvex
