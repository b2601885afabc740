#include "sim/write_audit.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr gamelink::Address kBase = 0x549000;
// More than a few of the blocks the audit compares whole, and not a whole
// number of them, so the last block is a short one.
constexpr std::size_t kSize = 10 * 1024 + 7;

class WriteAuditTest : public testing::Test {
 protected:
  std::uint8_t& at(gamelink::Address address) { return bytes_[address - kBase]; }

  std::vector<std::uint8_t> bytes_ = std::vector<std::uint8_t>(kSize, 0x11);
  sim::GameMemory memory_{kBase, bytes_};
  sim::WriteAudit audit_{memory_};
};

std::vector<gamelink::Address> addressesOf(const std::vector<sim::ByteChange>& changes) {
  std::vector<gamelink::Address> addresses;
  for (const sim::ByteChange& change : changes) addresses.push_back(change.address);
  return addresses;
}

TEST_F(WriteAuditTest, FindsEveryChangedByteOnceWithItsOldAndNewValue) {
  EXPECT_TRUE(audit_.findChanges().empty());
  // The first and last byte, both sides of a block edge, and a short block.
  const gamelink::Address changed[] = {kBase, kBase + 1023, kBase + 1024, kBase + 5000,
                                       kBase + kSize - 1};
  for (gamelink::Address address : changed) at(address) = 0x99;
  const std::vector<sim::ByteChange> found = audit_.findChanges();
  EXPECT_EQ(addressesOf(found),
            std::vector<gamelink::Address>(std::begin(changed), std::end(changed)));
  for (const sim::ByteChange& change : found) {
    EXPECT_EQ(change.before, 0x11);
    EXPECT_EQ(change.after, 0x99);
  }
  EXPECT_TRUE(audit_.findChanges().empty());
  EXPECT_EQ(audit_.changedBytes(), 5u);
}

TEST_F(WriteAuditTest, AChangeBackIsAChangeToo) {
  at(kBase + 40) = 0;
  audit_.findChanges();
  at(kBase + 40) = 0x11;
  const std::vector<sim::ByteChange> found = audit_.findChanges();
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].before, 0);
  EXPECT_EQ(found[0].after, 0x11);
}

TEST_F(WriteAuditTest, OwnWritesAreAcceptedAndNotReported) {
  memory_.write(kBase + 2000, 4, 0x01020304);
  audit_.acceptOwn(kBase + 2000, 4);
  EXPECT_TRUE(audit_.findChanges().empty());
  EXPECT_EQ(audit_.changedBytes(), 0u);
}

TEST_F(WriteAuditTest, ALookAtAFewBytesReportsOnlyThose) {
  at(kBase + 100) = 1;
  at(kBase + 104) = 2;
  const std::vector<sim::ByteChange> found = audit_.findChangesIn(kBase + 101, 4);
  EXPECT_EQ(addressesOf(found), std::vector<gamelink::Address>{kBase + 104});
  EXPECT_EQ(addressesOf(audit_.findChanges()), std::vector<gamelink::Address>{kBase + 100});
}

TEST_F(WriteAuditTest, RefusesAddressesOutsideTheMemory) {
  EXPECT_THROW(audit_.findChangesIn(kBase + kSize - 1, 2), std::out_of_range);
  EXPECT_THROW(audit_.acceptOwn(kBase - 1, 1), std::out_of_range);
}

}  // namespace
