#pragma once
// The app tests drive: a Driver whose actions on a path that names nothing fail the running
// test (a tap that hits nothing would otherwise pass silently).
#include <gtest/gtest.h>

#include "engine/testing/driver.h"

namespace engine::testing {

class TestApp : public Driver {
 public:
  explicit TestApp(HeadlessOptions options = {}) : Driver(std::move(options)) {
    SetMissingPathHandler([](const std::string& message) { ADD_FAILURE() << message; });
  }
};

}  // namespace engine::testing
