#pragma once

// The store's product identifiers, shared by the store controller and the offers that show
// their prices.
inline constexpr const char* kRemoveAdsIAP = "plinkra_no_ads_2";
inline constexpr const char* kRemoveAdsDealIAP = "plinkra_discount_ads_2";
