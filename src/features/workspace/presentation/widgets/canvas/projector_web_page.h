#pragma once

#include <QUrl>
#include <optional>

#include "core/state/provider_container.h"
#include "features/workspace/domain/projector_node.h"

class QWidget;

namespace halvex {

// "http://a.b.c.d", built from the four parts the strict IPv4 parser read (so "010.0.0.1" or a
// host name never becomes some other address); none for anything that is not dotted IPv4.
std::optional<QUrl> projectorWebPageUrl(const QString& ipAddress);

// Opens the projector's web page through the container's desktop opener, never a shell. An address
// that is not dotted IPv4, or a desktop that refuses, opens nothing and says so in a notice.
void openProjectorWebPage(ProviderContainer& container, QWidget* from, const ProjectorNode& node);

}  // namespace halvex
