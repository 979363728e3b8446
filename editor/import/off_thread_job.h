#pragma once

#include <QEventLoop>
#include <QFutureWatcher>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include <chrono>
#include <functional>
#include <optional>

// Runs Job on a pool thread while the window's event loop goes on, so the window keeps
// painting and its progress window can be closed. Gives up waiting, with nothing, as soon as
// Cancelled answers true (it is asked at least every 50 ms). A job given up on still runs to
// its end on its thread and its result is dropped, so Job must own everything it uses.
template <class T>
std::optional<T> RunOffWindowThread(std::function<T()> Job, const std::function<bool()>& Cancelled)
{
    const QFuture<T> Future = QtConcurrent::run(std::move(Job));
    QFutureWatcher<T> Watcher;
    QEventLoop Loop;
    auto Over = [&] { return Future.isFinished() || (Cancelled && Cancelled()); };
    auto Look = [&] {
        if (Over())
            Loop.quit();
    };
    QObject::connect(&Watcher, &QFutureWatcherBase::finished, &Loop, Look);
    QTimer Tick;
    Tick.setInterval(std::chrono::milliseconds(50));
    QObject::connect(&Tick, &QTimer::timeout, &Loop, Look);
    Watcher.setFuture(Future);
    Tick.start();
    // A quit asked for before exec() starts would be lost, so every round looks first.
    while (!Over())
        Loop.exec();
    if (!Future.isFinished())
        return std::nullopt;
    return Future.result();
}
