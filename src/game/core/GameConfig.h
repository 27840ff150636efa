#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace game {

// The per-edition settings of the game. Every value comes from the edition's settings file
// (assets/config/<edition>.json); code reads them and never writes them, except noChestFill,
// which the tutorial switches.
struct GameConfig {
  float profitPeriod = 0.0f;       // seconds between two payouts of every element
  float chestFillTime = 0.0f;      // seconds in which the chest button fills by itself
  bool noChestFill = false;        // while true the chest button fills only with taps
  float chestBoostOnClick = 0.0f;  // share of a full chest that one tap adds (0..1)
  bool adsEnabled = false;
  std::string interstitialAdUnitId_And;
  std::string bannerAdUnitId_And;
  std::string rewardedAdUnitId_And;
  std::string SdkKey;
  // Names of the shop commodity assets (assets/config/commodities/<name>.json), in shop order.
  std::vector<std::string> commodities;
  float elementForAdRechargeTime = 0.0f;  // seconds until a used video offer returns
  bool analyticsEnabled = false;
  bool crossPromoEnable = false;
  std::string serverURL;  // address of the cross-promotion configuration
  // What switches the hidden cheat mode on: eight taps on the hidden buttons, by their codes
  // ("1", "2", "3"). Optional in the file.
  std::string cheatCode = "21212121";
  // The local advert network that serves on desktop and in headless runs.
  float adInterstitialSeconds = 0.0f;  // length of an interstitial
  float adRewardedSeconds = 0.0f;      // count-down of a rewarded video before its reward
  float adLoadSeconds = 0.0f;          // simulated latency of a load
  float adFillRate = 0.0f;             // share of loads that find an advert (0..1)
  float adLoadFailureRate = 0.0f;      // share of loads that fail outright (0..1)
  float adDisplayFailureRate = 0.0f;   // share of shows that fail to display (0..1)
  // The pages the consent dialog's links open.
  std::string privacyPolicyURL;
  std::string termsOfServiceURL;
};

// Reads a settings file's text strictly: every field must be present with its type, and nothing
// unknown may appear. On failure returns false and sets error to one line naming the file and the
// field.
bool ParseGameConfig(std::string_view text, std::string_view fileName, GameConfig& out,
                     std::string& error);

}  // namespace game
