#pragma once
// The terms page and privacy-policy addresses, read from the settings asset
// "Settings/GameSettings" ("termsUrl", "privacyUrl").
//
// The addresses go to the system browser, so only web addresses are taken:
// anything but an http or https address (a file path, a custom scheme an
// overlay slipped in) is refused with one error line, and the built-in
// address is used instead. A missing or broken asset does the same.

#include <string>

class LegalLinks {
public:
    static constexpr const char* kResource = "Settings/GameSettings";
    static constexpr const char* kDefaultTerms = "https://quorvane.com/curbside/terms";
    static constexpr const char* kDefaultPrivacy = "https://quorvane.com/curbside/privacy";

    static std::string TermsUrl();
    static std::string PrivacyUrl();

    static bool IsWebAddress(const std::string& url);
};
