#pragma once

#include "platform/unique_fd.h"

#include <QString>

namespace platform {

// The two ends of a private channel: one stays with the program that made it, the other is
// handed to one child process. Nothing else can reach it: it has no name in the file system.
struct ChannelPair {
  UniqueFd Own;
  UniqueFd Child;
};

// Both ends close on exec, so no other child inherits them by accident; the child end is
// handed on explicitly (see StartWithChannel). Returns false with a reason on failure.
bool MakeChannelPair(ChannelPair& pair, QString& error);

// The endpoint id a child is told about: the number of the descriptor it inherits.
QString EndpointText(const UniqueFd& childEnd);

// For the child: takes over the channel end named by `endpoint` (the text given to it by its
// parent). Checks that it is an inherited local socket, so a wrong number is refused rather
// than used as whatever file happens to be open there.
UniqueFd AdoptInheritedChannel(const QString& endpoint, QString& error);

}  // namespace platform
