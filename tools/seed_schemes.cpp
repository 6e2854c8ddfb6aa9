// Build step: writes the seed colour's light and dark schemes, as ColorScheme::fromSeed works
// them out, into the header the application reads them from at start.
// Usage: halvex_seed_schemes <output file>
#include "ui/theme/app_theme.h"

#include <cstdio>

namespace {

void writeScheme(std::FILE* out, const char* name, halvex::Brightness brightness) {
  const halvex::ColorScheme scheme = halvex::ColorScheme::fromSeed(halvex::AppTheme::seedColor, brightness);
  std::fprintf(out, "constexpr QRgb %s[] = {\n", name);
  for (const auto role : halvex::colorSchemeRoles) std::fprintf(out, "    0x%08X,\n", (scheme.*role).rgba());
  std::fprintf(out, "};\n");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <output file>\n", argc > 0 ? argv[0] : "halvex_seed_schemes");
    return 2;
  }
  std::FILE* out = std::fopen(argv[1], "w");
  if (!out) {
    std::perror(argv[1]);
    return 1;
  }
  std::fprintf(out, "// Written by the build (tools/seed_schemes.cpp); in the order of colorSchemeRoles.\n");
  std::fprintf(out, "constexpr QRgb kSeedSchemesSeed = 0x%08X;\n", halvex::AppTheme::seedColor);
  writeScheme(out, "kSeedSchemeLight", halvex::Brightness::light);
  writeScheme(out, "kSeedSchemeDark", halvex::Brightness::dark);
  return std::fclose(out) == 0 ? 0 : 1;
}
