// The entry point of test programs whose code needs an event loop: queued signals, futures.
#include "core/thread_handoff.h"

#include <QCoreApplication>
#include <QThreadPool>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
#ifdef VORANTA_THREAD_SANITIZER
    // Several threads of Qt's pool keep their shared lists under a mutex the sanitizer cannot see in the
    // system's Qt; one pool thread runs every task (our tasks never overlap, and the trials run on threads
    // of their own).
    QThreadPool::globalInstance()->setMaxThreadCount(1);
#endif
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
