#pragma once

#include <QHash>
#include <QString>

#include <optional>

namespace halvex {

struct ProjectorGroupChanges {
  std::optional<QString> id;
  std::optional<QString> name;
  std::optional<quint32> color;
  std::optional<QString> oscAddress;
};

// A named, coloured set of projectors; projectors point at it by groupId.
struct ProjectorGroup {
  QString id;
  QString name;
  quint32 color = 0;  // ARGB
  QString oscAddress;  // "" for a group read from a file without it

  bool operator==(const ProjectorGroup&) const = default;

  ProjectorGroup copyWith(const ProjectorGroupChanges& c) const {
    ProjectorGroup g = *this;
    if (c.id) g.id = *c.id;
    if (c.name) g.name = *c.name;
    if (c.color) g.color = *c.color;
    if (c.oscAddress) g.oscAddress = *c.oscAddress;
    return g;
  }
};

inline size_t qHash(const ProjectorGroup& g, size_t seed = 0) {
  QtPrivate::QHashCombine h;
  seed = h(seed, g.id);
  seed = h(seed, g.name);
  seed = h(seed, g.color);
  seed = h(seed, g.oscAddress);
  return seed;
}

}  // namespace halvex
