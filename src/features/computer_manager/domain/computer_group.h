/*
 * Defines a group as a plain value together with a partial-change record that copyWith lays over a
 * copy. Equality and qHash cover the same three fields, so equal groups hash alike and can serve
 * as hash keys.
 */
#pragma once

#include <QHash>
#include <QString>
#include <optional>

namespace halvex {

struct ComputerGroupChanges {
  std::optional<QString> id;
  std::optional<QString> name;
  std::optional<quint32> color;
};

// A named, coloured set of computers. Only the project file reads and writes groups.
struct ComputerGroup {
  static constexpr quint32 defaultColor = 0xFF2196F3;  // opaque blue

  QString id;
  QString name;
  quint32 color = defaultColor;  // ARGB

  bool operator==(const ComputerGroup&) const = default;

  ComputerGroup copyWith(const ComputerGroupChanges& c) const {
    ComputerGroup g = *this;
    if (c.id) g.id = *c.id;
    if (c.name) g.name = *c.name;
    // A set colour of 0 still replaces the old one; only an empty optional keeps it.
    if (c.color) g.color = *c.color;
    return g;
  }

  QString toString() const {
    return QStringLiteral("ComputerGroup(id: %1, name: %2, color: %3)").arg(id, name).arg(color);
  }
};

inline size_t qHash(const ComputerGroup& g, size_t seed = 0) {
  QtPrivate::QHashCombine h;
  seed = h(seed, QStringLiteral("ComputerGroup"));
  seed = h(seed, g.id);
  seed = h(seed, g.name);
  seed = h(seed, g.color);
  return seed;
}

}  // namespace halvex
