#pragma once
// Plain values passed to and from the mobile ads layer: requests, errors, response
// information, banner sizes and positions, rewards.
#include <string>
#include <vector>

namespace engine::ads {

// What a load asks for. An empty request is the usual one; `nonPersonalized` carries the
// player's consent answer.
struct AdRequest {
  bool nonPersonalized = false;
  std::vector<std::string> keywords;
};

// Why a load failed or a full-screen ad could not open.
struct AdError {
  enum Code { kInternal = 0, kInvalidRequest = 1, kNetwork = 2, kNoFill = 3, kAdsDisabled = 4, kAlreadyUsed = 5 };
  int code = kInternal;
  std::string message;
  // Short message for players' logs ("No fill.").
  const std::string& GetMessage() const { return message; }
  int GetCode() const { return code; }
  // Full text for the log: code and message.
  std::string ToString() const;
};

// Which source served an ad, for the log.
struct ResponseInfo {
  std::string responseId;
  std::string adSource;
  std::string ToString() const;
};

enum class Orientation { Portrait, Landscape };

// A banner size in density-independent units (dp). Smart and full-width sizes take the
// screen's width when placed.
struct AdSize {
  enum class Type { Fixed, Smart, AnchoredAdaptive };
  static constexpr int kFullWidth = -1;

  int width = 320;
  int height = 50;
  Type type = Type::Fixed;

  static AdSize Banner() { return {320, 50, Type::Fixed}; }
  static AdSize MediumRectangle() { return {300, 250, Type::Fixed}; }
  static AdSize IABBanner() { return {468, 60, Type::Fixed}; }
  static AdSize Leaderboard() { return {728, 90, Type::Fixed}; }
  // Full screen width; its height follows the screen's height (see MobileAds::ResolveSize).
  static AdSize SmartBanner() { return {kFullWidth, 0, Type::Smart}; }
  // A banner for a given width that keeps the usual banner shape in that orientation.
  static AdSize AnchoredAdaptive(int widthDp, Orientation orientation);

  bool operator==(const AdSize&) const = default;
};

enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

struct Reward {
  std::string type;
  double amount = 0;
};

enum class ChildDirected { Unspecified, Yes, No };

// Layer-wide request settings (test devices, child-directed treatment).
struct RequestConfiguration {
  std::vector<std::string> testDeviceIds;
  ChildDirected childDirected = ChildDirected::Unspecified;
};

struct InitializationStatus {
  bool ready = true;
  std::string description;
};

}  // namespace engine::ads
