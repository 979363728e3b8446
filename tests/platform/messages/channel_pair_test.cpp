/*
 * Tests MakeChannelPair and AdoptInheritedChannel. Adoption turns endpoint text back into a
 * descriptor only when the text names a usable inherited channel, and otherwise fills in an error.
 */
#include "platform/messages/channel_pair.h"

#include <QTemporaryFile>

#include <gtest/gtest.h>

namespace platform {
namespace {

// A wrong endpoint must be refused, not taken as whatever descriptor has that number.
TEST(ChannelPair, AdoptRefusesWhatIsNotAnInheritedChannel) {
  QTemporaryFile file;
  ASSERT_TRUE(file.open());
  const QString notASocket = QString::number(file.handle());
  // The text is refused when empty, non-numeric, standard output, negative, an unused number, or
  // the descriptor of an ordinary file.
  for (const QString& endpoint : {QString(), QStringLiteral("abc"), QStringLiteral("1"), QStringLiteral("-3"),
                                  QStringLiteral("987654"), notASocket}) {
    SCOPED_TRACE(endpoint.toStdString());
    QString error;
    EXPECT_FALSE(AdoptInheritedChannel(endpoint, error).Valid());
    EXPECT_FALSE(error.isEmpty());
  }
}

TEST(ChannelPair, AdoptTakesTheChildEnd) {
  ChannelPair pair;
  QString error;
  ASSERT_TRUE(MakeChannelPair(pair, error));
  // Both ends sit above 2, so neither takes a standard stream's number.
  EXPECT_GT(pair.Own.Get(), 2);
  EXPECT_GT(pair.Child.Get(), 2);
  UniqueFd adopted = AdoptInheritedChannel(EndpointText(pair.Child), error);
  EXPECT_EQ(adopted.Get(), pair.Child.Get());
  // adopted now owns the same descriptor, so pair.Child gives it up to avoid a second close.
  pair.Child.Release();
}

}  // namespace
}  // namespace platform
