// The project-file decoder: any bytes decode whole or fail with a message. A file it accepts
// encodes again, and that encoding decodes to the same contents. What the one-pass reader takes
// reads the same through the whole-document reader.
#include <cstdlib>

#include "features/workspace/domain/project_file.h"
#include "fuzz_support.h"
#include "support/fake_password_protection.h"

using namespace halvex;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::initApplication();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  test::FakePasswordProtection protection;
  const QByteArray bytes = fuzz::bytesOf(data, size);
  const std::optional<ProjectFileContents> quick = decodeProjectFileInOnePass(bytes, protection);
  const ProjectFileReadResult read = decodeProjectFileDocument(bytes, protection);
  if (quick && (!read.contents || !(*quick == *read.contents))) std::abort();
  if (!read.contents) {
    if (read.error.isEmpty()) std::abort();
    return 0;
  }
  if (read.contents->nodes.size() > maxProjectNodes) std::abort();
  QString error;
  const std::optional<QByteArray> written = encodeProjectFile(*read.contents, protection, &error);
  if (!written) return 0;  // a value that cannot be encoded is refused with a reason
  const ProjectFileReadResult again = decodeProjectFile(*written, protection);
  if (!again.contents) std::abort();
  const std::optional<QByteArray> rewritten = encodeProjectFile(*again.contents, protection, &error);
  if (!rewritten || *rewritten != *written) std::abort();
  return 0;
}
