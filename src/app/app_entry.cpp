#include <QtGlobal>

// The application module's one entry; the host program resolves it by name.
extern "C" Q_DECL_EXPORT int halvexAppMain(int, char**) { return 0; }
