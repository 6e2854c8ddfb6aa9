#pragma once

#include <QString>
#include <memory>

#include "core/platform/desktop_opener.h"

namespace halvex {

// Writes the OSC reference page into the per-user folder and opens it in the browser.
class DocsService {
 public:
  explicit DocsService(std::shared_ptr<DesktopOpener> opener) : _opener(std::move(opener)) {}

  // Rewrites "osc_reference.html" every time, then opens it. Failures go to the debug output
  // only; the result says whether the page was handed to the desktop.
  bool openOscReference() const;

  static QString oscReferencePath();
  // The page's whole text; its tables come from the server's own path table.
  static QString oscReferencePage();

 private:
  std::shared_ptr<DesktopOpener> _opener;
};

}  // namespace halvex
