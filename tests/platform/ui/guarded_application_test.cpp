#include "platform/ui/guarded_application.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

GuardedApplication& App() { return *static_cast<GuardedApplication*>(QCoreApplication::instance()); }

}  // namespace

TEST(GuardedApplicationTest, ErrorOfAHandlerIsReportedAndTheLoopGoesOn) {
  QStringList reported;
  App().SetErrorReporter([&](const QString& message) { reported << message; });

  int laterRan = 0;
  QTimer::singleShot(0, [] { throw std::runtime_error("Cannot open the file"); });
  QTimer::singleShot(0, [&] { ++laterRan; });
  QTimer::singleShot(0, [] { throw std::invalid_argument("second"); });
  // Left for the loop after the others: it runs once they have.
  QTimer::singleShot(0, [] { QCoreApplication::exit(7); });

  EXPECT_EQ(QCoreApplication::exec(), 7);
  EXPECT_EQ(reported, QStringList({"Cannot open the file", "second"}));
  EXPECT_EQ(laterRan, 1);
  App().SetErrorReporter({});
}

TEST(GuardedApplicationTest, ErrorWhileReportingDoesNotRecurse) {
  int calls = 0;
  App().SetErrorReporter([&](const QString&) {
    ++calls;
    // The reporter's own box runs events; an error among them must not open a
    // second box from inside the first.
    QTimer::singleShot(0, [] { throw std::runtime_error("inner"); });
    QCoreApplication::processEvents();
    throw std::runtime_error("reporter failed");
  });
  QTimer::singleShot(0, [] { throw std::runtime_error("outer"); });
  QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
  QCoreApplication::exec();
  EXPECT_EQ(calls, 1);
  App().SetErrorReporter({});
}
