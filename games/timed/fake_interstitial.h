#pragma once
// Test support: an interstitial slot whose calls are counted in a record the test keeps, and
// that says whether an ad is loaded. Fresh slots (a copied controller's) get their own record.
#include <memory>
#include <vector>

#include "games/timed/interstitial_slot.h"

namespace TimedGame::testing {

struct FakeAdRecord {
  bool ready = false;
  int requests = 0, shown = 0;
};

class FakeInterstitial : public InterstitialSlot {
 public:
  explicit FakeInterstitial(std::shared_ptr<FakeAdRecord> record) : record_(std::move(record)) {}
  void RequestInterstitial(engine::Component&) override { ++record_->requests; }
  bool IsReady() const override { return record_->ready; }
  void Show() override { ++record_->shown; }
  std::unique_ptr<InterstitialSlot> Fresh() const override {
    return std::make_unique<FakeInterstitial>(std::make_shared<FakeAdRecord>());
  }
  const std::shared_ptr<FakeAdRecord>& record() const { return record_; }

 private:
  std::shared_ptr<FakeAdRecord> record_;
};

}  // namespace TimedGame::testing
