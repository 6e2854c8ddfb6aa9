#pragma once

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>
#include <optional>
#include <stop_token>

#include "core/platform/process_runner.h"

namespace halvex {

// The reply time in whole milliseconds from the output of one ping, or none when the output
// holds no echo reply with a time. Reads the Linux form ("time=0.045 ms") and the Windows forms
// ("time=3ms", "时间<1ms"); an answer below 1 ms counts as 1. Replies without a time, such as a
// router's "Destination Host Unreachable", are no answer.
std::optional<qint64> parsePingLatency(const QByteArray& output);

// Sends one echo request to `ip` and waits up to `timeoutMs` for its reply. Gives the reply time,
// or none when there was no echo reply, the program failed, or `ip` is not a strict dotted IPv4
// address (nothing is run then). A stop request kills the ping and gives none.
QCoro::Task<std::optional<qint64>> pingHost(ProcessRunner& runner, QString ip, int timeoutMs,
                                            std::stop_token stop = {});

}  // namespace halvex
