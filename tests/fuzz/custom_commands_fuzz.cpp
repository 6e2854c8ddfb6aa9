// The custom-commands reader, through the holder that reads "custom_commands.json" from the
// per-user folder: any file gives a list (maybe empty); every entry it keeps is safe to send.
#include <QFile>
#include <cstdlib>
#include <memory>

#include "core/state/provider_container.h"
#include "features/workspace/domain/custom_command.h"
#include "features/workspace/presentation/providers/custom_commands_provider.h"
#include "fuzz_support.h"
#include "support/temp_user_folder.h"

using namespace halvex;

namespace {
test::TempUserFolder* folder = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::initApplication();
  folder = new test::TempUserFolder;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString path = folder->file(QStringLiteral("custom_commands.json"));
  {
    QDir().mkpath(folder->folder());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) std::abort();
    file.write(fuzz::bytesOf(data, size));
  }
  ProviderContainer container;
  CustomCommandsNotifier notifier(container);
  for (const CustomCommand& c : notifier.state()) {
    if (containsControlCharacter(c.name) || containsControlCharacter(c.command)) std::abort();
    if (notifier.resolveBySlug(c.oscSlug()) == std::nullopt) std::abort();
  }
  QFile::remove(path);
  return 0;
}
